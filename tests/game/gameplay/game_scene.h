#pragma once

// The real game scene for the suites of the sounds and the first-play hint.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/level_run.h"
#include "game/ui/windows/flow_windows.h"

namespace componentstest {

// With a saved completed-level count, or none for a new player.
inline gameplaytest::LevelOptions Game(std::optional<int> savedLevel = std::nullopt) {
    gameplaytest::LevelOptions o = gameplaytest::RealGame();
    o.level = savedLevel;
    o.frameTime = 0.02f;
    return o;
}

// A finger tap on the middle of an element, through the input system.
inline void Tap(gameplaytest::LevelRun& run, const engine::Component& element) {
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

// Taps play on the start window once it is up.
// The button of that name inside a window.
inline const engine::Button& ButtonNamed(const engine::Component& window, const std::string& name) {
    std::vector<engine::Button*> buttons;
    window.GetGameObject().GetComponentsInChildren(buttons);
    for (const engine::Button* b : buttons)
        if (b->GetGameObject().Name() == name) return *b;
    throw std::runtime_error("no button " + name);
}

inline void TapPlay(gameplaytest::LevelRun& run) {
    run.Runner().StepSeconds(0.6f);
    auto* window = run.Engine().FindAnyOfType<game::TapToPlayWindow>();
    ASSERT_NE(window, nullptr);
    Tap(run, *window->PlayButton());
}

}  // namespace componentstest
