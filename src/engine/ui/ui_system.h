#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Engine;
class Canvas;
class Component;
class GameObject;
class Transform;
class IPointerHandler;

// The screen-space interface: draws every canvas over the world (parents under children,
// earlier siblings under later ones) and routes pointers. A pointer down goes to the
// top-most element under it that takes pointer input (a raycast-target graphic or a pointer
// handler); the handler nearest above that element gets it, and then gets every drag and the
// up of that pointer. Elements scaled to nothing or inactive neither draw nor take pointers.
class UiSystem : public EngineSystem, public IPointerSink, public IRenderLayer {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The top-most element under a screen point that takes pointer input, or nullptr.
    GameObject* Raycast(glm::vec2 screen);
    // The handler a pointer down at this point would go to, or nullptr.
    IPointerHandler* HandlerAt(glm::vec2 screen);
    // Whether any interface element under the point takes pointer input.
    bool IsPointerOverUi(glm::vec2 screen) { return Raycast(screen) != nullptr; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    void DrawLayer(Painter& painter) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct Capture {
        int pointerId;
        Handle<Component> handler;
    };
    template <class Visit>
    void Walk(Transform& transform, const UiRect& parent, const glm::mat3& parentToScreen,
              bool isRoot, Visit& visit);
    void SortCanvases();
    Component* HandlerComponentAt(glm::vec2 screen);
    Capture* FindCapture(int pointerId);

    Engine& _engine;
    std::vector<Canvas*> _canvases;
    std::vector<Capture> _captures;
    bool _canvasesSorted = true;
};

}  // namespace engine
