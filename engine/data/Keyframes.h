// What the keyframe curves share (gradients, transforms and tracks, and the particles' colorizers
// and transformers that hold lists of them): stops kept in ascending position, the two stops
// around a position, deep copies, one picked at random, and the text forms of their lists.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/basics/Basics.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Maths.h"
#include "platform/Random.h"

template <class Stop>
using TStopList = std::vector<std::shared_ptr<Stop>>;

// The stops around a position: the first neighbours lo and hi (neither missing) with
// lo <= position < hi, and how far the position lies from lo to hi (0 to 1); outside them (or
// with a single stop) the last stop twice, fully (1); without stops both null.
template <class Stop>
struct TStopPair {
    std::shared_ptr<Stop> lo, hi;
    float per = 1.0f;
};
template <class Stop>
TStopPair<Stop> StopsAround(const TStopList<Stop>& stops, float position, float Stop::*at) {
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const auto& lo = stops[i];
        const auto& hi = stops[i + 1];
        if (!lo || !hi) continue;
        if ((*lo).*at <= position && position < (*hi).*at)
            return {lo, hi, (position - (*lo).*at) / ((*hi).*at - (*lo).*at)};
    }
    for (size_t i = stops.size(); i-- > 0;)
        if (stops[i]) return {stops[i], stops[i], 1.0f};
    return {};
}

// StopsAround into a curve's scratch values: the left and right stop and the fraction between.
template <class Stop>
void FindTwoInto(const TStopList<Stop>& stops, float position, float Stop::*at, std::shared_ptr<Stop>& lo,
                 std::shared_ptr<Stop>& hi, float& per) {
    TStopPair<Stop> two = StopsAround(stops, position, at);
    lo = std::move(two.lo);
    hi = std::move(two.hi);
    per = two.per;
}

// The curves' sort order: "second minus first" of 1000 times the positions, truncated (the list
// sort's descending mode with it gives ascending positions).
inline int32_t PositionOrder(float first, float second) {
    const float p2 = 1000.0f * second;
    const float p1 = 1000.0f * first;
    const float diff = p2 - p1;
    return TruncToInt(diff);
}

// The stops in ascending position by the curve's sort function, a missing one sorting as origin.
template <class Stop>
void SortStops(TStopList<Stop>& stops, int32_t (*order)(const Stop&, const Stop&), const Stop& origin) {
    SortList(stops, false, [&](const std::shared_ptr<Stop>& a, const std::shared_ptr<Stop>& b) {
        return order(a ? *a : origin, b ? *b : origin);
    });
}

// Two stops of which the second sits at position 0: that one moves to 1 (the curves' makers
// read such a pair as one from 0 to 1).
template <class Stop>
void SecondStopToEnd(TStopList<Stop>& stops, float Stop::*at) {
    if (stops.size() == 2 && stops[1] && (*stops[1]).*at == 0.0f) (*stops[1]).*at = 1.0f;
}

// What a text holds: each piece between the separators read by load, in text order.
template <class Load>
auto LoadEach(const std::string& text, const char* separator, Load load) {
    std::vector<decltype(load(std::string()))> out;
    for (const auto& piece : SplitString(text, separator)) out.push_back(load(piece));
    return out;
}

// A new list: the old one with item at its end.
template <class T>
std::vector<T> WithAppended(const std::vector<T>& list, T item) {
    std::vector<T> out;
    out.reserve(list.size() + 1);
    out = list;
    out.push_back(std::move(item));
    return out;
}

// The stop itself put at the end of the list; false, nothing changed, for a missing stop.
template <class Stop>
bool AppendStop(TStopList<Stop>& stops, const std::shared_ptr<Stop>& stop) {
    if (!stop) return false;
    stops = WithAppended(stops, stop);
    return true;
}

// The list without its missing items, in order.
template <class T>
TStopList<T> WithoutMissing(const TStopList<T>& list) {
    TStopList<T> out;
    out.reserve(list.size());
    for (const auto& item : list)
        if (item) out.push_back(item);
    return out;
}

// The items there moved to the front in order, the list's length kept (the rest empty).
template <class T>
TStopList<T> PresentFirst(const TStopList<T>& list) {
    TStopList<T> out(list.size());
    size_t n = 0;
    for (const auto& item : list)
        if (item) out[n++] = item;
    return out;
}

// Removes the first element equal to item; false, the list unchanged, when there is none.
template <class T>
bool EraseFirst(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// A new T (default-made) that fill has written into.
template <class T, class Fill>
std::shared_ptr<T> MadeBy(Fill fill) {
    auto out = std::make_shared<T>();
    fill(*out);
    return out;
}

// The stop a state holds, whether by value or by pointer; null when missing.
template <class T>
auto StopOf(const T& part) {
    if constexpr (requires { part.get(); }) return part ? &*part : nullptr;
    else return &part;
}

// The stop pick takes from a game object's current state, else from its default state (set first
// to the first of `States` when unset); null for an object without any state.
template <class GameObject, class Pick>
auto StateStop(GameObject& object, Pick pick) -> decltype(StopOf(pick(*object.CurrState))) {
    if (object.CurrState) return StopOf(pick(*object.CurrState));
    if (!object.DefaultState && !object.States.empty()) object.DefaultState = object.States[0];
    if (object.DefaultState) return StopOf(pick(*object.DefaultState));
    return nullptr;
}

// The shared value's own Copy(), or none.
template <class V>
std::shared_ptr<V> CopyOrNull(const std::shared_ptr<V>& value) {
    return value ? value->Copy() : nullptr;
}

// A new T (default-made) with one member set to value.
template <class T, class Base, class V>
std::shared_ptr<T> NewWith(V Base::*member, std::type_identity_t<V> value) {
    auto out = std::make_shared<T>();
    (*out).*member = std::move(value);
    return out;
}

// A new T (default-made) with one member set to the value's own Copy(); a missing value leaves
// the member as T makes it.
template <class T, class Base, class V>
std::shared_ptr<T> NewWithCopyOf(std::shared_ptr<V> Base::*member, const std::shared_ptr<V>& value) {
    auto out = std::make_shared<T>();
    if (value) (*out).*member = value->Copy();
    return out;
}

// The value's text form; a missing value gives the text of a default-made one.
template <class V>
std::string TextOrDefault(const std::shared_ptr<V>& value) {
    return value ? value->ToString() : V().ToString();
}

// Each one's own Copy(); a missing one stays missing (keepMissing) or is left out.
template <class T>
TStopList<T> CopyEach(const TStopList<T>& list, bool keepMissing) {
    TStopList<T> out;
    out.reserve(list.size());
    for (const auto& item : list)
        if (item || keepMissing) out.push_back(item ? item->Copy() : nullptr);
    return out;
}

// The text forms of the ones there, joined by the separator.
template <class T>
std::string JoinTexts(const TStopList<T>& list, const char* separator) {
    std::string out;
    bool first = true;
    for (const auto& item : list) {
        if (!item) continue;
        if (!first) out += separator;
        out += item->ToString();
        first = false;
    }
    return out;
}

// One of a list that is not empty, at random (Rand's draw; one outside the list takes the first).
template <class T>
const T& PickAny(const std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    int i = Rand(0, n - 1);
    if (i < 0 || i >= n) i = 0;
    return list[static_cast<size_t>(i)];
}

// The list without the element at index (an index outside it removes nothing).
template <class T>
std::vector<T> WithoutIndex(const std::vector<T>& list, int64_t index) {
    std::vector<T> out;
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int64_t>(i) != index) out.push_back(list[i]);
    return out;
}
