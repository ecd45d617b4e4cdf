// Balls pour onto two ramps and pile up in a box; tap or click to drop one where you point.
// Shows the 3D physics world (rigid bodies, sphere and box colliders, constraints that keep
// the bodies in the picture's plane), a spawner component and deferred destruction.

#include <deque>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/input/input.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "example_window.h"

namespace {

// A still box of `size` world units, drawn as a tinted square (the square sprite is one unit).
void Wall(engine::Engine& e, glm::vec3 at, glm::vec2 size, float degrees) {
    engine::GameObject& o = e.CreateObject("Wall");
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalEulerAngles({0, 0, degrees});
    o.GetTransform().SetLocalScale({size, 1});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(e.Resources().Load<engine::Sprite>("Sprites/square"));
    sprite.SetColor({0.55f, 0.62f, 0.72f, 1});
    o.AddComponent<engine::BoxCollider3D>().SetSize({1, 1, 1});  // scaled by the transform
}

// Drops a ball every so often from above, and one wherever a pointer goes down. The oldest
// balls go once there are too many.
class BallSpawner : public engine::Component {
public:
    void Update() override {
        const bool down = engine::Input::IsPointerDown();
        if (down && !_wasDown) {
            const glm::vec2 screen = engine::Input::PointerPosition();
            const glm::vec3 at = engine::Camera::Main()->ScreenToWorldPoint({screen, 0});
            Drop({at.x, at.y, 0});
        }
        _wasDown = down;
        _untilNext -= engine::Time::DeltaTime();
        if (_untilNext <= 0) {
            _untilNext = 0.25f;
            Drop({engine::Random::Range(-2.0f, 2.0f), 5.5f, 0});
        }
    }

private:
    void Drop(glm::vec3 at) {
        engine::Engine& e = GetGameObject().GetEngine();
        const float radius = engine::Random::Range(0.15f, 0.32f);
        engine::GameObject& ball = e.CreateObject("Ball");
        ball.GetTransform().SetPosition(at);
        ball.GetTransform().SetLocalScale(glm::vec3(radius * 2));  // the sprite is one unit wide
        auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(e.Resources().Load<engine::Sprite>("Sprites/ball"));
        const engine::Color palette[] = {{1, 0.45f, 0.4f, 1},
                                         {0.45f, 0.8f, 1, 1},
                                         {1, 0.8f, 0.3f, 1},
                                         {0.6f, 1, 0.5f, 1},
                                         {0.85f, 0.55f, 1, 1}};
        sprite.SetColor(palette[engine::Random::Range(0, 5)]);
        ball.AddComponent<engine::SphereCollider3D>().SetRadius(0.5f);  // scaled, like the sprite
        auto& body = ball.AddComponent<engine::Rigidbody>();
        body.SetMass(radius * radius);
        body.SetConstraints(engine::Rigidbody::FreezePositionZ |
                            engine::Rigidbody::FreezeRotationX |
                            engine::Rigidbody::FreezeRotationY);
        _balls.emplace_back(&ball);
        if (_balls.size() > 120) {
            if (engine::GameObject* oldest = _balls.front().Get()) e.Destroy(*oldest);
            _balls.pop_front();
        }
    }

    std::deque<engine::Handle<engine::GameObject>> _balls;
    float _untilNext = 0;
    bool _wasDown = false;
};

void BuildScene(engine::Engine& e) {
    engine::GameObject& cameraObject = e.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetOrthographicSize(6.0f);
    camera.SetBackgroundColor({0.1f, 0.12f, 0.2f, 1.0f});
    cameraObject.AddComponent<BallSpawner>();

    Wall(e, {-1.2f, 2.2f, 0}, {3.0f, 0.2f}, -18);  // two ramps
    Wall(e, {1.3f, 0.2f, 0}, {3.0f, 0.2f}, 22);
    Wall(e, {0, -5.0f, 0}, {6.2f, 0.3f}, 0);  // the box
    Wall(e, {-3.0f, -3.3f, 0}, {0.3f, 3.6f}, 0);
    Wall(e, {3.0f, -3.3f, 0}, {0.3f, 3.6f}, 0);
}

}  // namespace

int main(int argc, char** argv) {
    return examples::RunExample(argc, argv, "physics toy", BuildScene);
}
