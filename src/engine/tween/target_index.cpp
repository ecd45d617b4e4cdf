#include "engine/tween/target_index.h"

namespace engine {

TargetIndex::TargetIndex(size_t capacity) {
    size_t size = 16;
    while (size < capacity * 2) size *= 2;
    _entries.resize(size);
    _mask = size - 1;
}

size_t TargetIndex::Home(const void* key) const {
    // Objects are at least 8-byte aligned; mix the address so neighbours spread out.
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h) & _mask;
}

size_t TargetIndex::Find(const void* key) const {
    size_t i = Home(key);
    while (_entries[i].key && _entries[i].key != key) i = (i + 1) & _mask;
    return i;
}

uint32_t TargetIndex::Head(const void* key) const {
    if (!key) return None;
    const Entry& e = _entries[Find(key)];
    return e.key ? e.head : None;
}

void TargetIndex::SetHead(const void* key, uint32_t head) {
    if (!key) return;
    if (head != None) {
        HeadSlot(key) = head;
        return;
    }
    const size_t i = Find(key);
    if (_entries[i].key) Erase(i);
}

uint32_t& TargetIndex::HeadSlot(const void* key) {
    size_t i = Find(key);
    if (!_entries[i].key) {
        // Keep the table at most half full so runs stay short.
        if ((_count + 1) * 2 > _entries.size()) {
            Grow();
            i = Find(key);
        }
        _entries[i] = {key, None};
        ++_count;
    }
    return _entries[i].head;
}

uint32_t TargetIndex::Take(const void* key) {
    if (!key) return None;
    const size_t i = Find(key);
    if (!_entries[i].key) return None;
    const uint32_t head = _entries[i].head;
    Erase(i);
    return head;
}

void TargetIndex::Erase(size_t at) {
    // Backward-shift deletion: pull later entries of the run into the hole so that every
    // entry stays reachable from its home without tombstones.
    _entries[at] = {};
    --_count;
    size_t hole = at;
    for (size_t j = (at + 1) & _mask; _entries[j].key; j = (j + 1) & _mask) {
        const size_t home = Home(_entries[j].key);
        // The entry may move into the hole unless its home lies cyclically in (hole, j].
        const bool homeBetween =
            hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (homeBetween) continue;
        _entries[hole] = _entries[j];
        _entries[j] = {};
        hole = j;
    }
}

void TargetIndex::Grow() {
    std::vector<Entry> old;
    old.swap(_entries);
    _entries.resize(old.size() * 2);
    _mask = _entries.size() - 1;
    _count = 0;
    for (const Entry& e : old)
        if (e.key) {
            _entries[Find(e.key)] = e;
            ++_count;
        }
}

}  // namespace engine
