/*
 * Gives each TdmData instance its own named Qt SQL connection and the statement, query, logging,
 * permission and backup services the screens call. Connect reads the configuration and opens
 * through OpenDirect, which resets the connection, picks the Dialect from the settings and calls
 * openConnection. Each service builds its QSqlQuery on db() and runs it through prepareAndExec
 * with named parameters. On failure it reports through ShowMsg and returns a neutral value.
 * TransactionGuard ties a transaction to an automatic rollback when it goes out of scope.
 */
#include "core/DataDm.h"

#include "core/Prompter.h"
#include "core/PubUnit.h"

#include <QAtomicInt>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>

const QString TdmData::kOpFailed = QStringLiteral("操作失败，请检查数据连接... ");
const QString TdmData::kDeleteFailed = QStringLiteral("删除操作失败，请检查数据连接... ");
const QString TdmData::kOpenFailed = QStringLiteral("打开操作失败，请检查数据连接... ");

namespace {
// Gives each instance its own connection name, "payroll-0", "payroll-1" and so on, so two TdmData
// objects never share one entry in Qt's connection registry.
QAtomicInt g_connectionCounter;

// Table names a delete may name: the program's own tables only.
bool isOwnTable(const QString &table)
{
    // DeleteRecord splices the table name into the statement text, where it cannot be a bound
    // parameter. Only these names are accepted, in any letter case.
    static const QStringList tables = {
        QStringLiteral("t_employee"), QStringLiteral("wg_WorkingProduct"),
        QStringLiteral("wg_ShengChanRec"), QStringLiteral("wg_Month"),
        QStringLiteral("Sys_wgcols"), QStringLiteral("wg_salaryREC"),
        QStringLiteral("wg_EnterOut"), QStringLiteral("OperList"),
        QStringLiteral("OperLimit"), QStringLiteral("limits"),
        QStringLiteral("cfg_Grid"), QStringLiteral("cfg_import"),
        QStringLiteral("T_LogRec")};
    return tables.contains(table, Qt::CaseInsensitive);
}
} // namespace

// m_config is built from m_paths, which works because m_paths is declared before it in the class.
// The dialect stays SQLite until OpenDirect chooses one from the settings.
TdmData::TdmData(Prompter &prompter, AppPaths paths)
    : m_prompter(prompter)
    , m_paths(std::move(paths))
    , m_config(m_paths.configFile())
    , m_dialect(std::make_unique<SqliteDialect>())
    , m_connectionName(QStringLiteral("payroll-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

TdmData::~TdmData()
{
    Close();
}

QSqlDatabase TdmData::db() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// The inner scope drops the handle before removeDatabase, which expects no live copies. With
// nothing open, this only clears the connected flag.
void TdmData::Close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase d = db();
            d.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_globals.connected = false;
}

bool TdmData::OpenDirect(const ConnectionSettings &settings, QString *error)
{
    // Closing first frees the name for addDatabase inside openConnection. The settings and dialect
    // are stored even when the open then fails.
    Close();
    m_settings = settings;
    m_dialect = Dialect::forSettings(settings);
    QString why;
    const QSqlDatabase d = openConnection(settings, m_paths, m_connectionName, &why);
    if (!d.isValid() || !d.isOpen()) {
        if (error)
            *error = why;
        return false;
    }
    m_globals.connected = true;
    return true;
}

bool TdmData::Connect(const std::function<void(const QString &)> &status)
{
    auto say = [&](const QString &text) {
        if (status)
            status(text);
    };
    // Both an unreadable file and one whose status is garbled end start-up with the configuration
    // warning.
    if (m_config.load() == IniFile::Status::Unreadable
        || m_config.status() == IniFile::Status::Garbled) {
        ShowMsg(QStringLiteral("配置文件不存在或出错，请先配置系统！"), MsgWarning);
        return false;
    }
    const ConnectionSettings s = ReadConnectionSettings(m_config);
    m_globals.databaseName = s.database;

    bool ok = false;
    // A blank database name skips the open and goes straight to the failure question.
    if (!s.database.trimmed().isEmpty()) {
        say(QStringLiteral("正在连接数据库 ....."));
        ok = OpenDirect(s);
    }
    if (!ok) {
        m_globals.connected = false;
        say(QString()); // the caller closes the splash window
        // Answering OK launches the dbsetup program next to this one; start-up returns false in
        // either case.
        if (ShowMsg(QStringLiteral("数据连接失败，是否要安装配置数据库？"), MsgQuestion) == MsgOk)
            m_prompter.startProgram(m_paths.siblingProgram(QStringLiteral("dbsetup")));
        return false;
    }
    say(QStringLiteral("连接成功，正在登录 ..."));
    return true;
}

int TdmData::ShowMsg(const QString &text, int kind)
{
    return ::ShowMsg(m_prompter, text, kind);
}

// Each key gets its colon here: {"id", 5} binds ":id" to 5. A failed prepare skips binding and
// exec.
bool TdmData::prepareAndExec(QSqlQuery &q, const QString &sql, const SqlParams &params)
{
    if (!q.prepare(sql))
        return false;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    return q.exec();
}

bool TdmData::ExecStatement(const QString &sql, const SqlParams &params)
{
    QSqlQuery q(db());
    if (prepareAndExec(q, sql, params))
        return true;
    ShowMsg(sql, MsgPlain);
    ShowMsg(kOpFailed, MsgError);
    return false;
}

bool TdmData::DeleteRecord(const QString &table, qint64 id)
{
    QSqlQuery q(db());
    // An unlisted table name runs no statement and gives the same message as a failed delete.
    if (isOwnTable(table)
        && prepareAndExec(q, QStringLiteral("delete from %1 where F_ID = :id").arg(table),
                          {{QStringLiteral("id"), id}}))
        return true;
    ShowMsg(kDeleteFailed, MsgError);
    return false;
}

// With no row the result is a null QVariant, the same as on failure. Only *ok tells the two apart,
// and the public Query wrappers discard it, so their callers get 0 or empty text in both cases.
QVariant TdmData::queryValue(const QString &sql, const SqlParams &params, bool *ok)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    *ok = prepareAndExec(q, sql, params);
    if (!*ok) {
        ShowMsg(kOpFailed, MsgError);
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

QString TdmData::QueryString(const QString &sql, const SqlParams &params)
{
    bool ok = false;
    const QVariant v = queryValue(sql, params, &ok);
    return v.isNull() ? QString() : v.toString();
}

double TdmData::QueryFloat(const QString &sql, const SqlParams &params)
{
    bool ok = false;
    return queryValue(sql, params, &ok).toDouble();
}

qint64 TdmData::QueryInteger(const QString &sql, const SqlParams &params)
{
    bool ok = false;
    return queryValue(sql, params, &ok).toLongLong();
}

bool TdmData::OpenQuery(QSqlQuery &query, const QString &sql, const SqlParams &params)
{
    // finish() releases the previous result set of a reused query before it is prepared again.
    query.finish();
    if (prepareAndExec(query, sql, params))
        return true;
    ShowMsg(kOpenFailed, MsgError);
    return false;
}

void TdmData::FillComboBox(const QString &sql, QComboBox *combo, const SqlParams &params)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // On failure the combo keeps its old items, because clear() runs only after a successful
    // query. Blank values are left out.
    if (!prepareAndExec(q, sql, params)) {
        ShowMsg(kOpFailed, MsgError);
        return;
    }
    combo->clear();
    while (q.next()) {
        const QString v = q.value(0).toString();
        if (!v.trimmed().isEmpty())
            combo->addItem(v);
    }
}

void TdmData::WriteLog(const QString &operation)
{
    QSqlQuery q(db());
    const QDateTime now = QDateTime::currentDateTime();
    // The result is ignored, so a failed log insert shows nothing. Date and time go into separate
    // text fields.
    prepareAndExec(q,
                   QStringLiteral("insert into T_LogRec(F_EmpName,F_OperType,F_OperDate,F_OperTime) "
                                  "values(:EmpName,:OperType,:OperDate,:OperTime)"),
                   {{QStringLiteral("EmpName"), m_globals.curOperName},
                    {QStringLiteral("OperType"), operation},
                    {QStringLiteral("OperDate"), now.toString(QStringLiteral("yyyy-MM-dd"))},
                    {QStringLiteral("OperTime"), now.toString(QStringLiteral("hh:mm:ss"))}});
}

bool TdmData::HasPermission(const QString &code)
{
    // True when a permission row with a positive F_ID links the current operator to the code. No
    // row, or a failed query, gives 0 and so false.
    return QueryInteger(QStringLiteral("select OperLimit.F_ID from OperLimit join limits "
                                       "on OperLimit.F_lmtName = limits.F_name "
                                       "where OperLimit.F_OperName = :oper and limits.F_code = :code"),
                        {{QStringLiteral("oper"), m_globals.curOperName},
                         {QStringLiteral("code"), code}})
        > 0;
}

bool TdmData::BackupTo(const QString &file, QString *error)
{
    return m_dialect->backup(db(), m_settings, file, error);
}

void TdmData::BackupDatabase(const QDate &today)
{
    // The folder comes from sysInfo. A missing one is offered for creation; a blank one then fails
    // with the creation message.
    const QString folder = QueryString(QStringLiteral("select f_BakPath from sysInfo")).trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        if (ShowMsg(QStringLiteral("当前目录") + folder + QStringLiteral(" 不存在，是否创建！"),
                    MsgQuestion)
            != MsgOk)
            return;
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            ShowMsg(QStringLiteral("目录") + folder + QStringLiteral(" 创建失败,请检测路径是否合法!"),
                    MsgError);
            return;
        }
    }
    const QString file = QDir(folder).filePath(QStringLiteral("dp") + today.toString(QStringLiteral("yyyyMMdd"))
                                               + QStringLiteral(".back"));
    // If a file with today's name already exists, nothing is done, so this backs up at most once a
    // day per folder.
    if (QFileInfo::exists(file))
        return;
    // The wait cursor is set only when the running application object is a QGuiApplication.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    const bool ok = BackupTo(file, &why);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        ShowMsg(kOpFailed, MsgError);
        ShowMsg(QStringLiteral("备份失败，请与管理员联系！"), MsgError);
    }
}

bool TdmData::EnsureScratchTable(const QString &name)
{
    if (m_dialect->ensureScratchTable(db(), name))
        return true;
    ShowMsg(kOpFailed, MsgError);
    return false;
}

// m_active records whether transaction() succeeded, so a guard that could not begin neither
// commits nor rolls back.
TransactionGuard::TransactionGuard(QSqlDatabase db)
    : m_db(db)
    , m_active(m_db.transaction())
{
}

TransactionGuard::~TransactionGuard()
{
    if (m_active)
        m_db.rollback();
}

bool TransactionGuard::commit()
{
    // m_active is cleared before commit, so a failed commit is not rolled back again by the
    // destructor and a second commit returns false.
    if (!m_active)
        return false;
    m_active = false;
    return m_db.commit();
}
