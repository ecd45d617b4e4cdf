/*
 * Draws registered debug shapes in order, looking up an engine object's id before its stored
 * pointer is used.
 */
#include "game/services/gizmos_service.h"

#include <algorithm>

namespace game {

void GizmosService::AddGizmo(IGizmos& gizmo) {
    Entry entry{&gizmo, {}, false};
    // Drawers of other kinds cannot be checked later, so they must be removed before they are
    // destroyed.
    if (auto* object = dynamic_cast<engine::Object*>(&gizmo)) {
        entry.id = object->Id();
        entry.watched = true;
    }
    _gizmos.push_back(entry);
}

void GizmosService::RemoveGizmo(IGizmos& gizmo) {
    auto it = std::find_if(_gizmos.begin(), _gizmos.end(),
                           [&](const Entry& e) { return e.gizmo == &gizmo; });
    if (it != _gizmos.end()) _gizmos.erase(it);
}

void GizmosService::OnDrawGizmos() {
    // An index stays valid when a drawer adds another mid-pass.
    for (size_t i = 0; i < _gizmos.size(); ++i) {
        const Entry& entry = _gizmos[i];
        if (entry.watched && !engine::ObjectTable::Find(entry.id)) continue;
        entry.gizmo->DrawGizmo();
    }
}

}  // namespace game
