// Time from process start to the login window being shown (offscreen).
// Usage: bench_startup [runs]   (run from the build tree; needs a database
// set up by dbsetup in the program folder or PAYROLL_HOME)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/payroll");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PAYROLL_EXIT_AT_LOGIN"), QStringLiteral("1"));
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(program, {});
        p.waitForFinished(30000);
        const double elapsed = t.nsecsElapsed() / 1e6;
        if (!p.readAllStandardOutput().contains("login-shown")) {
            std::fprintf(stderr, "run %d: the login window was not reached\n", i);
            return 1;
        }
        ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up to login window, %d runs: median %.1f ms, min %.1f ms, max %.1f ms\n", runs,
                ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
