// Packages and their two pools: which slot a creation gets, full pools, clearing, counting,
// and sub-particles taking over slots when their parent dies.
#include "game/effects/EngParticle.h"

#include <utility>

#include "EffectsTestSupport.h"

namespace {

using effectstest::MakeLine;

// Checks how a package hands out, frees and reuses the slots of its two pools, one per blend. A
// creation takes the lowest free slot of its blend's pool, and a slot is made only when the scan
// first reaches it. Particles end during draw, so the tests set the clock and then draw before
// they look at slots, Counter or CountInUse. When a particle with a sub-particle ends, that same
// draw places the sub-particle in a slot and starts its time. BasicPackage stands in when no
// package is given, and it too may be absent.
class PackageTest : public effectstest::EffectsFixture {};

TEST_F(PackageTest, CreatesBothPoolsOfFreeParticlesEachMadeWhenItsSlotIsFirstReached) {
    auto pack = CreateEngParticlePackage(4);
    EXPECT_EQ(pack->Max_Particles, 4);
    EXPECT_EQ(pack->alphaBlend_particles.Max(), 4);
    EXPECT_EQ(pack->lightBlend_particles.Max(), 4);
    EXPECT_TRUE(pack->alphaBlend_particles.empty());
    EXPECT_TRUE(pack->lightBlend_particles.empty());
    EXPECT_EQ(pack->CountInUse(), 0);
    EXPECT_EQ(pack->PackageAlpha, 1.0f);

    // A scan reaches a slot past the made ones only when every made one is in use.
    auto first = pack->GetMyFreeParticle(EngLightBlend);
    ASSERT_TRUE(first);
    EXPECT_EQ(pack->lightBlend_particles.size(), 1u);
    // The particle was handed out but not put to use, so the scan stops at it again and makes no
    // second one.
    EXPECT_EQ(pack->GetMyFreeParticle(EngLightBlend), first);
    EXPECT_EQ(pack->lightBlend_particles.size(), 1u);
    // The first of these four uses the slot made above and the other three make theirs, which
    // brings the pool exactly to its limit.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(MakeLine(pack, EngLightBlend, 0, 1000));
    EXPECT_EQ(pack->lightBlend_particles[0], first);
    EXPECT_EQ(pack->lightBlend_particles.size(), 4u);
    EXPECT_TRUE(pack->alphaBlend_particles.empty());

    auto empty = CreateEngParticlePackage(0);
    // With a limit of 0 there is no slot to make, so the scan ends at once with null.
    EXPECT_EQ(GetFreeParticle(empty, EngLightBlend), nullptr);
    empty->draw();
    EXPECT_EQ(empty->Counter, 0);
}

TEST_F(PackageTest, CreationsTakeTheLowestFreeSlotOfTheirBlendsPool) {
    auto pack = CreateEngParticlePackage(8);
    auto a = MakeLine(pack, EngLightBlend, 0, 1000);
    auto b = MakeLine(pack, EngLightBlend, 0, 1000);
    auto c = MakeLine(pack, EngAlphaBlend, 0, 1000);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pack->lightBlend_particles[0], a);
    EXPECT_EQ(pack->lightBlend_particles[1], b);
    EXPECT_EQ(pack->alphaBlend_particles[0], c);
    EXPECT_EQ(b->myPackageIndex, 1);
    EXPECT_EQ(b->package, pack.get());

    // The scan does not mark: two scans without a creation give the same particle.
    EXPECT_EQ(pack->GetMyFreeParticle(EngLightBlend), pack->GetMyFreeParticle(EngLightBlend));
    // Other blends have no pool.
    EXPECT_EQ(pack->GetMyFreeParticle(1), nullptr);
    // MakeLine passes the missing pool on as null and does not fall back to one of the two.
    EXPECT_EQ(MakeLine(pack, 5, 0, 1000), nullptr);
}

TEST_F(PackageTest, AFullPoolGivesNothingWhileTheOtherPoolStillGives) {
    auto pack = CreateEngParticlePackage(3);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(MakeLine(pack, EngLightBlend, 0, 1000));
    EXPECT_EQ(MakeLine(pack, EngLightBlend, 0, 1000), nullptr);
    auto alpha = MakeLine(pack, EngAlphaBlend, 0, 1000);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->myPackageIndex, 0);
    // Three light particles and one alpha: the limit of 3 holds for each pool, not for the
    // package.
    EXPECT_EQ(pack->CountInUse(), 4);
}

TEST_F(PackageTest, ASlotFreedByADeathIsTheNextOneTaken) {
    auto pack = CreateEngParticlePackage(8);
    // Only slot 5 has a short life, so after the draw at 100 ms it is the single gap in a full
    // pool.
    for (int k = 0; k < 8; ++k) MakeLine(pack, EngLightBlend, 0, k == 5 ? 100 : 5000);
    SetNow(100);
    pack->draw();  // slot 5 ends its life here
    EXPECT_FALSE(pack->lightBlend_particles[5]->isOnUse);
    auto next = MakeLine(pack, EngLightBlend, 0, 1000);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->myPackageIndex, 5);
}

TEST_F(PackageTest, CounterCountsOnlyParticlesWhoseStartHasCome) {
    auto pack = CreateEngParticlePackage(8);
    MakeLine(pack, EngLightBlend, 0, 1000);
    MakeLine(pack, EngAlphaBlend, 0, 1000);
    MakeLine(pack, EngLightBlend, 500, 1000);
    SetNow(100);
    pack->draw();
    // The third particle is in use from its creation but starts at 500 ms, so Counter leaves it
    // out where CountInUse would include it.
    EXPECT_EQ(pack->Counter, 2);
    SetNow(600);
    pack->draw();
    EXPECT_EQ(pack->Counter, 3);

    pack->Clear();
    EXPECT_EQ(pack->CountInUse(), 0);
    // Counter is worked out by draw, so it is read only after a fresh one.
    pack->draw();
    EXPECT_EQ(pack->Counter, 0);
}

TEST_F(PackageTest, NullPackagesMeanTheBasicPackage) {
    auto p = MakeLine(nullptr, EngLightBlend, 0, 1000);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->package, BasicPackage.get());
    EXPECT_EQ(BasicPackage->CountInUse(), 1);
    ClearParticles(nullptr);
    EXPECT_EQ(BasicPackage->CountInUse(), 0);

    // Without a basic package, effects given no package make nothing and nothing fails.
    BasicPackage.reset();
    EXPECT_EQ(MakeLine(nullptr, EngLightBlend, 0, 1000), nullptr);
    DrawEngPackage(nullptr);
    ClearParticles(nullptr);
}

TEST_F(PackageTest, MoveInTimeShiftsEveryParticleInUse) {
    auto pack = CreateEngParticlePackage(4);
    auto a = MakeLine(pack, EngAlphaBlend, 0, 1000);
    auto b = MakeLine(pack, EngLightBlend, 200, 500);
    // The shift is a share of each particle's own life: half of 1000 moves the first by 500, half
    // of 500 moves the second by 250.
    pack->MoveInTime(0.5f);
    // Each one's start and end.
    EXPECT_EQ(std::pair(a->startTime, a->endTime), std::pair(500, 1500));
    EXPECT_EQ(std::pair(b->startTime, b->endTime), std::pair(450, 950));
}

TEST_F(PackageTest, FreeEmptiesThePoolsAndLeavesTheList) {
    auto pack = CreateEngParticlePackage(4);
    TEngParticlePackage::allPackages = {pack};
    auto p = MakeLine(pack, EngLightBlend, 0, 1000);
    pack->Free();
    EXPECT_TRUE(pack->lightBlend_particles.empty());
    EXPECT_TRUE(pack->alphaBlend_particles.empty());
    EXPECT_EQ(pack->Max_Particles, 4);
    EXPECT_TRUE(TEngParticlePackage::allPackages.empty());
    // The test still holds the particle after its pool is emptied. Its link to the package is a
    // plain pointer, so Free has to clear it or it could outlive the package.
    EXPECT_EQ(p->package, nullptr);
    pack->draw();
    pack->Clear();
    // Max_Particles is still 4 here, so the limit alone does not tell whether a package can give
    // particles.
    EXPECT_EQ(GetFreeParticle(pack, EngLightBlend), nullptr);
}

// ---- Sub-particles ----

TEST_F(PackageTest, ASubParticleOfTheSameBlendTakesItsParentsSlotAndShowsAfterItsDelay) {
    auto pack = CreateEngParticlePackage(4);
    MakeLine(pack, EngLightBlend, 0, 5000);  // slot 0 stays busy
    // The last argument makes the particle stand alone, outside the pools, so it can be chained to
    // a parent.
    auto sub = MakeLine(nullptr, EngLightBlend, 200, 300, nullptr, 1);
    ASSERT_TRUE(sub);
    EXPECT_EQ(BasicPackage->CountInUse(), 0);  // stand-alone: in no pool
    auto parent = MakeLine(pack, EngLightBlend, 0, 100, sub);
    ASSERT_EQ(parent->myPackageIndex, 1);

    SetNow(100);
    pack->draw();  // the parent's last frame
    EXPECT_EQ(pack->lightBlend_particles[1], sub);
    EXPECT_EQ(sub->myPackageIndex, 1);
    EXPECT_EQ(sub->package, pack.get());
    // The delay of 200 counts from the parent's end at 100, not from the sub-particle's creation:
    // it starts at 300 and, with a life of 300, ends at 600.
    EXPECT_EQ(sub->startTime, 300);
    EXPECT_EQ(sub->endTime, 600);

    SetNow(250);
    pack->draw();
    // The one counted is the long-lived particle in slot 0.
    EXPECT_EQ(pack->Counter, 1);  // the sub-particle still waits
    SetNow(300);
    pack->draw();
    EXPECT_EQ(pack->Counter, 2);
    SetNow(600);
    // The draw at 600 shows the end values a last time and frees the particle, so the count drops
    // only in the draw after it.
    pack->draw();
    SetNow(601);
    pack->draw();
    EXPECT_EQ(pack->Counter, 1);
    EXPECT_FALSE(sub->isOnUse);
}

TEST_F(PackageTest, ASubParticleOfTheOtherBlendNeverEvictsALiveParticle) {
    auto pack = CreateEngParticlePackage(4);
    auto liveLight0 = MakeLine(pack, EngLightBlend, 0, 5000);
    auto liveLight1 = MakeLine(pack, EngLightBlend, 0, 5000);
    MakeLine(pack, EngAlphaBlend, 0, 5000);  // alpha slot 0
    auto sub = MakeLine(nullptr, EngLightBlend, 0, 300, nullptr, 1);
    // Two live light particles and one alpha put the parent at index 1, the very index that is
    // occupied in the light pool. Reusing the number unchecked would overwrite liveLight1.
    auto parent = MakeLine(pack, EngAlphaBlend, 0, 100, sub);
    ASSERT_EQ(parent->myPackageIndex, 1);  // slot 1 of the alpha pool; light slot 1 is live

    SetNow(100);
    pack->draw();
    EXPECT_EQ(pack->lightBlend_particles[0], liveLight0);
    EXPECT_EQ(pack->lightBlend_particles[1], liveLight1);
    EXPECT_TRUE(liveLight1->isOnUse);
    EXPECT_EQ(pack->lightBlend_particles[2], sub);  // the first free light slot
    EXPECT_EQ(sub->myPackageIndex, 2);
    EXPECT_EQ(pack->alphaBlend_particles[1], parent);  // the parent's slot is simply free
    EXPECT_FALSE(parent->isOnUse);
}

TEST_F(PackageTest, ASubParticleOfTheOtherBlendTakesItsParentsSlotNumberBeyondTheSlotsMadeThere) {
    auto pack = CreateEngParticlePackage(4);
    for (int k = 0; k < 2; ++k) MakeLine(pack, EngAlphaBlend, 0, 5000);
    auto sub = MakeLine(nullptr, EngLightBlend, 0, 300, nullptr, 1);
    auto parent = MakeLine(pack, EngAlphaBlend, 0, 100, sub);
    // The parent's number 2 lies past the end of the light pool, in which no slot has been made
    // yet.
    ASSERT_EQ(parent->myPackageIndex, 2);
    EXPECT_TRUE(pack->lightBlend_particles.empty());

    SetNow(100);
    pack->draw();
    // As if every slot had been made: slot 2 of the light pool, the two before it free.
    ASSERT_EQ(pack->lightBlend_particles.size(), 3u);
    EXPECT_EQ(pack->lightBlend_particles[2], sub);
    EXPECT_FALSE(pack->lightBlend_particles[0]->isOnUse);
    // The slots made to fill the gap are ordinary free ones, and the lowest of them goes first.
    EXPECT_EQ(MakeLine(pack, EngLightBlend, 0, 1000)->myPackageIndex, 0);
}

TEST_F(PackageTest, ASubParticleFindingNoFreeSlotIsDropped) {
    auto pack = CreateEngParticlePackage(2);
    auto l0 = MakeLine(pack, EngLightBlend, 0, 5000);
    auto l1 = MakeLine(pack, EngLightBlend, 0, 5000);
    auto sub = MakeLine(nullptr, EngLightBlend, 0, 300, nullptr, 1);
    MakeLine(pack, EngAlphaBlend, 0, 100, sub);
    SetNow(100);
    pack->draw();
    EXPECT_EQ(pack->lightBlend_particles[0], l0);
    EXPECT_EQ(pack->lightBlend_particles[1], l1);
    // Just the two light particles remain: the parent has ended and its sub-particle was not put
    // into the alpha slot it left.
    EXPECT_EQ(pack->CountInUse(), 2);
}

TEST_F(PackageTest, ChainsPassThePackageAlongEachLink) {
    auto pack = CreateEngParticlePackage(2);
    auto third = MakeLine(nullptr, EngAlphaBlend, 0, 100, nullptr, 1);
    // The chain is built from its last link backwards, since a particle takes its successor when
    // it is made.
    auto second = MakeLine(nullptr, EngAlphaBlend, 0, 100, third, 1);
    MakeLine(pack, EngAlphaBlend, 0, 100, second);
    // Each link lives 100 ms and starts when the one before it ends, so every draw ends one link,
    // the third at 300.
    for (int t : {100, 200, 300}) {
        SetNow(t);
        pack->draw();
    }
    EXPECT_EQ(pack->alphaBlend_particles[0], third);
    // The links were made without a package; each must take over its parent's, or the next one
    // would have no pool to go to.
    EXPECT_EQ(third->package, pack.get());
    EXPECT_FALSE(third->isOnUse);
}

TEST_F(PackageTest, AReusedParticleForgetsThePictureOfItsEarlierLife) {
    auto pack = CreateEngParticlePackage(4);
    HintParticleImage = CreateImage(8, 8);
    CreateHintParticle(0, 0, 50, 50, 0, 255, 0, 32, 100, 0, pack);
    ASSERT_EQ(pack->lightBlend_particles[0]->image, HintParticleImage);
    SetNow(100);
    pack->draw();
    // The hint has to be gone before the next creation, or its slot 0 would not be the one reused.
    ASSERT_EQ(pack->CountInUse(), 0);

    CreateBoom3(10, 10, 2, 0, 2000, 180, 255, 100, 0, 1, pack);  // two rays, slots 0 and 1
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(pack->lightBlend_particles[k]->isOnUse);
        // Slot 0 held the hint's picture. If creation did not reset it, the ray would carry that
        // picture along with its own number 7.
        EXPECT_EQ(pack->lightBlend_particles[k]->image, nullptr);
        EXPECT_EQ(pack->lightBlend_particles[k]->n, 7);
    }
}

}  // namespace
