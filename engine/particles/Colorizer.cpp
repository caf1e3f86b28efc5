/*
 * Gives an emitted particle its colour, either by writing r, g, b and alpha into it or by handing
 * it a gradient. LoadColorizerFromString picks the class by the keyword in a text and ToString
 * writes that keyword back, so the two must agree. The two kinds that read a gradient at a random
 * position share ColorizeAtRandom and differ there only in the reader they pass. Gradients handed
 * to particles are shared, except a mix of two, which is made anew for each particle.
 */
#include "engine/particles/Colorizer.h"

#include "engine/particles/Kinds.h"
#include "engine/data/Keyframes.h"
#include "engine/basics/Basics.h"
#include "engine/particles/Particles.h"
#include "engine/system/Error.h"
#include "engine/data/GradientLibrary.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Strings.h"

namespace {

// The real t at which the random kinds read their gradient: one draw, 0 <= t < 1.
float RandomPosition() { return static_cast<float>(Rnd(1.0, 0.0)); }

// The particle's colour read from the gradient at a random position, smoothly or stepwise (the
// position is drawn even without a gradient, so the random sequence does not depend on it).
int ColorizeAtRandom(TAppParticle* p, const TGradientPtr& gradient,
                     void (TGradient::*read)(int32_t&, int32_t&, int32_t&, float&, float)) {
    // A null particle returns before the draw and so uses up no random number, unlike a missing
    // gradient.
    if (p == nullptr) return 0;
    const float t = RandomPosition();
    if (gradient) ((*gradient).*read)(p->r, p->g, p->b, p->Alpha, t);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TColorizer

TColorizer::TColorizer() : rgb(CreateRGB(255, 255, 255, 1.0f, 1.0f)) {}

int TColorizer::draw(int x, int y) {
    for (int row = 0; row <= 1; ++row) {
        for (int col = 0; col <= 9; ++col) {
            if (CheckerCell(row, col) == 1) SetColor(255, 255, 255);
            else SetColor(100, 100, 100);
            DrawRect(static_cast<float>(x + 10 * col), static_cast<float>(y + 12 * row), 10.0f, 12.0f);
        }
    }
    // Set after the board, because the cells change the draw colour too. The last rectangle covers
    // all 20 cells: 10 * 10 wide and 2 * 12 high.
    if (rgb) SetColorAlphaRGB(*rgb);
    DrawRect(static_cast<float>(x), static_cast<float>(y), 100.0f, 24.0f);
    return 0;
}

std::shared_ptr<TRGB> TColorizer::GetColorizerRGB() { return rgb; }

// Without rgb the particle keeps its colour. The values are copied, so a later change of rgb does
// not reach particles already emitted.
int TColorizer::ColorizeParticle(TAppParticle* p) {
    if (p == nullptr || !rgb) return 0;
    p->r = rgb->r;
    p->g = rgb->g;
    p->b = rgb->b;
    p->Alpha = rgb->a;
    return 0;
}

TColorizerPtr TColorizer::Copy() const { return NewWithCopyOf<TColorizer>(&TColorizer::rgb, rgb); }

int TColorizer::FromString(const std::string& s) {
    rgb = LoadRGBFromString(s);
    return 0;
}

std::string TColorizer::ToString() const { return "COLORIZER)" + TextOrDefault(rgb); }

// ---------------------------------------------------------------------------------------------
// The single-gradient kinds

TColorizerFromGradient::TColorizerFromGradient() : Gradient(CreateDefaultGradient()) {}

// The position is drawn before the gradient is checked, so a call uses one random number even when
// it ends in the opaque black fallback.
std::shared_ptr<TRGB> TColorizerFromGradient::GetColorizerRGB() {
    const float t = RandomPosition();
    if (!Gradient) return CreateRGB(0, 0, 0, 1.0f, 1.0f);
    return Gradient->GetRGB(t);
}

int TColorizerFromGradient::ColorizeParticle(TAppParticle* p) {
    return ColorizeAtRandom(p, Gradient, &TGradient::PutToVar);
}

TColorizerPtr TColorizerFromGradient::Copy() const {
    return NewWith<TColorizerFromGradient>(&TColorizerFromGradient::Gradient, CopyOrNull(Gradient));
}

// The random-colour and whole-gradient kinds inherit this reader, so all three take a gradient
// text as payload and differ in their keyword and in what they do to the particle.
int TColorizerFromGradient::FromString(const std::string& s) {
    Gradient = LoadGradientFromString(s);
    return 0;
}

std::string TColorizerFromGradient::ToString() const {
    return "FROM_GRADIENT)" + (Gradient ? Gradient->ToString() : std::string());
}

TColorizerRandomColor::TColorizerRandomColor() {
    Gradient = CreateGradient(
        {CreateRGB(255, 255, 255, 1.0f, 0.0f), CreateRGB(255, 255, 255, 1.0f, 0.5f), CreateRGB(0, 0, 0, 1.0f, 1.0f)});
}

int TColorizerRandomColor::ColorizeParticle(TAppParticle* p) {
    return ColorizeAtRandom(p, Gradient, &TGradient::PutSolidToVar);
}

TColorizerPtr TColorizerRandomColor::Copy() const {
    return NewWith<TColorizerRandomColor>(&TColorizerRandomColor::Gradient, CopyOrNull(Gradient));
}

std::string TColorizerRandomColor::ToString() const {
    return "RANDOM_COLOR)" + (Gradient ? Gradient->ToString() : std::string());
}

int TColorizerGradient::ColorizeParticle(TAppParticle* p) {
    if (p == nullptr) return 0;
    // Only the pointer is handed over: an edit of this gradient shows in the particles that hold
    // it, and a null one clears the particle's gradient.
    p->Gradient = Gradient;
    return 0;
}

TColorizerPtr TColorizerGradient::Copy() const {
    return NewWith<TColorizerGradient>(&TColorizerGradient::Gradient, CopyOrNull(Gradient));
}

std::string TColorizerGradient::ToString() const {
    return "GRADIENT)" + (Gradient ? Gradient->ToString() : std::string());
}

// ---------------------------------------------------------------------------------------------
// The array kinds

TColorizerGradientArray::TColorizerGradientArray() { Gradient = {CreateBlackWhiteGradient(), CreateRedBlueGradient()}; }

int TColorizerGradientArray::ColorizeParticle(TAppParticle* p) { return _HandAny(p, &TAppParticle::Gradient); }

int TColorizerGradientArray::AddGradient(const TGradientPtr& g) { return _SetFromList(WithAppended(Gradient, g)); }

int TColorizerGradientArray::DeleteGradient(int index) { return _SetFromList(WithoutIndex(Gradient, index)); }

int TColorizerGradientBetween::ColorizeParticle(TAppParticle* p) {
    if (p == nullptr || Gradient.empty()) return 0;
    // Guards the read of Gradient[1] below: with one gradient there is nothing to mix, so the
    // particle shares it instead of getting its own.
    if (Gradient.size() == 1) {
        p->Gradient = Gradient[0];
        return 0;
    }
    p->Gradient = CreateGradientBetweenGradients(Gradient[0], Gradient[1]);
    return 0;
}

// Overridden because the inherited Keyword is GRADIENT_ARRAY; a text written with that would load
// as the kind that picks one gradient instead of mixing two.
std::string TColorizerGradientBetween::ToString() const { return "GRADIENT_BETWEEN)" + _JoinedTexts(); }

// ---------------------------------------------------------------------------------------------

TColorizerPtr CreateColorizer(const std::shared_ptr<TRGB>& rgb) { return NewWith<TColorizer>(&TColorizer::rgb, rgb); }

TColorizerPtr CreateColorizerFromGradient(const TGradientPtr& g) {
    return NewWith<TColorizerFromGradient>(&TColorizerFromGradient::Gradient, g);
}

TColorizerPtr CreateColorizerGradient(const TGradientPtr& g) {
    return NewWith<TColorizerGradient>(&TColorizerGradient::Gradient, g);
}

TColorizerPtr CreateColorizerGradientArray(const std::vector<TGradientPtr>& a) {
    auto out = std::make_shared<TColorizerGradientArray>();
    out->Gradient = a;
    out->DeleteGradient(-1);  // leaves out empty slots
    return out;
}

TColorizerPtr CreateColorizerGradientBetween(const std::vector<TGradientPtr>& a) {
    auto out = std::make_shared<TColorizerGradientBetween>();
    out->Gradient = a;
    // Dropping empty slots matters here because positions 0 and 1 are the ones mixed: {null, A, B}
    // becomes {A, B}, and A is mixed with B.
    out->DeleteGradient(-1);
    return out;
}

TColorizerPtr LoadColorizerFromString(const std::string& s) {
    // A new kind needs a line here with the keyword its ToString writes before the bracket;
    // otherwise its saved text is reported as unknown and loads as null.
    static constexpr TKind<TColorizer> kinds[] = {
        {"COLORIZER", MakeKind<TColorizer, TColorizer>},
        {"FROM_GRADIENT", MakeKind<TColorizer, TColorizerFromGradient>},
        {"RANDOM_COLOR", MakeKind<TColorizer, TColorizerRandomColor>},
        {"GRADIENT", MakeKind<TColorizer, TColorizerGradient>},
        {"GRADIENT_ARRAY", MakeKind<TColorizer, TColorizerGradientArray>},
        {"GRADIENT_BETWEEN", MakeKind<TColorizer, TColorizerGradientBetween>},
    };
    // Opaque red, as the shared RedRGB, but a colour of its own: an edit of this colorizer must
    // not repaint every user of the named colour.
    const auto opaqueRed = [] { return CreateColorizer(RedRGB ? RedRGB->Copy() : CreateRGB(255, 0, 0, 1.0f, 1.0f)); };
    // The unary plus turns the captureless lambda into a plain function pointer.
    return LoadKindFromString(s, kinds, "Colorizer", +opaqueRed, Here());
}
