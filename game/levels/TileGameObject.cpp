// The finished picture's cells for the level summary: TPACLevel::GetTileGameObject and the
// pictures it gathers.
#include "game/levels/TileGameObject.h"

#include "engine/data/ValueTypes.h"
#include "engine/ui/UI_Object.h"
#include "game/levels/Level.h"
#include "game/levels/BoardView.h"
#include "game/levels/PlayFieldTables.h"
#include "game/levels/Tile.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

// The layer the game ended on; 0 without a game screen.
static int CurrentLayer() { return PlayingBoard() ? PlayingBoard()->BoardLayer() : 0; }

// A picture at (0, 0) under parent, on draw layer 5.
static std::shared_ptr<TUIImage> CellPicture(const TUIImageSource& image, TGameObject* parent) {
    auto picture = CreateUIImage(image, 0, 0, parent);
    if (picture) picture->DrawLayer = 5;
    return picture;
}

// The box search has to run before the error and cross lookups, because it leaves its colour layer
// in RemLayer and they read it from there. The cell keeps parent's own parent as Level, which
// UpdatePer later asks for the animation progress.
std::shared_ptr<TTileGameObject> TPACLevel::GetTileGameObject(int col, int row, TGameObject* parent) {
    auto cell = std::make_shared<TTileGameObject>();
    cell->Level = parent ? dynamic_cast<TGameObject*>(parent->Parent) : nullptr;
    if (parent) parent->AddObject(cell);
    // Layer 0 gives the position whichever layer holds the box; without a tile there the cell
    // keeps its default place.
    if (auto tile = Tile.At(0, col, row)) {
        cell->SetX(tile->LevelX + GridSizeHalfAt(Size));
        cell->SetY(tile->LevelY + GridSizeHalfAt(Size));
    }
    cell->SetScaleX(GridScaleAt(Size));
    cell->SetScaleY(GridScaleAt(Size));
    cell->name = IntToString(col) + "," + IntToString(row);
    // The box search changes RemLayer only when it finds a box, so for an empty cell this reset
    // makes GetTileMark read layer 0 instead of the previous cell's layer.
    RemLayer = 0;
    std::shared_ptr<TUIImage> error, mark;
    auto box = GetTileBoxobject(col, row, cell.get());
    if (box) error = GetTileBoxCross(col, row, cell.get());
    else mark = GetTileMark(col, row, cell.get());
    if (box) {
        cell->Tile = box;
        if (RemLayer == CurrentLayer()) cell->isTileRevealed = 1;
    }
    if (error) cell->Error = error;
    if (mark) cell->Mark = mark;
    return cell;
}

// Scans the layers upward and stops at the first with a pTile: boxes on layers 1 and 2 give the
// picture of layer 1. When it returns null, RemLayer is unchanged.
std::shared_ptr<TUIImage> TPACLevel::GetTileBoxobject(int col, int row, TGameObject* parent) {
    for (int c = 0; c < Colors; ++c) {
        auto tile = Tile.At(c, col, row);
        if (!tile || !tile->pTile) continue;
        RemLayer = c;
        auto picture = CellPicture(tile->GetTileImage(), parent);
        if (auto rgb = tile->MyRGB()) picture->SetRGB(rgb->r, rgb->g, rgb->b);
        return picture;
    }
    return nullptr;
}

// An error is pictured only if its overlay is not at alpha 0 and the box lies on the layer the
// game ended on.
std::shared_ptr<TUIImage> TPACLevel::GetTileBoxCross(int col, int row, TGameObject* parent) {
    auto tile = Tile.At(RemLayer, col, row);
    if (!tile || !tile->pError) return nullptr;
    if (tile->pError->Alpha == 0.0f) return nullptr;
    if (RemLayer != CurrentLayer()) return nullptr;
    return CellPicture(TTile::ErrImg, parent);
}

std::shared_ptr<TUIImage> TPACLevel::GetTileMark(int col, int row, TGameObject* parent) {
    auto tile = Tile.At(RemLayer, col, row);
    if (!tile || !tile->pMark || isTileAtColRow(col, row) != 0) return nullptr;
    return CellPicture(TTile::XImg, parent);
}

// Overwrites RemLayer too, so calling it between the box search and the error lookup would change
// the layer that lookup reads.
std::shared_ptr<TUIImage> TPACLevel::GetTileEmpty(int col, int row, TGameObject* parent) {
    for (int c = 0; c < Colors; ++c) {
        auto tile = Tile.At(c, col, row);
        if (!tile || tile->pTile) continue;
        RemLayer = c;
        return CellPicture(TTile::GridImg, parent);
    }
    return nullptr;
}

int TTileGameObject::UpdatePer() {
    Per = Level ? Level->AnimationPer() : 0.0f;
    return 0;
}

int TTileGameObject::Update() {
    UpdatePer();
    if (Tile) Tile->SetA(1.0f);
    // At Per 0.25 the alpha is 0.75; without a Level, Per is 0 and the mark stays opaque.
    if (Error) Error->SetA(1.0f - Per);
    if (Mark) Mark->SetA(1.0f - Per);
    return 0;
}

int TTileGameObject::OnFree() { return SetField(Level, nullptr); }
