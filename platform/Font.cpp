#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <map>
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

struct Glyph {
    float advance = 0.0f;
    int left = 0, top = 0, width = 0, height = 0;
    int page = -1;                    // the atlas page holding the pixels (-1: nothing to draw)
    int atlasX = 0, atlasY = 0;       // the pixels' top-left corner in the page
    std::shared_ptr<TGLTexture> own;  // direct drawing only: a texture of the glyph alone
};

// One texture of glyphs, filled shelf by shelf (rows of glyphs, each row as high as its
// tallest glyph), left to right. Each glyph keeps a one-pixel frame repeating its edge pixels,
// so filtered drawing near its edges samples what a texture of the glyph alone would give.
struct AtlasPage {
    TPixmapPtr pixmap;
    std::shared_ptr<TGLTexture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

constexpr int kMaxAtlasSide = 4096;
int gAtlasLimit = 0;  // 0: kMaxAtlasSide

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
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

struct TImageFont::Impl {
    std::shared_ptr<const FontFile> file;
    FT_StreamRec stream{};  // this face's reads of the file (each face keeps its own place)
    FT_Face face = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<AtlasPage> pages;
    int pageWidth = 256;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

int AtlasLimit() { return std::min(gAtlasLimit > 0 ? gAtlasLimit : kMaxAtlasSide, MaxImageSide()); }

// A page `height` pixels high keeping the pixels of `old` (when given) at the top.
bool ResizePage(AtlasPage& page, int width, int height, bool smooth) {
    auto pixmap = CreatePixmap(width, height);
    if (!pixmap) return false;
    if (page.pixmap)
        for (int y = 0; y < page.pixmap->height; ++y)
            std::copy_n(page.pixmap->PixelPtr(0, y), static_cast<size_t>(page.pixmap->width) * 4,
                        pixmap->PixelPtr(0, y));
    page.pixmap = pixmap;
    // The texture of the old size goes (quads of it still waiting are drawn first).
    page.texture = std::make_shared<TGLTexture>(pixmap, smooth, false, TTextureKind::Glyphs);
    return true;
}

// Finds room for a cell of cw x ch pixels: on the last page's shelf, on a new shelf, on the last
// page grown taller, or on a new page. False when no page can hold it.
bool PlaceCell(TImageFont::Impl& impl, bool smooth, int cw, int ch, int& pageIndex, int& cx, int& cy) {
    const int limit = AtlasLimit();
    if (cw > limit || ch > limit) return false;
    if (!impl.pages.empty()) {
        AtlasPage& page = impl.pages.back();
        const int width = page.pixmap->width;
        int shelfX = page.shelfX, shelfY = page.shelfY, shelfHeight = page.shelfHeight;
        if (shelfX + cw > width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfX + cw <= width) {
            int height = page.pixmap->height;
            while (shelfY + ch > height && height < limit) height = std::min(height * 2, limit);
            if (shelfY + ch <= height && (height == page.pixmap->height || ResizePage(page, width, height, smooth))) {
                page.shelfX = shelfX + cw;
                page.shelfY = shelfY;
                page.shelfHeight = std::max(shelfHeight, ch);
                pageIndex = static_cast<int>(impl.pages.size()) - 1;
                cx = shelfX;
                cy = shelfY;
                return true;
            }
        }
    }
    AtlasPage page;
    const int width = std::min(std::max(impl.pageWidth, NextPowerOfTwo(cw)), limit);
    const int height = std::min(NextPowerOfTwo(std::max(ch * 2, 32)), limit);
    if (!ResizePage(page, width, height, smooth)) return false;
    page.shelfX = cw;
    page.shelfHeight = ch;
    impl.pages.push_back(std::move(page));
    pageIndex = static_cast<int>(impl.pages.size()) - 1;
    cx = cy = 0;
    return true;
}

// The character rendered into the face's glyph slot as the font draws it; null for a control
// character (which takes no room) and where FreeType fails (drawn as nothing).
FT_GlyphSlot RenderGlyph(FT_Face face, int style, char32_t c) {
    if (c < 32) return nullptr;
    const bool smooth = (style & SMOOTHFONT) != 0;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO)) != 0)
        return nullptr;
    if (style & BOLDFONT) FT_GlyphSlot_Embolden(face->glyph);
    if (style & ITALICFONT) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return nullptr;
    return face->glyph;
}

// The coverage of the rendered pixel (x, y), 0 to 255.
int Coverage(const FT_Bitmap& bitmap, int x, int y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    return row[x];
}

Glyph& GetGlyph(TImageFont::Impl& impl, int style, char32_t c) {
    auto found = impl.glyphs.find(c);
    if (found != impl.glyphs.end()) return found->second;
    Glyph& glyph = impl.glyphs[c];
    const bool smooth = (style & SMOOTHFONT) != 0;
    FT_GlyphSlot slot = RenderGlyph(impl.face, style, c);
    if (!slot) return glyph;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w <= 0 || h <= 0) return glyph;
    int pageIndex = 0, cx = 0, cy = 0;
    if (!PlaceCell(impl, smooth, w + 2, h + 2, pageIndex, cx, cy)) return glyph;
    AtlasPage& page = impl.pages[pageIndex];
    TPixmap& pixmap = *page.pixmap;
    // White pixels whose alpha is the coverage, inside a frame repeating the edge pixels.
    for (int y = 0; y < h + 2; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        for (int x = 0; x < w + 2; ++x) {
            uint8_t* d = pixmap.PixelPtr(cx + x, cy + y);
            d[0] = d[1] = d[2] = 255;
            d[3] = static_cast<uint8_t>(Coverage(bitmap, std::clamp(x - 1, 0, w - 1), sy));
        }
    }
    page.texture->AddedRect(cx, cy, w + 2, h + 2);
    glyph.width = w;
    glyph.height = h;
    glyph.page = pageIndex;
    glyph.atlasX = cx + 1;
    glyph.atlasY = cy + 1;
    return glyph;
}

// Direct drawing: the glyph's pixels as a texture of their own.
TGLTexture* OwnTexture(TImageFont::Impl& impl, int style, Glyph& glyph) {
    if (!glyph.own) {
        const TPixmap& page = *impl.pages[glyph.page].pixmap;
        auto pixmap = CreatePixmap(glyph.width, glyph.height);
        if (!pixmap) return nullptr;
        for (int y = 0; y < glyph.height; ++y)
            std::copy_n(page.PixelPtr(glyph.atlasX, glyph.atlasY + y), static_cast<size_t>(glyph.width) * 4,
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

TImageFontPtr LoadImageFont(const std::string& path, int size, int style) {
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
    if (FT_Open_Face(gLibrary, &args, 0, &impl->face) != 0) {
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
    // Pages wide enough for a few dozen glyphs a shelf.
    impl->pageWidth = std::min(std::clamp(NextPowerOfTwo((size + 4) * 16), 256, kMaxAtlasSide), AtlasLimit());
    font->impl_ = std::move(impl);
    return font;
}

float TImageFont::CharAdvance(char32_t c) { return GetGlyph(*impl_, style_, c).advance; }

bool TGlyphDrawing::isBlank() const {
    return std::all_of(coverage.begin(), coverage.end(), [](char v) { return v == 0; });
}

TGlyphDrawing TImageFont::Drawing(char32_t c) {
    TGlyphDrawing drawing;
    FT_GlyphSlot slot = RenderGlyph(impl_->face, style_, c);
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

bool TImageFont::CanDraw(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

int TImageFont::Width(const std::string& text) {
    float width = 0.0f;
    for (char32_t c : Utf8ToUtf32(text)) width += CharAdvance(c);
    return static_cast<int>(std::lround(width));
}

void TImageFont::Draw(const std::string& text, float x, float y) {
    if (!GraphicsOpen()) return;
    float hx, hy;
    GetHandle(hx, hy);
    const bool direct = GLDirectDrawing();
    float pen = 0.0f;
    for (char32_t c : Utf8ToUtf32(text)) {
        Glyph& glyph = GetGlyph(*impl_, style_, c);
        if (glyph.page >= 0) {
            float x0 = pen + static_cast<float>(glyph.left) - hx;
            float y0 = static_cast<float>(ascend_ - glyph.top) - hy;
            float x1 = x0 + static_cast<float>(glyph.width), y1 = y0 + static_cast<float>(glyph.height);
            if (direct) {
                if (TGLTexture* own = OwnTexture(*impl_, style_, glyph))
                    GLDrawQuad(own, x0, y0, x1, y1, 0.0f, 0.0f, 1.0f, 1.0f, x, y);
            } else {
                const AtlasPage& page = impl_->pages[glyph.page];
                const float w = static_cast<float>(page.pixmap->width), h = static_cast<float>(page.pixmap->height);
                GLDrawQuad(page.texture.get(), x0, y0, x1, y1, static_cast<float>(glyph.atlasX) / w,
                           static_cast<float>(glyph.atlasY) / h, static_cast<float>(glyph.atlasX + glyph.width) / w,
                           static_cast<float>(glyph.atlasY + glyph.height) / h, x, y);
            }
        }
        pen += glyph.advance;
    }
}

void SetImageFont(const TImageFontPtr& font) { gCurrentFont = font; }

TImageFontPtr GetImageFont() { return gCurrentFont ? gCurrentFont : DefaultImageFont(); }

void DrawText(const std::string& text, float x, float y) {
    if (auto font = GetImageFont()) font->Draw(text, x, y);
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

void SetFontAtlasLimit(int side) { gAtlasLimit = std::max(side, 0); }
