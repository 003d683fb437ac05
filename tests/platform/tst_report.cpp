/*
 * Report-engine tests load XML templates from the fixture header and bind DataSets under the names
 * the templates use: frxDM for the master list and frxDD for the detail. They then call prepare
 * and inspect the laid-out result through textRows, pageCount and page(). Fixture opens a test
 * database through TestDb with a ScriptedPrompter, inserts twelve salary rows over three
 * departments and opens a list ordered by department. Tests that need the database check
 * REQUIRE_DB first. The call order is setTemplate, bind, optional providers, then prepare, and
 * layout or export calls come after prepare.
 */
#include "platform/data/DataSet.h"
#include "platform/data/Money.h"
#include "platform/report/ReportEngine.h"
#include "tests/platform/report_fixtures.h"
#include "tests/support/TestDb.h"

#include <QTemporaryDir>
#include <QTest>

using report::ReportEngine;
using report::ReportTemplate;

namespace {

// A list of 3 departments x 4 employees with amounts; products and processes
// for master-detail.
struct Fixture
{
    // Members are built in declaration order and destroyed in reverse. The destructor body deletes
    // list first, then dm goes, and the database handle is destroyed last.
    TestDb db;
    ScriptedPrompter prompter;
    std::unique_ptr<TdmData> dm;
    platform::DataSet *list = nullptr;
    Fixture()
    {
        // If the database cannot be opened, dm stays null and list stays nullptr. The tests guard
        // against this with REQUIRE_DB before touching either.
        dm = db.open(prompter);
        if (!dm)
            return;
        const char *depts[] = {"包装", "裁剪", "缝制"};
        for (int d = 0; d < 3; ++d) {
            // Codes run from 00 to 23 and names follow them. Amounts are 100.25 × (i+1), which
            // gives 100.25, 200.5, 300.75 and 401: 1002.5 per department and 3007.5 in all.
            for (int i = 0; i < 4; ++i)
                dm->ExecStatement(QStringLiteral("insert into wg_salaryREC (F_Month, F_Code, F_Name, F_Dept, F_gz115) "
                                                 "values ('202401', :c, :n, :d, :a)"),
                                  {{QStringLiteral("c"), QStringLiteral("%1%2").arg(d).arg(i)},
                                   {QStringLiteral("n"), QStringLiteral("员工%1%2").arg(d).arg(i)},
                                   {QStringLiteral("d"), QString::fromUtf8(depts[d])},
                                   {QStringLiteral("a"), 100.25 * (i + 1)}});
        }
        list = new platform::DataSet(dm->db());
        // Ordering by department, then code keeps each department's rows together, which the group
        // bands rely on.
        list->open(QStringLiteral("select * from wg_salaryREC order by F_Dept, F_Code"));
    }
    ~Fixture() { delete list; }
};

// A template that fails to parse is returned default-constructed with only a warning. The failure
// therefore surfaces in the test's later assertions.
ReportTemplate parse(const QByteArray &xml)
{
    ReportTemplate t;
    QString error;
    if (!ReportTemplate::fromXml(xml, &t, &error))
        qWarning() << error;
    return t;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The function is registered once, before any test, so templates can call it by name.
        // a.value(0) yields an invalid QVariant when no argument is passed, which converts to 0.
        ReportEngine::registerFunction(QStringLiteral("MoneyMinToBig"),
                                       [](const QVariantList &a) { return MoneyToCapitals(a.value(0).toDouble()); });
    }

    void bandOrderGroupsAndSums()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        ReportEngine e;
        e.setTemplate(parse(kXml0));
        e.bind(QStringLiteral("frxDM"), f.list);
        e.setVariableProvider([](const QString &name, QVariant *v) {
            // Returning false for other names leaves them to the engine's own lookup.
            if (name != QLatin1String("memoDate"))
                return false;
            *v = QStringLiteral("2024年1月");
            return true;
        });
        QString error;
        QVERIFY2(e.prepare(&error), qPrintable(error));
        const QList<QStringList> rows = e.textRows();
        QCOMPARE(e.pageCount(), 1);
        QCOMPARE(rows[0], QStringList{QStringLiteral("标题 2024年1月")});
        QCOMPARE(rows[1], QStringList{QStringLiteral("页眉")});
        QCOMPARE(rows[2], QStringList({QStringLiteral("姓名"), QStringLiteral("实发")}));
        // Department order is the back end's collation; the list decides it.
        const int dept = f.list->fieldIndex(QStringLiteral("F_Dept"));
        // The department name is read from the list's first row, not written as a literal, because
        // the back end's collation decides which department comes first.
        QCOMPARE(rows[3], QStringList{QStringLiteral("部门 ") + f.list->value(0, dept).toString()});
        QCOMPARE(rows[4], QStringList({QStringLiteral("1 ") + f.list->value(0, f.list->fieldIndex(QStringLiteral("F_Name"))).toString(),
                                       QStringLiteral("100.25")}));
        // Rows 3 to 7 are the first group header and its four data rows. Row 8 is its footer, with
        // count 4 and 1002.50 (100.25 + 200.5 + 300.75 + 401) in grouped format.
        QCOMPARE(rows[8], QStringList({QStringLiteral("小计 4"), QStringLiteral("1,002.50")}));
        QCOMPARE(rows[9], QStringList{QStringLiteral("部门 ") + f.list->value(4, dept).toString()});
        // 3 x (header, 4 rows, footer) after the three heads, then summary and footer.
        QCOMPARE(rows.size(), 3 + 18 + 2);
        // The total is printed plainly as 3007.5 and again in capitals through MoneyMinToBig.
        QCOMPARE(rows[21], QStringList({QStringLiteral("合计"), QStringLiteral("3007.5 叁千零佰零拾柒元伍角零分")}));
        QCOMPARE(rows[22], QStringList{QStringLiteral("第1页 共1页")});
    }

    void pageBreaksRepeatHeaders()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        ReportEngine e;
        // A 60 mm page holds the headers and a few rows.
        e.setTemplate(parse(kXml1));
        e.bind(QStringLiteral("frxDM"), f.list);
        QVERIFY(e.prepare(nullptr));
        // layoutPages(1) returns false while pages remain to be laid out. layoutAll then finishes
        // the rest before pages are counted.
        QVERIFY(!e.layoutPages(1)); // a long report hands out its first page early
        QVERIFY(e.pageCount() >= 1);
        e.layoutAll();
        const int pages = e.pageCount();
        QVERIFY(pages >= 3);
        const QList<QStringList> rows = e.textRows();
        // The column header repeats on every page, while the title appears only once.
        QCOMPARE(rows.count(QStringList{QStringLiteral("列头")}), pages);
        QCOMPARE(rows.count(QStringList{QStringLiteral("标题")}), 1);
        QCOMPARE(rows.last(), QStringList{QStringLiteral("%1/%1").arg(pages)});
        int dataRows = 0;
        for (const QStringList &r : rows)
            dataRows += r.size() == 1 && r[0].size() == 2 && r[0][0].isDigit() ? 1 : 0;
        QCOMPARE(dataRows, 12);
        // Nothing runs past the footer.
        for (int p = 0; p < pages; ++p) {
            // The 0.01 mm over 55 absorbs floating-point error in the item rectangles.
            for (const report::RenderedItem &i : e.page(p).items)
                QVERIFY(i.rect.bottom() <= 55.01);
        }
    }

    // Master-detail: goods lists each product name once and processes holds every process row. The
    // engine must print each product followed only by its own processes.
    void masterDetail()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        for (const char *sql : {"insert into wg_WorkingProduct (F_GoodName, F_gxCode, F_Name, F_Price) values ('衬衫', '01', '裁片', 0.35)",
                                "insert into wg_WorkingProduct (F_GoodName, F_gxCode, F_Name, F_Price) values ('衬衫', '02', '上领', 0.6)",
                                "insert into wg_WorkingProduct (F_GoodName, F_gxCode, F_Name, F_Price) values ('长裤', '01', '裁片', 0.3)"})
            QVERIFY(f.dm->ExecStatement(QString::fromUtf8(sql)));
        platform::DataSet goods(f.dm->db()), processes(f.dm->db());
        QVERIFY(goods.open(QStringLiteral("select distinct F_GoodName from wg_WorkingProduct order by F_GoodName")));
        QVERIFY(processes.open(QStringLiteral("select * from wg_WorkingProduct order by F_gxCode")));
        ReportEngine e;
        e.setTemplate(parse(kXml2));
        e.bind(QStringLiteral("frxDM"), &goods);
        e.bind(QStringLiteral("frxDD"), &processes);
        QVERIFY(e.prepare(nullptr));
        const QList<QStringList> rows = e.textRows();
        QStringList flat;
        for (const QStringList &r : rows)
            flat << r.join(QLatin1Char('|'));
        // Product order follows the collation of the back end; each product's
        // processes follow it.
        const int shirt = int(flat.indexOf(QStringLiteral("产品 衬衫")));
        QVERIFY(shirt >= 0);
        QCOMPARE(flat.mid(shirt + 1, 2), QStringList({QStringLiteral("01 裁片|0.35"), QStringLiteral("02 上领|0.60")}));
        const int trousers = int(flat.indexOf(QStringLiteral("产品 长裤")));
        QCOMPARE(flat.value(trousers + 1), QStringLiteral("01 裁片|0.30"));
        // Two product rows plus three process rows. The price 0.6 is expected as 0.60, so prices
        // are printed with two decimals.
        QCOMPARE(flat.size(), 5);
    }

    void emptyMissingAndMalformed()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        platform::DataSet empty(f.dm->db());
        // The table is left empty by the fixture. The header and summary must still print, with a
        // count of 0 and a sum of 0.
        QVERIFY(empty.open(QStringLiteral("select * from t_employee")));
        ReportEngine e;
        e.setTemplate(parse(kXml3));
        e.bind(QStringLiteral("frxDM"), &empty);
        QVERIFY(e.prepare(nullptr));
        QCOMPARE(e.textRows(), QList<QStringList>({{QStringLiteral("列头")}, {QStringLiteral("共 0 人 0")}}));

        QTemporaryDir dir;
        ReportTemplate t;
        QString error;
        QVERIFY(!ReportTemplate::load(dir.filePath(QStringLiteral("nothing.xml")), &t, &error));
        QFile bad(dir.filePath(QStringLiteral("frBad.xml")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("<report name=\"frBad\">\n<band type=\"MasterData\" height=\"5\">\n<text x=\"0\">[F_Code]\n</band>\n</report>\n");
        bad.close();
        QVERIFY(!ReportTemplate::load(bad.fileName(), &t, &error));
        QVERIFY2(error.contains(QStringLiteral("frBad.xml")) && error.contains(QStringLiteral("第 4 行")), qPrintable(error));
        // An unknown band type is rejected, and its name appears in the error.
        QVERIFY(!ReportTemplate::fromXml("<report><band type=\"Nonsense\"/></report>", &t, &error));
        QVERIFY(error.contains(QStringLiteral("Nonsense")));
        // An expression outside the language is named.
        ReportEngine e2;
        e2.setTemplate(parse(kXml4));
        // The template's expression cannot be parsed, and prepare fails with the offending text in
        // the error.
        QVERIFY(!e2.prepare(&error));
        QVERIFY(error.contains(QStringLiteral("F_Code +")));
    }

    void saveLoadRoundTrip()
    {
        // This test needs no database, because it only parses and writes the template.
        ReportTemplate t = parse(kXml5);
        QVERIFY(t.landscape);
        QCOMPARE(t.bands[0].objects.size(), 3);
        ReportTemplate again;
        QString error;
        QVERIFY2(ReportTemplate::fromXml(t.toXml(), &again, &error), qPrintable(error));
        // The reparsed template must equal the original and serialise to identical XML, so toXml
        // has to be stable.
        QVERIFY(again == t);
        QCOMPARE(again.toXml(), t.toXml());
    }

    void exports()
    {
        Fixture f;
        REQUIRE_DB(f.db);
        ReportEngine e;
        e.setTemplate(parse(kXml6));
        e.bind(QStringLiteral("frxDM"), f.list);
        QVERIFY(e.prepare(nullptr));
        QTemporaryDir dir;
        QString error;
        // The PDF size check only rules out an empty or near-empty file; it does not inspect the
        // content.
        QVERIFY(e.exportPdf(dir.filePath(QStringLiteral("r.pdf")), &error));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("r.pdf"))).size() > 1000);
        QVERIFY(e.exportPng(dir.filePath(QStringLiteral("r.png")), &error));
        QVERIFY(!QImage(dir.filePath(QStringLiteral("r.png"))).isNull());
        QVERIFY(e.exportHtml(dir.filePath(QStringLiteral("r.htm")), &error));
        QFile h(dir.filePath(QStringLiteral("r.htm")));
        QVERIFY(h.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(h.readAll()).contains(QStringLiteral("员工01")));
        QVERIFY(e.exportCsv(dir.filePath(QStringLiteral("r.csv")), &error));
        QFile c(dir.filePath(QStringLiteral("r.csv")));
        QVERIFY(c.open(QIODevice::ReadOnly));
        // Employee 01 has 100.25 × 2 = 200.5, which the CSV writes with the money format right
        // after the name.
        QVERIFY(QString::fromUtf8(c.readAll()).contains(QStringLiteral("员工01,￥200.50")));
        QVERIFY(e.exportText(dir.filePath(QStringLiteral("r.txt")), &error));
    }
};

// QTEST_MAIN runs every private slot in order. The moc include is needed for the Q_OBJECT class
// declared here.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
