/*
 * Tests the month screens on a Fixture with four employees, one of them flagged F_Flag 1 and not
 * counted as working, and with piecework for 001 in March and for 002 on 1 April. newMonthBothWays
 * creates a month from piecework, from the register, and by copying a template month.
 * sheetColumnsRulesAndFilter checks the monthly sheet's columns, in-row calculations, department
 * filter and deletions. payoutScreen checks the note and coin breakdown screen and its footers.
 * Prompts and answers go through the fixture's ScriptedPrompter.
 */
#include "core/PubUnit.h"
#include "masterdata/uDlgEmpXz.h"
#include "tests/support/TestDb.h"
#include "wages/WageMonths.h"
#include "wages/uDlgWage.h"
#include "wages/uFrmMonthWageGl.h"
#include "wages/uFrmWagePutOutGl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Seeds the register and the piecework. The results of these statements are not checked.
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
        dm->globals().curOperName = QStringLiteral("admin");
        dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Dept, F_bank, F_Flag) values "
                                         "('001', '张三', '生产一部', 'B1', 0), ('002', '李四', '生产二部', 'B2', 0), "
                                         "('003', '王五', '后勤', 'B3', 0), ('004', '离开', '后勤', 'B4', 1)"));
        dm->ExecStatement(QStringLiteral("insert into wg_ShengChanRec (F_datetime, F_EmpCode, F_EmpName, F_dept, F_totalprice) values "
                                         "('2024-03-05', '001', '张三', '生产一部', 10), ('2024-03-06', '001', '张三', '生产一部', 20), "
                                         "('2024-04-01', '002', '李四', '生产二部', 30)"));
    }
    qint64 count(const QString &sql) { return dm->QueryInteger(sql); }
};

} // namespace

class TestWageSheet : public QObject
{
    Q_OBJECT

private slots:
    void newMonthBothWays()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TDlgNewWage dlg(*f.dm);
        // Setting the month's date moves the end date to the last day of that month, including 29
        // February in 2024.
        dlg.dtpDate->setDate(QDate(2024, 2, 1));
        QCOMPARE(dlg.dtpToDate->date(), QDate(2024, 2, 29));
        dlg.dtpDate->setDate(QDate(2024, 3, 1));
        QCOMPARE(dlg.dtpToDate->date(), QDate(2024, 3, 31));
        // When built from piecework, only employees with piecework in the period get a row: 001
        // has two March rows, and 002's only row is in April.
        dlg.fromPiecework->setChecked(true);
        dlg.Button1Click();
        QCOMPARE(dlg.createdMonth(), QStringLiteral("202403"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC where F_Month = '202403'")), 1); // only 001 worked in March
        // 70 column definitions are stored for the month, and the same count holds after the
        // rebuild.
        QCOMPARE(f.count(QStringLiteral("select count(*) from Sys_wgcols where F_tblName = '202403'")), 70);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_cnTitle from wg_Month where F_TableName = '202403'")),
                 QStringLiteral("2024年03月工资表"));
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_endDate from wg_Month where F_TableName = '202403'")),
                 QStringLiteral("2024-03-31"));

        // Again for the same month: asked; Cancel changes nothing.
        TDlgNewWage again(*f.dm);
        again.dtpDate->setDate(QDate(2024, 3, 1));
        again.fromRegister->setChecked(true);
        // Cancel to the overwrite question leaves the existing one-row month in place.
        f.prompter.answers.enqueue(MsgCancel);
        again.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("警告！2024年03月的工资表已经存在，是否要删除它并开始重建？"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC where F_Month = '202403'")), 1);
        TDlgNewWage rebuild(*f.dm);
        rebuild.dtpDate->setDate(QDate(2024, 3, 1));
        rebuild.fromRegister->setChecked(true);
        // With no answer queued, the rebuild goes ahead: three working employees get a row, and
        // there is still a single month row.
        rebuild.Button1Click();
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC where F_Month = '202403'")), 3); // working employees
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_Month")), 1);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Sys_wgcols where F_tblName = '202403'")), 70);

        // Way 2: copy March into April, keeping only the ticked 基本工资.
        QVERIFY(f.dm->ExecStatement(QStringLiteral("update wg_salaryREC set F_gz200 = 800, F_gz201 = 50, F_gzt01 = '迟到' where F_Month = '202403'")));
        TDlgNewWage copy(*f.dm);
        copy.dtpDate->setDate(QDate(2024, 4, 1));
        // Way 2 copies from the chosen month, keeping values only for items checked in the items
        // list. So April gets 3 × 800 = 2400 base pay, f_gz201 is 0 and the text column is empty.
        copy.ChooseWay(2);
        copy.ChooseTemplate(QStringLiteral("202403"));
        QVERIFY(copy.items->Locate(QStringLiteral("F_Code"), QStringLiteral("f_gz200")));
        copy.items->setValue(QStringLiteral("F_Check"), 1);
        copy.Button2Click();
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC where F_Month = '202404'")), 3);
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select sum(F_gz200) from wg_salaryREC where F_Month = '202404'")), 2400.0);
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select sum(F_gz201) from wg_salaryREC where F_Month = '202404'")), 0.0);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select max(COALESCE(F_gzt01,'')) from wg_salaryREC where F_Month = '202404'")), QString());
    }

    void sheetColumnsRulesAndFilter()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        QCOMPARE(wages::CreateWageMonth(*f.dm, QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2024, 3, 31), false),
                 wages::CreateResult::Created);
        QVERIFY(wages::FillFromRegister(*f.dm, QStringLiteral("202403")));
        TFrmMonthWageGl sheet(*f.dm);
        sheet.OpenMonth(QStringLiteral("202403"));
        QCOMPARE(sheet.Label2->text(), QStringLiteral("2024年03月份工资汇总表"));
        QCOMPARE(sheet.QryTable->rowCount(), 3);
        // Columns: code, name, hidden dept, then the month's items in use by display order.
        QCOMPARE(sheet.DBGridEh1->columns()[0].fieldName, QStringLiteral("F_Code"));
        // Index 2 is the department column, which is present but hidden.
        QVERIFY(!sheet.DBGridEh1->columns()[2].visible);
        // Items in use with an empty name and order 0 come first, then 基本工资 (100), 计件工资 (105) ...
        QVERIFY(sheet.DBGridEh1->findColumn(QStringLiteral("f_gz107")) < sheet.DBGridEh1->findColumn(QStringLiteral("f_gz200")));
        QCOMPARE(sheet.DBGridEh1->findColumn(QStringLiteral("f_gz200")) + 1, sheet.DBGridEh1->findColumn(QStringLiteral("f_gz205")));
        QVERIFY(sheet.DBGridEh1->findColumn(QStringLiteral("f_gz203")) < 0); // not in use
        QVariant v;
        // The report variable for each item holds its title, empty when the item is not in use.
        QVERIFY(sheet.variable(QStringLiteral("sGZ203"), &v));
        QCOMPARE(v.toString(), QString()); // 夜餐补贴 not in use: empty title
        QVERIFY(sheet.variable(QStringLiteral("sGZ205"), &v));
        QCOMPARE(v.toString(), QStringLiteral("计件工资"));

        // In-row rules.
        sheet.QryTable->First();
        sheet.QryTable->setValue(QStringLiteral("F_gz100"), 22.0);
        sheet.QryTable->setValue(QStringLiteral("F_gz101"), 85.5);
        QCOMPARE(sheet.QryTable->number(QStringLiteral("F_gz206")), 1881.0);
        sheet.QryTable->setValue(QStringLiteral("F_gz102"), 0.3333);
        sheet.QryTable->setValue(QStringLiteral("F_gz103"), 0.5);
        QCOMPARE(sheet.QryTable->number(QStringLiteral("F_gz207")), 0.1666);
        sheet.QryTable->setValue(QStringLiteral("F_gz102"), 0.3335);
        QCOMPARE(sheet.QryTable->number(QStringLiteral("F_gz207")), 0.1668);
        sheet.QryTable->setValue(QStringLiteral("F_gz201"), 100.0);
        QCOMPARE(sheet.QryTable->number(QStringLiteral("F_gz116")), 0.0); // only 基本工资 triggers it
        // Once base pay changes, the total adds f_gz201, f_gz206 and f_gz207: 1000 + 100 + 1881 +
        // 0.1668 = 2982.1668.
        sheet.QryTable->setValue(QStringLiteral("F_gz200"), 1000.0);
        QCOMPARE(sheet.QryTable->number(QStringLiteral("F_gz116")), 1000 + 100 + 1881 + 0.1668);
        sheet.QryTable->Next(); // written when the row is left
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_gz206 from wg_salaryREC where F_Code = '001'")), 1881.0);
        // The footer shows the column total with thousands separators and two decimals, and only
        // 001 has base pay.
        QCOMPARE(sheet.DBGridEh1->footerText(sheet.DBGridEh1->findColumn(QStringLiteral("f_gz200"))), QStringLiteral("1,000.00"));

        // Department prefix.
        sheet.ComboBox1->setEditText(QStringLiteral("生产"));
        QCOMPARE(sheet.QryTable->rowCount(), 2);
        sheet.OpenMonth(QStringLiteral("202403"));
        QCOMPARE(sheet.ComboBox1->currentText(), QStringLiteral("生产")); // the filter stays

        // Remove an employee, then delete the month.
        sheet.ComboBox1->setEditText(QString());
        QVERIFY(sheet.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("003")));
        sheet.RemoveEmployee();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("真的要删除员工王五的工资记录吗？"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC")), 2);
        // Deleting the month removes its salary rows, its column definitions and the month row.
        sheet.tbDelClick();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("真的要删除2024年03月的工资表吗？"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Sys_wgcols where F_tblName = '202403'")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_Month")), 0);
        // Messages are cleared so the check below sees only prompts from the next two calls.
        f.prompter.messages.clear();
        sheet.RemoveEmployee();
        sheet.Recalculate();
        QVERIFY(f.prompter.messages.isEmpty()); // nothing to act on
    }

    void payoutScreen()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        QCOMPARE(wages::CreateWageMonth(*f.dm, QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2024, 3, 31), false),
                 wages::CreateResult::Created);
        QVERIFY(wages::FillFromRegister(*f.dm, QStringLiteral("202403")));
        QVERIFY(f.dm->ExecStatement(QStringLiteral("update wg_salaryREC set F_gz115 = 1288.88 where F_Code = '001'")));
        // 1288.88 gives 12 × 100 and one of each smaller denomination. 0.75 gives .5 + .2 + .05.
        // So the F_wujiao footer totals 1 + 1 = 2.
        QVERIFY(f.dm->ExecStatement(QStringLiteral("update wg_salaryREC set F_gz115 = 0.75 where F_Code = '002'")));
        TFrmWagePutOutGl s(*f.dm);
        s.OpenMonth(QStringLiteral("202403"));
        QCOMPARE(s.Label2->text(), QStringLiteral("2024年03月份工资发放零币兑换表"));
        QCOMPARE(s.QryTable->rowCount(), 3);
        const int yibai = s.DBGridEh1->findColumn(QStringLiteral("F_yibai"));
        const int wujiao = s.DBGridEh1->findColumn(QStringLiteral("F_wujiao"));
        // Both columns must exist and must not be column 0, which holds the footer label.
        QVERIFY(yibai > 0 && wujiao > 0);
        QCOMPARE(s.DBGridEh1->footerText(yibai), QStringLiteral("12"));
        QCOMPARE(s.DBGridEh1->footerText(wujiao), QStringLiteral("2"));
        QCOMPARE(s.DBGridEh1->footerText(0), QStringLiteral("合计"));
        // Filtering to 生产二 leaves only 002, who has no hundred-yuan notes, so that total drops to
        // 0.
        s.ComboBox1->setEditText(QStringLiteral("生产二"));
        QCOMPARE(s.QryTable->rowCount(), 1);
        QCOMPARE(s.DBGridEh1->footerText(yibai), QStringLiteral("0"));
        // Delete clears the payout list only, and the month's salary rows stay.
        s.tbDelClick();
        QCOMPARE(s.QryTable->rowCount(), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from wg_salaryREC")), 3); // the sheet keeps its rows
    }
};

QTEST_MAIN(TestWageSheet)
#include "tst_wagesheet.moc"
