/*
 * Steps each trigger as a small state machine: Update checks conditions while it is idle and
 * advances actions once Run has set isRuning. CurrAction and CurrActionInd carry the place in the
 * list from one Update to the next, and Finish ends the run. The trigger system only holds
 * triggers and frees them along with itself.
 */
#include "engine/screen/Triggers.h"

#include "engine/data/Keyframes.h"
#include "engine/screen/GameObject.h"
#include "engine/basics/Basics.h"

// ---------------------------------------------------------------------------------------------
// Trigger

int TAppTrigger::Update() {
    // Clearing isEnabled during a run pauses it: isRuning and the current action are kept, and the
    // run resumes there once enabled.
    if (isEnabled == 0) return 0;
    if (isRuning != 0) UpdateRunning();
    else UpdateCheck();
    return 0;
}

int TAppTrigger::Save(const TBlockFilePtr&) { return 0; }

int TAppTrigger::Free() {
    // Snapshots: an action or condition may touch the trigger while it is freed.
    EachOf(Condition, &TATCondition::Free);
    EachOf(Action, &TATAction::Free);
    Condition.clear();
    Action.clear();
    CurrAction = nullptr;
    return 0;
}

TAppTriggerPtr TAppTrigger::Copy() { return nullptr; }

int TAppTrigger::UpdateCheck() {
    if (isUnconditional != 0) return 0;
    // A copy of the list, so a Check that changes Condition cannot upset this loop.
    const auto conditions = Condition;
    for (auto& c : conditions)
        if (c && c->Check() == 0) return 0;  // empty slots are passed over
    Run();
    return 0;
}

// Calling this during a run restarts it from the first action. isEnabled is left alone, so a
// disabled trigger does not advance until it is enabled.
int TAppTrigger::Run() {
    isRuning = 1;
    CurrActionInd = 0;
    CurrAction = nullptr;
    return 0;
}

int TAppTrigger::UpdateRunning() {
    if (Action.empty()) {
        Finish();
        return 0;
    }
    if (CurrAction) {
        // Held by a local reference: the action may change the trigger's arrays.
        const TATActionPtr current = CurrAction;
        if (current->Update() == 0) return 0;
        ++CurrActionInd;
        CurrAction = nullptr;
    }
    // The size is read again on each pass, since an action may add or remove entries.
    for (size_t i = CurrActionInd < 0 ? 0 : static_cast<size_t>(CurrActionInd); i < Action.size(); ++i) {
        const TATActionPtr action = Action[i];
        if (!action) continue;
        if (action->isInstant != 0) {
            action->Update();
            continue;
        }
        // The place is recorded before Update, so a zero result resumes here next frame. With a
        // lasting action at index 1, its later non-zero result moves the index to 2 and the loop
        // goes on from there at once.
        CurrActionInd = static_cast<int32_t>(i);
        CurrAction = action;
        if (action->Update() == 0) return 0;
        CurrAction = nullptr;
    }
    Finish();
    return 0;
}

int TAppTrigger::Finish() {
    isRuning = 0;
    // Overwrites whatever an action set during the run: a repeatable trigger ends enabled, any
    // other disabled.
    isEnabled = (isRepeatable != 0) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Trigger system

std::string TAppTriggerSystem::GetTypeStr() { return GetComponentName(GetTypeInt()); }

int TAppTriggerSystem::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    SaveBase(block);
    return 0;
}

int TAppTriggerSystem::Load(const TBlockFilePtr& block, TLoadList*) {
    // The name is read back so that saving a loaded object keeps it.
    if (block) LoadBase(block);
    return 0;
}

int TAppTriggerSystem::Free() {
    EachOf(Trigger, &TAppTrigger::Free);
    Trigger.clear();
    return TAppObjComponent::Free();
}

TAppObjComponentPtr TAppTriggerSystem::Copy() {
    auto copy = std::make_shared<TAppTriggerSystem>();
    copy->Trigger = CopyEach(Trigger, true);
    return copy;
}

TAppTriggerSystemPtr CreateAppTriggerSystem(TGameObject* obj) {
    auto system = std::make_shared<TAppTriggerSystem>();
    system->name = system->GetTypeStr();
    system->Obj = obj;
    // Without an object, the returned pointer alone keeps the system alive.
    if (obj != nullptr) obj->AddComponent(system);
    return system;
}
