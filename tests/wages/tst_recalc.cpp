/*
 * Tests month recalculation, payout building and the command-line tool against a seeded January
 * 2024 month. Each test builds its own Fixture. The Fixture opens a TestDb, registers month 202401
 * with a copy of the 'sys' column definitions, and adds three salary rows with all sixty numeric
 * columns set to zero. It also seeds piecework and entry rows placed on and just past the period's
 * edges. The tests run wages::RecalculateMonth or BuildPayout and read single cells back through
 * value(). The last test drives payroll-cli as a child process through the Config.ini in the
 * test's folder.
 */
#include "core/PubUnit.h"
#include "wages/Payout.h"
#include "wages/Recalculation.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

// Shared seed for every test here. If open returns null the seeding is skipped, and the test's
// REQUIRE_DB then checks whether the database itself was made.
struct Fixture
{
    TestDb db;
    ScriptedPrompter prompter;
    std::unique_ptr<TdmData> dm;
    Fixture()
    {
        dm = db.open(prompter);
        if (!dm)
            return;
        // The period runs from 2024-01-01 to 2024-01-31 inclusive. The piecework and entry rows
        // below are dated on these bounds and just outside them.
        exec("insert into wg_Month (F_Year, F_Month, F_TableName, F_cnTitle, F_begDate, F_endDate) "
             "values (2024, 1, '202401', '2024年01月工资表', '2024-01-01', '2024-01-31')");
        // Every column definition of the template 'sys' is copied into the month's own rows.
        exec("insert into Sys_wgcols (F_tblName, F_Code, F_Name, F_Flag, F_Expression, F_Width, F_ReadOnly, F_Visible, F_Order, "
             "F_Alignment, F_i, F_caluOrder) select '202401', F_Code, F_Name, F_Flag, F_Expression, F_Width, F_ReadOnly, F_Visible, "
             "F_Order, F_Alignment, F_i, F_caluOrder from Sys_wgcols where F_tblName = 'sys'");
        // Each row lists all 60 columns F_gz100..119, F_gz200..219 and F_gz300..319 with 60
        // matching zeros, so no numeric cell starts as null.
        for (const char *code : {"001", "002", "003"})
            exec(QStringLiteral("insert into wg_salaryREC (F_Month, F_Code, F_Name, %1) values ('202401', '%2', '员工%2', %3)")
                     .arg(zeroColumns(), QString::fromLatin1(code), zeros()));
        // Employee 003 has no piecework rows, so its preset 77 shows whether recalculation keeps
        // the value.
        exec("update wg_salaryREC set F_gz200 = 3000, F_gz205 = 77 where F_Code = '003'");
        // Base 2000 plus 001's piecework in the period (1000.5 + 499.5 = 1500) is the 3500 gross
        // checked later.
        exec("update wg_salaryREC set F_gz200 = 2000 where F_Code in ('001', '002')");
        // Piecework: two in the period for 001, one on the last day for 002, one after it.
        exec("insert into wg_ShengChanRec (F_datetime, F_EmpCode, F_totalprice) values "
             "('2024-01-05', '001', 1000.5), ('2024-01-31', '001', 499.5), ('2024-01-31', '002', 4000), ('2024-02-01', '002', 999), "
             "('2024-01-10', '999', 50)");
        // Entries: deductions of 001 and 002; one after the period.
        exec("insert into wg_EnterOut (F_Code, F_Itemcode, F_MakeDate, F_OperFlag, F_Price) values "
             "('001', 'f_gz300', '2024-01-10', -1, 100), ('001', 'F_GZ300', '2024-01-31', -1, 50), "
             "('002', 'f_gz301', '2024-02-01', -1, 80), ('002', 'f_gzt01', '2024-01-03', -1, 5), ('002', 'nonsense', '2024-01-03', -1, 5)");
    }
    // Each seed statement is checked, with the SQL as the failure text. A failing QVERIFY2 returns
    // only from this helper, so later statements still run.
    void exec(const QString &sql) { QVERIFY2(dm->ExecStatement(sql), qPrintable(sql)); }
    void exec(const char *sql) { exec(QString::fromUtf8(sql)); }
    // Builds the 60 column names in the same order as zeros() builds its values: 20 each starting
    // at 100, 200 and 300.
    static QString zeroColumns()
    {
        QStringList c;
        for (int f : {100, 200, 300})
            for (int i = 0; i < 20; ++i)
                c << QStringLiteral("F_gz%1").arg(f + i);
        return c.join(QLatin1Char(','));
    }
    static QString zeros() { return QStringList(60, QStringLiteral("0")).join(QLatin1Char(',')); }
    // Reads one cell of month 202401. The column name is pasted into the SQL while the code is
    // bound as :c, so column must be a plain column name.
    double value(const char *code, const char *column)
    {
        return dm->QueryFloat(QStringLiteral("select %1 from wg_salaryREC where F_Month = '202401' and F_Code = :c").arg(QLatin1String(column)),
                              {{QStringLiteral("c"), QString::fromLatin1(code)}});
    }
};

} // namespace

class TestRecalc : public QObject
{
    Q_OBJECT

private slots:
    void piecefulFormulasAndEntries()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        // A successful run leaves no message in the prompter.
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(f.value("001", "F_gz205"), 1500.0);
        QCOMPARE(f.value("002", "F_gz205"), 4000.0); // the last day counts, the day after does not
        QCOMPARE(f.value("003", "F_gz205"), 77.0);   // no piecework: kept
        QCOMPARE(f.value("001", "F_gz300"), 150.0);  // both entries of the period, item code in any case
        QCOMPARE(f.value("002", "F_gz301"), 0.0);    // after the period
        // Gross pay was computed before the entries: the deduction shows next time.
        QCOMPARE(f.value("001", "F_gz116"), 3500.0);
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        QCOMPARE(f.value("001", "F_gz116"), 3350.0);
        // Entries replace the value, they do not add up over recalculations.
        QCOMPARE(f.value("001", "F_gz300"), 150.0);
        // An entry deleted afterwards leaves the previous sum.
        f.exec("delete from wg_EnterOut where F_Code = '001'");
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        QCOMPARE(f.value("001", "F_gz300"), 150.0);
        // A month that does not exist: nothing, no message.
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("209912")));
        QVERIFY(f.prompter.messages.isEmpty());
    }

    void taxChainAndBadFormulas()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        // Ticking f_gz117..f_gz119 puts their formulas in use. The checks below expect 117 = gross
        // − 3500, 118 = 10% of that less 105, and 119 = gross − 118.
        f.exec("update Sys_wgcols set F_Flag = 1 where F_tblName = 'sys' and F_Code in ('f_gz117', 'f_gz118', 'f_gz119')");
        // 001 grosses 6000, 002 3400.
        f.exec("update wg_salaryREC set F_gz200 = 6000 where F_Code = '001'");
        f.exec("update wg_salaryREC set F_gz200 = 3400 where F_Code = '002'");
        f.exec("delete from wg_ShengChanRec");
        f.exec("delete from wg_EnterOut");
        // A formula dividing by a column that is 0 in some row is skipped; one
        // outside the language too; a good one after them still runs.
        f.exec("update wg_salaryREC set F_gz209 = 5, F_gz210 = 6, F_gz201 = 0");
        f.exec("update wg_salaryREC set F_gz201 = 2 where F_Code = '003'");
        f.exec("update Sys_wgcols set F_Flag = 1, F_Expression = 'f_gz200 / f_gz201', F_caluOrder = 1 where F_tblName = 'sys' and F_Code = 'f_gz209'");
        f.exec("update Sys_wgcols set F_Flag = 1, F_Expression = 'f_gz200; delete from wg_salaryREC', F_caluOrder = 2 where F_tblName = 'sys' and F_Code = 'f_gz210'");
        // Runs third by F_caluOrder and reads f_gz209, which the skipped formula left at 5. 1/4
        // yields 0.25 because integer literals become decimals.
        f.exec("update Sys_wgcols set F_Flag = 1, F_Expression = '1/4 + f_gz209 * 0', F_caluOrder = 3 where F_tblName = 'sys' and F_Code = 'f_gz211'");
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(f.value("001", "F_gz209"), 5.0); // kept
        QCOMPARE(f.value("001", "F_gz210"), 6.0); // kept
        QCOMPARE(f.value("001", "F_gz211"), 0.25);
        // Still three rows, so the delete in the refused formula never ran.
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from wg_salaryREC")), 3);
        // Gross 6000 + the other payables (5 + 6 + 0.25) ...
        const double gross = f.value("001", "F_gz116");
        QCOMPARE(gross, 6011.25);
        QCOMPARE(f.value("001", "F_gz117"), gross - 3500);
        // With gross 6011.25 this is 2511.25 × 0.1 − 105 = 146.125.
        QCOMPARE(f.value("001", "F_gz118"), (gross - 3500) * 0.1 - 105);
        QCOMPARE(f.value("001", "F_gz119"), gross - f.value("001", "F_gz118"));
        QCOMPARE(f.value("002", "F_gz117"), 0.0); // 3400 + 11.25 is under 3500
    }

    void defaultTaxExample()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        f.exec("update Sys_wgcols set F_Flag = 1 where F_tblName = 'sys' and F_Code in ('f_gz117', 'f_gz118')");
        f.exec("delete from wg_ShengChanRec");
        f.exec("delete from wg_EnterOut");
        f.exec("update wg_salaryREC set F_gz200 = 6000 where F_Code = '001'");
        f.exec("update wg_salaryREC set F_gz200 = 3400 where F_Code = '002'");
        // Only f_gz117 and f_gz118 are ticked. For 001, 6000 − 3500 = 2500 taxable and 2500 × 0.1
        // − 105 = 145. For 002, 3400 is under 3500, so both values are 0.
        QVERIFY(wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        QCOMPARE(f.value("001", "F_gz116"), 6000.0);
        QCOMPARE(f.value("001", "F_gz117"), 2500.0);
        QCOMPARE(f.value("001", "F_gz118"), 145.0);
        QCOMPARE(f.value("002", "F_gz117"), 0.0);
        QCOMPARE(f.value("002", "F_gz118"), 0.0);
    }

    // A statement failing in the entries pass rolls back the formulas too;
    // the piecework fill, committed on its own, stays.
    void failedRecalculationLeavesTheMonth()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        // The trigger is created on the data module's own connection, so it applies to the same
        // database the recalculation writes.
        QSqlQuery q(f.dm->db());
        // Each dialect gets a trigger that refuses any update putting more than 100 into F_gz300.
        // 001's entries sum to 100 + 50 = 150, so the entries pass fails.
        if (TestDb::usePostgres()) {
            QVERIFY(q.exec(QStringLiteral("CREATE FUNCTION refuse_big_deduction() RETURNS trigger AS $$ BEGIN "
                                          "IF NEW.f_gz300 > 100 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                                          "LANGUAGE plpgsql")));
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON wg_salaryREC FOR EACH ROW "
                                          "EXECUTE FUNCTION refuse_big_deduction()")));
        } else {
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF F_gz300 ON wg_salaryREC "
                                          "WHEN NEW.F_gz300 > 100 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        QVERIFY(!wages::RecalculateMonth(*f.dm, QStringLiteral("202401")));
        // The failure reaches the user only through this generic connection message.
        QCOMPARE(f.prompter.lastText(), QStringLiteral("操作失败，请检查数据连接..."));
        QCOMPARE(f.value("001", "F_gz116"), 0.0); // the gross-pay formula was rolled back
        QCOMPARE(f.value("001", "F_gz300"), 0.0);
        QCOMPARE(f.value("001", "F_gz205"), 1500.0); // the piecework fill stays
    }

    void payoutAndCommandLine()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        f.exec("update wg_salaryREC set F_gz115 = 1288.88, F_Dept = '裁剪' where F_Code = '001'");
        f.exec("update wg_salaryREC set F_gz115 = 10.125, F_Dept = '缝制' where F_Code = '002'");
        // The department text matches only 001's department, and 1288.88 holds 12 hundred-yuan
        // notes.
        QVERIFY(wages::BuildPayout(*f.dm, QStringLiteral("202401"), QStringLiteral("裁")));
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from tempWagePutOut")), 1);
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select F_yibai from tempWagePutOut")), 12);

        QVERIFY(f.db.writeConfig());
        // Runs payroll-cli from the test binary's folder with PAYROLL_HOME set to the test folder,
        // where writeConfig put the connection settings. Standard output and standard error are
        // merged into out, and the exit code is returned.
        auto cli = [&](const QStringList &args, QString *out) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PAYROLL_HOME"), f.db.folder());
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/payroll-cli"), args);
            p.waitForFinished(60000);
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
            return p.exitCode();
        };
        QString out;
        // The command-line recalculation writes into the same database the test reads, so 001's
        // piecework is 1500.
        QCOMPARE(cli({QStringLiteral("recalc"), QStringLiteral("202401")}, &out), 0);
        QCOMPARE(f.value("001", "F_gz205"), 1500.0);
        QCOMPARE(cli({QStringLiteral("payout"), QStringLiteral("202401")}, &out), 0);
        // Output is CSV: a header, then one line per salary row, so the three employees give four
        // lines. Amounts print with four decimals, and 002's 10.125 breaks down as 10 + .1 + .02
        // after rounding to 12 fen.
        const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("F_Code,F_Name,F_dept,F_Price,F_yibai,F_wushi,F_ershi,F_yishi,F_wuyuan,F_eryuan,"
                                          "F_yiyuan,F_wujiao,F_erjiao,F_yijiao,F_wufen,F_erfen,F_yifen"));
        QVERIFY2(lines.size() == 4, qPrintable(out));
        QCOMPARE(lines[1], QStringLiteral("001,员工001,裁剪,1288.8800,12,1,1,1,1,1,1,1,1,1,1,1,1"));
        QCOMPARE(lines[2], QStringLiteral("002,员工002,缝制,10.1250,0,0,0,1,0,0,0,0,0,1,0,1,0"));
        // An unknown month gives a nonzero exit and names the month. A month not written as six
        // digits is refused as well.
        QVERIFY(cli({QStringLiteral("payout"), QStringLiteral("209901")}, &out) != 0);
        QVERIFY(out.contains(QStringLiteral("209901")));
        QVERIFY(cli({QStringLiteral("recalc"), QStringLiteral("2024-1")}, &out) != 0);
    }
};

QTEST_MAIN(TestRecalc)
#include "tst_recalc.moc"
