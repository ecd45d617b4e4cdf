/*
 * Drives the user interface on a headless engine and checks layout, pointer routing, control
 * behaviour and what gets drawn. The fixture builds an engine with one canvas, and its helpers add
 * elements placed in reference pixels. Pointer tests mostly call the UI system directly and see
 * the effect at once; one queues events with the input system, which delivers them when a frame
 * runs. Rendering tests install a recording backend, change a component, step the runner and then
 * read the recorded draws and texts. Positions handed to the UI system are screen pixels, so the
 * helpers halve reference coordinates to match the default screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <limits>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/recording_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "platform/headless/headless_backends.h"
#include "platform/headless/headless_runner.h"

using namespace engine;

namespace {

// Both components must lie within eps, so one axis being off is enough to fail. The default of
// 0.01 leaves room for rounded expectations such as 3413.33 for 3413.333.
bool Near(glm::vec2 a, glm::vec2 b, float eps = 1e-2f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Keeps what it was sent, like the game's swipe surface.
struct Recorder : Component, IPointerHandler {
    // One entry per event in order of arrival, as the kind and the pointer id, for example "drag
    // 1". Pointers share the list, so it also shows how their events interleave.
    std::vector<std::string> log;
    // Drags alone add to this list, in screen pixels and exactly as the event carried them.
    std::vector<glm::vec2> deltas;
    void OnPointerDown(const PointerEvent& e) override {
        log.push_back("down " + std::to_string(e.pointerId));
    }
    void OnDrag(const PointerEvent& e) override {
        log.push_back("drag " + std::to_string(e.pointerId));
        deltas.push_back(e.delta);
    }
    void OnPointerUp(const PointerEvent& e) override {
        log.push_back("up " + std::to_string(e.pointerId));
    }
};

// GoogleTest builds a new fixture for each test, so objects, handlers and screen size set by one
// test don't leak into the next.
class UiTest : public ::testing::Test {
protected:
    // The runner is built in the initializer list because the body already needs its engine to
    // create the canvas.
    UiTest() : runner(platform::HeadlessOptions{SKYLOCK_FIXTURES_DIR "/ui"}) {
        canvas = &E().CreateObject("Canvas").AddComponent<Canvas>();
        canvas->SetReferenceSize(Reference);
    }
    static constexpr glm::vec2 Reference{1080, 1920};  // a portrait phone
    Engine& E() { return runner.GetEngine(); }
    UiSystem& Ui() { return *E().GetSystem<UiSystem>(); }
    // An element centred at `at` (reference pixels from the canvas's bottom-left).
    RectTransform& Element(const char* name, glm::vec2 at, glm::vec2 size,
                           Transform* parent = nullptr) {
        // Without a parent the element goes straight under the canvas. With one, the position
        // counts from that parent's bottom-left corner instead.
        GameObject& o = E().CreateObject(name, parent ? parent : &canvas->GetTransform());
        auto& rt = o.AddComponent<RectTransform>();
        // Both anchors on the same point make the size delta the element's full size. Tests that
        // spread or move the anchors afterwards change what the position and size mean.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return rt;
    }
    // Covers the whole canvas and has no Image, yet takes pointers through its Recorder. Tests
    // call this before making other elements, so it is the earliest sibling and lies behind them.
    Recorder& Surface() {
        RectTransform& rt = Element("Swiper", {0, 0}, {0, 0});
        rt.Stretch();
        rt.GetTransform().SetParent(&canvas->GetTransform(), false);
        return rt.GetGameObject().AddComponent<Recorder>();
    }
    // The Image gives the button something that takes pointers and a tint that shows its state;
    // the click test reads that tint.
    Button& MakeButton(const char* name, glm::vec2 at, glm::vec2 size,
                       Transform* parent = nullptr) {
        GameObject& o = Element(name, at, size, parent).GetGameObject();
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    rendertest::RecordingBackend& Record() {
        auto backend = std::make_unique<rendertest::RecordingBackend>();
        // The reference is taken before the move, which leaves the local pointer empty. The
        // backend itself stays where it is, so the reference holds for as long as the render
        // system keeps this backend.
        auto& ref = *backend;
        E().GetSystem<RenderSystem>()->SetBackend(std::move(backend));
        return ref;
    }
    // Screen pixels of a reference point on the default 540 x 960 screen (scale 0.5).
    static glm::vec2 Px(glm::vec2 reference) { return reference * 0.5f; }
    void Down(int id, glm::vec2 ref) { Ui().OnPointerDown({id, Px(ref), {0, 0}}); }
    // The position is converted from reference pixels but the delta is passed on as it is, so {3,
    // -4} reaches the handler as {3, -4}.
    void Drag(int id, glm::vec2 ref, glm::vec2 delta = {0, 0}) {
        Ui().OnPointerDrag({id, Px(ref), delta});
    }
    void Up(int id, glm::vec2 ref) { Ui().OnPointerUp({id, Px(ref), {0, 0}}); }

    // Owns the engine, and with it the objects and components the helpers return by reference.
    platform::HeadlessRunner runner;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, CanvasFitsTheReferenceScreenInside) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 root;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the root is the screen
    // divided by it. For 1920 x 1080 that is min(1.778, 0.5625) = 0.5625, giving a root of 3413.33
    // x 1920: the reference area fits and the spare width is added.
    for (const Case& c :
         {Case{540, 960, 0.5f, {1080, 1920}}, Case{1080, 2400, 1.0f, {1080, 2400}},
          Case{1920, 1080, 0.5625f, {3413.33f, 1920}}, Case{1, 1, 1 / 1920.0f, {1920, 1920}}}) {
        platform::SetHeadlessScreenSize(E(), c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h;
        EXPECT_TRUE(Near(canvas->RootRect().size, c.root)) << c.w << "x" << c.h;
    }
    // With no reference screen, a reference pixel is a screen pixel.
    for (glm::vec2 none : {glm::vec2(0, 0), glm::vec2(1080, -1)}) {
        canvas->SetReferenceSize(none);
        // The loop above left the screen at 1 x 1, so the size has to be set again before the root
        // is compared.
        platform::SetHeadlessScreenSize(E(), 540, 960);
        EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
        EXPECT_TRUE(Near(canvas->RootRect().size, {540, 960}));
    }
}

TEST_F(UiTest, RectsFollowAnchorsPivotsAndTheScaleOfTheirAncestors) {
    // A window filling the top half, a panel of 400 x 200 anchored to its top-right corner.
    RectTransform& window = Element("Window", {0, 0}, {0, 0});
    // With a zero size delta the window is exactly the area between its anchors: x from 0 to 1080
    // and y from 960 to 1920.
    window.SetAnchors({0, 0.5f}, {1, 1});
    window.SetPivot({0.5f, 0.5f});
    RectTransform& panel = Element("Panel", {-50, -20}, {400, 200}, &window.GetTransform());
    // Moving the anchors keeps the position numbers, so (-50, -20) now counts from the window's
    // top-right corner. With the pivot at (1, 1) it places the panel's own top-right corner.
    panel.SetAnchors({1, 1}, {1, 1});
    panel.SetPivot({1, 1});
    glm::vec2 c[4];
    panel.ScreenCorners(c);
    // Reference: right edge 1080 - 50, top 1920 - 20; screen pixels are half of that.
    EXPECT_TRUE(Near(c[2], Px({1030, 1900})));
    // Index 0 is the bottom-left corner and index 2 the top-right: (1030 - 400, 1900 - 200) =
    // (630, 1700).
    EXPECT_TRUE(Near(c[0], Px({630, 1700})));

    struct Case {
        float scale;
        glm::vec2 topRight;  // the panel's top-right corner, reference pixels
    };
    // The window's pivot (540, 1440) stays put; everything scales around it.
    for (const Case& s : {Case{1.7f, glm::vec2(540, 1440) + 1.7f * glm::vec2(490, 460)},
                          Case{1.0f, {1030, 1900}}}) {
        // The panel's corner lies (490, 460) from the window's pivot. At 1.7 it moves to (540 +
        // 833, 1440 + 782) = (1373, 2222), beyond the canvas, so corners aren't clipped. The last
        // case puts the scale back to 1 for the checks below.
        window.GetTransform().SetLocalScale(glm::vec3(s.scale));
        panel.ScreenCorners(c);
        EXPECT_TRUE(Near(c[2], Px(s.topRight))) << s.scale;
    }
    // Moving by a screen point lands the pivot there, wherever the anchors are.
    panel.SetScreenPosition({100, 200});
    EXPECT_TRUE(Near(panel.ScreenPosition(), {100, 200}));
    // Under a doubled parent the same screen point needs a different anchored position, so the
    // setter has to undo the ancestors' scale.
    window.GetTransform().SetLocalScale(glm::vec3(2.0f));
    panel.SetScreenPosition({100, 200});
    EXPECT_TRUE(Near(panel.ScreenPosition(), {100, 200}));
}

TEST_F(UiTest, PointerDownsGoToTheTopMostTakerElseToTheSurfaceBehind) {
    Recorder& surface = Surface();
    Button& lower = MakeButton("Lower", {300, 300}, {200, 200});
    // Lower spans 200 to 400 on both axes and Upper 250 to 450. The point (375, 375) is inside
    // both and goes to Upper, while (220, 220) is inside Lower alone.
    Button& upper = MakeButton("Upper", {350, 350}, {200, 200});  // a later sibling: on top
    RectTransform& panel = Element("Panel", {800, 800}, {200, 200});
    panel.GetGameObject().AddComponent<Image>();  // takes pointers, handles none
    RectTransform& text = Element("Text", {1000, 1000}, {200, 200});
    text.GetGameObject().AddComponent<Label>();  // not a raycast target
    Button& hidden = MakeButton("Hidden", {500, 1500}, {300, 300});
    hidden.GetTransform().SetLocalScale(glm::vec3(0.0f));  // a closed window
    Button& off = MakeButton("Off", {500, 1200}, {300, 300});
    off.GetGameObject().SetActive(false);

    struct Case {
        glm::vec2 at;
        GameObject* hit;
    };
    GameObject* none = nullptr;
    const Case cases[] = {
        {{220, 220}, &lower.GetGameObject()},    {{375, 375}, &upper.GetGameObject()},
        {{800, 800}, &panel.GetGameObject()},    {{1000, 1000}, &surface.GetGameObject()},
        {{500, 1500}, &surface.GetGameObject()}, {{500, 1200}, &surface.GetGameObject()},
        {{100, 1800}, &surface.GetGameObject()},
    };
    for (const Case& c : cases) EXPECT_EQ(Ui().Raycast(Px(c.at)), c.hit) << c.at.x << "," << c.at.y;
    // With the surface inactive nothing is left under this point, and the raycast gives null. It
    // is switched on again because the taps below need it.
    surface.GetGameObject().SetActive(false);
    EXPECT_EQ(Ui().Raycast(Px({100, 1800})), none);
    surface.GetGameObject().SetActive(true);

    int lowerClicks = 0, upperClicks = 0;
    lower.OnClick.Add([&] { ++lowerClicks; });
    upper.OnClick.Add([&] { ++upperClicks; });
    Down(0, {375, 375});
    Up(0, {375, 375});
    Down(0, {800, 800});  // the panel swallows it
    Up(0, {800, 800});
    Down(0, {500, 1500});  // the closed window lets it through
    Up(0, {500, 1500});
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_EQ(upperClicks, 1);
    // A single pair, from the tap at the closed window. The taps on the button and the panel must
    // leave no entry here.
    EXPECT_EQ(surface.log, (std::vector<std::string>{"down 0", "up 0"}));
}

TEST_F(UiTest, DragsAndUpsFollowTheDownOfTheirPointer) {
    // The down picks the handler for its pointer id, and later events go there wherever the
    // pointer moves. Two pointers are held at once and cross over, so mixing up their ids would
    // show in the logs.
    Recorder& surface = Surface();
    RectTransform& box = Element("Box", {500, 500}, {200, 200});
    box.GetGameObject().AddComponent<Image>();
    Recorder& boxHandler = box.GetGameObject().AddComponent<Recorder>();
    Down(0, {100, 100});           // on the surface
    Down(1, {500, 500});           // on the box
    Drag(0, {500, 500}, {3, -4});  // over the box now, still the surface's
    Drag(1, {100, 100}, {-7, 1});
    Drag(0, {600, 600}, {5, 5});
    Up(1, {100, 100});
    Up(0, {500, 500});
    Drag(0, {500, 500}, {1, 1});  // after its up: goes nowhere
    EXPECT_EQ(surface.log, (std::vector<std::string>{"down 0", "drag 0", "drag 0", "up 0"}));
    EXPECT_EQ(boxHandler.log, (std::vector<std::string>{"down 1", "drag 1", "up 1"}));
    EXPECT_EQ(surface.deltas, (std::vector<glm::vec2>{{3, -4}, {5, 5}}));
    EXPECT_EQ(boxHandler.deltas, (std::vector<glm::vec2>{{-7, 1}}));
    // A handler destroyed while held drops the rest of its pointer quietly.
    Down(2, {500, 500});
    E().Destroy(box.GetGameObject());
    // A frame runs after the destruction, so the drag and up below arrive for a handler that is
    // gone. Its reference must not be read from here on.
    runner.Step();
    Drag(2, {500, 500});
    Up(2, {500, 500});
    // Still the four entries from before: the rest of pointer 2 isn't handed to the surface that
    // now lies bare at that point.
    EXPECT_EQ(surface.log.size(), 4u);
}

TEST_F(UiTest, ButtonsClickOnlyWhenReleasedOnThemselves) {
    Surface();
    Button& b = MakeButton("Button", {500, 500}, {200, 100});
    // The caption covers the whole button, so the presses below land on the label's area too and
    // must still reach the button.
    RectTransform& caption = Element("Caption", {0, 0}, {0, 0}, &b.GetTransform());
    caption.Stretch();
    caption.GetGameObject().AddComponent<Label>().SetText("Play");
    Button& other = MakeButton("Other", {900, 900}, {100, 100});
    int clicks = 0;
    b.OnClick.Add([&] { ++clicks; });
    auto* image = b.GetGameObject().GetComponent<Image>();

    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // down, drags..., up
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"release inside", {{500, 500}, {520, 510}}, true, 1},
        {"release outside", {{500, 500}, {800, 500}}, true, 0},
        {"out and back in", {{500, 500}, {800, 500}, {510, 500}}, true, 1},
        {"released over another button", {{500, 500}, {900, 900}}, true, 0},
        {"down elsewhere, up inside", {{100, 100}, {500, 500}}, true, 0},
        {"not interactable", {{500, 500}, {500, 500}}, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        b.SetInteractable(c.interactable);
        Down(0, c.path.front());
        // Pressed state is expected just for a down on the button's centre while it is
        // interactable; the other cases skip this check.
        if (c.interactable && c.path.front() == glm::vec2(500, 500)) {
            EXPECT_TRUE(b.IsPressed()) << c.what;
            EXPECT_EQ(image->Tint(), Button::PressedTint) << c.what;
        }
        // Points between the first and the last become drags. A path of two points has none, so
        // there the position of the up alone decides whether it clicks.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Drag(0, c.path[i]);
        Up(0, c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(b.IsPressed()) << c.what;
        const Color rest = c.interactable ? Color{1, 1, 1, 1} : Button::DisabledTint;
        EXPECT_EQ(image->Tint(), rest) << c.what;
    }
    (void)other;
}

// A toggle flips on each click anywhere on its button and shows its state with every part it
// has: the knob at one end of its travel or the other, the track's colour, the icon's sprite
// and the state's words. Setting it from a saved value says nothing to its listeners.
TEST_F(UiTest, TogglesFlipOnEachClickAndShowTheirState) {
    Surface();
    GameObject& o = E().Instantiate(*E().Resources().Load<Template>("Templates/Switch"),
                                    &canvas->GetTransform());
    auto* toggle = o.GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    // Expects the path to exist in the template, since the result of the search is used without a
    // check.
    auto part = [&](const char* path) { return &o.GetTransform().Find(path)->GetGameObject(); };
    auto* knob =
        o.GetTransform().Find("Track")->Find("Knob")->GetGameObject().GetComponent<RectTransform>();
    auto* track = part("Track")->GetComponent<Image>();
    auto* icon = part("Icon")->GetComponent<Image>();
    auto* state = part("State")->GetComponent<Label>();
    // Collects values over all steps, so each step lists everything heard so far. Setting from a
    // saved value leaves the list at {true, false} although the toggle turns on.
    std::vector<bool> heard;
    toggle->OnValueChanged.Add([&](bool on) { heard.push_back(on); });

    struct Step {
        const char* what;
        glm::vec2 tap;  // where a click lands; {0, 0}: SetIsOn(setTo) instead
        bool setTo;
        bool on;
        std::vector<bool> heard;
    };
    const Step steps[] = {
        {"as made", {-1, -1}, false, false, {}},
        {"a click on the track", {600, 500}, false, true, {true}},
        {"a click on the icon", {350, 500}, false, false, {true, false}},
        {"set from a saved value", {0, 0}, true, true, {true, false}},
        {"a click beside the track", {420, 540}, false, false, {true, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Three kinds of step: (0, 0) sets the value directly, a positive x taps there, and the
        // negative point of the first step does nothing, so the state is checked as the template
        // made it.
        if (s.tap == glm::vec2(0, 0)) {
            toggle->SetIsOn(s.setTo);
        } else if (s.tap.x > 0) {
            Down(0, s.tap);
            Up(0, s.tap);
        }
        EXPECT_EQ(toggle->IsOn(), s.on);
        EXPECT_EQ(heard, s.heard);
        // The knob travels between -40 and 40 along x, and its height of 7 must survive each flip.
        EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(s.on ? 40.0f : -40.0f, 7.0f));
        const Color trackColor = s.on ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
        EXPECT_EQ(track->GetColor(), trackColor);
        EXPECT_EQ(icon->GetSprite(),
                  E().Resources().Load<Sprite>(s.on ? "Sprites/panel" : "Sprites/panel_off"));
        EXPECT_EQ(state->Text(), s.on ? "Yes" : "No");
    }
}

TEST_F(UiTest, PointersQueuedWithTheInputSystemReachTheInterfaceNextFrame) {
    Recorder& surface = Surface();
    Button& b = MakeButton("Button", {500, 500}, {200, 100});
    int clicks = 0;
    b.OnClick.Add([&] { ++clicks; });
    InputSystem& input = *E().GetSystem<InputSystem>();
    input.QueuePointerDown(0, Px({500, 500}));
    input.QueuePointerUp(0, Px({510, 500}));
    // Pointer 1 moves by 10 and then 30 reference pixels, which arrive as two drags of 5 and 15
    // screen pixels. Moves within a frame are neither merged nor dropped.
    input.QueuePointerDown(1, Px({100, 100}));
    input.QueuePointerMove(1, Px({110, 100}));
    input.QueuePointerMove(1, Px({110, 130}));
    // Queueing alone has no effect. The down and up of pointer 0 then fall into the same frame and
    // still make a click.
    EXPECT_EQ(clicks, 0);
    runner.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(surface.deltas, (std::vector<glm::vec2>{{5, 0}, {0, 15}}));
}

TEST_F(UiTest, LabelsRenderTheirTextOnlyWhenItChanges) {
    auto& rec = Record();
    RectTransform& rt = Element("Score", {540, 960}, {400, 100});
    Label& label = rt.GetGameObject().AddComponent<Label>();
    const Font font("unused.ttf");  // the recording backend never opens it
    label.SetFont(&font);
    label.SetText("0");
    runner.Step(3);
    EXPECT_EQ(rec.renderedTexts, (std::vector<std::string>{"0"}));
    label.SetText("0");
    // Colour, position and scale change how the finished texture is drawn and not the texture
    // itself, so none of them may render the text again.
    label.SetColor({1, 0, 0, 0.5f});
    rt.SetAnchoredPosition({100, 100});
    rt.GetTransform().SetLocalScale(glm::vec3(1.7f));  // a window's open animation
    runner.Step(3);
    EXPECT_EQ(rec.renderedTexts.size(), 1u);
    label.SetText("42");
    runner.Step(2);
    label.SetFontSize(60);
    runner.Step();
    // The cast holds because Record() installed this type. Doubling the screen raises the canvas
    // scale from 0.5 to 1, so the same text is rendered again at the new size.
    static_cast<rendertest::RecordingBackend*>(E().GetSystem<RenderSystem>()->Backend())->size = {
        1080, 1920};
    runner.Step(2);
    EXPECT_EQ(rec.renderedTexts, (std::vector<std::string>{"0", "42", "42", "42"}));
    EXPECT_EQ(rec.released, 3);  // each new texture replaced the old one
    // The text is drawn in the label's colour, centred in its rectangle.
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].vertices[0].color, (Color{1, 0, 0, 0.5f}));
    // An empty text draws nothing and gives up the last texture, which raises the releases from 3
    // to 4. It adds no rendered text and no wrap width.
    label.SetText("");
    runner.Step();
    EXPECT_TRUE(rec.draws.empty());
    EXPECT_EQ(rec.released, 4);
    // Texts wrap at their rectangle's width in pixels, unless it cannot hold a letter.
    EXPECT_EQ(rec.wrapWidths, (std::vector<int>{200, 200, 200, 400}));
    // The 400 wide rectangle wrapped at 200 pixels at scale 0.5 and at 400 at scale 1. The
    // element's own 1.7 scale played no part. With no width at all, the backend is given 0.
    rt.SetSizeDelta({0, 0});
    label.SetText("narrow");
    runner.Step();
    EXPECT_EQ(rec.wrapWidths.back(), 0);
}

TEST_F(UiTest, FillAmountsStayWithinZeroAndOne) {
    Image& image = Element("Bar", {0, 0}, {10, 10}).GetGameObject().AddComponent<Image>();
    // NaN compares false with everything, so a plain pair of bounds checks would let it through;
    // it has to come out as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, out;
    };
    for (const Case& c :
         {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{7, 1}, Case{nan, 0}}) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.GetFillAmount(), c.out) << c.in;
    }
}

TEST_F(UiTest, FilledImagesCoverTheirShareOfTheRectangle) {
    auto& rec = Record();
    RectTransform& rt = Element("Timer", {540, 960}, {400, 200});
    Image& image = rt.GetGameObject().AddComponent<Image>();
    const float full = 200.0f * 100.0f;  // screen pixels at scale 0.5
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 min, max;  // of the drawn part, screen pixels
    };
    // On screen the rectangle runs from (170, 430) to (370, 530), so it is 200 x 100. A quarter
    // filled horizontally is 50 wide, from the left for origin 0 and from the right for origin 1.
    const glm::vec2 lo = Px({340, 860}), hi = Px({740, 1060});
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.25f, lo, {lo.x + 50, hi.y}},
        {Image::FillMethod::Horizontal, 1, true, 0.25f, {hi.x - 50, lo.y}, hi},
        {Image::FillMethod::Vertical, 1, true, 0.5f, {lo.x, lo.y + 50}, hi},
        {Image::FillMethod::Radial,
         2,
         true,
         0.25f,
         {lo.x + 100, lo.y + 50},
         hi},  // top, clockwise: top-right
        {Image::FillMethod::Radial, 2, false, 0.25f, {lo.x, lo.y + 50}, {lo.x + 100, hi.y}},
        {Image::FillMethod::Radial, 0, true, 0.625f, lo, hi},
        {Image::FillMethod::Radial, 3, true, 0.125f, {lo.x, lo.y + 50}, {lo.x + 100, hi.y}},
    };
    // Area and bounds are checked together because either alone can mislead. The last case covers
    // 20000 * 0.125 = 2500 square pixels, half of the top-left quarter, yet its bounds are that
    // whole quarter.
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        runner.Step();
        // The recorder's list holds the draws of the latest frame, so the count stays at one
        // through all the cases.
        ASSERT_EQ(rec.draws.size(), 1u);
        // Radial fills sweep angles in the rectangle's own square: at eighths of a turn the
        // share of the angle is the share of the area.
        EXPECT_NEAR(rec.draws[0].Area(), full * c.amount, 1.0f) << int(c.method) << " " << c.origin;
        EXPECT_TRUE(Near(rec.draws[0].Min(), c.min, 0.5f)) << int(c.method) << " " << c.origin;
        EXPECT_TRUE(Near(rec.draws[0].Max(), c.max, 0.5f)) << int(c.method) << " " << c.origin;
    }
    // An amount of zero issues no draw at all, not one with an empty area.
    image.SetFillAmount(0);
    runner.Step();
    EXPECT_TRUE(rec.draws.empty());
}

TEST_F(UiTest, InterfaceDrawsParentsUnderChildrenAndEarlierSiblingsUnderLater) {
    auto& rec = Record();
    RectTransform& back = Element("Back", {540, 960}, {1000, 1000});
    back.GetGameObject().AddComponent<Image>().SetColor({1, 0, 0, 1});
    RectTransform& child = Element("Child", {100, 100}, {50, 50}, &back.GetTransform());
    child.GetGameObject().AddComponent<Image>().SetColor({0, 1, 0, 1});
    // A sibling of Back made after Child. Child must still be drawn before it, because an
    // element's whole subtree comes before its next sibling.
    Element("Front", {540, 960}, {10, 10})
        .GetGameObject()
        .AddComponent<Image>()
        .SetColor({0, 0, 1, 1});
    GameObject& second = E().CreateObject("SecondCanvas");
    auto& secondCanvas = second.AddComponent<Canvas>();
    secondCanvas.SetReferenceSize(Reference);
    // The sorting order outranks creation order: this canvas is made last, yet its yellow image is
    // expected first.
    secondCanvas.SetSortingOrder(-1);  // under the first
    Element("Under", {0, 0}, {10, 10}, &second.GetTransform())
        .GetGameObject()
        .AddComponent<Image>()
        .SetColor({1, 1, 0, 1});
    runner.Step();
    // Stops the test on a wrong count, so the loop below can't index past the end.
    ASSERT_EQ(rec.draws.size(), 4u);
    const Color order[] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rec.draws[i].vertices[0].color, order[i]) << i;
}

}  // namespace

namespace {

TEST_F(UiTest, WindowTemplatesReadTheirLayoutLooksAndControls) {
    GameObject& window = E().Instantiate(*E().Resources().Load<Template>("Templates/Window"),
                                         &canvas->GetTransform());
    GameObject* panel = window.GetTransform().Find("Panel")
                            ? &window.GetTransform().Find("Panel")->GetGameObject()
                            : nullptr;
    ASSERT_NE(panel, nullptr);
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->GetSprite(), E().Resources().Load<Sprite>("Sprites/panel"));
    EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Horizontal);
    EXPECT_EQ(image->GetFillOrigin(), 1);
    EXPECT_EQ(image->GetFillAmount(), 1.0f);  // clamped on reading too
    EXPECT_NEAR(image->GetColor().a, 0.8f, 1e-3f);
    glm::vec2 c[4];
    panel->GetComponent<RectTransform>()->ScreenCorners(c);
    // The panel spans 140 to 940 by 100 to 500, which puts its centre at (540, 300), the point
    // tapped below.
    EXPECT_TRUE(Near(c[0], Px({140, 100})));
    EXPECT_TRUE(Near(c[2], Px({940, 500})));

    Button* play = window.GetComponentInChildren<Button>();
    ASSERT_NE(play, nullptr);
    auto* caption = play->GetGameObject().GetComponentInChildren<Label>();
    EXPECT_EQ(caption->Text(), "Play");
    EXPECT_EQ(caption->GetAlignment(), Label::Alignment::Left);
    EXPECT_EQ(caption->FontSize(), 64.0f);
    int clicks = 0;
    play->OnClick.Add([&] { ++clicks; });
    Down(0, {540, 300});  // the button sits at the panel's centre
    Up(0, {540, 300});
    EXPECT_EQ(clicks, 1);
    // A closed window (scale zero) is out of reach.
    window.GetTransform().SetLocalScale(glm::vec3(0));
    Down(0, {540, 300});
    Up(0, {540, 300});
    EXPECT_EQ(clicks, 1);

    // Loading and instantiating are both inside the try, so either may be the one to refuse. The
    // message must name a .json file and the field at fault, and a template that gets through is
    // recorded as a failure without ending the loop.
    for (const char* bad : {"Templates/BadAlignment", "Templates/BadFill"}) {
        try {
            E().Instantiate(*E().Resources().Load<Template>(bad));
            ADD_FAILURE() << bad << " loaded";
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("field '"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
