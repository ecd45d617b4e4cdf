#include <algorithm>

#include "game/ui/ui_types.h"

namespace game {

int UIEvent::AddListener(UIListener listener) {
    _listeners.push_back(std::make_shared<const Entry>(Entry{++_nextId, std::move(listener)}));
    return _nextId;
}

void UIEvent::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& e) { return e->id == id; });
}

void UIEvent::Invoke(Hashtable* param) {
    // Walk by id so that a listener that adds or removes listeners cannot break the walk.
    const int lastId = _nextId;
    int previous = 0;
    for (;;) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [&](const auto& e) { return e->id > previous && e->id <= lastId; });
        if (it == _listeners.end()) break;
        const std::shared_ptr<const Entry> entry = *it;
        previous = entry->id;
        entry->listener(param);
    }
}

size_t UIEvent::ListenerCount() const {
    return _listeners.size();
}

}  // namespace game
