#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A boxed value of an event parameter table: nothing, or a number, flag or text.
using BoxedValue = std::variant<std::monostate, int32_t, float, double, bool, std::string>;

// A table from text keys to boxed values, enumerated in insertion order. Clear keeps the
// storage of its entries (their keys' text too), so a table cleared and filled again for each
// raise of an event allocates nothing once it has held as many entries.
class Hashtable {
public:
    Hashtable() = default;
    Hashtable(std::initializer_list<std::pair<std::string, BoxedValue>> entries)
        : _entries(entries), _count(_entries.size()) {}

    // Sets (or replaces) the value under `key`.
    void Set(std::string_view key, BoxedValue value) {
        for (auto& e : InUse())
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        if (_count == _entries.size()) _entries.emplace_back();
        auto& spare = _entries[_count++];
        spare.first.assign(key);
        spare.second = std::move(value);
    }
    const BoxedValue* Find(std::string_view key) const {
        for (auto& e : Entries())
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // Empties the table, keeping its storage.
    void Clear() { _count = 0; }
    bool Empty() const { return _count == 0; }
    size_t Count() const { return _count; }
    std::span<const std::pair<std::string, BoxedValue>> Entries() const {
        return {_entries.data(), _count};
    }

private:
    std::span<std::pair<std::string, BoxedValue>> InUse() { return {_entries.data(), _count}; }

    std::vector<std::pair<std::string, BoxedValue>> _entries;  // the first _count are in use
    size_t _count = 0;
};

// The text of a boxed value as "{0}" would write it: nothing gives the empty text.
std::string FormatBoxed(const BoxedValue& value);

}  // namespace game
