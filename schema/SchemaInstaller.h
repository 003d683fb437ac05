#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct ConnectionSettings;
class AppPaths;

// Creating a new database: the tables, the view, the indexes and the seed
// rows (default wage items, permission catalogue, admin, company row, import
// mapping).
namespace Schema {

// The definition statements of one back end, in order.
QStringList definitionStatements(bool postgres);

// Creates every object and seed row on an empty database, in one transaction.
bool install(QSqlDatabase db, bool postgres, const QString &backupFolder, QString *error);

struct AdminLogin
{
    QString user = QStringLiteral("postgres");
    QString password; // empty: PGPASSWORD or the server's own rules
};

// Creates the database the settings name: the embedded file, or on a
// PostgreSQL server the login role "sa" (with the settings' password) and a
// database owned by it. An existing database is kept unless `replace`.
bool createDatabase(const ConnectionSettings &settings, const AppPaths &paths, const AdminLogin &admin,
                    bool replace, QString *error);

// Brings a database made by an earlier version up to date: seed rows of
// screens added since. Safe to run again.
bool upgrade(QSqlDatabase db, QString *error);

// Drops a PostgreSQL database (tests clean up after themselves).
bool dropPostgresDatabase(const ConnectionSettings &settings, const AdminLogin &admin, QString *error);

} // namespace Schema
