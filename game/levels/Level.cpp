/*
 * Places, measures and scales a level's grid, and for layered levels keeps one tile per colour
 * layer, column and row. Layout runs in a fixed order: tile offsets first, then the size measured
 * from them, then draw positions from the level's corner. Actions on a whole row or column go
 * through one shared collector of tiles, and lookups that may miss the grid use At, which gives
 * null. A rebuild gathers the solution, lets the old tiles go and makes the layers anew from the
 * colours in use.
 */
#include "game/levels/Level.h"

#include <algorithm>
#include <utility>

#include "engine/basics/Basics.h"
#include "game/levels/BoardView.h"
#include "game/levels/Grid.h"
#include "game/levels/Numbers.h"
#include "game/levels/PlayFieldTables.h"
#include "game/levels/Tile.h"
#include "platform/Strings.h"
#include "platform/Maths.h"

int TPACLevel::RemLayer = 0;

int TLevel::Init() {
    InitArray();
    InitSizes();
    return 0;
}

int TLevel::AddScore(int points) {
    Score = SaturatingAdd(Score, points);
    return 0;
}

// Centres on the point 512, 384: a grid 400 wide gets x = 512 - 200 = 312. GridWidth and
// GridHeight must be measured before.
int TLevel::Center() {
    SetPosition(512.0f - static_cast<float>(GridWidth) * 0.5f, 384.0f - static_cast<float>(GridHeight) * 0.5f);
    return 0;
}

int TLevel::SetPosition(float px, float py) {
    x = px;
    y = py;
    CountPosition();
    return 0;
}

int TLevel::SetSize(int size) {
    Size = size;
    InitSubPositions();
    InitSizes();
    CountPosition();
    return 0;
}

// An unlisted id gives 0, the same as the first colour, so a caller that must tell them apart
// checks ColorArr itself.
int TLevel::GetColorIndexByColorId(int id) const {
    for (size_t i = 0; i < ColorArr.size(); ++i)
        if (ColorArr[i] == id) return static_cast<int>(i);
    return 0;
}

std::string JoinInts(const std::vector<int>& values, char sep) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += sep;
        text += IntToString(values[i]);
    }
    return text;
}

std::string TLevel::GetColorsString() const { return JoinInts(ColorArr, ' '); }

void TLevel::MeasureGrid(const TTile* first, const TTile* lastCol, const TTile* lastRow) {
    const float g = GridSizeAt(Size);
    if (first && lastCol && lastRow) {
        // The offsets span one cell less than the grid, hence the added pitch: ten columns at 40
        // give 360 + 40 = 400.
        GridWidth = static_cast<int>(lastCol->LevelX - first->LevelX + g);
        GridHeight = static_cast<int>(lastRow->LevelY - first->LevelY + g);
    } else {
        // A level without tiles has no grid to measure.
        GridWidth = 0;
        GridHeight = 0;
    }
}

void TLevel::PlaceGrid() {
    const float g = GridSizeAt(Size);
    GridX = x - static_cast<float>(TileMiddle) * g;
    GridY = y - static_cast<float>(TileMiddle) * g;
}

std::vector<std::shared_ptr<TPTile>> TLevel::GetAllFilledTiles(int) { return {}; }

std::shared_ptr<TDim> TLevel::GetHintDim() {
    TBoardView* board = PlayingBoard();
    return board ? board->BoardHintDim(*this) : nullptr;
}

TPACLevel::~TPACLevel() { OnFree(); }

int TPACLevel::Init() {
    InitArray();
    InitNumbers();
    InitSizes();
    return 0;
}

// Tiles being replaced are not freed here; a caller with a filled grid runs OnFree first, as
// RebuildLevelTiles does.
int TPACLevel::InitArray() {
    TGrid3<std::shared_ptr<TPTile>> tiles;
    tiles.Resize(Colors, Cols, Rows);
    for (int c = 0; c < tiles.Dim0(); ++c)
        for (int row = 0; row < tiles.Dim2(); ++row)
            for (int col = 0; col < tiles.Dim1(); ++col) {
                auto t = std::make_shared<TPTile>();
                t->Level = this;
                t->x = col;
                t->y = row;
                tiles(c, col, row) = t;
            }
    Tile = std::move(tiles);
    return 0;
}

int TPACLevel::InitAfterLoading() {
    for (auto& t : Tile.Cells())  // layers, then columns, then rows ascending
        if (t) t->SetupAfterLoading();
    return 0;
}

int TPACLevel::InitAll() {
    InitNumbers();
    InitSubPositions();
    InitSizes();
    InitAfterLoading();
    return 0;
}

int TPACLevel::OnFree() {
    for (auto& t : Tile.Cells()) {
        if (t) t->Free();
        t = nullptr;
    }
    for (auto& line : NumberV.Cells())
        if (line) line->Free();
    for (auto& line : NumberH.Cells())
        if (line) line->Free();
    Tile.Clear();
    return 0;
}

std::shared_ptr<TPTile> TPACLevel::GetTile(int layer, int px, int py) const { return Tile.At(layer, px, py); }

int TPACLevel::isTileAtColRow(int px, int py) const {
    auto t = Tile.At(0, px, py);
    return (t && t->pTile) ? 1 : 0;
}

// Null covers three cases: no such cell, no pTile in it, or not solved yet. Only layer 0 is looked
// at.
std::shared_ptr<TPTile> TPACLevel::isTileResolved(int px, int py) const {
    auto t = Tile.At(0, px, py);
    if (t && t->pTile && t->isSolved()) return t;
    return nullptr;
}

// A layer or index outside the grid gives an empty list, so the callers below then do nothing. The
// list holds shared pointers, which keeps the tiles alive while each is acted on.
std::vector<std::shared_ptr<TPTile>> TPACLevel::LineTiles(int layer, bool isRow, int index) const {
    std::vector<std::shared_ptr<TPTile>> tiles;
    for (int k = 0; k < (isRow ? Cols : Rows); ++k)
        if (auto t = isRow ? Tile.At(layer, k, index) : Tile.At(layer, index, k)) tiles.push_back(std::move(t));
    return tiles;
}

int TPACLevel::ClearRow(int layer, int py) {
    for (const auto& t : LineTiles(layer, true, py)) t->AutoSolve();
    return 0;
}

int TPACLevel::ClearColumn(int layer, int px) {
    for (const auto& t : LineTiles(layer, false, px)) t->AutoSolve();
    return 0;
}

int TPACLevel::ShowUPColumn(int layer, int px) {
    for (const auto& t : LineTiles(layer, false, px)) t->AutoSolveTile();
    return 0;
}

int TPACLevel::ShowUPRow(int layer, int py) {
    for (const auto& t : LineTiles(layer, true, py)) t->AutoSolveTile();
    return 0;
}

// Only tiles still unsolved are listed, row by row; a layer outside the grid gives none.
std::vector<std::shared_ptr<TPTile>> TPACLevel::GetAllFilledTiles(int layer) {
    std::vector<std::shared_ptr<TPTile>> tiles;
    for (int row = 0; row < Rows; ++row)
        for (int col = 0; col < Cols; ++col) {
            auto t = Tile.At(layer, col, row);
            if (t && t->pTile && !t->isSolved()) tiles.push_back(t);
        }
    return tiles;
}

// The tests of Dim0 are needed: a grid of no layers can still report a Dim1 above 0, and
// operator() does not check bounds.
int TPACLevel::HideNumbers() {
    // Only the first layer's lines: the won level waits for them alone.
    if (NumberH.Dim0() > 0)
        for (int row = 0; row < NumberH.Dim1(); ++row)
            if (auto line = NumberH(0, row)) line->Hide();
    if (NumberV.Dim0() > 0)
        for (int col = 0; col < NumberV.Dim1(); ++col)
            if (auto line = NumberV(0, col)) line->Hide();
    return 0;
}

// One line still showing is enough for 0; a level without clue lines counts as hidden.
int TPACLevel::NumbersHidden() {
    if (NumberH.Dim0() > 0)
        for (int row = 0; row < NumberH.Dim1(); ++row)
            if (auto line = NumberH(0, row); line && !line->NumbersHidden()) return 0;
    if (NumberV.Dim0() > 0)
        for (int col = 0; col < NumberV.Dim1(); ++col)
            if (auto line = NumberV(0, col); line && !line->NumbersHidden()) return 0;
    return 1;
}

int TPACLevel::LongestRun() const {
    int longest = 0;
    for (const auto* lines : {&NumberV, &NumberH})
        for (const auto& line : lines->Cells())
            if (line)
                for (const auto& n : line->Number) longest = std::max(longest, n->Value);
    return longest;
}

// Layers are numbered in the order their ids are first met, going layer by layer, then row by row:
// ids met as 3, 3, 1 give ColorArr 3, 1 and Colors 2. The grid keeps one id per cell, so where two
// layers fill a cell the later one wins. The tiles are made new, so play on the old ones is lost.
int TPACLevel::RebuildLevelTiles() {
    TGrid2<int> grid;
    grid.Resize(Cols, Rows);
    std::vector<std::string> ids;
    for (int c = 0; c < Colors; ++c)
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Cols; ++col) {
                auto t = Tile.At(c, col, row);
                if (!t || t->isTile == 0) continue;
                bool listed = false;
                for (const auto& id : ids) listed = listed || StringToInt(id) == t->isTile;
                if (!listed) ids.push_back(IntToString(t->isTile));
                grid(col, row) = t->isTile;
            }
    // The old tiles and clue lines are let go with their links back to the level.
    OnFree();
    // Must be set before InitArray, which makes one layer per colour; with no filled cell there
    // are no layers at all.
    Colors = static_cast<int>(ids.size());
    ColorArr = StringListToInts(ids);
    ColorDone = CreateIntArray(Colors);
    InitArray();
    for (int c = 0; c < Colors; ++c)
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Cols; ++col)
                if (grid(col, row) == ColorArr[c]) Tile(c, col, row)->isTile = ColorArr[c];
    InitAll();
    Center();
    return 0;
}
