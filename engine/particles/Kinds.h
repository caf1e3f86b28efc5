// The particles' families written as text, "KEYWORD)payload" (colorizers, transformers, emitter
// shapes): one table per family names each kind's keyword and how a new one is made, so that
// reading a text and adding a kind are one row.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/basics/Basics.h"
#include "engine/data/Keyframes.h"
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

// The array kinds of the curve families (a colorizer's gradients, a transformer's curves): a list
// of curves read from and written as their texts joined by "&", copied curve by curve, and one of
// them handed to each particle at random. Kind is the array kind itself and names, as statics, its
// list (Curves), its keyword (Keyword) and how one curve is read from its text (LoadCurve); Base
// is the class it derives from. Empty slots are skipped when the list is written or copied.
template <class Kind, class Base, class Curve>
class TCurveArrayKind : public Base {
public:
    using TCurveList = std::vector<std::shared_ptr<Curve>>;

    // Always a Kind, also for the kinds derived from it.
    decltype(std::declval<const Base&>().Copy()) Copy() const override {
        return NewWith<Kind>(Kind::Curves, CopyEach(_Curves(), false));
    }
    int FromString(const std::string& s) override {
        _Curves() = LoadEach(s, "&", Kind::LoadCurve);
        return 0;
    }
    std::string ToString() const override { return std::string(Kind::Keyword) + ")" + _JoinedTexts(); }

protected:
    std::string _JoinedTexts() const { return JoinTexts(_Curves(), "&"); }
    // The list becomes list's curves in order; null items are left out.
    int _SetFromList(const TCurveList& list) {
        _Curves() = WithoutMissing(list);
        return 0;
    }
    // One draw of Rand(0, n - 1) picks the curve the particle's slot gets (shared); an empty
    // list changes nothing and draws nothing.
    template <class Particle>
    int _HandAny(Particle* p, std::shared_ptr<Curve> Particle::*slot) const {
        if (p == nullptr || _Curves().empty()) return 0;
        (*p).*slot = PickAny(_Curves());
        return 0;
    }

private:
    TCurveList& _Curves() { return static_cast<Kind&>(*this).*Kind::Curves; }
    const TCurveList& _Curves() const { return static_cast<const Kind&>(*this).*Kind::Curves; }
};
