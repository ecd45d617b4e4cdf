/*
 * Runs the engine in SDL's window loop, then reads saved PNGs back to check pixels and window
 * shapes; other tests check quitting, catching up after a stall and the debug view, and the last
 * ones run the game's own program. The fixture builds an engine and a known scene, Run opens the
 * window and takes one screenshot, and Picture and Close compare its pixels with expected colours.
 * Small components act from inside the loop, resizing, stalling or pushing SDL events on chosen
 * frames, because RunWindowed does not return until the run is over.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/modules.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gizmos.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "platform/sdl/sdl_app.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// A PNG read back, with pixels addressed from the bottom-left like the engine's screen.
class Picture {
public:
    // Leaves _rgba null when the file is missing or cannot be decoded, so check Loaded before
    // Width, Height or At, which read through it. It owns both surfaces: pass it by reference, as
    // CheckScene does, since a copy would free them twice.
    explicit Picture(const std::string& file) : _surface(IMG_Load(file.c_str())) {
        if (_surface) _rgba = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    }
    ~Picture() {
        if (_rgba) SDL_FreeSurface(_rgba);
        if (_surface) SDL_FreeSurface(_surface);
    }
    bool Loaded() const { return _rgba != nullptr; }
    int Width() const { return _rgba->w; }
    int Height() const { return _rgba->h; }
    Rgb At(int x, int yFromBottom) const {
        // Surfaces store the top row first, so in a 960-high picture 672 from the bottom is row
        // 287. The pitch is a row's length in bytes and may exceed width * 4. Neither x nor y is
        // checked against the picture's size.
        const int y = _rgba->h - 1 - yFromBottom;
        const auto* p = static_cast<const Uint8*>(_rgba->pixels) + y * _rgba->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* _surface;
    SDL_Surface* _rgba = nullptr;
};

::testing::AssertionResult Close(Rgb actual, Rgb expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << "," << actual.g << "," << actual.b << ") expected ("
           << expected.r << "," << expected.g << "," << expected.b << ")";
}

// Resizes the window on chosen frames, as a player dragging its corner would.
struct Resizer : Component {
    int frame = 0;
    void Update() override {
        ++frame;
        SDL_Window* window = SDL_GetWindowFromID(1);
        if (!window) return;
        if (frame == 2) SDL_SetWindowSize(window, 1, 1);
        if (frame == 5) SDL_SetWindowSize(window, 540, 960);
    }
};

// Closes the window on its third frame, as a player would; notes the quit hook.
struct Closer : Component {
    int frame = 0;
    // OnApplicationQuit writes through this without a null check, so the test sets it as soon as
    // the component is added.
    bool* quitHookRan = nullptr;
    void Update() override {
        if (++frame != 3) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    void OnApplicationQuit() override { *quitHookRan = true; }
};

// Presses F1 on its first frame and draws a debug disc and box while the debug view is on.
struct DebugDrawer : Component {
    int frame = 0;
    void Update() override {
        // The press goes through SDL's event queue, so the test covers the way from a key event to
        // the debug view rather than calling Gizmos::SetEnabled.
        if (++frame != 1) return;
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        key.key.keysym.scancode = SDL_SCANCODE_F1;
        key.key.windowID = 1;
        SDL_PushEvent(&key);
    }
    void OnDrawGizmos() override {
        Gizmos::SetColor({1, 1, 0, 1});
        Gizmos::DrawSphere({0, 0, 0}, 0.5f);
        Gizmos::DrawWireCube({0, 0, 0}, {4, 4, 0});
    }
};

// Stalls its second frame past the longest a window catches up, and closes the window on its
// twelfth.
struct Staller : Component {
    int frame = 0;
    void Update() override {
        ++frame;
        if (frame == 2) SDL_Delay(150);
        if (frame != 12) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// Counts the pictures drawn.
struct DrawCounter : IRenderLayer {
    int draws = 0;
    void DrawLayer(Painter&) override { ++draws; }
};

class SdlRenderTest : public ::testing::Test {
protected:
    SdlRenderTest() {
        EngineConfig config;
        config.resourcesRoot = SKYLOCK_FIXTURES_DIR "/render";
        engine = std::make_unique<Engine>(config);
        InstallEngineModules(*engine);
        shot = (std::filesystem::temp_directory_path() /
                ("skylock_sdl_" + std::to_string(::getpid()) + ".png"))
                   .string();
    }
    ~SdlRenderTest() override { std::remove(shot.c_str()); }

    // A camera over a known background, three sprites and an interface corner.
    void BuildScene() {
        GameObject& cam = engine->CreateObject("Camera");
        cam.GetTransform().SetPosition({0, 0, -10});
        Camera& camera = cam.AddComponent<Camera>();
        camera.SetMain(true);
        camera.SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});  // 51, 102, 153
        Sprite(("Sprites/box"), {-1, 2, 0}, {1, 1, 1, 1});
        Sprite("Sprites/dot", {1.5f, -2, 0}, {1, 1, 1, 1});
        Sprite("Sprites/box", {0, -4, 0}, {1, 1, 1, 0.5f});

        GameObject& canvas = engine->CreateObject("Canvas");
        // The reference size is twice the 540x960 window, so lengths halve on screen: the panel's
        // 100 to 300 becomes pixels 50 to 150.
        canvas.AddComponent<Canvas>().SetReferenceSize({1080, 1920});
        GameObject& panel = engine->CreateObject("Panel", &canvas.GetTransform());
        auto& rt = panel.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({100, 100});
        rt.SetSizeDelta({200, 200});
        panel.AddComponent<Image>().SetColor({0, 1, 0, 1});

        GameObject& text = engine->CreateObject("Text", &canvas.GetTransform());
        auto& trt = text.AddComponent<RectTransform>();
        // Anchored to both top corners, so the width follows the canvas and the size delta sets
        // the height alone: 300 units, the top 150 pixels that CheckScene searches for white.
        trt.SetAnchors({0, 1}, {1, 1});
        trt.SetPivot({0.5f, 1});
        trt.SetSizeDelta({0, 300});
        Label& label = text.AddComponent<Label>();
        label.SetFont(&font);
        label.SetFontSize(200);
        label.SetText("SKYLOCK");
    }
    void Sprite(const char* path, glm::vec3 at, Color color) {
        GameObject& o = engine->CreateObject(path);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        // The method's name hides the type Sprite inside this class, hence the engine:: in front.
        r.SetSprite(engine->Resources().Load<engine::Sprite>(path));
        r.SetColor(color);
    }
    // Runs until the screenshot at the given second of engine time is taken, and returns
    // RunWindowed's result: 0 for success, 1 when the picture cannot be written. The size noted in
    // onOpened is the game's portrait screen, which in a wide window is smaller than the window.
    int Run(double at, glm::ivec2 window = {540, 960}) {
        platform::sdl::WindowOptions options;
        options.width = window.x;
        options.height = window.y;
        options.screenshotFile = shot;
        options.screenshotAt = at;
        options.onOpened = [this] { screenAtOpen = {Screen::Width(), Screen::Height()}; };
        return platform::sdl::RunWindowed(*engine, options);
    }

    // Declared before engine so that it is destroyed after it, as the scene's label is given its
    // address.
    Font font{SKYLOCK_RESOURCES_DIR "/Fonts/DejaVuSans.ttf"};
    glm::ivec2 screenAtOpen{0};
    std::unique_ptr<Engine> engine;
    std::string shot;
};

const Rgb Background{51, 102, 153};

void CheckScene(const Picture& p) {
    // A failed ASSERT returns from this function alone, so the calling test goes on; it also needs
    // the function to return void.
    ASSERT_TRUE(p.Loaded());
    ASSERT_EQ(p.Width(), 540);
    ASSERT_EQ(p.Height(), 960);
    // 96 pixels per unit, the eye at (270, 480).
    struct Spot {
        const char* what;
        int x, y;
        Rgb color;
    };
    // World positions become pixels as 270 + 96x and 480 + 96y, so the box at (-1, 2) is centred
    // on (174, 672). The half-clear box mixes evenly with the ground: red (255 + 51) / 2 = 153,
    // green 102 / 2 = 51, blue 153 / 2 = 76.5, rounded to 77.
    const Spot spots[] = {
        {"background", 480, 100, Background},
        {"background beside the box", 174 + 110, 672, Background},
        {"red box centre", 174, 672, {255, 0, 0}},
        {"red box near its right end", 174 + 90, 672 + 40, {255, 0, 0}},
        {"blue png", 414, 288, {0, 0, 255}},
        {"half-clear red box", 270, 96, {153, 51, 77}},
        {"green panel", 75, 75, {0, 255, 0}},
        {"left of the green panel", 20, 75, Background},
    };
    for (const Spot& s : spots) EXPECT_TRUE(Close(p.At(s.x, s.y), s.color, 4)) << s.what;
    // The title's white letters are somewhere along the top.
    int white = 0;
    for (int y = 960 - 150; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const Rgb c = p.At(x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    EXPECT_GT(white, 500);
}

TEST_F(SdlRenderTest, AFrameOfSpritesAndInterfaceIsSavedWithEveryPixelInPlace) {
    BuildScene();
    ASSERT_EQ(Run(0.5), 0);
    EXPECT_EQ(screenAtOpen, glm::ivec2(540, 960));  // the first scene loads with the real screen
    EXPECT_NEAR(engine->Time().time, 0.5, 1.0 / 60.0);
    CheckScene(Picture(shot));
}

TEST_F(SdlRenderTest, ALandscapeWindowShowsThePortraitGameBetweenBlackBars) {
    BuildScene();
    ASSERT_EQ(Run(0.1, {1280, 720}), 0);
    EXPECT_EQ(screenAtOpen, glm::ivec2(405, 720));  // the game sees a portrait screen
    Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    ASSERT_EQ(p.Width(), 1280);  // the picture is the whole window
    ASSERT_EQ(p.Height(), 720);
    const int left = 437;  // (1280 - 405) / 2
    EXPECT_TRUE(Close(p.At(10, 360), {0, 0, 0}));
    // Columns 436 and 842 are the bar pixels right beside the game, which covers 437 to 841, so a
    // column drawn one pixel off shows here.
    EXPECT_TRUE(Close(p.At(left - 1, 360), {0, 0, 0}));
    EXPECT_TRUE(Close(p.At(left + 405, 360), {0, 0, 0}));
    EXPECT_TRUE(Close(p.At(1270, 700), {0, 0, 0}));
    EXPECT_TRUE(Close(p.At(left + 2, 360), Background));
    EXPECT_TRUE(Close(p.At(left + 402, 360), Background));
    // The green panel keeps its place from the game's bottom-left corner; nothing spills.
    EXPECT_TRUE(Close(p.At(left + 75 * 405 / 540, 75 * 720 / 960), {0, 255, 0}, 4));
    EXPECT_TRUE(Close(p.At(left - 20, 75 * 720 / 960), {0, 0, 0}));
}

TEST_F(SdlRenderTest, AWindowShrunkToOnePixelAndBackDrawsAsBefore) {
    BuildScene();
    engine->CreateObject("Resizer").AddComponent<Resizer>();
    // The tiny window lasts from frame 2 to frame 5, and 0.2 seconds is about frame 12 at sixty a
    // second, so the picture is taken after the size came back.
    ASSERT_EQ(Run(0.2), 0);
    CheckScene(Picture(shot));
}

TEST_F(SdlRenderTest, TurnedMirroredAndHugeSpritesKeepTheirPicture) {
    GameObject& cam = engine->CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0, 0, 0, 1});
    // A picture red on its left half, blue on its right; 96 pixels per unit, eye at (270, 480).
    struct Case {
        glm::vec3 at;
        float degrees;
        glm::vec3 scale;
        // Here (0, 0) means there is no pixel to check, as for a half that lies outside the
        // window, so that corner cannot itself be a checked point.
        glm::ivec2 redAt, blueAt;  // screen pixels
    };
    // Samples lie 48 pixels either side of the centre: the first sprite is centred on 270 - 144 =
    // 126, with red at 78 and blue at 174. A quarter turn takes the red half to the bottom; a half
    // turn puts it on the right, and the upside-down scale does not move the halves.
    const Case cases[] = {
        {{-1.5f, 3, 0}, 0, {1, 1, 1}, {270 - 192, 768}, {270 - 96, 768}},
        {{1.5f, 3, 0}, 0, {-1, 1, 1}, {270 + 192, 768}, {270 + 96, 768}},  // mirrored
        {{-1.5f, 0, 0},
         90,
         {1, 1, 1},
         {270 - 144, 480 - 48},
         {270 - 144, 480 + 48}},  // right turned up
        {{1.5f, 0, 0}, 180, {1, -1, 1}, {270 + 144 + 48, 480}, {270 + 144 - 48, 480}},
        {{7, -4, 0}, 0, {6, 6, 1}, {500, 96}, {0, 0}},     // mostly past the right edge
        {{-7, -4.5f, 0}, 0, {6, 6, 1}, {0, 0}, {20, 48}},  // mostly past the left edge
    };
    for (const Case& c : cases) {
        GameObject& o = engine->CreateObject("Halves");
        o.GetTransform().SetPosition(c.at);
        o.GetTransform().SetLocalEulerAngles({0, 0, c.degrees});
        o.GetTransform().SetLocalScale(c.scale);
        o.AddComponent<SpriteRenderer>().SetSprite(
            engine->Resources().Load<engine::Sprite>("Sprites/halves"));
    }
    ASSERT_EQ(Run(0), 0);
    Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    for (const Case& c : cases) {
        if (c.redAt != glm::ivec2(0)) {
            EXPECT_TRUE(Close(p.At(c.redAt.x, c.redAt.y), {255, 0, 0}, 8))
                << c.at.x << "," << c.at.y;
        }
        if (c.blueAt != glm::ivec2(0)) {
            EXPECT_TRUE(Close(p.At(c.blueAt.x, c.blueAt.y), {0, 0, 255}, 8))
                << c.at.x << "," << c.at.y;
        }
    }
    // The huge sprites show one colour all along their visible rows.
    int wrong = 0;
    // Counting the misses gives one failure rather than one for each pixel. The sprite at x = 7 is
    // centred on 270 + 672 = 942, past the right edge, so just its red left half can be seen; the
    // other mirrors this on the left.
    for (int x = 370; x < 540; ++x) wrong += !Close(p.At(x, 96), {255, 0, 0}, 8);
    for (int x = 0; x < 170; ++x) wrong += !Close(p.At(x, 48), {0, 0, 255}, 8);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlRenderTest, ClosingTheWindowRunsTheQuitHooksAndEndsTheRun) {
    EXPECT_TRUE(platform::sdl::DisplayAvailable());  // the driver was chosen explicitly
    bool quitHookRan = false;
    engine->CreateObject("Closer").AddComponent<Closer>().quitHookRan = &quitHookRan;
    platform::sdl::WindowOptions options;
    EXPECT_EQ(platform::sdl::RunWindowed(*engine, options), 0);
    EXPECT_TRUE(quitHookRan);
    // The close pushed in frame 3 is read before the next refresh's frames: at most the six
    // frames a slow refresh catches up (a loaded machine) come after it.
    EXPECT_LE(engine->Time().frameCount, 3 + 6);
}

TEST_F(SdlRenderTest, TheFramesCaughtUpAfterAStallDrawOnlyThePictureShown) {
    BuildScene();
    engine->CreateObject("Staller").AddComponent<Staller>();
    DrawCounter counter;
    // The counter lives in this function while the engine outlives it, so the layer must be
    // removed before the test returns.
    engine->GetSystem<RenderSystem>()->AddLayer(counter);
    int shown = 0;
    platform::sdl::WindowOptions options;
    options.onFrameShown = [&shown] { ++shown; };
    EXPECT_EQ(platform::sdl::RunWindowed(*engine, options), 0);
    engine->GetSystem<RenderSystem>()->RemoveLayer(counter);
    // The stall leaves six frames owed, run for one picture.
    EXPECT_EQ(counter.draws, shown);
    EXPECT_LE(counter.draws, engine->Time().frameCount - 5);
}

TEST_F(SdlRenderTest, F1ShowsTheDebugShapes) {
    ASSERT_FALSE(Gizmos::Enabled());
    BuildScene();
    engine->CreateObject("Debug").AddComponent<DebugDrawer>();
    ASSERT_EQ(Run(0.1), 0);
    const bool wasOn = Gizmos::Enabled();
    // The switch is shared by the whole process, so it is read and turned off before the checks
    // below, where a failed ASSERT would return early and leave it on for the next test.
    Gizmos::SetEnabled(false);
    EXPECT_TRUE(wasOn);
    Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    EXPECT_TRUE(Close(p.At(270, 480), {255, 255, 0}));        // the disc at the eye
    EXPECT_TRUE(Close(p.At(270 - 192, 470), {255, 255, 0}));  // the box's left edge, 2 units out
    EXPECT_TRUE(Close(p.At(270 - 150, 470), Background));
}

TEST_F(SdlRenderTest, AScreenshotThatCannotBeWrittenFails) {
    BuildScene();
    shot = "/nonexistent-folder/shot.png";
    EXPECT_EQ(Run(0), 1);
}

TEST(SdlProgram, TheGameWritesAScreenshotOfTheMomentAskedFor) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skylock_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "out.png").string();
    // Starts the built game as a process of its own, so its exit code covers the whole program.
    // The dummy drivers need no display or sound device, and the quotes keep paths with spaces in
    // one piece.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" SKYLOCK_BINARY
                                "' --data-dir '" +
                                dir.string() + "' --screenshot '" + png +
                                "' --screenshot-at 1 --window 360x640 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Picture p(png);
    ASSERT_TRUE(p.Loaded());
    EXPECT_EQ(p.Width(), 360);
    EXPECT_EQ(p.Height(), 640);
    std::filesystem::remove_all(dir);
}

// Yields an empty string when the file cannot be opened, so the series test loads each picture
// before comparing bytes.
std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A series: that many pictures, numbered, of frames as far apart as asked; the title's ground
// drifts between them, so consecutive pictures differ.
TEST(SdlProgram, TheGameWritesASeriesOfScreenshotsNumberedFromTheMomentAskedFor) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("skylock_series_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "shot.png").string();
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" SKYLOCK_BINARY
                                "' --data-dir '" +
                                dir.string() + "' --screenshot '" + png +
                                "' --screenshot-at 1 --screenshots 3 --screenshot-every 0.5 "
                                "--window 360x640 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // In a series the name given is a pattern: shot.png becomes shot-00.png, shot-01.png and
    // shot-02.png, asked for at 1, 1.5 and 2 seconds, and shot.png itself is not written.
    EXPECT_FALSE(std::filesystem::exists(png));
    std::vector<std::string> files;
    for (const char* n : {"00", "01", "02"})
        files.push_back((dir / ("shot-" + std::string(n) + ".png")).string());
    EXPECT_FALSE(std::filesystem::exists(dir / "shot-03.png"));
    for (const std::string& f : files) {
        Picture p(f);
        ASSERT_TRUE(p.Loaded()) << f;
        EXPECT_EQ(p.Width(), 360);
    }
    EXPECT_NE(FileBytes(files[0]), FileBytes(files[1]));
    EXPECT_NE(FileBytes(files[1]), FileBytes(files[2]));
    std::filesystem::remove_all(dir);
}

}  // namespace
