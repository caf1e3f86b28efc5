/*
 * Books a won level, shows its results and leads the player on. OnPrepare reads the figures from
 * Game, books them into Profile, then builds the flying picture and holds the buttons back until
 * it lands. From then on OnUpdate drives the fades and Interface takes the clicks. Next and
 * Restart both pass through GoAfterAwards, which either leaves at once or queues awards that
 * OnUpdate announces before calling GoOn. NotLeft, set by the booking and cleared on leaving,
 * tells SaveAtEnd whether the step to the next level is still owed.
 */
#include "game/shell/LevelSummary.h"

#include <algorithm>

#include "engine/data/Track.h"
#include "engine/data/Transform.h"
#include "engine/data/ValueTypes.h"
#include "engine/media/TxtFile.h"
#include "engine/screen/AppAnimator.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/ui/UI_Object.h"
#include "game/effects/EngParticle.h"
#include "game/progress/Awards.h"
#include "game/progress/Profile.h"
#include "game/puzzle/FlyingStars.h"
#include "game/levels/Level.h"
#include "game/puzzle/MainGame.h"
#include "game/levels/TileGameObject.h"
#include "game/shell/GiveAward.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"
#include "platform/Maths.h"

TLevelSummaryPtr LevelSummary;
std::shared_ptr<TEngParticlePackage> TLevelSummary::Package;

namespace {

constexpr int TitleId = 2, NextId = 11, RestartId = 12, ViewId = 13, StatsId = 14;
constexpr int StarScore = 10;            // score a kept star adds
constexpr int WindowShowMs = 2000;       // the window's show animation
constexpr int WindowShowTestingMs = 20;  // the same in testing mode
constexpr int PictureFlightMs = 1000, PictureFlightDelayMs = 500;
constexpr int GoToNext = 1, GoToRestart = 2;

// The two sides of a fade from 0 to 1 taking turns: the side shown at 0 goes out in the first
// half, the side shown at 1 comes in in the second.
float SideAtZero(float p) { return std::clamp(1.0f - 2.0f * p, 0.0f, 1.0f); }
// At 0.5 both sides are 0, so the two never overlap. At 0.75 this side is at 0.5 while the other
// stays at 0.
float SideAtOne(float p) { return std::clamp(2.0f * p - 1.0f, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The finished picture

int TSummaryLevel::InitTiles(TPACLevel& level) {
    // The holder is shifted by half the grid, so that the picture's own point lies at the grid's
    // centre and the flight turns and shrinks about it. A grid 400 wide puts the holder at -200.
    auto holder = std::make_shared<TGameObject>();
    holder->SetX(static_cast<float>(-level.GridWidth) * 0.5f);
    holder->SetY(static_cast<float>(-level.GridHeight) * 0.5f);
    AddObject(holder);
    for (int row = 0; row < level.Rows; ++row)
        for (int col = 0; col < level.Cols; ++col) level.GetTileGameObject(col, row, holder.get());
    return 0;
}

int TSummaryLevel::InitPreAnimData(TPACLevel& level) {
    // The flight starts at the board's centre, where the finished board stands: x 100 and width
    // 400 give 300.
    StartX = level.x + static_cast<float>(level.GridWidth) * 0.5f;
    StartY = level.y + static_cast<float>(level.GridHeight) * 0.5f;
    EndX = MiniCenterPointX;
    EndY = MiniCenterPointY;
    SetX(StartX);
    SetY(StartY);
    const int longer = std::max(level.GridWidth, level.GridHeight);
    // The longer side decides, so both sides fit: 600 by 400 gives 0.5 and a picture of 300 by
    // 200. A board smaller than MiniMaxSize is enlarged instead, and one without size keeps scale
    // 1 rather than dividing by zero.
    dScale = longer > 0 ? MiniMaxSize / static_cast<float>(longer) : 1.0f;
    return 0;
}

// Needs the points and dScale that InitPreAnimData works out. The last number of each key is its
// place in the flight, 0 the start and 1 the end; the full 360 degrees bring the picture down
// upright.
int TSummaryLevel::InitShowAnim() {
    auto anim = CreateAppObjAnim("Show", this);
    anim->Track = CreateAppTrack({CreateDim(StartX, StartY, 0, 0, 0.0f), CreateDim(EndX, EndY, 0, 0, 1.0f)});
    anim->Transform = CreateTransform({CreateTFR(1.0f, 1.0f, 0.0f, 0.0f), CreateTFR(dScale, dScale, 360.0f, 1.0f)});
    anim->isTrackEnabled = 1;
    anim->isTransformEnabled = 1;
    anim->isGradientEnabled = 0;
    if (Comp_Animator) Comp_Animator->AddAnim(anim);
    return 0;
}

int TSummaryLevel::Init(const std::shared_ptr<TLevel>& level) {
    // The animator is made first, since InitShowAnim adds its animation only where Comp_Animator
    // is set.
    CreateAppAnimator(this);
    auto pac = std::dynamic_pointer_cast<TPACLevel>(level);
    if (!pac) return 0;
    InitTiles(*pac);
    InitPreAnimData(*pac);
    InitShowAnim();
    if (LevelSummary) LevelSummary->RebuildDrawingLayers();
    Animation_Play("Show", PictureFlightMs, 0, 0.0f, PictureFlightDelayMs, 1);
    Calculate();
    return 0;
}

TSummaryLevelPtr CreateSumLev(const std::shared_ptr<TLevel>& level) {
    auto picture = std::make_shared<TSummaryLevel>();
    picture->Init(level);
    return picture;
}

// ---------------------------------------------------------------------------------------------
// The screen

TLevelSummary::TLevelSummary() {
    View = CreatePercenter("View", 0.05f, 0);
    ButtonsIn = CreatePercenter("ButtonsIn", 0.05f, 0);
    isTestingOn = FileType("testingmode.txt") == 1 ? 1 : 0;
}

int TLevelSummary::OnSetup() {
    auto names = LoadTxtFile(bDir + "Local/#LANG#/LevelNames.txt");
    for (int k = 1; k <= static_cast<int>(LevelTxt.size()); ++k) LevelTxt[k - 1] = GetTxtLine(names, k);
    MainObject = FindObject("TheWindow");
    TextTitle = As<TUIText>(FindObjectInd(TitleId));
    StatsPanel = FindObject("Stats");
    if (StatsPanel) StatsPanel->DrawLayer = 6;
    ButtonNext = As<TUIButton>(FindObjectInd(NextId));
    ButtonRestart = As<TUIButton>(FindObjectInd(RestartId));
    ButtonStats = As<TUIButton>(FindObjectInd(StatsId));
    ButtonView = As<TUIButton>(FindObjectInd(ViewId));
    TextLevelScore = As<TUIText>(FindObject("LevelScoreData"));
    TextMistakes = As<TUIText>(FindObject("MistakesData"));
    TextLevelTime = As<TUIText>(FindObject("LevelTimeData"));
    return 0;
}

int TLevelSummary::SetData(const std::shared_ptr<TLevel>& level) { return SetField(CurrLevel, level); }

// The order matters: PrepareData works out the Stars and TotalScore that PrepareProfileStuff
// books, and PrepareButtons looks at the picture PrepareMiniLevel has made. Awards left over from
// an earlier visit are dropped first, or OnUpdate would go on announcing them.
int TLevelSummary::OnPrepare() {
    AwardsPending = false;
    AwardsToGive.clear();
    GoNextTo = 0;
    PrepareData();
    PrepareProfileStuff();
    PrepareUI();
    PrepareMiniLevel();
    PrepareButtons();
    if (MainObject) {
        MainObject->Animation_Play("Show", isTestingOn ? WindowShowTestingMs : WindowShowMs, 0, 0.0f, 0, 1);
        MainObject->Calculate();
    }
    return 0;
}

// Besides filling the texts this raises the profile's counters, so each call counts as one more
// win. It must run once per won level.
int TLevelSummary::PrepareData() {
    if (Package) Package->Clear();
    Stars = Game ? Game->GetLevelStars() : 0;
    // A level score of 250 with 3 stars gives 280. The sum stops at the largest value instead of
    // wrapping.
    TotalScore = SaturatingAdd(Game ? Game->GetLevelTotalScore() : 0, StarScore * Stars);
    Mistakes = Game ? Game->GetMistakes() : 0;
    if (Profile) {
        // (Every counter the progress file keeps stops at its largest value, never wraps.)
        if (Mistakes == 0) Profile->LevelsWithoutMistakes = SaturatingAdd(Profile->LevelsWithoutMistakes, 1);
        // A win without a level at hand counts as one without a hint.
        auto level = Game ? Game->CurrLevel : nullptr;
        if (level && level->HintWasUsed != 0) Profile->LevelsWithHint = SaturatingAdd(Profile->LevelsWithHint, 1);
        else Profile->LevelsWithoutHint = SaturatingAdd(Profile->LevelsWithoutHint, 1);
    }
    if (TextLevelScore) TextLevelScore->SetText(IntToString(TotalScore));
    if (TextMistakes) TextMistakes->SetText(IntToString(Mistakes));
    if (TextLevelTime) TextLevelTime->SetText(Game ? Game->GetTimeString() : std::string("00:00"));
    View->Set(0.0f);
    return 0;
}

int TLevelSummary::PrepareProfileStuff() {
    if (!Profile) return 0;
    if (Game && Game->CurrPacLevel) {
        Profile->TilesUncovered = SaturatingAdd(Profile->TilesUncovered, Game->CurrPacLevel->TIlesUncovered);
        Profile->TilesCrossed = SaturatingAdd(Profile->TilesCrossed, Game->CurrPacLevel->TilesCrossed);
    }
    Profile->Score = SaturatingAdd(Profile->Score, TotalScore);
    Profile->Game_PassCurrLevel(Stars, TotalScore);
    // Only opens the next level. Moving the player on to it is left to GoOn or SaveAtEnd, so
    // Restart can still replay this one.
    Profile->Level_Unlock(Profile->Level + 1);
    // The win is booked: the finished board is no play in progress. Play that stops here goes
    // on from the stages map, never back into the won level.
    Profile->CurrScreen = "Stages";
    // From here on SaveAtEnd owes the player the step to the next level.
    NotLeft = true;
    return 0;
}

int TLevelSummary::PrepareUI() {
    if (!TextTitle) return 0;
    const int level = Profile ? Profile->Level : 0;
    // Level 1 reads entry 0. A level outside the list, or no profile, gives an empty title.
    TextTitle->SetText(level >= 1 && level <= static_cast<int>(LevelTxt.size()) ? LevelTxt[level - 1] : std::string());
    return 0;
}

int TLevelSummary::PrepareMiniLevel() {
    TLevelSummary::FreeLevel();  // the last summary's picture goes first
    if (!Game || !Game->CurrLevel) return 0;
    SumLev = CreateSumLev(Game->CurrLevel);
    // The picture joins the screen only after it is built, so the drawing layers are rebuilt once
    // more to take in its tiles.
    AddObject(SumLev);
    RebuildDrawingLayers();
    return 0;
}

std::vector<std::shared_ptr<TUIButton>> TLevelSummary::Buttons() const {
    std::vector<std::shared_ptr<TUIButton>> buttons;
    for (const auto& button : {ButtonNext, ButtonRestart, ButtonStats, ButtonView})
        if (button) buttons.push_back(button);
    return buttons;
}

int TLevelSummary::PrepareButtons() {
    // The landing is the delay plus the flight: prepared at 10000, the picture lands at 11500.
    // Without a picture the time is 0, which OnUpdate finds already past. An empty picture still
    // counts as one and is waited for.
    PictureLandsAt = SumLev ? AppMilliSecs() + PictureFlightDelayMs + PictureFlightMs : 0;
    ButtonsIn->Set(0.0f);
    for (const auto& button : Buttons()) {
        // A press left over from an earlier visit completes nothing.
        button->isHold = 0;
        button->isClick = 0;
        button->Disable();
    }
    return 0;
}

int TLevelSummary::Draw() {
    if (Game) Game->Drawing();
    return 0;
}

int TLevelSummary::OnDraw() {
    DrawFlyingStars(this);
    DrawEngPackage(Package);
    if (isTestingOn) {
        // The drawing state is set in full, because the stars and particles drawn before may have
        // left their own.
        SetScale(1.0f, 1.0f);
        SetBlend(3);
        SetRotation(0.0f);
        SetAlpha(1.0f);
        const std::string label = "LEVEL " + IntToString(Profile ? Profile->Level : 0);
        // The black copy lies one pixel right of and below the white one, a shadow that keeps the
        // label readable on a bright picture.
        SetColor(0, 0, 0);
        DrawText(label, 512.0f, 32.0f);
        SetColor(255, 255, 255);
        DrawText(label, 511.0f, 31.0f);
        if (KeyHit(KEY_F12)) SaveScreenshot("Level-" + IntToString(Profile ? Profile->Level : 0) + ".png");
    }
    return 0;
}

int TLevelSummary::SaveScreenshot(const std::string& url) {
    auto picture = GrabPixmap(0, 0, 1024, 768);
    if (!picture || !SavePixmapPNG(picture, url)) {
        Error("Could not save the screenshot '" + url + "'", Here());
        return 0;
    }
    return 1;
}

int TLevelSummary::OnUpdate() {
    // An open pop-up halts everything below, the fades included. This is also what spaces the
    // awards: the next one is taken only after the last pop-up has gone.
    if (!ActivePopUps.empty()) return 0;
    if (AwardsPending) {
        if (!AwardsToGive.empty()) {
            // A copy is taken before the erase, which destroys the queue's own entry.
            auto award = AwardsToGive.front();
            AwardsToGive.erase(AwardsToGive.begin());
            if (GiveAward) {
                GiveAward->SetAward(award);
                ShowAppPopUp(GiveAward);
            }
            return 0;
        }
        // Cleared before leaving, so that GoOn runs once for the queue and Interface listens
        // again.
        AwardsPending = false;
        GoOn(GoNextTo);
        return 0;
    }
    if (ButtonsIn->dp == 0.0f && AppMilliSecs() >= PictureLandsAt) {
        ButtonsIn->GO(1.0f);
        // The buttons are switched on as their fade-in starts, not when it ends.
        for (const auto& button : Buttons()) button->Enable();
    }
    ButtonsIn->Update();
    View->Update();
    const float a = MainObject ? MainObject->GetA() : 1.0f;
    if (ButtonNext) ButtonNext->SetA(ButtonsIn->p);
    if (ButtonRestart) ButtonRestart->SetA(ButtonsIn->p);
    // The toggle's labels follow three fades multiplied together: with View at 0.75 and the other
    // two at 1, ButtonStats is at 0.5 and ButtonView at 0.
    if (ButtonStats) ButtonStats->SetA(SideAtOne(View->p) * a * ButtonsIn->p);
    if (ButtonView) ButtonView->SetA(SideAtZero(View->p) * a * ButtonsIn->p);
    if (StatsPanel) StatsPanel->SetA(SideAtOne(View->p) * a);
    // The statistics card takes the finished picture's place (a picture of any size or shape
    // would otherwise show around the card).
    if (SumLev) SumLev->SetA(SideAtZero(View->p));
    return 0;
}

int TLevelSummary::Interface() {
    // Clicks are ignored while awards are announced, so the way chosen in GoNextTo cannot change
    // halfway.
    if (AwardsPending) return 0;
    auto clicked = [](const std::shared_ptr<TUIButton>& button) { return button && button->isClick != 0; };
    // The statistics toggle is two buttons on one spot, the one shown fading out as the other
    // fades in; a click on that spot toggles, but only while the fade rests.
    const bool toggle = clicked(ButtonStats) || clicked(ButtonView);
    if (clicked(ButtonNext)) {
        GoNext();
    } else if (clicked(ButtonRestart)) {
        GoRestart();
    } else if (toggle && View->p == 0.0f) {
        // While the panel is hidden the visible button is ButtonView, so the state of the fade
        // decides the direction, not which button was clicked.
        GoStats();
    } else if (toggle && View->p == 1.0f) {
        GoView();
    }
    return 0;
}

int TLevelSummary::GoOn(int where) {
    // Cleared before going anywhere, so that SaveAtEnd cannot advance the level a second time.
    NotLeft = false;
    if (where == GoToNext) {
        if (Profile) Profile->Game_IncriseLevel();
    } else if (where == GoToRestart) {
        GoToScreen(Game, RestartCurrPlayerLevel);
    }
    return 0;
}

int TLevelSummary::GoAfterAwards(int where) {
    // The awards are checked once per leaving. With none due the screen is left in this same call;
    // otherwise the list is only stored, and OnUpdate works through it and then calls GoOn with
    // the way kept in GoNextTo.
    auto due = CheckAwards(this);
    if (due.empty()) return GoOn(where);
    AwardsToGive = std::move(due);
    AwardsPending = true;
    GoNextTo = where;
    return 0;
}

int TLevelSummary::GoNext() { return GoAfterAwards(GoToNext); }

int TLevelSummary::GoRestart() { return GoAfterAwards(GoToRestart); }

int TLevelSummary::SaveAtEnd() {
    // Does nothing unless a win is booked, not yet left, and this screen is the current one.
    // Clearing NotLeft next keeps a second call from booking again.
    if (!NotLeft || !Profile || Control::CurrScreen.get() != this) return 0;
    NotLeft = false;
    // The awards not announced yet, as GiveAward books them when it shows them.
    std::vector<std::shared_ptr<TAward>> due = AwardsPending ? AwardsToGive : CheckAwards(this);
    for (const auto& award : due)
        if (award && !Profile->HaveAward(award) && !Profile->isAward(award->id)) Profile->Awards.push_back(award);
    AwardsToGive.clear();
    // Only a Restart whose awards were still queued keeps the level. A Next under way, or no
    // choice at all, moves on to the next one.
    if (!(AwardsPending && GoNextTo == GoToRestart)) Profile->Game_BookNextLevel();
    AwardsPending = false;
    return 0;
}

int TLevelSummary::GoStats() {
    // Only sets the target; View->Update in OnUpdate moves the fade there, frame by frame.
    View->GO(1.0f);
    return 0;
}

int TLevelSummary::GoView() {
    View->GO(0.0f);
    return 0;
}

// The picture is taken off the screen before the pointer is dropped, or the screen would go on
// holding the old one. Without a picture this does nothing, so it can be called at any time.
int TLevelSummary::FreeLevel() {
    if (SumLev) {
        SumLev->FreeMe();
        RemoveObject(SumLev.get());
        SumLev = nullptr;
    }
    return 0;
}

TLevelSummaryPtr CreateLevelSummary() {
    auto screen = MakeScreen<TLevelSummary>("Level Summary", "PopUps/LevelSummary/LevelSummary.AppScreen");
    // SaveAtEnd changes the profile in memory only, so it has to run before the players are
    // written. Profiles is read at this call and must be set by then for that order to hold.
    Control::AddToSaveList(screen, Profiles.get());
    return screen;
}
