/*
 * Builds, paints and draws the level thumbnails of the stages map, and moves its clouds. Loading
 * fills the shared cell, panel and star pictures first, then turns the text file into thumbnails
 * and ties each to its map point by id. Drawing picks a panel from the level's state and, for a
 * passed level, paints its cells into one picture on first need. That picture is dropped when the
 * thumbnail leaves the screen or the map is left, and painted again later. Painting and measuring
 * both depend on the shared cell pictures, so these must be loaded before the first thumbnail is
 * drawn.
 */
#include "game/shell/MiniLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ValueTypes.h"
#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/system/Error.h"
#include "engine/basics/Timers.h"
#include "engine/window/Mouse.h"
#include "game/levels/PlayFieldTables.h"
#include "game/shell/StagesScreen.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Strings.h"

float TMiniLevel::Size = 2.6f;
TPixmapPtr TMiniLevel::TileCell;
TPixmapPtr TMiniLevel::GridCell;
std::array<TImagePtr, 3> TMiniLevel::Panelik;
std::array<TImagePtr, 4> TMiniLevel::Stars;
std::shared_ptr<TPulsar> TMiniLevel::Pulsar;
std::array<TImagePtr, 6> TMapCloudObject::Img;

namespace {

// A picture larger than any level could be is refused (a damaged record).
constexpr int MaxCells = 100 * 100;
// Thumbnails whose point lies this far beyond the screen's top or bottom are not drawn.
constexpr float OffScreenMargin = 120.0f;

// Half the widest (or tallest) of the two cells' pictures: how far the picture reaches beyond the
// outer cells' centres.
float CellReach(bool across) {
    // Both cell pictures count, whichever kinds lie at the edge, so the margin is the same for all
    // levels. With neither loaded the reach is 0.
    float reach = 0.0f;
    for (const TPixmapPtr& cell : {TMiniLevel::TileCell, TMiniLevel::GridCell})
        if (cell) reach = std::max(reach, static_cast<float>(across ? cell->width : cell->height) * 0.5f);
    return reach;
}

// The integer at the start of a field, read leniently: leading white space, a sign, digits.
int FieldInt(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n')) ++i;
    return StringToInt(std::string_view(field).substr(i));
}

}  // namespace

int TMiniLevel::FromString(const std::string& record) {
    const auto fields = SplitString(record, ",");
    // A field beyond the record's end reads as 0, which is how a short record gets empty cells and
    // an empty size.
    auto at = [&](size_t i) { return i < fields.size() ? FieldInt(fields[i]) : 0; };
    Rows = std::max(0, at(0));
    Cols = std::max(0, at(1));
    // The product is taken in 64 bits: 100000 x 100000 would overflow an int and could slip past
    // the limit.
    if (static_cast<int64_t>(Rows) * Cols > MaxCells) {
        Error("A thumbnail of " + IntToString(Rows) + " x " + IntToString(Cols) + " cells is too large; left empty",
              Here());
        // A size of zero makes the cell table empty and the picture's width and height 0, so
        // DrawMini later draws nothing.
        Rows = Cols = 0;
    }
    Tile.assign(Rows, std::vector<int>(Cols, 0));
    size_t k = 2;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) Tile[r][c] = at(k++);
    Cx = static_cast<float>(Cols) * Size / 2.0f;
    Cy = static_cast<float>(Rows) * Size / 2.0f;
    return 0;
}

std::string TMiniLevel::ToString() {
    std::string text;
    for (const auto& row : Tile) {
        // One-digit values get a leading zero to keep the columns aligned: 7 becomes " 07" and 12
        // becomes " 12".
        for (int v : row) text += (v < 10 ? " 0" : " ") + IntToString(v);
        text += "\n";
    }
    return text;
}

float TMiniLevel::PictureLeft() const { return -CellReach(true); }
float TMiniLevel::PictureTop() const { return -CellReach(false); }

int TMiniLevel::PictureWidth() const {
    if (Cols <= 0 || Rows <= 0) return 0;
    // The outer centres are Cols - 1 steps apart, and PictureLeft is negative, so subtracting it
    // twice adds the reach on both sides. With 10 columns and cells 4 pixels wide: 9 x 2.6 + 4 =
    // 27.4, rounded up to 28.
    return static_cast<int>(std::ceil(static_cast<float>(Cols - 1) * Size - 2.0f * PictureLeft()));
}

int TMiniLevel::PictureHeight() const {
    if (Cols <= 0 || Rows <= 0) return 0;
    return static_cast<int>(std::ceil(static_cast<float>(Rows - 1) * Size - 2.0f * PictureTop()));
}

bool TMiniLevel::PaintPicture(TPixmap& pixmap) const {
    // Premultiplied colour and alpha of each pixel, the cells blended over in their order.
    std::vector<float> sum(static_cast<size_t>(pixmap.width) * pixmap.height * 4, 0.0f);
    // The pixels (first, end) whose centres lie in [from, from + length) of the picture.
    const auto covered = [](float from, int length, float origin, int limit) {
        // A pixel's centre lies half a pixel from its edge, hence the 0.5. For the second column
        // of cells 4 wide, from is 0.6 and origin -2: first is ceil(2.1) = 3 and end is ceil(6.1)
        // = 7, so pixels 3 to 6 are covered. The limits keep the range inside the picture.
        const int first = std::max(0, static_cast<int>(std::ceil(from - origin - 0.5f)));
        const int end = std::min(limit, static_cast<int>(std::ceil(from + static_cast<float>(length) - origin - 0.5f)));
        return std::pair<int, int>(first, end);
    };
    const float left = PictureLeft(), top = PictureTop();
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            const int v = Tile[r][c];
            const TPixmapPtr& cell = v >= 1 ? TileCell : GridCell;
            if (!cell || cell->width <= 0 || cell->height <= 0) continue;
            // White leaves the texel's colour as it is. It stays so for empty cells and for a
            // value that TileRGBOfId has no colour for.
            float tint[3] = {255.0f, 255.0f, 255.0f};
            if (v >= 1)
                if (auto rgb = TileRGBOfId(v))
                    tint[0] = static_cast<float>(rgb->r), tint[1] = static_cast<float>(rgb->g),
                    tint[2] = static_cast<float>(rgb->b);
            // The cell's quad, its middle on the cell's centre.
            const float qx = static_cast<float>(c) * Size - static_cast<float>(cell->width) * 0.5f;
            const float qy = static_cast<float>(r) * Size - static_cast<float>(cell->height) * 0.5f;
            const auto [x0, x1] = covered(qx, cell->width, left, pixmap.width);
            const auto [y0, y1] = covered(qy, cell->height, top, pixmap.height);
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px) {
                    // The texel under the pixel's centre.
                    const int tx = std::clamp(static_cast<int>(std::floor(left + static_cast<float>(px) + 0.5f - qx)),
                                              0, cell->width - 1);
                    // The floor can land one texel outside the cell through float rounding at its
                    // edge; the clamp keeps the read inside the pixmap.
                    const int ty = std::clamp(static_cast<int>(std::floor(top + static_cast<float>(py) + 0.5f - qy)), 0,
                                              cell->height - 1);
                    const auto texel = static_cast<uint32_t>(cell->ReadPixel(tx, ty));
                    const float a = static_cast<float>(texel >> 24) / 255.0f;
                    const float rgb[3] = {static_cast<float>((texel >> 16) & 255) * tint[0] / 255.0f,
                                          static_cast<float>((texel >> 8) & 255) * tint[1] / 255.0f,
                                          static_cast<float>(texel & 255) * tint[2] / 255.0f};
                    float* out = &sum[(static_cast<size_t>(py) * pixmap.width + px) * 4];
                    // Neighbouring quads overlap when a cell picture is wider than Size, so the
                    // order counts: a later cell covers an earlier one in proportion to its alpha.
                    // A texel of 200 at alpha 0.5 over an opaque 100 gives 150.
                    for (int k = 0; k < 3; ++k) out[k] = rgb[k] * a + out[k] * (1.0f - a);
                    out[3] = a + out[3] * (1.0f - a);
                }
        }
    for (int py = 0; py < pixmap.height; ++py)
        for (int px = 0; px < pixmap.width; ++px) {
            const float* in = &sum[(static_cast<size_t>(py) * pixmap.width + px) * 4];
            // Pixels no cell has touched keep their cleared value, and the divisions by alpha
            // below never meet a zero.
            if (in[3] <= 0.0f) continue;
            const auto channel = [](float value) {
                return static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L));
            };
            // The stored pixel is not premultiplied, so each colour sum is divided by its alpha: a
            // sum of 100 at alpha 0.5 is written as colour 200 with alpha 128.
            pixmap.WritePixel(px, py,
                              static_cast<int>((channel(in[3] * 255.0f) << 24) | (channel(in[0] / in[3]) << 16) |
                                               (channel(in[1] / in[3]) << 8) | channel(in[2] / in[3])));
        }
    return true;
}

int TMiniLevel::DrawMini(float x, float y) {
    // The picture is made on the first draw and kept. Its painter holds a bare pointer to this
    // thumbnail, so the image must not be uploaded after the thumbnail is gone, and a change to
    // Tile shows only once the picture is painted again.
    if (!Picture) {
        const int w = PictureWidth(), h = PictureHeight();
        if (w <= 0 || h <= 0) return 0;
        // Made again whenever it is uploaded (its pixels let go after): unfiltered, so that each
        // pixel takes the texel under its centre, as each cell's quad covers the pixels whose
        // centres it holds.
        Picture = CreateMadeImage(
            w, h, [this](TPixmap& pixmap) { return PaintPicture(pixmap); }, 0);
        if (!Picture) return 0;
    }
    SetColor(255, 255, 255);
    SetScale(1.0f, 1.0f);
    SetRotation(0.0f);
    // The first cell's centre goes to x - Cx and the picture starts its reach further left. With x
    // = 100, 10 columns and a reach of 2, the left edge is 100 - 13 - 2 = 85.
    DrawImage(Picture, x - Cx + PictureLeft(), y - Cy + PictureTop(), 0);
    return 0;
}

int TMiniLevel::Draw() {
    const bool onScreen =
        State != 0 && Point && Point->DrawY >= -OffScreenMargin && Point->DrawY <= 768.0f + OffScreenMargin;
    if (!onScreen) {
        // Letting go here bounds the memory to the thumbnails in view; the cost is painting again
        // when one scrolls back.
        Picture.reset();
        return 0;
    }
    const float x = Point->DrawX, y = Point->DrawY;
    SetColor(255, 255, 255);
    SetScale(1.0f, 1.0f);
    SetRotation(0.0f);
    SetAlpha(1.0f);
    SetBlend(3);
    // A passed level counts as open even if isUnlocked is 0. Open levels take panel 2 with glow 1,
    // a locked current level panel 1 with glow 0, and other locked levels picture 0 for both.
    const bool open = State == 2 || isUnlocked != 0;
    const TImagePtr& panel = open ? Panelik[2] : (isCurrent == 1 ? Panelik[1] : Panelik[0]);
    const TImagePtr& glow = open ? Panelik[1] : Panelik[0];
    DrawImage(panel, x, y, 0);
    if (OverA != 0.0f) {
        SetBlend(4);
        SetAlpha(OverA * 0.5f);
        DrawImage(glow, x, y, 0);
        SetAlpha(1.0f);
        SetBlend(3);
    }
    if (isCurrent == 1 && !(StagesScreen && StagesScreen->LastLevel)) {
        SetBlend(4);
        // This draw call updates the shared pulse, so drawing more than one current thumbnail
        // would update it more than once a frame.
        SetAlpha((Pulsar ? Pulsar->Update() : 0.0f) * 0.25f);
        SetColor(255, 255, 255);
        SetRotation(0.0f);
        SetScale(1.0f, 1.0f);
        DrawImage(glow, x, y, 0);
        SetBlend(3);
        SetAlpha(1.0f);
    }
    if (State == 2) {
        DrawMini(x, y - 4.0f);
        SetColor(255, 255, 255);
        // The clamp keeps the index inside the four pictures: a count of 5 shows the row for 3
        // stars.
        DrawImage(Stars[std::clamp(StarsCount, 0, 3)], x, y, 0);
    } else {
        DrawImage(Stars[0], x, y, 0);
    }
    return 0;
}

int TMiniLevel::Update() {
    // The step grows with the frame delta, and min and max stop it at the target, so the glow
    // cannot swing around it. From 0 to 1 takes about 20 frames at a delta of 1.
    const float step = 0.05f * delta;
    if (OverA < dOverA) OverA = std::min(OverA + step, dOverA);
    else if (OverA > dOverA) OverA = std::max(OverA - step, dOverA);
    return 0;
}

int TMiniLevel::isVisible() { return State != 0 ? 1 : 0; }

int TMiniLevel::isOver() {
    if (isUnlocked == 0) return 0;
    if (StagesScreen && StagesScreen->MapShow == 1) return 0;
    if (StagesScreen && StagesScreen->isPointerOnButton()) return 0;
    if (!Point) return 0;
    // The size comes from the locked panel whichever panel is drawn, so the three panel pictures
    // need the same size for the hit area to fit. The rectangle is centred on the point, as the
    // panels' handles are in their middle.
    const int w = ImageWidth(Panelik[0]), h = ImageHeight(Panelik[0]);
    const int left = TruncToInt(Point->DrawX - static_cast<float>(w) / 2.0f),
              top = TruncToInt(Point->DrawY - static_cast<float>(h) / 2.0f);
    return Mouse::InRect(left, top, w, h);
}

std::vector<TMiniLevelPtr> ReadMiniLevels(const std::string& text) {
    std::vector<TMiniLevelPtr> levels;
    const auto pieces = SplitString(text, "n");
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (Trim(pieces[i]).empty()) continue;
        auto mini = std::make_shared<TMiniLevel>();
        mini->FromString(pieces[i]);
        // The number comes from the piece's place, not from the count of thumbnails made: in
        // "1,1,5n n1,1,3" the blank middle piece is skipped and the last record still gets id 3.
        mini->Id = static_cast<int>(i) + 1;
        levels.push_back(mini);
    }
    return levels;
}

std::vector<TMiniLevelPtr> LoadMiniLevels(const std::string& folder, const TGameObjectPtr& holder, bool holderDamaged) {
    auto load = [&](const std::string& name) {
        auto image = LoadImage(folder + name);
        if (!image) Error("Missing picture '" + folder + name + "'", Here());
        else MidHandleImage(image);
        return image;
    };
    // The cells' pixels: the thumbnails' pictures are put together from them.
    auto cell = [&](const std::string& name) {
        auto pixmap = LoadPixmap(folder + name);
        if (!pixmap) Error("Missing picture '" + folder + name + "'", Here());
        return pixmap;
    };
    TMiniLevel::TileCell = cell("Tile.png");
    TMiniLevel::GridCell = cell("Grid.png");
    for (int k = 0; k < 3; ++k) TMiniLevel::Panelik[k] = load("Panelik-" + IntToString(k) + ".png");
    // Needs the panels loaded just above, as the star rows are placed from the panel's height.
    const int panelHalfH = ImageHeight(TMiniLevel::Panelik[0]) / 2;
    for (int k = 0; k < 4; ++k) {
        auto image = load("Stars" + IntToString(k) + ".png");
        if (image)
            SetImageHandle(image, static_cast<float>(ImageWidth(image) / 2), static_cast<float>(panelHalfH + 32));
        TMiniLevel::Stars[k] = image;
    }
    const std::string path = folder + "MiniLevels.txt";
    std::string text;
    if (FileType(path) != 1 || !LoadBytes(path, text)) {
        Error("Could not read the thumbnails '" + path + "'", Here());
        // No thumbnails are returned, but the shared pictures loaded above stay in place.
        return {};
    }
    auto levels = ReadMiniLevels(text);
    // One line for the map, not one per level: without the map object, or with a map whose
    // screen file was reported damaged, nothing more is said.
    int missing = 0, first = 0;
    for (auto& mini : levels) {
        if (holder) mini->Point = holder->FindObjectInd(mini->Id);
        // The count rises with each missing point, but the id is kept only for the first: with
        // points 4 and 7 missing, the message says 2 levels, the first 4.
        if (!mini->Point && missing++ == 0) first = mini->Id;
    }
    if (holder && !holderDamaged && missing > 0)
        Error("No point on the map for " + IntToString(missing) + " level(s), the first level " + IntToString(first),
              Here());
    return levels;
}

int TMapCloudObject::Reset() {
    // The picture is chosen here alone; a cloud that wraps round the map keeps it and gets only a
    // new height and speed.
    n = Rand(0, static_cast<int>(Img.size()) - 1);
    x = static_cast<float>(Rand(0, 1024));
    return ResetY();
}

int TMapCloudObject::ResetY() {
    y = static_cast<float>(Rand(0, 4096));
    Speed = static_cast<float>(Rnd(0.1, 0.2));
    return 0;
}

int TMapCloudObject::Update() {
    x += Speed * delta;
    if (x > 1195.0f) {
        ResetY();
        // The cloud restarts beyond the left edge by its own width and 171 more, so it drifts in
        // instead of popping up: a picture 200 wide starts at -371.
        x = -static_cast<float>(ImageWidth(Img[n]) + 171);
    }
    // Draw reads DrawX and DrawY, not these fields, so the new place has to be handed to the base
    // object each frame.
    SetX(x);
    SetY(y);
    return 0;
}

int TMapCloudObject::Draw() {
    SetColor(255, 255, 255);
    SetRotation(0.0f);
    SetScale(1.0f, 1.0f);
    SetBlend(3);
    SetAlpha(1.0f);
    DrawImage(Img[n], DrawX, DrawY, 0);
    return 0;
}

void ReleaseMiniLevelPictures(const std::vector<TMiniLevelPtr>& levels) {
    // Only the pictures go; the thumbnails keep their cells, and DrawMini makes a picture again
    // when one is next needed.
    for (const TMiniLevelPtr& mini : levels) mini->Picture.reset();
}

void ResetMiniLevelGlobals() {
    TMiniLevel::TileCell = TMiniLevel::GridCell = nullptr;
    TMiniLevel::Panelik = {};
    TMiniLevel::Stars = {};
    // The pulse gets a new pulsar, not null. Size and the cloud pictures are left as they are.
    TMiniLevel::Pulsar = CreateAppPulsar(0.05f);
}
