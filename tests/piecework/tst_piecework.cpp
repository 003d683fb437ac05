/*
 * Tests the piece-count entry dialog TFrmSCJJcountEdit and the register TFrmSCJJcountGl against a
 * freshly seeded test database. Each test builds its own Fixture, stops through REQUIRE_DB when no
 * database could be opened, shows the register with FormShow and, where needed, builds the dialog
 * on the register's QryTable. Saves and navigation in the dialog therefore move and refresh the
 * same dataset the register lists. ScriptedPrompter records each message text and hands out queued
 * answers, so refusals and confirmations are checked without any window.
 */
#include "core/PubUnit.h"
#include "piecework/uFrmSCJJcountEdit.h"
#include "piecework/uFrmSCJJcountGl.h"
#include "platform/widgets/Widgets.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

namespace {

// Seeds two employees and three processes for each test. If db.open fails, dm stays null and the
// constructor returns before seeding, so every test must pass REQUIRE_DB before it touches dm.
struct Fixture
{
    TestDb db;
    ScriptedPrompter prompter;
    std::unique_ptr<TdmData> dm;
    // Filled from the seeded rows' F_ID; both stay 0 when the database did not open.
    qint64 shirt01 = 0, trousers01 = 0;
    Fixture()
    {
        dm = db.open(prompter);
        if (!dm)
            return;
        dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Dept) values ('001', '张三', '裁剪车间'), "
                                         "('002', '李四', '缝制车间')"));
        // The shirt and the first trousers process share process code '01', so a lookup by code
        // alone is ambiguous; the shirt row is inserted first.
        dm->ExecStatement(QStringLiteral("insert into wg_WorkingProduct (F_Code, F_GoodName, F_gxCode, F_Name, F_Price, F_type, F_spec, F_unit) "
                                         "values ('衬衫01', '衬衫', '01', '裁片', 1.25, '上衣', 'M', '件'), "
                                         "('长裤01', '长裤', '01', '裁片', 0.5, '裤装', 'L', '条'), "
                                         "('长裤02', '长裤', '02', '合裆', 0.8, '裤装', 'L', '条')"));
        shirt01 = dm->QueryInteger(QStringLiteral("select F_ID from wg_WorkingProduct where F_Code = '衬衫01'"));
        trousers01 = dm->QueryInteger(QStringLiteral("select F_ID from wg_WorkingProduct where F_Code = '长裤01'"));
    }
    // Writes a production record straight into the table without the dialog, storing F_totalprice
    // as price times amount (1.25 × 10 = 12.5). Every record gets the employee name '某人', which
    // the delete prompt later shows, and a fixed edit date.
    void record(const QString &day, const QString &emp, qint64 process, double price, double amount)
    {
        dm->ExecStatement(QStringLiteral("insert into wg_ShengChanRec (F_datetime, F_EmpCode, F_EmpName, F_gxID, F_price, F_amount, "
                                         "F_totalprice, F_EditDate) values (:d, :e, '某人', :g, :p, :a, :t, '2024-01-01')"),
                          {{QStringLiteral("d"), day}, {QStringLiteral("e"), emp}, {QStringLiteral("g"), process},
                           {QStringLiteral("p"), price}, {QStringLiteral("a"), amount}, {QStringLiteral("t"), price * amount}});
    }
};

} // namespace

class TestPiecework : public QObject
{
    Q_OBJECT

private slots:
    // New-mode entry: employee lookup, process lookup by ambiguous code, an arithmetic amount, the
    // values written on save, and the cleared form afterwards.
    void entryComputesAndSaves()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmSCJJcountGl reg(*f.dm);
        reg.FormShow();
        TFrmSCJJcountEdit e(*f.dm, TEditDialog::NewMode, reg.QryTable);
        e.dtpDatetime->setDate(QDate::currentDate().addDays(-1));
        e.edtEmpCode->setText(QStringLiteral(" 001 "));
        // The spaces around " 001 " do not stop the match, as the name check below shows.
        e.EmpCodeEnter();
        QCOMPARE(e.edtEmpName->text(), QStringLiteral("张三"));
        e.edtgxcode->setText(QStringLiteral("01"));
        e.GxCodeEnter();
        QCOMPARE(e.processKey(), f.shirt01); // the first of the two products with code 01
        // After the lookup the code field holds the full product code rather than the typed
        // process code.
        QCOMPARE(e.edtgxcode->text(), QStringLiteral("衬衫01"));
        QCOMPARE(e.cePrice->value(), Money::fromDouble(1.25));
        // The amount field accepts an expression: 8*5 gives 40, and 40 × 1.25 gives the 50 checked
        // at the total below.
        e.rceAmount->setText(QStringLiteral("8*5"));
        // The department is the one the register holds when saving.
        QVERIFY(f.dm->ExecStatement(QStringLiteral("update t_employee set F_Dept = '质检部' where F_Code = '001'")));
        QVERIFY(e.btnSaveClick());
        QSqlQuery q(f.dm->db());
        QVERIFY(q.exec(QStringLiteral("select F_price, F_amount, F_totalprice, F_dept, F_datetime, F_EditDate, F_gxID from wg_ShengChanRec")) && q.next());
        QCOMPARE(q.value(0).toDouble(), 1.25);
        QCOMPARE(q.value(1).toDouble(), 40.0);
        QCOMPARE(q.value(2).toDouble(), 50.0);
        QCOMPARE(q.value(3).toString(), QStringLiteral("质检部"));
        // F_datetime comes from the dialog's date, while F_EditDate below is the day of saving.
        QCOMPARE(q.value(4).toString(), QDate::currentDate().addDays(-1).toString(Qt::ISODate));
        QCOMPARE(q.value(5).toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(q.value(6).toLongLong(), f.shirt01);
        // Yesterday is outside the register's period (today): the list is reopened with it.
        QCOMPARE(reg.QryTable->rowCount(), 0);
        // Ready for the next: emptied, nothing kept.
        QVERIFY(e.edtEmpName->text().isEmpty());
        QCOMPARE(e.rceAmount->value(), Money());
        // With no keep boxes checked, the employee name was cleared too, so a second save is
        // refused and the prompter holds the refusal text.
        QVERIFY(!e.btnSaveClick());
        QCOMPARE(f.prompter.lastText(), QStringLiteral("员工姓名不能为空，请输入！"));
    }

    // Replaces the pickers with lambdas, then checks the keep boxes and a hand-set price across
    // two saves.
    void keepValuesAndPickers()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmSCJJcountGl reg(*f.dm);
        reg.FormShow();
        TFrmSCJJcountEdit e(*f.dm, TEditDialog::NewMode, reg.QryTable);
        // Unknown number and code open the pickers.
        QString pickedFrom;
        // Receives the unknown code the user typed and returns the code of the chosen employee.
        e.pickEmployee = [&](const QString &initial) {
            pickedFrom = initial;
            return QStringLiteral("002");
        };
        e.pickProcess = [&](qint64) { return f.trousers01; };
        e.edtEmpCode->setText(QStringLiteral("999"));
        e.EmpCodeEnter();
        QCOMPARE(pickedFrom, QStringLiteral("999"));
        QCOMPARE(e.edtEmpName->text(), QStringLiteral("李四"));
        QCOMPARE(e.edtDept->text(), QStringLiteral("缝制车间"));
        e.edtgxcode->setText(QStringLiteral("nope"));
        e.GxCodeEnter();
        // Unlike a direct code match, a picked process leaves the bare process code in the field.
        QCOMPARE(e.edtgxcode->text(), QStringLiteral("01")); // the bare code from the picker
        QCOMPARE(e.edtgoodname->text(), QStringLiteral("长裤"));
        // A hand-made price counts for this record only.
        e.cePrice->setValue(Money::fromDouble(0.55));
        e.rceAmount->setValue(Money::fromDouble(10));
        // The two keep boxes leave employee and process filled after a save; the amount is not
        // kept and is set again before the second save.
        e.cbEmpcode->setChecked(true);
        e.cbgxcode->setChecked(true);
        QVERIFY(e.btnSaveClick());
        QCOMPARE(e.edtEmpName->text(), QStringLiteral("李四"));
        QCOMPARE(e.edtName->text(), QStringLiteral("裁片"));
        e.rceAmount->setValue(Money::fromDouble(3));
        QVERIFY(e.btnSaveClick());
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from wg_ShengChanRec where F_EmpCode = '002'")), 2);
        // The hand price is used for both records: 0.55 × 10 + 0.55 × 3 = 5.5 + 1.65 = 7.15.
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select sum(F_totalprice) from wg_ShengChanRec")), 7.15);
        // The product's own price is left at 0.5, so the hand price never reaches
        // wg_WorkingProduct.
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_Price from wg_WorkingProduct where F_ID = :i"), {{QStringLiteral("i"), f.trousers01}}), 0.5);
        QCOMPARE(reg.QryTable->rowCount(), 2);
        QCOMPARE(reg.statusText(2), QStringLiteral("计件记录：0")); // updated by the register after the dialog
    }

    // Covers the register's date bounds, the search by product and a declined delete.
    void registerPeriodAndSearch()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        f.record(QStringLiteral("2024-01-05"), QStringLiteral("001"), f.shirt01, 1.25, 10);
        f.record(QStringLiteral("2024-01-20"), QStringLiteral("002"), f.trousers01, 0.5, 10);
        f.record(QStringLiteral("2024-02-03"), QStringLiteral("001"), f.trousers01, 0.5, 4);
        TFrmSCJJcountGl reg(*f.dm);
        reg.FormShow();
        QCOMPARE(reg.QryTable->rowCount(), 0); // today only
        reg.dtpFromDate->setChecked(false);
        reg.dtpToDate->setChecked(false); // a change refreshes at once
        // With both bounds off, all three records show.
        QCOMPARE(reg.QryTable->rowCount(), 3);
        reg.dtpToDate->setDate(QDate(2024, 1, 31));
        reg.dtpToDate->setChecked(true);
        // The 2024-02-03 record falls after the new upper bound.
        QCOMPARE(reg.QryTable->rowCount(), 2);
        reg.dtpFromDate->setDate(QDate(2024, 1, 1));
        reg.dtpFromDate->setChecked(true);
        QCOMPARE(reg.memoDate(), QStringLiteral("统计日期：自 2024年01月01日 至 2024年01月31日"));
        reg.ComboBox1->setCurrentIndex(TFrmSCJJcountGl::ByProduct); // does not search yet
        QCOMPARE(reg.QryTable->rowCount(), 2);
        reg.ComboBox2->setEditText(QStringLiteral("裤"));
        reg.RefreshList();
        // '裤' matches part of the product name 长裤, leaving only the 2024-01-20 trousers record.
        QCOMPARE(reg.QryTable->rowCount(), 1);
        QCOMPARE(reg.QryTable->text(QStringLiteral("F_goodName")), QStringLiteral("长裤"));

        // Delete asks with the employee and process.
        f.prompter.answers.enqueue(MsgCancel);
        // The queued cancel answer declines the delete, so the row count stays 1.
        reg.tbDelClick();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("真的要删除员工\"某人\"的当前计件记录\"裁片\"吗？"));
        QCOMPARE(reg.QryTable->rowCount(), 1);
    }

    // Changes a product price after its records exist, then checks which totals the register's
    // refresh recomputes.
    void repricing()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        f.record(QStringLiteral("2024-01-05"), QStringLiteral("001"), f.shirt01, 1.25, 10);
        f.record(QStringLiteral("2024-01-06"), QStringLiteral("001"), f.shirt01, 1.25, 3);
        f.record(QStringLiteral("2024-01-07"), QStringLiteral("002"), f.trousers01, 0.5, 7);
        f.record(QStringLiteral("2024-02-05"), QStringLiteral("001"), f.shirt01, 1.25, 10); // outside the period
        const qint64 orphan = 999999;
        // Points at a process id with no product row.
        f.record(QStringLiteral("2024-01-08"), QStringLiteral("002"), orphan, 2.0, 5); // its process is gone
        QVERIFY(f.dm->ExecStatement(QStringLiteral("update wg_WorkingProduct set F_Price = 1.3333 where F_ID = :i"),
                                    {{QStringLiteral("i"), f.shirt01}}));
        TFrmSCJJcountGl reg(*f.dm);
        reg.FormShow();
        reg.dtpFromDate->setDate(QDate(2024, 1, 1));
        reg.dtpToDate->setDate(QDate(2024, 1, 31));
        // The orphan record still counts among the four January rows.
        QCOMPARE(reg.QryTable->rowCount(), 4);
        // Recomputes totals from the current product price: 1.3333 × 10 = 13.333 and 1.3333 × 3 =
        // 3.9999.
        reg.tbRefreshClick();
        auto total = [&](const char *day) {
            return f.dm->QueryFloat(QStringLiteral("select F_totalprice from wg_ShengChanRec where F_datetime = :d"),
                                    {{QStringLiteral("d"), QString::fromLatin1(day)}});
        };
        QCOMPARE(total("2024-01-05"), 13.333);
        QCOMPARE(total("2024-01-06"), 3.9999);
        QCOMPARE(total("2024-01-07"), 3.5);  // unchanged price
        QCOMPARE(total("2024-02-05"), 12.5); // outside the period
        QCOMPARE(total("2024-01-08"), 10.0); // no process: left as it was
        // After repricing, the cursor is left on the last row.
        QCOMPARE(reg.QryTable->recNo(), reg.QryTable->rowCount() - 1);
        QVERIFY(reg.QryTable->Locate(QStringLiteral("F_datetime"), QStringLiteral("2024-01-06")));
        QCOMPARE(reg.QryTable->number(QStringLiteral("F_totalprice")), 3.9999); // the list shows the new values
    }

    // Edit mode loads the register's current row, and the navigator moves that shared dataset.
    void editModeAndNavigator()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        f.record(QDate::currentDate().toString(Qt::ISODate), QStringLiteral("001"), f.shirt01, 1.25, 10);
        f.record(QDate::currentDate().toString(Qt::ISODate), QStringLiteral("002"), f.trousers01, 0.5, 2);
        TFrmSCJJcountGl reg(*f.dm);
        reg.FormShow();
        QCOMPARE(reg.QryTable->rowCount(), 2);
        TFrmSCJJcountEdit e(*f.dm, TEditDialog::EditMode, reg.QryTable);
        QCOMPARE(e.edtEmpCode->text(), QStringLiteral("001"));
        // Loaded from the first listed record: 1.25 × 10.
        QCOMPARE(e.cetotalPrice->value(), Money::fromDouble(12.5));
        e.DBNavigator1->next();
        QCOMPARE(e.edtEmpCode->text(), QStringLiteral("002"));
        e.rceAmount->setValue(Money::fromDouble(4));
        // Saves the navigated row: 0.5 × 4 = 2.0, with no new record added, as the count of 2
        // confirms.
        QVERIFY(e.btnSaveClick());
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_totalprice from wg_ShengChanRec where F_EmpCode = '002'")), 2.0);
        QCOMPARE(reg.QryTable->text(QStringLiteral("F_EmpCode")), QStringLiteral("002"));
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from wg_ShengChanRec")), 2);
    }
};

QTEST_MAIN(TestPiecework)
#include "tst_piecework.moc"
