// Making a screen or pop-up from its description in the data folder.
#pragma once
#include <memory>
#include <string>

#include "engine/system/Paths.h"

// A new T registered with Control under name, read from bDir + file.
template <class T>
std::shared_ptr<T> MakeScreen(const std::string& name, const std::string& file) {
    auto screen = std::make_shared<T>();
    screen->Init(name, bDir + file);
    return screen;
}
