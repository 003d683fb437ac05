// A wage month of 10,000 employees: recalculation, opening the wage sheet,
// the payout breakdown. Usage: bench_wages [employees] [server]
//   (defaults 10000 on the embedded database; a PostgreSQL host:port with
//   PGPASSWORD for the server)
#include "DataGen.h"

#include "core/DataDm.h"
#include "BenchSupport.h"
#include "schema/SchemaInstaller.h"
#include "wages/Payout.h"
#include "wages/Recalculation.h"
#include "wages/WageMonths.h"
#include "wages/uFrmMonthWageGl.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DataGenSize size;
    // atoi gives 0 for a non-numeric argument.
    size.employees = argc > 1 ? atoi(argv[1]) : 10000;
    // Every record and entry falls in May 2024, the single month that is created and recalculated
    // below.
    size.records = 200000;
    size.entries = 20000;
    size.from = QDate(2024, 5, 1);
    size.to = QDate(2024, 5, 31);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::inFolder(dir.path());
    ConnectionSettings s;
    s.database = QStringLiteral("benchwages");
    if (argc > 2) {
        s.server = QString::fromLocal8Bit(argv[2]);
        s.password = QStringLiteral("bench-sa");
    }
    QString error;
    if (!Schema::createDatabase(s, paths, {}, true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SilentPrompter prompter;
    TdmData dm(prompter, paths);
    // Data is generated only if the connection opened. Either error is printed.
    if (!dm.OpenDirect(s, &error) || !GenerateData(dm.db(), size, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // 实发工资 gets a formula so the payout has amounts to count.
    dm.ExecStatement(QStringLiteral("update Sys_wgcols set F_Flag = 1, F_Expression = 'f_gz116', F_caluOrder = 500 "
                                    "where F_tblName = 'sys' and F_Code = 'f_gz115'"));
    // Creates the month, fills it from the register for 202405, then sets three columns on every
    // salary row before the timed recalculation starts.
    wages::CreateWageMonth(dm, size.from, size.from, size.to, true);
    wages::FillFromRegister(dm, QStringLiteral("202405"));
    dm.ExecStatement(QStringLiteral("update wg_salaryREC set F_gz200 = 1800, F_gz102 = 10, F_gz103 = 15.5"));
    QElapsedTimer t;
    t.start();
    // Only this call is inside the first lap.
    const bool ok = wages::RecalculateMonth(dm, QStringLiteral("202405"));
    const double recalc = lap(t);
    TFrmMonthWageGl sheet(dm);
    // Discards the sheet construction time, so open measures only OpenMonth.
    lap(t);
    sheet.OpenMonth(QStringLiteral("202405"));
    const double open = lap(t);
    wages::BuildPayout(dm, QStringLiteral("202405"));
    const double payout = lap(t);
    // F_gz115 is the column given the expression f_gz116 above, so the sum reflects the
    // recalculated net pay.
    const double total = dm.QueryFloat(QStringLiteral("select sum(F_gz115) from wg_salaryREC"));
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%s, %d employees, %d piecework records, %d entries: recalculation %.0f ms (%s); wage sheet opened "
                "(%d rows) %.0f ms; payout breakdown %.0f ms; net pay total %.2f; peak memory %.0f MB\n",
                argc > 2 ? "PostgreSQL" : "SQLite", size.employees, size.records, size.entries, recalc, ok ? "ok" : "FAILED",
                sheet.QryTable->rowCount(), open, payout, total, ru.ru_maxrss / 1024.0);
    // The recalculation result is printed as ok or FAILED but does not change the exit code.
    return 0;
}
