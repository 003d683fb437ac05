#pragma once

#include <QSqlDatabase>
#include <QString>

class AppPaths;

// The three values of section DBconn.
struct ConnectionSettings
{
    QString server = QStringLiteral("(Local)");
    QString database = QStringLiteral("revidaVED");
    QString password;

    // Server "(Local)" is the embedded database file; anything else is a
    // PostgreSQL host, optionally host:port.
    bool isLocal() const;
    QString host() const;
    int port() const;
};

// Opens a connection under the given name. The embedded file must exist
// already: a missing file is an error, never a new empty database.
// On failure returns an invalid database and says why in *error.
QSqlDatabase openConnection(const ConnectionSettings &settings, const AppPaths &paths,
                            const QString &connectionName, QString *error,
                            const QString &login = QStringLiteral("sa"));

// The login every workstation uses on the shared server.
inline const QString kServerLogin = QStringLiteral("sa");

class IniFile;

// Section DBconn of Config.ini; the password is kept in its stored form.
ConnectionSettings ReadConnectionSettings(const IniFile &config);
bool WriteConnectionSettings(IniFile &config, const ConnectionSettings &settings);
