#ifdef SKYLOCK_HAS_SDL

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/modules.h"
#include "engine/random/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "game/persistence/save_manager.h"
#include "game/ui/ui_service.h"
#include "game/ui/window_base.h"
#include "game/ui/windows/flow_windows.h"
#include "game/ui/windows/pointers_window.h"
#include "platform/sdl/sdl_app.h"

using namespace game;

namespace {

using OpenAction = std::function<WindowBase*(UIService&)>;

// Sets the scene up for the picture on the first frame, then keeps where the shown window's
// buttons (and shown arrows) are on the screen (the last frame's placement is the one in the
// picture).
struct Stage : engine::Component {
    OpenAction open;
    WindowBase* window = nullptr;
    bool opened = false;
    std::vector<glm::vec2> buttons;
    void Update() override {
        if (!opened) {
            opened = true;
            auto& ui = static_cast<UIService&>(
                GetGameObject().GetEngine().SceneContainer()->Resolve<IUIService>());
            window = open(ui);
        }
        buttons.clear();
        if (!window) return;
        std::vector<engine::Button*> found;
        window->GetGameObject().GetComponentsInChildren(found);
        for (engine::Button* b : found)
            if (auto* rt = b->GetGameObject().GetComponent<engine::RectTransform>())
                buttons.push_back(rt->ScreenPosition());
        if (auto* pointers = dynamic_cast<PointersWindow*>(window))
            for (const PointerElement& e : pointers->Pointers())
                if (e.Pointer()->GetGameObject().ActiveSelf())
                    buttons.push_back(e.Pointer()->ScreenPosition());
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

void CloseAll(UIService& ui) {
    for (WindowBase* w : ui.LoadedWindows()) ui.CloseWindow(w, false);
}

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
    };

    Shot Take(const std::string& name, OpenAction open, double at) {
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
        {"tap_to_play", [](UIService& ui) { return Find(ui, WindowType::TapToPlayWindow); }, 1},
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

}  // namespace

#endif
