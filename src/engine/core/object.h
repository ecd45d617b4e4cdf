#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/recycled_storage.h"

namespace engine {

// Shared between an engine object and every weak reference to it; cleared when the object dies.
struct LifeToken {
    bool alive = true;
};

// Base of everything a weak reference can point at (scene objects and components). Objects and
// their life tokens live in recycled storage: a destroyed car's memory builds the next car.
class Object {
public:
    Object() : _life(std::allocate_shared<LifeToken>(RecyclingAllocator<LifeToken>())) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual destructor hands the sized delete the size of the most derived object.
    static void* operator new(std::size_t size) { return recycled_storage::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        recycled_storage::Release(p, size);
    }
    // Over-aligned types are rare and come from the heap.
    static void* operator new(std::size_t size, std::align_val_t a) {
        return ::operator new(size, a);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(p, a);
    }

    // The token that weak references watch.
    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    // True until the engine has destroyed the object (end of the frame of its Destroy call).
    bool IsAlive() const { return _life->alive; }

protected:
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

// A reference that reads as absent once its object has been destroyed; it never dangles.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        _ptr = object;
        _life = object ? object->Life() : std::weak_ptr<LifeToken>{};
    }
    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        if (!_ptr) return nullptr;
        auto life = _life.lock();
        return life && life->alive ? _ptr : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The raw pointer it was given, alive or not; only for identity comparisons.
    T* Raw() const { return _ptr; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<LifeToken> _life;
};

}  // namespace engine
