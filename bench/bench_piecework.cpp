// The piecework register on a large database.
// Usage: bench_piecework [records] [server]   (default 1000000 records on the
// embedded database; a PostgreSQL host:port with PGPASSWORD for the server)
#include "DataGen.h"

#include "core/DataDm.h"
#include "BenchSupport.h"
#include "piecework/uFrmSCJJcountEdit.h"
#include "piecework/uFrmSCJJcountGl.h"
#include "platform/widgets/Widgets.h"
#include "schema/SchemaInstaller.h"

#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DataGenSize size;
    // atoi gives 0 for a non-numeric argument.
    size.records = argc > 1 ? atoi(argv[1]) : 1000000;
    size.entries = 10000;
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::inFolder(dir.path());
    ConnectionSettings s;
    s.database = QStringLiteral("benchpiece");
    // A second argument switches to a server connection with a fixed password.
    if (argc > 2) {
        s.server = QString::fromLocal8Bit(argv[2]);
        s.password = QStringLiteral("bench-sa");
    }
    QString error;
    Schema::AdminLogin admin;
    if (!Schema::createDatabase(s, paths, admin, true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SilentPrompter prompter;
    TdmData dm(prompter, paths);
    if (!dm.OpenDirect(s, &error))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!GenerateData(dm.db(), size, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // lap returns milliseconds, so dividing by 1000 prints seconds.
    std::printf("generated %d records in %.1f s\n", size.records, lap(t) / 1000);

    TFrmSCJJcountGl reg(dm);
    reg.FormShow();
    // Discards the FormShow time so it is not counted in the next figure.
    lap(t);
    reg.dtpFromDate->setDate(QDate(2024, 6, 1));
    reg.dtpToDate->setDate(QDate(2024, 6, 30)); // each change refreshes; time the last
    // Discards the refreshes caused by the two date changes, so open measures only the explicit
    // RefreshList.
    lap(t);
    reg.RefreshList();
    const double open = lap(t);
    const int monthRows = reg.QryTable->rowCount();

    // Re-pricing about 10,000 listed records after a price change.
    reg.dtpFromDate->setDate(QDate(2024, 9, 1));
    // The records are spread over 731 days, so this window holds about 10,000 of them. With
    // 1,000,000 records, 10000 * 731 / 1000000 = 7.31 truncates to 7, giving 6 added days
    // (2024-09-01 to 2024-09-07). qMax keeps at least one day when there are many records.
    reg.dtpToDate->setDate(QDate(2024, 9, 1).addDays(qMax(0, int(10000.0 * 731 / size.records) - 1)));
    // Read after the date changes have refreshed the list, before the price update.
    const int listed = reg.QryTable->rowCount();
    // Raises every process price by 0.01, so the timed refresh has changed prices to pick up.
    dm.ExecStatement(QStringLiteral("update wg_WorkingProduct set F_Price = F_Price + 0.01"));
    lap(t);
    reg.tbRefreshClick();
    const double reprice = lap(t);

    // 1,000 records through the entry dialog's save path, into today's list.
    reg.dtpFromDate->setDate(QDate::currentDate());
    reg.dtpToDate->setDate(QDate::currentDate());
    // A new-mode entry dialog that writes into the register's QryTable.
    TFrmSCJJcountEdit e(dm, TEditDialog::NewMode, reg.QryTable);
    e.cbEmpcode->setChecked(true);
    e.cbgxcode->setChecked(true);
    // Employee E000001 and process 01 are entered once, and only the amount changes between the
    // 1,000 saves.
    e.edtEmpCode->setText(QStringLiteral("E000001"));
    e.EmpCodeEnter();
    e.edtgxcode->setText(QStringLiteral("01"));
    e.GxCodeEnter();
    lap(t);
    int saved = 0;
    for (int i = 0; i < 1000; ++i) {
        e.rceAmount->setValue(Money::fromDouble(10 + i % 50));
        // Only saves that return true are counted and reported.
        saved += e.btnSaveClick() ? 1 : 0;
    }
    const double entry = lap(t);
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%s, %d records: register on one month (%d rows) %.0f ms; re-pricing %d listed records %.0f ms; "
                "%d records saved through the entry dialog %.0f ms; peak memory %.0f MB\n",
                argc > 2 ? "PostgreSQL" : "SQLite", size.records, monthRows, open, listed, reprice, saved, entry,
                ru.ru_maxrss / 1024.0);
    return 0;
}
