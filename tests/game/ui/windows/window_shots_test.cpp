#ifdef SKYLOCK_HAS_SDL

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/modules.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "game/persistence/save_manager.h"
#include "game/ui/ui_service.h"
#include "game/ui/window_base.h"
#include "game/ui/windows/complete_window.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/fail_window.h"
#include "game/ui/windows/pointers_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/sdl/sdl_app.h"

using namespace game;

namespace {

using OpenAction = std::function<WindowBase*(UIService&)>;

// A text as the window showed it: where it lies on the screen and the colour it is drawn in.
struct Text {
    std::string name;
    glm::vec2 min{0}, max{0};
    engine::Color color;
};

// How a picture is taken besides the window it shows.
struct Look {
    // White where the world would be: the brightest ground that could ever pass behind a
    // see-through panel.
    bool whiteWorld = false;
    // The window's texts drawn in no colour at all, so that the picture shows what lies under
    // their letters.
    bool hideTexts = false;
};

// Sets the scene up for the picture on the first frame, then keeps where the shown window's
// buttons (and shown arrows) and texts are on the screen (the last frame's placement is the
// one in the picture).
struct Stage : engine::Component {
    OpenAction open;
    Look look;
    WindowBase* window = nullptr;
    bool opened = false;
    std::vector<glm::vec2> buttons;
    std::vector<Text> texts;
    std::map<engine::Label*, engine::Color> colours;  // as the window set them
    void Update() override {
        engine::Engine& engine = GetGameObject().GetEngine();
        if (!opened) {
            opened = true;
            auto& ui = static_cast<UIService&>(engine.SceneContainer()->Resolve<IUIService>());
            window = open(ui);
        }
        if (look.whiteWorld) {
            std::vector<engine::SpriteRenderer*> sprites;
            engine.FindObjectsOfType(sprites);
            for (engine::SpriteRenderer* sprite : sprites) sprite->SetEnabled(false);
            if (engine::Camera* camera = engine::Camera::Main())
                camera->SetBackgroundColor({1, 1, 1, 1});
        }
        buttons.clear();
        texts.clear();
        if (!window) return;
        NoteTexts();
        std::vector<engine::Button*> found;
        window->GetGameObject().GetComponentsInChildren(found);
        for (engine::Button* b : found) {
            // A panel that is not shown (the donation window's confirmation, or
            // Save replay where saving is not offered) is not drawn.
            if (!b->GetGameObject().ActiveInHierarchy()) continue;
            if (auto* rt = b->GetGameObject().GetComponent<engine::RectTransform>())
                buttons.push_back(rt->ScreenPosition());
        }
        if (auto* pointers = dynamic_cast<PointersWindow*>(window))
            for (const PointerElement& e : pointers->Pointers())
                if (e.Pointer()->GetGameObject().ActiveSelf())
                    buttons.push_back(e.Pointer()->ScreenPosition());
    }
    void NoteTexts() {
        std::vector<engine::Label*> labels;
        window->GetGameObject().GetComponentsInChildren(labels);
        for (engine::Label* l : labels) {
            if (!l->GetGameObject().ActiveInHierarchy() || l->Text().empty()) continue;
            if (!colours.contains(l)) colours[l] = l->GetColor();
            engine::Color colour = colours[l];
            glm::vec2 c[4];
            l->GetGameObject().GetComponent<engine::RectTransform>()->ScreenCorners(c);
            texts.push_back(
                {l->GetGameObject().Name(), glm::min(c[0], c[2]), glm::max(c[0], c[2]), colour});
            if (look.hideTexts) colour.a = 0.0f;
            l->SetColor(colour);
        }
    }
};

// A saved picture read back, addressed from the bottom-left like the engine's screen.
class Picture {
public:
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            _rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (_rgba) SDL_FreeSurface(_rgba);
    }
    bool Loaded() const { return _rgba != nullptr; }
    int Width() const { return _rgba->w; }
    int Height() const { return _rgba->h; }
    // The pixel at a screen point, as 0-255 channels.
    glm::ivec3 At(int x, int y) const {
        const auto* p =
            static_cast<const Uint8*>(_rgba->pixels) + (_rgba->h - 1 - y) * _rgba->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // How far apart two pictures are at a screen point (sum of channel differences).
    int Difference(const Picture& other, glm::vec2 at) const {
        const int x = static_cast<int>(at.x), y = _rgba->h - 1 - static_cast<int>(at.y);
        const auto* a = static_cast<const Uint8*>(_rgba->pixels) + y * _rgba->pitch + x * 4;
        const auto* b =
            static_cast<const Uint8*>(other._rgba->pixels) + y * other._rgba->pitch + x * 4;
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }

private:
    SDL_Surface* _rgba = nullptr;
};

// The relative luminance of an sRGB colour with channels in 0-1 (WCAG 2).
double Luminance(glm::dvec3 c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ContrastRatio(glm::dvec3 a, glm::dvec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void CloseAll(UIService& ui) {
    for (WindowBase* w : ui.LoadedWindows()) ui.CloseWindow(w, false);
}

// Gives the first loaded window of the type, or null when none is loaded.
WindowBase* Find(UIService& ui, WindowType type) {
    for (WindowBase* w : ui.LoadedWindows())
        if (w->GetWindowType() == type) return w;
    return nullptr;
}

// Pictures of the game with each window shown, on SDL's software renderer. With
// SKYLOCK_SHOTS_DIR set they are kept there to be looked at.
class WindowShots : public ::testing::Test {
protected:
    struct Shot {
        std::string file;
        std::vector<glm::vec2> buttons;
        std::vector<Text> texts;
    };

    Shot Take(const std::string& name, OpenAction open, double at, Look look = {}) {
        engine::DataFolder::Set(scratch.Path());
        SaveManager::Reset();
        engine::Random::Seed(7);
        engine::EngineConfig config;
        config.resourcesRoot = SKYLOCK_RESOURCES_DIR;
        engine::Engine engine(config);
        engine::InstallEngineModules(engine);
        InstallGame(engine);
        engine.Scenes().LoadSceneNow("Game");
        auto& stage = engine.CreateObject("Stage").AddComponent<Stage>();
        stage.open = std::move(open);
        stage.look = look;

        const char* keep = std::getenv("SKYLOCK_SHOTS_DIR");
        const std::filesystem::path folder =
            keep && *keep ? std::filesystem::path(keep) : scratch.Path();
        platform::sdl::WindowOptions options;
        options.screenshotFile = (folder / (name + ".png")).string();
        options.screenshotAt = at;
        Shot shot;
        shot.file = options.screenshotFile;
        // The stage is gone once the run has torn the scene down: keep its last findings.
        options.shouldStop = [&] {
            shot.buttons = stage.buttons;
            shot.texts = stage.texts;
            return false;
        };
        EXPECT_EQ(platform::sdl::RunWindowed(engine, options), 0) << name;
        return shot;
    }

    storagetest::ScratchFolder scratch;
};

TEST_F(WindowShots, EveryWindowDrawsItsButtonsOverTheWorld) {
    constexpr double At = 0.6;  // after the open animation
    const Shot world = Take(
        "world", [](UIService& ui) { return CloseAll(ui), nullptr; }, At);
    const Picture worldPicture(world.file);
    ASSERT_TRUE(worldPicture.Loaded());

    struct Case {
        const char* name;
        OpenAction open;
        size_t buttons;
    };
    const Case cases[] = {
        {"tap_to_play", [](UIService& ui) { return Find(ui, WindowType::TapToPlayWindow); }, 3},
        {"hud",
         [](UIService& ui) {
             static_cast<TapToPlayWindow*>(Find(ui, WindowType::TapToPlayWindow))->Play();
             return Find(ui, WindowType::HUD);
         },
         1},
        {"pause",
         [](UIService& ui) {
             return CloseAll(ui), ui.OpenWindow(WindowType::Pause, true, true, true);
         },
         6},
        {"complete",
         [](UIService& ui) {
             return CloseAll(ui), ui.OpenWindow(WindowType::CompleteWindow, true, true, true);
         },
         1},
        {"fail",
         [](UIService& ui) {
             return CloseAll(ui), ui.OpenWindow(WindowType::FailWindow, true, true, true);
         },
         1},
        {"pointer",
         [](UIService& ui) {
             ui.CloseWindow(Find(ui, WindowType::TapToPlayWindow), false);
             // The formation's parent well to the right of the view and a little up.
             engine::Transform& formation =
                 engine::Engine::Current().Find("Cars parent")->GetTransform();
             formation.SetPosition(formation.Position() + glm::vec3(8, 2, 0));
             return Find(ui, WindowType::Pointer);
         },
         1},
        {"donation",
         [](UIService& ui) {
             return CloseAll(ui), ui.OpenWindow(WindowType::DonatWindow, true, true, true);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot shot = Take(c.name, c.open, At);
        const Picture picture(shot.file);
        ASSERT_TRUE(picture.Loaded());
        ASSERT_EQ(shot.buttons.size(), c.buttons);
        for (glm::vec2 b : shot.buttons) {
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x < 540 && b.y < 960) << b.x << "," << b.y;
            EXPECT_GT(picture.Difference(worldPicture, b), 60)
                << "nothing drawn at " << b.x << "," << b.y;
        }
    }
}

WindowBase* Only(UIService& ui, WindowType type) {
    for (WindowBase* w : ui.LoadedWindows()) ui.CloseWindow(w, false);
    WindowBase* w = Find(ui, type);
    if (w) ui.OpenWindow(type, false, false, true);
    return w ? w : ui.OpenWindow(type, true, false, true);
}

// Every text of every window, measured against the pixels the game draws under its letters:
// the window is drawn twice, with its texts and without, and the pixels that differ are the
// letters.
TEST_F(WindowShots, EveryTextOfEveryWindowStandsOutFourAndAHalfTimesFromWhatIsUnderIt) {
    constexpr double Least = 4.5;  // WCAG AA for text
    struct Case {
        const char* name;
        OpenAction open;
    };
    const Case cases[] = {
        {"title", [](UIService& ui) { return Find(ui, WindowType::TapToPlayWindow); }},
        {"hud",
         [](UIService& ui) {
             static_cast<TapToPlayWindow*>(Find(ui, WindowType::TapToPlayWindow))->Play();
             return Find(ui, WindowType::HUD);
         }},
        {"pause", [](UIService& ui) { return Only(ui, WindowType::Pause); }},
        {"end", [](UIService& ui) { return Only(ui, WindowType::DonatWindow); }},
        {"end, asking",
         [](UIService& ui) {
             auto* end = static_cast<DonatWindow*>(Only(ui, WindowType::DonatWindow));
             end->AskToConfirm(2);
             return end;
         }},
        {"end, thanking",
         [](UIService& ui) {
             auto* end = static_cast<DonatWindow*>(Only(ui, WindowType::DonatWindow));
             end->PurchasePanel()->SetActive(false);
             end->PurchaseCompletePanel()->SetActive(true);
             return end;
         }},
        {"complete", [](UIService& ui) { return Only(ui, WindowType::CompleteWindow); }},
        {"fail", [](UIService& ui) { return Only(ui, WindowType::FailWindow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("contrast ") + c.name;
        const Shot shown = Take(file, c.open, 0.6, {.whiteWorld = true});
        const Shot bare =
            Take(file + " bare", c.open, 0.6, {.whiteWorld = true, .hideTexts = true});
        const Picture with(shown.file), without(bare.file);
        ASSERT_TRUE(with.Loaded() && without.Loaded());
        ASSERT_FALSE(shown.texts.empty());
        for (const Text& t : shown.texts) {
            const glm::dvec3 ink(t.color.r, t.color.g, t.color.b);
            double worst = 1e9;
            int letters = 0;
            const int x0 = std::max(0, static_cast<int>(t.min.x));
            const int y0 = std::max(0, static_cast<int>(t.min.y));
            const int x1 = std::min(with.Width() - 1, static_cast<int>(t.max.x));
            const int y1 = std::min(with.Height() - 1, static_cast<int>(t.max.y));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const glm::ivec3 d = glm::abs(with.At(x, y) - without.At(x, y));
                    if (d.r + d.g + d.b < 60) continue;  // no letter here, or only its edge
                    ++letters;
                    const glm::dvec3 under = glm::dvec3(without.At(x, y)) / 255.0;
                    // A see-through text is drawn over what is under it.
                    const double a = t.color.a;
                    worst = std::min(worst, ContrastRatio(ink * a + under * (1 - a), under));
                }
            std::printf("%-14s %-28s %5.2f:1\n", c.name, t.name.c_str(), letters ? worst : 0.0);
            EXPECT_GT(letters, 0) << t.name << ": no letter stands out at all";
            EXPECT_GE(worst, Least) << t.name;
        }
    }
}

}  // namespace

#endif
