/*
 * Drives an object's animator with a replaced clock and a fixed frame step, then checks the look
 * and the reports that come out. The fixture builds one hero whose animator holds a single
 * animation, Walk, with a track that makes x a hundred times the applied position. Frames move an
 * animation on, while the clock settles when a delayed start is over, so tests can vary one
 * without the other. Later tests attach sub-objects and check that the tree of sub-animations
 * follows the object tree through moves, removal, saving, loading and copying.
 */
#include "engine/screen/AppAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/screen/GameObject.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"
#include "platform/Clock.h"
#include "support/ClockedTest.h"

namespace {

using testsupport::g_now;
using testsupport::Now;

// x runs 0 -> 100 over the animation.
TTrackPtr TrackX() { return CreateAppTrack({CreateDim(0, 0, 10, 10, 0), CreateDim(100, 0, 10, 10, 1)}); }
// The last argument of CreateRGB is the key's position, so the colour runs from opaque black at 0
// to 200, 100, 50 at half alpha at 1.
TGradientPtr Fade() {
    auto g = std::make_shared<TGradient>();
    g->PutIn(CreateRGB(0, 0, 0, 1.0f, 0.0f));
    g->PutIn(CreateRGB(200, 100, 50, 0.5f, 1.0f));
    return g;
}
// The keys give scale x, scale y, rotation and position, so the end look is scale 2 by 3 turned by
// 90 degrees.
TTransformPtr Grow() { return CreateTransform({CreateTFR(1, 1, 0, 0), CreateTFR(2, 3, 90, 1)}); }

TGameObjectPtr MakeObject(const std::string& name) {
    auto obj = std::make_shared<TGameObject>();
    obj->name = name;
    return obj;
}

// The fixture holds the hero for the whole test because the animator and the animations are handed
// its raw pointer.
class AnimatorTest : public ::testing::Test {
protected:
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::Unwatched};
    // The clock is replaced and read once before the objects are made, so they start from time 0
    // and not from the real time.
    void SetUp() override {
        ResetAppTime();
        g_now = 0;
        SetClockSource(&Now);
        UpdateAppMillisecs();
        // With delta at 1 a frame counts as one sixtieth of a second: a 500 ms animation moves by
        // 1/30 per frame and ends after 30 frames.
        delta = 1.0f;
        reports.Start();

        hero = MakeObject("Hero");
        animator = CreateAppAnimator(hero.get());
        walk = CreateAppObjAnim("Walk", hero.get());
        walk->Track = TrackX();
        // Walk is the first animation added and therefore has index 0, which the index and default
        // tests rely on.
        animator->AddAnim(walk);
    }
    // The clock source and the app time are shared by the whole process, so they are put back for
    // the tests that follow.
    void TearDown() override {
        reports.Stop();
        ResetClock();
        ResetAppTime();
    }
    // Setting g_now is not enough by itself; the app time takes over the new value in
    // UpdateAppMillisecs.
    void SetClock(int32_t ms) {
        g_now = ms;
        UpdateAppMillisecs();
    }
    // Runs frames without touching the clock, so a pending delay does not run out however many
    // frames pass.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) hero->UpdateComponents();
    }

    TGameObjectPtr hero;
    TAppObjAnimatorPtr animator;
    TAppObjAnimPtr walk;
};

}  // namespace

TEST_F(AnimatorTest, CreatedAnimatorIsTheObjectsAnimator) {
    EXPECT_EQ(animator->name, "Animator");
    EXPECT_EQ(animator->Obj, hero.get());
    EXPECT_EQ(hero->Comp_Animator, animator);
    EXPECT_EQ(animator->isPlaying(), 0);
}

// Counts the frames until the animation reports its end, then runs five more to show that the end
// look is held and that the animator still counts as playing.
TEST_F(AnimatorTest, RunEndsOnItsFrameInFloatAndHolds) {
    struct Case {
        int time;
        int finishFrame;
    };
    // For 1000 ms the end comes on frame 61 and not 60, because sixty float steps of 1/60 have not
    // quite reached 1. The steps of 1/30 and 1/15 arrive on the expected frames 30 and 15.
    for (const Case c : {Case{1000, 61}, Case{500, 30}, Case{250, 15}}) {
        SCOPED_TRACE(c.time);
        animator->Animation_Play("Walk", c.time, 0, 0.0f, 0, 1);
        int frame = 0;
        // The cap of 1000 frames turns an animation that never ends into a failed comparison
        // instead of a hung test.
        while (animator->Animation_Finished() == 0 && frame < 1000) {
            Frames(1);
            ++frame;
        }
        EXPECT_EQ(frame, c.finishFrame);
        Frames(5);
        EXPECT_EQ(animator->GetAnimPer(), 1.0f);
        EXPECT_EQ(animator->isPlaying(), 1);
        EXPECT_FLOAT_EQ(hero->GetX(), 100.0f);
        EXPECT_EQ(hero->CurrState, walk->State);
    }
}

// The third argument of Animation_Play turns looping on. Reaching the end sets the position back
// to exactly 0, without carrying over any remainder.
TEST_F(AnimatorTest, LoopWrapsToZeroAndNeverFinishes) {
    animator->Animation_Play("Walk", 250, 1, 0.0f, 0, 0);
    // At 250 ms a frame is 1/15, so 14 frames give about 0.933 and the next one wraps.
    Frames(14);
    EXPECT_GT(animator->GetAnimPer(), 0.9f);
    Frames(1);
    EXPECT_EQ(animator->GetAnimPer(), 0.0f);
    EXPECT_FLOAT_EQ(hero->GetX(), 0.0f);
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        EXPECT_EQ(animator->Animation_Finished(), 0);
    }
}

// The last argument of Animation_Play eases the applied position by a quarter sine wave, while
// GetAnimPer goes on returning the plain one.
TEST_F(AnimatorTest, SineEasingAppliesEasedPositionOnly) {
    struct Case {
        int sinus;
        float per;
        float x;
    };
    // At 0.5 the eased position is sin(45 degrees), about 0.7071, which puts x at 70.71 where the
    // unbent run gives 50. Both ends are the same with and without easing.
    for (const Case c :
         {Case{1, 0.5f, 70.7106781f}, Case{0, 0.5f, 50.0f}, Case{1, 1.0f, 100.0f}, Case{1, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.sinus);
        animator->Animation_Play("Walk", 1000, 0, 0.0f, 0, c.sinus);
        // Paused, so that the frame below applies the position just set instead of first moving
        // past it.
        animator->Animation_Pause();
        animator->SetAnimPer(c.per);
        Frames(1);
        EXPECT_NEAR(hero->GetX(), c.x, 1e-3f);
        EXPECT_EQ(animator->GetAnimPer(), c.per);
    }
}

// The delay is measured on the clock: started at 1000 with 500 ms to wait, the animation stands
// still up to 1499 and moves from 1500 on.
TEST_F(AnimatorTest, DelayShowsFirstLookAndStartsFromStartPosition) {
    // A place off the track, so that the jump to x = 0 inside Animation_Play can be seen.
    hero->SetX(-50);
    SetClock(1000);
    animator->Animation_Play("Walk", 1000, 0, 0.5f, 500, 0);
    EXPECT_FLOAT_EQ(hero->GetX(), 0.0f);  // applied at 0 at once
    for (int ms : {1000, 1200, 1499}) {
        SetClock(ms);
        Frames(1);
        EXPECT_EQ(animator->GetAnimPer(), 0.0f);
        EXPECT_FLOAT_EQ(hero->GetX(), 0.0f);
    }
    SetClock(1500);
    Frames(1);
    // The frame that finds the delay over already takes a step, so the position is the start
    // position 0.5 plus 1/60.
    EXPECT_NEAR(animator->GetAnimPer(), 0.5f + 1.0f / 60.0f, 1e-6f);
}

// Stopping sets the position back to 0 but keeps the animation current, so isPlaying gives 0 while
// isPlayingAnim still answers 1 for Walk.
TEST_F(AnimatorTest, StopRewindsAndHoldsFirstLook) {
    animator->Animation_Play("Walk", 1000, 0, 0.0f, 0, 0);
    // Thirty frames of a 1000 ms run bring x to about 50, well away from the first look.
    Frames(30);
    EXPECT_GT(hero->GetX(), 40.0f);
    animator->Animation_Stop();
    EXPECT_EQ(animator->isPlaying(), 0);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(hero->GetX(), 0.0f);
        EXPECT_EQ(animator->GetAnimPer(), 0.0f);
    }
    EXPECT_EQ(animator->isPlayingAnim("Walk"), 1);
}

TEST_F(AnimatorTest, PauseHoldsAndContinueResumesWhereItStopped) {
    animator->Animation_Play("Walk", 1000, 0, 0.0f, 0, 0);
    Frames(10);
    const float held = animator->GetAnimPer();
    animator->Animation_Pause();
    Frames(50);
    EXPECT_EQ(animator->GetAnimPer(), held);
    EXPECT_NEAR(hero->GetX(), held * 100.0f, 1e-3f);
    animator->Animation_Continue();
    Frames(1);
    // Ten frames before the pause and one after it make 11/60; the 50 paused frames add nothing.
    EXPECT_NEAR(animator->GetAnimPer(), 11.0f / 60.0f, 1e-6f);
}

// Each way of starting an animation names its own method in its report. Lookup by name minds the
// case, so 'walk' misses Walk, and the object's name is printed in capitals.
TEST_F(AnimatorTest, FailedLookupsReportExactLinesAndLeaveNothingPlaying) {
    auto other = CreateAppObjAnim("Jump", hero.get());
    other->id = 7;
    other->Track = TrackX();
    // Walk and Jump take the indexes 0 and 1, which makes 2 the first index past the end.
    animator->AddAnim(other);
    const std::string head = "ERROR ( File: AppAnimator  Code: TAppObjAnimator::";
    struct Case {
        std::function<void()> play;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[&] { animator->Animation_Play("walk", 500, 0, 0, 0, 1); },
         head + "Animation_Play ) Couldn't find animation (NAME): 'walk' for object: 'HERO'!"},
        {[&] { animator->Animation_PlayInd(2, 500, 0, 0, 0, 1); },
         head + "Animation_PlayInd ) Couldn't find animation (INDEX): '2' for object: 'HERO'!"},
        {[&] { animator->Animation_PlayInd(-1, 500, 0, 0, 0, 1); },
         head + "Animation_PlayInd ) Couldn't find animation (INDEX): '-1' for object: 'HERO'!"},
        {[&] { animator->Animation_PlayId(3, 500, 0, 0, 0, 1); },
         head + "Animation_PlayId ) Couldn't find animation (INDEX): '3' for object: 'HERO'!"},
        {[&] { animator->Animation_PlayAnim(nullptr, 500, 0, 0, 0, 1); },
         head + "Animation_PlayAnim ) Trying to play NULL animation, for object 'HERO'!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Giving each case a current animation shows that the report does not depend on the
        // animator being idle.
        animator->Animation_PlayId(7, 500, 0, 0.0f, 0, 0);  // something current first
        Frames(3);
        reports.errors.clear();
        c.play();
        ASSERT_EQ(reports.errors.size(), 1u);
        EXPECT_EQ(reports.errors[0], c.line);
    }
    // A failed lookup leaves no current animation, and updates do nothing.
    animator->Animation_Play("nothing", 500, 0, 0, 0, 1);
    EXPECT_EQ(animator->CurrAnim, nullptr);
    EXPECT_EQ(animator->isPlayingAnim("Jump"), 0);
    Frames(5);
    EXPECT_EQ(animator->GetAnimPer(), 0.0f);
}

// An animation without a track leaves the position to the pushed state, and only the colour is
// animated.
TEST_F(AnimatorTest, AbsentCurvesHoldPushedLookWhileOthersAnimate) {
    hero->SetPosition(30, 40);
    hero->SetRGB(9, 8, 7);
    auto blink = CreateAppObjAnim("Blink", hero.get());
    blink->Gradient = Fade();
    animator->AddAnim(blink);
    animator->Animation_Play("Blink", 1000, 0, 0.0f, 0, 0);
    // A 1000 ms run needs 61 frames to end, so the last gradient key is fully applied here.
    Frames(61);
    EXPECT_FLOAT_EQ(hero->GetX(), 30.0f);
    EXPECT_FLOAT_EQ(hero->GetY(), 40.0f);
    EXPECT_EQ(hero->CurrState->rgb->r, 200);
    EXPECT_FLOAT_EQ(hero->CurrState->rgb->a, 0.5f);
    // Moving the object during a colour-only animation sticks (the position is the pushed one).
    hero->SetX(60);
    Frames(1);
    EXPECT_FLOAT_EQ(hero->GetX(), 60.0f);
    // Switching the track on later never writes into the pushed look.
    blink->Track = TrackX();
    // The run has ended but is still applied on each frame, so the new track shows its end value
    // of 100 at once, while the pushed state keeps the 60 set by hand.
    Frames(1);
    EXPECT_FLOAT_EQ(hero->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(hero->PushedState->dim->x, 60.0f);
}

// A sub-animation has no clock or position of its own: one frame of the animator applies the same
// position to the hero and to the arm.
TEST_F(AnimatorTest, SubObjectsFollowAtSamePosition) {
    auto arm = MakeObject("Arm");
    hero->AddSubObject(arm);
    auto wave = CreateAppObjAnim("Wave", hero.get());
    // SetObject builds one sub-animation for the arm, so the arm has to be attached before this
    // call.
    wave->SetObject(hero.get());
    ASSERT_EQ(wave->SubObjectsAnims.size(), 1u);
    wave->SubObjectsAnims[0]->Transform = Grow();
    animator->AddAnim(wave);
    animator->Animation_Play("Wave", 500, 0, 0.0f, 0, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(arm->CurrState->tfr->sx, 2.0f);
    EXPECT_FLOAT_EQ(arm->CurrState->tfr->Rotation, 90.0f);
    EXPECT_EQ(wave->GetSubAnimByObject(hero.get()), wave);
    EXPECT_EQ(wave->GetSubAnimByObject(arm.get()), wave->SubObjectsAnims[0]);
}

// CheckReliance brings the sub-animations in line with the object tree: objects still in the tree
// keep theirs, new ones get one under the animation's name, and those of dropped objects are
// freed.
TEST_F(AnimatorTest, CheckRelianceFollowsTheTree) {
    auto a = MakeObject("A");
    auto b = MakeObject("B");
    hero->AddSubObject(a);
    hero->AddSubObject(b);
    auto anim = CreateAppObjAnim("Tree", hero.get());
    anim->SetObject(hero.get());
    // These shared pointers keep the sub-animations alive after they leave the list, so their
    // state can still be checked.
    auto subA = anim->GetSubAnimByObject(a.get());
    auto subB = anim->GetSubAnimByObject(b.get());
    subA->Track = TrackX();

    // b moves below a (keeps its animation), a new child c appears, then a is dropped.
    hero->RemoveSubObject(b.get());
    a->AddSubObject(b);
    auto c = MakeObject("C");
    hero->AddSubObject(c);
    anim->CheckReliance();
    EXPECT_NE(std::find(anim->SubObjectsAnims.begin(), anim->SubObjectsAnims.end(), subB), anim->SubObjectsAnims.end());
    ASSERT_TRUE(anim->GetSubAnimByObject(c.get()));
    EXPECT_EQ(anim->GetSubAnimByObject(c.get())->name, "Tree");

    hero->RemoveSubObject(a.get());
    anim->CheckReliance();
    EXPECT_EQ(anim->GetSubAnimByObject(a.get()), nullptr);
    EXPECT_EQ(subA->Track, nullptr);  // freed
    // Only c is left, since b went out of the tree together with its new parent a.
    ASSERT_EQ(anim->SubObjectsAnims.size(), 1u);

    // A sub-animation whose object is gone for good is never applied.
    auto d = MakeObject("D");
    hero->AddSubObject(d);
    anim->CheckReliance();
    auto subD = anim->GetSubAnimByObject(d.get());
    hero->RemoveSubObject(d.get());
    d.reset();
    EXPECT_EQ(subD->Target(), nullptr);
    // Passes by not crashing: the sub-animation of d is still listed, but its target is gone and
    // must be skipped.
    anim->Update(0.5f);
}

// Saves a chain of four objects with a curve at each level, loads it, and saves it again; equal
// texts show that nothing was lost or reordered on the way.
TEST_F(AnimatorTest, NestedAnimationsSurviveSaveAndLoadAtEveryDepth) {
    auto arm = MakeObject("Arm");
    auto hand = MakeObject("Hand");
    auto finger = MakeObject("Finger");
    hero->AddSubObject(arm);
    arm->AddSubObject(hand);
    hand->AddSubObject(finger);
    auto wave = CreateAppObjAnim("Wave", hero.get());
    wave->id = 4;
    wave->Track = TrackX();
    wave->SetObject(hero.get());
    // Called from the top down, because each deeper call goes through the entry of the level
    // above.
    wave->CheckReliance();
    wave->SubObjectsAnims[0]->CheckReliance();
    wave->SubObjectsAnims[0]->SubObjectsAnims[0]->CheckReliance();
    wave->GetSubAnimByObject(arm.get())->Gradient = Fade();
    wave->GetSubAnimByObject(hand.get())->Transform = Grow();
    wave->GetSubAnimByObject(finger.get())->Track = TrackX();
    animator->RemoveAnim(walk);
    animator->AddAnim(wave);
    animator->DefaultAnim = 1;
    animator->DefaultAnimTime = 800;

    auto root = CreateBlockFile("root");
    hero->Save(root);
    const std::string text = BlockFileToText(root);

    TGameObjectPtr loaded = LoadGameObject(GetBlockFile(ParseBlockFileText(text, "root"), "GameObject"), nullptr, "");
    ASSERT_TRUE(loaded);
    auto loadedAnimator = loaded->GetComponent_Animator();
    ASSERT_TRUE(loadedAnimator);
    EXPECT_EQ(loadedAnimator->DefaultAnim, 1);
    EXPECT_EQ(loadedAnimator->DefaultAnimTime, 800);
    auto anim = loadedAnimator->GetAnimByName("Wave");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->id, 4);
    auto lArm = loaded->FindObject("Arm");
    auto lHand = loaded->FindObject("Hand");
    auto lFinger = loaded->FindObject("Finger");
    ASSERT_TRUE(lFinger);
    auto subArm = anim->GetSubAnimByObject(lArm.get());
    auto subHand = anim->GetSubAnimByObject(lHand.get());
    auto subFinger = anim->GetSubAnimByObject(lFinger.get());
    ASSERT_TRUE(subArm && subHand && subFinger);
    EXPECT_TRUE(subArm->Gradient);
    EXPECT_TRUE(subHand->Transform);
    ASSERT_TRUE(subFinger->Track);
    EXPECT_EQ(subFinger->Track->ToString(), TrackX()->ToString());

    auto again = CreateBlockFile("root");
    loaded->Save(again);
    // The second text covers the fields that are not compared one by one above.
    EXPECT_EQ(BlockFileToText(again), text);
}

// An animator without animations still writes its ANIMS block, and the default index and time
// share one entry. Loading from the same block gives them back.
TEST_F(AnimatorTest, EmptyAnimatorSavesDefaultsAndEmptyList) {
    auto block = CreateBlockFile("Component");
    auto empty = std::make_shared<TAppObjAnimator>();
    empty->name = "Animator";
    empty->DefaultAnim = 2;
    empty->DefaultAnimTime = 300;
    empty->Save(block);
    EXPECT_EQ(BlockFileToText(block), "Type = 0\nName = \"Animator\"\nDefaultAnim = 2, 300\nANIMS{\n}\n");
    auto back = LoadAppComponent(hero.get(), block, nullptr);
    auto loaded = std::dynamic_pointer_cast<TAppObjAnimator>(back);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Anims.empty());
    EXPECT_EQ(loaded->DefaultAnim, 2);
    EXPECT_EQ(loaded->DefaultAnimTime, 300);
    EXPECT_EQ(loaded->name, "Animator");
}

// The copy gets its own animations and tracks, bound to the copied objects, so playing on the copy
// must leave the hero and its arm where they are.
TEST_F(AnimatorTest, CopiedObjectsAnimationsDriveTheCopy) {
    auto arm = MakeObject("Arm");
    hero->AddSubObject(arm);
    walk->SetObject(hero.get());
    walk->SubObjectsAnims[0]->Track = TrackX();
    animator->DefaultAnim = 0;
    // The original is playing and has a default animation, yet the copy starts out idle with no
    // current animation.
    animator->Animation_Play("Walk", 500, 0, 0.0f, 0, 0);

    TGameObjectPtr copy = hero->Copy();
    auto copied = copy->GetComponent_Animator();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->isPlaying(), 0);
    EXPECT_EQ(copied->CurrAnim, nullptr);
    auto copiedWalk = copied->GetAnimByName("Walk");
    ASSERT_TRUE(copiedWalk);
    EXPECT_NE(copiedWalk, walk);
    EXPECT_NE(copiedWalk->Track, walk->Track);
    EXPECT_EQ(copiedWalk->GameObject, copy.get());

    const float heroX = hero->GetX();
    const float armX = arm->GetX();
    copied->Animation_Play("Walk", 500, 0, 0.0f, 0, 0);
    // Thirty frames are the full 500 ms, so both copied objects end at x = 100 while the originals
    // get no frame.
    for (int i = 0; i < 30; ++i) copy->UpdateComponents();
    auto copiedArm = copy->FindObject("Arm");
    EXPECT_FLOAT_EQ(copy->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(copiedArm->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(hero->GetX(), heroX);
    EXPECT_FLOAT_EQ(arm->GetX(), armX);
}

// A sub-animation carries the name of the animation, not that of its object, and its lines are
// indented by one more tab.
TEST_F(AnimatorTest, AnimationDebugText) {
    auto arm = MakeObject("Arm");
    hero->AddSubObject(arm);
    walk->SetObject(hero.get());
    EXPECT_EQ(walk->ToString(),
              "==== ANIM: Walk ====\nANIM NAME: Walk\nSubObjects: 1\n>>> Sub Anim Objects: \n"
              "\tANIM NAME: Walk\n\tSubObjects: 0\n\t>>> Sub Anim Objects: \n");
}
