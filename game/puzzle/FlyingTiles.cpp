/*
 * Carries board cells along their curves and settles who draws each cell meanwhile. A creator
 * registers the flight on the tile, which takes the cell from the board, and StartFlight fills in
 * the values and appends the flight to FlyingTiles. Each Draw then waits, or steps the flight and
 * paints the cell; Clear ends the flight and gives the cell back.
 */
#include "game/puzzle/FlyingTiles.h"

#include <algorithm>
#include <vector>

#include "engine/basics/AppTime.h"
#include "game/levels/Level.h"
#include "game/levels/Tile.h"
#include "game/puzzle/FlightList.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"

std::list<TFlyingTilePtr> FlyingTiles;

int TFlyingTile::DrawCell() {
    SetScale(s, s);
    SetRotation(r);
    SetAlpha(a);
    SetBlend(3);
    SetColor(255, 255, 255);
    if (Tile) Tile->DrawCore(x, y);
    return 0;
}

int TFlyingTile::Draw() {
    if (AppMilliSecs() < StartTime) return OnDrawBefore();
    Update();
    // The cell is painted even on the step in which Update ended the flight: the board was drawn
    // earlier in that frame and left the cell out.
    return DrawCell();
}

int TFlyingTileOut::OnDrawBefore() { return DrawCell(); }

int TFlyingTile::Update() {
    // Tested before the step, so the cell has been shown at its end point before the flight ends.
    // It relies on the cap below making Per exactly 1.
    if (Per == 1.0f) Destroy();
    Per += Speed * delta;
    if (Per > 1.0f) Per = 1.0f;
    const float e = static_cast<float>(SinDeg(90.0 * Per));
    const float u = 1.0f - e;
    // The four weights add up to 1. At Per 0.5, e is about 0.707 and they are about 0.025, 0.182,
    // 0.439 and 0.354.
    const float b0 = u * u * u, b1 = 3.0f * u * u * e, b2 = 3.0f * u * e * e, b3 = e * e * e;
    x = x1 * b0 + mx1 * b1 + mx2 * b2 + x2 * b3;
    y = y1 * b0 + my1 * b1 + my2 * b2 + y2 * b3;
    s = s1 + (s2 - s1) * e;
    a = a1 + (a2 - a1) * e;
    r = r1 + (r2 - r1) * e;
    return 0;
}

int TFlyingTile::Destroy() { return Clear(); }

int TFlyingTile::Clear() {
    // Held while it unregisters: the list may hold the last reference.
    TFlyingTilePtr self = shared_from_this();
    auto it = std::find(FlyingTiles.begin(), FlyingTiles.end(), self);
    if (it != FlyingTiles.end()) FlyingTiles.erase(it);
    if (Tile) Tile->SetFlyingTile(nullptr);
    return 0;
}

static TFlyingTilePtr StartFlight(const TFlyingTilePtr& f, const std::shared_ptr<TTile>& tile, int x1, int y1, int x2,
                                  int y2, int mx1, int my1, int mx2, int my2, float s1, float s2, float a1, float a2,
                                  float r1, float r2, int delay) {
    f->Tile = tile;
    f->s1 = s1;
    f->s2 = s2;
    f->a1 = a1;
    f->a2 = a2;
    f->r1 = r1;
    f->r2 = r2;
    // The current values begin at the start values because a waiting TFlyingTileOut is drawn from
    // them before any Update.
    f->s = s1;
    f->a = a1;
    f->r = r1;
    f->x1 = static_cast<float>(x1);
    f->y1 = static_cast<float>(y1);
    f->x2 = static_cast<float>(x2);
    f->y2 = static_cast<float>(y2);
    f->mx1 = static_cast<float>(mx1);
    f->my1 = static_cast<float>(my1);
    f->mx2 = static_cast<float>(mx2);
    f->my2 = static_cast<float>(my2);
    f->x = f->x1;
    f->y = f->y1;
    f->StartTime = AppMilliSecs() + delay;
    FlyingTiles.push_back(f);
    return f;
}

TFlyingTilePtr CreateFlyingTile(const std::shared_ptr<TTile>& tile, int x1, int y1, int x2, int y2, int mx1, int my1,
                                int mx2, int my2, float s1, float s2, float a1, float a2, float r1, float r2,
                                int delay) {
    auto f = std::make_shared<TFlyingTile>();
    // Registered at once, not at StartTime, so the cell is drawn by nobody during the delay.
    if (tile) tile->SetFlyingTile(f);
    return StartFlight(f, tile, x1, y1, x2, y2, mx1, my1, mx2, my2, s1, s2, a1, a2, r1, r2, delay);
}

TFlyingTilePtr CreateFlyingTile_Out(const std::shared_ptr<TTile>& tile, int x1, int y1, int x2, int y2, int mx1,
                                    int my1, int mx2, int my2, float s1, float s2, float a1, float a2, float r1,
                                    float r2, int delay, int everyLayer) {
    TFlyingTilePtr f = std::make_shared<TFlyingTileOut>();
    if (tile) {
        if (everyLayer) tile->SetFlyingTile(f);
        else tile->FlyingTile = f;
    }
    return StartFlight(f, tile, x1, y1, x2, y2, mx1, my1, mx2, my2, s1, s2, a1, a2, r1, r2, delay);
}

int DrawFlyingTiles() {
    DrawEachFlight(FlyingTiles);
    return 0;
}

int ClearFlyingTiles() {
    // Clear erases from FlyingTiles, so the loop walks a copy. It calls Clear rather than Destroy,
    // which does nothing for a TFlyingTileOut.
    const std::vector<TFlyingTilePtr> flights(FlyingTiles.begin(), FlyingTiles.end());
    for (const auto& f : flights) f->Clear();
    FlyingTiles.clear();
    return 0;
}
