/*
 * Runs the pop-up of a lost level. Set-up looks up the window and its two buttons once, each show
 * plays the window's animation anew, and the click check hands a press to one of two exits. Both
 * exits change screen and pass along the same function that restarts the level. The window and the
 * buttons may be missing: their pointers are tested before use.
 */
#include "game/shell/LoseScreen.h"

#include "engine/screen/AppAnimator.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/window/Mouse.h"
#include "game/progress/Profile.h"
#include "game/puzzle/MainGame.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ScreenMaker.h"

TLoseScreenPtr LoseScreen;

namespace {

// The window's show animation: its animator's animation at this index, played for this long.
constexpr int ShowAnimationIndex = 1;
constexpr int ShowAnimationMs = 500;

}  // namespace

int TLoseScreen::OnSetup() {
    MainPanel = FindObject("LoseWindow");
    // Only a window that was found can be reported here; one that is missing altogether gets no
    // message from this check.
    if (MainPanel && !MainPanel->Comp_Animator)
        Error("The lose window has no animator: it is shown without its animation", Here());
    ButtonMenu = FindObject("Menu");
    ButtonReplay = FindObject("Replay");
    return 0;
}

int TLoseScreen::OnShow() {
    ResetDelta();
    if (MainPanel && MainPanel->Comp_Animator)
        MainPanel->Comp_Animator->Animation_PlayInd(ShowAnimationIndex, ShowAnimationMs, 0, 0.0f, 0, 1);
    return 0;
}

int TLoseScreen::Interface() {
    // The engine runs a pop-up's Interface twice a frame: a press is taken once and cleared.
    if (ButtonMenu && ButtonMenu->isClicked()) {
        Mouse::Clear();
        ClearClicksAndOvers();
        GoMenu();
    } else if (ButtonReplay && ButtonReplay->isClicked()) {
        Mouse::Clear();
        ClearClicksAndOvers();
        GoReplay();
    }
    return 0;
}

int TLoseScreen::GoMenu() {
    // The restart is passed as a function, not called, so the level is not reset until the switch.
    GoToScreen(MainMenu, RestartCurrPlayerLevel);
    return 0;
}

int TLoseScreen::GoReplay() {
    GoToScreen(Game, RestartCurrPlayerLevel);
    return 0;
}

TLoseScreenPtr CreateLoseScreen() {
    return MakeScreen<TLoseScreen>("LoseScreen", "PopUps/LoseScreen/LoseSCreen.AppScreen");
}
