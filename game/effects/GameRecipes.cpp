// Game effects, gold, auras and beams: the trails of the flying hint and of the stages map's
// level switch, the aura at the new level, the kingdom's building dust, and the library's gold
// sparks, auras, beams, lamp light, candle flames and embers.
#include <cmath>
#include <cstdint>

#include "game/effects/Creators.h"
#include "game/effects/RecipeMath.h"
#include "game/effects/Recipes.h"
#include "platform/Random.h"

using namespace recipe;

// Turns a position, a colour and a lifetime into keyframed particles: a recipe draws its random
// values, works out the route's end and middle points, and passes start and end colour, alpha,
// scale and rotation to a creator. Nothing is kept between calls, so an effect's later life rests
// with the particles and their package. The trail, gold, ray, beam and candle recipes differ
// mainly in the numbers they feed to a shared helper. Most results are dropped; the trails, the
// dust and the lamp keep theirs to set one more field, and test for null first. This picture is
// the one piece of shared state, read as a trail pair is made, so it has to be set before the
// trails that should show it.
TImagePtr HintParticleImage;

namespace {

// The pair of light particles shared by the hint and level-switch trails: a faint white glow
// (image 5) and a coloured one (image 12) on one route.
void MakeTrailPair(int x, int y, int tx, int ty, int mx1, int my1, int mx2, int my2, int r, int g, int b, int er,
                   int eg, int eb, int life, int delay, const TEngParticlePackagePtr& package) {
    TEngParticlePtr white =
        CreateStandardParticle(0, 5, x, y, tx, ty, mx1, my1, mx2, my2, 255, 255, 255, 255, 255, 255, 0.25f, 0, 0.5f, 1,
                               0.5f, 1, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    TEngParticlePtr coloured =
        CreateStandardParticle(0, 12, x, y, tx, ty, mx1, my1, mx2, my2, r, g, b, er, eg, eb, 1, 0, 0.5f, 2, 0.5f, 2, 0,
                               0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    // Either particle can be missing on its own when the pool is short, so each is tested
    // separately and the other still gets the picture.
    if (white) white->image = HintParticleImage;
    if (coloured) coloured->image = HintParticleImage;
}

}  // namespace

int CreateHintParticle(int x, int y, int tx, int ty, int r, int g, int b, int /*spread*/, int life, int delay,
                       const TEngParticlePackagePtr& package) {
    // The middle points sit about a third and two thirds of the way across: from x 0 to tx 100
    // they are 33 and 66.
    const int mx1 = T(Lerp(x, tx, 0.33f));
    // Subtracting moves up, as y grows downward. Both middle heights are taken from y and not from
    // ty, so the hop keeps its size however high or low the end lies.
    const int my1 = y - Rand(16, 24);
    const int mx2 = T(Lerp(x, tx, 0.66f));
    const int my2 = y;
    MakeTrailPair(x, y, tx, ty, mx1, my1, mx2, my2, r, g, b, 100, 255, 0, life, delay, package);
    return 0;
}

int CreateLevelSwitchParticle(int x, int y, int tx, int ty, int r, int g, int b, int /*spread*/, int life, int delay,
                              const TEngParticlePackagePtr& package) {
    // Here both coordinates are divided into thirds, which puts the middle points evenly on the
    // straight line. Moving them off it would bend the trail, and uneven spacing would change its
    // speed along the way.
    const int mx1 = T(Lerp(x, tx, 0.33f));
    const int my1 = T(Lerp(y, ty, 0.33f));
    const int mx2 = T(Lerp(x, tx, 0.66f));
    const int my2 = T(Lerp(y, ty, 0.66f));
    MakeTrailPair(x, y, tx, ty, mx1, my1, mx2, my2, r, g, b, r, g, b, life, delay, package);
    return 0;
}

int CreateMagicAura(float x, float y, float scale, int delay, int life, const TEngParticlePackagePtr& package) {
    const int image = Rand(0, 1) != 0 ? 11 : 8;
    const float rot1 = static_cast<float>(Rand(-90, 90));
    // The end angle is drawn apart from the start angle, so the turn varies from 180 degrees (90
    // to 270) to 540 (-90 to 450), always the same way round.
    const float rot2 = static_cast<float>(360 + Rand(-90, 90));
    // The radii and route angles are all 0, which holds the spark on its point while it turns and
    // grows.
    CreateRotationParticle(0, image, T(x), T(y), 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 1, 0, 0, scale, 0,
                           scale, rot1, rot2, EngLightBlend, delay, life, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return 0;
}

int CreateBuildDust(float x, float y, float radius, float scaleMin, float scaleMax, int life,
                    const TEngParticlePackagePtr& package) {
    // The nearest fifth of the radius is left out, so no puff stays on the centre: radius 100
    // gives a drift of 20 to 100 pixels.
    const int d = Rand(T(radius / 5), T(radius));
    const int a = Rand(0, 360);
    const float ex = x + Cos(static_cast<float>(a)) * static_cast<float>(d);
    const float ey = y + Sin(static_cast<float>(a)) * static_cast<float>(d);
    const float mx = x + (ex - x) * 0.5f;
    const float my = y + (ey - y) * 0.5f;
    const float s = static_cast<float>(Rnd(scaleMin, scaleMax));
    // The growth is added, not multiplied, so a start scale of 0.5 ends between 0.6 and 0.75, and
    // small puffs grow more in proportion than large ones.
    const float s2 = s + static_cast<float>(Rnd(0.1, 0.25));
    // One draw serves all three channels at both ends of the life. Separate draws would tint the
    // dust.
    const int k = Rand(150, 200);
    const float rot1 = static_cast<float>(Rand(0, 90));
    const float rot2 = static_cast<float>(Rand(0, 90));
    TEngParticlePtr p =
        CreateStandardParticle(0, 11, T(x), T(y), T(ex), T(ey), T(mx), T(my), 0, 0, k, k, k, k, k, k, 0, 1, s, s2, s,
                               s2, rot1, rot2, EngAlphaBlend, 0, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    // The alpha passed above only runs from 0 to 1. This flag adds the way back to 0; without it
    // the puff would vanish abruptly at full strength.
    if (p) p->isAlphaBack = 1;
    return 0;
}

int CreateMagicAura_Green(float x, float y, float scale, int delay, int life, const TEngParticlePackagePtr& package) {
    const float rot1 = static_cast<float>(Rand(-90, 90));
    float rot2 = static_cast<float>(360 + Rand(-90, 90));
    // The end angle becomes -450 to -270, so the turn is again 180 to 540 degrees, but backwards.
    if (Rand(0, 1) != 0) rot2 = static_cast<float>(-360 + Rand(-90, 90));  // turning the other way
    const int image = Rand(0, 1) != 0 ? 9 : 8;
    // Two colour runs are possible: pure green darkening to (0, 150, 0), or, after the draw below,
    // dark green (0, 100, 0) brightening to the pale (150, 255, 150).
    int r1 = 0, g1 = 255, b1 = 0, r2 = 0, g2 = 150, b2 = 0;
    if (Rand(0, 1) != 0) {
        g1 = 100;
        r2 = 150;
        g2 = 255;
        b2 = 150;
    }
    CreateRotationParticle(0, image, T(x), T(y), 0, 0, 0, 0, 0, 0, 0, 0, r1, g1, b1, r2, g2, b2, 0.25f, 0, 0, scale, 0,
                           scale, rot1, rot2, EngLightBlend, delay, life, package, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return 0;
}

int CreateFlyingStarParticle(int x, int y, int life, int r, int g, int b, int height, int delay,
                             const TEngParticlePackagePtr& package) {
    // Each channel moves on its own, so the hue shifts slightly as well as the brightness. A
    // channel of 255 ends up between 240 and 255, since draws above the top are clamped.
    const int cr = Near(r, 15);
    const int cg = Near(g, 15);
    const int cb = Near(b, 15);
    // Negative because up is toward smaller y. The halving is whole-number division: height 33
    // gives a rise of 16 to 33 pixels.
    const int rise = -Rand(height / 2, height);
    CreateStandardParticle(0, Rand(0, 1), x, y, x, y + rise, x, y, x, y, cr, cg, cb, cr, cg, cb, 1, 0, 0, 1, 0, 1, 0, 0,
                           EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    return 0;
}

int CreateChipSmokeParticle(int x, int y, const TEngParticlePackagePtr& package) {
    const int sx = x + Rand(-12, 12), sy = y + Rand(-12, 12);
    // The distance is measured from the scattered start, not from (x, y), so a puff can end
    // farther than 32 pixels from the point the caller gave.
    const int d = Rand(24, 32);
    const int a = Rand(0, 360);
    const int ex = T(sx + CosDeg(a) * d), ey = T(sy + SinDeg(a) * d);
    const float rot2 = static_cast<float>(Rand(0, 720) - 360);
    // The random delay of up to 100 ms keeps puffs made in the same call batch from moving in
    // step.
    CreateStandardParticle(0, Rand(9, 10), sx, sy, ex, ey, sx, sy, 0, 0, 230, 230, 230, 250, 250, 250, 1, 0, 0.2f, 1,
                           0.2f, 1, 0, rot2, EngAlphaBlend, Rand(0, 100), 500, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    return 0;
}

namespace {

// The pair of a gold spark on one route: a faint white glow (image 5) and a coloured one
// (image 12), with no picture of their own.
void MakeGoldPair(int x, int y, int tx, int ty, int mx1, int my1, int mx2, int my2, int r1, int g1, int b1, int r2,
                  int g2, int b2, float firstScale, float secondScale, int life, int delay,
                  const TEngParticlePackagePtr& package) {
    CreateStandardParticle(0, 5, x, y, tx, ty, mx1, my1, mx2, my2, 255, 255, 255, 255, 255, 255, 0.25f, 0, 0.5f,
                           firstScale, 0.5f, firstScale, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0,
                           0, 0, 0);
    CreateStandardParticle(0, 12, x, y, tx, ty, mx1, my1, mx2, my2, r1, g1, b1, r2, g2, b2, 1, 0, 0.5f, secondScale,
                           0.5f, secondScale, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
}

// The end of the sparks of CreateGoldParticle2 to 4: a random point within spread; the route
// starts at rest.
void GoldEnd(int x, int y, int spread, int& ex, int& ey) {
    // The two axes are drawn independently, so the ends fill a square and not a circle: with
    // spread 32 a corner lies about 45 pixels away.
    ex = x + Rand(-spread, spread);
    ey = y + Rand(-spread, spread);
}

}  // namespace

int CreateGoldParticle(int x, int y, int, int, int, int spread, int life, int delay,
                       const TEngParticlePackagePtr& package) {
    int tx = x + Rand(-spread, spread);
    // A second sideways step of half to all of spread is added to the first draw. With spread 32
    // the first gives -32 to 32 and this one 16 to 32 either way, so a spark lands up to 64 pixels
    // aside, or straight below when the two cancel.
    const int aside = Rand(T(spread * S(0.5f)), spread);
    tx += Rand(0, 1) != 0 ? aside : -aside;
    const int ty = y + Rand(32, 48);
    // This is worked out in double, unlike Lerp, and the two can differ by a pixel. From x 200 to
    // tx 100 the sum is 166.999998..., which truncates to 166, where Lerp rounds to 167.
    const int mx1 = T(x + (tx - x) * S(0.33f));
    const int my1 = y - Rand(16, 24);
    const int mx2 = T(x + (tx - x) * S(0.66f));
    const int r1 = Rand(230, 255), g1 = Rand(230, 255), b1 = Rand(0, 50);
    MakeGoldPair(x, y, tx, ty, mx1, my1, mx2, y, r1, g1, b1, 255, 255, 0, 1, 2, life, delay, package);
    return 0;
}

int CreateGoldParticle2(int x, int y, int, int, int, int spread, int life, int delay,
                        const TEngParticlePackagePtr& package) {
    // Left unset on purpose: GoldEnd writes both through its references before they are read.
    int ex, ey;
    GoldEnd(x, y, spread, ex, ey);
    MakeGoldPair(x, y, ex, ey, x, y, ex, ey, Rand(230, 255), 0, 0, 255, 255, 0, 1, 2, life, delay, package);
    return 0;
}

int CreateGoldParticle3(int x, int y, int, int, int, int spread, int life, int delay,
                        const TEngParticlePackagePtr& package) {
    int ex, ey;
    GoldEnd(x, y, spread, ex, ey);
    const int g1 = Rand(200, 255);
    const int r2 = Rand(200, 255), g2 = Rand(200, 255);
    MakeGoldPair(x, y, ex, ey, x, y, ex, ey, 0, g1, 0, r2, g2, 0, 1, 2, life, delay, package);
    return 0;
}

int CreateGoldParticle4(int x, int y, int, int, int, int spread, int life, int delay,
                        const TEngParticlePackagePtr& package) {
    int ex, ey;
    GoldEnd(x, y, spread, ex, ey);
    // The colours are drawn into named values first because C++ leaves the order in which call
    // arguments are evaluated open, and the draws share one generator.
    const int r1 = Rand(225, 255), b1 = Rand(225, 255);
    const int g2 = Rand(225, 255), b2 = Rand(225, 255);
    MakeGoldPair(x, y, ex, ey, x, y, ex, ey, r1, 0, b1, 0, g2, b2, 2, 3, life, delay, package);
    return 0;
}

namespace {

// A light ray (image 7) running straight out from (ox, oy) along a random angle.
void MakeAuraRay(int ox, int oy, float distance, int delay, int life, int r, int g, int b, int er, int eg, int eb,
                 float scale, const TEngParticlePackagePtr& package) {
    const float a = static_cast<float>(Rand(0, 360));
    // The same angle at start and end keeps the flight straight while the distance runs from 0
    // outward. The picture is turned by a - 90 so that its length lies along the route: a ray
    // going down, at angle 90, is drawn unturned. Only the length follows scale; at scale 2 it
    // runs from 0.5 to 12 while the width still goes from 0.5 to 1.
    CreateRotationParticle(0, 7, ox, oy, 0, distance, 0, distance, a, a, a, a, r, g, b, er, eg, eb, 1, 0, 0.5f, 1,
                           0.25f * scale, 6 * scale, a - 90, a - 90, EngLightBlend, delay, life, package, nullptr, 0, 0,
                           0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

int CreateMagicAura2(int ox, int oy, float distance, int delay, int life, int r, int g, int b, float scale,
                     const TEngParticlePackagePtr& package) {
    // The end colour varies from ray to ray: red 235 to 255, green 135 to 165, blue 35 to 65.
    const int er = Near(250, 15);
    const int eg = Near(150, 15);
    const int eb = Near(50, 15);
    MakeAuraRay(ox, oy, distance, delay, life, r, g, b, er, eg, eb, scale, package);
    return 0;
}

int CreateMagicAura3(int ox, int oy, float distance, int delay, int life, int r, int g, int b, float scale,
                     const TEngParticlePackagePtr& package) {
    const int eg = Near(240, 15);
    const int eb = Near(240, 15);
    MakeAuraRay(ox, oy, distance, delay, life, r, g, b, 0, eg, eb, scale, package);
    return 0;
}

int CreateBeamBall(int x, int y, int tx, int ty, float scale, float radius, int r1, int g1, int b1, int r2, int g2,
                   int b2, int delay, int life, const TEngParticlePackagePtr& package) {
    // Stops at 359, since 360 would count the direction of 0 twice.
    const int a = Rand(0, 359);
    // The end lies on the circle around the target, never inside it except for truncation, so
    // radius sets how ragged the beam looks.
    const int ex = T(tx + CosDeg(a) * radius), ey = T(ty + SinDeg(a) * radius);
    const int mx1 = x + (ex - x) / 2, my1 = y + (ey - y) / 2;
    const float rot1 = static_cast<float>(Rand(-90, 90));
    const float rot2 = static_cast<float>(360 + Rand(-90, 90));
    CreateStandardParticle(0, Rand(9, 10), x, y, ex, ey, mx1, my1, 0, 0, r1, g1, b1, r2, g2, b2, 1, 0, 0.25f, scale,
                           0.25f, scale, rot1, rot2, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    return 0;
}

namespace {

// Balls every 15 pixels of the straight distance from start to end, one each way per step,
// placed along path(p) for p from 0 to at most 1.
template <typename Path>
void MakeBeam(int x, int y, int tx, int ty, Path path, float scale, float radius, int r1, int g1, int b1, int r2,
              int g2, int b2, int life, const TEngParticlePackagePtr& package) {
    // The differences are widened before they are multiplied, so the squares of long distances
    // can't overflow an int.
    const double length = std::sqrt(static_cast<double>(tx - x) * (tx - x) + static_cast<double>(ty - y) * (ty - y));
    // Only whole steps are made. A length of 100 gives d from 0 to 75, which is 6 steps and 12
    // balls, and the last 10 pixels get no step of their own. Below 15 the loop never runs, so a
    // zero length is never divided by.
    for (double d = 0; d <= length - 15; d += 15) {
        double ax, ay, bx, by;
        path(d / length, ax, ay);
        // Steps are equal in p, not in pixels. The length is that of the straight line, so on a
        // curve, which is longer, the balls are spaced wider than 15 pixels on average.
        path((d + 15) / length, bx, by);
        CreateBeamBall(T(ax), T(ay), T(bx), T(by), scale, radius, r1, g1, b1, r2, g2, b2, 0, life, package);
        CreateBeamBall(T(bx), T(by), T(ax), T(ay), scale, radius, r1, g1, b1, r2, g2, b2, 0, life, package);
    }
}

}  // namespace

int CreateBeam(int x, int y, int tx, int ty, float scale, float radius, int r1, int g1, int b1, int r2, int g2, int b2,
               int life, const TEngParticlePackagePtr& package) {
    // Capturing by reference is enough because MakeBeam calls the path only before it returns and
    // doesn't keep it.
    auto line = [&](double p, double& px, double& py) {
        px = x + p * (tx - x);
        py = y + p * (ty - y);
    };
    MakeBeam(x, y, tx, ty, line, scale, radius, r1, g1, b1, r2, g2, b2, life, package);
    return 0;
}

int CreateBeamOneBezier(int x, int y, int tx, int ty, int cx, int cy, float scale, float radius, int r1, int g1, int b1,
                        int r2, int g2, int b2, int life, const TEngParticlePackagePtr& package) {
    auto curve = [&](double p, double& px, double& py) {
        // The quadratic Bezier formula multiplied out in powers of p. The control point pulls the
        // curve but is generally not on it: with y 0, cy 100 and ty 0 the middle, p 0.5, gives 100
        // - 50 = 50. The 2.0 keeps the doubling in double.
        px = x + 2 * p * (cx - x) + p * p * (tx - 2.0 * cx + x);
        py = y + 2 * p * (cy - y) + p * p * (ty - 2.0 * cy + y);
    };
    MakeBeam(x, y, tx, ty, curve, scale, radius, r1, g1, b1, r2, g2, b2, life, package);
    return 0;
}

int CreateBeamTwoBezier(int x, int y, int tx, int ty, int c1x, int c1y, int c2x, int c2y, float scale, float radius,
                        int r1, int g1, int b1, int r2, int g2, int b2, int life,
                        const TEngParticlePackagePtr& package) {
    auto curve = [&](double p, double& px, double& py) {
        const double u = 1 - p;
        // The four weights add up to 1 for any p, so p 0 gives the start and p 1 the end exactly.
        // With heights 0, 100, 100, 0 the middle comes to 37.5 + 37.5 = 75.
        px = u * u * u * x + 3 * p * u * u * c1x + 3 * p * p * u * c2x + p * p * p * tx;
        py = u * u * u * y + 3 * p * u * u * c1y + 3 * p * p * u * c2y + p * p * p * ty;
    };
    MakeBeam(x, y, tx, ty, curve, scale, radius, r1, g1, b1, r2, g2, b2, life, package);
    return 0;
}

int CreateLampLight(int x, int y, int life, float scale, const TEngParticlePackagePtr& package, float alpha) {
    const auto colour = CreateRGB(255, 254, 150, 1, 1);
    // Truncated, so an odd life loses a millisecond: 301 gives two halves of 150.
    const int half = T(life * S(0.5f));
    TEngParticlePtr first = CreateEasyParticle(0, 5, x, y, x, y, x, y, *colour, 0, alpha, scale, scale, 0, 0,
                                               EngLightBlend, 0, half, package);
    // Without a first particle there is nothing to hang the fade-out on, so the lamp is left out
    // whole.
    if (!first) return 0;
    // The fade-out waits outside the pools and takes the fade-in's slot when that one ends.
    first->subPart = CreateEasyParticle(1, 5, x, y, x, y, x, y, *colour, alpha, 0, scale, scale, 0, 0, EngLightBlend, 0,
                                        half, package);
    return 0;
}

namespace {

void MakeCandle(int x, int y, int life, float scale, bool twice, const TEngParticlePackagePtr& package) {
    const double sway = Rnd(-32, 32) * scale;
    // The rise grows with scale: 64 pixels at 1, 32 at 0.5. The second middle point is only a
    // quarter of the way up, 16 pixels at scale 1.
    const double endY = y - 64.0 * scale;
    const double c2y = y + 0.25 * (endY - y);
    const bool right = Rand(0, 1) != 0;
    // The two middle points lie on opposite sides of x, which bends the route into an S: with sway
    // 20 and right set they are x + 20 and x - 20.
    const int c1x = T(right ? x + sway : x - sway);
    const int c2x = T(right ? x - sway : x + sway);
    const int r1 = Rand(200, 255);
    const int r2 = Rand(200, 255), g2 = Rand(100, 150);
    const float rot2 = static_cast<float>(Rand(-360, 360));
    // Every random value is drawn before this point, so both layers share route, colours and turn
    // and cover each other exactly. Drawing any of them per layer would pull the flame apart.
    if (twice)
        CreateStandardParticle(0, 9, x, y, x, T(endY), c1x, y, c2x, T(c2y), r1, 0, 0, r2, g2, 0, 0.25f, 0, scale,
                               1.5f * scale, scale, 1.5f * scale, 0, rot2, EngAlphaBlend, 0, life, package, 1, nullptr,
                               0, 0, 0, 0, 0, 0);
    CreateStandardParticle(0, 9, x, y, x, T(endY), c1x, y, c2x, T(c2y), r1, 0, 0, r2, g2, 0, 0.5f, 0, scale,
                           1.5f * scale, scale, 1.5f * scale, 0, rot2, EngLightBlend, 0, life, package, 1, nullptr, 0,
                           0, 0, 0, 0, 0);
}

}  // namespace

int CreateCandleFire(int x, int y, int life, float scale, const TEngParticlePackagePtr& package) {
    MakeCandle(x, y, life, scale, false, package);
    return 0;
}

int CreateCandleFire2(int x, int y, int life, float scale, const TEngParticlePackagePtr& package) {
    MakeCandle(x, y, life, scale, true, package);
    return 0;
}

int CreateZar(int x, int y, int life, int spread, int count, const TEngParticlePackagePtr& package) {
    // A count of 0 or less makes nothing, which also keeps the division by count below from
    // meeting zero.
    for (int i = 1; i <= count; ++i) {
        const int k = Rand(200, 255);
        const int px = x + Rand(-spread, spread), py = y + Rand(-spread, spread);
        // Widened to 64 bits because life times i can pass the int range. With life 1000 and count
        // 4 the delays are 250, 500, 750 and 1000, so the last ember starts as one life ends and
        // the whole effect takes two.
        const int delay = static_cast<int>(static_cast<int64_t>(life) * i / count);
        // Each ember is two glows on one spot sharing the same red: this wide faint one and a
        // smaller one of twice the alpha as its core.
        CreateStandardParticle(0, 5, px, py, px, py, px, py, 0, 0, k, 0, 0, 255, 150, 0, 0.25f, 0, 0.5f, 0.5f, 0.5f,
                               0.5f, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
        CreateStandardParticle(0, 5, px, py, px, py, px, py, 0, 0, k, 0, 0, 255, 150, 0, 0.5f, 0, 0.2f, 0.2f, 0.2f,
                               0.2f, 0, 0, EngLightBlend, delay, life, package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    }
    return 0;
}
