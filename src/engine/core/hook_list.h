#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/assert.h"

namespace engine {

class Component;

// The components that a per-frame hook runs on, in creation order. The frame visits only
// these instead of asking every component whether it is active and has the hook.
//
// The list may change while it is being run: a component added behind the one being visited
// is visited in the same pass, one added before it is not, and one removed is skipped; so a
// pass over the list visits exactly what a pass over every component in creation order, asking
// each one as it comes, would visit. Removal leaves a hole that is closed before the next pass,
// so removing many components costs no shifting, and a component that comes back before then
// takes its old place again.
class HookList {
public:
    // Both are idempotent; `order` is the component's creation order.
    void Add(Component& component, uint64_t order);
    void Remove(uint64_t order);
    size_t Count() const { return _entries.size() - _holes; }

    // Calls `visit` on every listed component in order.
    template <class Visit>
    void Run(Visit&& visit) {
        SKYLOCK_ASSERT(!_running, "a hook list is run again from inside its own run");
        if (_holes) Compact();
        _running = true;
        for (_cursor = 0; _cursor < _entries.size(); ++_cursor)
            if (Component* c = _entries[_cursor].component) visit(*c);
        _running = false;
    }

private:
    struct Entry {
        uint64_t order;
        Component* component;  // nullptr: a hole
    };
    size_t Find(uint64_t order) const {
        return static_cast<size_t>(
            std::lower_bound(_entries.begin(), _entries.end(), order,
                             [](const Entry& e, uint64_t o) { return e.order < o; }) -
            _entries.begin());
    }
    void Compact();

    std::vector<Entry> _entries;
    size_t _holes = 0;
    size_t _cursor = 0;
    bool _running = false;
};

inline void HookList::Add(Component& component, uint64_t order) {
    const size_t at = Find(order);
    if (at < _entries.size() && _entries[at].order == order) {
        SKYLOCK_ASSERT(!_entries[at].component || _entries[at].component == &component,
                       "two components share one creation order on a hook list");
        if (!_entries[at].component) --_holes;
        _entries[at].component = &component;
        return;
    }
    _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, &component});
    // The one being visited moved up with everything after it.
    if (_running && at <= _cursor) ++_cursor;
}

inline void HookList::Remove(uint64_t order) {
    const size_t at = Find(order);
    if (at == _entries.size() || _entries[at].order != order || !_entries[at].component) return;
    _entries[at].component = nullptr;
    ++_holes;
}

inline void HookList::Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
    _holes = 0;
}

}  // namespace engine
