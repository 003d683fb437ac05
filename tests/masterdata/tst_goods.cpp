/*
 * Tests the product screen, whose master list holds one row per product and whose detail lists
 * that product's processes; it also covers the process edit dialog, the copy dialog, the selection
 * dialog and the process picker. Fixture seeds six processes over three products, one process
 * stopped (F_UseFlag 1), each keyed by product name plus process code, so 衬衫 with 01 is "衬衫01".
 * Every case checks REQUIRE_DB first and drives the forms through their slots. The
 * ScriptedPrompter records each message for the assertions.
 */
#include "core/PubUnit.h"
#include "masterdata/uDlgCopyGongXu.h"
#include "masterdata/uDlgGongXuXz.h"
#include "masterdata/uDlgGxXz.h"
#include "masterdata/uFrmGoodEdit.h"
#include "masterdata/uFrmGoodMan.h"
#include "platform/widgets/Widgets.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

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
        // The columns are product, process code, process name, price, spec and stopped flag. 长裤 05
        // is the stopped one, and 01 is shared by two products for the code search.
        const char *rows[][6] = {{"衬衫", "01", "裁片", "0.35", "M", "0"}, {"衬衫", "02", "上领", "0.6", "M", "0"},
                                 {"衬衫", "10", "锁眼", "0.2", "M", "0"},  {"长裤", "01", "裁片", "0.3", "L", "0"},
                                 {"长裤", "05", "打结", "0.15", "L", "1"}, {"夹克", "20", "压线", "0.4", "X", "0"}};
        for (const auto &r : rows)
            add(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]).toDouble(),
                QString::fromUtf8(r[4]), QString::fromUtf8(r[5]).toInt());
    }
    // F_Code is the product followed by the code, and type and unit are fixed. The SQL is the same
    // for every row, with all values bound.
    void add(const QString &good, const QString &code, const QString &name, double price, const QString &specText, int stopped)
    {
        dm->ExecStatement(QStringLiteral("insert into wg_WorkingProduct (F_Code, F_GoodName, F_gxCode, F_Name, F_Price, F_spec, "
                                         "F_type, F_unit, F_UseFlag) values (:k, :g, :c, :n, :p, :s, '服装', '件', :f)"),
                          {{QStringLiteral("k"), good + code}, {QStringLiteral("g"), good}, {QStringLiteral("c"), code},
                           {QStringLiteral("n"), name}, {QStringLiteral("p"), price}, {QStringLiteral("s"), specText},
                           {QStringLiteral("f"), stopped}});
    }
    static QStringList column(platform::DataSet *ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds->rowCount(); ++r)
            out << ds->value(r, ds->fieldIndex(QString::fromLatin1(field))).toString();
        return out;
    }
    // The condition is appended to the query as raw SQL, so callers pass literal conditions.
    qint64 count(const QString &where)
    {
        return dm->QueryInteger(QStringLiteral("select count(*) from wg_WorkingProduct where ") + where);
    }
};

} // namespace

class TestGoods : public QObject
{
    Q_OBJECT

private slots:
    // The master list holds three rows, one per product. The stopped 05 is hidden from 长裤's
    // processes, and status panel 2 counts the detail rows. With the include box ticked, both of
    // 长裤's processes appear.
    void listsAndSearches()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        QCOMPARE(s.QryTable->rowCount(), 3);
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("长裤")));
        QCOMPARE(Fixture::column(s.QryDetail, "F_gxCode"), QStringList{QStringLiteral("01")}); // stopped 05 hidden
        QCOMPARE(s.statusText(2), QStringLiteral("记录数：1"));
        s.CheckBox2->setChecked(true);
        s.RefreshList();
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("长裤")));
        QCOMPARE(s.QryDetail->rowCount(), 2);

        // Only products with a matching process, each with just those processes.
        s.ComboBox1->setCurrentIndex(TFrmGoodMan::ByCode);
        s.Edit1->setText(QStringLiteral("01"));
        s.RefreshList();
        QStringList products = Fixture::column(s.QryTable, "F_goodname");
        products.sort();
        QCOMPARE(products, QStringList({QStringLiteral("衬衫"), QStringLiteral("长裤")}));
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("衬衫")));
        QCOMPARE(Fixture::column(s.QryDetail, "F_gxCode"), QStringList{QStringLiteral("01")});

        // "规格" searches F_spec, its own column; "工价" the price.
        s.ComboBox1->setCurrentIndex(TFrmGoodMan::BySpec);
        s.ComboBox2->setEditText(QStringLiteral("X"));
        s.RefreshList();
        QCOMPARE(Fixture::column(s.QryTable, "F_goodname"), QStringList{QStringLiteral("夹克")});
        s.ComboBox1->setCurrentIndex(TFrmGoodMan::ByPrice);
        s.cePrice->setValue(Money::fromDouble(0.6));
        s.RefreshList();
        QCOMPARE(Fixture::column(s.QryDetail, "F_Name"), QStringList{QStringLiteral("上领")});
    }

    void editDialog()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        // " 01 " and " A " are trimmed before the key is built, giving "A01".
        TfrmGoodEdit add(*f.dm, TEditDialog::NewMode, &s);
        add.edtcode->setText(QStringLiteral(" 01 "));
        add.cbbgoodname->setEditText(QStringLiteral(" A "));
        add.edtName->setText(QStringLiteral("裁片"));
        add.cbbspec->setEditText(QStringLiteral("S"));
        add.cbbtype->setEditText(QStringLiteral("T"));
        add.cbbUnit->setEditText(QStringLiteral("件"));
        add.cePrice->setValue(Money::fromDouble(1.25));
        add.mem->setPlainText(QStringLiteral("备注"));
        add.Button1Click();
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Code from wg_WorkingProduct where F_GoodName = 'A'")), QStringLiteral("A01"));
        // Kept for the next process: product, spec, type, unit.
        QVERIFY(add.edtcode->text().isEmpty());
        QVERIFY(add.edtName->text().isEmpty());
        QVERIFY(add.mem->toPlainText().isEmpty());
        QCOMPARE(add.cePrice->value(), Money());
        // The product box keeps " A " with its spaces, and the spec and unit stay too, while code,
        // name, memo and price are reset.
        QCOMPARE(add.cbbgoodname->currentText(), QStringLiteral(" A "));
        QCOMPARE(add.cbbspec->currentText(), QStringLiteral("S"));
        QCOMPARE(add.cbbUnit->currentText(), QStringLiteral("件"));
        // The same code again under the same product is refused; another product may use it.
        add.edtcode->setText(QStringLiteral("01"));
        add.edtName->setText(QStringLiteral("再来"));
        // The same code under the same product is refused and the count for A stays 1. Under B it
        // is accepted and gives B01.
        add.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("工序编码重复，请重新输入！"));
        QCOMPARE(f.count(QStringLiteral("F_GoodName = 'A'")), 1);
        add.cbbgoodname->setEditText(QStringLiteral("B"));
        f.prompter.messages.clear();
        add.Button1Click();
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(f.count(QStringLiteral("F_Code = 'B01'")), 1);
        // Empty code and product are refused.
        add.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("当前工序编码不能为空！"));
        add.edtcode->setText(QStringLiteral("9"));
        add.cbbgoodname->setEditText(QStringLiteral("  "));
        add.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("当前产品名称不能为空！"));

        // Editing a stopped process leaves its flag alone.
        s.CheckBox2->setChecked(true);
        s.RefreshList();
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("长裤")));
        QVERIFY(s.QryDetail->Locate(QStringLiteral("F_gxCode"), QStringLiteral("05")));
        TfrmGoodEdit edit(*f.dm, TEditDialog::EditMode, &s);
        QVERIFY(edit.cbUseFlag->isChecked());
        edit.edtName->setText(QStringLiteral("打结改"));
        edit.Button1Click();
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select F_UseFlag from wg_WorkingProduct where F_Name = '打结改'")), 1);
    }

    void deleteAndGridEditing()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("夹克")));
        // With no answer queued, the delete goes ahead. 夹克 loses its only process and then drops
        // out of the master list.
        s.tbDelClick();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("删除当前产品，将同时删除当前产品\"夹克\"下的工序\"压线\"吗？"));
        QVERIFY(!Fixture::column(s.QryTable, "F_goodname").contains(QStringLiteral("夹克"))); // its last process

        // A code changed in the grid re-forms the key (code + product) when the row is left.
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_goodname"), QStringLiteral("衬衫")));
        s.QryDetail->First();
        s.QryDetail->setValue(QStringLiteral("F_gxCode"), QStringLiteral("03"));
        // Moving to the next row posts the edit, which is when the key is rebuilt.
        s.QryDetail->Next();
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Code from wg_WorkingProduct where F_gxCode = '03'")),
                 QStringLiteral("03衬衫"));
        // A duplicate code typed in the grid is refused with the duplicate message.
        s.QryDetail->setValue(QStringLiteral("F_gxCode"), QStringLiteral("03"));
        s.QryDetail->First();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("工序编码重复，请重新输入！"));
        QCOMPARE(f.count(QStringLiteral("F_gxCode = '03'")), 1);
    }

    void copying()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        // The copy grid loads the chosen source product's three processes. A target name that
        // already exists as a product is refused.
        TDlgCopyGongXu copy(*f.dm, &s);
        copy.FormShow();
        copy.cbbname->setCurrentText(QStringLiteral("衬衫"));
        QCOMPARE(copy.QryTable->rowCount(), 3);
        // Existing name refused.
        copy.edtname->setText(QStringLiteral("长裤"));
        copy.BitBtn1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("该产品已经存在，请重新输入！"));
        // Remove one row and change a price: only the copy is affected.
        QVERIFY(copy.QryTable->Locate(QStringLiteral("F_gxCode"), QStringLiteral("10")));
        // The row delete and the price change affect only the copy: the source keeps 0.35 and all
        // three of its rows.
        copy.DeleteRow();
        copy.QryTable->First();
        copy.QryTable->setValue(QStringLiteral("F_Price"), 9.0);
        copy.QryTable->Post();
        // A new row without a code stops the copy.
        copy.AppendRow();
        copy.edtname->setText(QStringLiteral("新衬衫"));
        copy.BitBtn1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("当前工序编号不能为空！"));
        QCOMPARE(f.count(QStringLiteral("F_GoodName = '新衬衫'")), 0);
        // After the removed 10 and the added 07, the new product has three processes, 01, 02 and
        // 07, one keyed 新衬衫07, and the master list shows it.
        copy.QryTable->setValue(QStringLiteral("F_gxCode"), QStringLiteral("07"));
        copy.QryTable->setValue(QStringLiteral("F_Name"), QStringLiteral("新工序"));
        copy.BitBtn1Click();
        QCOMPARE(copy.result(), int(QDialog::Accepted));
        QCOMPARE(f.count(QStringLiteral("F_GoodName = '新衬衫'")), 3);
        QCOMPARE(f.count(QStringLiteral("F_Code = '新衬衫07'")), 1);
        QCOMPARE(f.count(QStringLiteral("F_GoodName = '衬衫'")), 3); // source untouched
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_Price from wg_WorkingProduct where F_Code = '衬衫01'")), 0.35);
        QVERIFY(Fixture::column(s.QryTable, "F_goodname").contains(QStringLiteral("新衬衫")));
    }

    // Two rows with code 02 make the copy fail with an error message. Not even the rows before the
    // clash are written.
    void copyFailureWritesNothing()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        TDlgCopyGongXu copy(*f.dm, &s);
        copy.FormShow();
        copy.cbbname->setCurrentText(QStringLiteral("衬衫"));
        copy.QryTable->First();
        copy.QryTable->setValue(QStringLiteral("F_gxCode"), QStringLiteral("02")); // two rows with 02
        copy.QryTable->Post();
        copy.edtname->setText(QStringLiteral("坏复制"));
        copy.BitBtn1Click();
        QCOMPARE(f.prompter.messages.last().kind, int(MsgError));
        QCOMPARE(f.count(QStringLiteral("F_GoodName = '坏复制'")), 0);
    }

    void selectionDialogAndPicker()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        {
            TDlgGongXuXz sel(*f.dm, &s);
            sel.FormShow();
            // The selection lists all six processes, the stopped one included. Taking one requires
            // a new product name.
            sel.Search();
            QCOMPARE(sel.QryTable->rowCount(), 6);
            sel.BitBtn1Click();
            QCOMPARE(f.prompter.lastText(), QStringLiteral("新产品名称不能为空，请输入！"));
            sel.edtname->setText(QStringLiteral("围裙"));
            QVERIFY(sel.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("衬衫02")));
            // The taken process is copied under 围裙 as 围裙02, removed from the dialog's list, and
            // the screen moves to the new product. A fresh dialog then lists seven rows.
            sel.BitBtn1Click();
            QVERIFY(!Fixture::column(sel.QryTable, "F_Code").contains(QStringLiteral("衬衫02"))); // taken, gone from the list
            QCOMPARE(f.count(QStringLiteral("F_Code = '围裙02' and F_GoodName = '围裙'")), 1);
            QCOMPARE(s.QryTable->text(QStringLiteral("F_goodname")), QStringLiteral("围裙"));
        }
        {
            TDlgGongXuXz again(*f.dm, &s);
            again.FormShow();
            again.Search();
            QCOMPARE(again.QryTable->rowCount(), 7); // listed again, the new one too
        }
        TDlggxXz picker(*f.dm);
        QTimer::singleShot(0, &picker, [&] {
            // The code filter matches prefixes, so "2" leaves only 20 and not the two 02 rows.
            // Pick returns the chosen row's F_ID, and a cancelled Pick returns the value passed
            // in, as with 42 below.
            picker.edtCode->setText(QStringLiteral("2"));
            QCOMPARE(picker.QryTable->rowCount(), 1);
            picker.BitBtn1Click();
        });
        const qint64 id = picker.Pick(-5);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Name from wg_WorkingProduct where F_ID = :i"), {{QStringLiteral("i"), id}}),
                 QStringLiteral("压线"));
        TDlggxXz cancelled(*f.dm);
        QTimer::singleShot(0, &cancelled, [&] { cancelled.reject(); });
        QCOMPARE(cancelled.Pick(42), 42);
    }

    // Two workstations save the same code for one product at the same moment.
    void concurrentDuplicate()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        std::atomic<bool> inserted{false};
        // A second connection inserts the same product and code inside an open transaction,
        // signals that it has done so, and commits 600 ms later. The save on the first connection
        // runs meanwhile, and it must end with the duplicate message and only the first row, named
        // 先到.
        QThread *other = QThread::create([&] {
            ScriptedPrompter p;
            auto dm2 = f.db.open(p);
            dm2->db().transaction();
            QSqlQuery q(dm2->db());
            q.exec(QStringLiteral("insert into wg_WorkingProduct (F_Code, F_GoodName, F_gxCode, F_Name) values ('衬衫99', '衬衫', '99', '先到')"));
            inserted = true;
            QThread::msleep(600); // the first workstation has checked and found nothing
            dm2->db().commit();
        });
        other->start();
        // Waits for the uncommitted insert, so the dialog's save starts while the other
        // transaction is still open.
        while (!inserted)
            QThread::msleep(5);
        TFrmGoodMan s(*f.dm);
        s.FormShow();
        TfrmGoodEdit add(*f.dm, TEditDialog::NewMode, &s);
        add.edtcode->setText(QStringLiteral("99"));
        add.cbbgoodname->setEditText(QStringLiteral("衬衫"));
        add.edtName->setText(QStringLiteral("后到"));
        add.Button1Click();
        // The thread holds f by reference, so it must finish before Fixture is destroyed; it is
        // also deleted only after wait() returns.
        other->wait();
        delete other;
        QCOMPARE(f.prompter.lastText(), QStringLiteral("工序编码重复，请重新输入！"));
        QCOMPARE(f.count(QStringLiteral("F_gxCode = '99'")), 1);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Name from wg_WorkingProduct where F_gxCode = '99'")), QStringLiteral("先到"));
    }
};

QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
