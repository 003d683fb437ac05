// dbsetup: creates a payroll database and writes the connection settings.
//   dbsetup create --server S --database D --password P [--demo] [--replace]
//                  [--if-unconfigured]
//                  [--admin-user U] [--admin-password A]
//   dbsetup check
//   dbsetup upgrade    (adds what newer screens need to an existing database)
//   dbsetup            (a small window doing the same)
#include "tools/dbsetup/DbSetupWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints text plus a newline as UTF-8, to stdout when ok and to stderr otherwise, and returns the
// matching exit code, 0 or 1, so callers can write return say(...).
int say(const QString &text, bool ok)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), ok ? stdout : stderr);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // With no arguments at all the tool opens the window, which needs QApplication; every command
    // path uses QCoreApplication instead, so no widgets are created there.
    if (argc <= 1) {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("payroll"));
        DbSetupWindow w(AppPaths::detect());
        w.show();
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("payroll"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("创建工资数据库并写入连接配置"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create、check 或 upgrade"));
    // server and database have defaults, so create works without them; password and admin-password
    // have none, so an unset option gives an empty value.
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("(Local) 或 PostgreSQL 主机[:端口]"),
                                    QStringLiteral("server"), QStringLiteral("(Local)"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("数据库名称"),
                                      QStringLiteral("name"), QStringLiteral("revidaVED"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("登录 sa 的密码"),
                                      QStringLiteral("password"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("写入演示数据"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("数据库已存在时删除重建"));
    const QCommandLineOption ifUnconfigured(QStringLiteral("if-unconfigured"),
                                            QStringLiteral("已有 Config.ini 时什么也不做"));
    const QCommandLineOption adminUser(QStringLiteral("admin-user"), QStringLiteral("PostgreSQL 超级用户"),
                                       QStringLiteral("user"), QStringLiteral("postgres"));
    const QCommandLineOption adminPassword(QStringLiteral("admin-password"),
                                           QStringLiteral("超级用户密码（默认取 PGPASSWORD）"),
                                           QStringLiteral("password"));
    parser.addOptions({server, database, password, demo, replace, ifUnconfigured, adminUser, adminPassword});
    // process() handles --help and reports unknown options itself, ending the program in both
    // cases.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const AppPaths paths = AppPaths::detect();
    QString report;
    // args.value(0) is empty when no command was given, for example only options, which leads to
    // the usage message below; upgrade is check plus the schema upgrade.
    if (args.value(0) == QLatin1String("check") || args.value(0) == QLatin1String("upgrade")) {
        const bool ok = CheckConfigured(paths, &report, args.value(0) == QLatin1String("upgrade"));
        return say(report, ok);
    }
    if (args.value(0) == QLatin1String("create")) {
        // --if-unconfigured looks only at whether the config file exists, not at its contents, and
        // counts as success with exit code 0.
        if (parser.isSet(ifUnconfigured) && QFileInfo::exists(paths.configFile()))
            return say(QStringLiteral("已有配置，未创建数据库：") + paths.configFile(), true);
        SetupRequest r;
        r.settings.server = parser.value(server);
        r.settings.database = parser.value(database);
        r.settings.password = parser.value(password);
        r.admin.user = parser.value(adminUser);
        r.admin.password = parser.value(adminPassword);
        r.demo = parser.isSet(demo);
        r.replace = parser.isSet(replace);
        // Option values go in untrimmed, unlike the values the window passes.
        const bool ok = CreateAndConfigure(r, paths, &report);
        return say(report, ok);
    }
    // Any other command ends here with exit code 1.
    return say(QStringLiteral("用法：dbsetup create|check [选项]，dbsetup --help 查看选项"), false);
}
