/*
 * Runs two kinds of flight along Bezier curves: hints that go from a panel button to cells of the
 * board, and charges that go to a panel button to fill it. Creating a flight puts it in a global
 * list, and that list's drawing pass also moves it, since Draw calls Update. A flight that reaches
 * its end calls its own Destroy, which applies the effect (the cell is shown, the button gets its
 * charge) and leaves the list. UseHint empties a slot and launches the hints, while PanelHintDim
 * picks the button for the next charge, counting those still in the air.
 */
#include "game/puzzle/FlyHints.h"

#include <algorithm>
#include <vector>

#include "engine/data/ValueTypes.h"
#include "engine/media/AppSound.h"
#include "engine/basics/AppTime.h"
#include "game/effects/Creators.h"
#include "game/effects/Recipes.h"
#include "game/progress/Profile.h"
#include "game/puzzle/FlightList.h"
#include "game/puzzle/GameImages.h"
#include "game/puzzle/GamePanel.h"
#include "game/levels/Level.h"
#include "game/puzzle/MainGame.h"
#include "game/levels/Tile.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"
#include "platform/Random.h"

// Progress per unit of delta: per runs from 0 to 1, so at 0.01 a flight takes 100 units.
float TFlyHint::Speed = 0.01f;
TImagePtr TFlyHint::HintPart;
float TAddHint::Speed = 0.01f;
TImagePtr TAddHint::Image;

std::list<TFlyHintPtr> FlyHints;
std::list<TAddHintPtr> AddHints;

// A hint or a charge ends 25 pixels right of and below its button's corner: the button's middle.
constexpr int kButtonMiddle = 25;

// ---------------------------------------------------------------------------------------------
// Flying hints

TFlyHintPtr CreateFlyHint(int x, int y, const std::shared_ptr<TPTile>& tile) {
    auto h = std::make_shared<TFlyHint>();
    FlyHints.push_back(h);
    h->TIle = tile;
    h->x1 = h->x = static_cast<float>(x);
    h->y1 = h->y = static_cast<float>(y);
    if (tile) {
        // The target is fixed at launch; a tile that moves later is not followed.
        h->x2 = tile->DrawX;
        h->y2 = tile->DrawY;
    }
    h->SetMod();
    return h;
}

// Picks the two control points at random, so paths differ. Both bends start near the right edge:
// one goes from the top right to the bottom left, the other from the bottom right to the top left
// corner.
int TFlyHint::SetMod() {
    if (Rand(0, 1) == 0) {
        mx1 = static_cast<float>(1024 - Rand(0, 128));
        my1 = static_cast<float>(Rand(0, 128));
        mx2 = static_cast<float>(Rand(0, 128));
        my2 = static_cast<float>(768 - Rand(0, 64));
    } else {
        mx1 = static_cast<float>(1024 - Rand(0, 128));
        my1 = static_cast<float>(768 - Rand(0, 64));
        mx2 = 0.0f;
        my2 = 0.0f;
    }
    return 0;
}

int TFlyHint::Draw() { return Update(); }

int TFlyHint::Update() {
    // The exact comparison works because per is clamped to 1.0f below. The flight thus ends on the
    // update after it got there, and that update still places it at its end point.
    if (per == 1.0f) Destroy();
    // The sine makes the flight start fast and settle slowly: at per 0.5 it is already about 0.71
    // along the curve parameter.
    const double s = SinDeg(90.0 * per);
    x = BezierAt(s, x1, mx1, mx2, x2);
    y = BezierAt(s, y1, my1, my2, y2);
    // Zero in both means no position is stored yet; without this the first trail would stretch
    // from the screen's corner.
    if (LastX == 0.0f && LastY == 0.0f) {
        LastX = x;
        LastY = y;
    }
    const int now = AppMilliSecs();
    if (now > PartTime) {
        PartTime = now + 10;
        // Eight pieces of trail over the stretch flown since the last burst.
        for (int i = 1; i <= 8; ++i) {
            // With 80 pixels flown since the last burst, each piece covers 10, the first starting
            // at the present position.
            const float a = static_cast<float>(i - 1) / 8.0f, b = static_cast<float>(i) / 8.0f;
            CreateHintParticle(static_cast<int>(x + (LastX - x) * a), static_cast<int>(y + (LastY - y) * a),
                               static_cast<int>(x + (LastX - x) * b), static_cast<int>(y + (LastY - y) * b), 0, 255, 0,
                               32, 500, Rand(0, 25), Game ? Game->HintParticle : nullptr);
        }
        // Moved only with a burst, so frames skipped by the timer leave no gap in the trail.
        LastX = x;
        LastY = y;
    }
    per += Speed * delta;
    if (per > 1.0f) per = 1.0f;
    return 0;
}

int TFlyHint::Destroy() {
    // Holds the object while the list lets go of its pointer, as members are still used
    // afterwards.
    TFlyHintPtr self = shared_from_this();
    auto it = std::find(FlyHints.begin(), FlyHints.end(), self);
    if (it != FlyHints.end()) FlyHints.erase(it);
    // A cell the player solved meanwhile stays as it is.
    if (TIle) TIle->Show(0, 0);
    return 0;
}

// Keeps a cell from being picked for a second hint while one is on its way to it.
bool isHintTile(const TPTile* tile) {
    return std::any_of(FlyHints.begin(), FlyHints.end(),
                       [tile](const TFlyHintPtr& h) { return h->TIle.get() == tile; });
}

// ---------------------------------------------------------------------------------------------
// Hint charges

TAddHintPtr CreateAddHint(int x1, int y1, int x2, int y2, int index) {
    auto h = std::make_shared<TAddHint>();
    AddHints.push_back(h);
    PlayGameSound(MainGameSettings::SndHintLoad);
    h->x1 = h->x = static_cast<float>(x1);
    h->y1 = h->y = static_cast<float>(y1);
    h->x2 = static_cast<float>(x2);
    h->y2 = static_cast<float>(y2);
    // Must follow the four coordinates, because the control points are worked out from them.
    h->SetMod();
    h->Index = index;
    return h;
}

int TAddHint::SetMod() {
    Rand(0, 1);  // drawn and not used: it keeps the generator's sequence
    mx1 = x1 + 0.25f * (x2 - x1);
    my1 = y1 + 0.6f * (y2 - y1);
    mx2 = 768.0f;
    my2 = 0.0f;
    return 0;
}

int TAddHint::Update() {
    if (per == 1.0f) Destroy();
    const double s = SinDeg(90.0 * per);
    x = BezierAt(s, x1, mx1, mx2, x2);
    y = BezierAt(s, y1, my1, my2, y2);
    // Swings rather than spins: a full turn one way by s = 0.25, back at 0.5, a full turn the
    // other way by 0.75, and level again at the end.
    Rot = 360.0f * static_cast<float>(SinDeg(360.0 * s));
    // Grows in over the first fifth and shrinks out over the last: per 0.1 and 0.9 both give about
    // half size, and alpha follows.
    if (per < 0.2f) Scale = per / 0.2f;
    else if (per > 0.8f) Scale = 1.0f - (per - 0.8f) / 0.2f;
    else Scale = 1.0f;
    Alpha = Scale;
    per += Speed * delta;
    if (per > 1.0f) per = 1.0f;
    return 0;
}

int TAddHint::Draw() {
    Update();
    SetScale(Scale, Scale);
    SetRotation(Rot);
    SetBlend(4);
    SetAlpha(Alpha);
    SetColor(255, 255, 255);
    DrawImage(Image, x, y, 0);
    return 0;
}

int TAddHint::Destroy() {
    TAddHintPtr self = shared_from_this();
    // The button is credited only on landing; an index without a button drops the charge.
    if (Index >= 0 && Index < PanelHintButtons && GamePanel::Hints[Index]) GamePanel::Hints[Index]->Add();
    auto it = std::find(AddHints.begin(), AddHints.end(), self);
    if (it != AddHints.end()) AddHints.erase(it);
    return 0;
}

int CountHintAdds(int index) {
    return static_cast<int>(
        std::count_if(AddHints.begin(), AddHints.end(), [index](const TAddHintPtr& h) { return h->Index == index; }));
}

// Finds the first slot in order that is available, not loaded and still short of charges; null
// when there is none.
std::shared_ptr<TDim> PanelHintDim(const TLevel& level) {
    // Only the slots with a button on the panel take charges.
    for (int i = 0; i < PanelHintButtons; ++i) {
        if (level.HintAvailableAtThisLevel[i] == 0 || level.HintIsLoaded[i] != 0) continue;
        if (level.HintAddParts[i] >= static_cast<float>(MaxHintValue)) continue;
        // Charges in flight count as landed, so no more are sent than the slot can take.
        if (level.HintAddParts[i] + static_cast<float>(CountHintAdds(i)) >= static_cast<float>(MaxHintValue)) continue;
        const auto& button = GamePanel::Hints[i];
        if (!button || !button->Point) continue;
        // The slot's index travels as the third value; ReleaseHintCharge reads it back from w.
        return CreateDim(button->Point->DrawX + kButtonMiddle, button->Point->DrawY + kButtonMiddle,
                         static_cast<float>(i), 0.0f);
    }
    return nullptr;
}

int ReleaseHintCharge(int x, int y) {
    if (!Game || !Game->CurrLevel) return 0;
    auto d = Game->CurrLevel->GetHintDim();
    if (!d) return 0;
    CreateAddHint(x, y, static_cast<int>(d->x), static_cast<int>(d->y), static_cast<int>(d->w));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Set-up, drawing, clearing

void SetupHints() {
    SetupParticles(ParticlesListPath());
    TFlyHint::HintPart = LoadGameImage("Effects/ball.png", -1, true);
    HintParticleImage = TFlyHint::HintPart;
    TAddHint::Image = LoadGameImage("Effects/Hint.png", 6, true);
}

int DrawFlyHints() {
    DrawEachFlight(FlyHints);
    DrawEachFlight(AddHints);
    return 0;
}

// Drops the flights without Destroy, so no cell is shown and no charge credited. It must not run
// from inside a flight's Draw, as DrawEachFlight holds an iterator to the next entry.
int ClearFlyHints() {
    FlyHints.clear();
    AddHints.clear();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Spending a hint

int TMainGame::UseHint(int index, int x, int y) {
    if (!CurrLevel || index < 0 || index >= HintSlots) return 0;
    if (Profile) Profile->HintUsed = SaturatingAdd(Profile->HintUsed, 1);
    // The caller gives the button's corner: 100, 200 becomes 125, 225.
    x += kButtonMiddle;
    y += kButtonMiddle;
    CurrLevel->HintIsLoaded[index] = 0;
    CurrLevel->HintAddParts[index] = 0.0f;
    for (const auto& tile : GetTilesForHints(2)) CreateFlyHint(x, y, tile);
    PlayGameSound(SndHint);
    return 0;
}

std::vector<std::shared_ptr<TPTile>> TMainGame::GetTilesForHints(int count) {
    std::vector<std::shared_ptr<TPTile>> result;
    if (!CurrLevel) return result;
    std::vector<std::shared_ptr<TPTile>> pool = CurrLevel->GetAllFilledTiles(CurrColorIndex);
    // Without this, a cell whose hint is still flying could be chosen again and a hint wasted.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& t) { return isHintTile(t.get()); }), pool.end());
    // No draw at all once nothing is left to pick.
    while (static_cast<int>(result.size()) < count && !pool.empty()) {
        // Rand gives 1 to the pool's size, hence r - 1. Erasing the pick keeps the results
        // distinct, and a pool smaller than count gives fewer tiles.
        const int r = Rand(1, static_cast<int>(pool.size()));
        result.push_back(pool[r - 1]);
        pool.erase(pool.begin() + (r - 1));
    }
    return result;
}
