#pragma once

// The real Game scene on the headless runner, with the save files in a scratch folder, and
// taps on buttons through the input system: for the suites of the windows, the level flow,
// the sounds and the first-play hint.

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/resource_store.h"
#include "engine/input/input.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/ui_service.h"
#include "game/ui/window_base.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/headless/headless_runner.h"
#include "support/level_run.h"

namespace support {

// The real game in frames of 0.02 s, with a saved completed-level count, or none for a new
// player.
inline LevelOptions Game(std::optional<int> savedLevel = std::nullopt) {
    LevelOptions o = RealGame();
    o.level = savedLevel;
    o.frameTime = 0.02f;
    return o;
}

// A finger tap on the middle of an element, through the input system.
inline void Tap(LevelRun& run, const engine::Component& element) {
    auto* rect = element.GetGameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    glm::vec2 corners[4];
    rect->ScreenCorners(corners);
    const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
    run.Input().QueuePointerDown(0, middle);
    run.Runner().Step();
    run.Input().QueuePointerUp(0, middle);
    run.Runner().Step();
}

// The button of that name inside a window.
inline const engine::Button& ButtonNamed(const engine::Component& window, const std::string& name) {
    std::vector<engine::Button*> buttons;
    window.GetGameObject().GetComponentsInChildren(buttons);
    for (const engine::Button* b : buttons)
        if (b->GetGameObject().Name() == name) return *b;
    throw std::runtime_error("no button " + name);
}

// Taps play on the start window once it is up.
inline void TapPlay(LevelRun& run) {
    run.Runner().StepSeconds(0.6f);
    auto* window = run.Engine().FindAnyOfType<game::TapToPlayWindow>();
    ASSERT_NE(window, nullptr);
    Tap(run, *window->PlayButton());
}

// Reads a settings record's fields from a JSON text, over what its file gave.
template <class Record>
void Override(Record& record, const std::string& jsonText) {
    struct NoRefs : engine::FieldContext {
        std::string name = "override";
        const std::string& FileName() const override { return name; }
        engine::GameObject* ObjectById(std::string_view) override { return nullptr; }
        engine::Asset* AssetByPath(std::string_view) override { return nullptr; }
    } context;
    const nlohmann::json node = nlohmann::json::parse(jsonText);
    engine::FieldReader reader(&node, context, "override");
    record.ReadFields(reader);
}

// The game on the engine's default screen in frames of 0.02 s; Start() loads its scene.
class GameScene : public ::testing::Test {
protected:
    GameScene() : _run(Options()), runner(_run.Runner()), scratch(_run.folder) {}

    static LevelOptions Options() {
        LevelOptions o = RealGame(true);
        o.frameTime = 0.02f;
        o.loadNow = false;
        return o;
    }

    void Start() { _run.LoadScene(); }
    engine::Engine& E() { return _run.Engine(); }
    game::UIService& Ui() { return static_cast<game::UIService&>(_run.UI()); }
    game::ISaveLoadService& Saves() { return _run.Service<game::ISaveLoadService>(); }
    template <class W = game::WindowBase>
    W* Window(game::WindowType type) {
        for (game::WindowBase* w : Ui().LoadedWindows())
            if (w->GetWindowType() == type) return static_cast<W*>(w);
        return nullptr;
    }
    static glm::vec2 At(engine::Component& element) {
        return element.GetGameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
    }
    // Presses and releases every button at its place, each with a finger of its own, all
    // within one frame.
    void Tap(std::initializer_list<engine::Button*> buttons) {
        engine::InputSystem& input = _run.Input();
        int id = 0;
        for (engine::Button* b : buttons) input.QueuePointerDown(id++, At(*b));
        id = 0;
        for (engine::Button* b : buttons) input.QueuePointerUp(id++, At(*b));
        runner.Step();
    }
    // Runs frames until the game clock has advanced by `seconds`.
    void Play(float seconds) { runner.StepSeconds(seconds); }
    // The button on the object of this name under the window, or null (a failure).
    static engine::Button* ButtonNamed(game::WindowBase& window, const std::string& name) {
        std::vector<engine::Button*> buttons;
        window.GetGameObject().GetComponentsInChildren(buttons);
        for (engine::Button* b : buttons)
            if (b->GetGameObject().Name() == name) return b;
        ADD_FAILURE() << "no button " << name << " in " << window.GetGameObject().Name();
        return nullptr;
    }

private:
    LevelRun _run;

protected:
    platform::HeadlessRunner& runner;
    storagetest::ScratchFolder& scratch;
};

}  // namespace support
