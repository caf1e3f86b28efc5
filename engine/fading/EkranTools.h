// Small functions of the fading screens that are not screens themselves: the text splitters that
// the key files and the word wrapping use. The fading-screen base and the newsletter and launcher
// code share them, and the step of a value toward its target (MoveTowardTarget, a timing step of
// the basics) that they all fade with.
#pragma once
#include <string>
#include <vector>

#include "engine/basics/Basics.h"

// Splits text at every occurrence of separator (walked in UTF-16 units). Every piece found
// before a separator is kept, empty or not; the piece after the last one only when it is not
// empty. With both marks given, a separator between the open and the close mark does not split,
// and one-unit marks are dropped from the pieces. An empty separator splits nowhere.
std::vector<std::string> SplitByChar(const std::string& text, const std::string& separator, const std::string& openMark,
                                     const std::string& closeMark);
// The same, and a separator inside double quotes does not split either; the quotes stay in the
// pieces.
std::vector<std::string> SplitByCharQuoted(const std::string& text, const std::string& separator,
                                           const std::string& openMark, const std::string& closeMark);
