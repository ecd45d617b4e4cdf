/*
 * Walks the object trees of the enabled canvases, both to draw them and to find what lies under a
 * pointer. Drawing and hit testing share the same sorted canvas list and the same Walk, so what is
 * drawn last is also hit first. A pointer down stores its handler in a capture keyed by pointer
 * id; drags and the up then go to that capture without another hit test. Captures hold handles and
 * are cleared when the handler's object is destroyed.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The first enabled component of the object that handles pointers.
Component* HandlerOn(GameObject& object) {
    for (auto& c : object.Components())
        if (dynamic_cast<IPointerHandler*>(c.get()) && c->IsAlive() && c->Enabled()) return c.get();
    return nullptr;
}

// A handler makes its object hittable even without a graphic; otherwise the graphic found by
// GetComponent must be enabled and a raycast target.
bool TakesPointers(GameObject& object) {
    if (HandlerOn(object)) return true;
    auto* g = object.GetComponent<Graphic>();
    return g && g->Enabled() && g->RaycastTarget();
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    _canvases.reserve(8);
    _captures.reserve(16);
    // The render system calls DrawLayer from here on; without one, pointers are still routed but
    // nothing is drawn.
    if (auto* render = engine.GetSystem<RenderSystem>()) render->AddLayer(*this);
}

UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    _canvases.push_back(&canvas);
    // Sorting waits for the next draw or raycast, so adding several canvases costs one sort.
    _canvasesSorted = false;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Erasing keeps the order of the rest, so the sorted flag stays valid.
    std::erase(_canvases, &canvas);
}

void UiSystem::SortCanvases() {
    if (_canvasesSorted) return;
    // Stable: canvases of one order keep the order they were enabled in.
    std::stable_sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    _canvasesSorted = true;
}

// Visits a parent before its children and siblings in order, which is both the drawing order and
// the order Raycast relies on. A root uses the canvas's own rectangle and matrix; other objects
// are placed inside their parent's rectangle. Returning early skips the whole subtree.
template <class Visit>
void UiSystem::Walk(Transform& transform, const UiRect& parent, const glm::mat3& parentToScreen,
                    bool isRoot, Visit& visit) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveSelf()) return;
    UiRect rect;
    glm::mat3 toScreen;
    if (isRoot) {
        rect = parent;
        toScreen = parentToScreen;
    } else {
        if (object.GetComponent<Canvas>()) return;  // a canvas of its own is drawn as a root
        glm::mat3 toParent;
        PlaceUiObject(transform, parent, rect, toParent);
        // The right-hand matrix applies first: element units to the parent's, then the parent's to
        // the screen.
        toScreen = parentToScreen * toParent;
    }
    if (!UiInvertible(toScreen)) return;  // scaled to nothing: hidden with its subtree
    visit(object, rect, toScreen);
    for (Transform* child : transform.Children()) Walk(*child, rect, toScreen, false, visit);
}

GameObject* UiSystem::Raycast(glm::vec2 screen) {
    SortCanvases();
    GameObject* hit = nullptr;
    auto visit = [&](GameObject& object, const UiRect& rect, const glm::mat3& toScreen) {
        // Later in drawing order is nearer the top: the last hit wins.
        if (TakesPointers(object) && rect.Contains(UiApply(glm::inverse(toScreen), screen)))
            hit = &object;
    };
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        Walk(canvas->GetTransform(), canvas->RootRect(), canvas->RootToScreen(), true, visit);
    }
    return hit;
}

// Starts at the top-most hit and climbs through its parents, never to elements behind it. A
// raycast-target graphic without a handler therefore blocks whatever it covers.
Component* UiSystem::HandlerComponentAt(glm::vec2 screen) {
    for (GameObject* o = Raycast(screen); o;) {
        if (Component* handler = HandlerOn(*o)) return handler;
        // The canvas object itself has been tested by now; the search does not go above it.
        if (o->GetComponent<Canvas>()) break;
        Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

IPointerHandler* UiSystem::HandlerAt(glm::vec2 screen) {
    return dynamic_cast<IPointerHandler*>(HandlerComponentAt(screen));
}

UiSystem::Capture* UiSystem::FindCapture(int pointerId) {
    for (Capture& c : _captures)
        if (c.pointerId == pointerId) return &c;
    return nullptr;
}

void UiSystem::OnPointerDown(const PointerEvent& event) {
    Component* handler = HandlerComponentAt(event.position);
    // An entry is kept per pointer id and reused, so the list grows only when a new id appears. A
    // down that hits no handler stores an empty handle, which makes the later drags and up do
    // nothing.
    if (Capture* c = FindCapture(event.pointerId))
        c->handler.Reset(handler);
    else
        _captures.push_back({event.pointerId, Handle<Component>(handler)});
    if (handler) dynamic_cast<IPointerHandler*>(handler)->OnPointerDown(event);
}

void UiSystem::OnPointerDrag(const PointerEvent& event) {
    Capture* c = FindCapture(event.pointerId);
    if (!c) return;
    Component* handler = c->handler.Get();
    // The capture stays in place, so drags resume if the handler is enabled again before the up.
    if (!handler || !handler->IsActiveAndEnabled()) return;
    if (auto* h = dynamic_cast<IPointerHandler*>(handler)) h->OnDrag(event);
}

void UiSystem::OnPointerUp(const PointerEvent& event) {
    Capture* c = FindCapture(event.pointerId);
    if (!c) return;
    Component* handler = c->handler.Get();
    // Cleared before the callback runs, so the pointer is already free if the handler causes
    // further pointer calls.
    c->handler.Reset();
    // An up always reaches the handler of its down, even one hidden meanwhile, so a held
    // state never sticks.
    if (auto* h = dynamic_cast<IPointerHandler*>(handler)) h->OnPointerUp(event);
}

void UiSystem::OnObjectDestroyed(GameObject& object) {
    // Compares the owning object, since the handle refers to a component on it.
    for (Capture& c : _captures)
        if (Component* h = c.handler.Get(); h && &h->GetGameObject() == &object) c.handler.Reset();
}

void UiSystem::DrawLayer(Painter& painter) {
    SortCanvases();
    RenderSystem* render = _engine.GetSystem<RenderSystem>();
    if (!render) return;
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        // Each canvas has its own scale factor, which labels use to choose their pixel size.
        UiDrawContext context{painter, *render, canvas->ScaleFactor()};
        auto visit = [&](GameObject& object, const UiRect& rect, const glm::mat3& toScreen) {
            for (auto& c : object.Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                // An object may carry several graphics; they draw in component order.
                if (g && g->IsAlive() && g->Enabled()) g->DrawGraphic(context, rect, toScreen);
            }
        };
        Walk(canvas->GetTransform(), canvas->RootRect(), canvas->RootToScreen(), true, visit);
    }
}

}  // namespace engine
