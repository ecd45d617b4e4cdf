/*
 * Implements the non-template helpers for tables, transforms and wrapping indices. Both axis
 * setters read a position, pass a copy through WithAxis and write the result back, so an exception
 * leaves the transform untouched.
 */
#include "game/util/extensions.h"

#include "game/util/argument_out_of_range.h"

namespace game {

namespace {
glm::vec3 WithAxis(glm::vec3 position, Axis axis, float value) {
    switch (axis) {
        case Axis::X:
            position.x = value;
            return position;
        case Axis::Y:
            position.y = value;
            return position;
        case Axis::Z:
            position.z = value;
            return position;
    }
    // Reached only by a number cast to Axis that matches none of the cases.
    throw ArgumentOutOfRange("axis", std::to_string(static_cast<int>(axis)));
}
}  // namespace

const BoxedValue* Extensions::GetFirstValue(const Hashtable& hashtable) {
    // The pointer refers into the table's own storage, so adding an entry may invalidate it.
    return hashtable.Empty() ? nullptr : &hashtable.Entries().front().second;
}

void Extensions::SetLocalAxis(engine::Transform& transform, Axis axis, float value) {
    transform.SetLocalPosition(WithAxis(transform.LocalPosition(), axis, value));
}

void Extensions::SetAxis(engine::Transform& transform, Axis axis, float value) {
    transform.SetPosition(WithAxis(transform.Position(), axis, value));
}

std::vector<engine::Transform*> Extensions::GetAllChildren(const engine::GameObject& go) {
    const engine::ChildList& children = go.GetTransform().Children();
    return {children.begin(), children.end()};
}

void Extensions::SetNextIndex(int& index, int maxIndex) {
    index = (index + 1) % maxIndex;
}

void Extensions::SetPreviousIndex(int& index, int maxIndex) {
    // With maxIndex 3, both 0 and -4 become 2, but 7 just becomes 6: an index above the range is
    // not pulled back in.
    index = index <= 0 ? maxIndex - 1 : index - 1;
}

}  // namespace game
