/*
 * Builds, copies, updates, draws, frees, saves and loads the nodes of a screen's object tree. A
 * node shows one state out of its list, carries components such as an animator and a collider
 * behind cached shortcuts, and owns sub-objects to which most operations are passed down
 * recursively. Updating refreshes settings, components, sub-objects and the mouse reports before
 * the Update hook runs, and drawing can take over that work for nodes flagged so. Copying and
 * loading both put states and sub-objects in place before components, because attaching a
 * component may start an animation at once. On disk a tree is either one nested block or, when
 * exported, a folder per object whose parent refers to it by folder name.
 */
#include "engine/screen/GameObject.h"
#include "engine/data/Keyframes.h"
#include "engine/basics/Basics.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/data/Fields.h"
#include "engine/media/AppSound.h"
#include "engine/media/SoundManager.h"
#include "engine/screen/AppAnimator.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/Collider.h"
#include "engine/screen/DrawObject.h"
#include "engine/screen/KindRegistry.h"
#include "engine/window/Mouse.h"
#include "engine/system/Error.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/DataMeter.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

namespace {

// Game-object sub-objects of a node, in order (a snapshot: cascades may change the list).
TGameObjectList GameSubs(const TAppBasicObjList& subs) {
    // Sub-objects that aren't game objects are dropped by the cast, so positions here may differ
    // from those in SubObjects. The shared pointers in the result also keep each sub-object alive
    // while a caller works through it.
    TGameObjectList out;
    out.reserve(subs.size());
    for (auto& s : subs)
        if (auto go = std::dynamic_pointer_cast<TGameObject>(s)) out.push_back(go);
    return out;
}

// Calls action on each game-object sub-object of subs, in order.
template <class Action>
int EachSub(const TAppBasicObjList& subs, Action action) {
    // std::invoke accepts a member function pointer as well as a callable, which lets the callers
    // pass &TGameObject::Start directly. The action's own result is discarded.
    for (auto& sub : GameSubs(subs)) std::invoke(action, *sub);
    return 0;
}

// Sets one value of a state's rectangle, transform or colour; nothing without the state or part.
template <class Part, class Value>
int SetInState(TAppState* state, std::shared_ptr<Part> TAppState::*part, Value Part::*field, Value value) {
    // The first member pointer picks the part (dim, tfr or rgb) and the second the field inside
    // it. SetX(5), for example, ends as state->dim->x = 5, and does nothing if dim is null.
    if (state != nullptr && state->*part) (*(state->*part)).*field = value;
    return 0;
}

// A block listName under block holding one block itemName for each item of list (nulls passed
// over), which the item's Save fills.
template <class List>
void SaveEachInBlock(const TBlockFilePtr& block, const char* listName, const char* itemName, const List& list) {
    // The list block is created even when the list is empty.
    const TBlockFilePtr b = CreateBlockFile(listName, block);
    for (auto& item : list)
        if (item) item->Save(CreateBlockFile(itemName, b));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TGameObject::TGameObject() {
    name = "GameObject";
    // The same state goes into the list and into both pointers, so a new object has something to
    // show before anything is loaded or set.
    DefaultState = CreateDefaultAppState();
    // Named, since a class built on this one is not yet itself while this constructor runs.
    TGameObject::AddState(DefaultState);
    CurrState = DefaultState;
}

TGameObject::~TGameObject() {
    // Components point back with a raw pointer and may outlive the object through other shared
    // owners. The test on Obj leaves alone a component that has since been attached to a different
    // object.
    for (auto& component : Components)
        if (component && component->Obj == this) component->Obj = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Copying

namespace {
// The "Flags" block, and the flags a copy takes besides.
using G = TGameObject;
// One table drives copying, saving and loading, so a new flag needs just one row here. The last
// column excludes a row from copying or keeps the present value when a loaded block lacks it.
constexpr TField<G> kFlagFields[] = {
    {"isGlobal", 0, &G::isGlobal, FieldForm::Number},
    {"isSavedInternaly", 0, &G::isSavedInternaly, FieldForm::Number, FieldUse::NotCopied},
    {"isNotSaved", 0, &G::isNotSaved, FieldForm::Number, FieldUse::NotCopied},
    // Files written before it existed load the default.
    {"isAssetToBeLoad", 0, &G::isAssetToBeLoad, FieldForm::Number, FieldUse::KeptWhenMissing},
    {"isUpdatedWithDraw", 0, &G::isUpdatedWithDraw, FieldForm::Number},
    {nullptr, 0, &G::isTemplate},
    {nullptr, 0, &G::isEnabled},
};
}  // namespace

int TGameObject::_CopyBasics(TGameObject* target) {
    if (target == nullptr) return 0;
    target->DrawLayer = DrawLayer;
    target->UpdateLayer = UpdateLayer;
    target->Screen = Screen;
    target->name = name;
    // The copy is numbered as the next child of the source's parent: with 3 sub-objects there it
    // gets id 4. A source without a parent leaves the copy's id as it was.
    if (Parent != nullptr) target->id = static_cast<int32_t>(Parent->SubObjects.size()) + 1;
    return 0;
}

int TGameObject::_CopyFlags(TGameObject* target) {
    if (target != nullptr) CopyFields(*target, *this, kFlagFields);
    return 0;
}

int TGameObject::_CopyComponents(TGameObject* target) {
    if (target == nullptr) return 0;
    // The copied tree is complete by now (states and sub-objects come first), so every copied
    // component is re-targeted from this tree to the copy before it is attached: a copied
    // animator drives the copy, never this object.
    TGameObjectCopyMap map;
    // Maps the source tree to the copied one, node by node, for RetargetCopy to look up. It has to
    // be built after _CopySubObjects, or references into sub-objects would have no counterpart.
    _MapCopiedTree(target, map);
    const auto components = Components;
    for (auto& component : components) {
        if (!component) continue;
        TAppObjComponentPtr copy = component->Copy();
        if (!copy) continue;
        copy->RetargetCopy(map);
        target->AddComponent(copy);
        // Runs after AddComponent, when the animator's Obj is already the copy.
        if (auto animator = std::dynamic_pointer_cast<TAppObjAnimator>(copy)) animator->CheckAnimationsReliance();
    }
    target->GetAllComponentsShortcuts();
    return 0;
}

int TGameObject::_CopySubObjects(TGameObject* target) {
    if (target == nullptr) return 0;
    for (auto& sub : GameSubs(SubObjects)) target->AddSubObject(sub->Copy());
    return 0;
}

int TGameObject::_CopyStates(TGameObject* target) {
    if (target == nullptr) return 0;
    // Drops the state that the target's constructor made; otherwise it would stay first in the
    // list, ahead of the copied ones.
    target->DefaultState = nullptr;
    target->CurrState = nullptr;
    target->States.clear();
    for (auto& state : States) {
        if (!state) continue;
        TAppStatePtr s = state->Copy();
        // The name is carried over explicitly, since states are looked up by name.
        s->name = state->name;
        target->AddState(s);
    }
    if (!target->States.empty()) {
        // The copy starts on its first state, whichever one the source is showing, and that first
        // state also becomes its default.
        target->SetCurrStateInd(0);
        target->DefaultState = target->States.front();
        target->CurrState = target->DefaultState;
    } else {
        // An object without states (loaded from a block without any) shows the state it fell
        // back to: the copy gets a copy of that one, kept out of States as in the source.
        TAppStatePtr shown = CurrState ? CurrState : DefaultState;
        TAppStatePtr s;
        if (shown) {
            s = shown->Copy();
            s->name = shown->name;
        } else {
            s = CreateDefaultAppState();
        }
        target->DefaultState = s;
        target->CurrState = s;
    }
    return 0;
}

int TGameObject::CopyStandard(TGameObject* target) {
    if (target == nullptr) return 0;
    // The order matters: _CopyComponents maps the finished tree and may start a default animation
    // on attaching, so states and sub-objects must already exist in the target.
    _CopyBasics(target);
    _CopyFlags(target);
    _CopyStates(target);
    _CopySubObjects(target);
    _CopyComponents(target);
    return 0;
}

void TGameObject::_MapCopiedTree(TGameObject* target, TGameObjectCopyMap& map) {
    if (target == nullptr) return;
    map[this] = target;
    const TGameObjectList mine = GameSubs(SubObjects);
    const TGameObjectList theirs = GameSubs(target->SubObjects);
    // Nodes are paired by position, which relies on _CopySubObjects adding the copies in source
    // order. The smaller count bounds the walk if the two lists differ in length.
    const size_t n = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i) mine[i]->_MapCopiedTree(theirs[i].get(), map);
}

TGameObjectPtr TGameObject::Copy() {
    // Makes a plain TGameObject and fills it through CopyStandard. The copy isn't added to any
    // parent or screen list here, though its Screen pointer is the source's.
    auto copy = std::make_shared<TGameObject>();
    CopyStandard(copy.get());
    return copy;
}

int TGameObject::EnableAll() {
    Enable();
    for (auto& sub : GameSubs(SubObjects)) sub->EnableAll();
    return 0;
}

int TGameObject::ClearComponentsPointers() {
    Comp_Animator = nullptr;
    Comp_Collider = nullptr;
    return 0;
}

int TGameObject::Destroy() {
    // Keeps the object alive to the end of this call, whoever else lets it go meanwhile.
    const TGameObjectPtr self = SharedFrom<TGameObject>(this);
    // Read before the removal, because the calls that follow may reset the member and the layers
    // still have to be cleaned afterwards.
    TAppScreen* screen = Screen;
    // A node sits either under a parent or directly on the screen, so just one of the two lists is
    // asked to let it go.
    if (Parent != nullptr) Parent->RemoveSubObject(this);
    else if (Screen != nullptr) Screen->RemoveObject(this);
    // The screen's layers still hold the object and its subtree until their next rebuild: take
    // them out, and out of the mouse reports, so a freed object is never drawn or reported.
    if (screen != nullptr) screen->RemoveObjectFromLayers(this);
    // Comes last because it clears Parent and the states, which the removal steps may still need.
    Free();
    return 0;
}

int TGameObject::DisableSubs() { return EachSub(SubObjects, &TGameObject::Disable); }

int TGameObject::EnableSubs() { return EachSub(SubObjects, &TGameObject::Enable); }

// ---------------------------------------------------------------------------------------------
// Screen-related actions

int TGameObject::Start() {
    // Sub-objects start first, so OnStart of a node can count on its children having been started.
    StartSubs();
    StartFirstCounting();
    OnStart();
    return 0;
}

int TGameObject::StartSubs() { return EachSub(SubObjects, &TGameObject::Start); }

int TGameObject::StartFirstCounting() { return UpdateSettings(); }

int TGameObject::LeaveScreen() {
    // Children are told before their parent, so OnLeaveScreen runs here after the whole subtree
    // has finished leaving.
    LeaveScreenSubs();
    OnLeaveScreen();
    return 0;
}

int TGameObject::LeaveScreenSubs() { return EachSub(SubObjects, &TGameObject::LeaveScreen); }

int TGameObject::EnterScreen() {
    EnterScreenSubs();
    OnEnterScreen();
    return 0;
}

int TGameObject::EnterScreenSubs() { return EachSub(SubObjects, &TGameObject::OnEnterScreen); }

// ---------------------------------------------------------------------------------------------
// Assets and freeing

int TGameObject::LoadAsset() {
    // Sub-objects load first, so OnLoadAsset may use their assets. FreeAsset goes the other way
    // round and releases this object's own before theirs.
    LoadSubAssets();
    OnLoadAsset();
    return 0;
}

int TGameObject::LoadSubAssets() { return EachSub(SubObjects, &TGameObject::LoadAsset); }

int TGameObject::FreeSubAssets() { return EachSub(SubObjects, &TGameObject::FreeAsset); }

int TGameObject::FreeAsset() {
    OnFreeAsset();
    FreeSubAssets();
    return 0;
}

int TGameObject::Free() {
    // The hook runs first, while states, components and Parent are still there for it to use.
    OnFree();
    FreeGameObject();
    FreeAsset();
    return 0;
}

int TGameObject::FreeGameObject() {
    // Components are freed while they are still in the list, and only then released by clear(). An
    // object kept alive by another owner afterwards has no state, which Drawing checks for.
    EachOf(Components, &TAppObjComponent::Free);
    Parent = nullptr;
    Components.clear();
    Comp_Animator = nullptr;
    EachOf(States, &TAppState::Free);
    States.clear();
    DefaultState = nullptr;
    CurrState = nullptr;
    // SubObjects itself stays filled, so the FreeAsset that follows in Free still reaches the
    // children.
    for (auto& sub : GameSubs(SubObjects)) sub->Free();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Checking

int TGameObject::isHover() {
    if (isEnabled == 0) return 0;
    // Index 0 is the collider held in Comp_Collider, so an object without a collider is never
    // hovered.
    return isColliderMouseOver(0);
}

int TGameObject::isClicked() {
    // The cheap tests come first, so the collider is asked only when the button was pressed.
    if (isEnabled == 0 || Mouse::LeftPressed == 0) return 0;
    if (isHover() == 0) return 0;
    // The buttons' click (TUIButton::GClickSound is the sound manager's).
    if (AppSoundManager::ClickSound) AppSoundManager::ClickSound->Play(1.0f, -1.0f, 0.05f);
    return 1;
}

int TGameObject::isHolded() {
    if (isEnabled == 0 || Mouse::LeftHolded == 0) return 0;
    return isHover();
}

int TGameObject::isComponentAllreadyHere(int kind) {
    for (auto& component : Components)
        if (component && component->GetTypeInt() == kind) return 1;
    return 0;
}

int TGameObject::isColliderMouseOver(int index) {
    // Index 0 takes the cached shortcut instead of searching. Higher indexes count colliders
    // alone: in a list of animator, collider A, collider B, index 1 gives B. An index past the
    // last collider, or a negative one, gives 0.
    if (index == 0) return Comp_Collider ? Comp_Collider->isOver() : 0;
    int count = 0;
    for (auto& component : Components) {
        auto collider = std::dynamic_pointer_cast<TAppCollider>(component);
        if (!collider) continue;
        if (count == index) return collider->isOver();
        ++count;
    }
    return 0;
}

int TGameObject::isCurrentAnimation(const std::string& animName) {
    return Comp_Animator ? Comp_Animator->isPlayingAnim(animName) : 0;
}
int TGameObject::isCurrentAnimationInd(int index) { return Comp_Animator ? Comp_Animator->isPlayingAnimInd(index) : 0; }
int TGameObject::isCurrentAnimationId(int animId) { return Comp_Animator ? Comp_Animator->isPlayingAnimId(animId) : 0; }
int TGameObject::isPlayingAnimation() { return Comp_Animator ? Comp_Animator->isPlaying() : 0; }
// Reports that an animation is selected, whether or not it is running; isPlayingAnimation asks the
// animator about the latter.
int TGameObject::isAnimation() { return (Comp_Animator && Comp_Animator->CurrAnim) ? 1 : 0; }

int TGameObject::GetWidgetSize(int& w, int& h) {
    w = 0;
    h = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int TGameObject::DrawDebug() {
    EachOf(Components, &TAppObjComponent::DrawDebug);
    return 0;
}

int TGameObject::DrawMyObject() {
    if (!DrawObject) return 0;
    // A position of exactly (0, 0) is taken as not worked out yet, which happens when an object is
    // drawn before its first update. An object that really lies there just recomputes its settings
    // on each draw.
    if (DrawX == 0.0f && DrawY == 0.0f) UpdateSettings();
    DrawObject->Draw(DrawX, DrawY);
    return 0;
}

int TGameObject::Drawing() {
    // Looks at the direct parent only; a disabled ancestor further up isn't tested here.
    if (Parent != nullptr && Parent->isEnabled == 0) return 0;
    // Does the work that Updating skips for such objects, so the core update isn't run by both
    // paths.
    if (isUpdatedWithDraw != 0) Update_CORE();
    // A freed object has no state left to draw with.
    if (_State() == nullptr) return 0;
    // A result other than 0 calls off the whole draw, including OnDraw and Draw.
    if (DrawSettings() != 0) return 0;
    DrawStateChanges();
    OnDraw();
    DrawMyObject();
    // Applied again so that Draw starts from this object's own settings, whatever OnDraw or the
    // draw object changed in between.
    DrawSettings();
    Draw();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Updating

int TGameObject::Updating() {
    if (isEnabled == 0) return 0;
    // Objects flagged this way are updated from Drawing instead.
    if (isUpdatedWithDraw != 0) return 0;
    return Update_CORE();
}

int TGameObject::Update_CORE() {
    // Settings are refreshed first so that the later steps, the hover test among them, work with
    // current values.
    UpdateSettings();
    UpdateObject();
    UpdateComponents();
    UpdateSubObjects();
    UpdateOverAndClick();
    // A locked screen holds back just the Update hook; components, sub-objects and mouse reports
    // above still run. An object without a screen counts as unlocked.
    if (Screen == nullptr || Screen->isLocked == 0) Update();
    return 0;
}

int TGameObject::UpdateComponents() {
    EachOf(Components, &TAppObjComponent::Update);
    return 0;
}

int TGameObject::UpdateOverAndClick() {
    if (Screen == nullptr) return 0;
    if (isActiveForMouse() == 0) return 0;
    TAppScreen* screen = Screen;
    const TGameObjectPtr self = SharedFrom<TGameObject>(this);
    // Each of the three reports is simply overwritten, so when several objects lie under the mouse
    // the last one to get here wins. Nothing is cleared here when the test fails.
    if (isHover() != 0) screen->CurrOverObject = self;
    if (isClicked() != 0) screen->CurrClickObject = self;
    if (isHolded() != 0) screen->CurrHoldedObject = self;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Animating

int TGameObject::Animation_PlayInd(int index, int time, int looped, float start, int delay, int sinus) {
    if (Comp_Animator) Comp_Animator->Animation_PlayInd(index, time, looped, start, delay, sinus);
    return 0;
}
int TGameObject::Animation_PlayId(int animId, int time, int looped, float start, int delay, int sinus) {
    if (Comp_Animator) Comp_Animator->Animation_PlayId(animId, time, looped, start, delay, sinus);
    return 0;
}
int TGameObject::Animation_Play(const std::string& animName, int time, int looped, float start, int delay, int sinus) {
    if (Comp_Animator) Comp_Animator->Animation_Play(animName, time, looped, start, delay, sinus);
    return 0;
}
int TGameObject::Animation_Pause() {
    if (Comp_Animator) Comp_Animator->Animation_Pause();
    return 0;
}
int TGameObject::Animation_Stop() {
    if (Comp_Animator) Comp_Animator->Animation_Stop();
    return 0;
}
int TGameObject::Animation_Continue() {
    if (Comp_Animator) Comp_Animator->Animation_Continue();
    return 0;
}
int TGameObject::Animation_Finished() { return Comp_Animator ? Comp_Animator->Animation_Finished() : 0; }
float TGameObject::AnimationPer() { return Comp_Animator ? Comp_Animator->GetAnimPer() : 0.0f; }

int TGameObject::BuildStatesArrayFromList(const std::vector<TAppStatePtr>& list) {
    // Replaces the list alone. CurrState and DefaultState keep pointing at the states they had,
    // even if those aren't in the new list.
    States = WithoutMissing(list);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Adding and removing

int TGameObject::AddState(const TAppStatePtr& state) {
    if (state) States.push_back(state);
    return 0;
}

int TGameObject::AddComponent(const TAppObjComponentPtr& component) {
    if (!component) return 0;
    // Obj is set before the component enters the list, so it already knows its owner when
    // SetObject is called below.
    component->Obj = this;
    Components.push_back(component);
    // Iterates over a copy of the list, so a SetObject that adds or removes components can't
    // invalidate the loop. All components are told, not just the new one, which lets earlier ones
    // notice the newcomer.
    const auto components = Components;
    for (auto& c : components)
        if (c) c->SetObject(this);
    GetAllComponentsShortcuts();
    // DefaultAnim counts from 1, with 0 for none: a value of 3 plays index 2. It plays looped from
    // a random start, so objects sharing an animation don't move in step. Any component added
    // later starts it afresh, because the test looks at the animator and not at the new component.
    if (Comp_Animator && Comp_Animator->DefaultAnim != 0)
        Animation_PlayInd(Comp_Animator->DefaultAnim - 1, Comp_Animator->DefaultAnimTime, 1, static_cast<float>(Rnd()),
                          0, 1);
    return 0;
}

int TGameObject::RemoveState(const TAppStatePtr& state) {
    auto it = std::find(States.begin(), States.end(), state);
    // Only the list entry goes. If the state is the current one, CurrState still owns it and the
    // object goes on showing it.
    if (it != States.end()) States.erase(it);
    return 0;
}

int TGameObject::RemoveComponent(const TAppObjComponentPtr& component) {
    auto it = std::find(Components.begin(), Components.end(), component);
    if (it != Components.end()) Components.erase(it);
    // Rebuilt at once, since the cached animator or collider may be the one just removed; the next
    // component of that kind, if there is one, takes its place.
    GetAllComponentsShortcuts();
    return 0;
}

int TGameObject::RemoveComponentByType(int kind) {
    std::vector<TAppObjComponentPtr> kept;
    // Null entries are kept, as they have no type to compare.
    for (auto& c : Components)
        if (!c || c->GetTypeInt() != kind) kept.push_back(c);
    Components = std::move(kept);
    GetAllComponentsShortcuts();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Setting

int TGameObject::SetCurrState(const std::shared_ptr<TAppState>& state) {
    // Null is ignored, so the object keeps what it shows; _LoadStates relies on this. The state
    // needn't be in States.
    if (state) CurrState = state;
    return 0;
}

int TGameObject::SetCurrState(const std::string& stateName) {
    if (stateName.empty()) return 0;
    // The match is case-sensitive here, unlike GetStateByName.
    TAppStatePtr state = GetAppState(stateName);
    if (!state) {
        // The object keeps the state it shows rather than being left without one.
        Error("Couldn't find state '" + stateName + "' in object '" + Upper(name) + "'!", Here());
        return 0;
    }
    CurrState = state;
    return 0;
}

int TGameObject::MoveXY(float dx, float dy) {
    TAppState* s = _State();
    if (s == nullptr || !s->dim) return 0;
    s->dim->x += dx;
    s->dim->y += dy;
    return 0;
}

int TGameObject::SetScaleX(float sx) { return SetInState(_State(), &TAppState::tfr, &TTFR::sx, sx); }

int TGameObject::SetScaleY(float sy) { return SetInState(_State(), &TAppState::tfr, &TTFR::sy, sy); }

int TGameObject::SetA(float a) { return SetInState(_State(), &TAppState::rgb, &TRGB::a, a); }

int TGameObject::SetRot(float rotation) { return SetInState(_State(), &TAppState::tfr, &TTFR::Rotation, rotation); }

int TGameObject::SetX(float x) { return SetInState(_State(), &TAppState::dim, &TDim::x, x); }

int TGameObject::SetY(float y) { return SetInState(_State(), &TAppState::dim, &TDim::y, y); }

int TGameObject::SetRGB(int r, int g, int b) {
    // Alpha is left as it is; SetA changes that.
    TAppState* s = _State();
    if (s == nullptr || !s->rgb) return 0;
    s->rgb->r = r;
    s->rgb->g = g;
    s->rgb->b = b;
    return 0;
}

int TGameObject::SetDrawObject(const std::shared_ptr<TAppDrawObject>& drawObject) {
    return SetField(DrawObject, drawObject);
}

int TGameObject::SetCurrStateInd(int index) {
    // Rejects an index outside the list and also an empty slot, so CurrState never becomes null
    // through this call.
    if (index < 0 || index >= static_cast<int>(States.size()) || !States[static_cast<size_t>(index)]) {
        Error("No state at index " + std::to_string(index) + " in object '" + Upper(name) + "'!", Here());
        return 0;
    }
    CurrState = States[static_cast<size_t>(index)];
    return 0;
}

int TGameObject::SetPosition(float x, float y) {
    SetX(x);
    SetY(y);
    return 0;
}

int TGameObject::SetStateByIndex(int index) { return SetCurrStateInd(index); }

int TGameObject::SetAsset(const std::shared_ptr<TAsset>&) { return 0; }

int TGameObject::SetScreen(TAppScreen* screen) {
    // Sub-objects get the same screen, because each node consults its own pointer for the lock and
    // the mouse reports.
    Screen = screen;
    for (auto& sub : GameSubs(SubObjects)) sub->SetScreen(screen);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Getting info

float TGameObject::GetX() { return TAppBasicObj::GetX(); }
float TGameObject::GetY() { return TAppBasicObj::GetY(); }

float TGameObject::GetA() {
    TAppState* s = _State();
    return (s != nullptr && s->rgb) ? s->rgb->a : 0.0f;
}

TGameObjectPtr TGameObject::FindObject(const std::string& objName) {
    return FindFirstWith(GameSubs(SubObjects), &TGameObject::name, objName, &TGameObject::FindObject);
}

TGameObjectPtr TGameObject::FindObjectInd(int objId) {
    return FindFirstWith(GameSubs(SubObjects), &TGameObject::id, objId, &TGameObject::FindObjectInd);
}

TGameObject* TGameObject::GetRootParent() {
    // A parent that isn't a game object ends the climb, so the result is the topmost game object
    // of an unbroken chain, or this object itself.
    auto* parent = dynamic_cast<TGameObject*>(Parent);
    return parent == nullptr ? this : parent->GetRootParent();
}

TAppStatePtr TGameObject::GetStateByName(const std::string& stateName) {
    // Both sides are put in upper case, so "Default" and "DEFAULT" name the same state. The first
    // match wins.
    const std::string wanted = Upper(stateName);
    for (auto& s : States)
        if (s && Upper(s->name) == wanted) return s;
    return nullptr;
}

TAppStatePtr TGameObject::GetAppState(const std::string& stateName) {
    for (auto& s : States)
        if (s && s->name == stateName) return s;
    return nullptr;
}

std::string TGameObject::GetTypeStr() {
    const int type = GetTypeInt();
    if (type < 0 || type >= static_cast<int>(GameObject_Names.size())) return "";
    return GameObject_Names[static_cast<size_t>(type)];
}

std::vector<std::string> TGameObject::GetStatesStringArray() {
    std::vector<std::string> names;
    names.reserve(States.size());
    // Null entries yield an empty name, so positions match the indexes SetCurrStateInd takes.
    for (auto& s : States) names.push_back(s ? s->name : std::string());
    return names;
}

TGameObjectList TGameObject::GetAllSubObjects() {
    TGameObjectList out;
    for (auto& sub : GameSubs(SubObjects)) {
        // Each sub-object is followed directly by everything below it: A holding B, then C, gives
        // A, B, C.
        out.push_back(sub);
        for (auto& below : sub->GetAllSubObjects()) out.push_back(below);
    }
    return out;
}

int TGameObject::GetAllComponentsShortcuts() {
    // The getters return a cached pointer without searching, so the old ones must be cleared first
    // or a removed component would stay in use.
    ClearComponentsPointers();
    GetComponent_Animator();
    GetComponent_Collider();
    return 0;
}

std::shared_ptr<TAppObjAnimator> TGameObject::GetComponent_Animator() {
    if (Comp_Animator) return Comp_Animator;
    for (auto& c : Components) {
        // The type number is tested before the cast, and the first component that passes both
        // becomes the shortcut.
        if (!c || c->GetTypeInt() != 0) continue;
        if (auto animator = std::dynamic_pointer_cast<TAppObjAnimator>(c)) {
            Comp_Animator = animator;
            return animator;
        }
    }
    return Comp_Animator;
}

std::shared_ptr<TAppCollider> TGameObject::GetComponent_Collider() {
    if (Comp_Collider) return Comp_Collider;
    for (auto& c : Components) {
        if (!c || c->GetTypeInt() != 1) continue;
        if (auto collider = std::dynamic_pointer_cast<TAppCollider>(c)) {
            Comp_Collider = collider;
            return collider;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Saving

int TGameObject::Save(const TBlockFilePtr& parent) {
    TBlockFilePtr block = CreateBlockFile("GameObject", parent);
    _SaveBasics(block);
    _SaveFlags(block);
    _SaveStates(block);
    _SaveComponents(block);
    // Separate block for what a particular class adds; Load hands the same block to LoadMyData.
    SaveMyData(CreateBlockFile("OwnData", block));
    _SaveSubObjects(block);
    return 0;
}

int TGameObject::_SaveBasics(const TBlockFilePtr& block) {
    TBlockFilePtr b = CreateBlockFile("Basic", block);
    AddStringToBlock(b, "Name", name, 0);
    AddIntToBlock(b, "Id", id, 0);
    // LoadGameObject reads this number back to decide which class to create.
    AddIntToBlock(b, "Type", GetTypeInt(), 0);
    AddIntToBlock(b, "Enabled", isEnabled, 0);
    AddIntToBlock(b, "DrawLayer", DrawLayer, 0);
    AddIntToBlock(b, "UpdateLayer", UpdateLayer, 0);
    return 0;
}

int TGameObject::_SaveFlags(const TBlockFilePtr& block) {
    SaveFields(CreateBlockFile("Flags", block), *this, kFlagFields);
    return 0;
}

int TGameObject::_SaveStates(const TBlockFilePtr& block) {
    SaveEachInBlock(block, "States", "State", States);
    return 0;
}

int TGameObject::_SaveComponents(const TBlockFilePtr& block) {
    SaveEachInBlock(block, "Components", "Component", Components);
    return 0;
}

int TGameObject::_SaveSubObjects(const TBlockFilePtr& block) {
    TBlockFilePtr b = CreateBlockFile("SubObjects", block);
    // Folder names need to be unique among siblings only, so each object starts with an empty
    // list.
    std::vector<std::string> usedFolders;
    for (auto& sub : GameSubs(SubObjects)) {
        // When exporting, the sub-object goes to its own folder and this block keeps just the
        // reference to it; otherwise it is saved in full inside the block.
        if (isExporting != 0) _ExportSubObject(sub.get(), usedFolders, CreateBlockFile("GameObject", b));
        else sub->Save(b);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Loading

int TGameObject::Load(const TBlockFilePtr& block, TLoadList* list) {
    TLoadList localList;
    // One list is shared by the whole tree being loaded; the outermost call supplies it if its
    // caller didn't.
    if (list == nullptr) list = &localList;
    _LoadBasics(block, list);
    _LoadFlags(block, list);
    _LoadStates(block, list);
    // Sub-objects come before components for the same reason as in CopyStandard.
    _LoadSubObjects(GetBlockFile(block, "SubObjects"), list);
    _LoadComponents(block, list);
    LoadMyData(GetBlockFile(block, "OwnData"), list);
    return 0;
}

int TGameObject::_LoadBasics(const TBlockFilePtr& block, TLoadList*) {
    name = GetBFString(block, "Basic::Name", 0);
    id = TruncToInt(GetBFNumber(block, "Basic::Id", 0));
    DrawLayer = TruncToInt(GetBFNumber(block, "Basic::DrawLayer", 0));
    UpdateLayer = TruncToInt(GetBFNumber(block, "Basic::UpdateLayer", 0));
    return 0;
}

int TGameObject::_LoadFlags(const TBlockFilePtr& block, TLoadList*) {
    LoadFields(GetBlockFile(block, "Flags"), *this, kFlagFields);
    return 0;
}

int TGameObject::_LoadStates(const TBlockFilePtr& block, TLoadList*) {
    const TBlockFileList blocks = GetBlockFilesList(GetBlockFile(block, "States"), "State");
    States.clear();
    for (auto& b : blocks) AddState(LoadAppState(b));
    // Without a state of that name DefaultState becomes null, and SetCurrState ignores it. The
    // object then goes on showing the state it had before loading, for a new object the
    // constructor's, although the list no longer holds it.
    DefaultState = GetStateByName("DEFAULT");
    SetCurrState(DefaultState);
    return 0;
}

int TGameObject::_LoadComponents(const TBlockFilePtr& block, TLoadList* list) {
    for (auto& b : GetBlockFilesList(GetBlockFile(block, "Components"), "Component")) {
        TAppObjComponentPtr component = LoadAppComponent(this, b, list);
        if (component) AddComponent(component);
    }
    return 0;
}

int TGameObject::_LoadSubObjects(const TBlockFilePtr& block, TLoadList* list) {
    for (auto& b : GetBlockFilesList(block, "GameObject")) {
        const std::string ref = GetBFString(b, "LoadObject", 0);
        if (ref.empty()) {
            if (TGameObjectPtr sub = LoadGameObject(b, list, "")) AddSubObject(sub);
            continue;
        }
        // With Prefix "out/Ship/" and the reference "gun" the path is "out/Ship/SubObjects/gun",
        // the layout ExportInto writes.
        const std::string folder = Prefix + "SubObjects/";
        const std::string path = folder + ref;
        auto fail = [&] {
            CriticalError("Couldn't load GameObject file '" + path + "' in object " + Upper(name) + "!");
        };
        // A reference names a folder below this object's "SubObjects": never one elsewhere.
        if (!PathResolvesInside(folder, path) || FileType(path) == 0) {
            fail();
            // A reference that fails is reported and passed over, and the remaining sub-objects
            // are still tried.
            continue;
        }
        TGameObjectPtr sub = LoadGameobject_DirIn(path, list);
        if (!sub) {
            fail();
            continue;
        }
        AddSubObject(sub);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Type numbers and the factory

std::vector<std::string> GameObject_Names = {"Empty",   "Text",         "Image",        "Button",     "VectorObj",
                                             "OverBox", "BasicEmitter", "Button_Light", "SoundObject"};

void InitGameObjectNames() {
    GameObject_Names = {"Empty",   "Text",         "Image",        "Button",     "VectorObj",
                        "OverBox", "BasicEmitter", "Button_Light", "SoundObject"};
}

namespace {

TKindRegistry<TGameObjectPtr>& Types() {
    // Built on first use, so types can be registered during static initialisation in whatever
    // order that happens. Type 0 is the plain TGameObject.
    static TKindRegistry<TGameObjectPtr> types({{0, [] { return std::make_shared<TGameObject>(); }}});
    return types;
}

}  // namespace

void RegisterGameObjectType(int type, TGameObjectCreator creator) { Types().Register(type, std::move(creator)); }

void ResetGameObjectTypes() { Types().Reset(); }

TGameObjectPtr CreateNewGameObjectByType(int type) { return Types().Create(type); }

// ---------------------------------------------------------------------------------------------
// Game-object blocks, files and folders

TGameObjectPtr LoadGameObject(const TBlockFilePtr& block, TLoadList* list, const std::string& prefix) {
    // Each object counted as the file being read makes it: past what one file or the whole data
    // may make, the file makes no more objects, with one line for it.
    const std::string file = FileNowRead();
    if (DataMadeStopped(file)) return nullptr;
    // The hold is taken before the object exists, so a refusal costs nothing more. It then moves
    // into the object and lives as long as that does; if no object can be created it ends with
    // this call.
    auto held = std::make_shared<TDataHold>(file);
    if (!held->Set(kDataGameObjectBytes)) {
        SayDataMadeRefused(file, "game objects");
        return nullptr;
    }
    const int type = TruncToInt(GetBFNumber(block, "Basic::Type", 0));
    TGameObjectPtr obj = CreateNewGameObjectByType(type);
    if (!obj) return nullptr;
    obj->MadeHold = std::move(held);
    // Must be set before Load, because _LoadSubObjects builds the paths of referenced sub-objects
    // from it.
    obj->Prefix = prefix;
    obj->Load(block, list);
    obj->OnLoaded();
    return obj;
}

TGameObjectPtr LoadGameObject_File(const std::string& url, TLoadList* list) {
    if (FileType(url) != 1) return nullptr;
    const FileBeingRead reading(url);
    TBlockFilePtr root = LoadBlockFile(url);
    return LoadGameObject(GetBlockFile(root, "GameObject"), list, "");
}

namespace {

// dir + "/" + name; name alone for an empty dir (the working folder, never the file-system root).
std::string JoinDir(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string TrimSeparators(std::string path) {
    // Backslashes become slashes first, so trailing ones of either kind are trimmed. A lone "/" is
    // kept, as trimming it would turn the root into the working folder.
    for (auto& c : path)
        if (c == '\\') c = '/';
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

TGameObjectPtr LoadFromFolder(const std::string& dirIn, TLoadList* list) {
    const std::string dir = TrimSeparators(dirIn);
    // The object's file bears the name of its folder: "out/Ship" is read from
    // "out/Ship/Ship.GameObject".
    const std::string file = JoinDir(dir, StripDir(dir) + ".GameObject");
    if (FileType(file) != 1) return nullptr;
    // A sub-object's own file: what is said about it is said, even while the screen that names it
    // is a damaged file whose own lines are held.
    const FileBeingRead reading(file);
    TBlockFilePtr root = LoadBlockFile(file);
    // Joining with an empty name adds the closing slash that Prefix needs ("out/Ship" becomes
    // "out/Ship/"), while an empty dir stays empty.
    return LoadGameObject(GetBlockFile(root, "GAMEOBJECT"), list, JoinDir(dir, ""));
}

// Writes obj into dir/folder/folder.GameObject, its sub-objects below dir/folder/SubObjects.
void ExportInto(const std::string& dir, const std::string& folder, TGameObject* obj) {
    const std::string objDir = JoinDir(dir, folder);
    if (FileType(objDir) != 2) CreateDir(objDir);
    if (!obj->SubObjects.empty() && FileType(objDir + "/SubObjects") != 2) CreateDir(objDir + "/SubObjects");
    // Both members steer the Save below: the flag makes _SaveSubObjects export the children, and
    // Prefix tells _ExportSubObject where. Each child comes back through this function, so the
    // recursion writes the whole tree. Both are reset afterwards, so a later plain Save nests its
    // sub-objects again.
    obj->isExporting = 1;
    obj->Prefix = objDir + "/";
    TBlockFilePtr root = CreateBlockFile(objDir + "/" + folder + ".GameObject", nullptr);
    obj->Save(root);
    SaveBlockFile(root);
    obj->isExporting = 0;
    obj->Prefix.clear();
}

}  // namespace

TGameObjectPtr LoadGameObject_Dir(const std::string& dir, TLoadList* list) { return LoadFromFolder(dir, list); }

TGameObjectPtr LoadGameobject_DirIn(const std::string& dir, TLoadList* list) { return LoadFromFolder(dir, list); }

TGameObjectPtr LoadGameObjectFromUrl(const std::string& url, TLoadList* list) {
    const FileBeingRead reading(url);
    TLoadList localList;
    if (list == nullptr) list = &localList;
    switch (FileType(url)) {
        case 1: return LoadGameObject_File(url, list);
        case 2: return LoadGameObject_Dir(url, list);
        default: return nullptr;
    }
}

std::string GameObjectFolderName(const std::string& objName) {
    std::string out = objName;
    for (auto& c : out) {
        // Compared as unsigned, since a plain char may be negative for bytes from 128 up, and
        // those would then count as control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32) c = '_';
    }
    // Catches names made of dots alone and the empty name, which find_first_not_of reports alike:
    // ".." becomes "_.." and can't mean the parent folder, and "" becomes "_".
    if (out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

namespace {

// base, or base + "_2", "_3"... when a folder of that name (letter case aside) is taken; the
// result is added to the taken list.
std::string UniqueFolder(const std::string& base, std::vector<std::string>& usedFolders) {
    auto used = [&usedFolders](const std::string& f) {
        return std::any_of(usedFolders.begin(), usedFolders.end(),
                           [&f](const std::string& u) { return EqualsNoCase(u, f); });
    };
    std::string folder = base;
    // Siblings "gun", "Gun" and "gun" get "gun", "Gun_2" and "gun_3": the last finds "gun_2" taken
    // as well. Ignoring case keeps them apart on file systems that don't distinguish it.
    for (int n = 2; used(folder); ++n) folder = base + "_" + std::to_string(n);
    usedFolders.push_back(folder);
    return folder;
}

}  // namespace

int TGameObject::_ExportSubObject(TGameObject* sub, std::vector<std::string>& usedFolders, const TBlockFilePtr& ref) {
    // The name is made valid first and then unique, because two different names such as "a/b" and
    // "a:b" both turn into "a_b".
    const std::string folder = UniqueFolder(GameObjectFolderName(sub->name), usedFolders);
    AddStringToBlock(ref, "LoadObject", folder, 0);
    ExportInto(TrimSeparators(Prefix + "SubObjects"), folder, sub);
    return 0;
}

std::string ExportGameObject(const std::string& path, TGameObject* obj, std::vector<std::string>* usedFolders) {
    if (obj == nullptr) return "";
    std::string folder = GameObjectFolderName(obj->name);
    // Without a list, objects of the same name exported to one path share a folder. The caller
    // gets back the name actually used, which may differ from the object's.
    if (usedFolders != nullptr) folder = UniqueFolder(folder, *usedFolders);
    ExportInto(TrimSeparators(path), folder, obj);
    return folder;
}
