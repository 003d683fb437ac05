/*
 * Drives the operator login window against a test database seeded with operators in every stored
 * form: hashed, legacy-encoded, empty, disabled, NULL-flagged and nameless. Fixture opens the
 * database through a ScriptedPrompter, seeds it, and builds the main window that each login window
 * is given. attempt fills the name combo and the password field, then calls the OK handler
 * directly. After each attempt the tests read the window's outcome, the shared globals, the
 * written config file, the log table, the status bar and the prompter's messages. Mode 0 is the
 * first login at start and mode 1 is changing operator; the two differ in what failure and cancel
 * lead to.
 */
#include "core/Actions.h"
#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "core/uFrmOperLogin.h"
#include "tests/support/TestDb.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>

namespace {

// The refusal text for a wrong password, shared by the refusals and fourthFailure tests.
const QString kWrong = QStringLiteral("用户名或密码不正确，请重新输入！");

// Operators of every kind the login meets.
void addOperators(TdmData &dm)
{
    // Each operator row goes through a bound insert; F_PassWord holds whatever stored form the
    // caller built.
    auto add = [&](const QString &name, const QString &stored, int flag) {
        QVERIFY(dm.ExecStatement(QStringLiteral("insert into OperList (F_Name, F_PassWord, F_Flag) values (:n, :p, :f)"),
                                 {{QStringLiteral("n"), name}, {QStringLiteral("p"), stored}, {QStringLiteral("f"), flag}}));
    };
    add(QStringLiteral("张三"), HashOperatorPassword(QStringLiteral("pw1")), 0);
    add(QStringLiteral("legacy"), EncodePassword(QStringLiteral("旧密码")), 0);
    // nopass stores an empty text, which the login accepts only with an empty password. stopped
    // has F_Flag 1 and is treated as disabled.
    add(QStringLiteral("nopass"), QString(), 0);
    add(QStringLiteral("stopped"), HashOperatorPassword(QString()), 1);
    add(QStringLiteral("Admin"), HashOperatorPassword(QString()), 0);
    // An operator with an empty name; the name list leaves it out.
    add(QStringLiteral(""), QString(), 0);
    // Written as a literal so F_Flag is a real SQL NULL, which the login treats as not disabled.
    QVERIFY(dm.ExecStatement(QStringLiteral("insert into OperList (F_Name, F_PassWord, F_Flag) values ('nullflag', '', NULL)")));
    // Gives Admin (capital A) only the permission whose limits.F_code is 405; no other operator
    // gets OperLimit rows here.
    QVERIFY(dm.ExecStatement(QStringLiteral(
        "insert into OperLimit (F_OperName, F_lmtName) select 'Admin', F_name from limits where F_code = '405'")));
}

// Members are built in declaration order and destroyed in reverse, so the main window and the data
// module go before the database. dm stays null when the database cannot be opened, which is why
// each test checks REQUIRE_DB before using the members.
struct Fixture
{
    TestDb db;
    ScriptedPrompter prompter;
    std::unique_ptr<TdmData> dm;
    std::unique_ptr<TFrmMain> main;
    Fixture()
    {
        dm = db.open(prompter);
        if (dm) {
            addOperators(*dm);
            main = std::make_unique<TFrmMain>(*dm);
        }
    }
    // Types the name and password and presses 确定 on a window.
    static void attempt(TfrmOperLogin &w, const QString &name, const QString &password)
    {
        w.cbbName->setEditText(name);
        w.edtPassword->setText(password);
        // Calls the click handler directly, so no event loop or shown window is needed.
        w.btnOKClick();
    }
    // Collects, in PermissionMenus order, the captions of menus whose menu action is visible after
    // the last login.
    QStringList visibleMenus() const
    {
        QStringList out;
        for (const MenuInfo &m : PermissionMenus()) {
            if (main->menu(m.caption)->menuAction()->isVisible())
                out << m.caption;
        }
        return out;
    }
    // Collects, in MainActions order, the codes of actions left visible after the last login.
    QStringList visibleActions() const
    {
        QStringList out;
        for (const ActionInfo &a : MainActions()) {
            if (main->action(a.code)->isVisible())
                out << a.code;
        }
        return out;
    }
};

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void nameListAndDefault()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        // Stores 张三 as the last operator so the new window should preselect it.
        QVERIFY(f.dm->config().setValue(QStringLiteral("Config"), QStringLiteral("CurOperName"), QStringLiteral("张三")));
        TfrmOperLogin w(*f.dm, f.main.get(), 0);
        QStringList names;
        for (int i = 0; i < w.cbbName->count(); ++i)
            names << w.cbbName->itemText(i);
        // Sorted so the order in which the window fills the combo does not matter. Both 'Admin'
        // and 'admin' appear, and so does NULL-flagged 'nullflag'; the disabled 'stopped' and the
        // nameless row do not.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("Admin"), QStringLiteral("admin"), QStringLiteral("legacy"),
                                     QStringLiteral("nopass"), QStringLiteral("nullflag"), QStringLiteral("张三")}));
        QCOMPARE(w.cbbName->currentText(), QStringLiteral("张三"));
    }

    void successfulLogins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("operatorName");
        QTest::newRow("hashed") << QStringLiteral("张三") << QStringLiteral("pw1") << QStringLiteral("张三");
        QTest::newRow("legacy encoded") << QStringLiteral("legacy") << QStringLiteral("旧密码") << QStringLiteral("legacy");
        QTest::newRow("empty stored, empty typed") << QStringLiteral("nopass") << QString() << QStringLiteral("nopass");
        QTest::newRow("NULL flag is not disabled") << QStringLiteral("nullflag") << QString() << QStringLiteral("nullflag");
        QTest::newRow("name is trimmed") << QStringLiteral("  admin ") << QString() << QStringLiteral("admin");
    }
    void successfulLogins()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, operatorName);
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmOperLogin w(*f.dm, f.main.get(), 0);
        Fixture::attempt(w, name, password);
        QCOMPARE(w.outcome(), TfrmOperLogin::LoggedIn);
        QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(QLatin1Char(';'))));
        QCOMPARE(f.dm->globals().curOperName, operatorName);
        // Reads the file again from disk instead of trusting the in-memory config, and looks it up
        // by lower-case section and key.
        IniFile written(f.db.paths().configFile());
        written.load();
        QCOMPARE(written.value(QStringLiteral("config"), QStringLiteral("curopername")), operatorName);
        // Exactly this operator's name must be on the 登录成功！ log row.
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_EmpName from T_LogRec where F_OperType = :t"),
                                   {{QStringLiteral("t"), QStringLiteral("登录成功！")}}),
                 operatorName);
        QCOMPARE(f.main->statusText(2), QLatin1Char(' ') + operatorName);
        // Panel 4 begins with a blank and today's date as yyyy-MM-dd, so the check holds whatever
        // the time part is.
        QVERIFY(f.main->statusText(4).startsWith(QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QStringLiteral("   ") << QString() << QStringLiteral("请选择用户！");
        QTest::newRow("unknown") << QStringLiteral("nobody") << QString() << QStringLiteral("此操作员并不存在，请重新选择操作员！");
        // A disabled operator gets the same message as one that does not exist.
        QTest::newRow("disabled") << QStringLiteral("stopped") << QString() << QStringLiteral("此操作员并不存在，请重新选择操作员！");
        // Passwords are compared exactly: a trailing blank or a change of letter case is refused,
        // although the name is trimmed.
        QTest::newRow("trailing blank in password") << QStringLiteral("张三") << QStringLiteral("pw1 ") << kWrong;
        QTest::newRow("letter case of password") << QStringLiteral("张三") << QStringLiteral("PW1") << kWrong;
        QTest::newRow("legacy, wrong") << QStringLiteral("legacy") << QStringLiteral("旧密") << kWrong;
        QTest::newRow("empty stored, typed text") << QStringLiteral("nopass") << QStringLiteral("x") << kWrong;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmOperLogin w(*f.dm, f.main.get(), 0);
        Fixture::attempt(w, name, password);
        // Each refusal shows exactly one message, and that message is informational.
        QCOMPARE(f.prompter.texts(), QStringList{message});
        QCOMPARE(f.prompter.messages[0].kind, int(MsgInfo));
        QCOMPARE(w.outcome(), TfrmOperLogin::Cancelled); // still open, nothing decided
        QVERIFY(f.dm->globals().curOperName.isEmpty());
    }

    void fourthFailure_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("log");
        QTest::addColumn<int>("outcome");
        // Mode 0 ends the program on the fourth failure; mode 1 only closes the window and keeps
        // the previous operator.
        QTest::newRow("first login ends the program")
            << 0 << QStringLiteral("非法操作员!") << QStringLiteral("登录失败！") << int(TfrmOperLogin::EndProgram);
        QTest::newRow("re-login keeps the operator")
            << 1 << QStringLiteral("更换操作员失败!") << QStringLiteral("更换操作员失败！") << int(TfrmOperLogin::Cancelled);
    }
    void fourthFailure()
    {
        QFETCH(int, mode);
        QFETCH(QString, error);
        QFETCH(QString, log);
        QFETCH(int, outcome);
        Fixture f;
        REQUIRE_DB(f.db);
        // Set beforehand to show that failed attempts leave the current operator as it was.
        f.dm->globals().curOperName = QStringLiteral("previous");
        TfrmOperLogin w(*f.dm, f.main.get(), mode);
        for (int i = 0; i < 4; ++i)
            Fixture::attempt(w, QStringLiteral("张三"), QStringLiteral("bad"));
        // The first three failures get the retry message; the fourth gets the error for the mode,
        // shown as an error, and it decides the outcome.
        QCOMPARE(f.prompter.texts(), QStringList({kWrong, kWrong, kWrong, error}));
        QCOMPARE(f.prompter.messages.last().kind, int(MsgError));
        QCOMPARE(int(w.outcome()), outcome);
        QCOMPARE(f.dm->globals().curOperName, QStringLiteral("previous"));
        // The log's F_OperType carries the failure text that belongs to the mode.
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_OperType from T_LogRec")), log);

        // A new window starts counting again: three more failures are retries.
        f.prompter.messages.clear();
        TfrmOperLogin again(*f.dm, f.main.get(), mode);
        for (int i = 0; i < 3; ++i)
            Fixture::attempt(again, QStringLiteral("张三"), QStringLiteral("bad"));
        QCOMPARE(f.prompter.texts(), QStringList({kWrong, kWrong, kWrong}));
        // A correct password after three failures still logs in, so only a fourth failure in the
        // same window stops it.
        Fixture::attempt(again, QStringLiteral("张三"), QStringLiteral("pw1"));
        QCOMPARE(again.outcome(), TfrmOperLogin::LoggedIn);
    }

    void cancel()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmOperLogin first(*f.dm, f.main.get(), 0);
        // Cancelling the first login ends the program.
        first.btnCancelClick();
        QCOMPARE(first.outcome(), TfrmOperLogin::EndProgram);

        f.dm->globals().curOperName = QStringLiteral("张三");
        TfrmOperLogin re(*f.dm, f.main.get(), 1);
        // A name typed before cancelling is not applied, and the current operator stays 张三.
        re.cbbName->setEditText(QStringLiteral("legacy"));
        re.btnCancelClick();
        QCOMPARE(re.outcome(), TfrmOperLogin::Cancelled);
        QCOMPARE(f.dm->globals().curOperName, QStringLiteral("张三"));
    }

    void permissions()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        {
            // "Admin" is an ordinary operator holding only 405.
            TfrmOperLogin w(*f.dm, f.main.get(), 0);
            // 405 makes its menu 数据维护 visible, and 406 shows as well even though no row grants it.
            Fixture::attempt(w, QStringLiteral("Admin"), QString());
            QCOMPARE(w.outcome(), TfrmOperLogin::LoggedIn);
            QCOMPARE(f.visibleMenus(), QStringList{QStringLiteral("数据维护")});
            QCOMPARE(f.visibleActions(), QStringList({QStringLiteral("405"), QStringLiteral("406")}));
        }
        {
            // " admin " is the super-user.
            TfrmOperLogin w(*f.dm, f.main.get(), 1);
            // The same main window is reused across these logins, so each login resets what the
            // previous one made visible.
            Fixture::attempt(w, QStringLiteral(" admin "), QString());
            QCOMPARE(f.visibleMenus().size(), 5);
            QCOMPARE(f.visibleActions().size(), 27);
        }
        {
            // An operator with no rows sees only the code-less compaction.
            TfrmOperLogin w(*f.dm, f.main.get(), 1);
            Fixture::attempt(w, QStringLiteral("nopass"), QString());
            QVERIFY(f.visibleMenus().isEmpty());
            QCOMPARE(f.visibleActions(), QStringList{QStringLiteral("406")});
        }
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
