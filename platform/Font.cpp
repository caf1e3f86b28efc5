#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"
#include "platform/GLTexture.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Strings.h"

namespace {

const char* const kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FT_Library gLibrary = nullptr;
std::string gDefaultPath;
TImageFontPtr gDefaultFont;
bool gDefaultTried = false;
TImageFontPtr gCurrentFont;

FT_Library Library() {
    if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) gLibrary = nullptr;
    return gLibrary;
}

// How a font draws one glyph (a glyph of the font file: every character the font lacks is its
// glyph 0, the missing-glyph box, and shares its one cell), and the atlas cell holding its pixels
// once it has been drawn.
struct Glyph {
    float advance = 0.0f;
    bool rendered = false;  // left, top, width and height are known (the glyph was drawn once)
    int left = 0, top = 0, width = 0, height = 0;
    int cell = -1;                    // the atlas cell holding the pixels, while `owner` is its owner
    uint64_t owner = 0;               // the number the cell was given out under
    std::shared_ptr<TGLTexture> own;  // direct drawing only: a texture of the glyph alone
    // A large glyph's drawn pixels, as a few rectangles of its box (InkPieces); empty when it is
    // drawn whole.
    std::vector<TGlyphPiece> pieces;
    // An outline's: the atlas's RoomFreed() when it last found no free room for it (0: never). It
    // is not made again until room has been freed since.
    uint64_t fullAt = 0;
    // The atlas's Generation() when the glyph last took a cell, and how many times running its
    // cell was given back soon after it took it: a glyph given back so twice is one of more glyphs
    // drawn together than the atlas holds, which would take cells back from each other in every
    // frame.
    uint64_t generation = 0;
    int givenBack = 0;
    uint64_t placedFrame = 0;  // FramesShown() when it last took a cell
    // Such a glyph (or an outline that found no free room in the atlas), drawn from a texture of
    // its own (`own`) made once, its pixels counted in kGlyphSpillPixels while it is kept; null
    // when it has a cell.
    std::shared_ptr<int64_t> spilled;
    // Such a glyph with kGlyphSpillPixels full: it takes only free room in the atlas, and is not
    // drawn while there is none (the atlas's RoomFreed() when it last found none; 0: never).
    uint64_t refusedAt = 0;
};

// ---- The glyph atlas ----
// Every font's glyphs drawn so far share one atlas of at most kGlyphAtlasPages pages, each
// kGlyphPageSide pixels wide and growing taller (to kGlyphPageSide) as its shelves need. A shelf
// is a row of cells of one height class, laid left to right; a glyph takes a cell of its width on
// a shelf of its height's class (with a one-pixel frame repeating its edge pixels, so filtered
// drawing near its edges samples what a texture of the glyph alone would give). When no page has
// room, the cells used least recently are given back: the oldest run of cells wide enough on a
// shelf of the glyph's class, else the shelf used least recently that is tall enough, else the
// page used least recently. A glyph whose cell was given back is drawn into a new one the next
// time it is drawn; the quads drawn from the old pixels are drawn before those pixels change.
struct Cell {
    int page = 0, shelf = 0;
    int x = 0, width = 0;
    uint64_t owner = 0;  // 0: free
    uint64_t lastUse = 0;
};

struct Shelf {
    int y = 0, height = 0;
    std::vector<int> cells;  // ids, left to right, covering [0, end)
    int end = 0;
};

struct AtlasPage {
    TPixmapPtr pixmap;
    std::shared_ptr<TGLTexture> texture;
    bool smooth = true;
    std::vector<Shelf> shelves;
    int top = 0;  // the height the shelves take
    uint64_t lastUse = 0;
};

bool gLargeGlyphsWhole = false;  // tests: the reference a glyph drawn in pieces is held to
int gAtlasSide = 0;              // 0: kGlyphPageSide (tests set less to reach paging with few glyphs)
int gAtlasPages = 0;             // 0: kGlyphAtlasPages

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

int AtlasSide() { return std::min(gAtlasSide > 0 ? gAtlasSide : kGlyphPageSide, MaxImageSide()); }
int AtlasPages() { return gAtlasPages > 0 ? gAtlasPages : kGlyphAtlasPages; }

// The height class of a cell: the height rounded up to a step of an eighth of a power of two
// (a glyph wastes at most an eighth of its cell's height).
int HeightClass(int height) {
    if (height <= 8) return 8;
    const int step = NextPowerOfTwo(height) / 8;
    return (height + step - 1) / step * step;
}

// A shelf of `shelf` pixels takes a glyph of `height` when the glyph fits and wastes at most half
// of its height class.
bool Fits(int shelf, int height) {
    const int cls = HeightClass(height);
    return shelf >= height && shelf <= cls + cls / 2;
}

class GlyphAtlas {
public:
    // A cell of width x height for a glyph (smooth or one-bit), given out under a new number
    // (`owner`); -1 when no page can hold it. `fresh` tells whether its pixels were never drawn.
    // With `mayEvict` false, only free room is taken: -1 when the atlas is full.
    int Place(int width, int height, bool smooth, uint64_t& owner, bool& fresh, bool mayEvict = true);
    bool Holds(int cell, uint64_t owner) const {
        return cell >= 0 && cell < static_cast<int>(cells_.size()) && cells_[static_cast<size_t>(cell)].owner == owner;
    }
    // The glyph drawn now: its cell counts as the most recently used.
    void Touch(int cell) {
        Cell& c = cells_[static_cast<size_t>(cell)];
        c.lastUse = pages_[static_cast<size_t>(c.page)].lastUse = ++clock_;
    }
    const Cell& CellOf(int cell) const { return cells_[static_cast<size_t>(cell)]; }
    AtlasPage& Page(int page) { return pages_[static_cast<size_t>(page)]; }
    int ShelfY(const Cell& cell) const {
        return pages_[static_cast<size_t>(cell.page)].shelves[static_cast<size_t>(cell.shelf)].y;
    }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CellsHeld() const {
        return static_cast<int>(
            std::count_if(cells_.begin(), cells_.end(), [](const Cell& c) { return c.owner != 0; }));
    }
    void Clear() {
        pages_.clear();
        cells_.clear();
        spare_.clear();
        ++roomFreed_;
        ++generation_;
    }
    // Counts the times the atlas was emptied whole: a cell lost to that was not taken back.
    uint64_t Generation() const { return generation_; }
    // Counts the cells given out so far.
    uint64_t Placements() const { return owners_; }
    // Counts the times cells were given back (from 1): a placement that found no free room
    // cannot find any until it has moved.
    uint64_t RoomFreed() const { return roomFreed_; }

private:
    int NewCell(int page, int shelf, int x, int width);
    void FreeCell(int id);
    bool NewShelf(int page, int height);
    int TakeOnShelf(int page, int shelf, int width, bool& fresh);
    // A free cell of the width on the shelf, or room at its end.
    bool HasRoom(const AtlasPage& page, const Shelf& shelf, int width) const;
    // visit(page, shelf) for every shelf of the pages of the kind.
    template <class Visit>
    void ForEachShelf(bool smooth, Visit visit) {
        for (size_t pi = 0; pi < pages_.size(); ++pi)
            if (pages_[pi].smooth == smooth)
                for (size_t si = 0; si < pages_[pi].shelves.size(); ++si)
                    visit(static_cast<int>(pi), static_cast<int>(si));
    }
    int EvictOnShelves(int width, int height, bool smooth);
    int EvictShelf(int width, int height, bool smooth);
    int EvictPage(int width, int height, bool smooth);
    bool Grow(AtlasPage& page, int height);

    std::vector<AtlasPage> pages_;
    std::vector<Cell> cells_;
    std::vector<int> spare_;  // ids of cell records not in any shelf
    uint64_t clock_ = 0, owners_ = 0, roomFreed_ = 1, generation_ = 1;
};

// The pixels of the glyphs drawn from textures of their own because the atlas cannot hold them
// with the others drawn at the same time (each held in memory and as its texture).
int64_t gSpilledPixels = 0;

GlyphAtlas& Atlas() {
    static GlyphAtlas atlas;
    return atlas;
}

int GlyphAtlas::NewCell(int page, int shelf, int x, int width) {
    int id;
    if (!spare_.empty()) {
        id = spare_.back();
        spare_.pop_back();
    } else {
        id = static_cast<int>(cells_.size());
        cells_.emplace_back();
    }
    cells_[static_cast<size_t>(id)] = Cell{page, shelf, x, width, 0, 0};
    return id;
}

void GlyphAtlas::FreeCell(int id) {
    cells_[static_cast<size_t>(id)].owner = 0;
    spare_.push_back(id);
    ++roomFreed_;
}

// The page `height` pixels high at least, keeping its pixels (its texture made anew: quads of the
// old one still waiting are drawn first).
bool GlyphAtlas::Grow(AtlasPage& page, int height) {
    if (page.pixmap && page.pixmap->height >= height) return true;
    const int side = AtlasSide();
    const int newHeight = std::min(std::max(NextPowerOfTwo(height), 64), side);
    auto pixmap = CreatePixmap(side, newHeight);
    if (!pixmap) return false;
    if (page.pixmap)
        for (int y = 0; y < page.pixmap->height; ++y)
            std::copy_n(page.pixmap->PixelPtr(0, y), static_cast<size_t>(page.pixmap->width) * 4,
                        pixmap->PixelPtr(0, y));
    page.pixmap = pixmap;
    page.texture = std::make_shared<TGLTexture>(pixmap, page.smooth, false, TTextureKind::Glyphs);
    return true;
}

bool GlyphAtlas::NewShelf(int page, int height) {
    AtlasPage& p = Page(page);
    if (p.top + height > AtlasSide() || !Grow(p, p.top + height)) return false;
    p.shelves.push_back(Shelf{p.top, height, {}, 0});
    p.top += height;
    return true;
}

// A cell of `width` on the shelf: the first free cell wide enough (what is left of it stays
// free), else the room at its end; -1 when there is none.
int GlyphAtlas::TakeOnShelf(int page, int shelf, int width, bool& fresh) {
    Shelf& s = Page(page).shelves[static_cast<size_t>(shelf)];
    for (size_t i = 0; i < s.cells.size(); ++i) {
        Cell& c = cells_[static_cast<size_t>(s.cells[i])];
        if (c.owner != 0 || c.width < width) continue;
        if (c.width > width) {
            const int rest = NewCell(page, shelf, c.x + width, c.width - width);
            cells_[static_cast<size_t>(s.cells[i])].width = width;
            s.cells.insert(s.cells.begin() + static_cast<ptrdiff_t>(i) + 1, rest);
        }
        fresh = false;
        return s.cells[i];
    }
    if (s.end + width > Page(page).pixmap->width) return -1;
    const int id = NewCell(page, shelf, s.end, width);
    s.cells.push_back(id);
    s.end += width;
    fresh = true;
    return id;
}

// Gives back the run of cells wide enough, on a shelf that fits the height, whose latest use is
// the oldest (the room at a shelf's end counting as never used), and takes it; -1 when no shelf
// that fits is on a page of the kind.
int GlyphAtlas::EvictOnShelves(int width, int height, bool smooth) {
    int bestPage = -1, bestShelf = -1;
    size_t bestFirst = 0, bestCount = 0;
    uint64_t bestUse = UINT64_MAX;
    ForEachShelf(smooth, [&](int pi, int si) {
        const AtlasPage& p = Page(pi);
        const Shelf& s = p.shelves[static_cast<size_t>(si)];
        if (!Fits(s.height, height)) return;
        const int room = p.pixmap->width - s.end;
        for (size_t first = 0; first < s.cells.size(); ++first) {
            int wide = 0;
            uint64_t use = 0;
            size_t count = 0;
            while (first + count < s.cells.size() && wide < width) {
                const Cell& c = cells_[static_cast<size_t>(s.cells[first + count])];
                wide += c.width;
                use = std::max(use, c.owner ? c.lastUse : 0);
                ++count;
            }
            if (wide < width && (first + count < s.cells.size() || wide + room < width)) break;
            if (use < bestUse) {
                bestUse = use;
                bestPage = pi, bestShelf = si;
                bestFirst = first, bestCount = count;
            }
        }
    });
    if (bestPage < 0) return -1;
    Shelf& s = Page(bestPage).shelves[static_cast<size_t>(bestShelf)];
    // The run becomes one free cell (the room at the end joined in when the run reaches it).
    const int keep = s.cells[bestFirst];
    Cell& merged = cells_[static_cast<size_t>(keep)];
    merged.owner = 0;
    ++roomFreed_;
    for (size_t k = 1; k < bestCount; ++k) {
        merged.width += cells_[static_cast<size_t>(s.cells[bestFirst + k])].width;
        FreeCell(s.cells[bestFirst + k]);
    }
    s.cells.erase(s.cells.begin() + static_cast<ptrdiff_t>(bestFirst) + 1,
                  s.cells.begin() + static_cast<ptrdiff_t>(bestFirst + bestCount));
    if (merged.width < width) {
        s.end += width - merged.width;
        merged.width = width;
    }
    bool fresh = false;
    return TakeOnShelf(bestPage, bestShelf, width, fresh);
}

// Gives back every cell of the shelf at least `height` high, on a page of the kind, used least
// recently; the shelf becomes one of the height (what is below it a free shelf) and the cell is
// taken on it. -1 when there is none.
int GlyphAtlas::EvictShelf(int width, int height, bool smooth) {
    int bestPage = -1, bestShelf = -1;
    uint64_t bestUse = UINT64_MAX;
    ForEachShelf(smooth, [&](int pi, int si) {
        const Shelf& s = Page(pi).shelves[static_cast<size_t>(si)];
        if (s.height < height) return;
        uint64_t use = 0;
        for (int id : s.cells) use = std::max(use, cells_[static_cast<size_t>(id)].lastUse);
        if (use < bestUse) {
            bestUse = use;
            bestPage = pi, bestShelf = si;
        }
    });
    if (bestPage < 0) return -1;
    AtlasPage& p = Page(bestPage);
    Shelf& s = p.shelves[static_cast<size_t>(bestShelf)];
    for (int id : s.cells) FreeCell(id);
    s.cells.clear();
    s.end = 0;
    if (const int rest = s.height - height; rest >= 8) {
        s.height = height;
        p.shelves.push_back(Shelf{s.y + height, rest - rest % 8, {}, 0});
    }
    bool fresh = false;
    const int id = TakeOnShelf(bestPage, bestShelf, width, fresh);
    return id;
}

// Gives back every cell of the page used least recently (of either kind), which becomes a page of
// the kind with one shelf of the height, and takes the cell on it.
int GlyphAtlas::EvictPage(int width, int height, bool smooth) {
    int best = -1;
    for (size_t pi = 0; pi < pages_.size(); ++pi)
        if (best < 0 || pages_[pi].lastUse < pages_[static_cast<size_t>(best)].lastUse) best = static_cast<int>(pi);
    if (best < 0) return -1;
    AtlasPage& p = Page(best);
    for (const Shelf& s : p.shelves)
        for (int id : s.cells) FreeCell(id);
    p.shelves.clear();
    p.top = 0;
    if (p.smooth != smooth) {
        // Its pixels are sampled the other way now: a texture of the other kind.
        p.smooth = smooth;
        p.texture = std::make_shared<TGLTexture>(p.pixmap, smooth, false, TTextureKind::Glyphs);
    }
    if (!NewShelf(best, height)) return -1;
    bool fresh = false;
    const int id = TakeOnShelf(best, 0, width, fresh);
    return id;
}

bool GlyphAtlas::HasRoom(const AtlasPage& page, const Shelf& shelf, int width) const {
    if (page.pixmap->width - shelf.end >= width) return true;
    return std::any_of(shelf.cells.begin(), shelf.cells.end(), [&](int id) {
        const Cell& c = cells_[static_cast<size_t>(id)];
        return c.owner == 0 && c.width >= width;
    });
}

int GlyphAtlas::Place(int width, int height, bool smooth, uint64_t& owner, bool& fresh, bool mayEvict) {
    const int side = AtlasSide();
    if (width > side || height > side) return -1;
    const int shelfHeight = std::min(HeightClass(height), side);
    int id = -1;
    fresh = false;
    // The pages of the kind, the one used last first: a text's glyphs keep to one page while it
    // has room, so that the text is drawn in one call.
    std::vector<int> order;
    for (size_t pi = 0; pi < pages_.size(); ++pi)
        if (pages_[pi].smooth == smooth) order.push_back(static_cast<int>(pi));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Page(a).lastUse > Page(b).lastUse; });
    // The lowest shelf that fits the glyph with room for it, else a new shelf.
    for (size_t k = 0; k < order.size() && id < 0; ++k) {
        const AtlasPage& p = Page(order[k]);
        int best = -1;
        for (size_t si = 0; si < p.shelves.size(); ++si) {
            const Shelf& sh = p.shelves[si];
            if (Fits(sh.height, height) && HasRoom(p, sh, width) &&
                (best < 0 || sh.height < p.shelves[static_cast<size_t>(best)].height))
                best = static_cast<int>(si);
        }
        if (best >= 0) id = TakeOnShelf(order[k], best, width, fresh);
        else if (NewShelf(order[k], shelfHeight))
            id = TakeOnShelf(order[k], static_cast<int>(Page(order[k]).shelves.size()) - 1, width, fresh);
    }
    if (id < 0 && static_cast<int>(pages_.size()) < AtlasPages()) {
        pages_.emplace_back();
        pages_.back().smooth = smooth;
        if (NewShelf(static_cast<int>(pages_.size()) - 1, shelfHeight))
            id = TakeOnShelf(static_cast<int>(pages_.size()) - 1, 0, width, fresh);
        else pages_.pop_back();
    }
    if (id < 0 && !mayEvict) return -1;
    // Full: cells given back, the least recently used first.
    if (id < 0) id = EvictOnShelves(width, height, smooth);
    if (id < 0) id = EvictShelf(width, shelfHeight, smooth);
    if (id < 0) id = EvictPage(width, shelfHeight, smooth);
    if (id < 0) return -1;
    owner = ++owners_;
    cells_[static_cast<size_t>(id)].owner = owner;
    Touch(id);
    return id;
}

}  // namespace

// A font file open for reading, shared by every size of the font. FreeType reads from it what it
// needs as it needs it (its tables, then each glyph's outline when the glyph is first drawn), so
// the file is not held in memory: the two fonts the game ships are 1.5 MB.
struct FontFile {
    int fd = -1;
    int64_t size = 0;
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (fd >= 0) ::close(fd);
    }
};

// A line's layers drawn as one picture (DrawTextLayers): its texture and the pieces of it drawn,
// its box from the text's place (before the handle), and when it was last drawn. Its pixels are
// counted in gLayeredPixels while it is kept. A line that cannot be one picture (too large, its
// letters between pixels), or found no room for it, has no texture: it is drawn in layers without
// making it again (for no room, until there is room).
struct LayeredLine {
    std::shared_ptr<TGLTexture> texture;
    std::vector<TGlyphPiece> pieces;
    int left = 0, top = 0, width = 0, height = 0;
    uint64_t lastUse = 0, lastFrame = 0;
    bool layersOnly = false;
    int64_t noRoomFor = 0;  // the pixels it found no room for (0: none)
    std::shared_ptr<int64_t> held;
};

struct TImageFont::Impl {
    std::shared_ptr<const FontFile> file;
    FT_StreamRec stream{};  // this face's reads of the file (each face keeps its own place)
    FT_Face face = nullptr;
    std::unordered_map<uint32_t, Glyph> glyphs;  // by glyph index
    // Each glyph's outline drawn as one (DrawOutline), by glyph index: its box reaches a pixel
    // further each way than the glyph's.
    std::unordered_map<uint32_t, Glyph> outlines;
    // Its lines drawn as one picture of their layers, by the text and the layers' colours.
    std::unordered_map<std::string, LayeredLine> layered;
    // The glyph index of each character looked up so far (a text is drawn each frame, every
    // character of it looked up in the font's tables otherwise).
    std::unordered_map<char32_t, uint32_t> indices;
    // The printable ASCII characters the font lacks, a bit each (known once asciiKnown): a text of
    // ASCII the font covers needs no layout, told without a lookup a character.
    uint64_t asciiLacks[2] = {0, 0};
    bool asciiKnown = false;
    // Its laid-out texts (TextShaping.h). Last, so that it goes first: its HarfBuzz font holds
    // the face, which reads through `stream`.
    TFontShaping shaping;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// The glyph of the character as the font draws it: its index in the font (0 for a character the
// font lacks), or kNoGlyph for a control character, which takes no room and draws nothing.
constexpr uint32_t kNoGlyph = UINT32_MAX;
uint32_t GlyphIndex(FT_Face face, char32_t c) { return c < 32 ? kNoGlyph : FT_Get_Char_Index(face, c); }

// The glyph loaded into the face's glyph slot as the font draws it (emboldened and slanted as its
// style says), and rendered when asked; null where FreeType fails (drawn as nothing).
FT_GlyphSlot LoadGlyph(FT_Face face, int style, uint32_t index, bool render) {
    if (index == kNoGlyph) return nullptr;
    const bool smooth = (style & SMOOTHFONT) != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)) != 0)
        return nullptr;
    if (style & BOLDFONT) FT_GlyphSlot_Embolden(face->glyph);
    if (style & ITALICFONT) FT_GlyphSlot_Oblique(face->glyph);
    if (render && FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return nullptr;
    return face->glyph;
}

// The coverage of the rendered pixel (x, y), 0 to 255.
int Coverage(const FT_Bitmap& bitmap, int x, int y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    return row[x];
}

// A glyph drawn in pieces: at least this many pixels in its box, the pieces at most kMostPieces
// and at most kPiecesShare of the box. Each piece reaches kInkReach pixels past the drawn pixels
// it holds, so that no pixel left out of every piece samples a drawn one, however the glyph is
// scaled and filtered; the box is looked at in bands of kPieceBand rows, and room between drawn
// pixels narrower than kPieceGap stays in the piece.
constexpr int kPiecesFrom = 64 * 64;
constexpr size_t kMostPieces = 64;
constexpr double kPiecesShare = 0.6;
constexpr int kInkReach = 2, kPieceBand = 16, kPieceGap = 16;

// The rectangles of the glyph's box that hold every pixel it draws, for a glyph large enough to
// be worth drawing in pieces: a software renderer fills the whole of a quad, its transparent
// pixels too, so a large glyph with wide empty room inside (a ring, the missing-glyph box at a
// large size, whose box is mostly empty) would cost it several times the pixels it shows. Empty
// when the glyph is drawn whole (small, or the pieces would spare too little).
template <class Drawn>
std::vector<TGlyphPiece> InkPieces(int w, int h, Drawn isDrawn) {
    std::vector<TGlyphPiece> pieces;
    if (static_cast<int64_t>(w) * h < kPiecesFrom) return pieces;
    std::vector<char> drawn(static_cast<size_t>(w));
    std::vector<std::pair<int, int>> runs, last;
    std::vector<size_t> open;  // the pieces the last band's runs extend
    int64_t area = 0;
    for (int y0 = 0; y0 < h; y0 += kPieceBand) {
        const int y1 = std::min(h, y0 + kPieceBand);
        // The columns with a drawn pixel within reach of the band's rows.
        std::fill(drawn.begin(), drawn.end(), 0);
        for (int y = std::max(0, y0 - kInkReach); y < std::min(h, y1 + kInkReach); ++y)
            for (int x = 0; x < w; ++x)
                if (isDrawn(x, y)) drawn[static_cast<size_t>(x)] = 1;
        // Their runs, each reaching kInkReach further, joined across narrow room.
        runs.clear();
        for (int x = 0; x < w;) {
            if (!drawn[static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && drawn[static_cast<size_t>(end)]) ++end;
            const int from = std::max(0, x - kInkReach), to = std::min(w, end + kInkReach);
            if (!runs.empty() && from - runs.back().second < kPieceGap) runs.back().second = to;
            else runs.emplace_back(from, to);
            x = end;
        }
        // A band whose runs are the last band's lengthens its pieces; any other starts its own.
        if (runs == last && !runs.empty()) {
            for (size_t id : open) pieces[id].y1 = y1;
        } else {
            open.clear();
            for (const auto& [from, to] : runs) {
                open.push_back(pieces.size());
                pieces.push_back({from, y0, to, y1});
            }
        }
        for (const auto& [from, to] : runs) area += static_cast<int64_t>(to - from) * (y1 - y0);
        last.swap(runs);
        if (pieces.size() > kMostPieces) return {};
    }
    if (static_cast<double>(area) > kPiecesShare * static_cast<double>(w) * h) return {};
    return pieces;
}

// The most glyphs a font keeps the measures of: past it they are forgotten and measured again
// as needed (a font file may hold 65,535 glyphs; the game's texts use a few hundred).
constexpr size_t kMaxGlyphsKept = 4096;

// The glyph index of the character in the font (GlyphIndex), remembered.
uint32_t IndexOf(TImageFont::Impl& impl, char32_t c) {
    const auto found = impl.indices.find(c);
    if (found != impl.indices.end()) return found->second;
    if (impl.indices.size() >= 4 * kMaxGlyphsKept) impl.indices.clear();
    return impl.indices[c] = GlyphIndex(impl.face, c);
}

// The glyph of that index (IndexOf), measured (its pixels not drawn yet).
Glyph& GetGlyph(TImageFont::Impl& impl, int style, uint32_t index) {
    auto found = impl.glyphs.find(index);
    if (found != impl.glyphs.end()) return found->second;
    if (impl.glyphs.size() >= kMaxGlyphsKept) impl.glyphs.clear();
    Glyph& glyph = impl.glyphs[index];
    if (FT_GlyphSlot slot = LoadGlyph(impl.face, style, index, false))
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    else glyph.rendered = true;  // nothing to draw
    return glyph;
}

// A cell of the atlas for the glyph's width x height pixels, and those pixels written into it:
// white, their alpha the coverage `coverage(x, y)` of the glyph's box, inside a frame repeating
// the edge pixels (so that filtered drawing near the edges samples what a texture of the glyph
// alone would give). False when no cell can hold them (with `mayEvict` false, when the atlas has
// no free room).
template <class CoverageAt>
bool WriteCell(int style, Glyph& glyph, CoverageAt coverage, bool mayEvict = true) {
    GlyphAtlas& atlas = Atlas();
    const int w = glyph.width, h = glyph.height;
    bool fresh = false;
    glyph.cell = atlas.Place(w + 2, h + 2, (style & SMOOTHFONT) != 0, glyph.owner, fresh, mayEvict);
    if (glyph.cell < 0) return false;
    const Cell& cell = atlas.CellOf(glyph.cell);
    const int cx = cell.x, cy = atlas.ShelfY(cell);
    AtlasPage& page = atlas.Page(cell.page);
    TPixmap& pixmap = *page.pixmap;
    for (int y = 0; y < h + 2; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        for (int x = 0; x < w + 2; ++x) {
            uint8_t* d = pixmap.PixelPtr(cx + x, cy + y);
            d[0] = d[1] = d[2] = 255;
            d[3] = static_cast<uint8_t>(coverage(std::clamp(x - 1, 0, w - 1), sy));
        }
    }
    // A cell given back held pixels that quads drawn already may read.
    if (fresh) page.texture->AddedRect(cx, cy, w + 2, h + 2);
    else page.texture->ChangedRect(cx, cy, w + 2, h + 2);
    return true;
}

// The data file whose texts are drawn now (SetTextSource), and those whose letters were told
// to be more than the atlas holds.
std::string gTextSource;
std::set<std::string> gToldSources;

// The outlines beyond the atlas (each with the token its pixels are counted under): a glyph beyond
// the atlas takes their room when the budget has no more, since a glyph not drawn costs the
// player its letter and an outline given back only its cost (drawn as the glyph four times).
std::vector<std::pair<std::weak_ptr<int64_t>, Glyph*>> gSpilledOutlines;
// Large text's line pictures (DrawTextLayers), counted with the glyphs beyond the atlas (their
// letters take no cell of it) and apart in gLayeredPixels, each with the token its pixels are
// counted under: a glyph beyond the atlas takes their room too, a line given back being drawn in
// layers again.
std::vector<std::pair<std::weak_ptr<int64_t>, LayeredLine*>> gLinePictures;
int64_t gLayeredPixels = 0;

// Outlines beyond the atlas given back, the most recent first, then line pictures, until `pixels`
// more fit the budget; false when even all of them leave too little.
void GiveBack(Glyph& outline) {
    outline.spilled.reset();
    outline.own.reset();
}
void GiveBack(LayeredLine& line) {
    line.texture.reset();
    line.pieces.clear();
    line.held.reset();
}

// The holders of the list given back, the most recent first, until `pixels` more fit the budget.
template <class Holder>
void GiveBackUntilFits(std::vector<std::pair<std::weak_ptr<int64_t>, Holder*>>& holders, int64_t pixels) {
    while (gSpilledPixels + pixels > kGlyphSpillPixels && !holders.empty()) {
        auto [token, holder] = holders.back();
        holders.pop_back();
        // A token still held is held by that holder alone: the holder is alive.
        if (!token.expired()) GiveBack(*holder);
    }
}

bool FreeSpilledOutlines(int64_t pixels) {
    GiveBackUntilFits(gSpilledOutlines, pixels);
    GiveBackUntilFits(gLinePictures, pixels);
    return gSpilledPixels + pixels <= kGlyphSpillPixels;
}

// A texture of its own for a glyph beyond the atlas: `pixels` (width x height, alpha the
// coverage `coverage(x, y)`), counted in kGlyphSpillPixels while the glyph keeps it. False when
// the budget has no room for it.
template <class CoverageAt>
bool SpillGlyph(int style, Glyph& glyph, CoverageAt coverage) {
    const int w = glyph.width, h = glyph.height;
    const int64_t pixels = int64_t{w} * h;
    if (gSpilledPixels + pixels > kGlyphSpillPixels) return false;
    auto pixmap = CreatePixmap(w, h);
    if (!pixmap) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* d = pixmap->PixelPtr(x, y);
            d[0] = d[1] = d[2] = 255;
            d[3] = static_cast<uint8_t>(coverage(x, y));
        }
    glyph.own = std::make_shared<TGLTexture>(pixmap, (style & SMOOTHFONT) != 0, false, TTextureKind::Glyphs);
    gSpilledPixels += pixels;
    glyph.spilled = std::shared_ptr<int64_t>(new int64_t(pixels), [](const int64_t* held) {
        gSpilledPixels -= *held;
        delete held;
    });
    glyph.cell = -1;
    glyph.generation = Atlas().Generation();
    return true;
}

// The glyph's pixels in a cell of the atlas (drawn into one when it has none); false when it has
// none to draw or no cell can hold them.
bool PlaceGlyph(TImageFont::Impl& impl, int style, uint32_t index, Glyph& glyph) {
    GlyphAtlas& atlas = Atlas();
    if (glyph.rendered && (glyph.width <= 0 || glyph.height <= 0)) return false;
    if (glyph.spilled) {
        if (glyph.generation == atlas.Generation()) return true;
        // The atlas emptied and set anew (tests): it may hold the glyph now.
        glyph.spilled.reset();
        glyph.givenBack = 0;
    }
    if (atlas.Holds(glyph.cell, glyph.owner)) {
        atlas.Touch(glyph.cell);
        return true;
    }
    if (glyph.generation != atlas.Generation()) glyph.refusedAt = 0;
    // Given back soon after it was placed (fewer cells given out since than twice the atlas
    // holds, or in this frame or the one before, however many were given out): the glyphs drawn
    // with it are more than the atlas holds.
    if (glyph.cell >= 0 && glyph.generation == atlas.Generation()) {
        const bool soon = atlas.Placements() - glyph.owner <= 2 * uint64_t(std::max(atlas.CellsHeld(), 1)) ||
                          FramesShown() - glyph.placedFrame <= 1;
        glyph.givenBack = soon ? glyph.givenBack + 1 : 0;
    }
    // Refused room, and none freed since: not drawn, at no cost.
    if (glyph.refusedAt != 0 && glyph.refusedAt == atlas.RoomFreed()) return false;
    glyph.own.reset();
    FT_GlyphSlot slot = LoadGlyph(impl.face, style, index, true);
    glyph.rendered = true;
    if (!slot) {
        glyph.width = glyph.height = 0;
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = std::max(w, 0);
    glyph.height = std::max(h, 0);
    if (w <= 0 || h <= 0) return false;
    glyph.pieces = InkPieces(w, h, [&](int x, int y) { return Coverage(bitmap, x, y) != 0; });
    // Given back twice: drawn from a texture of its own from now on, while their budget lasts,
    // rather than taking a cell back from a glyph drawn with it.
    if (glyph.givenBack >= 2 && FreeSpilledOutlines(int64_t{w} * h) &&
        SpillGlyph(style, glyph, [&](int x, int y) { return Coverage(bitmap, x, y); }))
        return true;
    glyph.generation = atlas.Generation();
    // Given back twice with the glyphs beyond the atlas at their budget: only free room is taken.
    // Taking a cell back from a glyph drawn with it would have the glyphs of every frame drawn
    // anew, each taking the cell of another.
    const bool freeRoomOnly = glyph.givenBack >= 2;
    if (WriteCell(
            style, glyph, [&](int x, int y) { return Coverage(bitmap, x, y); }, !freeRoomOnly)) {
        glyph.refusedAt = 0;
        glyph.placedFrame = FramesShown();
        return true;
    }
    if (freeRoomOnly) {
        glyph.cell = -1;
        glyph.refusedAt = atlas.RoomFreed();
        if (gToldSources.insert(gTextSource).second) {
            const std::string letters = gTextSource.empty() ? "The letters" : "The letters of '" + gTextSource + "'";
            PrintErrorLine(
                "%s drawn together are more than the glyph atlas and its spill hold (%lld pixels each): some are "
                "not drawn.",
                letters.c_str(), static_cast<long long>(kGlyphSpillPixels));
        }
    }
    return false;
}

// The outline's coverage from the glyph's at the four one-pixel diagonals of a pixel: what the
// glyph drawn four times in one colour covers there (one less the product of the four draws'
// complements), rounded to a byte. The product of four complements is at most 255^4, and with half
// of 255^3 added still within 32 bits.
static_assert(kOutlineOffsets[0][0] == -1 && kOutlineOffsets[0][1] == -1 && kOutlineOffsets[1][0] == 1 &&
                  kOutlineOffsets[1][1] == -1 && kOutlineOffsets[2][0] == -1 && kOutlineOffsets[2][1] == 1 &&
                  kOutlineOffsets[3][0] == 1 && kOutlineOffsets[3][1] == 1,
              "PlaceOutline reads the four diagonals in this order");
int OutlineCoverage(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t clear = ((255 - a) * (255 - b)) * ((255 - c) * (255 - d));
    constexpr uint32_t kFull = 255U * 255U * 255U;
    return 255 - static_cast<int>((clear + kFull / 2) / kFull);
}

// The glyph's outline (OutlineCoverage) made once: in a cell of the atlas, only in its free room
// (an outline gives no glyph's cell back), else in a texture of its own while the budget of
// glyphs beyond the atlas has room (a glyph beyond the atlas takes that room back). False when it
// has neither: the outline is then drawn as the glyph four times.
bool PlaceOutline(int style, const Glyph& glyph, Glyph& outline) {
    GlyphAtlas& atlas = Atlas();
    if (outline.spilled && outline.generation == atlas.Generation()) return true;
    if (!glyph.spilled && atlas.Holds(outline.cell, outline.owner)) {
        atlas.Touch(outline.cell);
        return true;
    }
    outline.own.reset();
    outline.spilled.reset();
    const int w = glyph.width, h = glyph.height;
    // No free room in the atlas since it last looked (or a glyph beyond it), and none beyond it:
    // drawn as four glyphs again, without making its pixels only to find no room for them (a
    // full atlas would have it made in every frame).
    const bool atlasRoom = !glyph.spilled && outline.fullAt != atlas.RoomFreed();
    if (!atlasRoom && gSpilledPixels + int64_t{w + 2} * (h + 2) > kGlyphSpillPixels) return false;
    // The glyph's pixels: its cell of the atlas, or its own texture.
    const TPixmap* from = nullptr;
    int gx = 0, gy = 0;
    if (glyph.spilled) {
        if (!glyph.own || !glyph.own->Pixmap()) return false;
        from = glyph.own->Pixmap().get();
    } else {
        const Cell& cell = atlas.CellOf(glyph.cell);
        from = atlas.Page(cell.page).pixmap.get();
        gx = cell.x + 1, gy = atlas.ShelfY(cell) + 1;
    }
    // The glyph's coverage with two clear pixels around it, so that every diagonal of a pixel of
    // the outline's box (a pixel wider each side) is read without a bound to check.
    const size_t pw = static_cast<size_t>(w) + 4;
    std::vector<uint8_t> padded(pw * (static_cast<size_t>(h) + 4), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = from->PixelPtr(gx, gy + y) + 3;
        uint8_t* to = &padded[(static_cast<size_t>(y) + 2) * pw + 2];
        for (int x = 0; x < w; ++x) to[x] = row[static_cast<size_t>(x) * 4];
    }
    // The outline's pixel (x, y) is the glyph's (x - 1, y - 1) moved by each offset: the padded
    // row y + 1 - dy, column x + 1 - dx.
    std::vector<uint8_t> shifted(static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2));
    for (size_t y = 0; y < static_cast<size_t>(h) + 2; ++y) {
        const uint8_t* up = &padded[y * pw];          // offsets dy = +1
        const uint8_t* down = &padded[(y + 2) * pw];  // offsets dy = -1
        uint8_t* row = &shifted[y * static_cast<size_t>(w + 2)];
        for (size_t x = 0; x < static_cast<size_t>(w) + 2; ++x) {
            // The offsets (dx, dy) in kOutlineOffsets' order.
            const uint32_t a = down[x + 2], b = down[x], c = up[x + 2], d = up[x];
            row[x] = (a | b | c | d) == 0 ? 0 : static_cast<uint8_t>(OutlineCoverage(a, b, c, d));
        }
    }
    const auto at = [&](int x, int y) {
        return int{shifted[static_cast<size_t>(y) * static_cast<size_t>(w + 2) + static_cast<size_t>(x)]};
    };
    outline.rendered = true;
    outline.advance = glyph.advance;
    outline.left = glyph.left - 1;
    outline.top = glyph.top + 1;
    outline.width = w + 2;
    outline.height = h + 2;
    outline.pieces = InkPieces(w + 2, h + 2, [&](int x, int y) { return at(x, y) != 0; });
    if (atlasRoom) {
        if (WriteCell(style, outline, at, false)) return true;
        outline.fullAt = atlas.RoomFreed();
    }
    if (!SpillGlyph(style, outline, at)) return false;
    std::erase_if(gSpilledOutlines, [](const auto& held) { return held.first.expired(); });
    gSpilledOutlines.emplace_back(outline.spilled, &outline);
    return true;
}

// Direct drawing: the glyph's pixels as a texture of their own.
TGLTexture* OwnTexture(int style, Glyph& glyph) {
    if (!glyph.own) {
        GlyphAtlas& atlas = Atlas();
        const Cell& cell = atlas.CellOf(glyph.cell);
        const TPixmap& page = *atlas.Page(cell.page).pixmap;
        auto pixmap = CreatePixmap(glyph.width, glyph.height);
        if (!pixmap) return nullptr;
        for (int y = 0; y < glyph.height; ++y)
            std::copy_n(page.PixelPtr(cell.x + 1, atlas.ShelfY(cell) + 1 + y), static_cast<size_t>(glyph.width) * 4,
                        pixmap->PixelPtr(0, y));
        glyph.own = std::make_shared<TGLTexture>(pixmap, (style & SMOOTHFONT) != 0, false, TTextureKind::Glyphs);
    }
    return glyph.own.get();
}

}  // namespace

TImageFont::~TImageFont() = default;

namespace {

// Font files open, by real path.
std::map<std::string, std::weak_ptr<const FontFile>>& FontFiles() {
    static std::map<std::string, std::weak_ptr<const FontFile>> files;
    return files;
}

// A font file, opened once however many sizes of it are loaded: open while a font of it lives.
std::shared_ptr<const FontFile> OpenFontFile(const std::string& path) {
    auto& files = FontFiles();
    const std::string key = RealPath(ResolvePath(path));
    auto found = files.find(key);
    if (found != files.end())
        if (auto file = found->second.lock()) return file;
    auto file = std::make_shared<FontFile>();
    file->fd = OpenForReadingAsItGoes(path, FileKind::Font, file->size);
    if (file->fd < 0 || file->size <= 0) return nullptr;
    std::erase_if(files, [](const auto& entry) { return entry.second.expired(); });
    files[key] = file;
    return file;
}

// FreeType's read of `count` bytes at `offset` (a count of 0 asks only whether the offset is in
// the file: 0 for yes). A file cut short since it was opened reads short, which FreeType takes
// for a damaged font.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int fd = static_cast<const FontFile*>(stream->descriptor.pointer)->fd;
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

}  // namespace

TImageFontPtr LoadImageFont(const std::string& path, int size, int style, int faceIndex) {
    if (size <= 0 || size > kMaxFontSize || path.empty() || !Library()) return nullptr;
    auto impl = std::make_unique<TImageFont::Impl>();
    impl->file = OpenFontFile(path);
    if (!impl->file) return nullptr;
    impl->stream.descriptor.pointer = const_cast<FontFile*>(impl->file.get());
    impl->stream.size = static_cast<unsigned long>(impl->file->size);
    impl->stream.read = &ReadFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &impl->stream;
    if (faceIndex < 0 || FT_Open_Face(gLibrary, &args, faceIndex, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(size)) != 0) return nullptr;
    TImageFontPtr font(new TImageFont());
    const FT_Size_Metrics& metrics = impl->face->size->metrics;
    font->size_ = size;
    font->style_ = style;
    font->ascend_ = static_cast<int>((metrics.ascender + 63) >> 6);
    font->height_ = font->ascend_ + static_cast<int>((-metrics.descender + 63) >> 6);
    font->impl_ = std::move(impl);
    return font;
}

float TImageFont::CharAdvance(char32_t c) { return GetGlyph(*impl_, style_, IndexOf(*impl_, c)).advance; }

bool TGlyphDrawing::isBlank() const {
    return std::all_of(coverage.begin(), coverage.end(), [](char v) { return v == 0; });
}

TGlyphDrawing TImageFont::Drawing(char32_t c) {
    // A character the font lacks is drawn in the fallback font that has it, where there is one.
    if (c >= 32 && !CanDraw(c))
        if (const TImageFontPtr fallback = FallbackImageFont(c, size_, style_)) return fallback->Drawing(c);
    TGlyphDrawing drawing;
    FT_GlyphSlot slot = LoadGlyph(impl_->face, style_, GlyphIndex(impl_->face, c), true);
    if (!slot) return drawing;
    drawing.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // (A glyph without pixels is drawn nowhere: where it would lie does not tell it apart.)
    if (w <= 0 || h <= 0) return drawing;
    drawing.left = slot->bitmap_left;
    drawing.top = slot->bitmap_top;
    drawing.width = w;
    drawing.height = h;
    drawing.coverage.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) drawing.coverage += static_cast<char>(Coverage(bitmap, x, y));
    return drawing;
}

std::vector<TGlyphPiece> GlyphPieces(const TGlyphDrawing& drawing) {
    const int w = drawing.width, h = drawing.height;
    if (w <= 0 || h <= 0 || drawing.coverage.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
    return InkPieces(w, h, [&](int x, int y) {
        return drawing.coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != 0;
    });
}

void SetLargeGlyphsWhole(bool whole) { gLargeGlyphsWhole = whole; }

bool TImageFont::CanDraw(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

int64_t TImageFont::CellPixels(char32_t c) {
    if (c < 32) return 0;
    if (!CanDraw(c)) return int64_t{size_ + 2} * (size_ + 2);
    FT_GlyphSlot slot = LoadGlyph(impl_->face, style_, GlyphIndex(impl_->face, c), false);
    if (!slot || slot->metrics.width <= 0 || slot->metrics.height <= 0) return 0;
    // The rendered box is the outline's, rounded out to whole pixels, and a pixel more where
    // its edges fall between pixels; the cell frames it with one more on each side.
    const int64_t w = (slot->metrics.width + 63) / 64 + 1, h = (slot->metrics.height + 63) / 64 + 1;
    return (w + 2) * (h + 2);
}

int TImageFont::Width(const std::string& text) {
    if (const TTextLayout* layout = LaidOut(text)) return static_cast<int>(std::lround(layout->width));
    float width = 0.0f;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        width += CharAdvance(c);
    }
    return static_cast<int>(std::lround(width));
}

namespace {

// How a text's glyphs are drawn, from the draw state at its start.
struct GlyphDrawState {
    float hx = 0.0f, hy = 0.0f;  // the handle
    bool direct = false;         // each glyph a texture of its own (GLDirectDrawing)
    bool inPieces = false;       // a large glyph in the pieces that hold its drawn pixels
    bool rightward = false;      // upright text going right

    GlyphDrawState() {
        GetHandle(hx, hy);
        direct = GLDirectDrawing();
        // A large glyph is drawn in the pieces that hold its drawn pixels where its transparent
        // ones change nothing; a blend that draws them too (opaque, or multiplying by the colour)
        // takes the whole box, and so does turned text: pieces meet along edges of differing
        // ends, which a slanted edge would rasterise apart (pixels drawn twice or missed where
        // they meet).
        const int blend = GetBlend();
        const bool upright = GetRotation() == 0.0f;
        inPieces = (blend == ALPHABLEND || blend == MASKBLEND || blend == LIGHTBLEND) && upright;
        float scaleX = 1.0f, scaleY = 1.0f;
        GetScale(scaleX, scaleY);
        rightward = upright && scaleX > 0.0f;
    }
};

// The glyph, held by its cell of the atlas (or, drawn directly, by a texture of its own), with
// the top left of its box at (x0, y0) from the text's place (x, y).
void DrawGlyphCell(const GlyphDrawState& state, int style, Glyph& glyph, float x0, float y0, float x, float y) {
    // The texture, and where the glyph's pixels lie in it (texels and the texture's size).
    TGLTexture* texture = nullptr;
    float u = 0.0f, v = 0.0f, tw = 1.0f, th = 1.0f;
    if (glyph.spilled) {
        texture = glyph.own.get();
        tw = static_cast<float>(glyph.width), th = static_cast<float>(glyph.height);
    } else if (state.direct) {
        texture = OwnTexture(style, glyph);
        tw = static_cast<float>(glyph.width), th = static_cast<float>(glyph.height);
    } else {
        GlyphAtlas& atlas = Atlas();
        const Cell& cell = atlas.CellOf(glyph.cell);
        const AtlasPage& page = atlas.Page(cell.page);
        texture = page.texture.get();
        tw = static_cast<float>(page.pixmap->width), th = static_cast<float>(page.pixmap->height);
        u = static_cast<float>(cell.x + 1), v = static_cast<float>(atlas.ShelfY(cell) + 1);
    }
    if (!texture) return;
    const auto quad = [&](int px0, int py0, int px1, int py1) {
        GLDrawQuad(texture, x0 + static_cast<float>(px0), y0 + static_cast<float>(py0), x0 + static_cast<float>(px1),
                   y0 + static_cast<float>(py1), (u + static_cast<float>(px0)) / tw, (v + static_cast<float>(py0)) / th,
                   (u + static_cast<float>(px1)) / tw, (v + static_cast<float>(py1)) / th, x, y);
    };
    if (state.inPieces && !gLargeGlyphsWhole && !glyph.pieces.empty()) {
        for (const TGlyphPiece& p : glyph.pieces) quad(p.x0, p.y0, p.x1, p.y1);
    } else {
        quad(0, 0, glyph.width, glyph.height);
    }
}

}  // namespace

template <class DrawGlyph>
void TImageFont::EachGlyphInView(const std::string& text, float x, float y, float reach, DrawGlyph drawGlyph) {
    const GlyphDrawState state;
    // A glyph lies within `reach` of its pen's place and the line: one wholly outside the view is
    // not drawn (nor given a cell of the atlas).
    const float reachTop = -reach - state.hy, reachBottom = static_cast<float>(height_) + reach - state.hy;
    // Upright text going right: a glyph reaching no further right than this is left of the view,
    // passed by its advance alone (a long line begun far left of the window has thousands).
    const float leftOfView =
        state.rightward ? GLViewLeftEdgeAt(reachTop, reachBottom, x) : std::numeric_limits<float>::lowest();
    float pen = 0.0f;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        const uint32_t index = IndexOf(*impl_, c);
        Glyph& glyph = GetGlyph(*impl_, style_, index);
        const float advance = glyph.advance;
        const float reachLeft = pen - reach - state.hx;
        const float reachRight = pen + advance + reach - state.hx;
        if (reachRight < leftOfView) {
            pen += advance;
            continue;
        }
        if (GLQuadOutsideView(reachLeft, reachTop, reachRight, reachBottom, x, y)) {
            // Upright text going right: every glyph after one past the view's right edge is too.
            if (state.rightward && GLQuadRightOfView(reachLeft, reachTop, reachRight, reachBottom, x, y)) break;
        } else if (PlaceGlyph(*impl_, style_, index, glyph)) {
            // The top left of the glyph's box.
            drawGlyph(state, index, glyph, pen + static_cast<float>(glyph.left) - state.hx,
                      static_cast<float>(ascend_ - glyph.top) - state.hy);
        }
        pen += advance;
    }
}

void TImageFont::Draw(const std::string& text, float x, float y) {
    if (!GraphicsOpen()) return;
    if (const TTextLayout* layout = LaidOut(text)) {
        EachLaidGlyphInView(*layout, x, y, static_cast<float>(size_),
                            [&](const GlyphDrawState& state, TImageFont& font, uint32_t, Glyph& glyph, float x0,
                                float y0) { DrawGlyphCell(state, font.style_, glyph, x0, y0, x, y); });
        return;
    }
    EachGlyphInView(text, x, y, static_cast<float>(size_),
                    [&](const GlyphDrawState& state, uint32_t, Glyph& glyph, float x0, float y0) {
                        DrawGlyphCell(state, style_, glyph, x0, y0, x, y);
                    });
}

void TImageFont::DrawOutline(const std::string& text, float x, float y) {
    if (!GraphicsOpen()) return;
    float scaleX = 1.0f, scaleY = 1.0f;
    GetScale(scaleX, scaleY);
    // The four draws blend to the outline's coverage only in one colour at full alpha (at an alpha
    // a, each of them covers a times its pixel, and 1 - (1 - a c)^4 is not a (1 - (1 - c)^4)); the
    // offsets are a pixel of the view, which a scale or a turn would change in the glyph's box.
    const bool oneLayer =
        GetBlend() == ALPHABLEND && GetAlpha() >= 1.0f && GetRotation() == 0.0f && scaleX == 1.0f && scaleY == 1.0f;
    if (!oneLayer) {
        for (const auto& [dx, dy] : kOutlineOffsets) Draw(text, x + static_cast<float>(dx), y + static_cast<float>(dy));
        return;
    }
    if (const TTextLayout* layout = LaidOut(text)) {
        EachLaidGlyphInView(
            *layout, x, y, static_cast<float>(size_) + 1.0f,
            [&](const GlyphDrawState& state, TImageFont& font, uint32_t index, Glyph& glyph, float x0, float y0) {
                auto& outlines = font.impl_->outlines;
                if (outlines.size() >= kMaxGlyphsKept) outlines.clear();
                Glyph& outline = outlines[index];
                if (PlaceOutline(font.style_, glyph, outline)) {
                    DrawGlyphCell(state, font.style_, outline, x0 - 1.0f, y0 - 1.0f, x, y);
                    return;
                }
                for (const auto& [dx, dy] : kOutlineOffsets)
                    DrawGlyphCell(state, font.style_, glyph, x0 + static_cast<float>(dx), y0 + static_cast<float>(dy),
                                  x, y);
            });
        return;
    }
    EachGlyphInView(text, x, y, static_cast<float>(size_) + 1.0f,
                    [&](const GlyphDrawState& state, uint32_t index, Glyph& glyph, float x0, float y0) {
                        if (impl_->outlines.size() >= kMaxGlyphsKept) impl_->outlines.clear();
                        Glyph& outline = impl_->outlines[index];
                        if (PlaceOutline(style_, glyph, outline)) {
                            DrawGlyphCell(state, style_, outline, x0 - 1.0f, y0 - 1.0f, x, y);
                            return;
                        }
                        // No free room for it: the glyph four times.
                        for (const auto& [dx, dy] : kOutlineOffsets)
                            DrawGlyphCell(state, style_, glyph, x0 + static_cast<float>(dx),
                                          y0 + static_cast<float>(dy), x, y);
                    });
}

// ---- Large text drawn as one picture of its layers ----

namespace {

uint64_t gLayeredClock = 0;
// The most lines a font remembers (drawn as pictures or not): past it the least recently drawn
// is forgotten.
constexpr size_t kMostLayeredLines = 256;

// A layer's share of a pixel left clear (1 less its alpha), built up as each of its draws
// covers it: a draw at alpha `alpha` over coverage `coverage` leaves 1 - alpha * coverage of it.
struct ClearShare {
    int width = 0, height = 0;
    std::vector<float> clear;
    ClearShare(int w, int h) : width(w), height(h), clear(static_cast<size_t>(w) * static_cast<size_t>(h), 1.0f) {}
    // A glyph's coverage (w x h bytes) drawn with its box's top left at (x, y) of the picture.
    void Draw(const std::vector<uint8_t>& coverage, int w, int h, int x, int y, float alpha) {
        if (alpha <= 0.0f) return;
        for (int gy = 0; gy < h; ++gy) {
            float* row = &clear[static_cast<size_t>(y + gy) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const uint8_t* from = &coverage[static_cast<size_t>(gy) * static_cast<size_t>(w)];
            for (int gx = 0; gx < w; ++gx)
                if (from[gx] != 0) row[gx] *= 1.0f - alpha * static_cast<float>(from[gx]) / 255.0f;
        }
    }
    float Alpha(size_t at) const { return 1.0f - clear[at]; }
};

float Unit(float alpha) { return std::clamp(alpha, 0.0f, 1.0f); }
float Channel(int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; }

// Whether a line picture of `pixels` fits the budget of glyphs beyond the atlas, once the line
// pictures (of any font) not drawn in this frame or the one before are given back (the least
// recently drawn first, as long as it does not fit yet, when `freeRoom` says so).
bool LayeredRoom(int64_t pixels, bool freeRoom) {
    if (gSpilledPixels + pixels <= kGlyphSpillPixels) return true;
    std::vector<LayeredLine*> idle;
    int64_t idlePixels = 0;
    for (const auto& [token, line] : gLinePictures)
        if (!token.expired() && FramesShown() - line->lastFrame > 1) {
            idle.push_back(line);
            idlePixels += int64_t{line->width} * line->height;
        }
    if (gSpilledPixels - idlePixels + pixels > kGlyphSpillPixels) return false;
    if (!freeRoom) return true;
    std::sort(idle.begin(), idle.end(),
              [](const LayeredLine* a, const LayeredLine* b) { return a->lastUse < b->lastUse; });
    for (LayeredLine* line : idle) {
        if (gSpilledPixels + pixels <= kGlyphSpillPixels) break;
        GiveBack(*line);
    }
    return true;
}

}  // namespace

int64_t LayeredTextPixels() { return gLayeredPixels; }

bool DrawTextLayers(const std::string& text, float x, float y, const TTextLayers& layers) {
    auto font = GetImageFont();
    return font && font->DrawLayers(text, x, y, layers);
}

bool TImageFont::DrawLayers(const std::string& text, float x, float y, const TTextLayers& layers) {
    if (!GraphicsOpen() || size_ < kLayeredTextFrom || text.empty()) return false;
    float scaleX = 1.0f, scaleY = 1.0f;
    GetScale(scaleX, scaleY);
    if (GetBlend() != ALPHABLEND || GetRotation() != 0.0f || scaleX != 1.0f || scaleY != 1.0f) return false;
    if (layers.shadowX != std::floor(layers.shadowX) || layers.shadowY != std::floor(layers.shadowY)) return false;
    if (std::abs(layers.shadowX) > static_cast<float>(size_) || std::abs(layers.shadowY) > static_cast<float>(size_))
        return false;
    if (LaidOut(text)) return false;
    const float shadowAlpha = Unit(layers.shadowAlpha), outlineAlpha = Unit(layers.outlineAlpha),
                alpha = Unit(layers.alpha);
    char colours[192];
    std::snprintf(colours, sizeof colours, "%d,%d,%d,%a,%a,%a;%d,%d,%d,%a;%d,%d,%d,%a", layers.shadowR, layers.shadowG,
                  layers.shadowB, static_cast<double>(shadowAlpha), static_cast<double>(layers.shadowX),
                  static_cast<double>(layers.shadowY), layers.outlineR, layers.outlineG, layers.outlineB,
                  static_cast<double>(outlineAlpha), layers.r, layers.g, layers.b, static_cast<double>(alpha));
    std::string key = text;
    key += '\0';
    key += colours;
    auto& lines = impl_->layered;
    auto found = lines.find(key);
    if (found == lines.end()) {
        if (lines.size() >= kMostLayeredLines) {
            auto oldest = std::min_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            lines.erase(oldest);
        }
        found = lines.emplace(key, LayeredLine{}).first;
    }
    LayeredLine& line = found->second;
    line.lastUse = ++gLayeredClock;
    line.lastFrame = FramesShown();
    if (!line.texture) {
        if (line.layersOnly || (line.noRoomFor > 0 && !LayeredRoom(line.noRoomFor, false))) return false;
        if (!MakeLayered(text, layers, line)) return false;
    }
    float hx = 0.0f, hy = 0.0f;
    GetHandle(hx, hy);
    const float x0 = static_cast<float>(line.left) - hx, y0 = static_cast<float>(line.top) - hy;
    const float w = static_cast<float>(line.width), h = static_cast<float>(line.height);
    if (GLQuadOutsideView(x0, y0, x0 + w, y0 + h, x, y)) return true;
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    const float stateAlpha = GetAlpha();
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    const auto quad = [&](int px0, int py0, int px1, int py1) {
        GLDrawQuad(line.texture.get(), x0 + static_cast<float>(px0), y0 + static_cast<float>(py0),
                   x0 + static_cast<float>(px1), y0 + static_cast<float>(py1), static_cast<float>(px0) / w,
                   static_cast<float>(py0) / h, static_cast<float>(px1) / w, static_cast<float>(py1) / h, x, y);
    };
    if (!gLargeGlyphsWhole && !line.pieces.empty()) {
        for (const TGlyphPiece& p : line.pieces) quad(p.x0, p.y0, p.x1, p.y1);
    } else {
        quad(0, 0, line.width, line.height);
    }
    SetColor(r, g, b);
    SetAlpha(stateAlpha);
    return true;
}

bool TImageFont::MakeLayered(const std::string& text, const TTextLayers& layers, LayeredLine& line) {
    // The glyphs at whole pixels from the text's place, as Draw places them.
    struct Placed {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint8_t> coverage;
    };
    std::vector<Placed> placed;
    const int shadowX = static_cast<int>(layers.shadowX), shadowY = static_cast<int>(layers.shadowY);
    const bool shadow = layers.shadowAlpha > 0.0f, outline = layers.outlineAlpha > 0.0f;
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    const auto takeIn = [&](int x0, int y0, int x1, int y1) {
        left = std::min(left, x0), top = std::min(top, y0), right = std::max(right, x1), bottom = std::max(bottom, y1);
    };
    float pen = 0.0f;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        const uint32_t index = IndexOf(*impl_, c);
        const float advance = GetGlyph(*impl_, style_, index).advance;
        // Letters between pixels: drawn in layers.
        if (pen != std::floor(pen) || std::abs(pen) > 1e6f) {
            line.layersOnly = true;
            return false;
        }
        if (FT_GlyphSlot slot = LoadGlyph(impl_->face, style_, index, true)) {
            const FT_Bitmap& bitmap = slot->bitmap;
            Placed glyph;
            glyph.w = static_cast<int>(bitmap.width), glyph.h = static_cast<int>(bitmap.rows);
            if (glyph.w > 0 && glyph.h > 0) {
                glyph.x = static_cast<int>(pen) + slot->bitmap_left;
                glyph.y = ascend_ - slot->bitmap_top;
                glyph.coverage.resize(static_cast<size_t>(glyph.w) * static_cast<size_t>(glyph.h));
                for (int gy = 0; gy < glyph.h; ++gy)
                    for (int gx = 0; gx < glyph.w; ++gx)
                        glyph.coverage[static_cast<size_t>(gy) * static_cast<size_t>(glyph.w) +
                                       static_cast<size_t>(gx)] = static_cast<uint8_t>(Coverage(bitmap, gx, gy));
                const int reach = outline ? 1 : 0;
                takeIn(glyph.x - reach, glyph.y - reach, glyph.x + glyph.w + reach, glyph.y + glyph.h + reach);
                if (shadow)
                    takeIn(glyph.x + shadowX, glyph.y + shadowY, glyph.x + glyph.w + shadowX,
                           glyph.y + glyph.h + shadowY);
                placed.push_back(std::move(glyph));
                // A line past the pictures' room is drawn in layers (and not looked at again).
                if (int64_t{right - left} * (bottom - top) > kGlyphSpillPixels) {
                    line.layersOnly = true;
                    return false;
                }
            }
        }
        pen += advance;
    }
    if (placed.empty()) {
        line.layersOnly = true;  // nothing to draw: the layers draw nothing either
        return false;
    }
    const int width = right - left, height = bottom - top;
    const int64_t pixels = int64_t{width} * height;
    // Room for it among the line pictures: those not drawn in this frame or the one before are
    // given back, the least recently drawn first, until it fits.
    if (!LayeredRoom(pixels, true)) {
        line.noRoomFor = pixels;
        return false;
    }
    line.noRoomFor = 0;
    // Each layer's alpha, as its draws blend it: the shadow the glyphs moved, the outline the
    // glyphs at the four diagonals (as four draws, or as one outline at full alpha, alike to the
    // rounding), the text the glyphs.
    ClearShare shadowShare(width, height), outlineShare(width, height), textShare(width, height);
    for (const Placed& glyph : placed) {
        const int gx = glyph.x - left, gy = glyph.y - top;
        if (shadow)
            shadowShare.Draw(glyph.coverage, glyph.w, glyph.h, gx + shadowX, gy + shadowY, Unit(layers.shadowAlpha));
        if (outline)
            for (const auto& [dx, dy] : kOutlineOffsets)
                outlineShare.Draw(glyph.coverage, glyph.w, glyph.h, gx + dx, gy + dy, Unit(layers.outlineAlpha));
        textShare.Draw(glyph.coverage, glyph.w, glyph.h, gx, gy, Unit(layers.alpha));
    }
    // The three layers over nothing (colours times alpha, then alpha), kept as colour and alpha.
    auto pixmap = CreatePixmap(width, height);
    if (!pixmap) {
        line.layersOnly = true;
        return false;
    }
    const float colours[3][3] = {
        {Channel(layers.shadowR), Channel(layers.shadowG), Channel(layers.shadowB)},
        {Channel(layers.outlineR), Channel(layers.outlineG), Channel(layers.outlineB)},
        {Channel(layers.r), Channel(layers.g), Channel(layers.b)},
    };
    // A clear pixel takes the colour of the layer nearest the text's pixels, which a filtered
    // draw between pixels mixes into its edge.
    const float* clearColour = outline ? colours[1] : colours[2];
    for (int py = 0; py < height; ++py) {
        uint8_t* to = pixmap->PixelPtr(0, py);
        for (int px = 0; px < width; ++px, to += 4) {
            const size_t at = static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
            const float share[3] = {shadowShare.Alpha(at), outlineShare.Alpha(at), textShare.Alpha(at)};
            float premultiplied[3] = {0.0f, 0.0f, 0.0f}, covered = 0.0f;
            for (int l = 0; l < 3; ++l) {
                for (int ch = 0; ch < 3; ++ch)
                    premultiplied[ch] = colours[l][ch] * share[l] + premultiplied[ch] * (1.0f - share[l]);
                covered = share[l] + covered * (1.0f - share[l]);
            }
            const auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            to[3] = byte(covered);
            for (int ch = 0; ch < 3; ++ch) to[ch] = byte(to[3] == 0 ? clearColour[ch] : premultiplied[ch] / covered);
        }
    }
    line.left = left, line.top = top, line.width = width, line.height = height;
    line.pieces = InkPieces(width, height, [&](int px, int py) { return pixmap->PixelPtr(px, py)[3] != 0; });
    line.texture = std::make_shared<TGLTexture>(pixmap, (style_ & SMOOTHFONT) != 0, false, TTextureKind::Glyphs);
    gLayeredPixels += pixels;
    gSpilledPixels += pixels;
    line.held = std::shared_ptr<int64_t>(new int64_t(pixels), [](const int64_t* held) {
        gLayeredPixels -= *held;
        gSpilledPixels -= *held;
        delete held;
    });
    std::erase_if(gLinePictures, [](const auto& held) { return held.first.expired(); });
    gLinePictures.emplace_back(line.held, &line);
    return true;
}

// ---- Laid-out text (TextShaping.h) ----

bool TImageFont::CanShow(char32_t c) const { return CanDraw(c) || (c >= 32 && HasFallbackFont(c)); }

FT_FaceRec_* TImageFont::Face() const { return impl_->face; }

uint32_t TImageFont::GlyphOf(char32_t c) { return IndexOf(*impl_, c); }

float TImageFont::GlyphAdvance(uint32_t index) { return GetGlyph(*impl_, style_, index).advance; }

TFontShaping& TImageFont::Shaping() { return impl_->shaping; }

const TTextLayout* TImageFont::LaidOut(const std::string& text) {
    Impl& impl = *impl_;
    if (!impl.asciiKnown) {
        impl.asciiKnown = true;
        for (char32_t c = 32; c < 127; ++c)
            if (FT_Get_Char_Index(impl.face, c) == 0) impl.asciiLacks[c / 64] |= uint64_t{1} << (c % 64);
    }
    bool needed = false;
    for (size_t at = 0; at < text.size() && !needed;) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            needed = ((impl.asciiLacks[byte / 64] >> (byte % 64)) & 1) != 0;
            ++at;
            continue;
        }
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        needed = NeedsShaping(c) || (c >= 32 && IndexOf(impl, c) == 0);
    }
    return needed ? &impl.shaping.Layout(*this, text) : nullptr;
}

template <class DrawGlyph>
void TImageFont::EachLaidGlyphInView(const TTextLayout& layout, float x, float y, float reach, DrawGlyph drawGlyph) {
    const GlyphDrawState state;
    // Upright text going right: a glyph whose pen lies left of this is left of the view, passed
    // without being looked up (a long line begun far left of the window has thousands).
    const float top = -reach - layout.mostRaised - state.hy;
    const float bottom = static_cast<float>(height_) + reach + layout.mostRaised - state.hy;
    const float leftOfView = state.rightward
                                 ? GLViewLeftEdgeAt(top, bottom, x) - layout.widestAdvance - reach + state.hx
                                 : std::numeric_limits<float>::lowest();
    float furthest = std::numeric_limits<float>::lowest();
    for (const TLaidGlyph& laid : layout.glyphs) {
        furthest = std::max(furthest, laid.x);
        if (laid.x < leftOfView) continue;
        TImageFont& font = laid.font == 0 ? *this : *layout.fonts[static_cast<size_t>(laid.font)];
        Glyph& glyph = GetGlyph(*font.impl_, font.style_, laid.index);
        // Within `reach` of its pen's place and the line, raised by its offset.
        const float reachTop = -reach - laid.y - state.hy;
        const float reachBottom = static_cast<float>(height_) + reach - laid.y - state.hy;
        const float reachLeft = laid.x - reach - state.hx, reachRight = laid.x + glyph.advance + reach - state.hx;
        if (GLQuadOutsideView(reachLeft, reachTop, reachRight, reachBottom, x, y)) {
            // Every pen after this one lies right of the furthest so far less the most a pen steps
            // back: once that is right of the view, so is every glyph after it.
            const float restLeft = furthest - layout.mostBack - reach - state.hx;
            if (state.rightward && GLQuadRightOfView(restLeft, top, restLeft + 1.0f, bottom, x, y)) break;
            continue;
        }
        if (PlaceGlyph(*font.impl_, font.style_, laid.index, glyph))
            drawGlyph(state, font, laid.index, glyph, laid.x + static_cast<float>(glyph.left) - state.hx,
                      static_cast<float>(ascend_ - glyph.top) - laid.y - state.hy);
    }
}

void SetImageFont(const TImageFontPtr& font) { gCurrentFont = font; }

TImageFontPtr GetImageFont() { return gCurrentFont ? gCurrentFont : DefaultImageFont(); }

void DrawText(const std::string& text, float x, float y) {
    if (auto font = GetImageFont()) font->Draw(text, x, y);
}

void DrawTextOutline(const std::string& text, float x, float y) {
    if (auto font = GetImageFont()) font->DrawOutline(text, x, y);
}

std::string SetTextSource(std::string file) {
    std::swap(file, gTextSource);
    return file;
}

int TextWidth(const std::string& text) {
    auto font = GetImageFont();
    return font ? font->Width(text) : 0;
}

int TextHeight(const std::string& text) {
    (void)text;
    auto font = GetImageFont();
    return font ? font->Height() : 0;
}

void SetDefaultFontPath(const std::string& path) {
    gDefaultPath = path;
    gDefaultFont.reset();
    gDefaultTried = false;
}

TImageFontPtr DefaultImageFont() {
    if (!gDefaultTried) {
        gDefaultTried = true;
        if (!gDefaultPath.empty()) gDefaultFont = LoadImageFont(gDefaultPath, kDefaultFontSize, SMOOTHFONT);
        if (!gDefaultFont) {
            // The system's font is the platform's own fallback, read wherever the game's folders
            // lie: the one file, not its folder.
            AllowReadOfFile(kSystemDefaultFont);
            gDefaultFont = LoadImageFont(kSystemDefaultFont, kDefaultFontSize, SMOOTHFONT);
        }
    }
    return gDefaultFont;
}

void ResetFonts() {
    gCurrentFont.reset();
    gDefaultFont.reset();
    gDefaultTried = false;
    gDefaultPath.clear();
}

int64_t GlyphRoomPixels() { return int64_t{AtlasPages()} * AtlasSide() * AtlasSide() + kGlyphSpillPixels; }

void SetFontAtlasLimit(int side, int pages) {
    Atlas().Clear();
    gAtlasSide = std::max(side, 0);
    gAtlasPages = std::max(pages, 0);
}

TGlyphAtlasUse GlyphAtlasUse() {
    TGlyphAtlasUse use;
    GlyphAtlas& atlas = Atlas();
    use.pages = atlas.PageCount();
    for (int i = 0; i < use.pages; ++i)
        if (const TPixmapPtr& pixmap = atlas.Page(i).pixmap)
            use.pixels += static_cast<int64_t>(pixmap->width) * pixmap->height;
    use.cells = atlas.CellsHeld();
    use.spilledPixels = gSpilledPixels;
    use.placements = atlas.Placements();
    return use;
}
