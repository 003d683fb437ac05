/*
 * Registers key 301 so the main window opens the piecework register as a modal dialog, placed with
 * slot 0.
 */
#include "piecework/Screens.h"

#include "core/PubUnit.h"
#include "core/uFrmMain.h"
#include "piecework/uFrmSCJJcountGl.h"

void RegisterPieceworkScreens()
{
    TFrmMain::RegisterScreen(QStringLiteral("301"), [](TdmData &dm, TFrmMain &main) {
        TFrmSCJJcountGl screen(dm, &main);
        PlaceForm(&screen, 0, &main);
        screen.exec();
    });
}
