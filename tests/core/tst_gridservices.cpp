/*
 * Exercises the grid helpers in two parts: the period caption built from two optional date
 * editors, and a grid over a 128-row month table. That grid is summed in its footer, painted
 * across printer pages, turned into a header-and-numeric-flag table, and exported to a workbook.
 * The export runs through a ScriptedPrompter, which records each file opened for the user and
 * every message shown. This lets the test check both the normal export and the case where files
 * cannot be opened.
 */
#include "core/GridServices.h"
#include "core/PubUnit.h"
#include "platform/sheet/SheetWriters.h"
#include "platform/widgets/Widgets.h"
#include "tests/support/TestDb.h"

#include <QPrinter>
#include <QTest>

class TestGridServices : public QObject
{
    Q_OBJECT

private slots:
    // An unchecked editor marks an open end: 启用系统 replaces the start date and 记帐最后一天 replaces the
    // end date. An empty or all-blank prefix falls back to 统计, as the first and third rows show.
    void periodText_data()
    {
        QTest::addColumn<bool>("fromOn");
        QTest::addColumn<bool>("toOn");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::newRow("both dates") << true << true << QString() << QStringLiteral("统计日期：自 2024年01月01日 至 2024年01月31日");
        QTest::newRow("open start") << false << true << QStringLiteral("生产") << QStringLiteral("生产日期：自 启用系统 至 2024年01月31日");
        QTest::newRow("open end") << true << false << QStringLiteral("  ") << QStringLiteral("统计日期：自 2024年01月01日 至 记帐最后一天");
    }
    void periodText()
    {
        QFETCH(bool, fromOn);
        QFETCH(bool, toOn);
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        platform::DateCheckEdit from, to;
        from.setDate(QDate(2024, 1, 1));
        to.setDate(QDate(2024, 1, 31));
        from.setChecked(fromOn);
        to.setChecked(toOn);
        QCOMPARE(PeriodText(&from, &to, prefix), text);
    }

    void gridPrintAndWorkbook()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        // Inserts 128 months, enough rows to spill over several printed pages; F_TableName runs
        // from 200001 to 200128 and F_Year from 2000 to 2127.
        for (int i = 0; i < 128; ++i)
            QVERIFY(dm->ExecStatement(QStringLiteral("insert into wg_Month (F_TableName, F_Year) values (:m, :y)"),
                                      {{QStringLiteral("m"), QString::number(200001 + i)}, {QStringLiteral("y"), 2000 + i}}));
        platform::DataSet ds(dm->db());
        QVERIFY(ds.open(QStringLiteral("select F_ID, F_TableName, F_Year from wg_Month order by F_ID")));
        QCOMPARE(ds.rowCount(), 128);
        platform::DBGrid grid;
        grid.setDataSet(&ds);
        platform::GridColumn a{QStringLiteral("F_TableName"), QStringLiteral("月份")};
        platform::GridColumn b{QStringLiteral("F_Year"), QStringLiteral("年度")};
        b.footerType = platform::GridColumn::Sum;
        b.displayFormat = QStringLiteral(",0");
        grid.setColumns({a, b});
        grid.setFooterVisible(true);
        QCOMPARE(grid.footerText(1), QStringLiteral("264,128")); // 128 x 2000 + 0 + ... + 127

        // Many rows run over several pages, each with its column titles.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("g.pdf")));
        const int pages = PaintGridPages(&printer, &grid, QStringLiteral("工资月份"), QStringLiteral("表头"), QStringLiteral("date"), 1);
        // Only a lower bound is checked, so the exact page count is not pinned down; the count is
        // printed if the check fails.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        // The whole grid, hidden columns too, into a workbook opened for the user.
        grid.setColumnVisible(0, false);
        // Column 0 was hidden just before, yet GridTable called with false still lists 月份.
        // numeric[1] marks the summed year column as a number.
        const SheetTable table = GridTable(&grid, false);
        QCOMPARE(table.headers, QStringList({QStringLiteral("月份"), QStringLiteral("年度")}));
        QVERIFY(table.numeric[1]);
        ExportGridToExcel(*dm, &grid, QStringLiteral("工资月份"));
        QCOMPARE(p.opened.size(), 1);
        QVERIFY(p.opened[0].endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFile::exists(p.opened[0]));
        QFile::remove(p.opened[0]);
        // When files can no longer be opened, the export reports that Excel is missing, and the
        // path it tried is still recorded in opened and removed afterwards.
        p.canOpenFiles = false;
        ExportGridToExcel(*dm, &grid, QStringLiteral("工资月份"));
        QCOMPARE(p.lastText(), QStringLiteral("系统中的MS Excel软件没有安装或安装不正确！"));
        QFile::remove(p.opened.last());
    }
};

QTEST_MAIN(TestGridServices)
#include "tst_gridservices.moc"
