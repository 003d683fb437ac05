// dbconn: changes the server, database and password of Config.ini.
#include "core/AppPaths.h"
#include "core/Connection.h"
#include "core/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("payroll"));
    // Settings are read once at start-up and only prefill the fields; the status returned by
    // load() is not checked here, so the dialog opens with whatever ReadConnectionSettings gives
    // for the loaded file.
    const AppPaths paths = AppPaths::detect();
    IniFile config(paths.configFile());
    config.load();
    const ConnectionSettings current = ReadConnectionSettings(config);

    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("连接网络数据"));
    auto *server = new QComboBox(&dlg);
    server->setEditable(true);
    server->addItem(QStringLiteral("(Local)"));
    // setEditText shows the saved server even when it is not one of the list items, so a saved
    // host:port stays visible when the dialog reopens.
    server->setEditText(current.server);
    auto *database = new QLineEdit(current.database, &dlg);
    auto *password = new QLineEdit(current.password, &dlg);
    password->setEchoMode(QLineEdit::Password);
    auto *result = new QLabel(&dlg);
    result->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("服务器："), server);
    form->addRow(QStringLiteral("数据库："), database);
    form->addRow(QStringLiteral("sa 密码："), password);
    auto *test = new QPushButton(QStringLiteral("测试连接"), &dlg);
    auto *save = new QPushButton(QStringLiteral("保存"), &dlg);
    auto *cancel = new QPushButton(QStringLiteral("取消"), &dlg);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(test);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(QStringLiteral("服务器填 (Local) 使用本机内置数据库，或填 PostgreSQL 服务器 主机[:端口]。"), &dlg));
    v->addLayout(form);
    v->addWidget(result);
    v->addLayout(buttons);

    // Server and database are trimmed and the password is taken exactly as typed; Test and Save
    // both read the fields through this, so they act on the same values.
    auto entered = [&] {
        ConnectionSettings s;
        s.server = server->currentText().trimmed();
        s.database = database->text().trimmed();
        s.password = password->text();
        return s;
    };
    QObject::connect(test, &QPushButton::clicked, &dlg, [&] {
        QString why;
        bool ok = false;
        {
            // The handle lives in this inner block so it is destroyed before removeDatabase below;
            // removing a named connection while a QSqlDatabase for it still exists makes Qt warn
            // that the connection is still in use.
            QSqlDatabase db = openConnection(entered(), paths, QStringLiteral("dbconn-test"), &why);
            ok = db.isValid() && db.isOpen();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dbconn-test"));
        result->setStyleSheet(ok ? QStringLiteral("color: #006000;") : QStringLiteral("color: #c00000;"));
        result->setText(ok ? QStringLiteral("连接成功。") : QStringLiteral("连接失败：") + why.simplified());
    });
    QObject::connect(save, &QPushButton::clicked, &dlg, [&] {
        // Saving does not test the connection first; the dialog closes only when the write
        // succeeded, otherwise it stays open and shows the config path in red.
        if (WriteConnectionSettings(config, entered())) {
            dlg.accept();
        } else {
            result->setStyleSheet(QStringLiteral("color: #c00000;"));
            result->setText(QStringLiteral("无法写入配置文件 ") + paths.configFile());
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    dlg.resize(420, 0);
    dlg.show();
    return app.exec();
}
