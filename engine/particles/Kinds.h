// The particles' families written as text, "KEYWORD)payload" (colorizers, transformers, emitter
// shapes): one table per family names each kind's keyword and how a new one is made, so that
// reading a text and adding a kind are one row.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/basics/Basics.h"
#include "engine/system/Error.h"
#include "platform/Strings.h"

template <class Base>
struct TKind {
    const char* keyword;  // upper case
    std::shared_ptr<Base> (*make)();
};

template <class Base, class Kind>
std::shared_ptr<Base> MakeKind() {
    return std::make_shared<Kind>();
}

// A new object of the kind the keyword names (in any letter case); null for a keyword not in kinds.
template <class Base, size_t N>
std::shared_ptr<Base> MakeByKeyword(const std::string& keyword, const TKind<Base> (&kinds)[N]) {
    const std::string key = Upper(keyword);
    for (const auto& kind : kinds)
        if (key == kind.keyword) return kind.make();
    return nullptr;
}

// The object a text describes: an empty text gives whenEmpty(); a keyword not in kinds gives the
// line "Unknown <family> type: <keyword>." at place, and null; else the kind reads the payload
// (empty when the keyword stands alone, as an empty array kind writes itself).
template <class Base, size_t N>
std::shared_ptr<Base> LoadKindFromString(const std::string& s, const TKind<Base> (&kinds)[N], const char* family,
                                         std::shared_ptr<Base> (*whenEmpty)(), const TReportPlace& place) {
    const std::vector<std::string> pieces = SplitString(s, ")");
    if (pieces.empty()) return whenEmpty();
    std::shared_ptr<Base> out = MakeByKeyword(pieces[0], kinds);
    if (!out) {
        Error("Unknown " + std::string(family) + " type: " + pieces[0] + ".", place);
        return nullptr;
    }
    out->FromString(pieces.size() > 1 ? pieces[1] : std::string());
    return out;
}
