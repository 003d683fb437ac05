#include "core/Dialect.h"

#include "core/Connection.h"

#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

std::unique_ptr<Dialect> Dialect::forSettings(const ConnectionSettings &settings)
{
    if (settings.isLocal())
        return std::make_unique<SqliteDialect>();
    return std::make_unique<PostgresDialect>();
}

// Each backslash, percent sign and underscore gets a backslash before it: "50%_a\b" becomes
// "50\%\_a\\b".
QString Dialect::escapeLike(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

bool Dialect::ensureScratchTable(QSqlDatabase db, const QString &name) const
{
    // The same column lists serve both back ends; only the type words differ. For example, "F_Code
    // " + t is "F_Code TEXT COLLATE NOCASE" on SQLite and "F_Code citext" on PostgreSQL.
    const QString t = textType();
    const QString m = moneyType();
    const QString f = floatType();
    const QString i = QStringLiteral("integer");
    QStringList cols;
    // The name is matched case-insensitively but created as passed in. Any other name returns
    // false without running a statement, so only these five names reach the spliced SQL.
    const QString lower = name.toLower();
    if (lower == QLatin1String("tempwageitem")) {
        cols = {QStringLiteral("F_Check ") + i, QStringLiteral("F_Code ") + t,
                QStringLiteral("F_Name ") + t};
    } else if (lower == QLatin1String("tempwageputout")) {
        cols = {QStringLiteral("F_Code ") + t, QStringLiteral("F_Name ") + t,
                QStringLiteral("F_dept ") + t, QStringLiteral("F_Price ") + m};
        // Thirteen integer columns follow the four leading ones.
        for (const char *c : {"F_yibai", "F_wushi", "F_ershi", "F_yishi", "F_wuyuan", "F_eryuan",
                              "F_yiyuan", "F_wujiao", "F_erjiao", "F_yijiao", "F_wufen", "F_erfen",
                              "F_yifen"})
            cols << QString::fromLatin1(c) + QLatin1Char(' ') + i;
    } else if (lower == QLatin1String("tempshengchanrec")) {
        cols = {QStringLiteral("F_datetime ") + t, QStringLiteral("F_empCode ") + t,
                QStringLiteral("F_empName ") + t, QStringLiteral("F_dept ") + t,
                QStringLiteral("F_goodName ") + t, QStringLiteral("F_gxcode ") + t,
                QStringLiteral("F_Name ") + t, QStringLiteral("F_Amount ") + f,
                QStringLiteral("F_Price ") + m, QStringLiteral("F_totalprice ") + m,
                QStringLiteral("F_mem ") + t, QStringLiteral("F_flag ") + i};
    } else if (lower == QLatin1String("tempgzhs")) {
        cols = {QStringLiteral("F_code ") + t, QStringLiteral("F_name ") + t,
                QStringLiteral("F_dept ") + t, QStringLiteral("F_bank ") + t,
                QStringLiteral("F_yfPrice ") + m, QStringLiteral("F_sfPrice ") + m,
                QStringLiteral("F_wfPrice ") + m, QStringLiteral("F_Gzt00 ") + t,
                QStringLiteral("F_Gzt09 ") + t};
    } else if (lower == QLatin1String("tempgznb")) {
        cols = {QStringLiteral("F_code ") + t, QStringLiteral("F_name ") + t,
                QStringLiteral("F_dept ") + t};
        for (int k = 1; k <= 12; ++k)
            cols << QStringLiteral("F_m%1 ").arg(k) + f;
        cols << QStringLiteral("F_HJprice ") + f << QStringLiteral("F_flag ") + i;
    } else {
        return false;
    }
    QSqlQuery q(db);
    // TEMPORARY keeps the table private to this connection; IF NOT EXISTS turns repeat calls into
    // no-ops that still return true.
    return q.exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1 (%2)")
                      .arg(name, cols.join(QStringLiteral(", "))));
}

bool SqliteDialect::backup(QSqlDatabase db, const ConnectionSettings &, const QString &file,
                           QString *error) const
{
    // SQLite's online backup copies a consistent snapshot while other
    // connections go on writing.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        if (error)
            *error = QStringLiteral("no SQLite handle");
        return false;
    }
    sqlite3 *source = *static_cast<sqlite3 *const *>(handle.data());
    const QString partial = file + QStringLiteral(".part");
    // A leftover partial file from an earlier run is removed so the copy starts from a new file.
    QFile::remove(partial);
    sqlite3 *target = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so that handle supplies the message
    // and is still closed.
    if (sqlite3_open(QFile::encodeName(partial).constData(), &target) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return false;
    }
    sqlite3_backup *b = sqlite3_backup_init(target, "main", source, "main");
    // If sqlite3_backup_init fails, rc stays SQLITE_ERROR and the reason is read from the target
    // handle.
    int rc = SQLITE_ERROR;
    if (b) {
        do {
            // -1 copies all remaining pages in one step. A busy or locked source is retried after
            // 50 ms until the step reports done or another error.
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
    }
    const bool ok = rc == SQLITE_DONE && sqlite3_errcode(target) == SQLITE_OK;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (!ok) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old backup is removed just before
    // the rename.
    QFile::remove(file);
    return QFile::rename(partial, file);
}

bool PostgresDialect::backup(QSqlDatabase, const ConnectionSettings &settings, const QString &file,
                             QString *error) const
{
    // pg_dump takes its snapshot in one transaction: a consistent copy.
    // The password goes through the environment, never the command line.
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), settings.password);
    dump.setProcessEnvironment(env);
    const QString partial = file + QStringLiteral(".part");
    // pg_dump opens its own connection with the settings' host, port and database and the fixed
    // server login; the QSqlDatabase argument is unused. --no-password keeps it from waiting for a
    // typed password.
    dump.start(QStringLiteral("pg_dump"),
               {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                QStringLiteral("--host=") + settings.host(),
                QStringLiteral("--port=") + QString::number(settings.port()),
                QStringLiteral("--username=") + kServerLogin, QStringLiteral("--file=") + partial,
                QStringLiteral("--dbname=") + settings.database.trimmed()});
    // waitForFinished(-1) waits without a time limit. A program that cannot start, a crash and a
    // non-zero exit code all fail, with pg_dump's stderr and the process error text as the reason.
    if (!dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit
        || dump.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(dump.readAllStandardError()) + dump.errorString();
        QFile::remove(partial);
        return false;
    }
    QFile::remove(file);
    return QFile::rename(partial, file);
}
