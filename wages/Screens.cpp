/*
 * Registers five wage screens with the main window under their action codes. Each handler builds
 * its form, places it over the main window and runs it modally. The month sheet and payout screens
 * first pick the latest wage month and open it.
 */
#include "wages/Screens.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "wages/uDlgWage.h"
#include "wages/uFrmEnterMan.h"
#include "wages/uFrmWageItemGl.h"
#include "wages/uFrmMonthWageGl.h"
#include "wages/uFrmWagePutOutGl.h"

namespace {

QString latestMonth(TdmData &dm)
{
    // Month codes are yyyyMM text, so the greatest code is the most recent month. The handlers
    // treat an empty result as no month at all.
    return dm.QueryString(QStringLiteral("select Max(f_tableName)from wg_Month"));
}

} // namespace

void RegisterWageScreens()
{
    TFrmMain::RegisterScreen(QStringLiteral("302"), [](TdmData &dm, TFrmMain &main) {
        TFrmMonthWageGl sheet(dm, &main);
        PlaceForm(&sheet, 0, &main);
        QString month = latestMonth(dm);
        // With no month yet, the creation dialog is offered. Cancelling it, or accepting without a
        // month being recorded, ends the action before the sheet opens.
        if (month.isEmpty()) {
            TDlgNewWage dlg(dm, &main);
            PlaceForm(&dlg, 1, &main);
            if (dlg.exec() != QDialog::Accepted)
                return;
            month = latestMonth(dm);
            if (month.isEmpty())
                return;
        }
        sheet.OpenMonth(month);
        sheet.exec();
    });
    TFrmMain::RegisterScreen(QStringLiteral("303"), [](TdmData &dm, TFrmMain &main) {
        const QString month = latestMonth(dm);
        if (month.isEmpty())
            return; // nothing is shown without a month
        TFrmWagePutOutGl screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.OpenMonth(month);
        screen.exec();
    });
    TFrmMain::RegisterScreen(QStringLiteral("203"), [](TdmData &dm, TFrmMain &main) {
        TFrmWageItemGl screen(dm, &main);
        PlaceForm(&screen, 1, &main);
        screen.exec();
    });
    TFrmMain::RegisterScreen(QStringLiteral("304"), [](TdmData &dm, TFrmMain &main) {
        TFrmEnterOutMan screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
    TFrmMain::RegisterScreen(QStringLiteral("305"), [](TdmData &dm, TFrmMain &main) {
        TFrmEnterInMan screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
}
