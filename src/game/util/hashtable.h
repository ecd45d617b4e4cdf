#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A boxed value of an event parameter table: nothing, or a number, flag or text.
using BoxedValue = std::variant<std::monostate, int32_t, float, double, bool, std::string>;

// A table from text keys to boxed values, enumerated in insertion order.
class Hashtable {
public:
    Hashtable() = default;
    Hashtable(std::initializer_list<std::pair<std::string, BoxedValue>> entries)
        : _entries(entries) {}

    // Sets (or replaces) the value under `key`.
    void Set(std::string_view key, BoxedValue value) {
        for (auto& e : _entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        _entries.emplace_back(key, std::move(value));
    }
    const BoxedValue* Find(std::string_view key) const {
        for (auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Empty() const { return _entries.empty(); }
    size_t Count() const { return _entries.size(); }
    const std::vector<std::pair<std::string, BoxedValue>>& Entries() const { return _entries; }

private:
    std::vector<std::pair<std::string, BoxedValue>> _entries;
};

// The text of a boxed value as "{0}" would write it: nothing gives the empty text.
std::string FormatBoxed(const BoxedValue& value);

}  // namespace game
