#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// A move-only callable stored inside the object itself, never on the heap: tween callbacks
// are created every fixed step, so they must not allocate. A callable whose captures do not
// fit is a compile error; capture a pointer to the state instead.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                       std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {
        Assign(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Calls the stored callable; calling an empty one is a programming error.
    R operator()(Args... args) const {
        return _ops->invoke(Storage(), std::forward<Args>(args)...);
    }
    void Reset() {
        if (!_ops) return;
        _ops->destroy(Storage());
        _ops = nullptr;
    }
    // Takes other's callable into this one, which the caller knows to be empty: this one's
    // old state is never read, so storing into memory out of the caches does not wait for it.
    void TakeIntoEmpty(InlineFunction& other) noexcept {
        _ops = nullptr;
        MoveFrom(other);
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
    };

    template <class F>
    static constexpr Ops OpsFor{
        [](void* self, Args&&... args) -> R {
            return (*static_cast<F*>(self))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) {
            ::new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* self) { static_cast<F*>(self)->~F(); },
    };

    template <class F>
    void Assign(F&& f) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "the callable captures too much to be stored inline; capture a pointer");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Stored>,
                      "the callable must move without throwing");
        // An empty function pointer or std::function stays empty here too.
        if constexpr (std::is_pointer_v<Stored> || IsStdFunction<Stored>::value)
            if (!f) return;
        ::new (Storage()) Stored(std::forward<F>(f));
        _ops = &OpsFor<Stored>;
    }
    void MoveFrom(InlineFunction& other) {
        if (!other._ops) return;
        other._ops->move(Storage(), other.Storage());
        _ops = other._ops;
        other._ops = nullptr;
    }
    void* Storage() const { return const_cast<unsigned char*>(_buffer); }

    const Ops* _ops = nullptr;  // first, so that testing for a callable reads one word
    alignas(std::max_align_t) unsigned char _buffer[Capacity];
};

}  // namespace engine
