// Pay slips for many employees to PDF: layout and painting time, pages per
// second and peak memory. Usage: bench_payslips [employees]  (default 10000)
#include "core/ReportServices.h"
#include "platform/data/DataSet.h"
#include "platform/report/ReportEngine.h"

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Set before QApplication exists, so layout and painting run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, so no rows are inserted.
    const int n = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    {
        // This becomes the default connection. The DataSet below reads through
        // QSqlDatabase::database(), which returns this same connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(dir.filePath(QStringLiteral("b.db")));
        db.open();
        QSqlQuery q(db);
        QStringList cols;
        // Sixty REAL columns: F_gz100–F_gz119, F_gz200–F_gz219 and F_gz300–F_gz319.
        for (int f : {100, 200, 300})
            for (int i = 0; i < 20; ++i)
                cols << QStringLiteral("F_gz%1 REAL").arg(f + i);
        q.exec(QStringLiteral("create table wg_salaryREC (F_ID INTEGER PRIMARY KEY, F_Code TEXT, F_Name TEXT, F_Dept TEXT, F_gzt01 TEXT, %1)")
                   .arg(cols.join(QStringLiteral(", "))));
        db.transaction();
        // Eight of the eleven values are fixed. Only the code, name, department, :p and :g change
        // per employee.
        q.prepare(QStringLiteral("insert into wg_salaryREC (F_Code, F_Name, F_Dept, F_gz200, F_gz205, F_gz207, F_gz300, F_gz301, F_gz116, F_gz102, F_gz103) "
                                 "values (:c, :n, :d, 800, :p, 120, 150, 100, :g, 8, 15)"));
        for (int i = 0; i < n; ++i) {
            q.bindValue(QStringLiteral(":c"), QStringLiteral("%1").arg(100000 + i));
            q.bindValue(QStringLiteral(":n"), QStringLiteral("员工%1").arg(i));
            q.bindValue(QStringLiteral(":d"), i % 3 ? QStringLiteral("缝制车间") : QStringLiteral("裁剪车间"));
            // (i % 997) * 1.37 repeats every 997 employees. For example, i = 1000 gives 1500 + 3 *
            // 1.37 = 1504.11.
            q.bindValue(QStringLiteral(":p"), 1500 + (i % 997) * 1.37);
            q.bindValue(QStringLiteral(":g"), 2170 + (i % 997) * 1.37);
            q.exec();
        }
        db.commit();
    }
    platform::DataSet list(QSqlDatabase::database());
    // Codes are 100000 + i, which stay six digits while n is at most 900000, so text order equals
    // insertion order.
    list.open(QStringLiteral("select * from wg_salaryREC order by F_Code"));
    report::ReportTemplate t;
    QString error;
    // The template is read from the Qr folder beside the benchmark. A load failure prints the
    // loader's message and exits.
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/Qr/frMonthWageGL1.xml");
    if (!report::ReportTemplate::load(file, &t, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Called before the timer starts, so its cost is not counted.
    RegisterReportFunctions();
    QElapsedTimer timer;
    timer.start();
    report::ReportEngine e;
    e.setTemplate(t);
    e.bind(QStringLiteral("frxDM"), &list);
    // MemCaption gets a fixed month title, and any name starting with sGZ gets 项目 plus the rest
    // (sGZ205 becomes 项目205). Other names return false.
    e.setVariableProvider([](const QString &name, QVariant *v) {
        if (name == QLatin1String("MemCaption"))
            *v = QStringLiteral("2024年05月工资表");
        else if (name.startsWith(QLatin1String("sGZ")))
            *v = QStringLiteral("项目") + name.mid(3);
        else
            return false;
        return true;
    });
    e.prepare(nullptr);
    e.layoutPages(1);
    // All three figures are read from one running timer, so layout includes first and total
    // includes both.
    const double first = timer.nsecsElapsed() / 1e6;
    e.layoutAll();
    const double layout = timer.nsecsElapsed() / 1e6;
    if (!e.exportPdf(dir.filePath(QStringLiteral("slips.pdf")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double total = timer.nsecsElapsed() / 1e6;
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // Pages per second is based on total, so it includes PDF writing.
    std::printf("%d pay slips, %d pages: first page laid out in %.1f ms, layout %.0f ms, with PDF %.0f ms "
                "(%.0f pages/s), PDF %.1f MB, peak memory %.0f MB\n",
                n, e.pageCount(), first, layout, total, e.pageCount() / (total / 1000.0),
                QFileInfo(dir.filePath(QStringLiteral("slips.pdf"))).size() / 1048576.0, ru.ru_maxrss / 1024.0);
    return 0;
}
