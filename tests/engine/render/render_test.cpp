/*
 * Runs the engine headless and checks what rendering produces: camera mapping, sprite sizes and
 * draw order, debug shapes and particles. A test builds objects through the fixture's helpers,
 * advances frames with the runner, then reads either component state or the draws kept by a
 * recording backend. That backend has to be installed before the frames a test wants to inspect.
 * Most pixel figures rest on a camera of size 5 on a 540 x 960 screen, where 960 / (2 * 5) gives
 * 96 pixels per unit and the eye sits at (270, 480).
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/gizmos.h"
#include "engine/render/particle_system.h"
#include "engine/render/recording_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/headless_backends.h"
#include "platform/headless/headless_runner.h"

using namespace engine;

namespace {

// Both components must differ by less than eps; one component out of range is enough to fail.
bool Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class RenderTest : public ::testing::Test {
protected:
    // Options is static because it runs while the runner member is still being constructed.
    RenderTest() : runner(Options()) {}
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/render";
        return o;
    }
    Engine& E() { return runner.GetEngine(); }
    RenderSystem& Render() { return *E().GetSystem<RenderSystem>(); }
    // Swaps the headless screen for one that records what is drawn.
    rendertest::RecordingBackend& Record() {
        auto backend = std::make_unique<rendertest::RecordingBackend>();
        // The reference is taken before the pointer is moved away. The move hands over ownership
        // but leaves the object where it is, so the reference holds for as long as the render
        // system keeps this backend.
        auto& ref = *backend;
        Render().SetBackend(std::move(backend));
        return ref;
    }
    // The default eye stands at z = -10, so that objects at z = 0 lie in front of it. Every camera
    // made here is flagged main, so with several of them the one enabled first wins.
    Camera& MakeCamera(float size, glm::vec3 position = {0, 0, -10}) {
        GameObject& o = E().CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.SetOrthographicSize(size);
        c.SetMain(true);
        return c;
    }
    // Sprites are enabled in the order of the calls, and that order settles which is drawn first
    // when two share a sorting order.
    SpriteRenderer& MakeSprite(const char* path, glm::vec3 position, int order = 0) {
        GameObject& o = E().CreateObject("Sprite");
        o.GetTransform().SetPosition(position);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(E().Resources().Load<Sprite>(path));
        r.SetSortingOrder(order);
        return r;
    }
    platform::HeadlessRunner runner;
};

TEST_F(RenderTest, WorldAndScreenPointsRoundTripForSizesAndAspects) {
    struct Case {
        float size;
        int w, h;
        glm::vec3 eye;
    };
    // The cases mix tall, wide and square screens with eyes off the origin. In the first, the
    // point (1.5, -2.25, 0) lands at x = 270 + 144 = 414 and y = 480 - 216 = 264, with y growing
    // upwards.
    const Case cases[] = {{5, 540, 960, {0, 0, -10}},
                          {4, 1080, 1920, {3, -2, -10}},
                          {10, 960, 540, {-7, 1, -5}},
                          {0.5f, 1, 1, {0, 0, -1}}};
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2.25f, 0}, {-30, 40, 3}};
    for (const Case& c : cases) {
        platform::SetHeadlessScreenSize(E(), c.w, c.h);
        Camera& cam = MakeCamera(c.size, c.eye);
        EXPECT_FLOAT_EQ(cam.Aspect(), float(c.w) / float(c.h));
        for (const glm::vec3& p : points) {
            const glm::vec3 s = cam.WorldToScreenPoint(p);
            // A screen point's z is its depth from the eye, here 0 - (-10) = 10 for the first
            // point. ScreenToWorldPoint needs it to give back the world z.
            EXPECT_NEAR(s.z, p.z - c.eye.z, 1e-4f);
            const glm::vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_TRUE(glm::all(glm::epsilonEqual(back, p, 1e-3f)))
                << c.w << "x" << c.h << " size " << c.size;
        }
        // The eye is at the screen's centre; the visible height is twice the size.
        EXPECT_TRUE(Near(glm::vec2(cam.WorldToScreenPoint(c.eye)), glm::vec2(c.w, c.h) * 0.5f));
        // A point one size above the eye lies on the top edge, which shows that y = h is the top
        // of the screen and not the bottom.
        const glm::vec3 top = cam.WorldToScreenPoint(c.eye + glm::vec3(0, c.size, 0));
        EXPECT_NEAR(top.y, float(c.h), 1e-3f);
        // The next case makes a camera of its own, so this one is destroyed and a frame is run
        // first.
        E().Destroy(cam.GetGameObject());
        runner.Step();
    }
}

TEST_F(RenderTest, MainCameraIsTheFirstActiveOneFlaggedMainAndScreenFollowsTheBackend) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& plain = E().CreateObject("Plain");
    // An active camera without the main flag does not count, so Main stays null.
    plain.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(5);
    Camera& second = MakeCamera(6);
    EXPECT_EQ(Camera::Main(), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &second);  // re-enabled cameras queue behind
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    // No frame is run after the resize: the screen and the aspect, 300 / 200 = 1.5, follow at
    // once.
    platform::SetHeadlessScreenSize(E(), 300, 200);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_FLOAT_EQ(second.Aspect(), 1.5f);
}

TEST_F(RenderTest, SpriteSizesComeFromTheFilesAndBadFilesNameThemselves) {
    struct Case {
        const char* path;
        glm::vec2 pixels;
    };
    // A unit is 100 pixels, so the 200 x 100 box measures 2 x 1 units.
    for (const Case& c : {Case{"Sprites/box", {200, 100}}, Case{"Sprites/tall", {50, 80}},
                          Case{"Sprites/dot", {30, 40}}}) {
        const Sprite* s = E().Resources().Load<Sprite>(c.path);
        ASSERT_NE(s, nullptr) << c.path;
        EXPECT_TRUE(Near(s->PixelSize(), c.pixels)) << c.path;
        EXPECT_TRUE(Near(s->Size(), c.pixels / 100.0f)) << c.path;
    }
    try {
        E().Resources().Load("Sprites/nosize");
        FAIL() << "a sprite with no size loaded";
    } catch (const ResourceError& e) {
        // The path asked for has no extension, yet the message must name the file with it.
        EXPECT_NE(std::string(e.what()).find("nosize.svg"), std::string::npos) << e.what();
    }
}

TEST_F(RenderTest, SpriteRendererReadsItsFieldsAndReportsBounds) {
    auto* ship = E().Resources().Load<Template>("Templates/Ship");
    ASSERT_NE(ship, nullptr);
    GameObject& o = E().Instantiate(*ship, glm::vec3(1, 2, 0));
    auto* r = o.GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    // The pointers are compared, so this also requires that loading one path twice gives the same
    // Sprite.
    EXPECT_EQ(r->GetSprite(), E().Resources().Load<Sprite>("Sprites/box"));
    EXPECT_EQ(r->SortingOrder(), 3);
    EXPECT_NEAR(r->GetColor().a, 128 / 255.0f, 1e-4f);
    // SpriteBounds leaves the transform out, while WorldBounds applies it: the 2 x 1 box becomes 4
    // x 2 around the position given to Instantiate.
    EXPECT_TRUE(Near(glm::vec2(r->SpriteBounds().size), {2, 1}));  // at scale 1
    const Bounds world = r->WorldBounds();                         // at the template's scale 2
    EXPECT_TRUE(Near(glm::vec2(world.size), {4, 2}));
    EXPECT_TRUE(Near(glm::vec2(world.center), {1, 2}));
}

TEST_F(RenderTest, SpritesAreDrawnWhereTheCameraSeesThemInSortingOrder) {
    auto& rec = Record();
    MakeCamera(5);  // 96 pixels per unit on 540 x 960
    // This sprite and the dot share order 2, so only the order of enabling can separate them.
    SpriteRenderer& top = MakeSprite("Sprites/box", {1, 0, 0}, 2);
    SpriteRenderer& bottom = MakeSprite("Sprites/tall", {0, 0, 0}, -1);
    SpriteRenderer& middle = MakeSprite("Sprites/dot", {0, 1, 0}, 2);
    MakeSprite("Sprites/box", {100, 0, 0}, 0);  // far off screen: not drawn
    SpriteRenderer& clear = MakeSprite("Sprites/box", {0, 0, 0}, 0);
    clear.SetColor({1, 1, 1, 0});  // fully transparent: not drawn
    runner.Step();
    // Five sprites exist; the one off screen and the transparent one must leave no draw at all.
    ASSERT_EQ(rec.draws.size(), 3u);
    EXPECT_EQ(rec.draws[0].texture, rec.spriteTextures.at(bottom.GetSprite()));
    EXPECT_EQ(rec.draws[1].texture,
              rec.spriteTextures.at(top.GetSprite()));  // equal orders: enable order
    EXPECT_EQ(rec.draws[2].texture, rec.spriteTextures.at(middle.GetSprite()));
    // The box is 2 x 1 units centred one unit right of the eye.
    EXPECT_TRUE(Near(rec.draws[1].Min(), {270 + 96 * 0, 480 - 48}));
    // The box spans x from 0 to 2 and y from -0.5 to 0.5 in world units, so its far corner is at
    // 270 + 192 = 462 and 480 + 48 = 528.
    EXPECT_TRUE(Near(rec.draws[1].Max(), {270 + 96 * 2, 480 + 48}));
    // A turned, scaled sprite covers the same area, scaled.
    top.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // Turning changes the corners but not the area, so the area is compared: 192 * 96 pixels,
    // times 2 * 2 for the scale, is 73728.
    top.GetTransform().SetLocalScale({2, 2, 1});
    runner.Step();
    EXPECT_NEAR(rec.draws[1].Area(), 192.0f * 96.0f * 4.0f, 1.0f);
    EXPECT_EQ(rec.clear, (Color{0.2f, 0.3f, 0.45f, 1.0f}));
    // Enabled again, a sprite comes after the others of its order.
    top.SetEnabled(false);
    // The count falls to two after this frame, so the recorded draws are those of the latest frame
    // and do not pile up.
    runner.Step();
    ASSERT_EQ(rec.draws.size(), 2u);
    top.SetEnabled(true);
    runner.Step();
    ASSERT_EQ(rec.draws.size(), 3u);
    EXPECT_EQ(rec.draws[0].texture, rec.spriteTextures.at(bottom.GetSprite()));
    EXPECT_EQ(rec.draws[1].texture, rec.spriteTextures.at(middle.GetSprite()));
    EXPECT_EQ(rec.draws[2].texture, rec.spriteTextures.at(top.GetSprite()));
}

// Counts its gizmo passes and adds two shapes in each. The 99 is a start value that cannot be
// mistaken for an empty list, so reading 0 later proves that a pass ran and found the list empty.
struct GizmoDrawer : Component {
    int calls = 0;
    size_t shapesBefore = 99;
    void OnDrawGizmos() override {
        ++calls;
        shapesBefore = Gizmos::Shapes().size();
        Gizmos::SetColor({0, 0, 1, 1});
        // With no depth the cube is a flat square, which is drawn as four edges.
        Gizmos::DrawWireCube({0, 0, 0}, {2, 2, 0});
        Gizmos::DrawSphere({1, 0, 0}, 1);
    }
};

TEST_F(RenderTest, DebugShapesAreCollectedOncePerPassOnlyWhenEnabled) {
    auto& rec = Record();
    MakeCamera(5);
    auto& drawer = E().CreateObject("Gizmos").AddComponent<GizmoDrawer>();
    // While the view is off the callback is not even called, and with no sprites in the scene
    // nothing is drawn.
    runner.Step(2);
    EXPECT_EQ(drawer.calls, 0);
    EXPECT_TRUE(rec.draws.empty());
    Gizmos::SetEnabled(true);
    runner.Step(2);
    // Turning the view off keeps the shapes of the last pass, which is why they can still be
    // counted below.
    Gizmos::SetEnabled(false);
    EXPECT_EQ(drawer.calls, 2);
    EXPECT_EQ(drawer.shapesBefore, 0u);  // each pass starts empty
    ASSERT_EQ(Gizmos::Shapes().size(), 2u);
    ASSERT_EQ(rec.draws.size(), 5u);  // four box edges and a disc
    // A radius of 1 unit is 96 pixels, so the disc covers about 28953 square pixels, give or take
    // one percent.
    EXPECT_NEAR(rec.draws[4].Area(), 3.14159f * 96 * 96, 3.14159f * 96 * 96 * 0.01f);
    EXPECT_EQ(rec.draws[4].vertices[0].color, (Color{0, 0, 1, 1}));
}

// The debug view's list follows the scene while the view is on, and is built afresh each time
// the view comes back on: what was added, disabled or destroyed meanwhile is drawn as it is.
TEST_F(RenderTest, DebugShapesFollowTheSceneAcrossTheViewTurnedOffAndOn) {
    MakeCamera(5);
    auto& kept = E().CreateObject("Kept").AddComponent<GizmoDrawer>();
    auto& disabled = E().CreateObject("Disabled").AddComponent<GizmoDrawer>();
    GameObject& doomed = E().CreateObject("Doomed");
    auto& destroyed = doomed.AddComponent<GizmoDrawer>();
    Gizmos::SetEnabled(true);
    runner.Step();
    auto& addedWhileOn = E().CreateObject("Added while on").AddComponent<GizmoDrawer>();
    runner.Step();
    Gizmos::SetEnabled(false);
    runner.Step();
    // Two passes ran with the view on and the frame after it was turned off added none. This is
    // read before the object is destroyed, as the reference must not be used afterwards.
    EXPECT_EQ(destroyed.calls, 2);
    disabled.SetEnabled(false);
    E().Destroy(doomed);
    runner.Step();
    auto& addedWhileOff = E().CreateObject("Added while off").AddComponent<GizmoDrawer>();
    Gizmos::SetEnabled(true);
    runner.Step(2);
    Gizmos::SetEnabled(false);
    // The kept drawer sees two passes before the gap and two after it. The one added while the
    // view was on misses the first pass, which gives 1 + 2 = 3.
    EXPECT_EQ(kept.calls, 4);
    EXPECT_EQ(disabled.calls, 2);
    EXPECT_EQ(addedWhileOn.calls, 3);
    EXPECT_EQ(addedWhileOff.calls, 2);
    EXPECT_EQ(Gizmos::Shapes().size(), 3u * 2u);  // the last pass: three drawers, two shapes each
}

TEST_F(RenderTest, ParticlesBurstFlowFadeAndStop) {
    auto& rec = Record();
    MakeCamera(5);
    GameObject& o = E().CreateObject("Sparks");
    auto& ps = o.AddComponent<ParticleSystem>();
    ParticleSystem::Settings s;
    s.sprite = E().Resources().Load<Sprite>("Sprites/dot");
    // Both ends of each range are equal, so all particles live and move alike and the figures
    // below are exact.
    s.lifetime = {0.5f, 0.5f};
    s.speed = {2, 2};
    s.burst = 10;
    s.capacity = 15;
    ps.SetSettings(s);
    ps.Play();
    // The burst comes out in Play itself, before any time is simulated.
    EXPECT_EQ(ps.ParticleCount(), 10);
    ps.Simulate(0.25f);
    // Each spark has flown 0.5 units and kept half its alpha.
    E().RunFrame(0.0f);
    // The frame took no time, so it drew the particles as Simulate left them: 0.25 s at speed 2 is
    // 0.5 units, or 48 pixels, and half of the lifetime is gone.
    ASSERT_EQ(rec.draws.size(), 10u);
    for (auto& d : rec.draws) {
        const glm::vec2 c = (d.Min() + d.Max()) * 0.5f;
        EXPECT_NEAR(glm::length(c - glm::vec2(270, 480)), 48.0f, 0.5f);
        EXPECT_NEAR(d.vertices[0].color.a, 0.5f, 1e-3f);
    }
    // The age is now 0.25 + 0.3 = 0.55 s, beyond the lifetime of 0.5 s.
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsEmitting());  // no duration: emits until stopped

    s.burst = 0;
    s.rate = 20;
    ps.SetSettings(s);
    ps.Play();
    for (int i = 0; i < 10; ++i) ps.Simulate(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 4);  // 20 per second for 0.2 s
    // One more second outlasts every earlier particle, so births and deaths balance at 20 * 0.5 =
    // 10.
    for (int i = 0; i < 50; ++i) ps.Simulate(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 10);  // steady state: rate x lifetime
    s.rate = 1000;
    ps.SetSettings(s);
    // The new rate takes effect without another Play. It asks for 100 particles in this step, far
    // more than there is room for.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 15);  // never beyond capacity
    // Stop ends the emission, and 0.6 s outlasts the particles still flying, so nothing is left
    // alive.
    ps.Stop();
    ps.Simulate(0.6f);
    EXPECT_FALSE(ps.IsAlive());
}

}  // namespace
