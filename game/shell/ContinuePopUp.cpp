/*
 * Turns a click on one of three buttons into a call on the profile, a question or a plain close.
 * Starting over takes two steps: GoNew only asks and leaves the pop-up open, and the yes arrives
 * in GoStartNew. The three button actions clear the clicks before anything else.
 */
#include "game/shell/ContinuePopUp.h"

#include "game/progress/Profile.h"
#include "game/shell/InfoPopUp.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/ScreenMaker.h"

TContinuePopUpPtr ContinuePopUp;

namespace {

constexpr int PanelId = 10, ContinueId = 1, NewId = 2, MenuId = 3;
constexpr int NewGameQuestionLine = 4;

}  // namespace

int TContinuePopUp::OnStart() {
    MainPanel = FindObjectInd(PanelId);
    return 0;
}

int TContinuePopUp::Interface() {
    switch (ClickObjectId()) {
        case ContinueId: GoContinue(); break;
        case NewId: GoNew(); break;
        case MenuId: GoMenu(); break;
        default: break;
    }
    return 0;
}

int TContinuePopUp::GoContinue() {
    ClearClicksAndOvers();
    if (Profile) Profile->Game_Continue();
    StartHiding();
    return 0;
}

// Handed to ShowInfo as a plain function, so it has no object of its own and reaches the pop-up
// through the global. Without a profile the pop-up still closes.
void TContinuePopUp::GoStartNew() {
    if (Profile) Profile->Game_StartNew();
    if (ContinuePopUp) ContinuePopUp->StartHiding();
}

int TContinuePopUp::GoNew() {
    ClearClicksAndOvers();
    ShowInfo(GetTxt(NewGameQuestionLine), 0, GoStartNew, EmptyFunction);
    return 0;
}

int TContinuePopUp::GoMenu() {
    ClearClicksAndOvers();
    StartHiding();
    return 0;
}

TContinuePopUpPtr CreateContinuePopUp() {
    return MakeScreen<TContinuePopUp>("ContinuePopUp", "PopUps/Continue/Continue.AppPopUp");
}
