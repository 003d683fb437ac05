// The employee register on a large list: open, scroll to the end, sort by a
// title click. Usage: bench_empman [employees]   (default 100000; offscreen)
#include "core/DataDm.h"
#include "BenchSupport.h"
#include "masterdata/uFrmEmpMan.h"
#include "schema/SchemaInstaller.h"

#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // This must be set before QApplication is constructed, because the platform plugin is chosen
    // then. The screen then renders without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, which inserts no employees.
    const int n = argc > 1 ? atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    SilentPrompter prompter;
    // Config, data and the embedded database all live in the temporary folder, which is removed
    // when dir goes out of scope.
    const AppPaths paths = AppPaths::inFolder(dir.path());
    ConnectionSettings s;
    s.database = QStringLiteral("bench");
    QString error;
    if (!Schema::createDatabase(s, paths, {}, true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TdmData dm(prompter, paths);
    // This exits with 1 without printing error.
    if (!dm.OpenDirect(s, &error))
        return 1;
    {
        const QStringList surnames = QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗").split(QLatin1Char(' '));
        const QStringList given = QStringLiteral("秀英 建国 丽娟 志强 海燕 小红 桂芳 明 静 伟 春梅 德华 玉兰 晓东 红霞").split(QLatin1Char(' '));
        const QStringList depts = QStringLiteral("裁剪车间 缝制车间 包装车间 整烫车间 质检部").split(QLatin1Char(' '));
        // One transaction covers all n inserts; otherwise each insert would be committed on its
        // own.
        dm.db().transaction();
        QSqlQuery q(dm.db());
        q.prepare(QStringLiteral("insert into t_employee (F_Code, F_Name, F_Sex, F_Dept, F_Duty, F_Phone, F_bank, F_Mem, F_Flag) "
                                 "values (:c, :n, :s, :d, '操作工', :p, :b, :m, :f)"));
        for (int i = 0; i < n; ++i) {
            // Multiplying by 7919 scatters the codes, so insertion order differs from code order.
            // For example, i = 2 gives 15838, padded to "0015838".
            q.bindValue(QStringLiteral(":c"), QStringLiteral("%1").arg(i * 7919 % 1000003, 7, 10, QLatin1Char('0')));
            // The different multipliers 31 and 17 vary the surname and given name independently of
            // department and sex.
            q.bindValue(QStringLiteral(":n"), surnames[(i * 31) % surnames.size()] + given[(i * 17) % given.size()]);
            q.bindValue(QStringLiteral(":s"), i % 2 ? QStringLiteral("男") : QStringLiteral("女"));
            q.bindValue(QStringLiteral(":d"), depts[i % depts.size()]);
            q.bindValue(QStringLiteral(":p"), QStringLiteral("139%1").arg(10000000 + i));
            q.bindValue(QStringLiteral(":b"), QStringLiteral("6222 0212 %1").arg(i, 8, 10, QLatin1Char('0')));
            q.bindValue(QStringLiteral(":m"), i % 10 ? QString() : QStringLiteral("备注%1").arg(i));
            // Every 50th employee (i = 0, 50, 100, ...) gets F_Flag 1 and the rest get 0.
            q.bindValue(QStringLiteral(":f"), i % 50 == 0 ? 1 : 0);
            q.exec();
        }
        dm.db().commit();
    }
    QElapsedTimer t;
    TfrmEmpMan screen(dm);
    screen.resize(798, 572);
    screen.show();
    // Timing starts after show. The open figure covers the first event processing, the checkbox
    // change and RefreshList.
    t.start();
    QCoreApplication::processEvents();
    screen.CheckBox2->setChecked(true);
    screen.RefreshList();
    QCoreApplication::processEvents();
    // lap restarts the timer, so each figure covers only its own step.
    const double open = lap(t);
    screen.tbLastClick();
    // Scrolling the view's vertical bar to its maximum forces the last rows to be fetched and
    // drawn.
    screen.DBGridEh1->view()->verticalScrollBar()->setValue(screen.DBGridEh1->view()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const double scroll = lap(t);
    // The same column is clicked a second time below, and that click is reported as the
    // name-descending sort.
    screen.DBGridEh1TitleClick(screen.DBGridEh1->findColumn(QStringLiteral("F_Name")));
    QCoreApplication::processEvents();
    const double sortName = lap(t);
    screen.DBGridEh1TitleClick(screen.DBGridEh1->findColumn(QStringLiteral("F_Phone")));
    QCoreApplication::processEvents();
    const double sortPhone = lap(t);
    screen.DBGridEh1TitleClick(screen.DBGridEh1->findColumn(QStringLiteral("F_Name")));
    QCoreApplication::processEvents();
    const double sortNameDesc = lap(t);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("employees %d (listed %d): open %.0f ms, scroll to end %.0f ms, sort by name %.0f ms, "
                "by phone %.0f ms, name descending %.0f ms, peak memory %.0f MB\n",
                n, screen.QryTable->rowCount(), open, scroll, sortName, sortPhone, sortNameDesc, ru.ru_maxrss / 1024.0);
    return 0;
}
