/*
 * Decides the scale and rotation of an emitted particle and converts that choice to and from text.
 * TransformParticle either writes ScaleX, ScaleY and Rotation directly or hands over a curve,
 * which TAppParticle::UpdateTransform then applies at each update. It has to run after
 * CreateAppParticle, whose Reset would wipe both. ToString puts a keyword before the payload, and
 * LoadTransformerFromString uses the keyword to choose the class.
 */
#include "engine/particles/Transformer.h"

#include "engine/particles/Kinds.h"
#include "engine/data/Keyframes.h"
#include "engine/basics/Basics.h"
#include "engine/particles/Particles.h"
#include "engine/system/Error.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Strings.h"

std::string TTransformer::tfrText;

// ---------------------------------------------------------------------------------------------
// TTransformer

TTransformer::TTransformer() : tfr(CreateTFR(1.0f, 1.0f, 0.0f, 0.0f)) {}

int TTransformer::Draw(int x, int y, int, int) {
    SetImageFont(nullptr);
    SetColor(0, 0, 0);
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function, so a null tfr is shown with TTFR's own defaults.
    const TTFR& t = tfr ? *tfr : TTFR();
    tfrText = std::to_string(TruncToInt(t.sx)) + "," + std::to_string(TruncToInt(t.sy)) + ", " +
              std::to_string(TruncToInt(t.Rotation));
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The four black copies sit one pixel off diagonally around the white text, which must be
    // drawn last to stay on top.
    DrawText(tfrText, fx + 3, fy + 1);
    DrawText(tfrText, fx + 3, fy + 3);
    DrawText(tfrText, fx + 5, fy + 1);
    DrawText(tfrText, fx + 5, fy + 3);
    SetColor(255, 255, 255);
    DrawText(tfrText, fx + 4, fy + 2);
    return 0;
}

// The numbers are copied, so a later change to tfr does not reach particles already emitted. The
// particle's Transform is not touched; if it has a curve, the next update overwrites these values.
int TTransformer::TransformParticle(TAppParticle* p) {
    if (p == nullptr || !tfr) return 0;
    p->ScaleX = tfr->sx;
    p->ScaleY = tfr->sy;
    p->Rotation = tfr->Rotation;
    return 0;
}

TTransformerPtr TTransformer::Copy() const { return NewWithCopyOf<TTransformer>(&TTransformer::tfr, tfr); }

int TTransformer::FromString(const std::string& s) {
    tfr = LoadTFRFromString(s);
    return 0;
}

std::string TTransformer::ToString() const { return "TRANSFORMER)" + TextOrDefault(tfr); }

// ---------------------------------------------------------------------------------------------
// TTransformerTransform and TTransformerRandomTFR

TTransformerTransform::TTransformerTransform()
    : transform(CreateTransform({CreateTFR(0.5f, 1.0f, 0.0f, 0.0f), CreateTFR(1.5f, 1.5f, 360.0f, 1.0f)})) {}

int TTransformerTransform::TransformParticle(TAppParticle* p) {
    if (p == nullptr) return 0;
    // The particles share this one curve object, so editing it in place changes those in flight.
    // FromString puts a new pointer here instead, and they keep the old curve.
    p->Transform = transform;
    return 0;
}

TTransformerPtr TTransformerTransform::Copy() const {
    return NewWith<TTransformerTransform>(&TTransformerTransform::transform, CopyOrNull(transform));
}

int TTransformerTransform::FromString(const std::string& s) {
    transform = LoadTransformFromString(s);
    return 0;
}

std::string TTransformerTransform::ToString() const {
    return "TRANSFORM)" + (transform ? transform->ToString() : std::string());
}

int TTransformerRandomTFR::TransformParticle(TAppParticle* p) {
    if (p == nullptr) return 0;
    // Drawn before the curve is checked, so one random number is used up even when transform is
    // null.
    const float t = static_cast<float>(Rnd(1.0, 0.0));
    if (transform) transform->PutSolidToVar(p->ScaleX, p->ScaleY, p->Rotation, t);
    return 0;
}

// The inherited Copy would build a TTransformerTransform, and the copy would then hand out the
// curve instead of picking one stop from it.
TTransformerPtr TTransformerRandomTFR::Copy() const {
    return NewWith<TTransformerRandomTFR>(&TTransformerRandomTFR::transform, CopyOrNull(transform));
}

std::string TTransformerRandomTFR::ToString() const {
    return "RANDOM_TFR)" + (transform ? transform->ToString() : std::string());
}

// ---------------------------------------------------------------------------------------------
// The array kinds

TTransformerTransformArray::TTransformerTransformArray() {
    Transforms = {CreateTransform({CreateTFR(0.0f, 0.0f, 0.0f, 0.0f), CreateTFR(1.0f, 1.0f, 360.0f, 1.0f)}),
                  CreateTransform({CreateTFR(0.5f, 0.5f, 0.0f, 0.0f), CreateTFR(1.5f, 1.5f, 90.0f, 1.0f)})};
}

int TTransformerTransformArray::TransformParticle(TAppParticle* p) {
    // An empty slot hands no curve: the particle keeps its fixed values.
    return _HandAny(p, &TAppParticle::Transform);
}

// Adding and deleting both build a new list and pass it through the virtual ConvertFromList, so
// the rule that drops null curves is kept in one place.
int TTransformerTransformArray::AddTransform(const TTransformPtr& t) {
    return ConvertFromList(WithAppended(Transforms, t));
}

int TTransformerTransformArray::DeleteTransform(int index) { return ConvertFromList(WithoutIndex(Transforms, index)); }

int TTransformerTransformArray::ConvertFromList(const std::vector<TTransformPtr>& list) { return _SetFromList(list); }

// Picks a curve just as the array kind does; the separate keyword keeps the kind when its text is
// loaded again.
std::string TTransformerBetweenTransforms::ToString() const { return "TRANSFORM_BETWEEN)" + _JoinedTexts(); }

// ---------------------------------------------------------------------------------------------

TTransformerPtr LoadTransformerFromString(const std::string& s) {
    // Each keyword must match the one the class writes in ToString. A new kind needs a row here,
    // or its own text is reported as unknown.
    static constexpr TKind<TTransformer> kinds[] = {
        {"TRANSFORMER", MakeKind<TTransformer, TTransformer>},
        {"TRANSFORM", MakeKind<TTransformer, TTransformerTransform>},
        {"RANDOM_TFR", MakeKind<TTransformer, TTransformerRandomTFR>},
        {"TRANSFORM_ARRAY", MakeKind<TTransformer, TTransformerTransformArray>},
        {"TRANSFORM_BETWEEN", MakeKind<TTransformer, TTransformerBetweenTransforms>},
    };
    return LoadKindFromString(s, kinds, "Transformer", MakeKind<TTransformer, TTransformerTransform>, Here());
}
