// A screen or pop-up made ready for a test as start-up makes it: its file read, its pictures
// and sounds loaded, then its own set-up.
#pragma once
#include <memory>

template <class T>
void LoadAndSetUp(const std::shared_ptr<T>& screen) {
    screen->Load(nullptr, nullptr);
    screen->SetupAssets();
    screen->Setup();
}
