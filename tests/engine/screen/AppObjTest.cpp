// Scene nodes: derivation of the draw transform, draw-state loading and tree operations.
#include <gtest/gtest.h>

#include <array>

#include "engine/screen/AppObj.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/AppState.h"
#include "engine/screen/Collider.h"
#include "engine/screen/GameObject.h"
#include "platform/Graphics.h"

namespace {

// Fills the node's current state and leaves the Draw values alone; those change only once the
// settings are updated.
TGameObjectPtr NodeAt(float x, float y, float sx = 1, float sy = 1, float rot = 0, float a = 1) {
    auto n = std::make_shared<TGameObject>();
    n->CurrState->dim->x = x;
    n->CurrState->dim->y = y;
    n->CurrState->tfr->sx = sx;
    n->CurrState->tfr->sy = sy;
    n->CurrState->tfr->Rotation = rot;
    n->CurrState->rgb->a = a;
    return n;
}

// The screen's origin is added before its scale is applied: (10 + 100) * 0.5 gives 55 and (20 + 0)
// * 0.5 gives 10. Scaling first would give 60 and 20.
TEST(AppObjDerive, RootShowsItsStateThroughItsScreen) {
    TAppScreen screen;
    screen.DrawX = 10;
    screen.DrawY = 20;
    screen.DrawScale = 0.5f;
    struct Case {
        const char* what;
        TAppScreen* screen;
        TGameObjectPtr node;
        std::array<float, 6> drawn;  // x, y, scale x and y, rotation, alpha
    };
    const Case cases[] = {
        {"on a screen: its origin and scale", &screen, NodeAt(100, 0, 1, 1, 0, 0.75f), {55, 10, 0.5f, 0.5f, 0, 0.75f}},
        {"without parent or screen: its own state",
         nullptr,
         NodeAt(-30, 12.5f, 2, 3, 45, 0.5f),
         {-30, 12.5f, 2, 3, 45, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen is set directly, without AddObject, so only the derivation is under test.
        c.node->Screen = c.screen;
        c.node->UpdateSettings();
        const TGameObject& n = *c.node;
        const std::array<float, 6> drawn{n.DrawX, n.DrawY, n.DrawScaleX, n.DrawScaleY, n.DrawRotation, n.DrawAlpha};
        for (size_t k = 0; k < drawn.size(); ++k) EXPECT_FLOAT_EQ(drawn[k], c.drawn[k]) << k;
    }
}

// The offset (10, 0) turned by 90 degrees is (0, 10), and the parent's scale of 2 by 1 leaves that
// unchanged, so the child lands at (100, 60). Scaling before turning would put it at (100, 70).
TEST(AppObjDerive, ChildOffsetTurnedThenScaledOnScreenAxes) {
    auto parent = NodeAt(100, 50, 2, 1, 90, 0.5f);
    parent->CurrState->rgb->r = 200;
    auto child = NodeAt(10, 0, 1, 1, 0, 0.5f);
    child->SetRGB(1, 2, 3);
    parent->AddSubObject(child);
    // The parent's Draw values must be derived before the child's, and one call on the parent
    // covers both.
    parent->UpdateAllTheSettings();
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
    EXPECT_NEAR(child->DrawX, 100.0f, 1e-4);
    EXPECT_NEAR(child->DrawY, 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(child->DrawScaleX, 2.0f);
    EXPECT_FLOAT_EQ(child->DrawRotation, 90.0f);
    EXPECT_FLOAT_EQ(child->DrawAlpha, 0.25f);
    EXPECT_EQ(child->DrawR, 1);  // its own colour, not the parent's
    EXPECT_EQ(child->DrawG, 2);
    EXPECT_EQ(child->DrawB, 3);
}

// A node is refused when it, or a node above it, is disabled or has a drawn scale of zero. The
// return value is then 1 and nothing is loaded.
TEST(AppObjDrawSettings, RefusesHiddenNodesAndLeavesDrawStateAlone) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*hide)(TGameObject& parent, TGameObject& child);
    };
    const Case cases[] = {
        {"disabled", [](TGameObject&, TGameObject& c) { c.isEnabled = 0; }},
        {"zero scale x", [](TGameObject&, TGameObject& c) { c.DrawScaleX = 0; }},
        {"zero scale y", [](TGameObject&, TGameObject& c) { c.DrawScaleY = 0; }},
        {"disabled ancestor", [](TGameObject& p, TGameObject&) { p.isEnabled = 0; }},
        {"zero-scale ancestor", [](TGameObject& p, TGameObject&) { p.DrawScaleY = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = NodeAt(0, 0);
        auto child = NodeAt(0, 0);
        parent->AddSubObject(child);
        // Values unlike the reset state, so that a colour or alpha loaded by mistake would show up
        // below.
        child->DrawR = 9;
        child->DrawAlpha = 0.3f;
        c.hide(*parent, *child);
        ResetDrawState();
        EXPECT_EQ(child->DrawSettings(), 1);
        int r, g, b;
        GetColor(r, g, b);
        EXPECT_EQ(r, 255);
        EXPECT_FLOAT_EQ(GetAlpha(), 1.0f);
    }
}

// Zero alpha does not count as hidden: the node returns 0 and its values are loaded as they are.
TEST(AppObjDrawSettings, LoadsDerivedValuesEvenAtAlphaZero) {
    auto n = NodeAt(0, 0);
    // The Draw values are written by hand and UpdateSettings is not called, since it would derive
    // them again from the node's state.
    n->DrawR = 10;
    n->DrawG = 20;
    n->DrawB = 30;
    n->DrawScaleX = 2;
    n->DrawScaleY = 3;
    n->DrawRotation = 15;
    n->DrawAlpha = 0;
    n->DrawBlend = 4;
    ResetDrawState();
    EXPECT_EQ(n->DrawSettings(), 0);
    int r, g, b;
    GetColor(r, g, b);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30}));
    EXPECT_FLOAT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(sy, 3);
    EXPECT_FLOAT_EQ(GetRotation(), 15);
    EXPECT_FLOAT_EQ(GetAlpha(), 0);
    EXPECT_EQ(GetBlend(), 4);
}

// Changes made after a push go to the current state only, so x = 99 is dropped by the pop and the
// node is drawn at 5 again.
TEST(AppObjStates, PushChangePopRestoresPushedLook) {
    auto n = NodeAt(5, 6);
    n->CurrState->name = "Idle";
    n->PushCurrState();
    n->SetX(99);
    n->PopCurrState();
    n->UpdateSettings();
    EXPECT_FLOAT_EQ(n->DrawX, 5);
    // Popping makes the pushed state itself the current one, not another copy of it.
    EXPECT_EQ(n->CurrState, n->PushedState);
    EXPECT_EQ(n->CurrState->name, "Idle_Copy");

    auto fresh = NodeAt(1, 1);
    auto before = fresh->CurrState;
    // With nothing pushed, a pop keeps the current state instead of leaving the node without one.
    fresh->PopCurrState();
    EXPECT_EQ(fresh->CurrState, before);
}

// The search goes down through all levels but does not count the node itself. The flat list starts
// with the node and goes depth first, so a1 comes before b.
TEST(AppObjTree, SearchFlattenAndRemove) {
    auto root = NodeAt(0, 0), a = NodeAt(0, 0), a1 = NodeAt(0, 0), b = NodeAt(0, 0);
    root->AddSubObject(a);
    a->AddSubObject(a1);
    root->AddSubObject(b);

    EXPECT_EQ(root->isObjectMySub(a1.get()), a1);
    EXPECT_EQ(a->isObjectMySub(b.get()), nullptr);
    EXPECT_EQ(root->isObjectMySub(root.get()), nullptr);

    TAppBasicObjList flat;
    root->AddAllObjectsToList(flat);
    EXPECT_EQ(flat, (TAppBasicObjList{root, a, a1, b}));

    auto stranger = NodeAt(0, 0);
    // Only the back link is set here, so the node is missing from the root's list. Removing it
    // clears the link and leaves the two real children in place.
    stranger->Parent = root.get();
    root->RemoveSubObject(stranger.get());
    EXPECT_EQ(stranger->Parent, nullptr);
    EXPECT_EQ(root->SubObjects.size(), 2u);

    a->RemoveFromParent();
    EXPECT_EQ(a->Parent, nullptr);
    EXPECT_EQ(root->SubObjects, (TAppBasicObjList{b}));
}

TEST(AppObjTree, AddSubObjectTakesParentScreenAndRebuildsItsLayers) {
    TAppScreen screen;
    auto root = NodeAt(0, 0);
    screen.AddObject(root);
    auto grandchild = NodeAt(0, 0);
    auto child = NodeAt(0, 0);
    child->AddSubObject(grandchild);  // child has no screen yet
    root->AddSubObject(child);
    EXPECT_EQ(child->Screen, &screen);
    EXPECT_EQ(grandchild->Screen, nullptr);  // only the added node takes the screen
    EXPECT_EQ(screen.DrawLayers, (TGameObjectList{root, child, grandchild}));
}

// Freeing unlinks the children but does not destroy those held elsewhere, as child is here.
TEST(AppObjTree, FreeCutsTheWholeSubtree) {
    auto root = NodeAt(0, 0), child = NodeAt(0, 0);
    root->AddSubObject(child);
    // The qualified name calls the base class version directly, bypassing any override in
    // TGameObject.
    root->TAppBasicObj::Free();
    EXPECT_TRUE(root->SubObjects.empty());
    EXPECT_EQ(root->CurrState, nullptr);
    EXPECT_EQ(child->Parent, nullptr);
    // A freed node derives nothing rather than failing.
    root->UpdateSettings();
    EXPECT_FLOAT_EQ(root->GetX(), 0);
}

// Parent and Obj are plain pointers, so the dying parent has to clear them in whatever outlives
// it.
TEST(AppObjTree, BackLinksNeverOutliveTheirTargets) {
    auto child = NodeAt(4, 0);
    TAppObjComponentPtr component;
    {
        auto parent = NodeAt(100, 0);
        parent->AddSubObject(child);
        component = CreateAppCollider(parent.get(), 10, 10, 0, 0);
    }
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(component->Obj, nullptr);
    // Without the clear this would read a destroyed parent; now the node derives as a root, at 4
    // and not at 104.
    child->UpdateSettings();
    EXPECT_NEAR(child->DrawX, 4, 1e-4);
}

}  // namespace
