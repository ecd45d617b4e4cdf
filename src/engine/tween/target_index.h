#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Maps a tween target (an object's address) to the first of its running tweens, so that
// killing every tween of one target costs only that target's tweens. Open addressing in one
// reused array: adding and removing targets allocates nothing until the table has to grow.
// A target whose last tween ends keeps its entry, with no head, so that its next tween (a
// sprite's next fade, a car's next turn) finds it again with no insertion and its end moves
// no other entry; such entries are cleared out when they would make the table grow.
class TargetIndex {
public:
    static constexpr uint32_t None = UINT32_MAX;

    explicit TargetIndex(size_t capacity = 256);

    // The head of the target's list, or None.
    uint32_t Head(const void* key) const;
    // The head of the target's list leaves it: `head` is the one after it (None: the list
    // is empty and the target removed). On a target with no list, makes one of `head`.
    void SetHead(const void* key, uint32_t head);
    // The head of the target's list, found or added (as None) in one look-up, for the caller
    // to set at once to a tween that joins the list. The key is not null.
    uint32_t& HeadSlot(const void* key);
    // The same two, first trying the entry at `hint`: where the target's entry was when its
    // caller last asked (HeadSlot sets it to where the entry is now). Entries move only when
    // the table grows or clears out empty ones, so the hint seldom misses, and a miss costs
    // only the look-up it would have saved.
    uint32_t& HeadSlot(const void* key, uint32_t& hint);
    void SetHead(const void* key, uint32_t head, uint32_t hint);
    // A target's list as the index knows it: its head and how many tweens it holds at most
    // (a tween that joins counts one more and a head that leaves one less; one that leaves
    // from further down is not counted off, so the count is never short).
    struct List {
        uint32_t head = None;
        uint32_t count = 0;
    };
    // Removes the target and returns its list (head None: no list).
    List Take(const void* key);
    // Targets with a list.
    size_t Count() const { return _live; }

private:
    struct Entry {
        const void* key = nullptr;
        uint32_t head = None;
        uint32_t count = 0;  // as List::count
    };
    size_t Home(const void* key) const;
    size_t Find(const void* key) const;  // the entry holding key, or the empty one ending its run
    size_t Locate(const void* key, uint32_t hint) const;  // Find, trying the hint first
    void Erase(size_t at);
    // Clears out the entries of targets with no list, unless the others alone call for a
    // larger table; returns whether it did.
    bool ClearEmpty();
    void Grow();

    std::vector<Entry> _entries;
    size_t _mask = 0;
    size_t _count = 0;  // entries in use, with a list or without
    size_t _live = 0;   // entries with a list
};

}  // namespace engine
