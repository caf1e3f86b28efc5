// The flying hints, stars and tiles live in lists that a flight leaves by itself, even while it
// is drawn; drawing goes through such a list the one safe way.
#pragma once
#include <iterator>
#include <list>

// Draws every flight of the list in order. The next one is taken first and the current one is
// held until it has drawn: it may take itself out of the list meanwhile.
template <class FlightPtr>
void DrawEachFlight(const std::list<FlightPtr>& list) {
    for (auto it = list.begin(); it != list.end();) {
        auto next = std::next(it);
        const FlightPtr held = *it;
        held->Draw();
        it = next;
    }
}
