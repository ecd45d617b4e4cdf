#include <cmath>

#include "engine/render/camera.h"
#include "game/gameplay/cars.h"
#include "game/ui/windows/pointers_window.h"
#include "platform/headless/headless_backends.h"
#include "support/game_scene.h"

using namespace game;
using namespace support;

namespace {

// Degrees in (-180, 180].
float Normalised(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

class Pointers : public GameScene {
protected:
    Pointers() {
        Start();
        Play(0.5f);  // the window has shrunk into place
        window = Window<PointersWindow>(WindowType::Pointer);
        target = &E().CreateObject("Target").GetTransform();
        window->AddPointer(*target);
        element = &window->Pointers().back();
        b = window->BorderSize();
    }
    // Puts the target under a screen point (the camera does not move before play).
    void PlaceAt(glm::vec2 screen) {
        const glm::vec3 world = engine::Camera::Main()->ScreenToWorldPoint({screen, 10.0f});
        target->SetPosition({world.x, world.y, 0.0f});
    }
    engine::RectTransform& Arrow() { return *element->Pointer(); }
    bool Shown() { return Arrow().GetGameObject().ActiveSelf(); }
    float Angle() { return Normalised(Arrow().GetTransform().LocalEulerAngles().z); }

    PointersWindow* window = nullptr;
    engine::Transform* target = nullptr;
    const PointerElement* element = nullptr;
    float b = 0;
};

TEST_F(Pointers, TheWindowTracksTheFormationWithAHiddenArrow) {
    ASSERT_EQ(window->Pointers().size(), 2u);
    const PointerElement& formation = window->Pointers().front();
    EXPECT_EQ(formation.Target(), E().FindObjectOfType<Cars>()->CarsParent());
    EXPECT_EQ(formation.GetPointerState(), PointerState::OnTheScreen);
    EXPECT_FALSE(formation.Pointer()->GetGameObject().ActiveSelf());
    // Arrows sit under the window's arrow parent, and take no pointers from the swipe area.
    EXPECT_EQ(formation.Pointer()->GetTransform().Parent()->GetGameObject().Name(), "Arrows");
}

TEST_F(Pointers, AnArrowShowsOnTheEdgeTowardsATargetOutOfView) {
    const float W = 540, H = 960;
    struct Case {
        const char* what;
        glm::vec2 target;
        bool offScreen;
        glm::vec2 arrow;
        float angle;
    };
    const Case cases[] = {
        {"left", {-100, 500}, true, {b, 500}, 180},
        {"right", {700, 300}, true, {W - b, 300}, 0},
        {"below", {200, -50}, true, {200, b}, -90},
        {"above", {300, 1200}, true, {300, H - b}, 90},
        {"left, height clamped", {-100, 2000}, true, {b, H - b}, 90},
        {"beyond the bottom-left corner", {-100, -100}, true, {b, b}, -90},
        {"beyond the top-right corner", {800, 1100}, true, {W - b, H - b}, 90},
        {"exactly the margin from the left", {b, 480}, true, {b, 480}, 180},
        {"exactly the margin from the top", {270, H - b}, true, {270, H - b}, 90},
        {"just inside the margin", {b + 1, H - b - 1}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAt({W / 2, H / 2});
        window->FixedUpdate();
        ASSERT_EQ(element->GetPointerState(), PointerState::OnTheScreen);
        const glm::vec2 before = Arrow().ScreenPosition();

        PlaceAt(c.target);
        window->FixedUpdate();
        EXPECT_EQ(element->GetPointerState(),
                  c.offScreen ? PointerState::OffScreen : PointerState::OnTheScreen);
        EXPECT_EQ(Shown(), c.offScreen);
        if (!c.offScreen) continue;
        // Shown at once, placed from the next step on.
        EXPECT_NEAR(glm::distance(Arrow().ScreenPosition(), before), 0.0f, 1e-3f);
        window->FixedUpdate();
        EXPECT_NEAR(Arrow().ScreenPosition().x, c.arrow.x, 0.05f);
        EXPECT_NEAR(Arrow().ScreenPosition().y, c.arrow.y, 0.05f);
        EXPECT_NEAR(Angle(), Normalised(c.angle), 1e-3f);

        // Back in view: hidden in the same step.
        PlaceAt({W / 2, H / 2});
        window->FixedUpdate();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(element->GetPointerState(), PointerState::OnTheScreen);
    }
    // The margin's inner border itself counts as off screen, on every side.
    for (glm::vec2 edge :
         {glm::vec2(b, 480), glm::vec2(W - b, 480), glm::vec2(270, b), glm::vec2(270, H - b)})
        EXPECT_TRUE(window->IsOffScreen({edge, 10})) << edge.x << "," << edge.y;
    EXPECT_FALSE(window->IsOffScreen({b + 0.01f, H - b - 0.01f, 10}));
}

TEST_F(Pointers, ATargetOffScreenFromTheStartAndAResizedScreenTakeEffectAtTheNextFixedStep) {
    // In view on a 540 px wide screen; 70 px further right, beyond the margin, on a 400 px one
    // (the view stays centred on the camera).
    PlaceAt({450, 480});
    Play(0.1f);
    EXPECT_FALSE(Shown());
    platform::SetHeadlessScreenSize(E(), 400, 960);
    Play(0.1f);  // several fixed steps: shown, then placed
    EXPECT_TRUE(Shown());
    EXPECT_NEAR(Arrow().ScreenPosition().x, 400 - b, 0.05f);
    EXPECT_NEAR(Angle(), 0.0f, 1e-3f);

    // A record made while its target is out of view shows at the first step.
    engine::Transform& far = E().CreateObject("Far").GetTransform();
    far.SetPosition(target->Position() + glm::vec3(100, 0, 0));
    window->AddPointer(far);
    const PointerElement& record = window->Pointers().back();
    EXPECT_FALSE(record.Pointer()->GetGameObject().ActiveSelf());
    window->FixedUpdate();
    EXPECT_TRUE(record.Pointer()->GetGameObject().ActiveSelf());

    // Forgetting a target leaves its arrow as it was, and no step moves it any more.
    engine::RectTransform* farArrow = record.Pointer();
    const glm::vec2 left = farArrow->ScreenPosition();
    window->RemovePointer(far);
    EXPECT_EQ(window->Pointers().size(), 2u);
    Play(0.1f);
    EXPECT_TRUE(farArrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(farArrow->ScreenPosition(), left);
}

}  // namespace
