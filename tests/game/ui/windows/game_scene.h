#pragma once

// The real Game scene on the headless runner, with the save files in a scratch folder, and
// taps on buttons through the input system.

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/resource_store.h"
#include "engine/input/input.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "game/ui/ui_service.h"
#include "game/ui/window_base.h"
#include "platform/headless/headless_runner.h"

namespace windowstest {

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

class GameScene : public ::testing::Test {
protected:
    GameScene() : runner(Options()) {
        engine::DataFolder::Set(scratch.Path());
        game::SaveManager::Reset();
        game::InstallGame(E());
    }
    ~GameScene() override { game::SaveManager::Reset(); }

    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
        o.frameTime = 0.02f;
        return o;
    }

    void Start() { runner.LoadScene("Game"); }
    engine::Engine& E() { return runner.GetEngine(); }
    game::UIService& Ui() {
        return static_cast<game::UIService&>(E().SceneContainer()->Resolve<game::IUIService>());
    }
    game::ISaveLoadService& Saves() {
        return E().SceneContainer()->Resolve<game::ISaveLoadService>();
    }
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
        engine::InputSystem& input = *E().GetSystem<engine::InputSystem>();
        int id = 0;
        for (engine::Button* b : buttons) input.QueuePointerDown(id++, At(*b));
        id = 0;
        for (engine::Button* b : buttons) input.QueuePointerUp(id++, At(*b));
        runner.Step();
    }
    // Runs frames until the game clock has advanced by `seconds`.
    void Play(float seconds) { runner.StepSeconds(seconds); }

    storagetest::ScratchFolder scratch;
    platform::HeadlessRunner runner;
};

}  // namespace windowstest

namespace windowstest {

// The button on the object of this name under the window.
inline engine::Button* ButtonNamed(game::WindowBase& window, const std::string& name) {
    std::vector<engine::Button*> buttons;
    window.GetGameObject().GetComponentsInChildren(buttons);
    for (engine::Button* b : buttons)
        if (b->GetGameObject().Name() == name) return b;
    ADD_FAILURE() << "no button " << name << " in " << window.GetGameObject().Name();
    return nullptr;
}

}  // namespace windowstest
