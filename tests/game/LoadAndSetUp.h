// Screens and pop-ups made ready for a test as start-up makes them, one after another in the
// order given: each one's file read, its pictures and sounds loaded, then its own set-up.
#pragma once
#include <memory>

template <class... T>
void LoadAndSetUp(const std::shared_ptr<T>&... screens) {
    auto one = [](const auto& screen) {
        screen->Load(nullptr, nullptr);
        screen->SetupAssets();
        screen->Setup();
    };
    (one(screens), ...);
}
