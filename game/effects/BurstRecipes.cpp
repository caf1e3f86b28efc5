// Spots, water and bursts: the recipes that glow on a spot or rise, the water drops and flows,
// the bursts of rotation particles that fly out from a centre, and the flame.
#include "game/effects/Creators.h"
#include "game/effects/RecipeMath.h"
#include "game/effects/Recipes.h"
#include "platform/Random.h"

using namespace recipe;

// The ray ring shared by CreateBoom, CreateBoom3, CreateBoom4, CreateBoom6 and CreateBoom7.
// Stops early when the pool runs out: no particle dies within the call, so every later ray
// would find the pool full too.
void MakeRayRing(RayRing kind, int x, int y, float radius, int delay, int life, float step, int r, int g, int b,
                 float scale, const TEngParticlePackagePtr& package) {
    if (!(step > 0.0f)) return;  // a step of 0 would never close the ring
    const float rotationsMax = 360.0f / step;
    const float limit = rotationsMax - 1.0f;
    const float a1 = kind == RayRing::Boom7 ? 0.25f : 1.0f;
    const int blend = kind == RayRing::Boom7 ? EngAlphaBlend : EngLightBlend;
    for (float n = 0.0f; n <= limit; n += 1.0f) {
        const float a = n * step;
        const int endR = Near(250, 15), endG = Near(150, 15), endB = Near(50, 15);
        int rayDelay = delay;
        if (kind == RayRing::Boom3) rayDelay = delay + Rand(0, life / 3);
        if (kind == RayRing::Boom4) rayDelay = delay + Rand(0, life);
        if (!CreateRotationParticle(0, 7, x, y, 0, radius, 0, radius, a, a, a, a, r, g, b, endR, endG, endB, a1, 0,
                                    0.5f, 1, 0.25f * scale, 6 * scale, a - 90, a - 90, blend, rayDelay, life, package,
                                    nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0))
            return;
    }
}

int CreateBoom(int x, int y, float radius, int delay, int life, float step, int r, int g, int b, float scale,
               const TEngParticlePackagePtr& package) {
    MakeRayRing(RayRing::Boom, x, y, radius, delay, life, step, r, g, b, scale, package);
    if (!(step > 0.0f)) return 0;

    // Ring 2: half the step's count of rays per turn, twice around, half a life later.
    const float limit2 = 360.0f / (step / 2.0f) - 1.0f;
    for (float n = 0.0f; n <= limit2; n += 1.0f) {
        const float a = n * step;
        const int sr = Near(r, 50), sg = Near(g, 50), sb = Near(b, 50);
        const int er = Near(r, 50), eg = Near(g, 50), eb = Near(b, 50);
        if (!CreateRotationParticle(0, 7, x, y, 0, 0.75f * radius, 0, 0.75f * radius, a, a, a, a, sr, sg, sb, er, eg,
                                    eb, 1, 0, 0.5f, 1, 0.1f * scale, 5 * scale, a - 90, a - 90, EngLightBlend,
                                    delay + life / 2, life, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0))
            break;
    }

    // Ring 3: four times around, turning sparks of two kinds.
    const float limit3 = 360.0f / (step / 4.0f) - 1.0f;
    for (float n = 0.0f; n <= limit3; n += 1.0f) {
        const float a = n * step;
        const bool kindA = Rand(0, 1) == 1;
        int sr, sg, sb, er, eg, eb, sparkLife, sparkDelay;
        float syEnd;
        if (kindA) {
            sr = r;
            sg = g;
            sb = b;
            er = Near(250, 15), eg = Near(150, 15), eb = Near(50, 15);
            syEnd = 4 * scale;
            sparkLife = life + life / 2;
            sparkDelay = delay + life / 3;
        } else {
            sr = Near(r, 50), sg = Near(g, 50), sb = Near(b, 50);
            er = Near(r, 50), eg = Near(g, 50), eb = Near(b, 50);
            syEnd = 2 * scale;
            sparkLife = life;
            sparkDelay = delay + 500;
        }
        const int image = Rand(8, 11);
        const float rot2 = static_cast<float>(Rand(-90, 90) + 360);
        if (!CreateRotationParticle(0, image, x, y, 0, 0.5f * radius, 0, 0.5f * radius, a, a, a, a, sr, sg, sb, er, eg,
                                    eb, 1, 0, 0.5f, 1, 0.1f * scale, syEnd, 0, rot2, EngLightBlend, sparkDelay,
                                    sparkLife, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0))
            break;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Spots

namespace {

// The pair of a spot: a large faint glow and a small bright core, both on the route from
// (x, y) to (x2, y2) that starts at rest (control point on the start), both fading in and back.
struct SpotLook {
    int r1, g1, b1, r2, g2, b2;
    float alpha, scale;
    int delay, life;
};

void MakeSpotParticle(int x, int y, int x2, int y2, const SpotLook& s, const TEngParticlePackagePtr& package) {
    TEngParticlePtr p = CreateStandardParticle(0, 12, x, y, x2, y2, x, y, x, y, s.r1, s.g1, s.b1, s.r2, s.g2, s.b2, 0,
                                               s.alpha, s.scale, s.scale, s.scale, s.scale, 0, 0, EngLightBlend,
                                               s.delay, s.life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    if (p) p->isAlphaBack = 1;
}

// A glow of colour (r, g, b) (alpha 0.5, scale glowScale) and a white core (alpha 1, scale
// coreScale) that rise h pixels from (x, y) together.
void MakeRisingSpot(int x, int y, int h, int r, int g, int b, float glowScale, float coreScale, int delay, int life,
                    const TEngParticlePackagePtr& package) {
    MakeSpotParticle(x, y, x, y - h, {r, g, b, r, g, b, 0.5f, glowScale, delay, life}, package);
    MakeSpotParticle(x, y, x, y - h, {255, 255, 255, 255, 255, 255, 1, coreScale, delay, life}, package);
}

// A rising spot that starts after 1 to 6 s and rises hMin to hMax pixels over 2.5 to 3.5 s.
void MakeLateRisingSpot(int x, int y, int hMin, int hMax, int r, int g, int b, const TEngParticlePackagePtr& package) {
    const int d = 1000 + Rand(0, 5000);
    const int life = Rand(2500, 3500);
    const int h = Rand(hMin, hMax);
    MakeRisingSpot(x, y, h, r, g, b, 2, 0.5f, d, life, package);
}

}  // namespace

int CreateAmulethParticle(int x, int y, const TEngParticlePackagePtr& package) {
    const int px = x + Rand(-2, 4), py = y + Rand(-2, 4);
    MakeSpotParticle(px, py, px, py, {66, 15, 66, 66, 15, 66, 0.5f, 1.25f, Rand(0, 50), 300}, package);
    SpotLook core{255, 0, 255, 255, 0, 255, 1, 0.5f, 0, 300};
    if (Rand(0, 5) == 0) {
        core.g1 = Rand(0, 150);
        core.g2 = Rand(0, 150);
    }
    core.delay = Rand(0, 50);
    MakeSpotParticle(px, py, px, py, core, package);
    return 0;
}

int CreateLevelOverParticle(int x, int y, const TEngParticlePackagePtr& package) {
    const int px = x + Rand(-2, 4), py = y + Rand(-2, 4);
    MakeSpotParticle(px, py, px, py, {0, 150, 150, 0, 150, 150, 0.5f, 1.25f, Rand(0, 50), 300}, package);
    int v = 255;
    if (Rand(0, 5) == 0) v = Rand(200, 255);
    MakeSpotParticle(px, py, px, py, {0, v, v, 0, v, v, 1, 0.5f, Rand(0, 50), 300}, package);
    return 0;
}

int CreateSpoTEngParticle(int x, int y, const TEngParticlePackagePtr& package) {
    MakeSpotParticle(x, y, x, y - 16, {255, 255, 0, 255, 255, 0, 0.5f, 2, Rand(0, 1000), 3000}, package);
    MakeSpotParticle(x, y, x, y - 16, {255, 255, 255, 255, 255, 255, 1, 0.5f, Rand(0, 1000), 3000}, package);
    return 0;
}

int CreateSpoTEngParticle1(int x, int y, const TEngParticlePackagePtr& package) {
    MakeLateRisingSpot(x, y, 256, 512, 255, 255, 0, package);
    return 0;
}

int CreateSpoTEngParticle2(int x, int y, const TEngParticlePackagePtr& package) {
    MakeLateRisingSpot(x, y, 64, 128, 0, 255, 255, package);
    return 0;
}

int CreateSpoTEngParticle3(int x, int y, int delay, const TEngParticlePackagePtr& package) {
    const int life = Rand(2000, 2500);
    const int h = Rand(80, 190);
    MakeRisingSpot(x, y, h, 255, 255, 0, 3, 1.5f, delay, life, package);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Water

namespace {

void MakeFlow(int image, int x1, int y1, int x2, int y2, int r, int g, int b, float a1, float a2, float sx1, float sx2,
              float sy1, float sy2, int blend, int delay, int life, const TEngParticlePackagePtr& package) {
    CreateStandardParticle(0, image, x1, y1, x2, y2, 0, 0, 0, 0, r, g, b, r, g, b, a1, a2, sx1, sx2, sy1, sy2, 0, 0,
                           blend, delay, life, package, -1, nullptr, 0, 0, 0, 0, 0, 0);
}

// A drop (image 3) from (x1, y1) to (x2, y2) through (mx1, my1), cyan turning white as it fades.
void MakeDrop(int x1, int y1, int x2, int y2, int mx1, int my1, float scale1, float scale2, int delay, int life,
              const TEngParticlePackagePtr& package) {
    CreateStandardParticle(0, 3, x1, y1, x2, y2, mx1, my1, 0, 0, 0, 255, 255, 255, 255, 255, 1, 0, scale1, scale2,
                           scale1, scale2, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
}

}  // namespace

int CreateWaterFlowParticle(int image, int x1, int y1, int x2, int y2, int r, int g, int b, float a1, float a2,
                            float scale1, float scale2, int blend, int delay, int life,
                            const TEngParticlePackagePtr& package) {
    MakeFlow(image, x1, y1, x2, y2, r, g, b, a1, a2, scale1, scale2, scale1, scale2, blend, delay, life, package);
    return 0;
}

int CreateWaterFlowParticle2(int image, int x1, int y1, int x2, int y2, int r, int g, int b, float a1, float a2,
                             float scale1, float scale2, int blend, int delay, int life,
                             const TEngParticlePackagePtr& package) {
    MakeFlow(image, x1, y1, x2, y2, r, g, b, a1, a2, scale1, scale2, 2 * scale1, 2 * scale2, blend, delay, life,
             package);
    return 0;
}

int CreateWaterFallParticle(int x, int y, float fall, int delay, int life, const TEngParticlePackagePtr& package) {
    const int sx = x + Rand(-1, 1);
    MakeDrop(sx, y, sx, T(y + static_cast<double>(fall)), sx, y, 0.25f, 0.35f, delay, life, package);
    return 0;
}

int CreateWaterFallParticle2(int x, int y, float endX, float fall, int delay, int life,
                             const TEngParticlePackagePtr& package) {
    const int sx = x + Rand(-1, 1);
    MakeDrop(sx, y, T(endX), T(y + static_cast<double>(fall)), sx, y, 0.25f, 0.35f, delay, life, package);
    return 0;
}

int CreateWaterFallParticle3(int x, int y, float endX, float fall, int delay, int life,
                             const TEngParticlePackagePtr& package) {
    const int sx = x + Rand(-1, 1);
    MakeDrop(sx, y, T(endX), T(y + static_cast<double>(fall)), sx, y, 0.5f, 1, delay, life, package);
    return 0;
}

int CreateWaterSparkParticle(int x, int y, int delay, int life, const TEngParticlePackagePtr& package) {
    const int sx = x + Rand(-1, 1);
    MakeDrop(sx, y, sx, y, sx, y, 0.25f, 0.35f, delay, life, package);
    return 0;
}

int CreateFontainParticle(int x, int y, float height, float spread, int delay, int life,
                          const TEngParticlePackagePtr& package) {
    const int ang = Rand(0, 360);
    const double rad = spread + RandF(-5, 5);
    const int sx = x + Rand(-1, 1);
    const double ex = x + CosDeg(ang) * rad;
    const double cx = sx + (ex - sx) * 0.5;
    const double cy = y - static_cast<double>(height) + Rand(-5, 5);
    MakeDrop(sx, y, T(ex), y, T(cx), T(cy), 0.25f, 0.35f, delay, life, package);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Sparks and flame

namespace {

// One ring of a three-ring spark burst: the sparks' colours at the start and the end (each
// channel spread by up to 50), how far they fly (radius / nearDiv to radius / farDiv), their
// scale and how long after the burst's delay they start (-1: a random 0 to 100 ms).
struct SparkRing {
    int r1, g1, b1, r2, g2, b2;
    float nearDiv, farDiv, s1, s2;
    int delayAdd;
};

// Ring d (1 to 3) of count / d sparks (images 8 to 11) at even angles from a random start,
// each turning and fading out as it flies. imageLast draws the spark's image after its other
// random values rather than before them, the order CreateBoom5 takes them in.
void MakeSparkRing(const SparkRing& ring, int d, bool imageLast, int x, int y, float radius, int delay, int life,
                   int count, const TEngParticlePackagePtr& package) {
    const int start = Rand(0, 360);
    const float onePerRot = 360.0f / (static_cast<float>(count) / static_cast<float>(d));
    const int sparks = count / d;
    for (int i = start + 1; i <= start + sparks; ++i) {
        const float a = static_cast<float>(i) * onePerRot;
        const int sr = Near(ring.r1, 50), sg = Near(ring.g1, 50), sb = Near(ring.b1, 50);
        const int er = Near(ring.r2, 50), eg = Near(ring.g2, 50), eb = Near(ring.b2, 50);
        const float distance = static_cast<float>(Rand(T(radius / ring.nearDiv), T(radius / ring.farDiv)));
        int image = imageLast ? 0 : Rand(8, 11);
        const float rot1 = static_cast<float>(Rand(0, 360));
        const float rot2 = static_cast<float>(Rand(0, 360));
        const int sparkDelay = delay + (ring.delayAdd < 0 ? Rand(0, 100) : ring.delayAdd);
        if (imageLast) image = Rand(8, 11);
        CreateRotationParticle(0, image, x, y, 0, distance, 0, distance, a, a, a, a, sr, sg, sb, er, eg, eb, 1, 0,
                               ring.s1, ring.s2, ring.s1, ring.s2, rot1, rot2, EngLightBlend, sparkDelay, life, package,
                               nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
}

// The rings of CreateBoom2 (orange, red, yellow) and of CreateBoom5.
constexpr SparkRing kBoom2Rings[3] = {{250, 130, 20, 250, 130, 20, 2, 1, 0.1f, 0.75f, -1},
                                      {250, 20, 20, 250, 20, 20, 2, 1, 0.1f, 0.75f, 250},
                                      {220, 220, 0, 220, 220, 0, 2, 1, 0.1f, 1.0f, 500}};
constexpr SparkRing kBoom5Rings[3] = {{250, 100, 0, 250, 100, 0, 2, 1, 0.25f, 1.5f, -1},
                                      {250, 20, 20, 250, 20, 20, 2, 1, 0.25f, 1.0f, 250},
                                      {250, 250, 0, 220, 220, 0, 3, 2, 0.5f, 1.2f, 500}};

void MakeSparkBurst(const SparkRing (&rings)[3], bool imageLast, int x, int y, float radius, int delay, int life,
                    int count, const TEngParticlePackagePtr& package) {
    for (int d = 1; d <= 3; ++d) MakeSparkRing(rings[d - 1], d, imageLast, x, y, radius, delay, life, count, package);
}

}  // namespace

int CreateBoom2(int x, int y, float radius, int delay, int life, int count, const TEngParticlePackagePtr& package) {
    MakeSparkBurst(kBoom2Rings, false, x, y, radius, delay, life, count, package);
    return 0;
}

int CreateBoom5(int x, int y, float radius, int delay, int life, int count, const TEngParticlePackagePtr& package) {
    MakeSparkBurst(kBoom5Rings, true, x, y, radius, delay, life, count, package);
    return 0;
}

int CreateFire(float x, float y, float size, float angle, float width, int delay, int life,
               const TEngParticlePackagePtr& package) {
    int pr1, pg1, pb1, pr2, pg2, pb2;
    const int k = Rand(1, 10);
    if (k <= 5) {  // dark red
        pr1 = Rand(180, 220);
        pg1 = 0;
        pb1 = 0;
    } else if (k <= 8) {  // orange
        pr1 = Rand(200, 250);
        pg1 = Rand(130, 170);
        pb1 = Rand(35, 60);
    } else {  // yellow
        pr1 = Rand(200, 250);
        pg1 = Rand(200, 250);
        pb1 = 0;
    }
    const int j = Rand(1, 3);
    if (j == 1) {
        pr2 = Rand(200, 250);
        pg2 = Rand(130, 170);
        pb2 = Rand(35, 60);
    } else if (j == 2) {
        pr2 = Rand(200, 250);
        pg2 = Rand(200, 250);
        pb2 = 0;
    } else {
        pr2 = Rand(150, 250);
        pg2 = 0;
        pb2 = 0;
    }
    const float rot1 = static_cast<float>(Rand(-90, 90));
    const float rot2 = static_cast<float>(Rand(-90, 90) + 360);
    const float endScale = static_cast<float>(Rnd(0.5, 1)) * size;
    const int oy = T(y + S(0.2f) * Rand(T(-size), T(size)));
    const int ox = T(x + S(0.2f) * Rand(T(-size), T(size)));
    CreateRotationParticle(0, Rand(9, 10), ox, oy, 0, 0, 0, width, angle, angle, angle, angle, pr1, pg1, pb1, pr2, pg2,
                           pb2, 1, 0, 0.5f, endScale, 0.5f, endScale, rot1, rot2, EngLightBlend, delay, life, package,
                           nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return 0;
}
