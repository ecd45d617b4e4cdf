#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

// A pair of colliders that began (`begun`) or stopped touching this step.
template <class Pair>
struct TouchEvent {
    Pair pair;
    bool begun;
};

// Turns the pairs found touching this step into begin/end events against the pairs of the
// previous step. `current` is sorted by `before` and cleared of duplicates; every pair in
// `touching` but not `current` becomes an end event, every pair in `current` but not
// `touching` a begin event (appended to `events` as {pair, begun}); then `current` becomes the
// touching list. Both lists keep their storage, so a warm step allocates nothing.
template <class Pair, class Event, class Before>
void DiffTouchingPairs(std::vector<Pair>& touching, std::vector<Pair>& current,
                       std::vector<Event>& events, Before before) {
    std::sort(current.begin(), current.end(), before);
    current.erase(
        std::unique(current.begin(), current.end(),
                    [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
        current.end());
    // Both lists are sorted: one merge finds the pairs that ended and those that began.
    events.clear();
    size_t i = 0, j = 0;
    while (i < touching.size() || j < current.size()) {
        if (j == current.size() || (i < touching.size() && before(touching[i], current[j]))) {
            events.push_back({touching[i++], false});
        } else if (i == touching.size() || before(current[j], touching[i])) {
            events.push_back({current[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    touching.swap(current);
}

// Hands this step's events to the enabled components of both objects of each pair, the first
// collider's object first, through `hook(component, otherCollider, begun)`, then forgets them.
// `inWorld(collider)` says whether a collider is still in the world: an earlier callback may have
// taken either one out, and then the rest of that object's components hear nothing. Callbacks
// may add colliders and so new pairs; those wait for the next step.
template <class Pair, class InWorld, class Hook>
void DeliverTouchEvents(std::vector<TouchEvent<Pair>>& events, InWorld inWorld, Hook hook) {
    const auto deliver = [&](auto& self, auto& other, bool begun) {
        GameObject& object = self.GetGameObject();
        if (object.IsDestroyPending()) return;
        const auto& components = object.Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!inWorld(self) || !inWorld(other)) return;
            Component& c = *components[i];
            if (c.IsActiveAndEnabled()) hook(c, other, begun);
        }
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TouchEvent<Pair> e = events[i];
        deliver(*e.pair.a, *e.pair.b, e.begun);
        deliver(*e.pair.b, *e.pair.a, e.begun);
    }
    events.clear();
}

}  // namespace engine
