/*
 * Shows the help panel until its OK button is clicked, with the game screen locked in the
 * meantime: OnShow takes the lock and OnHide gives it back.
 */
#include "game/shell/Help.h"

#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/window/Mouse.h"
#include "game/puzzle/MainGame.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/ScreenMaker.h"

THelpPtr HelpScreen;

int THelp::OnStart() {
    MainPanel = FindObject("Panel");
    OkButton = FindObject("OkButton");
    return 0;
}

int THelp::OnShow() {
    ResetDelta();
    if (Game) Game->Lock();
    PlayPanelShow(MainPanel.get());
    return 0;
}

int THelp::OnHide() {
    // Pairs with the Lock in OnShow; both are skipped when there is no game screen.
    if (Game) Game->UnLock();
    return 0;
}

int THelp::Interface() {
    // Interface runs twice a frame: the press is cleared so that it is taken once.
    if (OkButton && OkButton->isClicked()) {
        Mouse::Clear();
        StartHiding();
    }
    return 0;
}

THelpPtr CreateHelpScreen() { return MakeScreen<THelp>("Help", "PopUps/Help/HelpScreen.AppPopUp"); }
