/*
 * Creates a payroll database and records how to reach it, and checks that recorded connection,
 * behind a small dialog that gathers the same fields. CreateAndConfigure runs three steps in
 * order: create the database, optionally fill demonstration data, then write the connection
 * settings. It stops at the first failure, so the config file names a database only after the
 * earlier steps succeeded. CheckConfigured reads that file, opens a connection and optionally runs
 * the schema upgrade. The window's buttons build the inputs from its fields and show the one-line
 * report in green or red.
 */
#include "tools/dbsetup/DbSetupWindow.h"

#include "core/IniFile.h"
#include "schema/DemoData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Every return path writes *report, so report must not be null; a false return after the first
// step leaves the already created database in place.
bool CreateAndConfigure(const SetupRequest &request, const AppPaths &paths, QString *report)
{
    QString why;
    if (!Schema::createDatabase(request.settings, paths, request.admin, request.replace, &why)) {
        *report = QStringLiteral("创建数据库失败：") + why;
        return false;
    }
    if (request.demo) {
        QString error;
        QSqlDatabase db = openConnection(request.settings, paths, QStringLiteral("dbsetup-demo"), &error);
        // Filling is skipped when the connection handle is invalid, and error then holds whatever
        // openConnection wrote into it.
        const bool ok = db.isValid() && DemoData::fill(db, QDate::currentDate(), &error);
        // Dropping the handle before removeDatabase keeps the named connection from being in use
        // when it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dbsetup-demo"));
        if (!ok) {
            *report = QStringLiteral("数据库已创建，但演示数据写入失败：") + error;
            return false;
        }
    }
    IniFile config(paths.configFile());
    if (config.load() == IniFile::Status::Unreadable || config.status() == IniFile::Status::Garbled) {
        // A broken file is set aside, not silently overwritten.
        QFile::rename(paths.configFile(), paths.configFile() + QStringLiteral(".bad"));
        // Loading again after the rename leaves an IniFile that no longer holds the broken content
        // before the settings are written into it.
        config.load();
    }
    if (!WriteConnectionSettings(config, request.settings)) {
        *report = QStringLiteral("数据库已创建，但无法写入配置文件 ") + paths.configFile();
        return false;
    }
    *report = QStringLiteral("数据库 %1 已在 %2 上创建%3，配置已写入 %4")
                  .arg(request.settings.database.trimmed(), request.settings.server.trimmed(),
                       request.demo ? QStringLiteral("（含演示数据）") : QString(), paths.configFile());
    return true;
}

// Only a missing, unreadable or garbled config file stops before connecting; any other load status
// goes on with the settings read from it. upgradeToo turns the check into a schema upgrade on the
// same connection.
bool CheckConfigured(const AppPaths &paths, QString *report, bool upgradeToo)
{
    IniFile config(paths.configFile());
    const IniFile::Status status = config.load();
    if (status == IniFile::Status::Missing || status == IniFile::Status::Unreadable
        || status == IniFile::Status::Garbled) {
        *report = QStringLiteral("配置文件不存在或出错：") + paths.configFile();
        return false;
    }
    const ConnectionSettings s = ReadConnectionSettings(config);
    QString why;
    bool ok = false;
    {
        QSqlDatabase db = openConnection(s, paths, QStringLiteral("dbsetup-check"), &why);
        ok = db.isValid() && db.isOpen();
        // The upgrade runs only after the connection opened, and its reason gets a prefix so the
        // report tells an upgrade failure apart from a connection failure.
        if (ok && upgradeToo && !Schema::upgrade(db, &why)) {
            ok = false;
            why = QStringLiteral("升级失败：") + why;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dbsetup-check"));
    *report = ok ? QStringLiteral("%1：服务器 %2，数据库 %3")
                       .arg(upgradeToo ? QStringLiteral("升级完成") : QStringLiteral("连接成功"), s.server, s.database)
                 : QStringLiteral("连接失败：服务器 %1，数据库 %2：%3").arg(s.server, s.database, why.simplified());
    return ok;
}

// The form starts with (Local), database revidaVED and admin user postgres; the admin fields are
// enabled only for a non-local server.
DbSetupWindow::DbSetupWindow(const AppPaths &paths)
    : m_paths(paths)
{
    setWindowTitle(QStringLiteral("数据库安装配置"));
    m_server = new QComboBox(this);
    m_server->setEditable(true);
    m_server->addItems({QStringLiteral("(Local)"), QStringLiteral("localhost:5432")});
    m_database = new QLineEdit(QStringLiteral("revidaVED"), this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_adminUser = new QLineEdit(QStringLiteral("postgres"), this);
    m_adminPassword = new QLineEdit(this);
    m_adminPassword->setEchoMode(QLineEdit::Password);
    m_demo = new QCheckBox(QStringLiteral("写入演示数据（一个小工厂）"), this);
    m_replace = new QCheckBox(QStringLiteral("数据库已存在时删除重建"), this);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    m_result->setMinimumHeight(48);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("服务器："), m_server);
    form->addRow(QStringLiteral("数据库："), m_database);
    form->addRow(QStringLiteral("sa 密码："), m_password);
    form->addRow(QStringLiteral("服务器管理员："), m_adminUser);
    form->addRow(QStringLiteral("管理员密码："), m_adminPassword);
    form->addRow(QString(), m_demo);
    form->addRow(QString(), m_replace);
    auto *create = new QPushButton(QStringLiteral("创建数据库"), this);
    auto *check = new QPushButton(QStringLiteral("检测连接"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(check);
    buttons->addWidget(close);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("服务器填 (Local) 使用本机内置数据库；填 PostgreSQL 服务器地址（主机[:端口]）"
                                           "供多台电脑共用。"),
                            this));
    v->addLayout(form);
    v->addWidget(m_result);
    v->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &DbSetupWindow::create);
    connect(check, &QPushButton::clicked, this, &DbSetupWindow::check);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_server, &QComboBox::currentTextChanged, this, &DbSetupWindow::serverChanged);
    // Called once by hand because the signal is connected after the items were added, so the admin
    // fields start in the state matching the initial server text.
    serverChanged();
    resize(460, 0);
}

// The current text goes into a throwaway ConnectionSettings only to reuse its isLocal test; the
// text is not trimmed here, unlike in create().
void DbSetupWindow::serverChanged()
{
    ConnectionSettings s;
    s.server = m_server->currentText();
    m_adminUser->setEnabled(!s.isLocal());
    m_adminPassword->setEnabled(!s.isLocal());
}

void DbSetupWindow::create()
{
    SetupRequest r;
    r.settings.server = m_server->currentText().trimmed();
    r.settings.database = m_database->text().trimmed();
    r.settings.password = m_password->text();
    r.admin.user = m_adminUser->text().trimmed();
    r.admin.password = m_adminPassword->text();
    r.demo = m_demo->isChecked();
    r.replace = m_replace->isChecked();
    // Creation runs synchronously on the GUI thread, so the wait cursor is set before the call and
    // restored after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString report;
    const bool ok = CreateAndConfigure(r, m_paths, &report);
    QApplication::restoreOverrideCursor();
    m_result->setStyleSheet(ok ? QStringLiteral("color: #006000;") : QStringLiteral("color: #c00000;"));
    m_result->setText(report);
}

// Check never upgrades: it relies on the default upgradeToo of false and reads the saved config
// file, not the fields in the window.
void DbSetupWindow::check()
{
    QString report;
    const bool ok = CheckConfigured(m_paths, &report);
    m_result->setStyleSheet(ok ? QStringLiteral("color: #006000;") : QStringLiteral("color: #c00000;"));
    m_result->setText(report);
}
