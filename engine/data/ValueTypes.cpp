/*
 * Copies, moves, draws and converts the engine's small value types, and creates them. Text passes
 * through one pair of templates, FieldsToString and FieldsFromString, which work purely by
 * argument order, so a type's ToString and FromString must list the same fields in the same
 * sequence. The creators that read text start from a default object, which decides what a short
 * text leaves in the remaining fields. The named colours are shared mutable objects, and
 * InitColorConstants replaces them with new ones.
 */
#include "engine/data/ValueTypes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/basics/Basics.h"
#include "platform/Graphics.h"
#include "platform/Maths.h"
#include "platform/Strings.h"

namespace {

// Field setters for FromString: piece i goes to field i; a piece that is there (even empty) sets
// its field, a missing one leaves it alone.
std::string ValueToString(float value) { return FloatToString(value); }
std::string ValueToString(int32_t value) { return IntToString(value); }

// The overload is chosen by the field's declared type, so changing a field between float and
// int32_t also changes how its text is parsed.
void ReadField(const std::vector<std::string>& pieces, size_t i, float& field) {
    if (i < pieces.size()) field = StringToFloat(pieces[i]);
}
void ReadField(const std::vector<std::string>& pieces, size_t i, int32_t& field) {
    if (i < pieces.size()) field = StringToInt(pieces[i]);
}

// The comma-separated text of a value's fields, in the order given (a real as "%#.9g").
template <class... Field>
std::string FieldsToString(const Field&... fields) {
    // The fold runs left to right and a number's text is not empty, so s is empty for the first
    // field alone and no comma leads the text: 1 and 2 grow as "1", then "1,2".
    std::string s;
    ((s += (s.empty() ? "" : ",") + ValueToString(fields)), ...);
    return s;
}

// Piece i of text into the i-th field given, as ReadFloat and ReadInt read them.
template <class... Field>
void FieldsFromString(const std::string& text, Field&... fields) {
    const auto pieces = SplitString(text, ",");
    // The comma fold evaluates in order, so i++ pairs pieces with fields as listed. For a TRGB,
    // "10,,30" sets r 10, g 0 and b 30 and leaves a and position as they were.
    size_t i = 0;
    (ReadField(pieces, i++, fields), ...);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TRGB
// ---------------------------------------------------------------------------------------------

std::shared_ptr<TRGB> TRGB::Copy() const { return CreateRGB(r, g, b, a, position); }

void TRGB::SetData(int32_t r_, int32_t g_, int32_t b_, float a_, float position_) {
    r = r_;
    g = g_;
    b = b_;
    a = a_;
    position = position_;
}

void TRGB::SetDataFromOtherRGB(const TRGB& other) { SetData(other.r, other.g, other.b, other.a, other.position); }

std::string TRGB::ToString() const { return FieldsToString(r, g, b, a, position); }

void TRGB::FromString(const std::string& text) { FieldsFromString(text, r, g, b, a, position); }

// ---------------------------------------------------------------------------------------------
// TDim
// ---------------------------------------------------------------------------------------------

std::shared_ptr<TDim> TDim::Copy() const { return std::make_shared<TDim>(*this); }

void TDim::SetDataFromOtherDim(const TDim& other) {
    // Saved around a whole-object assignment, so a field added to TDim later is copied without a
    // change here.
    const int32_t keep = isSplaszczenie;
    *this = other;
    isSplaszczenie = keep;
}

// The corners x1 to y2 keep their old values until CountCorners is called.
void TDim::SetData(float x_, float y_, float w_, float h_) {
    x = x_;
    y = y_;
    w = w_;
    h = h_;
}

void TDim::CountCorners() {
    x1 = x;
    y1 = y;
    x2 = x + w;
    y2 = y + h;
}

// Because CountCorners runs first, drawing a motion-track keyframe replaces its control points.
// The scale and rotation set here are not put back afterwards.
void TDim::DrawDimRect() {
    CountCorners();
    SetScale(1, 1);
    SetRotation(0);
    // Four lines of no length would have nothing to outline, so an empty rectangle is marked by a
    // single 1 by 1 point. With only one side 0 the lines are still drawn.
    if (w == 0 && h == 0) {
        DrawRect(x1, y1, 1, 1);
        return;
    }
    DrawLine(x1, y1, x2, y1, true);
    DrawLine(x2, y1, x2, y2, true);
    DrawLine(x2, y2, x1, y2, true);
    DrawLine(x1, y2, x1, y1, true);
}

std::string TDim::ToString() const {
    return FieldsToString(x, y, w, h, x1, y1, x2, y2, position, isBezier, isSplaszczenie);
}

void TDim::FromString(const std::string& text) {
    FieldsFromString(text, x, y, w, h, x1, y1, x2, y2, position, isBezier, isSplaszczenie);
}

// ---------------------------------------------------------------------------------------------
// TTFR
// ---------------------------------------------------------------------------------------------

std::shared_ptr<TTFR> TTFR::Copy() const { return std::make_shared<TTFR>(*this); }

void TTFR::SetData(float sx_, float sy_, float Rotation_, float Position_) {
    sx = sx_;
    sy = sy_;
    Rotation = Rotation_;
    Position = Position_;
}

// Goes through SetData, which names its fields one by one, so a field added to TTFR must be added
// there to be copied.
void TTFR::SetDataFromOtherTFR(const TTFR& other) { SetData(other.sx, other.sy, other.Rotation, other.Position); }

// At per 0.5 kind 1 gives sin 45, about 0.707. Kind 2 peaks at 1 there and is back at 0 when per
// is 1, and kind 5 runs from 1 down to -1, so a shaped position need not end at 1 or stay within
// 0..1.
float SplatPer(int32_t kind, float per) {
    switch (kind) {
        case 0: return per;
        // The product is taken in single precision, the sine in double, as the engine always has.
        case 1: return static_cast<float>(SinDeg(90.0f * per));
        case 2: return static_cast<float>(SinDeg(180.0f * per));
        case 3: return static_cast<float>(SinDeg(360.0f * per));
        case 4: return static_cast<float>(CosDeg(90.0f * per));
        case 5: return static_cast<float>(CosDeg(180.0f * per));
        case 6: return static_cast<float>(CosDeg(360.0f * per));
        // FromString accepts any integer as the kind, so unknown ones do arrive here; they hold
        // the position at 0 for the whole segment.
        default: return 0.0f;
    }
}

float TTFR::GetSplatPer(float per) const { return SplatPer(isSplaszczenie, per); }

std::string TTFR::ToString() const { return FieldsToString(sx, sy, Rotation, Position, isSplaszczenie); }

void TTFR::FromString(const std::string& text) { FieldsFromString(text, sx, sy, Rotation, Position, isSplaszczenie); }

// ---------------------------------------------------------------------------------------------
// TPer
// ---------------------------------------------------------------------------------------------

void TPer::Update() {
    MoveTowardTarget(p, dp, speed);
    // The exact comparison needs the step to land on the target itself, not merely near it. Any
    // nonzero target flips to 0, and a new object, with p and dp both 0, gets target 1 without a
    // call to GO.
    if (Typ == 1 && p == dp) dp = (dp == 0.0f) ? 1.0f : 0.0f;
    // From target 1 the value swings between 1 and -1. A target of 0 stays put, since -0 equals 0,
    // so this type needs a nonzero target to start.
    if (Typ == 2 && p == dp) dp = -dp;
}

std::string TPer::ToString() const {
    return "TPER( " + name + " ) = " + FloatToString(p) + ", " + FloatToString(dp) +
           " - Speed: " + FloatToString(speed) + ", Type: " + IntToString(Typ);
}

// ---------------------------------------------------------------------------------------------
// Creators
// ---------------------------------------------------------------------------------------------

std::shared_ptr<TRGB> CreateRGB(int32_t r, int32_t g, int32_t b, float a, float position) {
    auto c = std::make_shared<TRGB>();
    c->SetData(r, g, b, a, position);
    return c;
}

std::shared_ptr<TDim> CreateDim(float x, float y, float w, float h, float position, float x1, float y1, float x2,
                                float y2) {
    // The values fill the members in declaration order, so reordering TDim's fields would shift
    // them without an error where types match. The list stops at position, and the two kinds after
    // it take their default 0.
    return std::make_shared<TDim>(TDim{x, y, w, h, x1, y1, x2, y2, position});
}

std::shared_ptr<TTFR> CreateTFR(float sx, float sy, float Rotation, float Position) {
    auto t = std::make_shared<TTFR>();
    t->SetData(sx, sy, Rotation, Position);
    return t;
}

// p and dp keep their default 0; the caller sets a target with GO or Start.
std::shared_ptr<TPer> CreatePercenter(const std::string& name, float speed, int32_t Typ) {
    auto per = std::make_shared<TPer>();
    per->name = Upper(name);
    per->speed = speed;
    per->Typ = Typ;
    return per;
}

// Text "50,60,70" gives alpha 1 and position 1, the defaults of a new TRGB.
std::shared_ptr<TRGB> CreateRGBFromString(const std::string& text) {
    auto c = std::make_shared<TRGB>();
    c->FromString(text);
    return c;
}

std::shared_ptr<TDim> CreateDIMFromString(const std::string& text) {
    auto d = std::make_shared<TDim>();
    d->FromString(text);
    return d;
}

std::shared_ptr<TTFR> CreateTFRFromString(const std::string& text) {
    auto t = std::make_shared<TTFR>();
    t->FromString(text);
    return t;
}

std::shared_ptr<TRGB> LoadRGBFromString(const std::string& text) { return CreateRGBFromString(text); }
std::shared_ptr<TDim> LoadDimFromString(const std::string& text) { return CreateDIMFromString(text); }
std::shared_ptr<TTFR> LoadTFRFromString(const std::string& text) { return CreateTFRFromString(text); }
std::string SaveRGBToString(const TRGB& rgb) { return rgb.ToString(); }
std::string SaveTFRToString(const TTFR& tfr) { return tfr.ToString(); }

// ---------------------------------------------------------------------------------------------
// Names and named colours
// ---------------------------------------------------------------------------------------------

const std::array<std::string, 7> Splaszczenia_Names = {"None",   "Sin 90",  "Sin 180", "Sin 360",
                                                       "Cos 90", "Cos 180", "Cos 360"};

// These are built while static objects are initialised, so a static object in another source file
// must not count on them existing yet.
std::shared_ptr<TRGB> WhiteRGB = CreateRGB(255, 255, 255, 1.0f, 1.0f);
std::shared_ptr<TRGB> RedRGB = CreateRGB(255, 0, 0, 1.0f, 1.0f);
std::shared_ptr<TRGB> GreenRGB = CreateRGB(0, 255, 0, 1.0f, 1.0f);
std::shared_ptr<TRGB> BlueRGB = CreateRGB(0, 0, 255, 1.0f, 1.0f);
std::shared_ptr<TRGB> YellowRGB = CreateRGB(255, 255, 0, 1.0f, 1.0f);
std::shared_ptr<TRGB> PurpleRGB = CreateRGB(255, 0, 255, 1.0f, 1.0f);
std::shared_ptr<TRGB> CyanRGB = CreateRGB(0, 255, 255, 1.0f, 1.0f);
std::shared_ptr<TRGB> OrangeRGB = CreateRGB(255, 155, 55, 1.0f, 1.0f);
std::shared_ptr<TRGB> BlackRGB = CreateRGB(0, 0, 0, 1.0f, 1.0f);
// A separate object from BlackRGB despite the equal values, so changing one leaves the other as it
// is.
std::shared_ptr<TRGB> DefaultOutlineRGB = CreateRGB(0, 0, 0, 1.0f, 1.0f);

// The globals are pointed at new objects; whoever still holds an earlier pointer keeps the old
// colour with its changes.
void InitColorConstants() {
    WhiteRGB = CreateRGB(255, 255, 255, 1.0f, 1.0f);
    RedRGB = CreateRGB(255, 0, 0, 1.0f, 1.0f);
    GreenRGB = CreateRGB(0, 255, 0, 1.0f, 1.0f);
    BlueRGB = CreateRGB(0, 0, 255, 1.0f, 1.0f);
    YellowRGB = CreateRGB(255, 255, 0, 1.0f, 1.0f);
    PurpleRGB = CreateRGB(255, 0, 255, 1.0f, 1.0f);
    CyanRGB = CreateRGB(0, 255, 255, 1.0f, 1.0f);
    OrangeRGB = CreateRGB(255, 155, 55, 1.0f, 1.0f);
    BlackRGB = CreateRGB(0, 0, 0, 1.0f, 1.0f);
    DefaultOutlineRGB = CreateRGB(0, 0, 0, 1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Colours and pixels

std::shared_ptr<TRGB> InvertRGB(const TRGB& rgb) {
    // Channels are not clamped, so 300 becomes -45. The source's own alpha and position are
    // ignored.
    return CreateRGB(255 - rgb.r, 255 - rgb.g, 255 - rgb.b, 1.0f, 1.0f);
}

uint32_t RGBToARGB(const TRGB& rgb) {
    // The mask keeps each channel inside its own byte by wrapping, not clamping: alpha 2.0 gives
    // 510, which becomes 254. Colour 255, 155, 55 with alpha 1 packs to 0xFFFF9B37.
    const uint32_t alpha = static_cast<uint32_t>(TruncToInt(rgb.a * 255.0f)) & 0xFFu;
    return (alpha << 24) | ((static_cast<uint32_t>(rgb.r) & 0xFFu) << 16) |
           ((static_cast<uint32_t>(rgb.g) & 0xFFu) << 8) | (static_cast<uint32_t>(rgb.b) & 0xFFu);
}

// Pixel 0x80FF9B37 gives 255, 155, 55 and alpha 128 / 255, about 0.502. The position is left
// alone, as a pixel has no room for it.
void SetRGBFromARGB(TRGB& rgb, uint32_t pixel) {
    rgb.r = static_cast<int32_t>((pixel >> 16) & 0xFFu);
    rgb.g = static_cast<int32_t>((pixel >> 8) & 0xFFu);
    rgb.b = static_cast<int32_t>(pixel & 0xFFu);
    rgb.a = static_cast<float>((pixel >> 24) & 0xFFu) / 255.0f;
}

void SetColorRGB(const TRGB& rgb) { SetColor(rgb.r, rgb.g, rgb.b); }

void SetColorAlphaRGB(const TRGB& rgb) {
    SetColor(rgb.r, rgb.g, rgb.b);
    SetAlpha(rgb.a);
}

// The rectangles are changed in place, so other holders see the move, and one that sits in two
// slots moves twice. Corners or control points in x1 to y2 stay where they were.
TDimArray& MoveDimArray(TDimArray& dims, float dx, float dy) {
    for (auto& d : dims) {
        if (!d) continue;
        d->x += dx;
        d->y += dy;
    }
    return dims;
}
