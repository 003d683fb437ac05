// The dbsetup command line as a user runs it: create, check, refuse.
#include "core/IniFile.h"
#include "core/PubUnit.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code and the combined output of one dbsetup run.
struct Run
{
    int code;
    QString out;
};

// Runs the dbsetup program built next to the test, with PAYROLL_HOME set to the given folder so
// each test works in a folder of its own. It waits up to 120 s and joins stdout and stderr, so a
// message can be found in either.
Run dbsetup(const QString &home, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAYROLL_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dbsetup"), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
}

} // namespace

class TestDbSetup : public QObject
{
    Q_OBJECT

private slots:
    // On PostgreSQL the database name carries the process id and the arguments include --replace,
    // so two runs at the same time do not share a database and a leftover one is overwritten. The
    // SQLite run uses the default name inside the temporary home.
    void createCheckAndRefuse()
    {
        QTemporaryDir home;
        QStringList create = {QStringLiteral("create"), QStringLiteral("--password"), QStringLiteral("密码 1")};
        if (TestDb::usePostgres()) {
            const QString name = QStringLiteral("payroll_dbsetup_%1").arg(QCoreApplication::applicationPid());
            create << QStringLiteral("--server") << qEnvironmentVariable("PAYROLL_TEST_PGSERVER")
                   << QStringLiteral("--database") << name << QStringLiteral("--admin-user")
                   << qEnvironmentVariable("PAYROLL_TEST_PGUSER", QStringLiteral("postgres"))
                   << QStringLiteral("--replace");
        } else {
            create << QStringLiteral("--server") << QStringLiteral("(Local)") << QStringLiteral("--database")
                   << QStringLiteral("revidaVED");
        }

        // Nothing configured yet.
        Run r = dbsetup(home.path(), {QStringLiteral("check")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains(QStringLiteral("配置文件不存在或出错")));

        r = dbsetup(home.path(), create + QStringList{QStringLiteral("--demo")});
        QVERIFY2(r.code == 0, qPrintable(r.out));
        r = dbsetup(home.path(), {QStringLiteral("check")});
        QVERIFY2(r.code == 0, qPrintable(r.out));
        QVERIFY(r.out.startsWith(QStringLiteral("连接成功")));

        // The password is stored encoded, never in the clear.
        IniFile ini(home.path() + QStringLiteral("/Config.ini"));
        QCOMPARE(ini.load(), IniFile::Status::Ok);
        const QString stored = ini.value(QStringLiteral("DBconn"), QStringLiteral("password"));
        QVERIFY(!stored.contains(QStringLiteral("密码")));
        // DecodePassword must give back the exact password, including its space.
        QCOMPARE(DecodePassword(stored), QStringLiteral("密码 1"));

        // The demonstration factory is there.
        ScriptedPrompter p;
        // The new installation is opened directly through TdmData on the same folder to count the
        // demonstration rows.
        TdmData dm(p, AppPaths::inFolder(home.path()));
        QVERIFY(dm.Connect());
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(distinct F_Dept) from t_employee")), 3);
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(*) from t_employee")), 60);
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(distinct F_GoodName) from wg_WorkingProduct")), 4);
        QVERIFY(dm.QueryInteger(QStringLiteral("select count(*) from wg_ShengChanRec")) > 3000);
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(*) from wg_Month")), 1);
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(*) from Sys_wgcols")), 140);
        // Wage rows of the month hold the month's piecework exactly.
        const QString month = dm.QueryString(QStringLiteral("select F_TableName from wg_Month"));
        const QString beg = dm.QueryString(QStringLiteral("select F_begDate from wg_Month"));
        const QString end = dm.QueryString(QStringLiteral("select F_endDate from wg_Month"));
        // Piecework inside the month's date range must equal the F_gz205 total of that month's
        // wage rows to within 0.00005, which allows only floating-point rounding.
        const double piece = dm.QueryFloat(QStringLiteral("select sum(F_totalprice) from wg_ShengChanRec where F_datetime between :b and :e"),
                                           {{QStringLiteral("b"), beg}, {QStringLiteral("e"), end}});
        const double sheet = dm.QueryFloat(QStringLiteral("select sum(F_gz205) from wg_salaryREC where F_Month = :m"),
                                           {{QStringLiteral("m"), month}});
        QVERIFY(qAbs(piece - sheet) < 0.00005);
        dm.Close();

        // An existing database is never replaced without being asked to.
        if (!TestDb::usePostgres()) {
            // Only the SQLite run repeats create without --replace, since the PostgreSQL arguments
            // already carry --replace.
            r = dbsetup(home.path(), create);
            QCOMPARE(r.code, 1);
            QVERIFY(r.out.contains(QStringLiteral("已存在")));
        }
        // --if-unconfigured leaves a configured installation alone.
        r = dbsetup(home.path(), create + QStringList{QStringLiteral("--if-unconfigured")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("已有配置")));

        // The PostgreSQL database is dropped with the admin login from the environment; the SQLite
        // file goes when the temporary folder is removed.
        if (TestDb::usePostgres()) {
            ConnectionSettings s;
            s.server = qEnvironmentVariable("PAYROLL_TEST_PGSERVER");
            s.database = create[create.indexOf(QStringLiteral("--database")) + 1];
            Schema::AdminLogin admin;
            admin.user = qEnvironmentVariable("PAYROLL_TEST_PGUSER", QStringLiteral("postgres"));
            admin.password = qEnvironmentVariable("PAYROLL_TEST_PGPASSWORD");
            Schema::dropPostgresDatabase(s, admin, nullptr);
        }
    }

    // A database name holding a quote and SQL is refused on either back end: exit 1 and no
    // Config.ini written.
    void refusesUnsafeNames()
    {
        QTemporaryDir home;
        const QString server = TestDb::usePostgres() ? qEnvironmentVariable("PAYROLL_TEST_PGSERVER") : QStringLiteral("(Local)");
        const Run r = dbsetup(home.path(), {QStringLiteral("create"), QStringLiteral("--server"), server,
                                            QStringLiteral("--database"), QStringLiteral("x\"; drop database postgres; --")});
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(home.path() + QStringLiteral("/Config.ini")));
    }
};

// The GUI-less main is enough because these tests only start processes and query the database.
QTEST_GUILESS_MAIN(TestDbSetup)
#include "tst_dbsetup.moc"
