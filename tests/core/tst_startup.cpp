/*
 * Tests how TdmData reads Config.ini from a chosen folder and connects to the database. A good
 * configuration connects and reports its progress through a splash callback. Every kind of
 * unusable setting ends in the same question, which launches dbsetup through the prompter when
 * answered OK. A config file that cannot be read instead gives a warning and launches nothing.
 * writeConfig stores raw bytes, so GBK text, CRLF line ends and garbled content reach the reader
 * unchanged; some cases depend on whether the tests run on the embedded database or on Postgres,
 * and skip otherwise.
 */
#include "core/DataDm.h"
#include "core/GbkCodec.h"
#include "core/PubUnit.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kConnectFailed = QStringLiteral("数据连接失败，是否要安装配置数据库？");
const QString kBadConfig = QStringLiteral("配置文件不存在或出错，请先配置系统！");

// Writes the bytes as they are; a failed open returns from this helper through QVERIFY and marks
// the test failed.
void writeConfig(const QString &folder, const QByteArray &bytes)
{
    QFile f(folder + QStringLiteral("/Config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void connectsWithTheWrittenSettings()
    {
        TestDb t;
        REQUIRE_DB(t);
        // The test database writes its own settings into Config.ini before TdmData reads them.
        QVERIFY(t.writeConfig());
        ScriptedPrompter p;
        TdmData dm(p, t.paths());
        QStringList splash;
        // Connect passes each progress text to the callback; the last one is shown just before
        // login.
        QVERIFY(dm.Connect([&](const QString &s) { splash << s; }));
        QVERIFY(dm.globals().connected);
        QCOMPARE(dm.globals().databaseName, t.settings().database);
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(splash.last(), QStringLiteral("连接成功，正在登录 ..."));
        QCOMPARE(dm.QueryInteger(QStringLiteral("select count(*) from SysInfo")), 1);
    }

    // Every failure ends in the same question; OK launches dbsetup.
    void connectionFailures_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("answer");
        // The answer queued for each row decides whether dbsetup is launched. Absent, blank,
        // path-like and missing database names and an unreachable server all count as a failed
        // connection.
        QTest::newRow("no Config.ini: default file missing") << QByteArray() << int(MsgOk);
        QTest::newRow("blank database name") << QByteArray("[DBconn]\nserver=(Local)\nDatabase=   \n") << int(MsgOk);
        QTest::newRow("missing database file")
            << QByteArray("[dbconn]\nSERVER=(local)\ndatabase=nosuchdb\n") << int(MsgCancel);
        QTest::newRow("database name that is a path")
            << QByteArray("[DBconn]\nDatabase=../../etc/passwd\n") << int(MsgOk);
        QTest::newRow("unreachable server")
            << QByteArray("[DBconn]\nserver=127.0.0.1:1\nDatabase=revidaVED\n") << int(MsgCancel);
    }
    void connectionFailures()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, answer);
        QTemporaryDir dir;
        // An empty row means there is no Config.ini at all, so the defaults apply.
        if (!config.isEmpty())
            writeConfig(dir.path(), config);
        ScriptedPrompter p;
        p.answers.enqueue(answer);
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        QVERIFY(!dm.Connect());
        QVERIFY(!dm.globals().connected);
        QCOMPARE(p.texts(), QStringList{kConnectFailed});
        QCOMPARE(p.messages[0].kind, int(MsgQuestion));
        QCOMPARE(p.started.size(), answer == MsgOk ? 1 : 0);
        if (answer == MsgOk)
            QVERIFY(p.started[0].endsWith(QStringLiteral("dbsetup")));
        // Nothing was created by trying.
        QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.db")}, QDir::Files).size(), 0);
    }

    void fileThatIsNoDatabase()
    {
        QTemporaryDir dir;
        writeConfig(dir.path(), "[DBconn]\nserver=(Local)\nDatabase=junk\n");
        QFile junk(dir.path() + QStringLiteral("/junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' under the configured name, so the file exists but is not a database.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        ScriptedPrompter p;
        p.answers.enqueue(MsgCancel);
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        QVERIFY(!dm.Connect());
        QCOMPARE(p.texts(), QStringList{kConnectFailed});
        QCOMPARE(QFileInfo(junk.fileName()).size(), 4096); // left as it was
    }

    void defaultsWithoutConfig()
    {
        QTemporaryDir dir;
        ScriptedPrompter p;
        p.answers.enqueue(MsgCancel);
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        QVERIFY(!dm.Connect());
        // The default database name is in place even though the connection then fails.
        QCOMPARE(dm.globals().databaseName, QStringLiteral("revidaVED"));
    }

    void garbledConfig_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("binary") << QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\x00", 8);
        QTest::newRow("not an ini file") << QByteArray("<html><body>oops</body></html>\n");
    }
    void garbledConfig()
    {
        QFETCH(QByteArray, config);
        QTemporaryDir dir;
        writeConfig(dir.path(), config);
        ScriptedPrompter p;
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        // No answer is queued: the warning asks nothing, and no program is launched.
        QVERIFY(!dm.Connect());
        QCOMPARE(p.texts(), QStringList{kBadConfig});
        QCOMPARE(p.messages[0].kind, int(MsgWarning));
        QVERIFY(p.started.isEmpty());
    }

    void gbkConfigFromAnOlderInstallation()
    {
        // A GBK file with a Chinese database name and operator.
        TestDb t;
        REQUIRE_DB(t);
        // Skipped on Postgres, where the database name is not a file name.
        if (TestDb::usePostgres())
            QSKIP("the file name check applies to the embedded database");
        QTemporaryDir dir;
        // Copies the prepared embedded database under a Chinese file name that matches the
        // configured name.
        QVERIFY(QFile::copy(t.paths().sqliteFile(t.settings().database), dir.path() + QStringLiteral("/工资库.db")));
        // The whole file, CRLF line ends included, is GBK-encoded, and the password is written in
        // the encoded form that the reader decodes back to 密码.
        writeConfig(dir.path(), Gbk::encode(QStringLiteral("[DBconn]\r\nserver=(Local)\r\nDatabase=工资库\r\npassword=")
                                            + EncodePassword(QStringLiteral("密码")) + QStringLiteral("\r\n[Config]\r\nCurOperName=王五\r\n")));
        ScriptedPrompter p;
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        QVERIFY2(dm.Connect(), qPrintable(p.texts().join(QLatin1Char(';'))));
        QCOMPARE(dm.globals().databaseName, QStringLiteral("工资库"));
        QCOMPARE(dm.settings().password, QStringLiteral("密码"));
        // The file writes Config and CurOperName, yet the lookup succeeds with the lower-case
        // section and key.
        QCOMPARE(dm.config().value(QStringLiteral("config"), QStringLiteral("curopername")), QStringLiteral("王五"));
    }

    void wrongServerPassword()
    {
        // Only a server connection checks a password, so this case runs on Postgres alone.
        if (!TestDb::usePostgres())
            QSKIP("the embedded database has no password");
        TestDb t;
        REQUIRE_DB(t);
        ConnectionSettings wrong = t.settings();
        wrong.password = QStringLiteral("not-the-password");
        QTemporaryDir dir;
        IniFile ini(dir.path() + QStringLiteral("/Config.ini"));
        // The wrong password is written through WriteConnectionSettings, so the file takes the
        // same form as a real configuration.
        QVERIFY(WriteConnectionSettings(ini, wrong));
        ScriptedPrompter p;
        p.answers.enqueue(MsgCancel);
        TdmData dm(p, AppPaths::inFolder(dir.path()));
        QVERIFY(!dm.Connect());
        QCOMPARE(p.texts(), QStringList{kConnectFailed});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
