// Screens, pop-ups and game objects that write their hooks into one log as "<name>.<Hook>",
// and a fixture that puts the screen globals, Control, input and the report sinks back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Control.h"
#include "engine/screen/DrawObject.h"
#include "engine/screen/GameObject.h"
#include "engine/window/Mouse.h"
#include "engine/screen/ScreenCrosser.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "platform/Input.h"

namespace screentest {

// Gives the screen tests a shared record of which hooks ran and in what order. Screens, pop-ups
// and objects built here pass each logged hook call to Note, which appends to one list; Count and
// LogOf read it back. Error and critical reports go to two further lists through the capture
// functions that ScreenFixture installs. Each list is a static inside an inline function, so every
// source file of the test program sees the same one. ScreenFixture empties the lists and resets
// the globals on both sides of a test, so tests using it don't inherit each other's entries.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline std::vector<std::string>& Errors() {
    static std::vector<std::string> lines;
    return lines;
}
inline std::vector<std::string>& Criticals() {
    static std::vector<std::string> lines;
    return lines;
}
inline void CaptureError(const std::string& line) { Errors().push_back(line); }
inline void CaptureCritical(const std::string& line) { Criticals().push_back(line); }

// Returning 0 lets an int hook log and return in one statement.
inline int Note(const std::string& who, const char* what) {
    Log().push_back(who + "." + what);
    return 0;
}
// How often "<who>.<what>" was logged.
inline int Count(const std::string& entry) { return static_cast<int>(std::count(Log().begin(), Log().end(), entry)); }
// The log entries that match one of the patterns, in order: a pattern ending in "." matches
// every entry of that name ("A."), any other one entry exactly ("A.OnLeave").
inline std::vector<std::string> LogOf(const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    // The log drives the outer loop, so the result keeps log order whatever the order of the
    // patterns. Patterns must not be empty, since back() needs a last character. "A." takes
    // "A.Update" but not "AB.Update", because the dot is part of the prefix.
    for (auto& e : Log())
        for (auto& p : patterns)
            if (p.back() == '.' ? e.rfind(p, 0) == 0 : e == p) {
                out.push_back(e);
                // Stops at the first matching pattern, so with {"A.", "A.OnLeave"} the entry
                // "A.OnLeave" is listed once, not twice.
                break;
            }
    return out;
}

// Every screen hook of Base logged.
template <class Base>
class Logged : public Base {
public:
    // Base is a template parameter, so name must be reached through this->; a bare name would not
    // be looked up in the base class. Apart from OnDraw and OnUpdate, these overrides replace the
    // base hook without calling it.
    int UpdateAtStart() override { return Note(this->name, "UpdateAtStart"); }
    int UpdateAtEnd() override { return Note(this->name, "UpdateAtEnd"); }
    int UpdateObjectType() override { return Note(this->name, "UpdateObjectType"); }
    int Update() override { return Note(this->name, "Update"); }
    int Draw() override { return Note(this->name, "Draw"); }
    int Interface() override { return Note(this->name, "Interface"); }
    int OnSetup() override { return Note(this->name, "OnSetup"); }
    int OnStart() override { return Note(this->name, "OnStart"); }
    int OnPrepare() override { return Note(this->name, "OnPrepare"); }
    int OnLeave() override { return Note(this->name, "OnLeave"); }
    int OnFree() override { return Note(this->name, "OnFree"); }
    int OnLock() override { return Note(this->name, "OnLock"); }
    int OnUnlock() override { return Note(this->name, "OnUnlock"); }
    int OnDraw() override {
        // The base version still runs, and runs first, so entries it causes stand before this
        // screen's own "OnDraw". OnUpdate below keeps the same order.
        Base::OnDraw();
        return Note(this->name, "OnDraw");
    }
    int OnUpdate() override {
        Base::OnUpdate();
        return Note(this->name, "OnUpdate");
    }
};

class LogScreen : public Logged<TAppScreen> {
public:
    // The name is inherited, so it is assigned in the body; a member initializer can't set a base
    // class's field.
    explicit LogScreen(const std::string& n) { name = n; }
};

class LogPopUp : public Logged<TAppPopUp> {
public:
    explicit LogPopUp(const std::string& n) { name = n; }
    int hideAnswer = 0;  // what OnHideCheck answers
    int OnShow() override { return Note(name, "OnShow"); }
    int OnHide() override { return Note(name, "OnHide"); }
    int OnHideCheck() override {
        // Logged before answering, so a refused hide leaves the same trace as an accepted one.
        Note(name, "OnHideCheck");
        return hideAnswer;
    }
};

// A game object that logs its per-frame hook and its screen events.
class LogObject : public TGameObject {
public:
    explicit LogObject(const std::string& n, int drawLayer = 0) {
        name = n;
        DrawLayer = drawLayer;
    }
    // None of these overrides calls TGameObject's version, so an object's log shows only that the
    // hook was reached.
    int UpdateObject() override { return Note(name, "UpdateObject"); }
    int OnEnterScreen() override { return Note(name, "OnEnterScreen"); }
    int OnLeaveScreen() override { return Note(name, "OnLeaveScreen"); }
    int OnStart() override { return Note(name, "OnStart"); }
    int OnFree() override { return Note(name, "OnFree"); }
};

inline std::shared_ptr<LogScreen> MakeScreen(const std::string& n) { return std::make_shared<LogScreen>(n); }
inline std::shared_ptr<LogPopUp> MakePopUp(const std::string& n) { return std::make_shared<LogPopUp>(n); }

// A screen "S" that has shown the pop-ups "P1" and then "P2" (P2 on top).
struct ScreenWithTwoPopUps {
    std::shared_ptr<LogScreen> screen = MakeScreen("S");
    std::shared_ptr<LogPopUp> first = MakePopUp("P1");
    std::shared_ptr<LogPopUp> second = MakePopUp("P2");

    ScreenWithTwoPopUps() {
        // The members are initialized before this body runs, so both pop-ups exist by now. The
        // order of the two calls decides the stacking. Hooks they run are already in the log when
        // a test gets the struct.
        screen->ShowPopUp(first);
        screen->ShowPopUp(second);
    }
};

inline std::vector<std::string> Names(const TGameObjectList& list) {
    std::vector<std::string> out;
    // A null entry keeps its place as "<null>", so the result has the same length and positions as
    // the list.
    for (auto& o : list) out.push_back(o ? o->name : "<null>");
    return out;
}

inline void ResetScreenWorld() {
    Log().clear();
    Errors().clear();
    Criticals().clear();
    Control::Reset();
    CurrScreenCrosser.reset();
    ResetInput();
    Mouse::Reset();
    TAsset::ResetCurrScreen();
    TAppDrawObject::CurrScreen = nullptr;
    TAppScreen::CurrentlyLoadingScreen = nullptr;
    // A full step per frame, so speeds given per frame apply unscaled.
    delta = 1.0f;
}

// Fixture for tests that touch the screen globals. A derived fixture with its own SetUp or
// TearDown has to call these, or the capture functions are not installed or removed.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScreenWorld();
        WatchErrorReports(&CaptureError);
        WatchCriticalReports(&CaptureCritical);
    }
    void TearDown() override {
        // The capture functions are still installed here, so a report raised while resetting lands
        // in the lists; the next SetUp clears them.
        ResetScreenWorld();
        WatchErrorReports(nullptr);
        WatchCriticalReports(nullptr);
        // ResetScreenWorld leaves object types, paths and time alone, so changes a test makes to
        // them are undone here.
        ResetGameObjectTypes();
        ResetAppPaths();
        ResetAppTime();
    }
};

}  // namespace screentest
