/*
 * Starts the payroll program: sets the organization and application names that Qt uses for
 * settings and per-user folders, registers the master-data, piecework and wage screens, then hands
 * control to RunPayroll.
 */
#include "core/Startup.h"
#include "masterdata/Screens.h"
#include "piecework/Screens.h"
#include "wages/Screens.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("payroll"));
    QApplication::setApplicationName(QStringLiteral("payroll"));
    RegisterMasterDataScreens();
    RegisterPieceworkScreens();
    RegisterWageScreens();
    return RunPayroll(app);
}
