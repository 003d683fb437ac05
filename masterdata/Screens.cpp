#include "masterdata/Screens.h"

#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "masterdata/uFrmEmpMan.h"

void RegisterMasterDataScreens()
{
    TFrmMain::RegisterScreen(QStringLiteral("201"), [](TdmData &dm, TFrmMain &main) {
        TfrmEmpMan screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
}
