#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Turns the pairs found touching this step into begin/end events against the pairs of the
// previous step. `current` is sorted by `before` and cleared of duplicates; every pair in
// `touching` but not `current` becomes an end event, every pair in `current` but not
// `touching` a begin event (appended to `events` as {pair, begun}); then `current` becomes the
// touching list. Both lists keep their storage, so a warm step allocates nothing.
template <class Pair, class Event, class Before>
void DiffTouchingPairs(std::vector<Pair>& touching, std::vector<Pair>& current,
                       std::vector<Event>& events, Before before) {
    std::sort(current.begin(), current.end(), before);
    current.erase(std::unique(current.begin(), current.end(),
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

}  // namespace engine
