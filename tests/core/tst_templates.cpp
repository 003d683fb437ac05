// Every shipped template, laid out over data shaped like its screen's list
// (the demonstration factory), rendered to PDF; and opened, saved and read
// back by the designer unchanged.
#include "core/ReportServices.h"
#include "platform/data/DataSet.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "schema/DemoData.h"
#include "tests/support/TestDb.h"

#include <QDir>
#include <QTest>

namespace {

// The list each template is printed from.
QString listFor(const QString &name)
{
    // Maps a template's base name to the query its screen prints from. Queries containing :from
    // get a cutoff twenty days back, bound at the list open below. A name that is neither in this
    // table nor starts with frEnter gets an empty string from value().
    static const QHash<QString, QString> lists = {
        {QStringLiteral("frEmpMan"), QStringLiteral("select * from t_employee order by F_Code")},
        {QStringLiteral("frGongXuLeiBiao"), QStringLiteral("select F_GoodName from wg_WorkingProduct group by F_GoodName order by F_GoodName")},
        {QStringLiteral("frSCJJcountGL"), QStringLiteral("select * from ShengChanRec where F_datetime >= :from order by F_datetime, F_EmpCode")},
        {QStringLiteral("frGongzixiangmu"), QStringLiteral("select * from Sys_wgcols where F_tblName = 'sys' and F_Flag = 1 order by F_Order")},
        {QStringLiteral("frMonthWageGL"), QStringLiteral("select * from wg_salaryREC order by F_Code")},
        {QStringLiteral("frMonthWageGL1"), QStringLiteral("select * from wg_salaryREC order by F_Code")},
        {QStringLiteral("frGZHSdetailTj"), QStringLiteral("select * from wg_salaryREC order by F_Month, F_Code")},
        {QStringLiteral("frSCJJdetailTj"), QStringLiteral("select * from tempShengChanREC order by F_datetime")},
        {QStringLiteral("frSCJJtotalTJ"), QStringLiteral("select * from tempShengChanREC order by F_dept, F_empCode")},
        {QStringLiteral("frGZHStotalTj"), QStringLiteral("select * from tempGZHS order by F_code")},
        {QStringLiteral("frYGNBtotalTj"), QStringLiteral("select * from tempGZNB order by F_code")},
        {QStringLiteral("frBMNBtotalTj"), QStringLiteral("select * from tempGZNB order by F_code")},
    };
    // Checked before the table, so every template whose name starts with frEnter shares the one
    // enter/out list and needs no entry of its own.
    if (name.startsWith(QLatin1String("frEnter")))
        return QStringLiteral("select * from wg_EnterOut order by F_MakeDate");
    return lists.value(name);
}

// Fills the scratch tables that some templates print from. The tables must exist before the
// inserts run, and the && chain stops at the first failing statement and returns false. Some
// columns are derived: a salary row with F_gz116 of 3000 gives F_sfPrice 2900 and F_wfPrice 100.
// F_HJprice is the sum of F_gz116, F_gz200 and F_gz205.
bool fillScratch(TdmData &dm)
{
    for (const char *t : {"tempShengChanREC", "tempGZHS", "tempGZNB"})
        if (!dm.EnsureScratchTable(QString::fromLatin1(t)))
            return false;
    // Production rows are joined to their process through F_gxID = F_ID and limited to the same
    // twenty-day cutoff the lists use. The last insert gives the frEnter templates rows, taken
    // only from employees whose code sorts below '1010' as text.
    return dm.ExecStatement(QStringLiteral(
               "insert into tempShengChanREC (F_datetime, F_empCode, F_empName, F_dept, F_goodName, F_gxcode, F_Name, F_Amount, F_Price, F_totalprice, F_mem, F_flag) "
               "select s.F_datetime, s.F_EmpCode, s.F_EmpName, s.F_dept, p.F_GoodName, p.F_gxCode, p.F_Name, s.F_amount, s.F_price, s.F_totalprice, '', 0 "
               "from wg_ShengChanRec s join wg_WorkingProduct p on p.F_ID = s.F_gxID where s.F_datetime >= :from"),
                            {{QStringLiteral("from"), QDate::currentDate().addDays(-20).toString(Qt::ISODate)}})
        && dm.ExecStatement(QStringLiteral("insert into tempGZHS (F_code, F_name, F_dept, F_bank, F_yfPrice, F_sfPrice, F_wfPrice) "
                                           "select F_Code, F_Name, F_Dept, F_Bank, F_gz116, F_gz116 - 100, 100 from wg_salaryREC"))
        && dm.ExecStatement(QStringLiteral("insert into tempGZNB (F_code, F_name, F_dept, F_m1, F_m2, F_m11, F_HJprice, F_flag) "
                                           "select F_Code, F_Name, F_Dept, F_gz116, F_gz200, F_gz205, F_gz116 + F_gz200 + F_gz205, 0 from wg_salaryREC"))
        && dm.ExecStatement(QStringLiteral("insert into wg_EnterOut (F_Code, F_Name, F_Itemcode, F_ItemName, F_Type, F_MakeDate, F_Maker, F_OperName, F_OperFlag, F_Price, F_Mem) "
                                           "select F_Code, F_Name, 'f_gz300', '伙食费', '食堂', '2024-05-06', '王会计', 'admin', -1, 150.5, '五月伙食' from t_employee where F_Code < '1010'"));
}

} // namespace

// Each slot is a separate case. The rendering case and the report-service case need the test
// database; the two designer cases work only on template files.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Seeds the demonstration data and the scratch tables, then lays out every shipped template
    // over its screen's list and exports it to PDF. Every template has to pass the checks for a
    // non-empty list, a successful prepare and export, at least one page, and nothing placed
    // outside the paper.
    void everyTemplateRenders()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        QString error;
        QVERIFY2(DemoData::fill(dm->db(), QDate::currentDate(), &error), qPrintable(error));
        QVERIFY(fillScratch(*dm));
        // Registered once before the loop, so each engine.prepare below runs with the report
        // functions already in place.
        RegisterReportFunctions();
        const QDir qr(dm->paths().reportDir());
        const QStringList files = qr.entryList({QStringLiteral("*.xml")}, QDir::Files);
        // Pins the shipped set. Adding or removing a template XML fails here until this count
        // changes, and a new name also needs a list in listFor.
        QCOMPARE(files.size(), 17);
        QTemporaryDir out;
        // When the variable is set, the PDFs are written there instead of into the temporary
        // directory, which disappears at the end of the test.
        const QString keep = qEnvironmentVariable("PAYROLL_KEEP_REPORTS"); // to look at the PDFs
        for (const QString &file : files) {
            // completeBaseName drops the .xml, so the name matches the keys of listFor and the
            // name checks below.
            const QString name = QFileInfo(file).completeBaseName();
            report::ReportTemplate tpl;
            QVERIFY2(report::ReportTemplate::load(qr.filePath(file), &tpl, &error), qPrintable(error));
            platform::DataSet list(dm->db()), details(dm->db());
            // The parameter map is passed only to queries that contain :from. Its cutoff matches
            // the one in fillScratch, so scratch rows and lists cover the same days.
            QVERIFY2(list.open(listFor(name), listFor(name).contains(QLatin1String(":from"))
                                                  ? QVariantMap{{QStringLiteral("from"), QDate::currentDate().addDays(-20).toString(Qt::ISODate)}}
                                                  : QVariantMap{}),
                     qPrintable(name));
            // An empty list would let a template pass without laying out any data row, so every
            // template must get at least one.
            QVERIFY2(!list.isEmpty(), qPrintable(name));
            report::ReportEngine engine;
            engine.setTemplate(tpl, qr.path());
            // The master data is bound as frxDM. Only frGongXuLeiBiao also reads a detail set,
            // frxDD, ordered by product name and then process code.
            engine.bind(QStringLiteral("frxDM"), &list);
            if (name == QLatin1String("frGongXuLeiBiao")) {
                QVERIFY(details.open(QStringLiteral("select * from wg_WorkingProduct order by F_GoodName, F_gxCode")));
                engine.bind(QStringLiteral("frxDD"), &details);
            }
            // Returning true means the value was supplied; false leaves the variable to the
            // engine. For the sGZ prefix, mid(3) drops the three prefix letters, so "sGZ116"
            // becomes "项目116".
            engine.setVariableProvider([](const QString &v, QVariant *value) {
                if (v == QLatin1String("memoDate"))
                    *value = QStringLiteral("统计日期：自 2024年05月01日 至 2024年05月31日");
                else if (v == QLatin1String("MemCaption"))
                    *value = QStringLiteral("2024年05月工资表");
                else if (v.startsWith(QLatin1String("sGZ")))
                    *value = QStringLiteral("项目") + v.mid(3);
                else
                    return false;
                return true;
            });
            QVERIFY2(engine.prepare(&error), qPrintable(error));
            // The file name is the template's base name, so each template writes its own PDF.
            const QString pdf = (keep.isEmpty() ? out.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
            QVERIFY2(engine.exportPdf(pdf, &error), qPrintable(error));
            QVERIFY2(engine.pageCount() > 0, qPrintable(name));
            // Nothing is laid out beyond the paper.
            for (int i = 0; i < engine.pageCount(); ++i) {
                // The right edge may run up to 5.1 past the paper width; the bottom edge gets no
                // slack at all.
                for (const report::RenderedItem &item : engine.page(i).items)
                    QVERIFY2(item.rect.right() <= engine.paperWidth() + 5.1 && item.rect.bottom() <= engine.paperHeight(),
                             qPrintable(name));
            }
            if (name == QLatin1String("frMonthWageGL1")) {
                // One strip per employee, four to a page, net pay in capitals.
                QCOMPARE(engine.pageCount(), (list.rowCount() + 3) / 4);
                bool capitals = false;
                // The pay in capitals is recognised by the currency character anywhere on a
                // rendered row, with the row's cells joined first.
                for (const QStringList &row : engine.textRows())
                    capitals = capitals || row.join(QString()).contains(QStringLiteral("元"));
                QVERIFY(capitals);
            }
        }
    }

    // Needs no database. Each template goes from load, through the designer, to a saved copy that
    // is reloaded and must compare equal to the original. Selecting a band beforehand shows that a
    // selection alone changes nothing that is saved.
    void designerKeepsEveryTemplate()
    {
        const QDir qr(AppPaths::inFolder(QDir::tempPath()).reportDir());
        QTemporaryDir out;
        for (const QString &file : qr.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            report::ReportTemplate tpl;
            QString error;
            QVERIFY2(report::ReportTemplate::load(qr.filePath(file), &tpl, &error), qPrintable(error));
            const QString copy = out.filePath(file);
            report::ReportDesigner designer(tpl, copy);
            designer.selectBand(0);
            QVERIFY2(designer.save(&error), qPrintable(error));
            report::ReportTemplate again;
            QVERIFY(report::ReportTemplate::load(copy, &again, &error));
            QVERIFY2(again == tpl, qPrintable(file));
        }
    }

    // The first band added is PageFooter, but MasterData is expected at index 0, so bands are kept
    // in band order rather than insertion order.
    void designerEditsAndUndoes()
    {
        report::ReportTemplate tpl;
        tpl.name = QStringLiteral("frNew");
        QTemporaryDir out;
        report::ReportDesigner d(tpl, out.filePath(QStringLiteral("frNew.xml")));
        d.addBand(report::ReportBand::PageFooter);
        d.addBand(report::ReportBand::MasterData);
        QCOMPARE(d.reportTemplate().bands[0].type, report::ReportBand::MasterData); // kept in band order
        d.selectBand(0);
        d.insertField(QStringLiteral("frxDM.F_Code"));
        QCOMPARE(d.reportTemplate().bands[0].objects.size(), 1);
        QCOMPARE(d.reportTemplate().bands[0].objects[0].text, QStringLiteral("[frxDM.F_Code]"));
        // An inserted field starts at (0, 0) with size 30 by 6. After the move and a 10-wider
        // resize, the expected geometry is (2.5, 1, 40, 6).
        d.moveSelected(2.5, 1);
        d.resizeSelected(10, 0);
        QCOMPARE(d.reportTemplate().bands[0].objects[0].geometry, QRectF(2.5, 1, 40, 6));
        // The two undos revert the resize and then the move. The one redo replays only the move,
        // so the top-left returns to (2.5, 1).
        d.undo();
        d.undo();
        QCOMPARE(d.reportTemplate().bands[0].objects[0].geometry.topLeft(), QPointF(0, 0));
        d.redo();
        QCOMPARE(d.reportTemplate().bands[0].objects[0].geometry.topLeft(), QPointF(2.5, 1));
        QVERIFY(d.isModified());
        // save() with no arguments writes to the path given to the constructor, which is the file
        // reloaded below.
        QVERIFY(d.save());
        report::ReportTemplate saved;
        QVERIFY(report::ReportTemplate::load(out.filePath(QStringLiteral("frNew.xml")), &saved, nullptr));
        QVERIFY(saved == d.reportTemplate());
    }

    // A preview is shown only when the list has rows. Each shown preview is laid out in the hook,
    // which counts its pages that hold items; returning 0 closes the dialog.
    void showReportServices()
    {
        TestDb t;
        REQUIRE_DB(t);
        ScriptedPrompter p;
        auto dm = t.open(p);
        platform::DataSet empty(dm->db());
        QVERIFY(empty.open(QStringLiteral("select * from t_employee")));
        ShowReport(*dm, QStringLiteral("frEmpMan"), &empty);
        QVERIFY(p.shown.isEmpty()); // an empty list shows nothing at all
        QVERIFY(dm->ExecStatement(QStringLiteral("insert into t_employee (F_Code, F_Name) values ('1', '甲')")));
        QVERIFY(empty.reopen());
        int pages = -1;
        p.onShow = [&](QDialog *dlg) {
            auto *preview = qobject_cast<report::ReportPreview *>(dlg);
            if (preview) {
                preview->engine().layoutAll();
                // Reset on every call, so the count always belongs to the last preview shown.
                pages = 0;
                for (int i = 0; i < preview->engine().pageCount(); ++i)
                    pages += preview->engine().page(i).items.isEmpty() ? 0 : 1;
            }
            return 0;
        };
        ShowReport(*dm, QStringLiteral("frEmpMan"), &empty);
        QCOMPARE(pages, 1);
        // An unknown template still opens a preview, which is counted in shown, but with no items
        // and no message.
        ShowReport(*dm, QStringLiteral("frNoSuchTemplate"), &empty); // an empty report, no message
        QCOMPARE(p.shown.size(), 2);
        QCOMPARE(pages, 0); // nothing on it
        QVERIFY(p.messages.isEmpty());
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
