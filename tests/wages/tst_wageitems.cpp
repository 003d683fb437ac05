/*
 * Tests the wage-item setup screen, the order screen and the batch edit dialog on a fresh TestDb.
 * The setup screen lists one category of the template 'sys' items at a time and drops unsaved
 * edits when the category changes. It colours rows in use, checks formulas with the formula parser
 * before anything is written, and can restore defaults. The batch dialog applies an expression, or
 * a plain number, to one numeric column of a month, refusing text outside the formula language.
 */
#include "core/PubUnit.h"
#include "tests/support/TestDb.h"
#include "wages/WageMonths.h"
#include "wages/uFrmWageItemGl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestWageItems : public QObject
{
    Q_OBJECT

private slots:
    void setupScreen()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        TFrmWageItemGl s(*dm);
        // The screen opens on category 2 with 20 rows. RadioGroup1Click(1) moves to category 3,
        // and RadioGroup1Click(0) returns to the list holding f_gz201.
        QCOMPARE(s.category(), 2);
        QCOMPARE(s.QryTable->rowCount(), 20);
        // An edit is dropped by switching category.
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("f_gz201")));
        s.QryTable->setValue(QStringLiteral("F_Name"), QStringLiteral("岗位津贴"));
        s.RadioGroup1Click(1);
        QCOMPARE(s.category(), 3);
        s.RadioGroup1Click(0);
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("f_gz201")));
        // The stored name is shown again, so the edited name was discarded, not saved.
        QCOMPARE(s.QryTable->text(QStringLiteral("F_Name")), QStringLiteral("职务津贴"));
        // Rows in use are red; 计件工资 has its own colour.
        QCOMPARE(s.DBGridEh1->model()->index(s.QryTable->recNo(), 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("f_gz205")));
        QCOMPARE(s.DBGridEh1->model()->index(s.QryTable->recNo(), 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 192));

        // A formula outside the language is named, nothing is written.
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("f_gz203")));
        // In this text index 10 is the start of f_gz20, so the message names character 11.
        s.QryTable->setValue(QStringLiteral("F_Expression"), QStringLiteral("f_gz200 + f_gz20"));
        s.QryTable->setValue(QStringLiteral("F_Flag"), 1);
        QVERIFY(!s.Button4Click());
        QVERIFY(p.lastText().contains(QStringLiteral("第 11 个字符")));
        // The refused save leaves the stored flag at 0.
        QCOMPARE(dm->QueryInteger(QStringLiteral("select F_Flag from Sys_wgcols where F_tblName='sys' and F_Code='f_gz203'")), 0);
        s.QryTable->setValue(QStringLiteral("F_Expression"), QStringLiteral("f_gz200 * 0.1"));
        QVERIFY(s.Button4Click());
        QCOMPARE(p.lastText(), QStringLiteral("工资项目更改设置成功！"));
        QCOMPARE(dm->QueryString(QStringLiteral("select F_Expression from Sys_wgcols where F_tblName='sys' and F_Code='f_gz203'")),
                 QStringLiteral("f_gz200 * 0.1"));

        // Restore defaults: names and ticks back, 计件工资's tick and f_gzt00 kept.
        QVERIFY(dm->ExecStatement(QStringLiteral("update Sys_wgcols set F_Flag = 0 where F_tblName='sys' and F_Code='f_gz205'")));
        QVERIFY(dm->ExecStatement(QStringLiteral("update Sys_wgcols set F_Name = '我的备注', F_Flag = 1 where F_tblName='sys' and F_Code='f_gzt00'")));
        TFrmWageItemGl again(*dm);
        again.Button1Click();
        // Values come back as text, so flags compare as "0" and "1".
        auto field = [&](const char *column, const char *code) {
            return dm->QueryString(QStringLiteral("select %1 from Sys_wgcols where F_tblName='sys' and F_Code=:c").arg(QLatin1String(column)),
                                   {{QStringLiteral("c"), QString::fromLatin1(code)}});
        };
        QCOMPARE(field("F_Flag", "f_gz203"), QStringLiteral("0"));
        QCOMPARE(field("F_Expression", "f_gz203"), QString());
        QCOMPARE(field("F_Flag", "f_gz202"), QStringLiteral("1"));
        QCOMPARE(field("F_Flag", "f_gz205"), QStringLiteral("0"));
        QCOMPARE(field("F_Name", "f_gzt00"), QStringLiteral("我的备注"));
    }

    void orderScreenAndBatchEdit()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        TFrmEditWageOrder order(*dm);
        // f_gz101 gets orders 1 and 2 before the screen opens. After Button3Click, the check reads
        // the sum of f_gz102's two stored orders.
        QVERIFY(dm->ExecStatement(QStringLiteral("update Sys_wgcols set F_Order = 1, F_caluOrder = 2 where F_tblName='sys' and F_Code='f_gz101'")));
        order.Open();
        order.Button3Click();
        QCOMPARE(dm->QueryInteger(QStringLiteral("select F_Order + F_caluOrder from Sys_wgcols where F_tblName='sys' and F_Code='f_gz102'")), 232);

        // Month 202405 is created and filled with the two registered employees, then every row
        // gets base pay 1000.
        QCOMPARE(wages::CreateWageMonth(*dm, QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 31), false), wages::CreateResult::Created);
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Dept) values ('1', 'a', 'x'), ('2', 'b', 'y')")));
        QVERIFY(wages::FillFromRegister(*dm, QStringLiteral("202405")));
        QVERIFY(dm->ExecStatement(QStringLiteral("update wg_salaryREC set F_gz200 = 1000")));
        TDlgEditWages edit(*dm, QStringLiteral("202405"));
        QVERIFY(edit.ComboBox1->findText(QStringLiteral("扣款事由")) < 0); // text items are not offered
        edit.ComboBox1->setCurrentText(QStringLiteral("基本工资"));
        // Choosing an item by its name fills Edit1 with the item's column code.
        QCOMPARE(edit.Edit1->text(), QStringLiteral("f_gz200"));
        edit.Edit2->setText(QStringLiteral("f_gz200 * 1.03"));
        edit.Button1Click();
        // Two rows of 1000 × 1.03 = 1030 sum to 2060.
        QCOMPARE(dm->QueryFloat(QStringLiteral("select sum(F_gz200) from wg_salaryREC")), 2060.0);
        TDlgEditWages bad(*dm, QStringLiteral("202405"));
        bad.ComboBox1->setCurrentText(QStringLiteral("基本工资"));
        // Gz20 is not a wage column, so the parser refuses this text.
        bad.Edit2->setText(QStringLiteral("Gz20 + 75"));
        bad.Button1Click();
        QCOMPARE(bad.result(), int(QDialog::Accepted)); // closes, changes nothing
        QCOMPARE(dm->QueryFloat(QStringLiteral("select sum(F_gz200) from wg_salaryREC")), 2060.0);
        TDlgEditWages same(*dm, QStringLiteral("202405"));
        same.ComboBox1->setCurrentText(QStringLiteral("基本工资"));
        // A plain number sets each row to that value: 2 × 100.25 = 200.5.
        same.Edit2->setText(QStringLiteral("100.25"));
        same.Button1Click();
        QCOMPARE(dm->QueryFloat(QStringLiteral("select sum(F_gz200) from wg_salaryREC")), 200.5);
    }
};

QTEST_MAIN(TestWageItems)
#include "tst_wageitems.moc"
