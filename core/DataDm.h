#pragma once

#include "core/AppGlobals.h"
#include "core/AppPaths.h"
#include "core/Connection.h"
#include "core/Dialect.h"
#include "core/IniFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantMap>

#include <functional>
#include <memory>

class QComboBox;
class QSqlQuery;
class Prompter;

// Statement parameters by name, without the leading colon.
using SqlParams = QVariantMap;

// The data module: the one connection of the program and the services every
// screen uses. Services report their own failures through the prompter and
// return a neutral result (false, empty text, 0).
class TdmData
{
public:
    TdmData(Prompter &prompter, AppPaths paths);
    ~TdmData();
    TdmData(const TdmData &) = delete;
    TdmData &operator=(const TdmData &) = delete;

    // Start-up: read Config.ini and open the connection. Reports failures as
    // the start-up does (warning for the configuration file, the question
    // about installing a database, which may launch dbsetup); false means
    // the program must end. `status` receives the splash texts.
    bool Connect(const std::function<void(const QString &)> &status = {});
    // Opens the connection with the given settings, without messages.
    bool OpenDirect(const ConnectionSettings &settings, QString *error = nullptr);
    void Close();

    QSqlDatabase db() const;
    const Dialect &dialect() const { return *m_dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    Prompter &prompter() { return m_prompter; }
    const AppPaths &paths() const { return m_paths; }
    IniFile &config() { return m_config; }
    AppGlobals &globals() { return m_globals; }
    const AppGlobals &globals() const { return m_globals; }

    // Database services.
    bool ExecStatement(const QString &sql, const SqlParams &params = {});
    bool DeleteRecord(const QString &table, qint64 id);
    QString QueryString(const QString &sql, const SqlParams &params = {});
    double QueryFloat(const QString &sql, const SqlParams &params = {});
    qint64 QueryInteger(const QString &sql, const SqlParams &params = {});
    bool OpenQuery(QSqlQuery &query, const QString &sql, const SqlParams &params = {});
    void FillComboBox(const QString &sql, QComboBox *combo, const SqlParams &params = {});
    void WriteLog(const QString &operation);
    bool HasPermission(const QString &code);
    // The automatic backup: at most one file "dp<yyyymmdd>.back" a day.
    void BackupDatabase(const QDate &today = QDate::currentDate());
    // Makes a whole-database copy into the file; false and *error on failure.
    bool BackupTo(const QString &file, QString *error);
    // Creates the connection-private scratch table when missing.
    bool EnsureScratchTable(const QString &name);

    int ShowMsg(const QString &text, int kind);

    // The exact text of the standard failure messages.
    static const QString kOpFailed;
    static const QString kDeleteFailed;
    static const QString kOpenFailed;

private:
    bool prepareAndExec(QSqlQuery &q, const QString &sql, const SqlParams &params);
    QVariant queryValue(const QString &sql, const SqlParams &params, bool *ok);

    Prompter &m_prompter;
    AppPaths m_paths;
    IniFile m_config;
    AppGlobals m_globals;
    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    QString m_connectionName;
};

// Begins a transaction and rolls it back unless committed, so no save path
// can forget the rollback.
class TransactionGuard
{
public:
    explicit TransactionGuard(QSqlDatabase db);
    ~TransactionGuard();
    bool active() const { return m_active; }
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_active = false;
};
