#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "engine/replay/state_digest.h"

namespace engine {
class Engine;
}

namespace game {

class CameraMover;
class Cars;
class HUDWindow;

// The parts of the game's state a recording checks every second: where the view and the
// formation stand, each target's place and whether it is downed, the score, the countdown,
// and the shared generator.
class GameStateDigest : public engine::IStateDigest {
public:
    explicit GameStateDigest(engine::Engine& engine);
    std::span<const std::string_view> PartNames() const override;
    void Digest(std::span<std::uint64_t> parts) const override;

private:
    // Finds the view, the spawner and the HUD as each scene loads, so that the check every
    // second searches nothing; each counts while it is active and enabled.
    void FindParts();

    engine::Engine& _engine;
    engine::Handle<CameraMover> _camera;
    engine::Handle<Cars> _cars;
    engine::Handle<HUDWindow> _hud;
    engine::Subscription _sceneLoaded;
};

}  // namespace game
