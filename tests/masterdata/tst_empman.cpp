/*
 * Drives the employee register screen, its edit dialog and the employee picker against a test
 * database that Fixture seeds with six employees, one of them stopped (F_Flag 1). Every case
 * builds its own Fixture and checks REQUIRE_DB before touching dm, then calls the forms' slots and
 * widgets directly. The ScriptedPrompter takes the forms' prompts: answers and inputs queued
 * before an action are consumed by that action. The texts, messages, shown dialogs and opened
 * files it records are what the assertions compare.
 */
#include "core/GridServices.h"
#include "core/PubUnit.h"
#include "masterdata/uDlgEmpXz.h"
#include "masterdata/uFrmEmpEdit.h"
#include "masterdata/uFrmEmpMan.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The seed rows are built for particular checks. The codes 010, 01A and 101 test prefix matching
// and text sort order. The % and _ in names test that LIKE wildcards are taken literally. One
// employee has an empty department, one an empty duty, and 030 is stopped. Each F_Mem is 备注
// followed by the code.
struct Fixture
{
    TestDb db;
    ScriptedPrompter prompter;
    std::unique_ptr<TdmData> dm;
    Fixture()
    {
        dm = db.open(prompter);
        // If the database cannot be opened, dm stays null, so every case tests REQUIRE_DB before
        // using it.
        if (!dm)
            return;
        // The columns are code, name, sex, department, duty and stopped flag; the flag text
        // becomes an int when it is bound.
        const char *rows[][6] = {
            {"010", "王小明", "男", "裁剪车间", "组长", "0"}, {"01A", "李四", "女", "缝制车间", "操作工", "0"},
            {"101", "张三", "男", "缝制车间", "操作工", "0"},  {"020", "赵%六", "女", "", "操作工", "0"},
            {"030", "停用者", "男", "包装车间", "操作工", "1"}, {"040", "钱_七", "男", "包装车间", "", "0"},
        };
        for (const auto &r : rows)
            dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Sex, F_Dept, F_Duty, F_Flag, F_Mem) "
                                             "values (:c, :n, :s, :d, :u, :f, :m)"),
                              {{QStringLiteral("c"), QString::fromUtf8(r[0])}, {QStringLiteral("n"), QString::fromUtf8(r[1])},
                               {QStringLiteral("s"), QString::fromUtf8(r[2])}, {QStringLiteral("d"), QString::fromUtf8(r[3])},
                               {QStringLiteral("u"), QString::fromUtf8(r[4])}, {QStringLiteral("f"), QString::fromUtf8(r[5]).toInt()},
                               {QStringLiteral("m"), QStringLiteral("备注") + QString::fromUtf8(r[0])}});
    }
    // Returns F_Code in the data set's current row order, so the result checks both filtering and
    // sorting.
    QStringList codes(platform::DataSet *ds) const
    {
        QStringList out;
        for (int r = 0; r < ds->rowCount(); ++r)
            out << ds->value(r, ds->fieldIndex(QStringLiteral("F_Code"))).toString();
        return out;
    }
    // Returns the enabled navigation buttons in a fixed order, which comparisons against kAllNav
    // rely on.
    QStringList navState(TfrmEmpMan &s) const
    {
        QStringList on;
        for (const char *n : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
            if (s.isEnabled(QString::fromLatin1(n)))
                on << QString::fromLatin1(n);
        return on;
    }
};

const QStringList kAllNav = {QStringLiteral("tbFirst"), QStringLiteral("tbPrior"), QStringLiteral("tbNext"), QStringLiteral("tbLast")};

} // namespace

class TestEmpMan : public QObject
{
    Q_OBJECT

private slots:
    // The list holds five rows because the stopped employee is hidden, and status panel 2 shows
    // that count. Right after showing, all four buttons are enabled even at row 0. They change
    // only when a move runs into an end: Prior at the start disables First and Prior, and Last
    // disables Next and Last.
    void navigationButtons()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        QCOMPARE(f.navState(s), kAllNav);
        QCOMPARE(s.statusText(2), QStringLiteral("记录数：5"));
        QCOMPARE(s.statusText(3), VendorCaption + QStringLiteral("  "));
        s.tbPriorClick(); // fresh list: at the beginning already
        QCOMPARE(s.QryTable->recNo(), 0);
        QCOMPARE(f.navState(s), QStringList({QStringLiteral("tbNext"), QStringLiteral("tbLast")}));
        s.tbNextClick();
        QCOMPARE(s.QryTable->recNo(), 1);
        QCOMPARE(f.navState(s), kAllNav);
        s.tbLastClick();
        QCOMPARE(f.navState(s), QStringList({QStringLiteral("tbFirst"), QStringLiteral("tbPrior")}));
        s.tbFirstClick();
        QCOMPARE(f.navState(s), QStringList({QStringLiteral("tbNext"), QStringLiteral("tbLast")}));

        // One row: the first "后项" stays with everything enabled, the second disables.
        TfrmEmpMan one(*f.dm);
        one.FormShow();
        one.ComboBox1->setCurrentIndex(TfrmEmpMan::ByCode);
        one.Edit1->setText(QStringLiteral("101"));
        one.RefreshList();
        QCOMPARE(one.QryTable->rowCount(), 1);
        one.tbNextClick();
        QCOMPARE(f.navState(one), kAllNav);
        one.tbNextClick();
        QCOMPARE(f.navState(one), QStringList({QStringLiteral("tbFirst"), QStringLiteral("tbPrior")}));
    }

    void keyboardFromTheFilterBox()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        // The window must be shown and exposed so that the key clicks reach the focused filter
        // box.
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.activateWindow();
        s.Edit1->setFocus();
        s.Edit1->setText(QStringLiteral("ab"));
        // With the cursor at 0, Delete both asks about the current record and removes the "a" from
        // the box. Cancel leaves all five rows.
        s.Edit1->setCursorPosition(0);
        // Delete offers to delete the record; Cancel keeps it; the box still deletes.
        f.prompter.answers.enqueue(MsgCancel);
        QTest::keyClick(s.Edit1, Qt::Key_Delete);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("真的要删除员工 \"王小明\" 的资料吗？")});
        QCOMPARE(s.QryTable->rowCount(), 5);
        QCOMPARE(s.Edit1->text(), QStringLiteral("b"));
        // Page Down moves the list.
        QTest::keyClick(s.Edit1, Qt::Key_PageDown);
        QCOMPARE(s.QryTable->recNo(), 1);
        QTest::keyClick(s.Edit1, Qt::Key_End);
        QCOMPARE(s.QryTable->recNo(), 4);
        QTest::keyClick(s.Edit1, Qt::Key_Home);
        QCOMPARE(s.QryTable->recNo(), 0);
        // Enter moves on and does not run the search.
        s.ComboBox1->setCurrentIndex(TfrmEmpMan::ByCode);
        s.Edit1->setFocus();
        s.Edit1->setText(QStringLiteral("999"));
        // The list still holds five rows because Return only moves focus; the filter "999" is not
        // applied.
        QTest::keyClick(s.Edit1, Qt::Key_Return);
        QVERIFY(!s.Edit1->hasFocus());
        QCOMPARE(s.QryTable->rowCount(), 5);
        // Ctrl+E on an empty list says so.
        s.RefreshList();
        f.prompter.messages.clear();
        s.Edit1->setFocus();
        QTest::keyClick(s.Edit1, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("此表为空，没有记录需要修改！")});
        s.hide();
    }

    void titleClicksAndColours()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        const int code = s.DBGridEh1->findColumn(QStringLiteral("F_Code"));
        const int mem = s.DBGridEh1->findColumn(QStringLiteral("F_Mem"));
        // The first click sorts by code as text, so "010" comes before "01A" ('0' sorts below 'A')
        // and "040" before "101". The second click sorts descending and the third ascending again,
        // which the column marker shows.
        s.DBGridEh1TitleClick(code);
        QCOMPARE(f.codes(s.QryTable), QStringList({QStringLiteral("010"), QStringLiteral("01A"), QStringLiteral("020"),
                                                   QStringLiteral("040"), QStringLiteral("101")}));
        s.DBGridEh1TitleClick(code);
        QCOMPARE(f.codes(s.QryTable).first(), QStringLiteral("101"));
        s.DBGridEh1TitleClick(code);
        QCOMPARE(f.codes(s.QryTable).first(), QStringLiteral("010"));
        QCOMPARE(s.DBGridEh1->columns()[code].marker, int(platform::GridColumn::Ascending));
        const QStringList before = f.codes(s.QryTable);
        // Each F_Mem is 备注 plus the code, so sorting by memo gives exactly the code order; only
        // the marker tells that the sort happened.
        s.DBGridEh1TitleClick(mem);
        QCOMPARE(s.DBGridEh1->columns()[mem].marker, int(platform::GridColumn::Ascending));
        QCOMPARE(f.codes(s.QryTable), before);

        // Stopped employees: only with "包含已离职", and drawn red.
        s.CheckBox2->setChecked(true);
        s.RefreshList();
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("030")));
        const int row = s.QryTable->recNo();
        QCOMPARE(s.DBGridEh1->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!s.DBGridEh1->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    }

    void layoutRoundTrip()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        {
            TfrmEmpMan s(*f.dm);
            s.FormShow();
            QCOMPARE(s.DBGridEh1->columns()[0].caption, QStringLiteral("编码"));
            TFrmDispFieldXZ chooser(s.DBGridEh1);
            // The chooser's list items are indexed like the grid's columns, so findColumn gives
            // the item to untick.
            chooser.CheckListBox1->item(s.DBGridEh1->findColumn(QStringLiteral("F_Phone")))->setCheckState(Qt::Unchecked);
            chooser.applyToGrid();
            s.DBGridEh1->moveColumn(1, 5); // 姓名 after 联系电话
            // N2Click asks before saving the grid settings; the queued OK confirms the save.
            f.prompter.answers.enqueue(MsgOk);
            s.N2Click();
            QCOMPARE(f.prompter.lastText(), QStringLiteral("真的要保存当前网格设置吗？"));
        }
        TfrmEmpMan again(*f.dm);
        again.FormShow();
        QStringList order;
        for (int c : again.DBGridEh1->visualOrder())
            order << again.DBGridEh1->columns()[c].fieldName;
        // Moving column 1 to 5 put F_Name after the phone column, and the reloaded layout keeps
        // that visual position. Hiding the phone column survives as well.
        QCOMPARE(order.indexOf(QStringLiteral("F_Name")), 5);
        QVERIFY(!again.DBGridEh1->columns()[again.DBGridEh1->findColumn(QStringLiteral("F_Phone"))].visible);
        // Saved under the lower-case key, found with capitals.
        platform::DBGrid other;
        // The layout is saved under the lower-case key but loaded here with capitals, and all 8
        // columns come back.
        LoadGridLayout(*f.dm, &other, QStringLiteral("EMPMAN"));
        QCOMPARE(other.columnCount(), 8);
        // A key without rows leaves the designed columns.
        platform::DBGrid untouched;
        untouched.setColumns({platform::GridColumn{QStringLiteral("F_X"), QStringLiteral("X")}});
        // A key with no stored rows leaves the grid's own single column untouched.
        LoadGridLayout(*f.dm, &untouched, QStringLiteral("nosuchkey"));
        QCOMPARE(untouched.columnCount(), 1);
        // Asked with a lower-case field name, ColumnCaption still finds the column's caption.
        QCOMPARE(ColumnCaption(again.DBGridEh1, QStringLiteral("f_bank")), QStringLiteral("工资卡号"));
    }

    // The cases cover code prefixes, not substrings: "01" matches 010 and 01A but not 101, and "
    // 10 " is trimmed to "10", which matches only 101. Names match by substring, with % and _
    // taken literally. Sex matches exactly. An empty department matches only the row whose
    // department is empty. The include box adds 030. Kind -1 means no filter: all five active
    // employees.
    void searchKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withStopped");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code prefix 01") << int(TfrmEmpMan::ByCode) << QStringLiteral("01") << false
                                        << QStringList({QStringLiteral("010"), QStringLiteral("01A")});
        QTest::newRow("code trimmed") << int(TfrmEmpMan::ByCode) << QStringLiteral("  10 ") << false
                                      << QStringList({QStringLiteral("101")});
        QTest::newRow("name contains") << int(TfrmEmpMan::ByName) << QStringLiteral("小") << false
                                       << QStringList({QStringLiteral("010")});
        QTest::newRow("percent is plain text") << int(TfrmEmpMan::ByName) << QStringLiteral("%") << false
                                               << QStringList({QStringLiteral("020")});
        QTest::newRow("underscore is plain text") << int(TfrmEmpMan::ByName) << QStringLiteral("_") << false
                                                  << QStringList({QStringLiteral("040")});
        QTest::newRow("sex equals") << int(TfrmEmpMan::BySex) << QStringLiteral("女") << false
                                    << QStringList({QStringLiteral("01A"), QStringLiteral("020")});
        QTest::newRow("empty department") << int(TfrmEmpMan::ByDept) << QString() << false
                                          << QStringList({QStringLiteral("020")});
        QTest::newRow("department with stopped") << int(TfrmEmpMan::ByDept) << QStringLiteral("包装车间") << true
                                                 << QStringList({QStringLiteral("030"), QStringLiteral("040")});
        QTest::newRow("nothing chosen") << -1 << QString() << false
                                        << QStringList({QStringLiteral("010"), QStringLiteral("01A"), QStringLiteral("020"),
                                                        QStringLiteral("040"), QStringLiteral("101")});
    }
    // The result is sorted before comparing, so only the set of codes is tested, not the screen's
    // order.
    void searchKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(bool, withStopped);
        QFETCH(QStringList, codes);
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        s.ComboBox1->setCurrentIndex(kind);
        // Code and name searches read the line edit; the other kinds read the combo box. It is
        // made editable so that any text, even an empty one, can be set.
        if (kind == TfrmEmpMan::ByCode || kind == TfrmEmpMan::ByName) {
            QVERIFY(s.Edit1->isVisibleTo(&s));
            s.Edit1->setText(value);
        } else if (kind >= 0) {
            QVERIFY(s.ComboBox2->isVisibleTo(&s));
            s.ComboBox2->setEditable(true);
            s.ComboBox2->setEditText(value);
        }
        s.CheckBox2->setChecked(withStopped);
        s.RefreshList();
        QStringList got = f.codes(s.QryTable);
        got.sort();
        QCOMPARE(got, codes);
    }

    // Saving with an empty code is refused. " 010 " clashes with an existing code once trimmed.
    // The name with quotes, a semicolon and a comment marker is expected back exactly as typed,
    // minus its outer spaces. The memo keeps its newline and its surrounding spaces.
    void editDialogSaves()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        TfrmEmpEdit add(*f.dm, TEditDialog::NewMode, s.QryTable);
        add.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("当前员工编号不能为空！"));
        add.edtcode->setText(QStringLiteral(" 010 ")); // the same number once trimmed
        add.Button1Click();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("员工编号重复，请重新输入！"));
        add.edtcode->setText(QStringLiteral(" 050 "));
        add.edtName->setText(QStringLiteral(" O'Brien; drop table t_employee -- "));
        add.Mem->setPlainText(QStringLiteral("  两行\n备注  "));
        add.Button1Click();
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Name from t_employee where F_Code = '050'")),
                 QStringLiteral("O'Brien; drop table t_employee --"));
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Mem from t_employee where F_Code = '050'")),
                 QStringLiteral("  两行\n备注  "));
        // After a save in new mode, the code box is cleared for the next entry, and the list sits
        // on the new row.
        QVERIFY(add.edtcode->text().isEmpty()); // ready for the next one
        QCOMPARE(s.QryTable->text(QStringLiteral("F_Code")), QStringLiteral("050"));

        // Edit without changing the number, then stop the employee.
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("01A")));
        // In edit mode the code is read-only. Ticking the stopped flag saves without any message,
        // and after a refresh the employee is gone because stopped rows are hidden.
        TfrmEmpEdit edit(*f.dm, TEditDialog::EditMode, s.QryTable);
        QCOMPARE(edit.edtName->text(), QStringLiteral("李四"));
        QVERIFY(edit.edtcode->isReadOnly());
        edit.cbFlag->setChecked(true);
        f.prompter.messages.clear();
        edit.Button1Click();
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        s.RefreshList();
        QVERIFY(!f.codes(s.QryTable).contains(QStringLiteral("01A")));
    }

    // A file that is not an image is ignored, leaving no picture and an empty path. Both pictures
    // are named face.png, and the test expects the file already in the images folder to be kept.
    // So 062 stores the same path, and the stored pixels stay red from 061's picture.
    void photos()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        QTemporaryDir src;
        QDir().mkpath(src.filePath(QStringLiteral("a")));
        QDir().mkpath(src.filePath(QStringLiteral("b")));
        QImage red(20, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(20, 20, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(red.save(src.filePath(QStringLiteral("a/face.png"))));
        QVERIFY(blue.save(src.filePath(QStringLiteral("b/face.png"))));
        QFile junk(src.filePath(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();

        TfrmEmpEdit add(*f.dm, TEditDialog::NewMode, s.QryTable);
        add.LoadPictureFrom(junk.fileName()); // ignored
        QVERIFY(!add.hasPicture());
        QVERIFY(add.photoPath().isEmpty());
        add.edtcode->setText(QStringLiteral("061"));
        add.LoadPictureFrom(src.filePath(QStringLiteral("a/face.png")));
        add.Button1Click();
        add.edtcode->setText(QStringLiteral("062"));
        add.LoadPictureFrom(src.filePath(QStringLiteral("b/face.png")));
        add.Button1Click();
        const QString stored = f.db.paths().imagesDir() + QStringLiteral("/face.png");
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_ImagePath from t_employee where F_Code = '062'")), stored);
        QImage kept(stored);
        QCOMPARE(kept.pixelColor(0, 0), QColor(Qt::red)); // the first picture's file stays

        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("061")));
        TfrmEmpEdit edit(*f.dm, TEditDialog::EditMode, s.QryTable);
        QVERIFY(edit.hasPicture());
        // Clearing the picture empties the row's F_ImagePath, but the file stays on disk.
        edit.ClearPicture();
        edit.Button1Click();
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_ImagePath from t_employee where F_Code = '061'")), QString());
        QVERIFY(QFile::exists(stored));
    }

    void deleteAsks()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        QVERIFY(s.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("101")));
        f.prompter.answers.enqueue(MsgCancel);
        s.tbDelClick();
        QCOMPARE(f.prompter.lastText(), QStringLiteral("真的要删除员工 \"张三\" 的资料吗？"));
        QCOMPARE(s.QryTable->rowCount(), 5);
        // With no answer queued, the prompt is expected to confirm. The row is deleted and the
        // status count drops to 4.
        s.tbDelClick();
        QCOMPARE(s.QryTable->rowCount(), 4);
        QCOMPARE(s.statusText(2), QStringLiteral("记录数：4"));
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from t_employee where F_Code = '101'")), 0);
    }

    // Pick runs the dialog modally. The zero-delay single shot fires inside that modal loop:
    // rejecting returns the value passed in, and a double-click returns the current row's code.
    // Only the five active employees are offered.
    void pickerPickMode()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        {
            TDlgEmpXz dlg(*f.dm);
            QTimer::singleShot(0, &dlg, [&] { dlg.reject(); });
            QCOMPARE(dlg.Pick(QStringLiteral("不存在")), QStringLiteral("不存在"));
        }
        {
            TDlgEmpXz dlg(*f.dm);
            QTimer::singleShot(0, &dlg, [&] {
                QCOMPARE(dlg.QryTable->rowCount(), 5); // stopped ones are not offered
                dlg.QryTable->Locate(QStringLiteral("F_Code"), QStringLiteral("101"));
                dlg.DBGridEh1DblClick();
            });
            QCOMPARE(dlg.Pick(QStringLiteral("x")), QStringLiteral("101"));
        }
        {
            // A search lists those who left too.
            TDlgEmpXz dlg(*f.dm);
            // PrepareList fills the dialog without running it. A search by partial department and
            // name then lists the stopped 030 as well.
            dlg.PrepareList();
            dlg.cbbDept->setEditText(QStringLiteral("包装"));
            dlg.edtName->setText(QStringLiteral("停"));
            dlg.BitBtn3Click();
            QCOMPARE(f.codes(dlg.QryTable), QStringList{QStringLiteral("030")});
        }
    }

    // 010 is already on the 202401 sheet, so only the other four active employees are offered.
    // Each double-click adds the current row and removes it from the list, so the second one takes
    // 020. The sheet ends with three rows, with the name copied as is and the wage columns zero or
    // empty.
    void pickerAddsToWageSheet()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        QVERIFY(f.dm->ExecStatement(QStringLiteral("insert into wg_salaryREC (F_Month, F_Code, F_Name) values ('202401', '010', '王小明')")));
        TDlgEmpXz dlg(*f.dm);
        QTimer::singleShot(0, &dlg, [&] {
            QCOMPARE(f.codes(dlg.QryTable), QStringList({QStringLiteral("01A"), QStringLiteral("020"), QStringLiteral("040"),
                                                         QStringLiteral("101")}));
            dlg.DBGridEh1DblClick(); // 01A
            dlg.DBGridEh1DblClick(); // then 020
            QCOMPARE(f.codes(dlg.QryTable), QStringList({QStringLiteral("040"), QStringLiteral("101")}));
            dlg.BitBtn1Click();
        });
        QCOMPARE(dlg.AddToWageSheet(QStringLiteral("202401")), int(QDialog::Accepted));
        QCOMPARE(f.dm->QueryInteger(QStringLiteral("select count(*) from wg_salaryREC where F_Month = '202401'")), 3);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Name from wg_salaryREC where F_Code = '020'")), QStringLiteral("赵%六"));
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_gz319 + F_gz100 + F_gz205 from wg_salaryREC where F_Code = '01A'")), 0.0);
        QVERIFY(f.dm->QueryString(QStringLiteral("select COALESCE(F_gzt00, '') from wg_salaryREC where F_Code = '01A'")).isEmpty());
    }

    // The queued input is the chosen file name. With no extension, .xls is added. An existing
    // upper-case .XLS is kept as it is. With file type 5 chosen, a .csv is written. Only the OK
    // answer to the follow-up question opens the file, which opened records.
    void exportAddsTheExtension()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        TfrmEmpMan s(*f.dm);
        s.FormShow();
        QTemporaryDir dir;
        f.prompter.inputs.enqueue(dir.filePath(QStringLiteral("员工")));
        f.prompter.answers.enqueue(MsgOk);
        ExportGrid(*f.dm, s.DBGridEh1, QStringLiteral("员工"), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("员工.xls"))));
        QCOMPARE(f.prompter.lastText(), QStringLiteral("导出 “员工.xls” 成功，打开该文件吗？"));
        QCOMPARE(f.prompter.opened, QStringList{dir.filePath(QStringLiteral("员工.xls"))});
        f.prompter.inputs.enqueue(dir.filePath(QStringLiteral("b.XLS")));
        f.prompter.answers.enqueue(MsgCancel);
        ExportGrid(*f.dm, s.DBGridEh1, QStringLiteral("b"), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.XLS"))));
        f.prompter.inputs.enqueue(dir.filePath(QStringLiteral("c")));
        f.prompter.fileTypes.enqueue(5);
        f.prompter.answers.enqueue(MsgCancel);
        ExportGrid(*f.dm, s.DBGridEh1, QStringLiteral("c"), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("c.csv"))));

        // Printing previews the register's template.
        s.tbPrintClick();
        QCOMPARE(f.prompter.shown, QStringList{QStringLiteral("打印预览 - frEmpMan")});
        s.tbsetClick();
        QCOMPARE(f.prompter.shown.last(), QStringLiteral("报表设计 - frEmpMan"));
    }
};

QTEST_MAIN(TestEmpMan)
#include "tst_empman.moc"
