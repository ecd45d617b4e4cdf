/*
 * Registers the interface's component types by name with the engine, then creates the UiSystem and
 * connects it to pointer input.
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/modules.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallUi(Engine& engine) {
    Registry& types = engine.Types();
    types.Component<Canvas>("Canvas");
    types.Component<RectTransform>("RectTransform");
    types.Component<Image>("Image");
    types.Component<Label>("Label");
    types.Component<Button>("Button");
    types.Component<Toggle>("Toggle");
    // The UiSystem constructor looks up the RenderSystem and the line below looks up the
    // InputSystem, so both must already be added; an absent one is skipped without an error.
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
    // Pointers reach the game through the interface: its elements, or the swipe surface.
    if (auto* input = engine.GetSystem<InputSystem>()) input->SetPointerSink(&ui);
}

}  // namespace engine
