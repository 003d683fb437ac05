/*
 * Tests the configuration layer: IniFile reading and writing Config.ini, the GBK codec it shares
 * with older installations, and AppPaths turning a database name into an embedded database file
 * path. Each test writes raw bytes into a QTemporaryDir, loads them through IniFile, and checks
 * values, the Status that load() returns, or the bytes saved back. Two behaviours are confirmed by
 * reopening the file with a second IniFile or reading its bytes directly: a key set under a
 * section spelled differently joins the section already in the file, and a GBK file stays GBK
 * after a save. The data-driven slots pass file contents and names through QTest columns.
 */
#include "core/AppPaths.h"
#include "core/GbkCodec.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes the bytes exactly as given, with no encoding step, so each test controls what IniFile
// sees; a failed QVERIFY here returns from this helper only, after marking the test failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Reads the saved bytes raw, so tests can check encoding and section headers as written rather
// than as IniFile parses them; a file that cannot be opened gives an empty array.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    // Lookups match in any case, so 'dbconn'/'SERVER' finds 'DBconn'/'server', and a key absent
    // from the file yields the supplied default such as 'none'.
    void sectionsAndKeysIgnoreCase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeBytes(path, "[DBconn]\r\nserver=(Local)\r\nDatabase=revidaVED\r\n\r\n[config]\r\nibak=2\r\n");
        IniFile ini(path);
        QCOMPARE(ini.load(), IniFile::Status::Ok);
        QCOMPARE(ini.value(QStringLiteral("dbconn"), QStringLiteral("SERVER")), QStringLiteral("(Local)"));
        QCOMPARE(ini.intValue(QStringLiteral("Config"), QStringLiteral("IBAK"), 0), 2);
        QCOMPARE(ini.value(QStringLiteral("DBconn"), QStringLiteral("password"), QStringLiteral("none")),
                 QStringLiteral("none"));

        // "Config" and "config" are one section: the key joins it.
        QVERIFY(ini.setValue(QStringLiteral("Config"), QStringLiteral("CurOperName"), QStringLiteral("张三")));
        QVERIFY(ini.setValue(QStringLiteral("DBCONN"), QStringLiteral("Server"), QStringLiteral("db1:5433")));
        // A second IniFile reads from disk, so these checks see what setValue saved rather than
        // the first object's state.
        IniFile again(path);
        QCOMPARE(again.load(), IniFile::Status::Ok);
        QCOMPARE(again.value(QStringLiteral("config"), QStringLiteral("curopername")), QStringLiteral("张三"));
        QCOMPARE(again.value(QStringLiteral("DBconn"), QStringLiteral("server")), QStringLiteral("db1:5433"));
        QCOMPARE(again.value(QStringLiteral("DBconn"), QStringLiteral("Database")), QStringLiteral("revidaVED"));
        // One '[config]' header and no '[Config]' show that the save reused the existing header
        // with its original spelling.
        const QByteArray text = readBytes(path);
        QCOMPARE(text.count("[config]"), 1);
        QCOMPARE(text.count("[Config]"), 0);
    }

    // The file is GBK, not UTF-8: load must decode it and setValue must write GBK back, with the
    // CRLF line ends kept, as the byte comparison below requires.
    void gbkFileIsReadAndStaysGbk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeBytes(path, Gbk::encode(QStringLiteral("[Config]\r\nCurOperName=王小明\r\n")));
        IniFile ini(path);
        QCOMPARE(ini.load(), IniFile::Status::Ok);
        QCOMPARE(ini.value(QStringLiteral("config"), QStringLiteral("CurOperName")), QStringLiteral("王小明"));
        QVERIFY(ini.setValue(QStringLiteral("Config"), QStringLiteral("CurOperName"), QStringLiteral("李四")));
        // An older installation sharing the file still reads it.
        QCOMPARE(Gbk::decode(readBytes(path)), QStringLiteral("[Config]\r\nCurOperName=李四\r\n"));
    }

    // Statuses are stored as int because the column needs a type QTest can hold. The binary row
    // passes an explicit length of 10 (three control bytes plus 'garbage') so the leading NUL byte
    // is kept rather than ending the string.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        QTest::newRow("empty file is fine") << QByteArray() << int(IniFile::Status::Ok);
        QTest::newRow("comments only") << QByteArray("; nothing\r\n") << int(IniFile::Status::Ok);
        QTest::newRow("binary junk") << QByteArray("\x00\x01\x02garbage", 10) << int(IniFile::Status::Garbled);
        QTest::newRow("line that is no key") << QByteArray("[DBconn]\nthis is not ini\n")
                                             << int(IniFile::Status::Garbled);
    }
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        writeBytes(path, content);
        IniFile ini(path);
        QCOMPARE(int(ini.load()), status);
    }

    // A missing file reports Missing yet value() still returns the caller's default; a path that
    // is a folder reports Unreadable, a separate status.
    void missingAndUnreadable()
    {
        QTemporaryDir dir;
        IniFile missing(dir.filePath(QStringLiteral("Config.ini")));
        QCOMPARE(missing.load(), IniFile::Status::Missing);
        QCOMPARE(missing.value(QStringLiteral("DBconn"), QStringLiteral("Database"), QStringLiteral("revidaVED")),
                 QStringLiteral("revidaVED"));
        QDir(dir.path()).mkdir(QStringLiteral("Config.ini.d"));
        IniFile folder(dir.filePath(QStringLiteral("Config.ini.d")));
        QCOMPARE(folder.load(), IniFile::Status::Unreadable);
    }

    // Names that lead out of the folder, start at the root, start with a dot or hold only spaces
    // are refused, and sqliteFile returns an empty string for them.
    void databaseFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("default") << QStringLiteral("revidaVED") << true;
        QTest::newRow("chinese") << QStringLiteral("工资2024") << true;
        QTest::newRow("parent folder") << QStringLiteral("../etc/x") << false;
        QTest::newRow("absolute") << QStringLiteral("/tmp/x") << false;
        QTest::newRow("hidden") << QStringLiteral(".x") << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
    }
    void databaseFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // With the folder '/data', an accepted name such as 'revidaVED' becomes
        // '/data/revidaVED.db'.
        const AppPaths paths = AppPaths::inFolder(QStringLiteral("/data"));
        const QString file = paths.sqliteFile(name);
        QCOMPARE(!file.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(file, QStringLiteral("/data/") + name + QStringLiteral(".db"));
    }
};

// The GUI-less main gives a QCoreApplication, which is enough since no widget is created here.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
