/*
 * Tests platform::DataSet, a cursor over a query result that tracks at-beginning and at-end flags
 * and edits rows in memory. Edits reach the table named by setBaseTable either at once on Post or,
 * in batch mode, only when applyUpdates runs. Each test opens a fresh Fixture database with four
 * employees inserted out of code order. Further tests cover case-blind field names, field-change
 * callbacks, stable sorting that keeps the current record, and reopen.
 */
#include "platform/data/DataSet.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QTest>

using platform::DataSet;

namespace {

// Inserts the employees in the order 003, 001, 002, 010. Only 002 has F_Flag 1, and 010 has an
// empty department; the sort test relies on both facts.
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
        const char *rows[][4] = {{"003", "王五", "缝制车间", "0"}, {"001", "张三", "裁剪车间", "0"},
                                 {"002", "李四", "裁剪车间", "1"}, {"010", "赵六", "", "0"}};
        for (const auto &r : rows)
            dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Dept, F_Flag) values (:c, :n, :d, :f)"),
                              {{QStringLiteral("c"), QString::fromUtf8(r[0])}, {QStringLiteral("n"), QString::fromUtf8(r[1])},
                               {QStringLiteral("d"), QString::fromUtf8(r[2])}, {QStringLiteral("f"), QString::fromUtf8(r[3]).toInt()}});
    }
    // Pastes the where text into the SQL as it stands; the default "1=1" counts every employee.
    qint64 count(const QString &where = QStringLiteral("1=1"))
    {
        return dm->QueryInteger(QStringLiteral("select count(*) from t_employee where ") + where);
    }
};

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    void cursorFlags()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        DataSet ds(f.dm->db());
        QVERIFY(ds.open(QStringLiteral("select * from t_employee order by F_Code")));
        QCOMPARE(ds.rowCount(), 4);
        QVERIFY(ds.bof());
        QVERIFY(!ds.eof());
        QCOMPARE(ds.text(QStringLiteral("f_code")), QStringLiteral("001")); // any letter case
        ds.Prior(); // back from the first row: stays, at-beginning
        QCOMPARE(ds.recNo(), 0);
        QVERIFY(ds.bof());
        ds.Next();
        QCOMPARE(ds.recNo(), 1);
        QVERIFY(!ds.bof() && !ds.eof());
        ds.Last();
        QVERIFY(ds.eof());
        ds.Next(); // forward from the last row: stays
        QCOMPARE(ds.recNo(), 3);
        QVERIFY(ds.eof());
        ds.setRecNo(1); // moving in the grid clears both
        QVERIFY(!ds.bof() && !ds.eof());

        // An empty result sets both flags and puts recNo at -1.
        QVERIFY(ds.open(QStringLiteral("select * from t_employee where F_Code = 'none'")));
        QVERIFY(ds.bof() && ds.eof());
        QCOMPARE(ds.recNo(), -1);
        // A failing open returns false and leaves the set closed, even though the previous open
        // succeeded.
        QVERIFY(!ds.open(QStringLiteral("select * from nowhere")));
        QVERIFY(!ds.isOpen());
    }

    void editPostCancelDelete()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        DataSet ds(f.dm->db());
        ds.setBaseTable(QStringLiteral("t_employee"));
        QVERIFY(ds.open(QStringLiteral("select * from t_employee order by F_Code")));
        ds.Edit();
        ds.setValue(QStringLiteral("F_Name"), QStringLiteral("张三丰"));
        // Cancel after Edit restores the original value.
        ds.Cancel();
        QCOMPARE(ds.text(QStringLiteral("F_Name")), QStringLiteral("张三"));
        // setValue without an Edit call still starts editing, since the Post below writes the
        // value.
        ds.setValue(QStringLiteral("F_Name"), QStringLiteral("张三丰"));
        QString error;
        QVERIFY2(ds.Post(&error), qPrintable(error));
        QCOMPARE(f.count(QStringLiteral("F_Name = '张三丰'")), 1);

        ds.Append();
        ds.setValue(QStringLiteral("F_Code"), QStringLiteral("099"));
        // The quote, percent and underscore are read back below, to check that the stored value
        // matches the text exactly.
        ds.setValue(QStringLiteral("F_Name"), QStringLiteral("新人'%_"));
        QVERIFY2(ds.Post(&error), qPrintable(error));
        QVERIFY(ds.id() > 0);
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_Name from t_employee where F_ID = :i"), {{QStringLiteral("i"), ds.id()}}),
                 QStringLiteral("新人'%_"));
        ds.Append();
        ds.Cancel(); // an unposted new row just goes
        // Four seeded rows plus the posted 099; the cancelled append left no row.
        QCOMPARE(ds.rowCount(), 5);

        QVERIFY(ds.Locate(QStringLiteral("F_Code"), QStringLiteral("002")));
        QVERIFY(ds.Delete(&error));
        QCOMPARE(ds.rowCount(), 4);
        QCOMPARE(f.count(QStringLiteral("F_Code = '002'")), 0);

        // Leaving an edited row writes it.
        ds.First();
        ds.setValue(QStringLiteral("F_Dept"), QStringLiteral("包装车间"));
        // Moving off the edited row posts it to the database.
        ds.Next();
        QCOMPARE(f.count(QStringLiteral("F_Dept = '包装车间'")), 1);
    }

    // In batch mode, edits, deletes and appends are held in the set until applyUpdates writes
    // them, or cancelUpdates discards them.
    void batchModeAppliesInOneTransaction()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        DataSet ds(f.dm->db());
        ds.setBaseTable(QStringLiteral("t_employee"));
        ds.setBatchMode(true);
        QVERIFY(ds.open(QStringLiteral("select * from t_employee order by F_Code")));
        ds.setValue(QStringLiteral("F_Name"), QStringLiteral("改名"));
        // Moving on from the renamed first row (001) and deleting the second (002) are both held
        // in the set.
        ds.Next();
        QVERIFY(ds.Delete());
        ds.Append();
        ds.setValue(QStringLiteral("F_Code"), QStringLiteral("100"));
        QVERIFY(ds.Post());
        QVERIFY(ds.hasPendingUpdates());
        QCOMPARE(f.count(), 4); // nothing written yet
        QVERIFY(ds.applyUpdates());
        // 4 − 1 deleted + 1 appended = 4.
        QCOMPARE(f.count(), 4);
        QCOMPARE(f.count(QStringLiteral("F_Name = '改名'")), 1);
        QCOMPARE(f.count(QStringLiteral("F_Code = '100'")), 1);
        QVERIFY(!ds.hasPendingUpdates());

        ds.First();
        ds.setValue(QStringLiteral("F_Name"), QStringLiteral("不要"));
        ds.Post();
        // Drops the unapplied rename and restores the row to its last applied value, 改名.
        ds.cancelUpdates();
        QCOMPARE(f.count(QStringLiteral("F_Name = '不要'")), 0);
        QCOMPARE(ds.text(QStringLiteral("F_Name")), QStringLiteral("改名"));
    }

    void viewWritesToItsBaseTable()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        QVERIFY(f.dm->ExecStatement(QStringLiteral(
            "insert into wg_WorkingProduct (F_Code, F_Name, F_GoodName, F_gxCode, F_Price) values ('衬衫01', '裁片', '衬衫', '01', 1.25)")));
        // Inserts one record tied to the product through insert … select on its F_ID.
        QVERIFY(f.dm->ExecStatement(QStringLiteral(
            "insert into wg_ShengChanRec (F_datetime, F_EmpCode, F_gxID, F_price, F_amount, F_totalprice) "
            "select '2024-01-05', '001', F_ID, 1.25, 40, 50 from wg_WorkingProduct")));
        DataSet ds(f.dm->db());
        ds.setBaseTable(QStringLiteral("wg_ShengChanRec"));
        // Reads from the ShengChanRec view, which carries the product's name, while posts go to
        // wg_ShengChanRec.
        QVERIFY(ds.open(QStringLiteral("select * from ShengChanRec")));
        QCOMPARE(ds.text(QStringLiteral("F_goodName")), QStringLiteral("衬衫"));
        ds.setValue(QStringLiteral("F_price"), 1.5);
        ds.setValue(QStringLiteral("F_totalprice"), 60.0);
        QString error;
        QVERIFY2(ds.Post(&error), qPrintable(error));
        QCOMPARE(f.dm->QueryFloat(QStringLiteral("select F_totalprice from wg_ShengChanRec")), 60.0);
        // The product row reached through the view is left unchanged.
        QCOMPARE(f.dm->QueryString(QStringLiteral("select F_GoodName from wg_WorkingProduct")), QStringLiteral("衬衫"));
    }

    void fieldChangeHandlers()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        DataSet ds(f.dm->db());
        QVERIFY(ds.open(QStringLiteral("select F_ID, F_Code, F_Name from t_employee order by F_Code")));
        int calls = 0;
        // Registered as "f_code" yet fired by setValue("F_Code"), so field names match regardless
        // of letter case. The handler sees the new value, and its own write to F_Name fires
        // nothing, since no handler watches that field.
        ds.onFieldChange(QStringLiteral("f_code"), [&](DataSet &d, const QString &) {
            ++calls;
            d.setValue(QStringLiteral("F_Name"), QStringLiteral("由编号 ") + d.text(QStringLiteral("F_Code")));
        });
        ds.setValue(QStringLiteral("F_Code"), QStringLiteral("777"));
        QCOMPARE(calls, 1);
        QCOMPARE(ds.text(QStringLiteral("F_Name")), QStringLiteral("由编号 777"));
        ds.setValue(QStringLiteral("F_Code"), QStringLiteral("777")); // unchanged: no call
        QCOMPARE(calls, 1);
    }

    void sortKeepsTheCurrentRecord()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        DataSet ds(f.dm->db());
        QVERIFY(ds.open(QStringLiteral("select * from t_employee order by F_Code")));
        QVERIFY(ds.Locate(QStringLiteral("F_Code"), QStringLiteral("003")));
        // Descending text order puts "010" first, and the cursor follows record 003 to its new
        // row.
        ds.sort(QStringLiteral("F_Code"), false);
        QStringList codes;
        for (int r = 0; r < ds.rowCount(); ++r)
            codes << ds.value(r, ds.fieldIndex(QStringLiteral("F_Code"))).toString();
        QCOMPARE(codes, QStringList({QStringLiteral("010"), QStringLiteral("003"), QStringLiteral("002"), QStringLiteral("001")}));
        QCOMPARE(ds.text(QStringLiteral("F_Code")), QStringLiteral("003"));
        // Stable ascending sort of the prior order 010, 003, 002, 001 by flags 0, 0, 1, 0 gives
        // 010, 003, 001, 002.
        ds.sort(QStringLiteral("F_Flag"), true); // numbers; ties keep their order
        QCOMPARE(ds.value(ds.rowCount() - 1, ds.fieldIndex(QStringLiteral("F_Code"))).toString(), QStringLiteral("002"));
        QCOMPARE(ds.value(0, ds.fieldIndex(QStringLiteral("F_Code"))).toString(), QStringLiteral("010"));

        // Reopening keeps the record, not the position.
        QVERIFY(ds.Locate(QStringLiteral("F_Code"), QStringLiteral("001")));
        // The query orders by F_Code, so 001 moves from row 2 back to row 0, yet remains the
        // current record.
        QVERIFY(ds.reopen(true));
        QCOMPARE(ds.text(QStringLiteral("F_Code")), QStringLiteral("001"));
    }
};

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
