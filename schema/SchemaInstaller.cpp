/*
 * Creates and fills application databases, either as SQLite files or on a PostgreSQL server.
 * createDatabase prepares the storage: a fresh SQLite file, or, through an administrator login,
 * the sa role, the database and the citext extension. It then calls install, which in one
 * transaction runs the bundled schema and seed SQL, writes the default wage items, the admin
 * operator and the grid layouts, and sets the backup path. Each stage uses a uniquely named
 * connection that is closed and removed before the next stage reuses the name. upgrade only adds
 * missing grid layouts to an existing database.
 */
#include "schema/SchemaInstaller.h"

#include "core/AppPaths.h"
#include "core/Connection.h"
#include "core/PubUnit.h"
#include "schema/DefaultWageItems.h"
#include "schema/GridSeeds.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// The statements are compiled into this static library; make sure the
// linker keeps them.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {

namespace {

// QSqlDatabase connection names are global to the process, so this counter keeps concurrent or
// repeated setups from colliding.
QAtomicInt g_counter;

QString resourceText(const QString &name)
{
    // The static initialiser runs initSchemaResources once, before the first :/schema/ read.
    static const bool initialised = (initSchemaResources(), true);
    Q_UNUSED(initialised);
    QFile f(QStringLiteral(":/schema/") + name);
    // A missing resource yields empty text, which splitStatements turns into no statements.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList splitStatements(const QString &text)
{
    QStringList out;
    // A statement ends only at a line that starts with ';' followed by the end of the line or of
    // the text. A ';' at the end of an SQL line does not split. Lines starting with "--" are
    // dropped, and empty pieces are skipped.
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("\\n;\\s*(\\n|$)")))) {
        QStringList lines;
        for (const QString &l : part.split(QLatin1Char('\n'))) {
            if (!l.trimmed().startsWith(QStringLiteral("--")))
                lines << l;
        }
        const QString s = lines.join(QLatin1Char('\n')).trimmed();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral("\n") + sql.left(200);
    return false;
}

// Database names reach DDL as identifiers: letters, digits and underscores.
bool plainName(const QString &name)
{
    // Allows at most 63 characters, starting with a letter or underscore. For example, payroll_2
    // passes, while 2payroll and pay-roll fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString quoted(const QString &identifier)
{
    // Both callers run plainName first, so the identifier cannot contain a double quote.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QSqlDatabase adminConnection(const ConnectionSettings &s, const AdminLogin &admin, const QString &database,
                             const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(s.host());
    db.setPort(s.port());
    db.setDatabaseName(database);
    db.setUserName(admin.user);
    // An empty administrator password falls back to the PGPASSWORD environment variable.
    db.setPassword(admin.password.isEmpty() ? qEnvironmentVariable("PGPASSWORD") : admin.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    // The result of open() is not returned. Callers check isOpen() and read lastError().
    db.open();
    return db;
}

} // namespace

QStringList definitionStatements(bool postgres)
{
    return splitStatements(resourceText(postgres ? QStringLiteral("postgresql.sql") : QStringLiteral("sqlite.sql")));
}

// The order of steps matters: tables come first, then seed.sql, then the 'sys' wage item template
// that DemoData copies, then the admin operator, the grid layouts and the backup path. The UPDATE
// of SysInfo changes only rows that already exist by then.
bool install(QSqlDatabase db, bool postgres, const QString &backupFolder, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // fail() does not set error. Each step writes error itself before calling it.
    auto fail = [&]() {
        q = QSqlQuery();
        db.rollback();
        return false;
    };
    for (const QString &s : definitionStatements(postgres)) {
        if (!run(q, s, error))
            return fail();
    }
    for (const QString &s : splitStatements(resourceText(QStringLiteral("seed.sql")))) {
        if (!run(q, s, error))
            return fail();
    }
    // Prepared once and re-bound for each of the 70 default rows.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO Sys_wgcols (F_tblName, F_Code, F_Name, F_Flag, F_Expression, F_Width, F_ReadOnly, "
            "F_Visible, F_Order, F_Alignment, F_i, F_caluOrder) "
            "VALUES ('sys', :code, :name, :flag, :expr, :width, 0, 1, :ord, :align, :cat, :calc)")))
        return fail();
    for (const DefaultWageItem &w : DefaultWageItems()) {
        q.bindValue(QStringLiteral(":code"), w.code);
        q.bindValue(QStringLiteral(":name"), w.name);
        q.bindValue(QStringLiteral(":flag"), w.inUse ? 1 : 0);
        q.bindValue(QStringLiteral(":expr"), w.expression);
        q.bindValue(QStringLiteral(":width"), w.width);
        q.bindValue(QStringLiteral(":ord"), w.order);
        q.bindValue(QStringLiteral(":align"), w.alignment);
        q.bindValue(QStringLiteral(":cat"), w.category);
        q.bindValue(QStringLiteral(":calc"), w.calcOrder);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return fail();
        }
    }
    q.prepare(QStringLiteral("INSERT INTO OperList (F_Name, F_PassWord, F_Mem, F_Flag, F_xtFlag) "
                             "VALUES ('admin', :pw, :mem, 0, 1)"));
    // The admin operator starts with HashOperatorPassword of an empty string.
    q.bindValue(QStringLiteral(":pw"), HashOperatorPassword(QString()));
    q.bindValue(QStringLiteral(":mem"), QStringLiteral("系统超级用户"));
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return fail();
    }
    // Runs on the same connection and therefore inside this transaction, so a layout failure also
    // rolls back the tables and rows above.
    if (!seedGridLayouts(db, error))
        return fail();
    q.prepare(QStringLiteral("UPDATE SysInfo SET F_BakPath = :path"));
    q.bindValue(QStringLiteral(":path"), backupFolder);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return fail();
    }
    q = QSqlQuery();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool createDatabase(const ConnectionSettings &settings, const AppPaths &paths, const AdminLogin &admin,
                    bool replace, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString database = settings.database.trimmed();
    // The backup folder is only recorded in SysInfo here; it is not created.
    const QString backupFolder = QDir(paths.dataDir()).filePath(QStringLiteral("backup"));
    // Each call takes a new counter value, so a name left by an earlier call is never reused.
    const QString connName = QStringLiteral("schema-setup-%1").arg(g_counter.fetchAndAddRelaxed(1));

    if (settings.isLocal()) {
        const QString file = paths.sqliteFile(database);
        if (file.isEmpty())
            return fail(QStringLiteral("数据库名称不合法：%1").arg(database));
        // When replacing, the -wal and -shm side files are removed along with the database file,
        // so an old journal is not applied to the new file.
        if (QFileInfo::exists(file)) {
            if (!replace)
                return fail(QStringLiteral("数据库文件已存在：%1").arg(file));
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(file + suffix);
        }
        QDir().mkpath(QFileInfo(file).absolutePath());
        bool ok = false;
        {
            // The inner scope destroys db before removeDatabase, which Qt expects to run with no
            // QSqlDatabase copy of the connection still alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
            db.setDatabaseName(file);
            if (!db.open())
                return fail(db.lastError().text());
            // Switches the new file to WAL journaling; the result is not checked.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            ok = install(db, false, backupFolder, error);
            db.close();
        }
        QSqlDatabase::removeDatabase(connName);
        // A failed install deletes the partly written file.
        if (!ok)
            QFile::remove(file);
        return ok;
    }

    // The name is checked before it is put into CREATE and DROP DATABASE text.
    if (!plainName(database))
        return fail(QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(database));
    QString why;
    bool ok = false;
    {
        QSqlDatabase db = adminConnection(settings, admin, QStringLiteral("postgres"), connName);
        if (!db.isOpen()) {
            why = db.lastError().text();
        } else {
            // Role statements take no bind parameters, so the server builds the CREATE or ALTER
            // text from the bound password, and it is executed as a second statement. Running
            // ALTER when sa already exists resets its password to the configured one.
            QSqlQuery q(db);
            // The server quotes the password itself (format %L).
            q.prepare(QStringLiteral("SELECT format(CASE WHEN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'sa') "
                                     "THEN 'ALTER ROLE sa LOGIN PASSWORD %L' ELSE 'CREATE ROLE sa LOGIN PASSWORD %L' END, "
                                     "CAST(:pw AS text))"));
            q.bindValue(QStringLiteral(":pw"), settings.password);
            QString roleStatement;
            if (q.exec() && q.next())
                roleStatement = q.value(0).toString();
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"));
            q.bindValue(QStringLiteral(":n"), database);
            // The existence check runs before the role statement, and each result is consumed
            // before q is reused.
            const bool exists = q.exec() && q.next();
            // The chain stops at the first failing step: role, the existing-database check, drop
            // with FORCE (which ends other sessions), then create. The new database is owned by
            // sa, uses UTF8 and is copied from template0, which PostgreSQL requires when choosing
            // an encoding.
            if (roleStatement.isEmpty() || !q.exec(roleStatement)) {
                why = q.lastError().text();
            } else if (exists && !replace) {
                why = QStringLiteral("数据库已存在：%1").arg(database);
            } else if (exists && !q.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted(database)))) {
                why = q.lastError().text();
            } else if (!q.exec(QStringLiteral("CREATE DATABASE %1 OWNER sa ENCODING 'UTF8' TEMPLATE template0")
                                   .arg(quoted(database)))) {
                why = q.lastError().text();
            } else {
                ok = true;
            }
        }
        // Closed and then removed so that the same connection name can be added again for the next
        // stage.
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
    if (!ok)
        return fail(why);

    // citext as the superuser, everything else as sa so that sa owns it.
    {
        // Reconnects to the new database with the administrator login. CREATE EXTENSION needs
        // privileges that sa may lack.
        QSqlDatabase db = adminConnection(settings, admin, database, connName);
        ok = db.isOpen() && QSqlQuery(db).exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        if (!ok)
            why = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
    if (!ok)
        return fail(why);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
        db.setHostName(settings.host());
        db.setPort(settings.port());
        db.setDatabaseName(database);
        // The tables are installed with the application's own login and password, not the
        // administrator's.
        db.setUserName(kServerLogin);
        db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open())
            why = db.lastError().text();
        else
            ok = install(db, true, backupFolder, &why);
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
    return ok ? true : fail(why);
}

// Adds only the grid layouts that are missing; no table is altered. The commit result is returned
// as is.
bool upgrade(QSqlDatabase db, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!seedGridLayouts(db, error)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// A name failing plainName is refused before any connection is made.
bool dropPostgresDatabase(const ConnectionSettings &settings, const AdminLogin &admin, QString *error)
{
    const QString database = settings.database.trimmed();
    if (!plainName(database))
        return false;
    const QString connName = QStringLiteral("schema-drop-%1").arg(g_counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = adminConnection(settings, admin, QStringLiteral("postgres"), connName);
        QSqlQuery q(db);
        // IF EXISTS makes an absent database count as success, and FORCE ends other sessions
        // connected to it.
        ok = db.isOpen() && q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(database)));
        if (!ok && error)
            *error = q.lastError().text();
        // The query is released before its connection is closed and removed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
    return ok;
}

} // namespace Schema
