#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/replay/state_digest.h"

namespace engine {
class Engine;
}

namespace game {

// The parts of the game's state a recording checks every second: where the view and the
// formation stand, each target's place and whether it is downed, the score, the countdown,
// and the shared generator.
class GameStateDigest : public engine::IStateDigest {
public:
    explicit GameStateDigest(engine::Engine& engine) : _engine(engine) {}
    std::span<const std::string_view> PartNames() const override;
    void Digest(std::span<std::uint64_t> parts) const override;

private:
    engine::Engine& _engine;
};

}  // namespace game
