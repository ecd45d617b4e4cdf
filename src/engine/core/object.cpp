#include "engine/core/object.h"

namespace engine {

ObjectId ObjectTable::Acquire(Object& object) {
    if (_freeHead == NoSlot) {
        // Room for a scene's objects from the start; past that the table grows by doubling.
        if (_slots.capacity() == 0) _slots.reserve(4096);
        SKYLOCK_ASSERT(_slots.size() < NoSlot, "more objects alive at once than ids can name");
        _freeHead = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    const uint32_t index = _freeHead;
    Slot& slot = _slots[index];
    _freeHead = slot.nextFree;
    slot.object = &object;
    slot.nextFree = NoSlot;
    ++_live;
    return {index, slot.generation};
}

void ObjectTable::Release(ObjectId id) {
    SKYLOCK_ASSERT(Find(id) != nullptr, "an id is given back that names no live object");
    Slot& slot = _slots[id.index];
    slot.object = nullptr;
    --_live;
    // A slot whose generation would come round to an old one again is retired for good.
    if (++slot.generation == 0) return;
    slot.nextFree = _freeHead;
    _freeHead = id.index;
}

}  // namespace engine
