/*
 * Holds the part shared by the components and the factory that turns a kind number into an object.
 * LoadAppComponent reads the number, has the registry behind Kinds() build the component, sets its
 * owner and then lets it read its block. SaveBase writes GetTypeInt() back, so a class must return
 * the number it is registered under, or its block would load as another kind. The word table is
 * separate from the registry: registering a kind adds no word.
 */
#include "engine/screen/Component.h"
#include "engine/basics/Basics.h"

#include <map>

#include "engine/screen/AppAnimator.h"
#include "engine/screen/Collider.h"
#include "engine/screen/DataComponent.h"
#include "engine/screen/GameObject.h"
#include "engine/screen/KindRegistry.h"
#include "engine/system/Error.h"
#include "engine/screen/Triggers.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

// The position in the list is the kind number, so "Drawer" must keep place 3 for "Triggers" to
// stay 4.
std::vector<std::string> COMPONENTS_NAMES = {"Animator", "Collider", "Data Block", "Drawer", "Triggers"};

void InitComponentNames() { COMPONENTS_NAMES = {"Animator", "Collider", "Data Block", "Drawer", "Triggers"}; }

std::string GetComponentName(int kind) {
    if (kind < 0 || kind >= static_cast<int>(COMPONENTS_NAMES.size())) return "";
    return COMPONENTS_NAMES[static_cast<size_t>(kind)];
}

// ---------------------------------------------------------------------------------------------
// TAppObjComponent

int TAppObjComponent::Free() { return SetField(Obj, nullptr); }

int TAppObjComponent::SetObject(TGameObject* obj) { return SetField(Obj, obj); }

int TAppObjComponent::SaveBase(const TBlockFilePtr& block) {
    // Without a block nothing is written.
    if (!block) return 0;
    AddIntToBlock(block, "Type", GetTypeInt(), 0);
    AddStringToBlock(block, "Name", name, 0);
    return 0;
}

int TAppObjComponent::LoadBase(const TBlockFilePtr& block) {
    name = GetBFString(block, "Name", 0);
    return 0;
}

int TAppObjComponent::RetargetCopy(const TGameObjectCopyMap&) { return 0; }

// ---------------------------------------------------------------------------------------------
// The factory

namespace {

// The built-in kinds; nothing builds kind 3, "Drawer".
TKindRegistry<TAppObjComponentPtr>& Kinds() {
    // Built at the first call, so a kind can be registered even from another file's static
    // initialiser.
    static TKindRegistry<TAppObjComponentPtr> kinds({
        {0, [] { return std::make_shared<TAppObjAnimator>(); }},
        {1, [] { return std::make_shared<TAppCollider>(); }},
        {2, [] { return std::make_shared<TAppDataComponent>(); }},
        {4, [] { return std::make_shared<TAppTriggerSystem>(); }},
    });
    return kinds;
}

}  // namespace

void RegisterAppComponentType(int kind, TAppComponentCreator creator) { Kinds().Register(kind, std::move(creator)); }

void ResetAppComponentTypes() { Kinds().Reset(); }

TAppObjComponentPtr CreateNewAppComponentByType(int kind) { return Kinds().Create(kind); }

TAppObjComponentPtr LoadAppComponent(TGameObject* obj, const TBlockFilePtr& block, TLoadList* list) {
    // A "Type" of 1.9 gives kind 1, and a block without the entry loads as kind 0, an animator.
    const int kind = TruncToInt(GetBFNumber(block, "Type", 0));
    TAppObjComponentPtr component = CreateNewAppComponentByType(kind);
    if (!component) {
        // A kind without a class (a "Drawer" block, a newer file) is passed over.
        Error("Unknown component type " + std::to_string(kind) + " in object '" +
                  Upper(obj != nullptr ? obj->name : std::string()) + "'!",
              Here());
        return nullptr;
    }
    // The owner is set before Load, so a kind's Load can already use Obj. The component is not
    // added to the object here; that is left to the caller.
    component->SetObject(obj);
    component->Load(block, list);
    return component;
}
