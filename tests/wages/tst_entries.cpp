/*
 * Drives the wage entry screens end to end against a TestDb: a deduction list form, and an entry
 * dialog that writes into that list's table. Each refusal is read back from the ScriptedPrompter.
 * The dialog checks the employee code, then the amount, resolves an item name to a column code,
 * saves, and refreshes the list. The list's date period and its name or item filters then decide
 * which saved rows show.
 */
#include "core/PubUnit.h"
#include "platform/widgets/Widgets.h"
#include "tests/support/TestDb.h"
#include "wages/uFrmEnterEdit.h"
#include "wages/uFrmEnterMan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

class TestEntries : public QObject
{
    Q_OBJECT

private slots:
    void deductionsAndPayables()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        // This operator name is stored in F_OperName of each saved entry and is checked further
        // down.
        dm->globals().curOperName = QStringLiteral("会计甲");
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name) values ('001', '李明'), ('002', '王李')")));
        TFrmEnterOutMan out(*dm);
        out.FormShow();
        QCOMPARE(out.QryTable->rowCount(), 0);
        TFrmEnterEdit e(*dm, TEditDialog::NewMode, -1, out.QryTable);
        // The checks run in order: an empty employee code is reported before a zero amount.
        QVERIFY(!e.btnSaveClick());
        QCOMPARE(p.lastText(), QStringLiteral("员工编码不能为空，请输入！"));
        e.edtcode->setText(QStringLiteral("001"));
        e.EmpCodeEnter();
        QCOMPARE(e.edtName->text(), QStringLiteral("李明"));
        QVERIFY(!e.btnSaveClick());
        QCOMPARE(p.lastText(), QStringLiteral("金额不能为0，请输入发生金额！"));
        e.cbbItem->setEditText(QStringLiteral("伙食费"));
        QCOMPARE(e.itemCode(), QStringLiteral("f_gz300"));
        // A negative amount is accepted, because only zero is refused.
        e.cePrice->setValue(Money::fromDouble(-12.5));
        QVERIFY(e.btnSaveClick());
        QCOMPARE(out.QryTable->rowCount(), 1); // today is in the list's period
        QVERIFY(e.edtcode->text().isEmpty()); // ready for the next
        QCOMPARE(e.cePrice->value(), Money());
        e.edtcode->setText(QStringLiteral("002"));
        e.EmpCodeEnter();
        // An unknown item name resolves to an empty code, and saving still succeeds with no item
        // code stored.
        e.cbbItem->setEditText(QStringLiteral("不存在的项目"));
        QVERIFY(e.itemCode().isEmpty());
        e.cePrice->setValue(Money::fromDouble(8));
        e.dtpDatetime->setDate(QDate(2020, 1, 1));
        QVERIFY(e.btnSaveClick());
        QCOMPARE(dm->QueryString(QStringLiteral("select COALESCE(F_Itemcode,'') from wg_EnterOut where F_Code = '002'")), QString());
        // Entries saved against the deduction list carry F_OperFlag -1.
        QCOMPARE(dm->QueryInteger(QStringLiteral("select F_OperFlag from wg_EnterOut where F_Code = '002'")), -1);
        QCOMPARE(dm->QueryString(QStringLiteral("select F_OperName from wg_EnterOut where F_Code = '002'")), QStringLiteral("会计甲"));
        QCOMPARE(out.QryTable->rowCount(), 1); // 2020 is outside the period
        // Unchecking both date bounds removes the period limit, so the 2020 entry shows as well.
        out.dtpFromDate->setChecked(false);
        out.dtpToDate->setChecked(false);
        QCOMPARE(out.QryTable->rowCount(), 2);
        // ByName matches names that contain the text, and both employees' names contain it. ByItem
        // then matches item names that begin with the text, which leaves only the 伙食费 entry.
        out.ComboBox1->setCurrentIndex(TFrmEnterMan::ByName);
        out.Edit1->setText(QStringLiteral("李"));
        out.RefreshList();
        QCOMPARE(out.QryTable->rowCount(), 2); // contains 李
        out.ComboBox1->setCurrentIndex(TFrmEnterMan::ByItem);
        out.ComboBox2->setEditText(QStringLiteral("伙"));
        out.RefreshList();
        QCOMPARE(out.QryTable->rowCount(), 1); // begins with 伙
        QCOMPARE(out.statusText(1), QStringLiteral("记录数：1"));

        // Payables are a list of their own.
        TFrmEnterInMan in(*dm);
        in.FormShow();
        in.dtpFromDate->setChecked(false);
        // The payables list stays empty even with its lower bound off, because both saved entries
        // belong to the deduction list.
        QCOMPARE(in.QryTable->rowCount(), 0);
        QCOMPARE(in.windowTitle(), QStringLiteral("员工工资应发记录管理"));

        // Delete asks with the name.
        p.answers.enqueue(MsgOk);
        out.tbDelClick();
        QCOMPARE(p.lastText(), QStringLiteral("真的要删除当前员工\"李明\"的项目记录吗？"));
        QCOMPARE(out.QryTable->rowCount(), 0);
    }
};

QTEST_MAIN(TestEntries)
#include "tst_entries.moc"
