/*
 * Opens the program's named Qt SQL connection, to an embedded SQLite file or to a PostgreSQL
 * server depending on the server text, and reads and writes the DBconn settings in an IniFile.
 * openConnection registers the name and opens the driver. An SQLite file is then checked with a
 * few statements and given the payroll_div SQL function. On any failure the name is unregistered,
 * so a later attempt can add it again.
 */
#include "core/Connection.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/PubUnit.h"

#include <QFileInfo>
#include <QSqlDriver>

#include <sqlite3.h>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Division for formulas on SQLite: a zero divisor fails the statement, as
// it does on PostgreSQL, instead of quietly giving NULL.
void payrollDivide(sqlite3_context *context, int, sqlite3_value **args)
{
    // Either NULL argument yields NULL, as ordinary SQL division does. Both operands are read as
    // doubles, so payroll_div(7, 2) gives 3.5, not 3.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const double divisor = sqlite3_value_double(args[1]);
    // Only an exact zero fails: payroll_div(5, 0) aborts the statement, while payroll_div(5,
    // 0.001) gives 5000.
    if (divisor == 0) {
        sqlite3_result_error(context, "division by zero", -1);
        return;
    }
    sqlite3_result_double(context, sqlite3_value_double(args[0]) / divisor);
}

// Does nothing unless the driver exposes a raw sqlite3 handle, so it has no effect on a PostgreSQL
// connection. The function is registered on this one connection, for exactly two arguments.
void registerSqliteFunctions(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.data());
    sqlite3_create_function_v2(raw, "payroll_div", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, payrollDivide, nullptr,
                               nullptr, nullptr);
}

} // namespace

bool ConnectionSettings::isLocal() const
{
    // Blanks around the text and letter case are ignored: "", "  ", "(local)" and "(LOCAL)" all
    // select the embedded file.
    const QString s = server.trimmed();
    return s.isEmpty() || s.compare(QStringLiteral("(Local)"), Qt::CaseInsensitive) == 0;
}

QString ConnectionSettings::host() const
{
    const QString s = server.trimmed();
    // The last colon separates host and port: "srv:6543" gives host "srv". A colon at position 0
    // is not taken as a separator.
    const int colon = s.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? s.left(colon) : s;
}

int ConnectionSettings::port() const
{
    const QString s = server.trimmed();
    const int colon = s.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    // Falls back to 5432 when there is no colon, the rest is not a number, or it is not positive:
    // "srv:6543" gives 6543, "srv:x" gives 5432.
    const int p = colon > 0 ? s.mid(colon + 1).toInt(&ok) : 0;
    return ok && p > 0 ? p : 5432;
}

QSqlDatabase openConnection(const ConnectionSettings &settings, const AppPaths &paths,
                            const QString &connectionName, QString *error, const QString &login)
{
    // Every failure path ends here. It sets *error when one is given and unregisters the name, so
    // the next addDatabase under that name starts fresh.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (QSqlDatabase::contains(connectionName))
            QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    };
    if (settings.database.trimmed().isEmpty())
        return fail(QStringLiteral("no database name"));

    if (settings.isLocal()) {
        const QString file = paths.sqliteFile(settings.database);
        if (file.isEmpty())
            return fail(QStringLiteral("database name is not a plain file name"));
        if (!QFileInfo(file).isFile())
            return fail(QStringLiteral("database file %1 does not exist").arg(file));
        // why keeps the first error. The inner braces end db and q before fail() or database()
        // runs, because Qt's removeDatabase expects no live handles to the connection.
        QString why;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                why = db.lastError().text();
            } else {
                // The statements run in order and stop at the first failure, whose text becomes
                // the error.
                QSqlQuery q(db);
                // A file that is not one of our databases fails here.
                // WAL with NORMAL sync: every commit stays atomic and the file
                // consistent, without a disk flush per saved record.
                if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
                    || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
                    || !q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"))
                    || !q.exec(QStringLiteral("SELECT COUNT(*) FROM SysInfo")))
                    why = q.lastError().text();
            }
            // A file that failed a check is closed before fail() removes it. payroll_div is only
            // registered on a fully checked connection.
            if (!why.isEmpty())
                db.close();
            else
                registerSqliteFunctions(db);
        }
        if (!why.isEmpty())
            return fail(why);
        return QSqlDatabase::database(connectionName, false);
    }

    QString why;
    {
        // This branch only opens the connection: it runs no check statements and registers no
        // function.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(settings.host());
        db.setPort(settings.port());
        db.setDatabaseName(settings.database.trimmed());
        db.setUserName(login);
        db.setPassword(settings.password);
        // An unreachable server must not hold the start-up for long.
        db.setConnectOptions(QStringLiteral("connect_timeout=4"));
        if (!db.open())
            why = db.lastError().text();
    }
    if (!why.isEmpty())
        return fail(why);
    return QSqlDatabase::database(connectionName, false);
}

ConnectionSettings ReadConnectionSettings(const IniFile &config)
{
    ConnectionSettings s;
    // The password has no fallback and passes through DecodePassword. Database and server keep the
    // ConnectionSettings defaults when their keys are missing.
    s.password = DecodePassword(config.value(QStringLiteral("DBconn"), QStringLiteral("password")));
    s.database = config.value(QStringLiteral("DBconn"), QStringLiteral("Database"), s.database);
    s.server = config.value(QStringLiteral("DBconn"), QStringLiteral("server"), s.server);
    return s;
}

bool WriteConnectionSettings(IniFile &config, const ConnectionSettings &settings)
{
    // The && chain stops at the first failed write, leaving later keys unwritten. Server and
    // database are stored trimmed; the password is stored through EncodePassword.
    return config.setValue(QStringLiteral("DBconn"), QStringLiteral("server"), settings.server.trimmed())
        && config.setValue(QStringLiteral("DBconn"), QStringLiteral("Database"), settings.database.trimmed())
        && config.setValue(QStringLiteral("DBconn"), QStringLiteral("password"), EncodePassword(settings.password));
}
