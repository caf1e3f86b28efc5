// Parts of vector animations: each part's transform from its parent's, outlines, building the
// tree, animation selection and the whole-object drawing functions.
#include "engine/media/VectorParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/media/VectorObj.h"
#include "platform/Graphics.h"

namespace {

// The root takes its scale and direction from the current draw state, so a scale left over from
// another test would shift the positions checked here. The reset in TearDown does the same for
// tests that run later.
class VectorPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrawState();
        TAppVectorAnim::ResetGlobals();
    }
    void TearDown() override { ResetDrawState(); }

    // A root at (x, y) under the current draw state.
    static TAppVectorObjPtr RootAt(float x, float y) {
        auto root = CreateEmptyVectorObj();
        // For the root, DrawX and DrawY are input, set by the caller; for the parts below it they
        // are results of Calculate.
        root->DrawX = x;
        root->DrawY = y;
        return root;
    }
    static TAppVectorPtr Child(TAppVector& parent, float dist, float angle) {
        auto v = CreateVector(dist, angle);
        parent.AddVector(v);
        // Makes pose 0 the current one. Positions are worked out from the current pose, so a part
        // without one has no distance or angle to apply.
        v->SetCurrStateInd(0);
        return v;
    }
    // Pose 0 of the part changed by edit and taken again (by the part and its children).
    template <class Edit>
    static void Posed(TAppVector& part, Edit edit) {
        edit(*part.States[0]);
        // Editing the stored pose is not enough by itself; the change counts once the pose has
        // been taken as the current one again.
        part.SetCurrStateInd(0);
    }
};

TEST_F(VectorPartsTest, ChildPositionFollowsParentDirectionAndRootScale) {
    struct Case {
        float scale;
        float rootRotation;  // the draw state's rotation
        float wantX, wantY;
    };
    // y grows downwards, so a child 10 away at 90 degrees lies below the root, at (100, 110).
    // Scale 2 doubles the distance to 20. A root rotation of 90 adds to the angle, giving 180
    // degrees and the point (90, 100).
    for (const Case& c : std::vector<Case>{{1, 0, 100, 110}, {2, 0, 100, 120}, {1, 90, 90, 100}}) {
        SetScale(c.scale, c.scale);
        SetRotation(c.rootRotation);
        auto root = RootAt(100, 100);
        auto child = Child(*root, 10, 90);
        root->Calculate(0);
        EXPECT_NEAR(child->DrawX, c.wantX, 1e-4) << "scale " << c.scale << " rotation " << c.rootRotation;
        EXPECT_NEAR(child->DrawY, c.wantY, 1e-4);
        EXPECT_FLOAT_EQ(child->DrawScaleX, c.scale);
    }
}

TEST_F(VectorPartsTest, DirectionIsInheritedRotationAndScaleAreNot) {
    auto root = RootAt(0, 0);
    auto child = Child(*root, 10, 90);
    Posed(*child, [](TAppVectorState& s) {
        s.Rotation = 45;
        s.ScaleX = 3;
    });
    auto grandchild = Child(*child, 10, 0);
    root->Calculate(0);
    EXPECT_FLOAT_EQ(child->DrawAngle, 90);
    // The child's direction, 90, plus its own Rotation, 45.
    EXPECT_FLOAT_EQ(child->DrawRot, 135);
    EXPECT_FLOAT_EQ(grandchild->DrawAngle, 90);  // the parent's Rotation turns only its graphic
    EXPECT_FLOAT_EQ(grandchild->DrawRot, 90);
    EXPECT_FLOAT_EQ(grandchild->DrawScaleX, 1);  // relative to the root, not the parent
    // Two steps of 10 straight down. The child's ScaleX of 3 does not stretch the distance to its
    // own children.
    EXPECT_NEAR(grandchild->DrawY, 20, 1e-4);
}

TEST_F(VectorPartsTest, AlphaMultipliesDownTheTree) {
    SetAlpha(0.3f);  // the root's alpha is its own pose's alone
    auto root = RootAt(0, 0);
    const auto halfSeen = [](TAppVectorState& s) { s.Alpha = 0.5f; };
    Posed(*root, halfSeen);
    auto child = Child(*root, 5, 0);
    Posed(*child, halfSeen);
    auto grandchild = Child(*child, 5, 0);
    root->Calculate(0);
    EXPECT_FLOAT_EQ(root->DrawAlpha, 0.5f);
    // 0.5 from the root times 0.5 of its own. The grandchild's pose has alpha 1 and so stays at
    // 0.25. Had the 0.3 of the draw state entered, each value would be smaller.
    EXPECT_FLOAT_EQ(child->DrawAlpha, 0.25f);
    EXPECT_FLOAT_EQ(grandchild->DrawAlpha, 0.25f);
}

TEST_F(VectorPartsTest, OutlineCornersOfAGraphic) {
    auto root = RootAt(200.5f, 200.5f);
    auto g = std::make_shared<TAVOImage>();
    g->Width = 100;
    g->Height = 50;
    root->AddImage(g);
    Posed(*root, [](TAppVectorState& s) {
        s.n = 0;
        s.hx = 50;
        s.hy = 25;
    });
    root->Calculate(1);
    ASSERT_TRUE(root->rect);
    // The corners run from the top left to the right and round. With the pivot at 200.5 and the
    // handle at 50, the left edge is 150.5, cut to 150, and the right edge 250.5, cut to 250.
    EXPECT_EQ(root->rect->polyX, (std::array<int32_t, 4>{150, 250, 250, 150}));
    EXPECT_EQ(root->rect->polyY, (std::array<int32_t, 4>{175, 175, 225, 225}));

    // A graphic index outside the table, or an empty slot, has size 0.
    for (int n : {-1, 1, 5}) {
        root->CurrState->n = n;
        EXPECT_EQ(root->GetWidth(), 0) << n;
    }
    // Growing the table from one graphic to two leaves slot 1 empty: a valid index, but with
    // nothing behind it.
    root->ResizeGFX(2);
    root->CurrState->n = 1;
    EXPECT_EQ(root->GetHeight(), 0);
}

TEST_F(VectorPartsTest, BuildingTheTreeKeepsPosesAlignedAndLayersOnTop) {
    auto root = RootAt(0, 0);
    auto a = Child(*root, 1, 0);
    auto b = Child(*a, 1, 0);
    auto c = Child(*root, 1, 0);
    auto d = Child(*c, 1, 0);
    // Each added part goes on top of the parts already in the object: a, b, c and d take layers 1
    // to 4 in the order they were added, whatever their depth in the tree.
    EXPECT_EQ(d->Layer, 4);
    EXPECT_EQ(b->Root, root.get());
    auto e = CreateVector(1, 0);
    // The inner part is attached while e does not belong to an object yet, so its Root has to be
    // filled in later, when e itself joins.
    e->AddVector(CreateVector(2, 0));
    root->AddVector(e);
    EXPECT_EQ(e->Layer, 5);
    EXPECT_EQ(e->vectors[0]->Root, root.get()) << "an added subtree joins the object";

    // Poses are matched across the tree by index, so a pose added or removed on the root has to be
    // added or removed on every part. Otherwise one index would mean different poses in different
    // parts.
    root->AddNewState();
    for (TAppVector* p : {static_cast<TAppVector*>(root.get()), a.get(), b.get(), d.get(), e->vectors[0].get()})
        EXPECT_EQ(p->States.size(), 2u) << p->name;
    root->RemoveState(0);
    EXPECT_EQ(d->States.size(), 1u);

    // Removing a part takes its whole subtree out of the drawing list.
    root->CountPoints(0);
    // Seven are the root, a, b, c, d, e and the part inside e. Removing c takes d along and leaves
    // five, without another call to CountPoints.
    ASSERT_EQ(root->AllVectors.size(), 7u);
    root->RemoveVector(c);
    EXPECT_EQ(root->AllVectors.size(), 5u);
    EXPECT_EQ(c->Root, nullptr);
    EXPECT_EQ(d->Root, nullptr) << "links up the removed subtree are cut";
    // The drawing list holds plain pointers, so a removed part left in it could be reached after
    // its owner had let go of it.
    root->Draw();  // nothing removed is reached
}

TEST_F(VectorPartsTest, AnimationsAreSelectedByExactNameOrIndex) {
    auto root = RootAt(0, 0);
    auto child = Child(*root, 0, 0);
    // Two names that differ in letter case alone show that the lookup is exact.
    for (const char* nm : {"Idle", "walk", "Walk"}) {
        auto anim = CreateVectorAnim(nullptr, nm);
        anim->AddStep(CreateAnimStep(root->GetState(0), 0, 0));
        root->AddAnim(anim);
    }
    ASSERT_EQ(child->anims.size(), 3u);
    root->ReCountAnimsData();  // asked of the root too, it keeps its own list
    ASSERT_EQ(root->anims.size(), 3u);
    EXPECT_EQ(child->anims.size(), 3u);
    EXPECT_EQ(root->GetAnim("Walk"), root->anims[2]);
    EXPECT_EQ(root->GetAnim("WALK"), nullptr);
    EXPECT_EQ(root->SetCurrAnim("Walk", 0.25f), 2);
    EXPECT_EQ(child->CurrAnim, child->anims[2]);
    EXPECT_FLOAT_EQ(child->CurrAnimPer, 0.25f);
    EXPECT_EQ(child->CurrAnim->States[0]->state, child->GetState(0)) << "each part animates its own poses";

    // An unknown name clears the selection in the whole tree, unlike an index out of range below,
    // which keeps the earlier animation and position.
    EXPECT_EQ(root->SetCurrAnim("Missing", 0.5f), 0);
    EXPECT_EQ(child->CurrAnim, nullptr);

    root->SetCurrAnimInd(1, 0.5f);
    EXPECT_EQ(child->CurrAnim, child->anims[1]);
    for (int bad : {-1, 3, 100}) {
        root->SetCurrAnimInd(bad, 0.9f);  // an index outside the list changes nothing
        EXPECT_EQ(child->CurrAnim, child->anims[1]);
        EXPECT_FLOAT_EQ(child->CurrAnimPer, 0.5f);
    }
    EXPECT_EQ(root->GetState(1), nullptr);
}

TEST_F(VectorPartsTest, DrawAVOAnimLeavesEveryPartInItsOwnPose) {
    auto root = RootAt(0, 0);
    auto child = Child(*root, 10, 90);
    root->AddImage(std::make_shared<TAVOImage>());  // a graphic, so that drawing sets the draw state
    child->States[0]->n = 0;
    // Every part gets a second pose copied from its last one. The edits below touch pose 1, while
    // both animation steps use pose 0, so the drawn pose and the restored one can be told apart.
    root->CopyLastState();  // pose 1 everywhere
    child->States[1]->Dist = 30;
    root->States[1]->Rotation = 15;
    auto anim = CreateVectorAnim(nullptr, "Go");
    anim->AddStep(CreateAnimStep(root->GetState(0), 0, 0));
    anim->AddStep(CreateAnimStep(root->GetState(0), 0, 1));
    root->AddAnim(anim);
    root->SetCurrStateInd(1);

    SetRotation(7);
    SetScale(2, 3);
    SetAlpha(0.4f);
    SetColor(10, 20, 30);
    DrawAVOAnim(root, "Go", 0.5f, 50, 60);
    // The direction is the draw state's 7 degrees plus the child's 90, and the distance 10 is
    // stretched by the vertical scale 3, which gives about 89.8. The child's own Dist of 30 would
    // give about 149.3.
    EXPECT_NEAR(child->DrawY, 60 + std::sin(97 * std::numbers::pi / 180) * 10 * 3, 1e-3)
        << "drawn in the animated pose";
    EXPECT_EQ(child->CurrState->Dist, 30) << "the child gets its own pose back, not pose 0";
    EXPECT_EQ(root->CurrState->Rotation, 15);
    EXPECT_EQ(child->CurrAnim, nullptr);

    float sx = 0, sy = 0;
    GetScale(sx, sy);
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    EXPECT_EQ(GetRotation(), 7);
    // Checks both scales in one number: 2 + 3 * 10.
    EXPECT_EQ(sx + sy * 10, 32);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.4f);
    EXPECT_EQ(r + g + b, 60);
}

}  // namespace
