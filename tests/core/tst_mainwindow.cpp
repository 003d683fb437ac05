/*
 * Checks the main window built over a test database: its five page captions, its fixed status-bar
 * labels and title, the automatic backup taken by FormShow, the exit question, and how actions are
 * dispatched. FormShow receives the date as an argument, so the backup schedule can be tested on
 * chosen weekdays and days of the month. Messages, answers and launched programs all pass through
 * a ScriptedPrompter, which the tests inspect.
 */
#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "tests/support/TestDb.h"

#include <QAction>
#include <QDir>
#include <QTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndCaption()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        TFrmMain w(*dm);
        QStringList pages;
        for (int i = 0; i < w.pageCount(); ++i)
            pages << w.pageCaption(i);
        QCOMPARE(pages, QStringList({QStringLiteral("日常管理"), QStringLiteral("报表中心"), QStringLiteral("基本资料"),
                                     QStringLiteral("系统管理"), QStringLiteral("数据维护")}));
        // Panels 1, 3 and 5 hold fixed labels that start with a blank; panels 2 and 4 are filled
        // in by a login.
        QCOMPARE(w.statusText(1), QStringLiteral(" 当前用户"));
        QCOMPARE(w.statusText(3), QStringLiteral(" 当前日期时间"));
        QVERIFY(w.statusText(5).startsWith(QStringLiteral("禾朗工资管理软件(网络版)")));
        // FormShow is given the date instead of reading the clock, and it sets the versioned
        // title.
        w.FormShow(QDate(2024, 5, 7));
        QCOMPARE(w.windowTitle(), QStringLiteral("禾朗工资管理软件 v3.18(网络版)"));
        QCOMPARE(w.action(QStringLiteral("201"))->text(), QStringLiteral("人事档案管理"));
    }

    void automaticBackupSchedule_data()
    {
        // ibak selects the schedule: 0 none, 1 every start, 2 Mondays, 3 the first of the month.
        // Any other value, such as 7, takes no backup.
        QTest::addColumn<int>("ibak");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("backedUp");
        // 2024-05-06 is a Monday, 2024-05-07 a Tuesday.
        QTest::newRow("none") << 0 << QDate(2024, 5, 6) << false;
        QTest::newRow("every start") << 1 << QDate(2024, 5, 7) << true;
        QTest::newRow("Monday on a Monday") << 2 << QDate(2024, 5, 6) << true;
        QTest::newRow("Monday on a Tuesday") << 2 << QDate(2024, 5, 7) << false;
        QTest::newRow("first of month on the 1st") << 3 << QDate(2024, 6, 1) << true;
        QTest::newRow("first of month on the 2nd") << 3 << QDate(2024, 6, 2) << false;
        QTest::newRow("unknown value") << 7 << QDate(2024, 6, 1) << false;
    }
    void automaticBackupSchedule()
    {
        QFETCH(int, ibak);
        QFETCH(QDate, today);
        QFETCH(bool, backedUp);
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        // The backup folder comes from SysInfo.F_BakPath and the schedule from the ibak key; both
        // are set before the window is built.
        const QString folder = t.folder() + QStringLiteral("/bak");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(dm->ExecStatement(QStringLiteral("update SysInfo set F_BakPath = :f"), {{QStringLiteral("f"), folder}}));
        QVERIFY(dm->config().setValue(QStringLiteral("config"), QStringLiteral("ibak"), QString::number(ibak)));
        TFrmMain w(*dm);
        w.FormShow(today);
        // The schedule read from the config is kept in the globals as it is, even an unknown value
        // such as 7.
        QCOMPARE(dm->globals().backupSchedule, ibak);
        // The expected name is dp, then the date as yyyyMMdd, then .back; the Monday case gives
        // dp20240506.back.
        const QString file = folder + QStringLiteral("/dp") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".back");
        QCOMPARE(QFile::exists(file), backedUp);
        QVERIFY(p.messages.isEmpty());
        // A second start on the same day makes no second file.
        TFrmMain second(*dm);
        second.FormShow(today);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), backedUp ? 1 : 0);
    }

    void exitQuestion()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        TFrmMain w(*dm);
        w.show();
        // The queued Cancel answers the exit question, so close() is refused and the window stays
        // up; with nothing queued, the next close goes through.
        p.answers.enqueue(MsgCancel);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(p.lastText(), QStringLiteral("真的要退出“禾朗工资管理软件 ”软件吗？"));
        QCOMPARE(p.messages.last().kind, int(MsgQuestion));
        QVERIFY(w.close()); // OK
    }

    void actions()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        TFrmMain w(*dm);
        w.show();
        // A screen not built yet says so.
        w.RunAction(QStringLiteral("509"));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.lastText().contains(QStringLiteral("员工工资台帐汇总")));
        QCOMPARE(p.messages.last().kind, int(MsgInfo));

        // Compaction needs no question and reports success.
        p.messages.clear();
        w.action(QStringLiteral("406"))->trigger();
        QCOMPARE(p.texts(), QStringList{QStringLiteral("数据压缩成功！")});

        // A registered screen is opened instead of the notice.
        int opened = 0;
        // RegisterScreen is static: the handler is stored under code 101, and RunAction calls it
        // in place of the notice.
        TFrmMain::RegisterScreen(QStringLiteral("101"), [&](TdmData &, TFrmMain &) { ++opened; });
        w.RunAction(QStringLiteral("101"));
        QCOMPARE(opened, 1);

        // 401 starts dbconn and ends the program without the exit question.
        p.messages.clear();
        // 401 launches dbconn through the prompter and hides the window without the exit question
        // that a normal close asks.
        w.RunAction(QStringLiteral("401"));
        QCOMPARE(p.started.size(), 1);
        QVERIFY(p.started[0].endsWith(QStringLiteral("dbconn")));
        QVERIFY(p.messages.isEmpty());
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
