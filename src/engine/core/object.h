#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/recycled_storage.h"

namespace engine {

class Object;

// The id of a scene object or component: the index of its slot in the table of live objects
// and the generation of that slot when the object took it. The null id has generation 0,
// which no live object has. A slot's generation moves on each time it is given back, so an id
// outlives its object as an id of nothing: a later object in the same slot never answers to it.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// The table behind every id (one per process: objects of every engine share it). Main thread
// only, like the objects. It grows only past the most objects alive at once, so destroying a
// car and building the next allocates nothing.
class ObjectTable {
public:
    // The object with this id, or nullptr when it is null or its object is gone.
    static Object* Find(ObjectId id) {
        if (id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static ObjectId Acquire(Object& object);
    static void Release(ObjectId id);
    // Slots in use, for tests and benchmarks.
    static size_t LiveCount() { return _live; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;  // the generation of the next id given out from it
        uint32_t nextFree = NoSlot;
    };
    static constexpr uint32_t NoSlot = 0xFFFFFFFFu;
    static inline std::vector<Slot> _slots;
    static inline uint32_t _freeHead = NoSlot;
    static inline size_t _live = 0;
};

// Base of everything an id can name (scene objects and components). Objects live in recycled
// storage: a destroyed car's memory builds the next car.
class Object {
public:
    Object() : _id(ObjectTable::Acquire(*this)) {}
    virtual ~Object() { MarkDead(); }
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

    // Its id while it lives; the null id once the engine has destroyed it.
    ObjectId Id() const { return _id; }
    // True until the engine has destroyed the object (end of the frame of its Destroy call).
    bool IsAlive() const { return !_id.IsNull(); }

protected:
    // Ids of it read as absent from here on.
    void MarkDead() {
        if (_id.IsNull()) return;
        ObjectTable::Release(_id);
        _id = {};
    }

private:
    ObjectId _id;
};

// A typed id: refers to a scene object or component it does not own, and reads as absent once
// that is destroyed; it never dangles. Eight bytes, and asking costs one bounds check and one
// compare: no control block, no reference count.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        _id = object ? static_cast<const Object*>(object)->Id() : ObjectId{};
    }
    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const { return static_cast<T*>(ObjectTable::Find(_id)); }
    // Whether it names a live object.
    bool IsValid() const { return ObjectTable::Find(_id) != nullptr; }
    T* operator->() const {
        T* object = Get();
        SKYLOCK_ASSERT(object, "a handle to a destroyed or absent object is followed");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return IsValid(); }
    ObjectId Id() const { return _id; }
    friend bool operator==(const Handle&, const Handle&) = default;

private:
    ObjectId _id;
};

}  // namespace engine
