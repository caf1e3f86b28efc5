/*
 * Announces won awards one after another in a single pop-up. SetAward comes before the pop-up is
 * shown and picks the award that OnShow puts on the panel; while one is on show, isShown sends
 * further ones to Queued. OnHideCheck works through that queue without going back through OnShow,
 * so the lock is not taken a second time.
 */
#include "game/shell/GiveAward.h"

#include "engine/basics/AppTime.h"
#include "engine/window/Mouse.h"
#include "engine/ui/UI_Object.h"
#include "game/progress/Awards.h"
#include "game/progress/Profile.h"
#include "game/puzzle/MainGame.h"
#include "game/shell/PanelAnimation.h"
#include "game/shell/ScreenMaker.h"

TGiveAwardPtr GiveAward;

int TGiveAward::OnStart() {
    MainPanel = FindObject("Panel");
    AwardImage = As<TUIImage>(FindObject("Award"));
    Title = As<TUIText>(FindObject("Title"));
    Opis = As<TUIText>(FindObject("Opis"));
    return 0;
}

void TGiveAward::ShowAward() {
    if (!Award) return;
    if (AwardImage) AwardImage->SetImg(Award->Image);
    if (Opis) Opis->SetText(Award->Opis);
    if (Title) Title->SetText(Award->Name);
}

int TGiveAward::OnShow() {
    isShown = true;
    ShowAward();
    ResetDelta();
    if (Game) Game->Lock();
    PlayPanelShow(MainPanel.get());
    return 0;
}

int TGiveAward::OnHide() {
    isShown = false;
    if (Game) Game->UnLock();
    return 0;
}

int TGiveAward::Interface() {
    if (Mouse::LeftPressed) StartHiding();
    return 0;
}

int TGiveAward::OnHideCheck() {
    if (!isHiddingFinished()) return 0;
    // 0 keeps the pop-up open and 1 lets it close: with one award on show and two queued, the
    // first two hidings end in 0 and the third in 1.
    if (Queued.empty()) return 1;
    // The next award comes up in the same pop-up.
    Award = Queued.front();
    Queued.pop_front();
    ShowAward();
    PlayPanelShow(MainPanel.get());
    return 0;
}

int TGiveAward::SetAward(const std::shared_ptr<TAward>& award) {
    if (!award) return 0;
    if (Profile) Profile->Awards.push_back(award);
    if (isShown) Queued.push_back(award);
    else Award = award;
    return 0;
}

TGiveAwardPtr CreateGiveAward() { return MakeScreen<TGiveAward>("GiveAward", "PopUps/GiveAward/GiveAward.AppPopUp"); }
