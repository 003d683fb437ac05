#include "core/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("payroll"));
    QApplication::setApplicationName(QStringLiteral("payroll"));
    return RunPayroll(app);
}
