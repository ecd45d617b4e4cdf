#pragma once

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "game/util/axis.h"
#include "game/util/hashtable.h"

namespace game {

// Small operations on lists, tables and transforms used across the game.
namespace Extensions {
// An element at an index drawn with the shared generator. Throws std::out_of_range when empty.
template <class List>
const auto& GetRandomElement(const List& array) {
    if (std::size(array) == 0) throw std::out_of_range("GetRandomElement of an empty list");
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(std::size(array))))];
}
// The value of the table's first entry, or null for an empty table.
const BoxedValue* GetFirstValue(const Hashtable& hashtable);

// Replaces one coordinate of the local (or the world) position. Throws ArgumentOutOfRange
// naming "axis" for an axis that is not X, Y or Z, leaving the position as it was.
void SetLocalAxis(engine::Transform& transform, Axis axis, float value);
void SetAxis(engine::Transform& transform, Axis axis, float value);

// The transforms of the object's direct children, in child order.
std::vector<engine::Transform*> GetAllChildren(const engine::GameObject& go);
// The same list, calling `action` on each child as it is added.
template <class Action>
std::vector<engine::Transform*> ActionAllChildren(const engine::GameObject& go, Action&& action) {
    std::vector<engine::Transform*> children;
    children.reserve(go.GetTransform().ChildCount());
    for (engine::Transform* child : go.GetTransform().Children()) {
        children.push_back(child);
        if constexpr (std::is_constructible_v<bool, Action&>) {
            if (!static_cast<bool>(action)) continue;
        }
        action(*child);
    }
    return children;
}

// index + 1, wrapping to 0 at maxIndex (which must be positive).
void SetNextIndex(int& index, int maxIndex);
// index - 1, wrapping to maxIndex - 1 for any index at or below 0.
void SetPreviousIndex(int& index, int maxIndex);

// Moves `item` to land just before the element that stood at `newIndex` (at the end for
// the count). Nothing happens when the item is not in the list; an index beyond the list
// is taken as its nearest end. On a list of int a call means the by-index form below.
template <class T>
requires(!std::is_same_v<T, int>) static void Move(std::vector<T>& list, const T& item,
                                                   int newIndex) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    const int oldIndex = static_cast<int>(it - list.begin());
    T moving = std::move(*it);
    list.erase(it);
    int target = oldIndex < newIndex ? newIndex - 1 : newIndex;
    target = std::clamp(target, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + target, std::move(moving));
}
// Moves the element at `oldIndex` so that it ends at `newIndex`; nothing happens when
// either index is outside the list or both are the same.
template <class T>
void Move(std::vector<T>& list, int oldIndex, int newIndex) {
    const int count = static_cast<int>(list.size());
    if (oldIndex < 0 || newIndex == oldIndex || newIndex < 0 || oldIndex >= count ||
        newIndex >= count)
        return;
    const auto first = list.begin();
    if (oldIndex < newIndex)
        std::rotate(first + oldIndex, first + oldIndex + 1, first + newIndex + 1);
    else
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + 1);
}
}  // namespace Extensions

}  // namespace game
