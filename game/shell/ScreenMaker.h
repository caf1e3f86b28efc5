// Making a screen or pop-up from its description in the data folder, and finding its objects.
#pragma once
#include <memory>
#include <string>

#include "engine/screen/GameObject.h"
#include "engine/system/Paths.h"

// A new T registered with Control under name, read from bDir + file.
template <class T>
std::shared_ptr<T> MakeScreen(const std::string& name, const std::string& file) {
    auto screen = std::make_shared<T>();
    screen->Init(name, bDir + file);
    return screen;
}

// The object as a T: null when there is none or it is not a T.
template <class T>
std::shared_ptr<T> As(const TGameObjectPtr& object) {
    return std::dynamic_pointer_cast<T>(object);
}

// The screen's object of the id (FindObjectInd) as a T: null when there is none or it is not a T.
template <class T, class Screen>
std::shared_ptr<T> FindAs(Screen& screen, int id) {
    return As<T>(screen.FindObjectInd(id));
}
