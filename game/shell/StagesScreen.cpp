/*
 * Runs the map screen from which levels are started: preparation sets the state, the per-frame
 * updates move it on, and drawing and input read it. Preparation goes in a fixed order, because
 * the scroll is aimed at the thumbnail that the level pass has just chosen as CurrLevel. From then
 * on MapShow and MapScroll decide what a frame does: the first-visit pan, the scroll to the
 * current level, or free wheel scrolling, with fewer clicks accepted while the map moves by
 * itself. LastLevel works as a switch of its own: while it is set, the trail flies from it to
 * CurrLevel. The strip handling runs after all movement of the update, so it judges the position
 * that this update leaves.
 */
#include "game/shell/StagesScreen.h"

#include <cmath>

#include "engine/media/Img.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Control.h"
#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/window/Mouse.h"
#include "engine/ui/UI_Object.h"
#include "game/effects/EngParticle.h"
#include "game/effects/Recipes.h"
#include "game/progress/Profile.h"
#include "game/puzzle/Tutorial.h"
#include "game/shell/AwardScreen.h"
#include "game/shell/MiniLevel.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScreenMaker.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Strings.h"

TStagesScreenPtr StagesScreen;

namespace {

// NextId and AwardsId are compared with the clicked object's id, while SetupShortcuts finds the
// same two buttons by name, so the screen's file has to keep both in agreement.
constexpr int MapId = 100, PointsId = 1001, NextId = 1, AwardsId = 11;
// The map's fixed x: each SetPosition here passes it, so only y changes.
constexpr float MapX = -171.0f;
// Half of the 768-pixel screen height that PageWanted uses.
constexpr float ScreenMiddleY = 384.0f;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// The level-switch trail: its swing (degrees per unit of progress) and its width in pixels.
constexpr double SwingA = 720.0, SwingB = 16.0;
// Uploads of the strips asked for ahead, at most this long a frame (a switch's budget).
constexpr double PageUploadMs = 4.0;
// A strip's storage let go is looked for as freed this many frames (TFreedMemoryReturn).
constexpr int PageFreedWithinFrames = 120;

// A strip's picture (null when it has none).
TImagePtr PagePicture(TUIImage& page) { return page.Img && page.Img->img ? page.Img->img->image : nullptr; }

}  // namespace

TStagesScreen::TStagesScreen() : Package(CreateEngParticlePackage(1500)), Package2(CreateEngParticlePackage(500)) {}

int TStagesScreen::OnSetup() {
    SetupShortcuts();
    SetupMiniLevels();
    SetupClouds();
    return 0;
}

// A widget that is absent or of another type leaves its pointer null, which is why the users below
// test each one. Pages is emptied first so that a second set-up does not list the strips twice.
int TStagesScreen::SetupShortcuts() {
    Map = FindObjectInd(MapId);
    NextButton = As<TUIButton_Light>(FindObject("Next"));
    NextBack = As<TUIImage>(FindObject("NextBack"));
    AwardsButton = As<TUIButton_Light>(FindObject("AwardsButton"));
    AwardsBack = As<TUIImage>(FindObject("AwardsBack"));
    Pages.clear();
    if (Map)
        for (const auto& node : Map->SubObjects)
            if (auto page = std::dynamic_pointer_cast<TUIImage>(node)) Pages.push_back(page);
    UpperPanel = As<TUIImage>(FindObject("Panel"));
    if (UpperPanel) {
        ObjStars = As<TUIText>(UpperPanel->FindObject("Stars"));
        ObjMoney = As<TUIText>(UpperPanel->FindObject("Money"));
        ObjLevel = As<TUIText>(UpperPanel->FindObject("Level"));
        ObjLevelText = As<TUIText>(UpperPanel->FindObject("LevelText"));
        ObjScoreText = As<TUIText>(UpperPanel->FindObject("ScoreText"));
    }
    return 0;
}

int TStagesScreen::SetupMiniLevels() {
    Levels = LoadMiniLevels(GetPath(), FindObjectInd(PointsId), isFileDamaged != 0);
    return 0;
}

// The order matters: PrepareProfile puts the map at the saved y, which PrepareScrollForNext takes
// as its start, and PrepareLevels chooses the CurrLevel it aims at.
int TStagesScreen::OnPrepare() {
    Package->Clear();
    PrepareProfile();
    PrepareLevels();
    PrepareMapScroll();
    PrepareClouds();
    PrepareData();
    // The strips of the way the map is to go are asked for now: the switch waits for them.
    PagesStill = 0;
    // Comes after PrepareMapScroll, since PageWanted reads MapShow, MapScroll and MapDestY to tell
    // which strips the coming movement passes.
    UpdatePages();
    if (Profiles) Profiles->SaveAtEnd();
    ResetDelta();
    return 0;
}

int TStagesScreen::PrepareProfile() {
    if (Map && Profile) {
        Map->SetPosition(MapX, static_cast<float>(Profile->MapY));
        Map->UpdateAllTheSettings();
    }
    if (Profile) Profile->CurrScreen = "Stages";
    return 0;
}

int TStagesScreen::PrepareLevels() {
    // Taken before CurrLevel is replaced, so the trail starts at the previous visit's thumbnail.
    // On the first preparation CurrLevel is still null and no trail runs.
    LastLevel = CurrLevel;
    LevelSwitchPer = 0;
    LastLevelSwitchPer = 0;
    std::shared_ptr<TMiniLevel> current;
    for (auto& mini : Levels) {
        mini->isUnlocked = 0;
        mini->State = 1;
        mini->isCurrent = 0;
        if (!Profile) continue;
        if (Profile->isLevelAvailableToPlay(mini->Id)) mini->isUnlocked = 1;
        if (Profile->isLevelPassed(mini->Id)) {
            mini->State = 2;
            mini->StarsCount = Profile->Game_LevelStarsCount(mini->Id);
        }
        // Should two thumbnails share the profile's level, only the first in the list becomes
        // current.
        if (mini->Id == Profile->Level && !current) {
            mini->isCurrent = 1;
            current = mini;
        }
    }
    CurrLevel = current;
    // Without a current thumbnail there is nowhere for a trail to go.
    if (!CurrLevel) LastLevel = nullptr;
    return 0;
}

int TStagesScreen::PrepareScrollForNext() {
    MapScroll = 1;
    SPer = 0;
    MapStartY = Map ? Map->GetY() : 0.0f;
    // Brings the level's point to the middle of the screen: a point at y 1500 gives 384 - 1500 =
    // -1116. The result may lie outside the map's range, as a point at y 100 gives 284;
    // CheckScrollPosition then holds the map at 0 during the scroll.
    MapDestY = (CurrLevel && CurrLevel->Point) ? ScreenMiddleY - CurrLevel->Point->GetY() : MapStartY;
    return 0;
}

int TStagesScreen::PrepareMapScroll() {
    MapShow = 0;
    MapScroll = 0;
    if (!Profile) return 0;
    if (Profile->MapScreenAnimationShowed) {
        PrepareScrollForNext();
    } else {
        // Marked when the pan is prepared, not when it ends, so the next preparation with this
        // profile scrolls to the level even if the pan was cut short.
        Profile->MapScreenAnimationShowed = 1;
        MapShow = 1;
        MapShowPer = 0;
        MapShowSpeed = 0;
        if (Map) {
            Map->SetPosition(MapX, 0.0f);
            Map->Calculate();
            Map->UpdateSettings();
        }
    }
    return 0;
}

int TStagesScreen::PrepareData() {
    if (!Profile) return 0;
    // Run before the texts are filled, which read their numbers from the profile.
    Profile->Game_CountSummaryDatas();
    if (ObjMoney) ObjMoney->SetText(IntToString(Profile->Score));
    if (ObjLevel) ObjLevel->SetText(IntToString(Profile->Level));
    if (ObjStars) ObjStars->SetText(IntToString(Profile->Stars));
    return 0;
}

// MapY is stored before this frame's movement, so the profile holds the y that the map had when
// the update began.
int TStagesScreen::OnUpdate() {
    // (Held within the range the file keeps, however far a map read from a file was put.)
    if (Profile && Map) Profile->MapY = TruncToInt(Map->GetY());
    UpdateLevels();
    UpdateMapScrollAnimation();
    UpdateMoveTo();
    UpdateLevelSwitch();
    UpdatePages();
    return 0;
}

// Tests the strip against the whole span of map positions from top to bottom. With the map still
// at -1000, a strip at y 1900 starts at 900, below the screen's 768, and is not wanted; while the
// map moves by the wheel, the limit is 768 + 256 = 1024 and it is.
bool TStagesScreen::PageWanted(TUIImage& page) {
    if (!Map || MapShow == 1) return true;  // the first visit's pan goes over all of them
    const float mapY = Map->GetY();
    float top = mapY, bottom = mapY;  // the map's y the screen shows the strip between
    if (MapScroll == 1) {
        top = std::min(mapY, MapDestY);
        bottom = std::max(mapY, MapDestY);
    }
    const float reach = PagesStill > 0 ? 0.0f : PageReach;
    const float y = page.GetY(), h = static_cast<float>(ImageHeight(PagePicture(page)));
    // On the screen (0 to 768) with the map anywhere from top to bottom, or near it.
    return bottom + y + h > -reach && top + y < 768.0f + reach;
}

int TStagesScreen::UpdatePages() {
    PagesFreed.Frame();
    if (!Map) return 0;
    const bool moved = Map->GetY() != PagesMapY || MapScroll == 1 || MapShow == 1;
    PagesMapY = Map->GetY();
    PagesStill = moved ? 0 : PagesStill + 1;
    // Equality, not "at least": the release runs once per stop, on the 30th still frame in a row,
    // and any movement starts the count again.
    const bool stands = PagesStill == PageStandFrames;
    // Measured before the loop releases anything, as the starting value handed to
    // PagesFreed.Expect.
    const size_t heapFree = stands ? HeapFreeBytes() : 0;
    int64_t released = 0;
    for (const auto& page : Pages) {
        const TImagePtr picture = PagePicture(*page);
        if (PageWanted(*page)) {
            // isEnabled also records that the strip was asked for: the request is made only on the
            // change from 0 to 1. Code that enabled a strip elsewhere would make this step skip
            // its request.
            if (page->isEnabled == 0 && picture) RequestPicture(picture);
            page->isEnabled = 1;
        } else {
            // Off the screen, it is not drawn; once the map stands, it is let go.
            page->isEnabled = 0;
            if (stands) released += ReleasePicture(picture);
        }
    }
    UploadGatheredPictures(PageUploadMs);
    if (released > 0) PagesFreed.Expect(static_cast<size_t>(released), PageFreedWithinFrames, heapFree);
    return 0;
}

// If thumbnails overlap under the pointer, each gets its dOverA set, but OverLevel, the one a
// click plays, is the last in the list.
int TStagesScreen::UpdateLevels() {
    OverLevel = nullptr;
    for (auto& mini : Levels) {
        if (mini->isOver()) {
            OverLevel = mini;
            mini->dOverA = 1;
        } else {
            mini->dOverA = 0;
        }
        mini->Update();
    }
    return 0;
}

int TStagesScreen::UpdateMoveTo() {
    if (MapScroll != 1 || !Map) return 0;
    // The final position is set in the frame where SPer reaches 1, and the scroll ends one call
    // later. The exact comparison works because std::min stops SPer at 1.
    if (SPer == 1.0f) MapScroll = 0;
    if (SPer < 1.0f) SPer = std::min(SPer + 0.01f * delta, 1.0f);
    // A quarter sine wave, fast at first and slowing to a stop: from 0 to -1000, SPer 0.5 gives
    // sin 45 degrees, about 0.707, so y is about -707.
    const double y = MapStartY + (static_cast<double>(MapDestY) - MapStartY) * std::sin(90.0 * SPer * kDegToRad);
    Map->SetY(static_cast<float>(y));
    CheckScrollPosition();
    return 0;
}

int TStagesScreen::CheckScrollPosition() {
    if (!Map) return 0;
    if (Map->GetY() < -static_cast<float>(MapHeight)) Map->SetY(-static_cast<float>(MapHeight));
    if (Map->GetY() > 0.0f) Map->SetY(0.0f);
    return 0;
}

int TStagesScreen::SetUIAlpha(float a) {
    if (NextButton) NextButton->SetA(a);
    if (NextBack) NextBack->SetA(a);
    if (AwardsButton) AwardsButton->SetA(a);
    if (AwardsBack) AwardsBack->SetA(a);
    if (UpperPanel) UpperPanel->SetA(a);
    return 0;
}

// The pan ends with the map at -MapHeight and leaves it there; no scroll to the current level
// follows in this visit.
int TStagesScreen::UpdateMapScrollAnimation() {
    if (MapShow != 1) return 0;
    if (MapShowPer == 1.0f) {
        MapShow = 0;
        return 0;
    }
    // The speed builds up gradually: with a delta of 1 it reaches MaxMapShowSpeed after 250
    // frames.
    MapShowSpeed = std::min(MapShowSpeed + 0.00001f * delta, MaxMapShowSpeed);
    MapShowPer = std::min(MapShowPer + MapShowSpeed * delta, 1.0f);
    // The panel and buttons fade out over the first 2.5 percent of the pan and return over the
    // last 10 percent; at 0.95 they are half visible.
    if (MapShowPer <= 0.025f) SetUIAlpha(1.0f - MapShowPer / 0.025f);
    else if (MapShowPer >= 0.9f) SetUIAlpha((MapShowPer - 0.9f) / 0.1f);
    if (Map) Map->SetPosition(MapX, static_cast<float>(-std::sin(90.0 * MapShowPer * kDegToRad) * MapHeight));
    return 0;
}

// LastLevel may be the same thumbnail as CurrLevel. The distance is then 0, and the two strands
// circle on the spot before the closing burst.
int TStagesScreen::UpdateLevelSwitch() {
    if (!LastLevel) return 0;
    if (!CurrLevel || !CurrLevel->Point || !LastLevel->Point) {
        LastLevel = nullptr;
        return 0;
    }
    TGameObject& C = *CurrLevel->Point;
    if (LevelSwitchPer == 1.0f) {
        LastLevel = nullptr;
        for (int k = 0; k <= 50; ++k) {
            const float x = C.DrawX + RandF(-20, 20);
            // GetY, not DrawY: OnDraw gives the package the map's DrawY as its Ay every frame, so
            // y stays relative to the map here and the effects follow the scroll. The x has no
            // such shift and uses DrawX.
            const float y = C.GetY() + RandF(-20, 20);
            CreateMagicAura(x, y, 1.0f, 50 * k, 2000, Package);
        }
        return 0;
    }
    LevelSwitchPer = std::min(LevelSwitchPer + 0.01f * delta, 1.0f);
    TGameObject& L = *LastLevel->Point;
    const double lx = L.DrawX, ly = L.GetY();
    const double dx = C.DrawX - lx, dy = C.GetY() - ly;
    const double angle = std::atan2(dy, dx) / kDegToRad;
    const double dist = std::hypot(dx, dy);
    // Limits the trail to one set of particles per 25 milliseconds or more, whatever the frame
    // rate.
    if (AppMilliSecs() > SwitchParticleTime) {
        SwitchParticleTime = AppMilliSecs() + 25;
        const double p = LevelSwitchPer, q = LastLevelSwitchPer;
        const double ca = std::cos(angle * kDegToRad), sa = std::sin(angle * kDegToRad);
        // p1 is the point on the straight line between the thumbnails at the present progress, p0
        // the one at the progress of the update before; each particle spans the two.
        const double p1x = lx + ca * dist * p, p1y = ly + sa * dist * p;
        const double p0x = lx + ca * dist * q, p0y = ly + sa * dist * q;
        struct Side {
            double s;
            int r, g, b;
        };
        // Two strands on opposite sides of the line, 90 degrees either way. On a level path,
        // progress 0.125 gives a swing of 90 degrees and puts them 16 pixels above and below it;
        // at 0.25 the swing is 180 degrees and they cross.
        for (const Side side : {Side{90.0, 255, 0, 255}, Side{-90.0, 0, 255, 255}}) {
            const double as = (angle + side.s) * kDegToRad;
            const double ax = p1x + std::cos(as) * std::cos(SwingA * p * kDegToRad) * SwingB;
            const double ay = p1y + std::sin(as) * std::sin(SwingA * p * kDegToRad) * SwingB;
            const double bx = p0x + std::cos(as) * std::cos(SwingA * q * kDegToRad) * SwingB;
            const double by = p0y + std::sin(as) * std::sin(SwingA * q * kDegToRad) * SwingB;
            for (int twice = 0; twice < 2; ++twice)
                CreateLevelSwitchParticle(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
                                          static_cast<int>(by), side.r, side.g, side.b, 32, 1000, Rand(0, 25), Package);
        }
    }
    LastLevelSwitchPer = LevelSwitchPer;
    return 0;
}

int TStagesScreen::DrawLevelMinis() {
    for (auto& mini : Levels) mini->Draw();
    return 0;
}

int TStagesScreen::DrawUpperPanel() {
    if (UpperPanel) UpperPanel->DrawNow();
    for (auto* text : {&ObjStars, &ObjMoney, &ObjLevel, &ObjLevelText, &ObjScoreText})
        if (*text) (*text)->DrawNow();
    return 0;
}

// The order is the layering: effects cover the thumbnails, while the panel and the buttons stay on
// top of both.
int TStagesScreen::OnDraw() {
    DrawLevelMinis();
    const float ay = Map ? Map->DrawY : 0.0f;
    Package->Ay = ay;
    Package2->Ay = ay;
    DrawEngPackage(Package);
    DrawEngPackage(Package2);
    DrawUpperPanel();
    if (NextBack) NextBack->DrawNow();
    if (NextButton) {
        NextButton->DrawButtonSubObjects();
        NextButton->Draw();
    }
    if (AwardsBack) AwardsBack->DrawNow();
    if (AwardsButton) {
        AwardsButton->DrawButtonSubObjects();
        AwardsButton->Draw();
    }
    return 0;
}

int TStagesScreen::DEBUG_DrawLevels() {
    auto holder = FindObjectInd(PointsId);
    if (!holder) return 0;
    int count = 0;
    for (auto& node : holder->SubObjects) {
        auto point = std::dynamic_pointer_cast<TGameObject>(node);
        if (!point) continue;
        // Counts game objects only, so the numbers drawn start at 1 and skip other kinds of node.
        ++count;
        SetColor(255, 255, 255);
        DrawImage(TMiniLevel::Panelik[0], point->DrawX, point->DrawY, 0);
        DrawImage(TMiniLevel::Stars[3], point->DrawX, point->DrawY - 54.0f, 0);
        SetColor(0, 0, 0);
        DrawText(IntToString(count), point->DrawX + 1.0f, point->DrawY + 1.0f);
        SetColor(255, 255, 255);
        DrawText(IntToString(count), point->DrawX, point->DrawY);
    }
    return 0;
}

// CurrLevel is kept, because the next PrepareLevels takes the trail's start from it.
int TStagesScreen::OnLeave() {
    // The thumbnails' pictures are the map's alone.
    ReleaseMiniLevelPictures(Levels);
    return Tutorial::Clear();
}

int TStagesScreen::Interface() {
    if (MapShow == 1) return 0;
    const int clicked = ClickObjectId();
    // The wheel is ignored during the scroll, since UpdateMoveTo sets y outright each frame and
    // would overwrite it. Thumbnails do not react either; only the two buttons do.
    if (MapScroll == 1) {
        if (clicked == NextId) GoNextLevel();
        else if (clicked == AwardsId) GoAwards();
        return 0;
    }
    if (Map) {
        Map->MoveXY(0.0f, Mouse::vz * MapScrollSpeed);
        // MoveXY has no limit of its own here, so the range is restored straight after the wheel
        // step.
        CheckScrollPosition();
    }
    if (clicked == NextId) {
        GoNextLevel();
    } else if (clicked == AwardsId) {
        GoAwards();
    } else if (OverLevel && Mouse::LeftPressed) {
        auto played = OverLevel;
        PlayLevel(played);
        LastLevel = played;
        // Makes the next visit's trail start at the clicked thumbnail: after playing level 5 with
        // the profile then at 12, it flies from 5 to 12.
        CurrLevel = played;
    }
    return 0;
}

int TStagesScreen::GoNextLevel() {
    ClearClicksAndOvers();
    if (Profile) Profile->Game_PlayNextLevel();
    return 0;
}

int TStagesScreen::GoAwards() {
    ClearClicksAndOvers();
    if (AwardsShow) ShowAppPopUp(AwardsShow);
    return 0;
}

// Tests the full rectangles of the backings, not the buttons' own shapes; a disabled backing
// blocks nothing.
int TStagesScreen::isPointerOnButton() {
    for (const auto& back : {NextBack, AwardsBack}) {
        int w = 0, h = 0;
        if (!back || back->isEnabled == 0) continue;
        back->GetWidgetSize(w, h);
        if (Mouse::InRect(TruncToInt(back->DrawX), TruncToInt(back->DrawY), w, h)) return 1;
    }
    return 0;
}

int TStagesScreen::PlayLevel(const std::shared_ptr<TMiniLevel>& level) {
    if (Profile && level) Profile->Game_PlayLevel(level->Id);
    return 0;
}

// Returns the screen without storing it in StagesScreen.
TStagesScreenPtr CreateStagesScreen() { return MakeScreen<TStagesScreen>("Stages", StagesScreenFile); }
