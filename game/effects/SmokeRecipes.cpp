// Smokes, gunfire and power bursts: rising and drifting smokes, a snaking stream of fire, a
// muzzle flash, the large smoke bursts, the inward power gatherings and a shower of stars.
#include "game/effects/Creators.h"
#include "game/effects/RecipeMath.h"
#include "game/effects/Recipes.h"
#include "platform/Random.h"

using namespace recipe;

// ---- Rising smokes ----

void MakeRisingSmoke(RisingSmoke kind, int x, int y, float rise, int life, int maxDelay, int count,
                     const TEngParticlePackagePtr& package) {
    // Counts from 1 to count inclusive, so a count of zero or less makes no puffs. Nothing carries
    // over from one pass to the next.
    for (int i = 1; i <= count; ++i) {
        const int sx = x + Rand(-3, 3), sy = y + Rand(-3, 3);
        // Screen y grows downward, so the climb is subtracted. With a rise of 100 and a start at y
        // 300, h lies between 100 and 115 and the puff ends between y 200 and 185.
        const int h = Rand(T(rise), T(static_cast<double>(rise) + 15));
        const int ey = sy - h;
        int ex, mx, my;
        // The middle point lies 15% of the way across but half of the way up, so the puff climbs
        // first and is swept sideways later. From x 500 to x 20 it falls at about 428; from y 300
        // to y 200 it falls at 250.
        if (kind == RisingSmoke::Cigar4) {  // blown far to the left
            ex = x + Rand(-500, -450);
            mx = T(sx + S(0.15f) * (ex - sx));
            my = T(sy + S(0.5f) * (ey - sy));
        } else {
            // The middle point is already at the final height, and both x values are drawn around
            // x rather than around the scattered start, so the column stays narrow however many
            // puffs it has.
            ex = x + Rand(-15, 15);
            mx = x + Rand(-15, 15);
            my = ey;
        }
        // The windblown kind is a darker grey than the rest. The green kind puts the same drawn
        // value in the green channel alone.
        const int c = kind == RisingSmoke::Cigar4 ? Rand(50, 150) : Rand(200, 240);
        const auto colour = kind == RisingSmoke::Green ? CreateRGB(0, c, 0) : CreateRGB(c, c, c);
        // Start and end scale. A kind that none of the three tests below names keeps 0.5 growing
        // to 1.25.
        float s1 = 0.5f, s2 = 1.25f;
        if (kind == RisingSmoke::Green) s1 = 0.75f, s2 = 1.2f;
        if (kind == RisingSmoke::Cigar3) s1 = 1.0f, s2 = 4.0f;
        if (kind == RisingSmoke::Cigar4) s1 = 1.0f, s2 = 2.0f;
        const int blend = kind == RisingSmoke::Green ? EngLightBlend : EngAlphaBlend;
        const float rot2 = static_cast<float>(Rand(360, 720));
        // Opacity runs from 0 to 0.25 and the turn from 0 to rot2, which is one to two full turns.
        // The random delay spreads the puffs out in time; the result is tested for null before its
        // flag is set.
        TEngParticlePtr p = CreateEasyParticle(0, Rand(8, 11), sx, sy, ex, ey, mx, my, *colour, 0, 0.25f, s1, s2, 0,
                                               rot2, blend, Rand(0, maxDelay), life, package);
        if (p) p->isAlphaBack = 1;
    }
}

namespace {

// ---- Drifting smokes on a cubic route ----

// A puff from s to e through two control points drawn around the way, grey c, scale k to 2k.
void MakeDrift(int n, int sx, int sy, int ex, int ey, int c, float a1, float k, float rot1, float rot2, int maxDelay,
               int life, const TEngParticlePackagePtr& package) {
    // The offsets keep their sign, so the fractions below work for a drift in any direction. If
    // one of them is 0, that coordinate stays the same along the whole route.
    const double dx = ex - sx, dy = ey - sy;
    // The first point is early across but late in height, and the second falls back in height,
    // which gives the wavering path. Going 100 right and 100 up, the first lies 20 to 35 across
    // and 75 to 100 up, the second 60 to 75 across and only 40 to 60 up.
    const int mx1 = T(sx + Rnd(0.2, 0.35) * dx), my1 = T(sy + Rnd(0.75, 1.0) * dy);
    const int mx2 = T(sx + Rnd(0.6, 0.75) * dx), my2 = T(sy + Rnd(0.4, 0.6) * dy);
    // Start and end colour are the same grey, so the puff vanishes only by its opacity going from
    // a1 to 0 while both scales double.
    CreateStandardParticle(0, n, sx, sy, ex, ey, mx1, my1, mx2, my2, c, c, c, c, c, c, a1, 0, k, 2 * k, k, 2 * k, rot1,
                           rot2, EngAlphaBlend, Rand(0, maxDelay), life, package, 1, nullptr, 0, 0, 0, 0, 0, 0);
}

// ---- Large smoke bursts ----

enum class Mega { Boom, Boom2, Reverse };

void MakeMegaSmoke(Mega kind, int x, int y, const TEngParticlePackagePtr& package) {
    // The loop below includes this value, so the reverse burst has 81 puffs and the others 161.
    // With the delay steps, the last puff starts at 800 for Boom, 480 for Boom2 and 400 for
    // Reverse.
    const int last = kind == Mega::Reverse ? 80 : 160;
    const int delayStep = kind == Mega::Boom2 ? 3 : 5;
    const int life = kind == Mega::Boom ? 6000 : 4000;
    for (int i = 0; i <= last; ++i) {
        const int a = Rand(0, 359);
        // The two distances are drawn separately, so the angle settles the quadrant but not the
        // exact direction, and the cloud may be taller than it is wide. At 45 degrees, draws of
        // 320 and 0 give a point straight to the right, about 226 away.
        const int qx = T(x + CosDeg(a) * Rand(0, 320));
        const int qy = T(y + SinDeg(a) * Rand(0, 400));
        const int c = Rand(150, 200);
        const auto grey = CreateRGB(c, c, c);
        // Whole quarter turns only: -180, -90, 0, 90 or 180 degrees.
        const float rot2 = static_cast<float>(90 * Rand(-2, 2));
        const int image = Rand(8, 9);
        if (kind == Mega::Reverse) {
            // The ends are swapped against the branch below: a puff starts out at the drawn point,
            // shrinks from 3 to 0.5 and closes in on x, y.
            TEngParticlePtr p = CreateEasyParticle(0, image, qx, qy, x, y, x, y, *grey, 0, 0.5f, 3, 0.5f, 0, rot2,
                                                   EngAlphaBlend, delayStep * i, life, package);
            if (p) p->isAlphaBack = 1;
        } else {
            // Outward puffs start fully opaque at the centre, then grow from 0.5 to 3 as they fade
            // to nothing.
            CreateEasyParticle(0, image, x, y, qx, qy, qx, qy, *grey, 1, 0, 0.5f, 3, 0, rot2, EngAlphaBlend,
                               delayStep * i, life, package);
        }
    }
}

// ---- Power gatherings ----

void MakeSummit(int x, int y, int r, int g, int b, float rho, float f, int life,
                const TEngParticlePackagePtr& package) {
    // One particle for each 5 degrees makes 72, with n running from 0 to 71 and the angle from 0
    // to 355. Whole numbers this small are exact in a float, so the loop neither skips nor repeats
    // a step.
    const float rotationsMax = 360.0f / 5.0f;
    for (float n = 0.0f; n <= rotationsMax - 1.0f; n += 1.0f) {
        const int er = Near(250, 15);
        const int eg = Near(150, 15);
        const int eb = Near(50, 15);
        const float a = 5.0f * n;
        // The angle is the same at start and end while the distance goes from rho to 0, so each
        // particle runs straight in along its own ray. Only the second pair of scales is
        // multiplied by f, and the starts are spread over the first third of the life.
        CreateRotationParticle(0, 7, x, y, rho, 0, rho, 0, a, a, a, a, r, g, b, er, eg, eb, 0, 1, 1, 0.5f, 6 * f,
                               0.25f * f, a - 90, a - 90, EngLightBlend, Rand(0, life / 3), life, package, nullptr, 0,
                               0, 0, 0, 0, 0, 0, 0, 0);
    }
}

}  // namespace

int CreateGreenSmoke2(int x, int y, const TEngParticlePackagePtr& package) {
    const int a = Rand(0, 359), d = Rand(0, 32);
    const int sx = T(x + CosDeg(a) * d), sy = T(y + SinDeg(a) * d);
    const int b = Rand(-135, -45), e = Rand(0, 64);  // upward: screen y grows downward
    // The end is measured from x, y and not from the scattered start. A puff that starts 32 above
    // the point and draws a distance of 0 therefore sinks a little.
    const int ex = T(x + CosDeg(b) * e), ey = T(y + SinDeg(b) * e);
    const auto colour = CreateRGB(0, Rand(200, 240), 0);
    const float rot2 = static_cast<float>(Rand(360, 720));
    // The middle point is the start itself, which holds the puff back before it moves off.
    TEngParticlePtr p = CreateEasyParticle(0, 8, sx, sy, ex, ey, sx, sy, *colour, 0, 0.25f, 0.5f, 1, 0, rot2,
                                           EngLightBlend, Rand(0, 50), 3000, package);
    if (p) p->isAlphaBack = 1;
    return 0;
}

int CreateCigarSmoke2(int x, int y, int dx, int dy, int life, int maxDelay, int count,
                      const TEngParticlePackagePtr& package) {
    for (int i = 1; i <= count; ++i) {
        const int sx = x + Rand(-32, 32), sy = y + Rand(-32, 32);
        const int c = Rand(200, 255);
        // The start scale lies between 0.75 and 3, and MakeDrift doubles it by the end.
        const float k = static_cast<float>(3 * Rnd(0.25, 1.0));
        // Each puff is moved by the same dx, dy, so the cloud as a whole keeps its scattered shape
        // while it drifts.
        MakeDrift(5, sx, sy, sx + dx, sy + dy, c, 0.25f, k, 0, 0, maxDelay, life, package);
    }
    return 0;
}

int CreateBlackSmoke(int x, int y, int distance, int life, int maxDelay, int count,
                     const TEngParticlePackagePtr& package) {
    for (int i = 1; i <= count; ++i) {
        const int sx = x + Rand(-32, 32), sy = y + Rand(-32, 32);
        const int a = Rand(-360, 360), d = Rand(0, distance);
        const int ex = T(sx + CosDeg(a) * d), ey = T(sy + SinDeg(a) * d);
        const int c = Rand(0, 70);
        const float k = static_cast<float>(3 * Rnd(0.25, 1.0));
        const float t = static_cast<float>(Rand(-360, 360));
        // The turn is added to the starting angle t instead of being drawn as a second angle, so a
        // puff turns by a quarter circle at most.
        const float turn = static_cast<float>(Rand(-90, 90));
        MakeDrift(Rand(9, 10), sx, sy, ex, ey, c, 1, k, t, t + turn, maxDelay, life, package);
    }
    return 0;
}

int CreateBlackSmoke2(int x, int y, int rise, int life, int maxDelay, int, const TEngParticlePackagePtr& package) {
    // One puff per call, starting exactly at x, y; only its end is scattered sideways.
    const int ex = x + Rand(-8, 8), ey = y - rise;
    const int c = Rand(0, 70);
    const float k = static_cast<float>(Rnd(0.3, 0.4));
    const float t = static_cast<float>(Rand(-360, 360));
    const float turn = static_cast<float>(Rand(-90, 90));
    MakeDrift(Rand(9, 10), x, y, ex, ey, c, 0.5f, k, t, t + turn, maxDelay, life, package);
    return 0;
}

int CreateCrossFireDir(int x, int y, float direction, float length, int life, int count, int maxDelay,
                       const TEngParticlePackagePtr& package) {
    // Unit vectors at right angles to the direction, one for either side. For direction 0 they
    // point down and up the screen.
    const double ux1 = CosDeg(direction + 90.0), uy1 = SinDeg(direction + 90.0);
    const double ux2 = CosDeg(direction - 90.0), uy2 = SinDeg(direction - 90.0);
    for (int i = 1; i <= count; ++i) {
        const int a = Rand(0, 360), d = Rand(-24, 24);
        const int sx = T(x + CosDeg(a) * d), sy = T(y + SinDeg(a) * d);
        const double k = Rnd(0.85, 1.0);
        const double ex = sx + CosDeg(direction) * length * k, ey = sy + SinDeg(direction) * length * k;
        const int w = Rand(20, 30);
        // Points at 30% and 66% of the way are pushed w to opposite sides, which bends the route
        // into an S. For direction 0 and a length of 300 from the origin, with w at 25, they land
        // near (90, 25) and (198, -25), or mirrored.
        const double p1x = sx + S(0.3f) * (ex - sx), p1y = sy + S(0.3f) * (ey - sy);
        const double p2x = sx + S(0.66f) * (ex - sx), p2y = sy + S(0.66f) * (ey - sy);
        const bool firstUp = Rand(0, 1) == 0;
        const double s1x = firstUp ? ux1 : ux2, s1y = firstUp ? uy1 : uy2;
        const double s2x = firstUp ? ux2 : ux1, s2y = firstUp ? uy2 : uy1;
        // Half of the flames start pure red and half orange, and both kinds end yellow. With c at
        // 200 the start is (200, 0, 0) or (200, 100, 0) and the end (200, 200, 0).
        const bool red = Rand(0, 1) == 0;
        const int c = Rand(200, 250);
        const float rot2 = static_cast<float>(Rand(-360, 360));
        CreateStandardParticle(0, 9, sx, sy, T(ex), T(ey), T(p1x + w * s1x), T(p1y + w * s1y), T(p2x + w * s2x),
                               T(p2y + w * s2y), c, red ? 0 : c / 2, 0, c, c, 0, 1, 0, 0.3f, 1.7f, 0.3f, 1.7f, 0, rot2,
                               EngLightBlend, Rand(0, maxDelay), life, package, 1, nullptr, 1, 0, 0, 0, 0, 0);
    }
    return 0;
}

int CreateGunFire(int x, int y, float direction, float scale, int life, const TEngParticlePackagePtr& package) {
    // The fan: eight tongues from 35 degrees before the direction up to it.
    const int first = T(direction - 40.0);
    for (int i = 1; i <= 8; ++i) {
        // For a direction of 90, first is 50 and the tongues stand at 55, 60 and so on up to 90.
        const float a = static_cast<float>(first + 5 * i);
        const int ex = T(x + CosDeg(a) * 64.0 * scale), ey = T(y + SinDeg(a) * 64.0 * scale);
        const int c = Rand(220, 250);
        // This route has one middle point, so the second is left at 0, 0 and the value after the
        // package is 0; the calls with two real points pass 1 there.
        CreateStandardParticle(0, 7, x, y, ex, ey, ex, ey, 0, 0, c, T(S(0.7f) * c), T(S(0.5f) * c), c, c, c, 0.2f, 0,
                               scale, 1.2f * scale, 2 * scale, 2.4f * scale, a - 90, a - 90, EngLightBlend, 0, life,
                               package, 0, nullptr, 0, 0, 0, 0, 0, 0);
    }
    // The ring: thirty sparks all round, starting slowly.
    const int ringLife = T(S(1.2f) * life);
    for (int j = 1; j <= 30; ++j) {
        const float a = static_cast<float>(12 * j);
        const int ex = T(x + CosDeg(a) * 24.0 * scale), ey = T(y + SinDeg(a) * 24.0 * scale);
        CreateStandardParticle(0, 7, x, y, ex, ey, x, y, 0, 0, 250, 240, 170, 250, 240, 170, 0.02f, 0, 2 * scale, scale,
                               4 * scale, 2 * scale, a - 90, a - 90, EngLightBlend, 0, ringLife, package, 0, nullptr, 0,
                               0, 0, 0, 0, 0);
    }
    return 0;
}

int CreateMegaBoom(int x, int y, const TEngParticlePackagePtr& package) {
    CreateBoom2(x, y, 250.0f, 0, 1000, 180, package);
    CreateBoom2(x, y, 200.0f, 250, 1000, 180, package);
    CreateBoom2(x, y, 150.0f, 500, 1000, 180, package);
    MakeMegaSmoke(Mega::Boom, x, y, package);
    return 0;
}

int CreateMegaBoom2(int x, int y, const TEngParticlePackagePtr& package) {
    CreateBoom2(x, y, 250.0f, 0, 1000, 180, package);
    CreateBoom3(x, y, 200.0f, 100, 1000, 180.0f, 250, 200, 100, 2.0f, package);
    CreateBoom2(x, y, 150.0f, 200, 1000, 180, package);
    MakeMegaSmoke(Mega::Boom2, x, y, package);
    return 0;
}

int CreateMegaBoomReverse(int x, int y, const TEngParticlePackagePtr& package) {
    MakeMegaSmoke(Mega::Reverse, x, y, package);
    return 0;
}

int CreateSummitPower(int x, int y, int r, int g, int b, const TEngParticlePackagePtr& package) {
    MakeSummit(x, y, r, g, b, 1.0f, 1.0f, 2000, package);
    return 0;
}

int CreateSummitPower2(int x, int y, int r, int g, int b, const TEngParticlePackagePtr& package) {
    // With f at 0.2 the second scale runs from 1.2 to 0.05 instead of from 6 to 0.25, and at this
    // life the starts fall within the first 333.
    MakeSummit(x, y, r, g, b, 0.3f, 0.2f, 1000, package);
    return 0;
}

int CreateStarBoom(int x, int y, const TEngParticlePackagePtr& package) {
    const auto white = CreateRGB(255, 255, 255);
    for (int i = 1; i <= 100; ++i) {
        const int dx = Rand(-256, 256), dy = Rand(450, 600);
        const float turn = static_cast<float>(Rand(-360, 360));
        const int life = 1000 + Rand(0, 2500), delay = Rand(0, 150);
        const int mx = T(x + dx / 2.0), my = T(y - dy / 4.0);  // up first, then falling below the start
        // All draws are made before this loop, so both particles of a star share route, turn,
        // delay and life and lie exactly on each other. A draw moved inside would pull them apart.
        // The hundred passes make 200 particles.
        for (int blend : {EngAlphaBlend, EngLightBlend})
            CreateEasyParticle(0, 13, x, y, x + dx, y + dy, mx, my, *white, 1, 0, 1, 1.5f, 0, turn, blend, delay, life,
                               package);
    }
    return 0;
}
