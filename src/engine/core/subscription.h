#pragma once

#include <memory>
#include <utility>

namespace engine {

// What hands out subscriptions: ends one by its id.
class ISubscriptionSource {
public:
    virtual void Unsubscribe(int id) = 0;

protected:
    ~ISubscriptionSource() = default;
};

// A callback's place in a signal or event, held by whoever subscribed: when it is destroyed,
// reset or replaced the callback is removed, so a subscriber's lifetime bounds its callback's.
// One that outlives its signal does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ISubscriptionSource> source, int id)
        : _source(std::move(source)), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _source(std::move(other._source)), _id(std::exchange(other._id, 0)) {}
    // Ends the subscription held before taking the other's.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the callback now (nothing when none is held or its signal is gone).
    void Reset() {
        if (_id == 0) return;
        if (const std::shared_ptr<ISubscriptionSource> source = _source.lock())
            source->Unsubscribe(_id);
        _source.reset();
        _id = 0;
    }
    // Whether a callback is held and its signal still exists.
    bool Active() const { return _id != 0 && !_source.expired(); }

private:
    std::weak_ptr<ISubscriptionSource> _source;
    int _id = 0;
};

}  // namespace engine
