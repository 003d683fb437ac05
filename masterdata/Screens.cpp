/*
 * Registers screen codes "201" and "202" with the main window; each handler builds its dialog on
 * the stack over the main window, places it and runs it modally until it closes.
 */
#include "masterdata/Screens.h"

#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "masterdata/uFrmEmpMan.h"
#include "masterdata/uFrmGoodMan.h"

void RegisterMasterDataScreens()
{
    TFrmMain::RegisterScreen(QStringLiteral("201"), [](TdmData &dm, TFrmMain &main) {
        TfrmEmpMan screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
    TFrmMain::RegisterScreen(QStringLiteral("202"), [](TdmData &dm, TFrmMain &main) {
        TFrmGoodMan screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
}
