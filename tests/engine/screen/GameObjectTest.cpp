// Game objects: structure, copying, lifecycle cascades, the frame passes with the mouse reports,
// states and setters, files and folders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/SoundManager.h"
#include "engine/screen/AppAnimator.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/Collider.h"
#include "engine/screen/DrawObject.h"
#include "engine/screen/GameObject.h"
#include "engine/window/Mouse.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"
#include "platform/Files.h"
#include "support/CountingSound.h"
#include "support/TestSupport.h"

namespace {

// One log for all probes, so the order of hooks across different objects can be compared. SetUp
// empties it, and tests clear it again right before the step they measure.
std::vector<std::string> gLog;

// Records its hooks as "<name>.<hook>".
class Probe : public TGameObject {
public:
    // The name becomes the first part of each log entry, so probes within one test need different
    // names.
    explicit Probe(const std::string& n) { name = n; }
    int OnStart() override { return Note("OnStart"); }
    int OnEnable() override { return Note("OnEnable"); }
    int OnDisable() override { return Note("OnDisable"); }
    int OnEnterScreen() override { return Note("OnEnterScreen"); }
    int OnLeaveScreen() override { return Note("OnLeaveScreen"); }
    int OnLoadAsset() override { return Note("OnLoadAsset"); }
    int OnFreeAsset() override { return Note("OnFreeAsset"); }
    int OnFree() override { return Note("OnFree"); }
    // Like the hooks above, this replaces the base method without calling it. A probe shows when
    // it is called and does nothing else.
    int UpdateObject() override { return Note("UpdateObject"); }
    int Update() override { return Note("Update"); }
    // Lets a test take an object out of the mouse reports while its collider still answers
    // isHover.
    int isActiveForMouse() override { return active; }
    int active = 1;

private:
    // Returns 0 so that each hook can log and return in one statement.
    int Note(const char* hook) {
        gLog.push_back(name + "." + hook);
        return 0;
    }
};

std::shared_ptr<Probe> MakeProbe(const std::string& n) { return std::make_shared<Probe>(n); }

// Remembers where it was drawn.
class RecordingDraw : public TAppDrawObject {
public:
    // The positions in drawing order; the number of entries is the number of draws. Tests keep
    // their own pointer to this object, so they can read it after the game object has been freed.
    std::vector<std::pair<float, float>> at;
    int Draw(float x, float y) override {
        at.emplace_back(x, y);
        return 0;
    }
};

// A collider over a 100 x 100 box from the object's origin.
void GiveBox(TGameObject& obj) { CreateAppCollider(&obj, 100, 100, 50, 50); }

// Fixture for the game object tests. The log, the mouse, the click sound and the registered object
// types are shared by the whole process, so what a test changes in them has to be put back.
class GameObjectTest : public ::testing::Test {
protected:
    // Collects reported errors between Start and Stop, so tests can compare their number and text.
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::WithErrors};
    void SetUp() override {
        gLog.clear();
        Mouse::Reset();
        reports.Start();
    }
    // Registered types must go: a type 2 left behind would break FactoryIsOpenToRegisteredTypes,
    // which first expects that type to be unknown. The click sound belongs to a single test and is
    // dropped for the same reason.
    void TearDown() override {
        Mouse::Reset();
        reports.Stop();
        AppSoundManager::ClickSound = nullptr;
        ResetGameObjectTypes();
    }
};

// ---------------------------------------------------------------------------------------------
// Structure and copying

TEST_F(GameObjectTest, NewObjectHasOneDefaultStateBothCurrentAndDefault) {
    TGameObject obj;
    EXPECT_EQ(obj.isEnabled, 1);
    EXPECT_EQ(obj.name, "GameObject");
    EXPECT_EQ(obj.isAssetToBeLoad, 1);
    ASSERT_EQ(obj.States.size(), 1u);
    EXPECT_EQ(obj.States[0]->name, "DEFAULT");
    // Both pointers refer to the very object in the list, not to equal copies, so a change made
    // through one shows in all.
    EXPECT_EQ(obj.CurrState, obj.States[0]);
    EXPECT_EQ(obj.DefaultState, obj.States[0]);
    EXPECT_EQ(obj.GetTypeStr(), "Empty");
}

TEST_F(GameObjectTest, CopyRestoresStateNamesAndOwnsItsValues) {
    auto src = std::make_shared<TGameObject>();
    // The second state is made current in the source, so a copy that kept the source's current
    // state would differ from the expected States[0].
    auto hover = CreateDefaultAppState();
    hover->name = "Hover";
    src->AddState(hover);
    src->SetCurrState(hover);

    auto copy = src->Copy();
    ASSERT_EQ(copy->GetStatesStringArray(), (std::vector<std::string>{"DEFAULT", "Hover"}));
    EXPECT_EQ(copy->CurrState, copy->States[0]);
    EXPECT_EQ(copy->DefaultState, copy->States[0]);
    // The colour sits behind a pointer of its own. Copying a state member by member would still
    // share it, so the state and its rgb are compared separately.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->States[i], src->States[i]);
        EXPECT_NE(copy->States[i]->rgb, src->States[i]->rgb);
    }
    // Writes to the copy's current state, which is its States[0]. With a shared colour the
    // source's red would turn from 255 to 1.
    copy->SetRGB(1, 2, 3);
    EXPECT_EQ(src->States[0]->rgb->r, 255);
}

TEST_F(GameObjectTest, CopyIdsFlagsAndSubObjects) {
    TAppScreen screen;
    auto parent = std::make_shared<TGameObject>();
    auto src = std::make_shared<TGameObject>();
    src->id = 42;
    // Three sub-objects under the parent make the copy's id 3 + 1 = 4. The source's own id of 42
    // plays no part.
    parent->AddSubObject(src);
    parent->AddSubObject(std::make_shared<TGameObject>());
    parent->AddSubObject(std::make_shared<TGameObject>());
    auto subA = std::make_shared<TGameObject>();
    auto subB = std::make_shared<TGameObject>();
    subA->name = "A";
    subB->name = "B";
    src->AddSubObject(subA);
    src->AddSubObject(subB);
    src->Screen = &screen;
    src->isEnabled = 0;
    src->DrawLayer = 7;
    src->UpdateLayer = -2;
    // The flags of this line are carried into a copy; the three set together further down, about
    // saving and exporting, are not. Each group is checked by its sum: 3 for all set, 0 for none.
    src->isTemplate = src->isGlobal = src->isUpdatedWithDraw = 1;
    src->isAssetToBeLoad = 0;
    src->isNotSaved = src->isSavedInternaly = src->isExporting = 1;
    src->Prefix = "Some/Folder/";

    auto copy = src->Copy();
    EXPECT_EQ(copy->id, 4);  // the parent's sub-object count + 1
    // The parent is used to work out the id, but the copy isn't attached to it; the caller has to
    // add it somewhere.
    EXPECT_EQ(copy->Parent, nullptr);
    EXPECT_EQ(copy->Screen, &screen);
    EXPECT_EQ(copy->isEnabled, 0);
    EXPECT_EQ(copy->DrawLayer, 7);
    EXPECT_EQ(copy->UpdateLayer, -2);
    EXPECT_EQ(copy->isTemplate + copy->isGlobal + copy->isUpdatedWithDraw, 3);
    EXPECT_EQ(copy->isAssetToBeLoad, 0);
    EXPECT_EQ(copy->isNotSaved + copy->isSavedInternaly + copy->isExporting, 0);
    EXPECT_EQ(copy->Prefix, "");

    ASSERT_EQ(copy->SubObjects.size(), 2u);
    // The sub-objects are copied too, in the same order, and hang under the new object. Each one's
    // id is worked out from the source, which has two sub-objects, so both copies get 2 + 1 = 3.
    for (size_t i = 0; i < 2; ++i) {
        auto sub = std::dynamic_pointer_cast<TGameObject>(copy->SubObjects[i]);
        EXPECT_NE(sub, src->SubObjects[i]);
        EXPECT_EQ(sub->name, i == 0 ? "A" : "B");
        EXPECT_EQ(sub->id, 3);  // the source's sub-object count + 1
        EXPECT_EQ(sub->Parent, copy.get());
    }

    auto top = std::make_shared<TGameObject>();
    // Without a parent there is nothing to count, and the copy has the 0 of a new object. The
    // second check shows that this holds even when the source's id is 9.
    EXPECT_EQ(top->Copy()->id, 0);
    top->id = 9;
    EXPECT_EQ(top->Copy()->id, 0);  // a top-level copy keeps its own id
}

TEST_F(GameObjectTest, CopyOfObjectWithoutStatesKeepsTheShownState) {
    auto src = std::make_shared<TGameObject>();
    // SetX writes to the current state. Clearing the list below leaves CurrState pointing at that
    // state, so the 12 now exists only outside the list.
    src->SetX(12);
    src->States.clear();  // as after loading a block without states
    auto copy = src->Copy();
    ASSERT_NE(copy->CurrState, nullptr);
    EXPECT_EQ(copy->CurrState, copy->DefaultState);
    // The shown state is cloned, not shared, and becomes both current and default for the copy.
    // The list stays empty, so code working on a copy must not assume that States[0] exists.
    EXPECT_NE(copy->CurrState, src->CurrState);
    EXPECT_FLOAT_EQ(copy->GetX(), 12);
    EXPECT_TRUE(copy->States.empty());
}

// A component that points at a game object of its owner's tree.
class PointerComponent : public TAppObjComponent {
public:
    // A plain pointer that owns nothing. After Copy it still refers to the source's tree, until
    // RetargetCopy replaces it.
    TGameObject* target = nullptr;
    TAppObjComponentPtr Copy() override {
        auto c = std::make_shared<PointerComponent>();
        c->target = target;
        return c;
    }
    // The map leads from source objects to their copies. A target that isn't in it lies outside
    // the copied tree and is kept as it is.
    int RetargetCopy(const TGameObjectCopyMap& map) override {
        auto it = map.find(target);
        if (it != map.end()) target = it->second;
        return 0;
    }
    // Colliders answer to type 1 in these tests, so 7 keeps this component apart from them.
    int GetTypeInt() override { return 7; }
};

TEST_F(GameObjectTest, CopiedComponentsPointIntoTheCopiedTree) {
    auto src = std::make_shared<TGameObject>();
    auto sub = std::make_shared<TGameObject>();
    // The target sits two levels down, so the copy map has to cover the whole tree and not just
    // the root's direct children.
    auto deep = std::make_shared<TGameObject>();
    src->AddSubObject(sub);
    sub->AddSubObject(deep);
    auto toSelf = std::make_shared<PointerComponent>();
    toSelf->target = src.get();
    auto toDeep = std::make_shared<PointerComponent>();
    toDeep->target = deep.get();
    src->AddComponent(toSelf);
    src->AddComponent(toDeep);

    auto copy = src->Copy();
    ASSERT_EQ(copy->Components.size(), 2u);
    auto c0 = std::static_pointer_cast<PointerComponent>(copy->Components[0]);
    auto c1 = std::static_pointer_cast<PointerComponent>(copy->Components[1]);
    EXPECT_EQ(c0->target, copy.get());
    // Apart from its target, the component also has to know its new owner.
    EXPECT_EQ(c0->Obj, copy.get());
    auto copiedDeep = std::static_pointer_cast<TGameObject>(copy->SubObjects[0]->SubObjects[0]);
    EXPECT_EQ(c1->target, copiedDeep.get());
    EXPECT_EQ(toSelf->target, src.get());  // the source keeps its own
}

TEST_F(GameObjectTest, CopiedAnimatorDrivesTheCopyNotTheSource) {
    auto src = std::make_shared<TGameObject>();
    auto sub = std::make_shared<TGameObject>();
    src->AddSubObject(sub);
    auto animator = CreateAppAnimator(src.get());
    auto anim = CreateAppObjAnim("Pulse", src.get());
    anim->SetObject(src.get());
    animator->AddAnim(anim);
    // Remember what the source shows now; playing the animation on the copy must leave both
    // pointers as they are.
    const auto srcState = src->CurrState;
    const auto subState = sub->CurrState;

    auto copy = src->Copy();
    ASSERT_NE(copy->Comp_Animator, nullptr);
    auto copySub = std::static_pointer_cast<TGameObject>(copy->SubObjects[0]);
    copy->Animation_Play("Pulse", 1000, 0, 0, 0, 0);
    EXPECT_EQ(copy->isCurrentAnimation("Pulse"), 1);
    // Playing makes the animation's own state the object's current one. It has to be the state
    // held by the copy's animator, or both objects would be driven by the same values.
    EXPECT_EQ(copy->CurrState, copy->Comp_Animator->Anims[0]->State);
    EXPECT_NE(copySub->CurrState, copySub->DefaultState);  // its sub-animation drives it
    EXPECT_EQ(src->CurrState, srcState);
    EXPECT_EQ(sub->CurrState, subState);
    EXPECT_EQ(src->isPlayingAnimation(), 0);
}

TEST_F(GameObjectTest, AddingAnyComponentRestartsTheDefaultAnimation) {
    auto obj = std::make_shared<TGameObject>();
    auto animator = CreateAppAnimator(obj.get());
    animator->AddAnim(CreateAppObjAnim("Idle", obj.get()));
    animator->AddAnim(CreateAppObjAnim("Blink", obj.get()));
    // Default animations are counted from 1, with the list index one lower: 2 selects index 1,
    // "Blink".
    animator->DefaultAnim = 2;
    animator->DefaultAnimTime = 500;
    // The animator was attached before it had a default animation, and setting the fields alone
    // starts nothing.
    EXPECT_EQ(obj->isPlayingAnimation(), 0);
    // The collider has nothing to do with animation. Adding it is enough to start the default
    // animation, so adding a component to an object that is already playing can change what it
    // shows.
    CreateAppCollider(obj.get(), 10, 10, 0, 0);
    EXPECT_EQ(obj->isCurrentAnimationInd(1), 1);
    EXPECT_EQ(obj->isCurrentAnimation("Blink"), 1);
    EXPECT_EQ(animator->isLooped, 1);
    EXPECT_EQ(animator->isSinus, 1);
    EXPECT_EQ(obj->isAnimation(), 1);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle cascades

TEST_F(GameObjectTest, CascadeOrders) {
    struct Case {
        const char* what;
        // A pointer to the method under test, so one loop can run all cascades on the same kind of
        // tree.
        int (Probe::*run)();  // on the root
        std::vector<std::string> expected;
    };
    // The tree is R with children A and B, and A1 under A. EnableAll enables a node with
    // everything below it and then does the same for each child, so A1, two levels down, is
    // enabled three times. In Free the sub-objects are freed while still attached, and the
    // parent's FreeAsset then reaches them again: A1 gets OnFreeAsset three times. OnEnable and
    // OnFreeAsset hooks therefore have to stand being called repeatedly.
    const Case cases[] = {
        {"Start: children before the parent", &Probe::Start, {"A1.OnStart", "A.OnStart", "B.OnStart", "R.OnStart"}},
        {"EnableAll: one more OnEnable per level",
         &Probe::EnableAll,
         {"R.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable", "A.OnEnable", "A1.OnEnable", "A1.OnEnable",
          "B.OnEnable"}},
        {"Disable: each node before its children",
         &Probe::Disable,
         {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable"}},
        {"EnterScreen: root and direct children only",
         &Probe::EnterScreen,
         {"A.OnEnterScreen", "B.OnEnterScreen", "R.OnEnterScreen"}},
        {"LeaveScreen: the whole tree, children first",
         &Probe::LeaveScreen,
         {"A1.OnLeaveScreen", "A.OnLeaveScreen", "B.OnLeaveScreen", "R.OnLeaveScreen"}},
        {"LoadAsset: children first",
         &Probe::LoadAsset,
         {"A1.OnLoadAsset", "A.OnLoadAsset", "B.OnLoadAsset", "R.OnLoadAsset"}},
        {"FreeAsset: parent first",
         &Probe::FreeAsset,
         {"R.OnFreeAsset", "A.OnFreeAsset", "A1.OnFreeAsset", "B.OnFreeAsset"}},
        {"Free: OnFree, sub-objects' Free, then the assets",
         &Probe::Free,
         {"R.OnFree", "A.OnFree", "A1.OnFree", "A1.OnFreeAsset", "A.OnFreeAsset", "A1.OnFreeAsset", "B.OnFree",
          "B.OnFreeAsset", "R.OnFreeAsset", "A.OnFreeAsset", "A1.OnFreeAsset", "B.OnFreeAsset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row, since Free and Disable change the objects they run on.
        auto root = MakeProbe("R"), a = MakeProbe("A"), a1 = MakeProbe("A1"), b = MakeProbe("B");
        root->AddSubObject(a);
        a->AddSubObject(a1);
        root->AddSubObject(b);
        // Cleared once the tree stands, so only hooks from the method under test are compared.
        gLog.clear();
        std::invoke(c.run, *root);
        EXPECT_EQ(gLog, c.expected);
    }
}

TEST_F(GameObjectTest, FreeDropsComponentsAndStatesButKeepsColliderAndDrawObject) {
    auto obj = std::make_shared<TGameObject>();
    auto parent = std::make_shared<TGameObject>();
    parent->AddSubObject(obj);
    GiveBox(*obj);
    auto draw = std::make_shared<RecordingDraw>();
    obj->SetDrawObject(draw);
    // Keeps the collider alive and at hand, so both ends of the link can be checked after Free.
    auto collider = obj->Comp_Collider;
    obj->Free();
    EXPECT_TRUE(obj->Components.empty());
    EXPECT_TRUE(obj->States.empty());
    EXPECT_EQ(obj->CurrState, nullptr);
    EXPECT_EQ(obj->DefaultState, nullptr);
    EXPECT_EQ(obj->Parent, nullptr);
    EXPECT_EQ(obj->Comp_Collider, collider);
    // The object still points to its collider, but the collider no longer points back. Its link is
    // a plain pointer and would dangle once the object is gone.
    EXPECT_EQ(collider->Obj, nullptr);
    EXPECT_EQ(obj->DrawObject, draw);
}

TEST_F(GameObjectTest, FreedObjectIgnoresSettersAndPassesSafely) {
    auto obj = std::make_shared<TGameObject>();
    auto draw = std::make_shared<RecordingDraw>();
    obj->SetDrawObject(draw);
    obj->Free();
    // Free leaves CurrState null, so each call from here on has to cope with having no state:
    // setters do nothing, getters give 0 and the frame passes draw nothing.
    obj->SetX(5);
    obj->MoveXY(1, 1);
    obj->SetRGB(1, 2, 3);
    obj->SetA(0.5f);
    obj->SetRot(10);
    obj->SetScaleX(2);
    obj->PushCurrState();
    EXPECT_FLOAT_EQ(obj->GetX(), 0);
    EXPECT_FLOAT_EQ(obj->GetA(), 0);
    obj->Updating();
    obj->Drawing();
    EXPECT_TRUE(draw->at.empty());
}

TEST_F(GameObjectTest, DestroyTakesObjectOutOfLayersAndReportsBeforeFreeing) {
    TAppScreen screen;
    auto top = std::make_shared<TGameObject>();
    auto sub = std::make_shared<TGameObject>();
    auto subSub = std::make_shared<TGameObject>();
    auto subDraw = std::make_shared<RecordingDraw>();
    auto subSubDraw = std::make_shared<RecordingDraw>();
    sub->SetDrawObject(subDraw);
    subSub->SetDrawObject(subSubDraw);
    sub->AddSubObject(subSub);
    top->AddSubObject(sub);
    screen.AddObject(top);
    // The hovered object is a child of the one destroyed and the held one is that object itself.
    // Both references have to be cleared, so Destroy must look at the whole subtree.
    screen.CurrOverObject = subSub;
    screen.CurrHoldedObject = sub;
    // Watches without owning, so it can tell whether the object is really gone.
    std::weak_ptr<TGameObject> watch = sub;

    sub->Destroy();
    // Give up the test's own pointers. From here on, only a reference forgotten in the screen or
    // the parent could keep the objects alive.
    sub.reset();
    subSub.reset();
    EXPECT_EQ(screen.DrawLayers, (TGameObjectList{top}));
    EXPECT_EQ(screen.CurrOverObject, nullptr);
    EXPECT_EQ(screen.CurrHoldedObject, nullptr);
    EXPECT_TRUE(top->SubObjects.empty());
    EXPECT_TRUE(watch.expired());  // nothing keeps a destroyed object alive
    // A stale entry in the draw layers would show up as a recorded draw. The recorders outlive
    // their objects because the test holds them.
    screen.DrawObjects();
    EXPECT_TRUE(subDraw->at.empty());
    EXPECT_TRUE(subSubDraw->at.empty());

    // A top-level object is also listed in the screen's Objects, unlike the sub-object above, so
    // that list has to lose it as well.
    top->Destroy();
    EXPECT_TRUE(screen.Objects.empty());
    EXPECT_TRUE(screen.DrawLayers.empty());
    EXPECT_EQ(top->Screen, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Frame passes and mouse reports

TEST_F(GameObjectTest, UpdatePassOrderAndLockedScreen) {
    TAppScreen screen;
    auto p = MakeProbe("P"), s = MakeProbe("S"), q = MakeProbe("Q");
    p->AddSubObject(s);
    screen.AddObject(p);
    screen.AddObject(q);
    screen.Updating();
    // An object runs UpdateObject first, then updates its children, then runs its own Update. A
    // parent's Update can therefore count on children that are already up to date for this frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"P.UpdateObject", "S.UpdateObject", "S.Update", "P.Update",
                                              "Q.UpdateObject", "Q.Update"}));
    gLog.clear();
    screen.Lock();
    screen.Updating();
    // A locked screen leaves out Update but still runs UpdateObject for each enabled object,
    // children included.
    EXPECT_EQ(gLog, (std::vector<std::string>{"P.UpdateObject", "S.UpdateObject", "Q.UpdateObject"}));
    gLog.clear();
    // Disabling logs a hook of its own, so the log is cleared again before the pass that is
    // checked.
    q->Disable();
    screen.UnLock();
    gLog.clear();
    screen.Updating();
    EXPECT_EQ(gLog, (std::vector<std::string>{"P.UpdateObject", "S.UpdateObject", "S.Update", "P.Update"}));
}

// The objects the screen took as hovered, clicked and held on its last update.
void ExpectPointed(const TAppScreen& screen, const TGameObjectPtr& over, const TGameObjectPtr& click,
                   const TGameObjectPtr& held) {
    // A null pointer as an argument means that the screen must hold no object for that role.
    EXPECT_EQ(screen.CurrOverObject, over) << "over";
    EXPECT_EQ(screen.CurrClickObject, click) << "click";
    EXPECT_EQ(screen.CurrHoldedObject, held) << "held";
}

TEST_F(GameObjectTest, LastWriterWinsForOverClickAndHold) {
    TAppScreen screen;
    auto parent = MakeProbe("Parent"), child = MakeProbe("Child"), later = MakeProbe("Later");
    auto inactive = MakeProbe("Inactive");
    // All four boxes cover the same area, so the mouse is over each of them and only the order of
    // the reports decides who wins.
    for (auto* o : {parent.get(), child.get(), later.get(), inactive.get()}) GiveBox(*o);
    parent->AddSubObject(child);
    inactive->active = 0;
    screen.AddObject(parent);

    // The point (50, 50) is the middle of the shared box. Pressed and held are separate flags, so
    // all three roles are filled in one update.
    Mouse::x = 50;
    Mouse::y = 50;
    Mouse::LeftPressed = 1;
    Mouse::LeftHolded = 1;
    screen.Updating();
    // The parent reports after its sub-objects have been updated: it replaces them.
    ExpectPointed(screen, parent, parent, parent);

    // Added after the parent, so it is updated and reports later in the same pass and replaces the
    // parent in all three roles.
    screen.AddObject(later);
    screen.AddObject(inactive);  // hovered too, but never reported
    screen.Updating();
    ExpectPointed(screen, later, later, later);
    // The collider alone decides isHover; isActiveForMouse only decides whether the screen gets to
    // hear of it.
    EXPECT_EQ(inactive->isHover(), 1);

    // Still held, mouse moved away: over and click clear, the held object stays.
    Mouse::x = 500;
    // The button is still held but no longer newly pressed, as in a drag that has left the object.
    Mouse::LeftPressed = 0;
    screen.Updating();
    ExpectPointed(screen, nullptr, nullptr, later);
    // Letting go of the button is what ends the hold. The mouse had already left the box without
    // ending it.
    Mouse::LeftHolded = 0;
    screen.Updating();
    ExpectPointed(screen, nullptr, nullptr, nullptr);
}

TEST_F(GameObjectTest, MouseTestsAndClickSound) {
    auto click = std::make_shared<testsupport::CountingSound>();
    AppSoundManager::ClickSound = click;
    auto bare = std::make_shared<TGameObject>();
    auto box = std::make_shared<TGameObject>();
    GiveBox(*box);
    // The box is on no screen, so no frame pass works out where its collider lies; that has to be
    // done by hand before asking.
    box->UpdateSettings();
    Mouse::x = 10;
    Mouse::y = 10;
    Mouse::LeftPressed = 1;
    Mouse::LeftHolded = 1;

    // Without a collider there is nothing for the mouse to hit, and a click that isn't answered
    // with 1 makes no sound.
    EXPECT_EQ(bare->isHover() + bare->isClicked() + bare->isHolded(), 0);
    EXPECT_EQ(click->Plays(), 0);
    EXPECT_EQ(box->isClicked(), 1);
    EXPECT_EQ(box->isClicked(), 1);
    EXPECT_EQ(click->Plays(), 2);  // every answer of 1 plays it
    // Only the flag is set, while mouse and collider stay as they were, so the zeros come from the
    // disabled state alone.
    box->isEnabled = 0;
    EXPECT_EQ(box->isHover() + box->isClicked() + box->isHolded(), 0);
    EXPECT_EQ(click->Plays(), 2);

    // Index n asks the n-th collider of the components.
    auto two = std::make_shared<TGameObject>();
    // Collider offsets name the centre: this one spans 495 to 505 on both axes, and the next one
    // -50 to 50. The mouse at (1, 1) lies in the second only.
    CreateAppCollider(two.get(), 10, 10, 500, 500);  // far from the mouse
    CreateAppCollider(two.get(), 100, 100, 0, 0);    // around the origin
    two->UpdateSettings();
    Mouse::x = 1;
    Mouse::y = 1;
    EXPECT_EQ(two->isColliderMouseOver(0), 0);
    EXPECT_EQ(two->isColliderMouseOver(1), 1);
    // An index past the last collider answers 0 instead of failing.
    EXPECT_EQ(two->isColliderMouseOver(2), 0);
}

TEST_F(GameObjectTest, DrawPassAndUpdateWithDraw) {
    TAppScreen screen;
    auto obj = MakeProbe("W");
    auto draw = std::make_shared<RecordingDraw>();
    obj->SetDrawObject(draw);
    obj->SetPosition(30, 40);
    screen.AddObject(obj);

    // Drawn before any update: its derived values are computed first.
    screen.Drawing();
    ASSERT_EQ(draw->at.size(), 1u);
    EXPECT_FLOAT_EQ(draw->at[0].first, 30);
    EXPECT_FLOAT_EQ(draw->at[0].second, 40);

    // The flag moves both hooks from the update pass to the draw pass, so the update pass logs
    // nothing for this object.
    obj->isUpdatedWithDraw = 1;
    gLog.clear();
    screen.Updating();
    EXPECT_TRUE(gLog.empty());
    obj->SetScaleX(0);
    screen.Drawing();
    EXPECT_EQ(gLog, (std::vector<std::string>{"W.UpdateObject", "W.Update"}));
    EXPECT_EQ(draw->at.size(), 1u);  // zero scale: updated, not drawn

    obj->SetScaleX(1);
    obj->isEnabled = 0;  // disabled, no disabled parent: still updated in the draw pass
    gLog.clear();
    screen.Drawing();
    EXPECT_EQ(gLog, (std::vector<std::string>{"W.UpdateObject", "W.Update"}));
    // Still one draw, the one from the start of the test: a disabled object is updated in this
    // pass but not drawn.
    EXPECT_EQ(draw->at.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// States, setters and lookups

TEST_F(GameObjectTest, SetCurrStateByUnknownNameKeepsStateAndReports) {
    auto obj = std::make_shared<TGameObject>();
    // Reports print the object's name in capitals, so "Door" appears as 'DOOR' in the expected
    // text, while the state name keeps its spelling.
    obj->name = "Door";
    auto before = obj->CurrState;
    obj->SetCurrState(std::string("Open"));
    EXPECT_EQ(obj->CurrState, before);
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0],
              "ERROR ( File: GameObject  Code: TGameObject::SetCurrState ) Couldn't find state 'Open' "
              "in object 'DOOR'!");
    obj->SetX(3);  // setters keep working
    EXPECT_FLOAT_EQ(obj->GetX(), 3);

    obj->SetCurrState(std::string(""));
    EXPECT_EQ(obj->CurrState, before);
    // A state given by pointer is accepted even though it isn't in the object's list; only the
    // lookups by name and by index are bound to the list.
    auto loose = CreateDefaultAppState();
    obj->SetCurrState(loose);
    EXPECT_EQ(obj->CurrState, loose);
    obj->SetCurrStateInd(5);
    EXPECT_EQ(obj->CurrState, loose);
    // One more than before: of the three calls since the first report, just one adds another.
    EXPECT_EQ(reports.errors.size(), 2u);
}

TEST_F(GameObjectTest, SettersActOnTheCurrentStateOnly) {
    auto obj = std::make_shared<TGameObject>();
    auto other = CreateDefaultAppState();
    other->name = "Other";
    obj->AddState(other);
    // The move is relative: 10 + 5 = 15 and 20 - 3 = 17.
    obj->SetPosition(10, 20);
    obj->MoveXY(5, -3);
    obj->SetRGB(1, 2, 3);
    obj->SetA(0.25f);
    EXPECT_FLOAT_EQ(obj->GetX(), 15);
    EXPECT_FLOAT_EQ(obj->GetY(), 17);
    EXPECT_FLOAT_EQ(obj->GetA(), 0.25f);
    // The second state still has its starting values, x = 0 and red 255, which shows that the
    // setters above reached only the state that was current then.
    obj->SetCurrState(std::string("Other"));
    EXPECT_FLOAT_EQ(obj->GetX(), 0);
    EXPECT_EQ(obj->CurrState->rgb->r, 255);

    // The two lookups differ: GetStateByName ignores case and finds "Other", while GetAppState
    // gives null for the lower-case name.
    EXPECT_EQ(obj->GetStateByName("other"), other);
    EXPECT_EQ(obj->GetAppState("other"), nullptr);
    EXPECT_EQ(obj->GetStateByName("default"), obj->States[0]);
}

TEST_F(GameObjectTest, FindObjectIsDepthFirstAndScreenCascades) {
    TAppScreen screen;
    auto root = std::make_shared<TGameObject>();
    auto first = std::make_shared<TGameObject>();
    auto deepLabel = std::make_shared<TGameObject>();
    auto laterLabel = std::make_shared<TGameObject>();
    // Two objects share the name, and the deeper one comes first in depth-first order. A search
    // level by level would return laterLabel instead.
    deepLabel->name = laterLabel->name = "Label";
    deepLabel->id = 7;
    root->AddSubObject(first);
    first->AddSubObject(deepLabel);
    root->AddSubObject(laterLabel);
    EXPECT_EQ(root->FindObject("Label"), deepLabel);
    // Unlike GetStateByName, the search for objects by name respects case.
    EXPECT_EQ(root->FindObject("label"), nullptr);
    EXPECT_EQ(root->FindObjectInd(7), deepLabel);
    // The list has each object before its own children and leaves out the root itself.
    EXPECT_EQ(root->GetAllSubObjects(), (TGameObjectList{first, deepLabel, laterLabel}));
    EXPECT_EQ(deepLabel->GetRootParent(), root.get());
    EXPECT_EQ(root->GetRootParent(), root.get());
    // Set on the root only; the check on the object two levels down shows that it is handed on
    // through the tree.
    root->SetScreen(&screen);
    EXPECT_EQ(deepLabel->Screen, &screen);
}

TEST_F(GameObjectTest, ComponentsAndShortcuts) {
    auto obj = std::make_shared<TGameObject>();
    auto first = CreateAppCollider(obj.get(), 10, 10, 0, 0);
    auto second = CreateAppCollider(obj.get(), 10, 10, 0, 0);
    // The shortcut stays with the first collider added; a second one doesn't take it over.
    EXPECT_EQ(obj->Comp_Collider, first);
    EXPECT_EQ(obj->isComponentAllreadyHere(1), 1);
    // Colliders are type 1. Type 0 shows that the check compares types and doesn't just ask
    // whether there are any components.
    EXPECT_EQ(obj->isComponentAllreadyHere(0), 0);
    obj->RemoveComponent(first);
    // Removing the collider behind the shortcut passes the shortcut on to the next one in the
    // list.
    EXPECT_EQ(obj->Comp_Collider, second);
    EXPECT_EQ(first->Obj, obj.get());  // a removed component keeps its owner
    // Back to two colliders, so the removal by type has to drop all of that type and not only the
    // first.
    CreateAppCollider(obj.get(), 10, 10, 0, 0);
    obj->RemoveComponentByType(1);
    EXPECT_TRUE(obj->Components.empty());
    EXPECT_EQ(obj->Comp_Collider, nullptr);
    // No animator: animation calls are quiet.
    obj->Animation_Play("Walk", 100, 1, 0, 0, 1);
    EXPECT_EQ(obj->Animation_Finished(), 0);
    EXPECT_FLOAT_EQ(obj->AnimationPer(), 0);
    EXPECT_EQ(obj->isAnimation(), 0);
}

// ---------------------------------------------------------------------------------------------
// Blocks, files and folders

class TypedObject : public TGameObject {
public:
    // The type is written with the object, and loading uses it to choose the registered maker. It
    // must match the number given to RegisterGameObjectType.
    int GetTypeInt() override { return 2; }
    // Writes the data that only this type has. LoadMyData has to read the same key, or the url is
    // lost on a round trip.
    int SaveMyData(const TBlockFilePtr& block) override { return AddStringToBlock(block, "Url", url); }
    int LoadMyData(const TBlockFilePtr& block, TLoadList*) override {
        url = GetBFString(block, "Url");
        return 0;
    }
    std::string url;
};

// Gives the names of the direct child blocks in their order, so that a change in the saved layout
// is noticed.
std::vector<std::string> ChildNames(const TBlockFilePtr& block) {
    std::vector<std::string> names;
    for (auto& c : block->SubFiles) names.push_back(c->name);
    return names;
}

TEST_F(GameObjectTest, SaveAndLoadRoundTrip) {
    // Has to happen before loading, since the sub-object is saved as type 2 and can't be made
    // again without a maker for it.
    RegisterGameObjectType(2, [] { return std::make_shared<TypedObject>(); });
    auto src = std::make_shared<TGameObject>();
    src->name = "Panel";
    src->id = 5;
    src->DrawLayer = 3;
    // Differs from the 1 of a new object, so the check after loading shows whether the saved flag
    // was applied.
    src->isEnabled = 0;
    src->isGlobal = 1;
    src->isAssetToBeLoad = 0;
    src->SetX(11);
    CreateAppCollider(src.get(), 20, 10, 0, 0);
    auto sub = std::make_shared<TypedObject>();
    sub->name = "Pic";
    sub->url = "pic.png";
    src->AddSubObject(sub);

    auto root = CreateBlockFile("root");
    src->Save(root);
    auto block = GetBlockFile(root, "GameObject");
    // Both the set of blocks and their order are part of the saved format.
    EXPECT_EQ(ChildNames(block),
              (std::vector<std::string>{"Basic", "Flags", "States", "Components", "OwnData", "SubObjects"}));

    auto loaded = LoadGameObject(block, nullptr, "");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "Panel");
    EXPECT_EQ(loaded->id, 5);
    EXPECT_EQ(loaded->DrawLayer, 3);
    EXPECT_EQ(loaded->isEnabled, 1);  // "Enabled" is not read back
    EXPECT_EQ(loaded->isGlobal, 1);
    EXPECT_EQ(loaded->isAssetToBeLoad, 0);
    EXPECT_FLOAT_EQ(loaded->GetX(), 11);
    EXPECT_EQ(loaded->DefaultState, loaded->States[0]);
    ASSERT_NE(loaded->Comp_Collider, nullptr);
    EXPECT_EQ(loaded->Comp_Collider->Obj, loaded.get());
    ASSERT_EQ(loaded->SubObjects.size(), 1u);
    // The cast succeeds only if the sub-object came back as its registered type and not as a plain
    // game object.
    auto loadedSub = std::dynamic_pointer_cast<TypedObject>(loaded->SubObjects[0]);
    ASSERT_NE(loadedSub, nullptr);
    EXPECT_EQ(loadedSub->url, "pic.png");

    // Written back, only "Enabled" differs.
    std::string expected = BlockFileToText(root);
    // Finds the one disabled flag, the panel's; the sub-object is enabled and reads 1. The 11
    // below is the length of "Enabled = 0".
    const size_t at = expected.find("Enabled = 0");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 11, "Enabled = 1");
    auto again = CreateBlockFile("again");
    loaded->Save(again);
    // Comparing whole texts also covers the fields not checked one by one above. The outer blocks
    // are named "root" and "again", so their names are not part of the text.
    EXPECT_EQ(BlockFileToText(again), expected);
}

TEST_F(GameObjectTest, LoadingReadsWhatIsThere) {
    RegisterGameObjectType(2, [] { return std::make_shared<TypedObject>(); });
    struct Case {
        const char* text;
        bool made;
        // Looked at only when an object is made; rows that make none carry a 0 here as filler. For
        // the default state, an empty name stands for having none.
        int assetFlag;
        const char* defaultState;
    };
    // Type 2.9 is cut to 2, the registered type, while 9 and -1 have no maker. A state counts as
    // the default by its name, with case ignored: "default" is taken, and "Up" on its own leaves
    // the object without one.
    const Case cases[] = {
        {"Basic{\nType = 2.9\n}\n", true, 1, ""},  // no states: only the constructor's, shown
        {"Basic{\nType = 9\n}\n", false, 0, ""},
        {"Basic{\nType = -1\n}\n", false, 0, ""},
        {"Flags{\nisAssetToBeLoad = 0\n}\n", true, 0, ""},
        {"States{\nState{\nName = \"default\"\n}\nState{\nName = \"Up\"\n}\n}\n", true, 1, "default"},
        {"States{\nState{\nName = \"Up\"\n}\n}\n", true, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto root = ParseBlockFileText(std::string("GameObject{\n") + c.text + "}\n", "t");
        auto obj = LoadGameObject(GetBlockFile(root, "GameObject"), nullptr, "");
        ASSERT_EQ(obj != nullptr, c.made);
        if (!obj) continue;
        EXPECT_EQ(obj->isAssetToBeLoad, c.assetFlag);
        // Holds in each row that makes an object: something is always shown, even where no default
        // state was loaded.
        EXPECT_NE(obj->CurrState, nullptr);
        EXPECT_EQ(obj->DefaultState ? obj->DefaultState->name : "", c.defaultState);
        if (obj->DefaultState) {
            EXPECT_EQ(obj->CurrState, obj->DefaultState);
        }
    }
}

TEST_F(GameObjectTest, ExportAndLoadFolderTree) {
    testsupport::TempDir dir;
    auto box = std::make_shared<TGameObject>();
    box->name = "Box";
    for (const char* n : {"A", "B"}) {
        auto sub = std::make_shared<TGameObject>();
        sub->name = n;
        box->AddSubObject(sub);
    }
    // None of these folders exist yet, so the export has to create the whole path.
    const std::string into = dir.path() + "/Screens/Menu/GameObjects";
    // The target works with and without a trailing slash. The second round exports over the files
    // of the first and must give the same folder name again.
    for (const std::string& path : {into + "/", into}) {
        EXPECT_EQ(ExportGameObject(path, box.get()), "Box");
        // Exporting may change these two fields while it runs, but the object must come out of it
        // as it went in.
        EXPECT_EQ(box->isExporting, 0);
        EXPECT_EQ(box->Prefix, "");
        EXPECT_EQ(FileType(into + "/Box/Box.GameObject"), 1);
        // Sub-objects get a folder each under "SubObjects", laid out like that of their parent,
        // with the file named after its folder.
        EXPECT_EQ(FileType(into + "/Box/SubObjects/A/A.GameObject"), 1);
        EXPECT_EQ(FileType(into + "/Box/SubObjects/B/B.GameObject"), 1);
    }
    // Given only the folder, the loader finds the object file inside it by the folder's own name.
    auto loaded = LoadGameObjectFromUrl(into + "/Box", nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Prefix, into + "/Box/");
    ASSERT_EQ(loaded->SubObjects.size(), 2u);
    auto a = std::static_pointer_cast<TGameObject>(loaded->SubObjects[0]);
    EXPECT_EQ(a->name, "A");
    // Each loaded object has its own folder as prefix, trailing slash included, so file names can
    // be appended directly.
    EXPECT_EQ(a->Prefix, into + "/Box/SubObjects/A/");

    auto leaf = std::make_shared<TGameObject>();
    leaf->name = "Leaf";
    ExportGameObject(into, leaf.get());
    // An object without children gets no "SubObjects" folder at all.
    EXPECT_EQ(FileType(into + "/Leaf/SubObjects"), 0);
    // The path of the object file itself works as well as the folder, while a path with nothing
    // behind it gives null.
    EXPECT_NE(LoadGameObjectFromUrl(into + "/Leaf/Leaf.GameObject", nullptr), nullptr);
    EXPECT_EQ(LoadGameObjectFromUrl(into + "/Nothing", nullptr), nullptr);
}

TEST_F(GameObjectTest, ExportKeepsSameNamedSiblingsAndNamesInsideTheFolder) {
    testsupport::TempDir dir;
    auto root = std::make_shared<TGameObject>();
    // Used as a folder name without change, this would lead out of the target folder and into its
    // parent.
    root->name = "../Root";
    for (int i = 0; i < 2; ++i) {
        auto sub = std::make_shared<TGameObject>();
        sub->name = "Twin";
        // The twins share a name, so the id is the only way to tell whether both came back and in
        // the right order.
        sub->id = i + 1;
        root->AddSubObject(sub);
    }
    const std::string into = dir.path() + "/out";
    const std::string folder = ExportGameObject(into, root.get());
    // The slash becomes an underscore, which makes the name a single folder. The real name is kept
    // in the object file, so loading still gives "../Root".
    EXPECT_EQ(folder, ".._Root");
    // This is where the object would have landed if the name had been used as a path from "out".
    EXPECT_EQ(FileType(dir.path() + "/Root"), 0);
    auto loaded = LoadGameObjectFromUrl(into + "/" + folder, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "../Root");
    ASSERT_EQ(loaded->SubObjects.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        auto sub = std::static_pointer_cast<TGameObject>(loaded->SubObjects[static_cast<size_t>(i)]);
        EXPECT_EQ(sub->name, "Twin");
        EXPECT_EQ(sub->id, i + 1);
    }
    // Slashes, backslashes and colons each become an underscore. An empty name and ".." can't name
    // a folder of their own, so they get one put in; ordinary names stay unchanged.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"", "_"}, {"..", "_.."}, {"a/b\\c:d", "a_b_c_d"}, {"Plain", "Plain"}}) {
        EXPECT_EQ(GameObjectFolderName(name), expected);
    }
}

TEST_F(GameObjectTest, BadSubObjectReferencesAreReportedAndSkipped) {
    testsupport::TempDir dir;
    // A folder without an object file in it, which is not enough to be loaded as a sub-object.
    CreateDir(dir.path() + "/Obj/SubObjects/Plain");
    // A valid object file lying directly in "SubObjects" instead of in a folder of its own.
    testsupport::WriteFileBytes(dir.path() + "/Obj/SubObjects/File.GameObject", "GameObject{\n}\n");
    // A complete object that does exist at "../../Outside" as seen from "SubObjects". It is
    // refused because of where the reference leads, not because a file is missing.
    CreateDir(dir.path() + "/Outside");
    testsupport::WriteFileBytes(dir.path() + "/Outside/Outside.GameObject", "GameObject{\n}\n");
    std::string refs;
    for (const char* ref : {"Missing", "File.GameObject", "Plain", "../../Outside"})
        refs += std::string("GameObject{\nLoadObject = \"") + ref + "\"\n}\n";
    testsupport::WriteFileBytes(dir.path() + "/Obj/Obj.GameObject",
                                "GameObject{\nBasic{\nName = \"Obj\"\n}\nSubObjects{\n" + refs + "}\n}\n");
    auto obj = LoadGameObjectFromUrl(dir.path() + "/Obj", nullptr);
    // Bad references cost only the sub-objects they name; the object holding them is still loaded.
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->SubObjects.empty());
    // One report for each of the four references, in the order in which they are listed, so the
    // first is about "Missing".
    ASSERT_EQ(reports.errors.size(), 4u);
    EXPECT_EQ(reports.errors[0],
              "Couldn't load GameObject file '" + dir.path() + "/Obj/SubObjects/Missing' in object OBJ!");
}

TEST_F(GameObjectTest, FactoryIsOpenToRegisteredTypes) {
    EXPECT_NE(CreateNewGameObjectByType(0), nullptr);
    // Relies on TearDown having dropped the type 2 registered by other tests.
    EXPECT_EQ(CreateNewGameObjectByType(2), nullptr);
    RegisterGameObjectType(2, [] { return std::make_shared<TypedObject>(); });
    auto made = CreateNewGameObjectByType(2);
    ASSERT_NE(std::dynamic_pointer_cast<TypedObject>(made), nullptr);
    // The type's name comes from its number: TypedObject returns 2 and doesn't override
    // GetTypeStr, and 2 reads as "Image".
    EXPECT_EQ(made->GetTypeStr(), "Image");
    // Registering a null maker takes the type out again, so the factory must treat it as unknown
    // and not call an empty function.
    RegisterGameObjectType(2, nullptr);
    EXPECT_EQ(CreateNewGameObjectByType(2), nullptr);
}

}  // namespace
