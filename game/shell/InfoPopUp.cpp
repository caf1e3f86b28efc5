/*
 * Runs one question at a time through a single shared pop-up. ShowInfo looks up the widgets,
 * stores callbacks, text and buttons, then opens the pop-up. Interface turns a click into GoOk or
 * GoCancel, which start the hiding and leave the answer in Decision. OnHide later reads Decision
 * to pick the callback, so nothing of the caller's runs at the click itself.
 */
#include "game/shell/InfoPopUp.h"

#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/PopUpWidgets.h"
#include "game/shell/ScreenMaker.h"

TInfoPopUpPtr InfoPopUp;

namespace {

constexpr int TextId = 3;
constexpr int YesId = 101, NoId = 102, OkId = 103, CancelId = 104;

}  // namespace

int TInfoPopUp::OnStart() {
    CenterPoint = FindObject("CenterPoint");
    Text = FindAs<TUIText>(*this, TextId);
    Yes = FindAs<TUIButton>(*this, YesId);
    No = FindAs<TUIButton>(*this, NoId);
    Ok = FindAs<TUIButton>(*this, OkId);
    Cancel = FindAs<TUIButton>(*this, CancelId);
    return 0;
}

int TInfoPopUp::Interface() {
    if (isLocked != 0) return 0;
    if (isEnabledClick(*this, Yes) || isEnabledClick(*this, Ok)) GoOk();
    if (isEnabledClick(*this, No) || isEnabledClick(*this, Cancel)) GoCancel();
    return 0;
}

// The answer is only recorded here; YesFunc waits for OnHide.
int TInfoPopUp::GoOk() {
    ClearClicksAndOvers();
    StartHiding();
    Decision = 1;
    return 0;
}

int TInfoPopUp::GoCancel() {
    ClearClicksAndOvers();
    StartHiding();
    Decision = 0;
    return 0;
}

int TInfoPopUp::SetText(const std::string& text) {
    if (!Text) return 0;
    // A long message is drawn smaller, so that it stays whole inside the pop-up.
    Text->SetText(text);
    Text->FitToBox();
    return 0;
}

int TInfoPopUp::SetDecisions(TInfoCallback yes, TInfoCallback no) {
    YesFunc = yes;
    NoFunc = no;
    return 0;
}

int TInfoPopUp::SetMode(int mode) {
    static const bool table[4][4] = {
        // Yes    No     OK     Cancel
        {true, true, false, false},
        {false, false, true, true},
        {true, false, false, false},
        {false, false, true, false},
    };
    // The mode indexes the table, so one outside 0 to 3 must stop here. Mode 1, for example, takes
    // the second row: Yes and No off, OK and Cancel on.
    if (mode < 0 || mode > 3) return 0;
    SetEnabled(Yes, table[mode][0]);
    SetEnabled(No, table[mode][1]);
    SetEnabled(Ok, table[mode][2]);
    SetEnabled(Cancel, table[mode][3]);
    return 0;
}

int TInfoPopUp::OnShow() {
    PlayPanelShow(CenterPoint.get());
    ResetDelta();
    // Without this reset, a yes from the last question would still stand if this one closed
    // without a choice.
    Decision = 0;
    return 0;
}

int TInfoPopUp::OnHide() {
    // Both are forgotten before the chosen one runs: each is used once, and a callback that asks
    // a new question keeps the callbacks it gives.
    const TInfoCallback chosen = Decision == 1 ? YesFunc : NoFunc;
    YesFunc = nullptr;
    NoFunc = nullptr;
    if (chosen) chosen();
    return 0;
}

TInfoPopUpPtr CreateInfoPopUp() { return MakeScreen<TInfoPopUp>("Info", "PopUps/InfoPopUp/InfoPopUp.AppPopUp"); }

void ShowInfo(const std::string& text, int mode, TInfoCallback yes, TInfoCallback no) {
    if (!InfoPopUp) return;
    // The lookup must come before SetText, which drops the message when Text is still null.
    InfoPopUp->OnStart();
    InfoPopUp->SetDecisions(yes, no);
    InfoPopUp->SetText(text);
    InfoPopUp->SetMode(mode);
    ShowAppPopUp(InfoPopUp);
}

void EmptyFunction() {}
