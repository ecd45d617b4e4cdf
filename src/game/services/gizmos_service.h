#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// Something that draws debug shapes (with engine::Gizmos) when the debug view is drawn.
class IGizmos {
public:
    virtual ~IGizmos() = default;
    virtual void DrawGizmo() = 0;
};

// The scene's collector of debug drawers: each pass of the debug view draws every registered
// drawer in the order they were added. A drawer that is a scene object or component is skipped
// once it has been destroyed.
class GizmosService : public engine::Component {
public:
    // Adds a drawer; adding it twice makes it draw twice.
    void AddGizmo(IGizmos& gizmo);
    // Removes the first registration of the drawer, if any.
    void RemoveGizmo(IGizmos& gizmo);
    size_t Count() const { return _gizmos.size(); }

    void OnDrawGizmos() override;

private:
    struct Entry {
        IGizmos* gizmo;
        engine::ObjectId id;  // null for a drawer that is no engine object
        bool watched;
    };
    std::vector<Entry> _gizmos;
};

}  // namespace game
