#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/subscription.h"

namespace engine {

// A list of callbacks called in the order they were added. Removing a callback (also from
// inside a call) is safe: it is skipped from then on and dropped after the call returns.
// Callbacks added during a call wait for the next one.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (_link) _link->signal = nullptr;
    }

    // Adds a callback for as long as the returned subscription lives.
    Subscription Subscribe(Callback callback) {
        const int id = Add(std::move(callback));
        if (!_link) _link = std::make_shared<Link>(this);
        return Subscription(_link, id);
    }
    // Adds a callback; the id removes it again.
    int Add(Callback callback) {
        _slots.push_back({++_nextId, std::make_shared<const Callback>(std::move(callback))});
        return _nextId;
    }
    void Remove(int id) {
        for (auto& slot : _slots)
            if (slot.id == id) slot.id = 0;
        if (_depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++_depth;
        // Callbacks added during the call wait for the next one.
        const size_t count = _slots.size();
        for (size_t i = 0; i < count; ++i) {
            if (_slots[i].id == 0) continue;
            // Held, not copied: the slot may move if a callback adds another.
            const std::shared_ptr<const Callback> callback = _slots[i].callback;
            (*callback)(args...);
        }
        if (--_depth == 0) Compact();
    }
    size_t Count() const {
        return std::count_if(_slots.begin(), _slots.end(), [](auto& s) { return s.id != 0; });
    }
    void Clear() {
        for (auto& slot : _slots) slot.id = 0;
        if (_depth == 0) Compact();
    }

private:
    // The signal as its subscriptions see it: it lives as long as the signal does.
    struct Link final : ISubscriptionSource {
        explicit Link(Signal* s) : signal(s) {}
        void Unsubscribe(int id) override {
            if (signal) signal->Remove(id);
        }
        Signal* signal;
    };
    struct Slot {
        int id;
        std::shared_ptr<const Callback> callback;
    };
    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return s.id == 0; });
    }
    std::vector<Slot> _slots;
    int _nextId = 0;
    int _depth = 0;
    std::shared_ptr<Link> _link;
};

}  // namespace engine
