#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Storage for the engine's scene objects, components and their small lists. A block that is
// let go is kept on a free list of its size instead of going back to the heap, and the next
// block of that size is taken from there: once a scene has had as many objects alive as it
// ever will, destroying some and making new ones (a car rebuilt from its template) asks the
// heap for nothing. Sizes are rounded up to 16 bytes; blocks above MaxRecycled bytes come
// from the heap as usual. Used on the engine's main thread only, like the objects themselves.
namespace recycled_storage {

inline constexpr std::size_t Granule = 16;
inline constexpr std::size_t MaxRecycled = 1024;

// A block of at least `size` bytes, aligned for any ordinary type.
void* Allocate(std::size_t size);
// Gives back a block from Allocate; `size` is the size it was asked for.
void Release(void* block, std::size_t size) noexcept;
// Blocks now waiting on the free lists (for tests).
std::size_t FreeBlocks();

}  // namespace recycled_storage

// A standard allocator over the recycled storage, for the containers of scene objects.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(recycled_storage::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { recycled_storage::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
