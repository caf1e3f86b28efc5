/*
 * Builds colour gradients from fixed stop lists, from text or by mixing two others, and turns
 * gradients into pixels, text and screen columns. A gradient is an array of shared stops, and the
 * presets, the mixer and the text reader hand theirs over through CreateGradient. Sampling goes
 * the other way: PutRGB fills a scratch colour for a position, and that colour is reused from one
 * sample to the next. The drawing functions change the global draw state and leave it changed, so
 * a checkerboard is drawn before the gradient columns that go over it.
 */
#include "engine/data/GradientLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/data/Interpolation.h"
#include "engine/data/BlockFile.h"
#include "engine/data/Keyframes.h"
#include "engine/basics/Basics.h"
#include "engine/system/Error.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Strings.h"

namespace {

// One preset stop as plain numbers: channels run 0 to 255, alpha and position 0 to 1. {255, 255,
// 0, 0.9f, 0.15f} is yellow, nine tenths opaque, at 15 % of the length.
struct StopSpec {
    int32_t r, g, b;
    float a, position;
};

// Keeps the stops in the order of the list; nothing sorts them later, so presets must be written
// by rising position.
TGradientPtr GradientOf(std::initializer_list<StopSpec> specs) {
    TRGBArray stops;
    stops.reserve(specs.size());
    for (const auto& s : specs) stops.push_back(CreateRGB(s.r, s.g, s.b, s.a, s.position));
    return CreateGradient(std::move(stops));
}

// A 32-bit pixel with the colour's channels and an opaque alpha byte.
int OpaquePixel(const TRGB& c) {
    // Masking keeps a channel above 255 from spilling into its neighbour (256 becomes 0), and the
    // unsigned shifts avoid signed overflow. (255, 127, 127) gives 0xFFFF7F7F.
    return static_cast<int>(0xFF000000u | ((static_cast<uint32_t>(c.r) & 0xFFu) << 16) |
                            ((static_cast<uint32_t>(c.g) & 0xFFu) << 8) | (static_cast<uint32_t>(c.b) & 0xFFu));
}

// One column 1 x h at (left, top) in the gradient's colour and alpha at position.
void DrawColumn(TGradient& gradient, TRGB& scratch, float position, float left, float top, float h) {
    // Only alpha and colour are set here. Scale, rotation and blend are those left by DrawChecker
    // or the caller, and without alpha blending the squares beneath would not show through.
    gradient.PutRGB(scratch, position);
    SetAlpha(scratch.a);
    SetColor(scratch.r, scratch.g, scratch.b);
    DrawRect(left, top, 1.0f, h);
}

// Four rows of squares, white where row plus column is even: row 1, column 0 adds up to 1 and is
// grey, so touching squares differ.
void DrawChecker(int x, int y, int size, int columns) {
    // The draw state is global, so a scale, rotation or alpha left by earlier drawing would
    // distort the pattern if it were not reset first.
    SetScale(1.0f, 1.0f);
    SetRotation(0.0f);
    SetBlend(3);
    SetAlpha(1.0f);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < columns; ++j) {
            if ((i + j) % 2 == 0) SetColor(255, 255, 255);
            else SetColor(150, 150, 150);
            DrawRect(static_cast<float>(x + size * j), static_cast<float>(y + size * i), static_cast<float>(size),
                     static_cast<float>(size));
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Making gradients
// ---------------------------------------------------------------------------------------------

TGradientPtr CreateGradient(TRGBArray stops) {
    // The stops are shared pointers: a caller who keeps a copy of the array still holds the same
    // stop objects, and changing one there changes the gradient too.
    auto gradient = std::make_shared<TGradient>();
    gradient->rgb = std::move(stops);
    return gradient;
}

TGradientPtr CreateDefaultGradient() { return GradientOf({{255, 255, 255, 1.0f, 0.0f}, {0, 0, 0, 0.0f, 1.0f}}); }

TGradientPtr CreateBlackWhiteGradient() { return GradientOf({{255, 255, 255, 1.0f, 0.0f}, {0, 0, 0, 1.0f, 1.0f}}); }

TGradientPtr CreateRedBlueGradient() { return GradientOf({{255, 0, 0, 1.0f, 0.0f}, {0, 0, 255, 1.0f, 1.0f}}); }

// The alpha falls along with the hue changes, from 1 at the white end to 0.4 at the black end, so
// this preset also fades out.
TGradientPtr CreateColorFullGradient() {
    return GradientOf({{255, 255, 255, 1.0f, 0.0f},
                       {255, 255, 0, 0.9f, 0.15f},
                       {0, 255, 0, 0.9f, 0.3f},
                       {255, 0, 0, 0.8f, 0.45f},
                       {255, 0, 255, 0.8f, 0.6f},
                       {0, 255, 255, 0.6f, 0.75f},
                       {0, 0, 255, 0.6f, 0.9f},
                       {0, 0, 0, 0.4f, 1.0f}});
}

TGradientPtr Create4ColorGradient() {
    return GradientOf(
        {{255, 0, 0, 0.5f, 0.0f}, {0, 255, 0, 0.25f, 0.33f}, {255, 255, 0, 0.75f, 0.66f}, {0, 0, 255, 1.0f, 1.0f}});
}

// Nine stops spaced one eighth apart, with black at both ends so that the strip closes on the
// colour it began with.
TGradientPtr CreateFullColorGradient() {
    return GradientOf({{0, 0, 0, 1.0f, 0.0f},
                       {255, 0, 0, 1.0f, 0.125f},
                       {0, 255, 0, 1.0f, 0.25f},
                       {0, 0, 255, 1.0f, 0.375f},
                       {255, 0, 255, 1.0f, 0.5f},
                       {0, 255, 255, 1.0f, 0.625f},
                       {255, 255, 0, 1.0f, 0.75f},
                       {255, 255, 255, 1.0f, 0.875f},
                       {0, 0, 0, 1.0f, 1.0f}});
}

TGradientPtr CreateFullColorGradient2() {
    return GradientOf({{255, 0, 0, 1.0f, 0.15f},
                       {0, 255, 0, 1.0f, 0.3f},
                       {0, 0, 255, 1.0f, 0.45f},
                       {255, 0, 255, 1.0f, 0.6f},
                       {0, 255, 255, 1.0f, 0.75f},
                       {255, 255, 0, 1.0f, 0.9f},
                       {255, 0, 0, 1.0f, 1.0f}});
}

// Collects the position of each non-null stop, then sorts. Stops at 0 and 1 in one gradient and 0,
// 0.33 and 1 in the other give {1, 1, 0.33, 0, 0}; the length is the sum of both stop counts.
std::vector<float> CreateGradientPositionsTabFromTwoGradients(const TGradientPtr& first, const TGradientPtr& second) {
    std::vector<std::shared_ptr<TFloatObj>> boxes;
    for (const TGradientPtr& g : {first, second}) {
        if (!g) continue;
        for (const auto& stop : g->rgb)
            if (stop) boxes.push_back(CreateAppFloatObj(stop->position));
    }
    // The ascending mode with "second minus first" gives the largest first.
    SortList(boxes, true, [](const std::shared_ptr<TFloatObj>& a, const std::shared_ptr<TFloatObj>& b) {
        return FloatObjectsSortFunction(a, b);
    });
    std::vector<float> table;
    table.reserve(boxes.size());
    for (const auto& box : boxes) table.push_back(box->v);
    return table;
}

// Samples both gradients at each position and mixes the two samples. If both have stops at 0 and
// 1, the table is {1, 1, 0, 0} and the result has four stops, the two at the same position usually
// differing in colour because each has its own random fraction.
TGradientPtr CreateGradientBetweenGradients(const TGradientPtr& first, const TGradientPtr& second) {
    const std::vector<float> table = CreateGradientPositionsTabFromTwoGradients(first, second);
    // Stands in for a null argument so that the loop needs no special case. It must outlive the
    // references a and b, which may both point to it.
    TGradient none;
    TGradient& a = first ? *first : none;
    TGradient& b = second ? *second : none;
    TRGB fromFirst;
    TRGB fromSecond;
    TRGBArray stops(table.size());
    // Draws in table order (largest position first); each stop keeps the position it was mixed
    // at and goes into its place counted from the end, so the array comes out ascending.
    for (size_t i = 0; i < table.size(); ++i) {
        const float p = table[i];
        a.PutRGB(fromFirst, p);
        b.PutRGB(fromSecond, p);
        // One draw per stop, in table order: another loop direction or an extra draw would give
        // different gradients from the same random sequence.
        const float t = static_cast<float>(Rnd());
        auto stop = CreateLerpRGB(fromFirst, fromSecond, t);
        // Blending does not touch the position, so without this line each stop would keep the
        // default position of a new colour.
        stop->position = p;
        stops[table.size() - 1 - i] = stop;
    }
    return CreateGradient(std::move(stops));
}

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------

TPixmapPtr CreateAlphaPixMap() {
    auto pixmap = CreatePixmap(1, 256);
    if (!pixmap) return nullptr;
    TRGB white;
    white.SetData(255, 255, 255, 1.0f, 1.0f);
    for (int y = 0; y < 256; ++y) {
        white.a = 1.0f - static_cast<float>(y) / 255.0f;
        // Used for the colour bytes only; the alpha byte is replaced below.
        uint32_t pixel = RGBToARGB(white);
        // The alpha byte is exactly 255 - y; the float product may land a hair below it.
        pixel = (pixel & 0x00FFFFFFu) | (static_cast<uint32_t>(255 - y) << 24);
        pixmap->WritePixel(0, y, static_cast<int>(pixel));
    }
    return pixmap;
}

TPixmapPtr CreateGradientPixMap100px(const TGradientPtr& gradient) {
    auto pixmap = CreatePixmap(100, 1);
    if (!pixmap || !gradient) return pixmap;
    TRGB scratch;
    scratch.SetData(0, 0, 0, 0.0f, 1.0f);
    for (int x = 0; x < 100; ++x) {
        // Sampling at x + 1 makes pixel 99 land exactly on position 1, while pixel 0 takes 0.01
        // and position 0 itself is not sampled.
        gradient->PutRGB(scratch, static_cast<float>(x + 1) / 100.0f);
        pixmap->WritePixel(x, 0, static_cast<int>(RGBToARGB(scratch)));
    }
    return pixmap;
}

TImagePtr CreateGradientImage(const TGradientPtr& gradient) {
    return LoadImage(CreateGradientPixMap100px(gradient), -1);
}

// Paints the wheel ray by ray: the outer loop turns the angle and picks the hue, the inner loop
// walks from the centre outwards and blends that hue with white or black.
TPixmapPtr CreateColorsPanel() {
    auto pixmap = CreatePixmap(256, 256);
    if (!pixmap) return nullptr;
    // The panel has no alpha: its pixels are opaque.
    pixmap->ClearPixels(static_cast<int>(0xFF000000u | 512u));
    const auto hues = CreateFullColorGradient2();
    TRGB white;
    white.SetData(255, 255, 255, 255.0f, 1.0f);
    TRGB black;
    black.SetData(0, 0, 0, 255.0f, 1.0f);
    TRGB hue;
    TRGB colour;
    // About 2400 rays. At radius 127 neighbouring rays lie roughly a third of a pixel apart, so
    // the rim is covered too.
    for (float angle = 0.0f; angle <= 360.0f; angle += 0.15f) {
        hues->PutRGB(hue, angle / 360.0f);
        const double rad = static_cast<double>(angle) * (std::numbers::pi / 180.0);
        const double c = std::cos(rad);
        const double s = std::sin(rad);
        for (int r = 0; r < 128; ++r) {
            // f falls from 1 at the centre towards 0 at the rim. At r = 32 it is 0.75, which is
            // half-way from hue to white; at r = 64 it is 0.5, the pure hue; at r = 96 it is 0.25,
            // half-way from black to hue.
            const float f = 1.0f - static_cast<float>(r) / 128.0f;
            if (f >= 0.5f) LerpRGB(colour, hue, white, (f - 0.5f) / 0.5f);
            else LerpRGB(colour, black, hue, f / 0.5f);
            colour.a = 255.0f;
            // r stops at 127, so x and y reach at most 254 and the extra pixel at x + 1 or y + 1
            // stays within the last index, 255.
            const int x = std::max(0, static_cast<int>(127.0 + r * c));
            const int y = std::max(0, static_cast<int>(127.0 + r * s));
            const int pixel = OpaquePixel(colour);
            // Two by two pixels, so that neighbouring angles leave no gaps.
            pixmap->WritePixel(x, y, pixel);
            pixmap->WritePixel(x + 1, y, pixel);
            pixmap->WritePixel(x, y + 1, pixel);
            pixmap->WritePixel(x + 1, y + 1, pixel);
        }
    }
    return pixmap;
}

// ---------------------------------------------------------------------------------------------
// Text and files
// ---------------------------------------------------------------------------------------------

std::string SaveGradientToString(const TGradientPtr& gradient) { return gradient ? gradient->ToString() : ""; }

TGradientPtr LoadGradientFromString(const std::string& text) {
    return CreateGradient(LoadEach(text, "#", LoadRGBFromString));
}

// The whole text is built before the single write. A null gradient adds only a blank line, which
// LoadGradientArray skips: {A, null, B} comes back as two gradients, with B at index 1.
bool SaveGradientArray(const std::vector<TGradientPtr>& gradients, const std::string& url) {
    std::string text;
    for (const auto& g : gradients) text += SaveGradientToString(g) + "\n";
    if (SaveText(text, url)) return true;
    Error("Cannot write the gradient file! Url = " + url, Here());
    return false;
}

std::vector<TGradientPtr> LoadGradientArray(const std::string& url) {
    std::vector<TGradientPtr> out;
    const auto text = LoadTextOrReport(url, Here());
    if (!text) return out;
    for (const auto& line : SplitString(*text, "\n")) {
        const std::string trimmed = Trim(line);
        // The text after the final line feed is blank too, so without this check each saved file
        // would load with an extra gradient at the end.
        if (trimmed.empty()) continue;
        out.push_back(LoadGradientFromString(trimmed));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void DrawGradientBack(int x, int y) { DrawChecker(x, y, 5, 20); }

// 25 squares of 16 pixels are 400 wide, the width DrawGradientBar fills; 20 squares of 5 match
// DrawGradient100 in the same way. The board's height is fixed, so h should be 64 here and 20
// there to cover it.
void DrawGradientBackBar(int x, int y) { DrawChecker(x, y, 16, 25); }

void DrawGradient100(const TGradientPtr& gradient, int x, int y, int h) {
    if (!gradient) return;
    TRGB scratch;
    for (float p = 0.0f; p <= 1.0f; p += 0.01f)
        DrawColumn(*gradient, scratch, p, static_cast<float>(x) + 100.0f * p, static_cast<float>(y),
                   static_cast<float>(h));
}

// Dividing by 399 rather than 400 puts the first column on position 0 and the last exactly on
// position 1, so both end colours are shown.
void DrawGradientBar(const TGradientPtr& gradient, int x, int y, int h) {
    if (!gradient) return;
    TRGB scratch;
    for (int i = 0; i < 400; ++i)
        DrawColumn(*gradient, scratch, static_cast<float>(i) / 399.0f, static_cast<float>(x + i), static_cast<float>(y),
                   static_cast<float>(h));
}
