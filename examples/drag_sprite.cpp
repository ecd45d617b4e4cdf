// Drag the crates around with the mouse or a finger. Shows a camera, sprites from the resource
// store, a component of your own that reads the pointer every frame and finds the sprite under
// it, and two tweens.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "example_window.h"

namespace {

// Picks up the top-most sprite a pointer goes down on, moves it with the pointer, and puts it
// down where the pointer lets go.
class Dragger : public engine::Component {
public:
    void Update() override {
        const bool down = engine::Input::IsPointerDown();
        const glm::vec3 pointer = PointerInWorld();
        if (down && !_wasDown) PickUp(pointer);
        if (_held && down) _held->GetTransform().SetPosition(pointer + _grab);
        if (_held && !down) PutDown();
        _wasDown = down;
    }

private:
    static glm::vec3 PointerInWorld() {
        const glm::vec2 screen = engine::Input::PointerPosition();
        glm::vec3 world = engine::Camera::Main()->ScreenToWorldPoint({screen, 0.0f});
        world.z = 0.0f;
        return world;
    }

    static bool Contains(const engine::Bounds& b, const glm::vec3& point) {
        const glm::vec3 d = glm::abs(point - b.center);
        return d.x <= b.size.x / 2 && d.y <= b.size.y / 2;
    }

    void PickUp(const glm::vec3& pointer) {
        _sprites.clear();
        GetGameObject().GetEngine().FindObjectsOfType(_sprites);
        for (engine::SpriteRenderer* s : _sprites)
            if (Contains(s->WorldBounds(), pointer) &&
                (!_held || s->SortingOrder() > _held->SortingOrder()))
                _held = s;
        if (!_held) return;
        _grab = _held->GetTransform().Position() - pointer;
        _held->SetSortingOrder(++_top);  // over the others from now on
        engine::Tweens::KillAll(_held->GetTransform());
        engine::Tweens::Scale(_held->GetTransform(), glm::vec3(1.15f), 0.12f);
    }

    void PutDown() {
        engine::Tweens::KillAll(_held->GetTransform());
        engine::Tweens::Scale(_held->GetTransform(), glm::vec3(1.0f), 0.3f)
            .SetEase(engine::Ease::OutCirc);
        _held = nullptr;
    }

    std::vector<engine::SpriteRenderer*> _sprites;
    engine::SpriteRenderer* _held = nullptr;  // the crates live as long as the scene
    glm::vec3 _grab{0.0f};
    bool _wasDown = false;
    int _top = 0;
};

void BuildScene(engine::Engine& e) {
    engine::GameObject& cameraObject = e.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetOrthographicSize(5.0f);  // ten world units from the bottom to the top
    camera.SetBackgroundColor({0.24f, 0.42f, 0.3f, 1.0f});
    cameraObject.AddComponent<Dragger>();

    const auto* crate = e.Resources().Load<engine::Sprite>("Sprites/crate");
    const engine::Color tints[] = {
        {1, 1, 1, 1}, {1, 0.8f, 0.8f, 1}, {0.8f, 0.9f, 1, 1}, {0.9f, 1, 0.8f, 1}};
    const glm::vec3 places[] = {
        {-1.2f, 2.2f, 0}, {1.3f, 0.9f, 0}, {-0.9f, -1.0f, 0}, {1.0f, -2.6f, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& box = e.CreateObject("Crate");
        box.GetTransform().SetPosition(places[i]);
        box.GetTransform().SetLocalEulerAngles({0, 0, i * 7.0f - 10.0f});
        auto& sprite = box.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(crate);
        sprite.SetColor(tints[i]);
        sprite.SetSortingOrder(i);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return examples::RunExample(argc, argv, "drag a sprite", BuildScene);
}
