/*
 * Tests TdmData, the data module, on a new database supplied by TestDb, on either the embedded
 * SQLite file or PostgreSQL as TestDb::usePostgres selects. Each slot builds a TestDb, passes it
 * through REQUIRE_DB, and opens a TdmData with t.open and a ScriptedPrompter. The prompter records
 * each message the module shows, with its text and kind, and returns answers queued in advance.
 * The tests cover the seed rows of a new database, case-insensitive text comparison, how the query
 * helpers report failure through the prompter, combo filling, the operation log and permissions,
 * per-connection scratch tables, and dated backups, including one taken while another connection
 * writes.
 */
#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "schema/DefaultWageItems.h"
#include "tests/support/TestDb.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    // Besides the fixed seed counts, the admin's stored password must verify against an empty
    // password, and opening the database must not have shown any message.
    void seedRows()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        QVERIFY(dm);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from Sys_wgcols where F_tblName='sys'")), 70);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from limits where F_flag = 1")), 26);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from SysInfo")), 1);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from cfg_import where F_tablename='t_employee'")), 10);
        QVERIFY(VerifyOperatorPassword(QString(),
                                       dm->QueryString(QStringLiteral("select F_PassWord from OperList where F_Name='admin'"))));
        // Calculation order: gross pay, then taxable income, tax, after-tax pay;
        // the formulas gross pay adds up come before it.
        auto calc = [&](const char *code) {
            // Binds each item code as the named parameter ':c' instead of pasting it into the SQL
            // text.
            return dm->QueryInteger(QStringLiteral("select F_caluOrder from Sys_wgcols where F_tblName='sys' and F_Code=:c"),
                                    {{QStringLiteral("c"), QString::fromLatin1(code)}});
        };
        QVERIFY(calc("f_gz206") < calc("f_gz116"));
        QVERIFY(calc("f_gz207") < calc("f_gz116"));
        QVERIFY(calc("f_gz116") < calc("f_gz117"));
        QVERIFY(calc("f_gz117") < calc("f_gz118"));
        QVERIFY(calc("f_gz118") < calc("f_gz119"));
        // The seeded tax expression is compared with DefaultIncomeTaxFormula() itself, so the test
        // follows that function rather than keeping its own copy of the formula.
        QCOMPARE(dm->QueryString(QStringLiteral("select F_Expression from Sys_wgcols where F_tblName='sys' and F_Code='f_gz118'")),
                 DefaultIncomeTaxFormula());
        QCOMPARE(dm->QueryString(QStringLiteral("select F_Name from Sys_wgcols where F_tblName='sys' and F_Code='f_gz202'")),
                 QStringLiteral("全勒奖金"));
        // Every family has 20 (text: 10) rows with its category.
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from Sys_wgcols where F_tblName='sys' and F_i=4")), 10);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from Sys_wgcols where F_tblName='sys' and F_i=2")), 20);
        // An empty recorder means seeding and opening showed no warning or error.
        QVERIFY(p.messages.isEmpty());
    }

    // Text equality and LIKE must ignore case on both back ends: 'ygnbtotaltj' matches
    // 'YGNBtotalTJ' through a bound parameter and 'YGNBTOTALTJ' as a literal, and 'f_c%' matches
    // 'F_Code'.
    void textComparesIgnoreCase()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into cfg_Grid (F_name, F_FieldName, F_Order) values ('ygnbtotaltj', 'F_Code', 0)")));
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from cfg_Grid where F_name = :k"),
                                  {{QStringLiteral("k"), QStringLiteral("YGNBtotalTJ")}}),
                 1);
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from cfg_Grid where F_name = 'YGNBTOTALTJ' and F_FieldName like :k"),
                                  {{QStringLiteral("k"), QStringLiteral("f_c%")}}),
                 1);
        // A greater month code is a later month.
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into wg_Month (F_TableName) values ('200501'), ('200412')")));
        // Month codes compare as text, so '200501' beats '200412' at the fourth character, where
        // '5' is greater than '4'.
        QCOMPARE(dm->QueryString(QStringLiteral("select Max(f_tableName)from wg_Month")), QStringLiteral("200501"));
    }

    // On success the helpers are silent: no matching row gives an empty QString and 'select 2.5'
    // gives 2.5. A failed ExecStatement shows two messages, the statement text and then kOpFailed
    // as MsgError. Failed QueryInteger and QueryString show kOpFailed once each and return 0 or an
    // empty string, and a failed OpenQuery shows kOpenFailed.
    void serviceResultsAndFailures()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        QCOMPARE(dm->QueryString(QStringLiteral("select F_Name from OperList where F_Name = :n"),
                                 {{QStringLiteral("n"), QStringLiteral("nobody")}}),
                 QString());
        QCOMPARE(dm->QueryFloat(QStringLiteral("select 2.5")), 2.5);
        QVERIFY(p.messages.isEmpty());

        QVERIFY(!dm->ExecStatement(QStringLiteral("update no_such_table set x = 1")));
        QCOMPARE(p.messages.size(), 2);
        QCOMPARE(p.messages[0].text, QStringLiteral("update no_such_table set x = 1"));
        QCOMPARE(p.messages[1].text, TdmData::kOpFailed);
        QCOMPARE(p.messages[1].kind, int(MsgError));

        // The recorder is cleared before each failure, so the counts and lastText refer to that
        // call alone.
        p.messages.clear();
        QCOMPARE(dm->QueryInteger(QStringLiteral("select nothing from nowhere")), 0);
        QCOMPARE(dm->QueryString(QStringLiteral("select nothing from nowhere")), QString());
        QCOMPARE(p.texts(), QStringList({TdmData::kOpFailed, TdmData::kOpFailed}));

        p.messages.clear();
        QSqlQuery q(dm->db());
        QVERIFY(!dm->OpenQuery(q, QStringLiteral("select * from nowhere")));
        QCOMPARE(p.lastText(), TdmData::kOpenFailed);

        // Only the program's own tables can be named in a delete.
        p.messages.clear();
        // DeleteRecord takes a table name and an F_ID. A name with SQL appended fails with
        // kDeleteFailed, while 'T_LogRec' with the newest F_ID removes the one row just inserted,
        // leaving the count at 0.
        QVERIFY(!dm->DeleteRecord(QStringLiteral("OperList; drop table limits"), 1));
        QCOMPARE(p.lastText(), TdmData::kDeleteFailed);
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into T_LogRec (F_EmpName) values ('x')")));
        const qint64 id = dm->QueryInteger(QStringLiteral("select max(F_ID) from T_LogRec"));
        QVERIFY(dm->DeleteRecord(QStringLiteral("T_LogRec"), id));
        QCOMPARE(dm->QueryInteger(QStringLiteral("select count(*) from T_LogRec")), 0);
    }

    void fillComboBoxSkipsBlanks()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        // Five rows are inserted: an empty name, one of spaces only, a name with trailing spaces,
        // a NULL and a plain name.
        QVERIFY(dm->ExecStatement(QStringLiteral(
            "insert into t_employee (F_Code, F_Name) values ('1', ''), ('2', '   '), ('3', '李四  '), ('4', NULL), ('5', '王五')")));
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        // FillComboBox drops the preset 'old' item as well as the empty, all-blank and NULL names,
        // leaving two entries; trailing spaces in a kept name are not trimmed.
        dm->FillComboBox(QStringLiteral("select F_Name from t_employee order by F_Code"), &combo);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QStringLiteral("李四  "));
        QCOMPARE(combo.itemText(1), QStringLiteral("王五"));
    }

    void writeLogAndPermissions()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        dm->globals().curOperName = QStringLiteral("张三");
        // WriteLog stamps the operator taken from globals(), the text, today's date as yyyy-MM-dd
        // and the time as hh:mm:ss.
        dm->WriteLog(QStringLiteral("登录成功！"));
        QSqlQuery q(dm->db());
        QVERIFY(q.exec(QStringLiteral("select F_EmpName, F_OperType, F_OperDate, F_OperTime from T_LogRec")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("张三"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("登录成功！"));
        QCOMPARE(q.value(2).toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(QTime::fromString(q.value(3).toString(), QStringLiteral("hh:mm:ss")).isValid());

        QVERIFY(!dm->HasPermission(QStringLiteral("201"))); // no rows at all
        // The grant is stored by the permission's name, copied from limits, while HasPermission is
        // asked by code, so the check has to go through limits to match them.
        QVERIFY(dm->ExecStatement(QStringLiteral(
            "insert into OperLimit (F_OperName, F_lmtName) select :o, F_name from limits where F_code = '201'"),
            {{QStringLiteral("o"), QStringLiteral("张三")}}));
        QVERIFY(dm->HasPermission(QStringLiteral("201")));
        QVERIFY(!dm->HasPermission(QStringLiteral("202")));
        // The check uses curOperName at the time of the call, so switching to another operator
        // loses the grant.
        dm->globals().curOperName = QStringLiteral("李四");
        QVERIFY(!dm->HasPermission(QStringLiteral("201")));
        QVERIFY(p.messages.isEmpty());
    }

    void scratchTablesArePrivateToTheConnection()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto one = t.open(p);
        auto two = t.open(p);
        // Calling EnsureScratchTable again on the same connection must succeed rather than fail on
        // an existing table.
        QVERIFY(one->EnsureScratchTable(QStringLiteral("tempWagePutOut")));
        QVERIFY(one->EnsureScratchTable(QStringLiteral("tempWagePutOut"))); // again is fine
        QVERIFY(two->EnsureScratchTable(QStringLiteral("tempWagePutOut")));
        QVERIFY(one->ExecStatement(QStringLiteral("insert into tempWagePutOut (F_Code, F_Price, F_yibai) values ('1', 123.45, 1)")));
        QCOMPARE(one->QueryInteger(QStringLiteral("select count(*) from tempWagePutOut")), 1);
        // The row inserted through the first connection stays invisible to the second, which made
        // its own tempWagePutOut.
        QCOMPARE(two->QueryInteger(QStringLiteral("select count(*) from tempWagePutOut")), 0);
        // Each of the other scratch table names must also be accepted.
        for (const char *name : {"tempWageItem", "tempShengChanREC", "tempGZHS", "tempGZNB"})
            QVERIFY(one->EnsureScratchTable(QString::fromLatin1(name)));
        QVERIFY(p.messages.isEmpty());
    }

    void backupOncePerDay()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        const QString folder = t.folder() + QStringLiteral("/backups/nested");
        // BackupDatabase takes its folder from SysInfo.F_BakPath and names the file by date, so 6
        // May 2024 gives dp20240506.back.
        QVERIFY(dm->ExecStatement(QStringLiteral("update SysInfo set F_BakPath = :f"), {{QStringLiteral("f"), folder}}));

        // A missing folder is offered; Cancel makes nothing.
        p.answers.enqueue(MsgCancel);
        // The first call asks about the missing nested folder and takes the queued MsgCancel, so
        // no folder is created.
        dm->BackupDatabase(QDate(2024, 5, 6));
        QCOMPARE(p.lastText(), QStringLiteral("当前目录") + folder + QStringLiteral(" 不存在，是否创建！"));
        QVERIFY(!QDir(folder).exists());

        p.messages.clear();
        // With nothing queued, the second call asks about the folder again and then creates the
        // folder and the backup.
        dm->BackupDatabase(QDate(2024, 5, 6));
        const QString file = folder + QStringLiteral("/dp20240506.back");
        QVERIFY2(QFile::exists(file), qPrintable(p.texts().join(QLatin1Char('\n'))));
        const QDateTime first = QFileInfo(file).lastModified();
        // The 20 ms wait lets a rewrite show as a later modification time, so an unchanged time
        // means the third call on the same date wrote nothing.
        QTest::qWait(20);
        dm->BackupDatabase(QDate(2024, 5, 6));
        QCOMPARE(QFileInfo(file).lastModified(), first);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        QCOMPARE(p.messages.size(), 1); // only the folder question
    }

    void backupFolderThatCannotBeMade()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        QFile blocker(t.folder() + QStringLiteral("/plainfile"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A path below a regular file cannot become a folder, so creating it fails and the error
        // names the path as MsgError.
        const QString folder = blocker.fileName() + QStringLiteral("/sub");
        QVERIFY(dm->ExecStatement(QStringLiteral("update SysInfo set F_BakPath = :f"), {{QStringLiteral("f"), folder}}));
        dm->BackupDatabase(QDate(2024, 5, 6));
        QCOMPARE(p.lastText(), QStringLiteral("目录") + folder + QStringLiteral(" 创建失败,请检测路径是否合法!"));
        QCOMPARE(p.messages.last().kind, int(MsgError));
    }

    // A writer keeps committing rows while the backup runs: the copy must
    // open, be intact and hold every row committed before it began.
    void backupWhileWriting()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        // The writer thread stores its number of successful commits in committed, and the main
        // thread reads it to wait for 200 rows and to take 'before'.
        std::atomic<int> committed{0};
        std::atomic<bool> stop{false};
        // The writer opens its own connection inside the thread, because a Qt SQL connection may
        // be used only on the thread that created it. Each row is its own transaction and its
        // F_EmpName is the loop index, so each committed row has a unique name.
        QThread *writer = QThread::create([&] {
            ScriptedPrompter wp;
            auto w = t.open(wp);
            QSqlQuery q(w->db());
            q.prepare(QStringLiteral("insert into T_LogRec (F_EmpName, F_OperType) values (:n, 'w')"));
            // The 200000 bound ends the loop even if stop were never set.
            for (int i = 0; !stop && i < 200000; ++i) {
                w->db().transaction();
                q.bindValue(QStringLiteral(":n"), QString::number(i));
                q.exec();
                if (w->db().commit())
                    committed = i + 1;
            }
        });
        writer->start();
        while (committed < 200)
            QThread::msleep(5);
        // 'before' is read before BackupTo starts, so every row it counts was committed earlier
        // and must be in the copy.
        const int before = committed;
        const QString file = t.folder() + QStringLiteral("/copy.back");
        QString error;
        QVERIFY2(dm->BackupTo(file, &error), qPrintable(error));
        // stop is set only after the backup returns, so writes go on for the whole backup.
        stop = true;
        writer->wait();
        delete writer;

        int rows = 0, distinct = 0;
        if (!TestDb::usePostgres()) {
            // The copy gets the connection name 'copy' so it is opened as a separate connection.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            copy.setDatabaseName(file);
            QVERIFY(copy.open());
            {
                QSqlQuery q(copy);
                // integrity_check returns a single row 'ok' for an intact file.
                QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
                QVERIFY(q.exec(QStringLiteral("select count(*), count(distinct F_EmpName) from T_LogRec")) && q.next());
                rows = q.value(0).toInt();
                distinct = q.value(1).toInt();
            }
            // The query is already destroyed with its block, and the handle is reset before
            // removeDatabase, so Qt does not report the connection as still in use.
            copy.close();
            copy = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        } else {
            // Restore the dump into a database of its own and count there.
            ConnectionSettings restored = t.settings();
            restored.database += QStringLiteral("_restored");
            const Schema::AdminLogin admin = t.admin();
            // A leftover database from an earlier run is dropped first; that exit code is ignored
            // because there may be none, while createdb and pg_restore must return 0.
            QProcess::execute(QStringLiteral("dropdb"), {QStringLiteral("--if-exists"), QStringLiteral("-h"), restored.host(),
                                                         QStringLiteral("-p"), QString::number(restored.port()),
                                                         QStringLiteral("-U"), admin.user, restored.database});
            QCOMPARE(QProcess::execute(QStringLiteral("createdb"),
                                       {QStringLiteral("-h"), restored.host(), QStringLiteral("-p"),
                                        QString::number(restored.port()), QStringLiteral("-U"), admin.user,
                                        restored.database}),
                     0);
            // --no-owner lets the restored objects belong to the admin user instead of the role
            // that owned them in the dump.
            QCOMPARE(QProcess::execute(QStringLiteral("pg_restore"),
                                       {QStringLiteral("--no-owner"), QStringLiteral("-h"), restored.host(),
                                        QStringLiteral("-p"), QString::number(restored.port()), QStringLiteral("-U"),
                                        admin.user, QStringLiteral("-d"), restored.database, file}),
                     0);
            {
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("copy"));
                copy.setHostName(restored.host());
                copy.setPort(restored.port());
                copy.setDatabaseName(restored.database);
                copy.setUserName(admin.user);
                copy.setPassword(admin.password);
                QVERIFY(copy.open());
                QSqlQuery q(copy);
                QVERIFY(q.exec(QStringLiteral("select count(*), count(distinct F_EmpName) from T_LogRec")) && q.next());
                rows = q.value(0).toInt();
                distinct = q.value(1).toInt();
            }
            // removeDatabase comes after the block, so the handle and query are destroyed first.
            QSqlDatabase::removeDatabase(QStringLiteral("copy"));
            Schema::dropPostgresDatabase(restored, admin, nullptr);
        }
        // rows may exceed before, since the writer keeps committing while the backup runs.
        QVERIFY2(rows >= before, qPrintable(QStringLiteral("%1 rows, %2 committed before").arg(rows).arg(before)));
        QCOMPARE(distinct, rows); // no half-written or doubled rows
    }
};

// QTEST_MAIN creates a QApplication, which the QComboBox in fillComboBoxSkipsBlanks needs.
QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
