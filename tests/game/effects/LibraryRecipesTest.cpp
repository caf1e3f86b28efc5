// The recipes of the effect library that the game does not call: spots, water, sparks and
// flames, gold, auras, beams, lamps, embers, smokes, gunfire and the power bursts.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "EffectsTestSupport.h"

namespace {

// Calls each recipe with chosen arguments and reads back the raw particles it left in the
// package's alpha and light pools. Most checks are on the start and end values of the channels; a
// few move the clock and update or draw to see where a particle ends up. Many recipes draw random
// numbers, so their results are tested as ranges over repeated calls, while derived values are
// tested exactly. The pack is cleared between cases because Light() and Alpha() report what is in
// use at that moment. Small packages filled beforehand show how a recipe behaves when a pool has
// no room.
class LibraryRecipesTest : public effectstest::RecipesFixture {
protected:
    std::vector<TEngParticlePtr> All() {
        // Alpha particles come first and light ones after them, so an index here does not tell the
        // order of creation across the pools.
        auto all = Alpha();
        for (const auto& p : Light()) all.push_back(p);
        return all;
    }
    // Fills both pools of a package.
    static void Fill(const TEngParticlePackagePtr& p, int blend) {
        // MakeLine returns null once the pool for this one blend is full, which ends the loop. The
        // life of 100000 ms keeps the fillers in use for the whole test.
        while (effectstest::MakeLine(p, blend, 0, 100000)) {
        }
    }
};

// ---- Spots and water ----

TEST_F(LibraryRecipesTest, SpotsGlowInPlaceOrRiseFadingInAndBack) {
    // Place and start are random, so the ranges are tried thirty times, each time on an emptied
    // pack that holds just the new pair.
    for (int k = 0; k < 30; ++k) {
        pack->Clear();
        CreateAmulethParticle(100, 100, pack);
        auto pair = Light();
        ASSERT_EQ(pair.size(), 2u);
        // Both glow at one spot.
        EXPECT_EQ(std::pair(pair[0]->x1, pair[0]->y1), std::pair(pair[1]->x1, pair[1]->y1));
        EXPECT_GE(pair[0]->x1, 98.0f);
        EXPECT_LE(pair[0]->x1, 104.0f);
        EXPECT_GE(pair[0]->y1, 98.0f);
        EXPECT_LE(pair[0]->y1, 104.0f);
        for (const auto& p : pair) {
            EXPECT_EQ(p->x2, p->x1);
            EXPECT_EQ(p->isAlphaBack, 1);
            EXPECT_EQ(p->n, 12);
            EXPECT_EQ(p->lifeTime, 300);
            EXPECT_LE(p->startTime, 50);
        }
        EXPECT_EQ(pair[0]->sx1, 1.25f);
        EXPECT_EQ(pair[0]->a2, 0.5f);
        EXPECT_EQ(pair[1]->a2, 1.0f);
        EXPECT_EQ(pair[1]->r1, 255.0f);
    }

    pack->Clear();
    CreateSpoTEngParticle1(300, 400, pack);
    auto rise = Light();
    ASSERT_EQ(rise.size(), 2u);
    EXPECT_EQ(rise[0]->startTime, rise[1]->startTime);
    EXPECT_GE(rise[0]->startTime, 1000);
    EXPECT_LE(rise[0]->startTime, 6000);
    EXPECT_GE(rise[0]->lifeTime, 2500);
    EXPECT_LE(rise[0]->lifeTime, 3500);
    EXPECT_EQ(rise[0]->y2, rise[1]->y2);
    // Screen y grows downwards, so start minus end is the height of the rise, here 256 to 512
    // pixels.
    EXPECT_GE(400 - rise[0]->y2, 256.0f);
    EXPECT_LE(400 - rise[0]->y2, 512.0f);
    EXPECT_EQ(rise[0]->mx1, 300.0f);  // at rest at first
    EXPECT_EQ(rise[0]->my1, 400.0f);

    // A full pool: nothing made, nothing touched, nothing fails.
    auto full = CreateEngParticlePackage(2);
    Fill(full, EngLightBlend);
    EXPECT_EQ(CreateLevelOverParticle(10, 10, full), 0);
    EXPECT_EQ(CreateSpoTEngParticle3(10, 10, 0, full), 0);
    // The fillers were made with isAlphaBack 0; a recipe that wrote its settings without first
    // checking for a free particle would show up here.
    for (const auto& p : full->lightBlend_particles) EXPECT_EQ(p->isAlphaBack, 0);
}

TEST_F(LibraryRecipesTest, DropsFallFromAboutTheirStartAndFountainsArcBackToItsLine) {
    CreateWaterFallParticle(200, 100, 0, 0, 500, pack);  // a fall of 0 stays put
    auto still = Light()[0];
    EXPECT_EQ(still->y2, 100.0f);
    EXPECT_EQ(still->x1, still->x2);
    EXPECT_EQ(still->n, 3);

    pack->Clear();
    CreateWaterFallParticle2(200, 100, 250.9f, 300, 0, 500, pack);
    auto fall = Light()[0];
    EXPECT_GE(fall->x1, 199.0f);
    EXPECT_LE(fall->x1, 201.0f);
    // The target 250.9 is cut to a whole pixel, not rounded to 251, and the end height is the
    // start 100 plus the fall of 300.
    EXPECT_EQ(fall->x2, 250.0f);
    EXPECT_EQ(fall->y2, 400.0f);
    EXPECT_EQ(fall->mx1, fall->x1);  // starting slowly
    EXPECT_EQ(fall->my1, 100.0f);

    pack->Clear();
    for (int k = 0; k < 100; ++k) CreateFontainParticle(500, 600, 200, 100, 0, 1000, pack);
    for (const auto& p : Light()) {
        EXPECT_EQ(p->y1, 600.0f);
        EXPECT_EQ(p->y2, 600.0f);
        EXPECT_LE(std::abs(p->x2 - 500), 106.0f);
        // The control point lies about 200 above the line that both ends share, which is what
        // bends the path into an arc.
        EXPECT_GE(p->my1, 395.0f);
        EXPECT_LE(p->my1, 405.0f);
    }

    pack->Clear();
    CreateWaterFlowParticle2(9, 0, 0, 100, 50, 10, 20, 30, 1, 0, 0.5f, 0.25f, EngAlphaBlend, 7, 900, pack);
    auto flow = Alpha()[0];
    EXPECT_EQ(flow->n, 9);
    // A shape of -1 is the straight route, on which the control points play no part.
    EXPECT_EQ(flow->isUsingBothPoints, -1);
    EXPECT_EQ(flow->sx1, 0.5f);
    EXPECT_EQ(flow->sy1, 1.0f);  // twice as tall
    EXPECT_EQ(flow->sy2, 0.5f);
    EXPECT_EQ(flow->b2, 30.0f);
}

// ---- Sparks and flame ----

TEST_F(LibraryRecipesTest, CreateBoom2MakesThreeRingsOfSparks) {
    // (count, sparks)
    ExpectLightCounts([&](int count) { CreateBoom2(0, 0, 250, 0, 1000, count, pack); },
                      {{5, 8}, {1, 1}, {0, 0}, {-4, 0}, {180, 330}});
    pack->Clear();
    CreateBoom2(50, 60, 250, 100, 1000, 5, pack);
    auto sparks = Light();
    // The rings take count, count / 2 and count / 3 sparks in whole numbers: 5 + 2 + 1 = 8. In the
    // same way 180 gives 180 + 90 + 60 = 330, and a count of 1 leaves only the first ring.
    ASSERT_EQ(sparks.size(), 8u);
    // The step is 2 * 360 / 5 = 144 degrees, taken from the full count; spreading the ring's two
    // sparks evenly would give 180. Adding 720 before fmod keeps the difference positive when the
    // angles wrap.
    EXPECT_NEAR(std::fmod(sparks[6]->posRotX1 - sparks[5]->posRotX1 + 720, 360), 144, 1e-2);  // ring 2
    for (size_t k = 0; k < 8; ++k) {
        const auto& p = sparks[k];
        // Sparks fly between half the radius and the full radius of 250.
        EXPECT_GE(p->w2, 125.0f);
        EXPECT_LE(p->w2, 250.0f);
        // Indices 0 to 4 are ring 1, 5 and 6 ring 2, and 7 the single spark of ring 3, which alone
        // grows to full scale.
        EXPECT_EQ(p->sx2, k < 7 ? 0.75f : 1.0f);
        if (k < 5) {
            EXPECT_GE(p->startTime, 100);
            EXPECT_LE(p->startTime, 200);
        }
        if (k == 7) {
            EXPECT_EQ(p->startTime, 600);
            EXPECT_GE(p->b1, 0.0f);  // 0 + Rand(-50, 50) held at 0
            EXPECT_LE(p->b1, 50.0f);
        }
    }
    pack->Clear();
    // With a radius of 1 the half is below one pixel, and the random range must still not reach
    // past the radius.
    CreateBoom2(0, 0, 1, 0, 1000, 30, pack);
    for (const auto& p : Light()) EXPECT_LE(p->w2, 1.0f);
}

TEST_F(LibraryRecipesTest, CreateBoom5RingsFollowTheCount) {
    // (count, sparks)
    ExpectLightCounts([&](int count) { CreateBoom5(0, 0, 150, 0, 1000, count, pack); },
                      {{1, 1}, {4, 7}, {5, 8}, {0, 0}});
    pack->Clear();
    CreateBoom5(0, 0, 150, 0, 1000, 5, pack);
    auto sparks = Light();
    // Same ring layout as CreateBoom2: sparks 5 and 6 form the second ring, 2 * 360 / 5 degrees
    // apart.
    EXPECT_NEAR(std::fmod(sparks[6]->posRotX1 - sparks[5]->posRotX1 + 720, 360), 144, 1e-2);
    EXPECT_GE(sparks[7]->w2, 50.0f);  // ring 3 flies radius / 3 to radius / 2
    EXPECT_LE(sparks[7]->w2, 75.0f);
    EXPECT_EQ(sparks[7]->sx1, 0.5f);
    EXPECT_EQ(sparks[0]->sx2, 1.5f);
    for (const auto& p : sparks) EXPECT_GE(p->b1, 0.0f);
}

TEST_F(LibraryRecipesTest, AFireOfSizeZeroSitsOnItsPointAndShrinksAway) {
    CreateFire(100.7f, 50.2f, 0, -90, 80, 0, 500, pack);
    auto flame = Light()[0];
    // The centre is cut to whole pixels, so 100.7 and 50.2 become 100 and 50.
    EXPECT_EQ(flame->ox, 100.0f);
    EXPECT_EQ(flame->oy, 50.0f);
    EXPECT_EQ(flame->sx2, 0.0f);
    EXPECT_EQ(flame->w2, 0.0f);
    EXPECT_EQ(flame->h2, 80.0f);
    // The life is 500 ms, so this is the end of the flame: width 0 leaves x on the centre and
    // height 80 at -90 degrees gives y = 50 - 80 = -30.
    SetNow(500);
    flame->update();
    EXPECT_FLOAT_EQ(flame->x, 100.0f);
    EXPECT_FLOAT_EQ(flame->y, -30.0f);  // moved 80 up along the angle
}

// ---- Gold, auras, beams, lamps and embers ----

TEST_F(LibraryRecipesTest, FlyingStarColoursStayWithin0To255) {
    for (int k = 0; k < 40; ++k) {
        CreateFlyingStarParticle(0, 0, 500, 250, 5, 128, 100, 0, pack);
        CreateFlyingStarParticle(0, 0, 500, 250, 5, 128, 100, 0, pack);
    }
    for (const auto& p : Light()) {
        // The colour asked for is 250, 5, 128 and varies by up to 15: red could run from 235 to
        // 265 and green from -10 to 20, and both are held within 0 to 255.
        EXPECT_GE(p->r1, 235.0f);
        EXPECT_LE(p->r1, 255.0f);
        EXPECT_GE(p->g1, 0.0f);
        EXPECT_LE(p->g1, 20.0f);
        // Red does not change over the life, so the random shift has to be drawn once and used for
        // both ends.
        EXPECT_EQ(p->r1, p->r2);
        // The star ends between half and all of the distance 100 above its start.
        EXPECT_LE(p->y2, -50.0f);
        EXPECT_GE(p->y2, -100.0f);
        EXPECT_TRUE(p->n == 0 || p->n == 1);
    }
}

TEST_F(LibraryRecipesTest, GoldSparksHopAndFallBelowTheirStart) {
    for (int k = 0; k < 40; ++k) CreateGoldParticle(300, 300, 1, 2, 3, 40, 800, 0, pack);
    for (const auto& p : Light()) {
        // The fall of 40 varies by a fifth: 300 + 32 to 300 + 48.
        EXPECT_GE(p->y2, 332.0f);
        EXPECT_LE(p->y2, 348.0f);
        // A control point at least 16 above the start makes the spark go up before it drops.
        EXPECT_LE(p->my1, 284.0f);
        EXPECT_LE(std::abs(p->x2 - 300), 80.0f);
        EXPECT_EQ(p->image, nullptr);
    }
    pack->Clear();
    CreateGoldParticle4(300, 300, 0, 0, 0, 40, 800, 0, pack);
    auto pair = Light();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->sx2, 2.0f);
    EXPECT_EQ(pair[1]->sx2, 3.0f);
    EXPECT_EQ(pair[1]->mx2, pair[1]->x2);  // second control point on the end
}

TEST_F(LibraryRecipesTest, BeamsLayTwoBallsPerFifteenPixels) {
    // (length, balls)
    ExpectLightCounts([&](int length) { CreateBeam(10, 20, 10 + length, 20, 1, 5, 1, 2, 3, 4, 5, 6, 300, pack); },
                      {{14, 0}, {15, 2}, {44, 4}, {45, 6}, {0, 0}});
    pack->Clear();
    CreateBeamOneBezier(0, 0, 60, 0, 30, -60, 1, 0, 1, 2, 3, 4, 5, 6, 300, pack);
    auto balls = Light();
    // The straight distance sets the number of steps: 60 / 15 = 4 steps of two balls. The curve
    // itself is nearly 89 long and would give five steps.
    ASSERT_EQ(balls.size(), 8u);
    // On the quadratic curve the middle is a quarter of each end plus half the control point: x =
    // 15 + 15 = 30 and y = -60 / 2 = -30.
    EXPECT_EQ(balls[3]->x1, 30.0f);  // the curve's middle point (p = 0.5)
    EXPECT_EQ(balls[3]->y1, -30.0f);
    EXPECT_EQ(balls[2]->x2, 30.0f);  // radius 0: each ball ends on the other end of its step
    // The control point is half way along the step, with the half distance cut to a whole number:
    // a step from 0 to 15 adds 7, not 7.5.
    EXPECT_EQ(balls[0]->mx1, balls[0]->x1 + std::trunc((balls[0]->x2 - balls[0]->x1) / 2));
}

TEST_F(LibraryRecipesTest, ALampFadesInThenItsSubParticleFadesOutInItsSlot) {
    auto small = CreateEngParticlePackage(3);
    // The filler occupies slot 0, so the lamp lands in slot 1 and a sub-particle put into slot 0
    // by mistake would be noticed.
    effectstest::MakeLine(small, EngLightBlend, 0, 100000);
    CreateLampLight(50, 60, 1000, 2, small, 0.8f);
    auto in = small->lightBlend_particles[1];
    ASSERT_TRUE(in->isOnUse);
    ASSERT_TRUE(in->subPart);
    // The lamp's 1000 ms are split evenly between fading in and fading out.
    EXPECT_EQ(in->lifeTime, 500);
    EXPECT_EQ(in->a2, 0.8f);
    EXPECT_EQ(in->g1, 254.0f);
    auto out = in->subPart;
    EXPECT_EQ(out->a1, 0.8f);
    EXPECT_EQ(out->a2, 0.0f);
    // Only the filler and the fading-in half count; the chained half is in no pool until its
    // parent ends.
    EXPECT_EQ(small->CountInUse(), 2);

    SetNow(500);
    small->draw();
    // The draw at 500 ms is the parent's last and also the one that hands the slot over.
    EXPECT_EQ(small->lightBlend_particles[1], out);
    SetNow(750);
    small->draw();
    // The second half runs from 500 to 1000 ms, so at 750 it is half way from 0.8 to 0.
    EXPECT_NEAR(out->alpha, 0.4f, 1e-5f);

    Fill(small, EngLightBlend);
    CreateLampLight(0, 0, 1000, 1, small, 1);  // no room: nothing chained, nothing left
    // Three is the full pool. The lamp must not free, replace or add to the particles in use.
    EXPECT_EQ(small->CountInUse(), 3);
}

TEST_F(LibraryRecipesTest, EmbersAppearOneAfterAnotherOverOneLife) {
    CreateZar(100, 100, 1000, 20, 4, pack);
    auto embers = Light();
    ASSERT_EQ(embers.size(), 8u);
    // Ember i starts at life * (i + 1) / count, here every 1000 / 4 = 250 ms, so the last one
    // starts a full life after the call.
    const int starts[] = {250, 500, 750, 1000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(embers[2 * i]->startTime, starts[i]);
        EXPECT_EQ(embers[2 * i + 1]->startTime, starts[i]);
        EXPECT_EQ(embers[2 * i]->x1, embers[2 * i + 1]->x1);
        EXPECT_EQ(embers[2 * i]->sx1, 0.5f);
        EXPECT_EQ(embers[2 * i + 1]->sx1, 0.2f);
    }
    pack->Clear();
    // With a count of 0 the spacing life / count has no value, so the recipe has to make nothing.
    CreateZar(100, 100, 1000, 20, 0, pack);
    EXPECT_TRUE(Light().empty());
}

TEST_F(LibraryRecipesTest, ACandlePairSharesOneFlame) {
    CreateCandleFire2(100, 200, 800, 0.5f, pack);
    auto under = Alpha(), over = Light();
    ASSERT_EQ(under.size(), 1u);
    ASSERT_EQ(over.size(), 1u);
    // The sway, colour and turn are random but drawn once for the pair; separate draws would pull
    // the two layers of the flame apart.
    EXPECT_EQ(under[0]->mx1, over[0]->mx1);
    EXPECT_EQ(under[0]->r1, over[0]->r1);
    EXPECT_EQ(under[0]->rot2, over[0]->rot2);
    // The alpha layer gets half the opacity of the light one.
    EXPECT_EQ(under[0]->a1, 0.25f);
    EXPECT_EQ(over[0]->a1, 0.5f);
    EXPECT_EQ(over[0]->y2, 168.0f);
    EXPECT_EQ(over[0]->isUsingBothPoints, 1);
    EXPECT_NEAR(over[0]->mx1 - 100, 100 - over[0]->mx2, 1.0f);  // swaying one way, then the other
}

// ---- Smokes, gunfire and power bursts ----

TEST_F(LibraryRecipesTest, CountedRecipesMakeNothingForACountBelowOne) {
    // The wrappers put the count in one place for all recipes, since CreateCrossFireDir takes it
    // earlier in its list than the smokes do.
    const std::vector<std::function<void(int)>> recipes = {
        [&](int n) { CreateGreenSmoke(0, 0, 50, 0, 1000, 10, n, pack); },
        [&](int n) { CreateCigarSmoke(0, 0, 50, 0, 1000, 10, n, pack); },
        [&](int n) { CreateCigarSmoke2(0, 0, 50, 50, 1000, 10, n, pack); },
        [&](int n) { CreateCigarSmoke3(0, 0, 50, 0, 1000, 10, n, pack); },
        [&](int n) { CreateCigarSmoke4(0, 0, 50, 0, 1000, 10, n, pack); },
        [&](int n) { CreateBlackSmoke(0, 0, 50, 1000, 10, n, pack); },
        [&](int n) { CreateCrossFireDir(0, 0, 0, 100, 1000, n, 10, pack); },
    };
    for (size_t k = 0; k < recipes.size(); ++k) {
        pack->Clear();
        recipes[k](0);
        recipes[k](-3);
        EXPECT_TRUE(All().empty()) << k;
        recipes[k](3);
        // Some of these recipes fill the light pool and others the alpha pool, so both are
        // counted. The call with 3 also shows that the zeros above are due to the count and not to
        // arguments that never make anything.
        EXPECT_EQ(All().size(), 3u) << k;
    }
}

TEST_F(LibraryRecipesTest, RisingSmokesRiseFadeInAndBackAndTheCigarIsBlownLeft) {
    CreateCigarSmoke4(1000, 500, 100, 0, 2000, 50, 20, pack);
    for (const auto& p : Alpha()) {
        EXPECT_GE(p->x2, 500.0f);
        EXPECT_LE(p->x2, 550.0f);
        // The start height varies by up to 3 around 500 and the rise runs from 100 to 115, which
        // bounds the end between 382 and 403.
        EXPECT_LE(p->y2, 503 - 100.0f);
        EXPECT_GE(p->y2, 497 - 115.0f);
        EXPECT_EQ(p->isAlphaBack, 1);
        EXPECT_EQ(p->a2, 0.25f);
        EXPECT_GE(p->r1, 50.0f);
        EXPECT_LE(p->r1, 150.0f);
        EXPECT_GE(p->rot2, 360.0f);
        EXPECT_LE(p->startTime, 50);
    }
    pack->Clear();
    CreateGreenSmoke(0, 0, 100, 0, 2000, 50, 5, pack);
    ASSERT_EQ(Light().size(), 5u);
    EXPECT_EQ(Light()[0]->r1, 0.0f);

    pack->Clear();
    for (int k = 0; k < 50; ++k) CreateGreenSmoke2(200, 200, pack);
    for (const auto& p : Light()) EXPECT_LE(p->y2, 201.0f);  // the end lies at or above the centre
}

TEST_F(LibraryRecipesTest, GunFireFansUpToTheDirectionAndRingsAllRound) {
    CreateGunFire(100, 100, 37.5f, 1, 300, pack);
    auto flash = Light();
    // Eight tongues come first, in slots 0 to 7, followed by a ring of 30.
    ASSERT_EQ(flash.size(), 38u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(flash[i]->rot1, -2.0f + static_cast<float>(5 * (i + 1)) - 90) << i;  // 3, 8, ... 38
    for (int j = 0; j < 30; ++j) {
        // Thirty steps of 12 degrees close the circle, from 12 up to 360.
        EXPECT_EQ(flash[8 + j]->rot1, 12.0f * static_cast<float>(j + 1) - 90);
        // The ring outlives the given 300 ms by a fifth.
        EXPECT_EQ(flash[8 + j]->lifeTime, 360);
        EXPECT_EQ(flash[8 + j]->a1, 0.02f);
    }
    // The tongue's start colour: 0.7 in single precision lies just below 0.7.
    bool seen = false;
    // The colour is random, so the recipe is fired up to 200 times until a tongue starts with a
    // red of exactly 230, the value for which rounding matters.
    for (int k = 0; k < 200 && !seen; ++k) {
        pack->Clear();
        CreateGunFire(0, 0, 0, 1, 300, pack);
        for (int i = 0; i < 8; ++i) {
            const auto& p = pack->lightBlend_particles[i];
            if (p->r1 == 230.0f) {
                // 230 * 0.7f is about 160.999997, which truncates to 160. Computed purely in float
                // the product would round to 161, so the type used in between matters.
                EXPECT_EQ(p->g1, 160.0f);
                EXPECT_EQ(p->b1, 115.0f);
                seen = true;
            }
        }
    }
    // Without this the test would pass with no colour checked if 230 never came up.
    EXPECT_TRUE(seen);
}

TEST_F(LibraryRecipesTest, ACrossFireOfLengthZeroSwingsToBothSidesAndBack) {
    CreateCrossFireDir(200, 200, 0, 0, 800, 20, 0, pack);
    for (const auto& p : Light()) {
        EXPECT_EQ(p->x2, p->x1);
        EXPECT_EQ(p->y2, p->y1);
        // The direction is 0 degrees, so the sideways swing lies along y, measured from the start
        // for both control points.
        const float side1 = p->my1 - p->y1, side2 = p->my2 - p->y1;
        EXPECT_GE(std::abs(side1), 19.0f);
        EXPECT_LE(std::abs(side1), 31.0f);
        // A negative product means that the two control points lie on opposite sides.
        EXPECT_LT(side1 * side2, 0.0f);
        EXPECT_EQ(p->isAlphaSin, 1);
        EXPECT_EQ(p->isUsingBothPoints, 1);
    }
}

TEST_F(LibraryRecipesTest, PowerGatheringsAre72RaysShrinkingIn) {
    CreateSummitPower(100, 100, 10, 20, 30, pack);
    auto rays = Light();
    ASSERT_EQ(rays.size(), 72u);
    // 72 rays in steps of 5 degrees cover the circle once, in the order of their slots.
    for (int k = 0; k < 72; ++k) {
        EXPECT_EQ(rays[k]->posRotX1, 5.0f * static_cast<float>(k));
        EXPECT_EQ(rays[k]->rot1, 5.0f * static_cast<float>(k) - 90);
        EXPECT_EQ(rays[k]->rot2, rays[k]->rot1);
        EXPECT_EQ(rays[k]->w1, 1.0f);
        // The distance from the centre goes from 1 to 0, so a ray stays practically in place and
        // the shrinking comes from its scale.
        EXPECT_EQ(rays[k]->w2, 0.0f);
        EXPECT_EQ(rays[k]->sy1, 6.0f);
        EXPECT_LE(rays[k]->startTime, 666);
        EXPECT_LE(rays[k]->r2, 255.0f);
    }
    pack->Clear();
    CreateSummitPower2(100, 100, 10, 20, 30, pack);
    // A fifth of the length of 6 that CreateSummitPower gives its rays.
    EXPECT_FLOAT_EQ(Light()[0]->sy1, 1.2f);
    EXPECT_EQ(Light()[0]->lifeTime, 1000);
}

TEST_F(LibraryRecipesTest, MegaBoomsBurstThenSmoke) {
    CreateMegaBoom2(400, 300, pack);
    int rays = 0;
    for (const auto& p : Light()) rays += p->n == 7 ? 1 : 0;
    EXPECT_EQ(rays, 2);  // its ray ring has a step of 180
    // Each 330 is what a three-ring burst makes for a count of 180: 180 + 90 + 60. The ray ring
    // adds its two in between.
    EXPECT_EQ(Light().size(), 330u + 2u + 330u);
    auto smoke = Alpha();
    ASSERT_EQ(smoke.size(), 161u);
    EXPECT_EQ(smoke[160]->startTime, 480);
    EXPECT_EQ(smoke[0]->lifeTime, 4000);
    EXPECT_EQ(smoke[0]->mx1, smoke[0]->x2);  // slowing to a stop

    auto full = CreateEngParticlePackage(10);
    Fill(full, EngAlphaBlend);
    CreateMegaBoomReverse(0, 0, full);
    for (const auto& p : full->alphaBlend_particles) EXPECT_EQ(p->isAlphaBack, 0);
    // The light pool was left empty, so 10 also shows that the recipe put nothing there when its
    // smokes found no room.
    EXPECT_EQ(full->CountInUse(), 10);
}

TEST_F(LibraryRecipesTest, AStarShowerFillsWhicheverPoolHasRoom) {
    auto half = CreateEngParticlePackage(150);
    Fill(half, EngAlphaBlend);
    CreateStarBoom(300, 300, half);
    auto stars = InUse(half->lightBlend_particles);
    // The light pool has 150 free slots but gets 100 stars, so the stars meant for the full alpha
    // pool are dropped and not moved across.
    ASSERT_EQ(stars.size(), 100u);
    for (const auto& p : stars) {
        EXPECT_EQ(p->n, 13);
        // The stars end at least 450 below their start at 300, though the control point first
        // takes them above it.
        EXPECT_GE(p->y2, 750.0f);
        EXPECT_LT(p->my1, 300.0f);  // up first
    }
}

}  // namespace
