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

size_t TargetIndex::Locate(const void* key, uint32_t hint) const {
    // A key is in one entry at most, so an entry holding it is its entry.
    if (hint < _entries.size() && _entries[hint].key == key) return hint;
    return Find(key);
}

uint32_t TargetIndex::Head(const void* key) const {
    if (!key) return None;
    const Entry& e = _entries[Find(key)];
    return e.key ? e.head : None;
}

void TargetIndex::SetHead(const void* key, uint32_t head) {
    SetHead(key, head, None);
}

uint32_t& TargetIndex::HeadSlot(const void* key) {
    uint32_t hint = None;
    return HeadSlot(key, hint);
}

void TargetIndex::SetHead(const void* key, uint32_t head, uint32_t hint) {
    if (!key) return;
    Entry& e = _entries[Locate(key, hint)];
    if (e.head == None) {  // no list, or the empty entry ending the run
        if (head != None) HeadSlot(key, hint) = head;
        return;
    }
    e.head = head;
    if (head != None) {
        if (e.count > 1) --e.count;
        return;
    }
    e.count = 0;
    --_live;
}

uint32_t& TargetIndex::HeadSlot(const void* key, uint32_t& hint) {
    size_t i = Locate(key, hint);
    if (!_entries[i].key) {
        // Keep the table at most half full so runs stay short.
        if ((_count + 1) * 2 > _entries.size()) {
            if (!ClearEmpty()) Grow();
            i = Find(key);
        }
        _entries[i] = {key, None};
        ++_count;
    }
    hint = static_cast<uint32_t>(i);
    // The caller sets the head at once, to the tween that joins.
    Entry& e = _entries[i];
    if (e.head == None) {
        ++_live;
        e.count = 0;
    }
    ++e.count;
    return e.head;
}

TargetIndex::List TargetIndex::Take(const void* key) {
    if (!key) return {};
    Entry& e = _entries[Find(key)];
    if (e.head == None) return {};  // no list, or the empty entry ending the run
    const List list{e.head, e.count};
    e.head = None;
    e.count = 0;
    --_live;
    return list;
}

bool TargetIndex::ClearEmpty() {
    // The table grows only when the targets with a list would fill half of it, as if empty
    // entries had never been kept.
    if ((_live + 1) * 2 > _entries.size()) return false;
    // A removal may pull an entry back behind the sweep, so it sweeps until none is left.
    while (_count > _live)
        for (size_t i = 0; i < _entries.size(); ++i)
            while (_entries[i].key && _entries[i].head == None) Erase(i);
    return true;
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
        if (e.key && e.head != None) {
            _entries[Find(e.key)] = e;
            ++_count;
        }
}

}  // namespace engine
