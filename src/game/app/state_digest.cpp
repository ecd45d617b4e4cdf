/*
 * Reduces the game's state to six hashes, one for each named part, so that two runs can be
 * compared part by part. The objects to read are looked up when a scene loads and kept as handles;
 * each digest then reads them afresh. The generator's state is hashed whether or not a scene
 * object is found.
 */
#include "game/app/state_digest.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/ui/windows/hud_window.h"

namespace game {

namespace {
// The order is tied to the indices h[0] to h[5] in Digest: moving a name alone would put it on
// another part's hash.
constexpr std::array<std::string_view, 6> Parts = {"view",  "formation", "targets",
                                                   "score", "countdown", "random generator"};

template <class T>
std::uint64_t Add(std::uint64_t hash, const T& value) {
    // Hashes the raw bytes, so values must match bit for bit: 0.0f and -0.0f give different input.
    return engine::HashBytes(hash, &value, sizeof value);
}
std::uint64_t AddVec(std::uint64_t hash, const glm::vec3& v) {
    return Add(Add(Add(hash, v.x), v.y), v.z);
}

template <class T>
const T* Live(const engine::Handle<T>& handle) {
    const T* part = handle.Get();
    return part && part->IsActiveAndEnabled() ? part : nullptr;
}
}  // namespace

GameStateDigest::GameStateDigest(engine::Engine& engine) : _engine(engine) {
    _sceneLoaded =
        engine.Scenes().SceneLoaded.Subscribe([this](const engine::SceneInfo&) { FindParts(); });
    // With a scene already loaded, its SceneLoaded event has passed, so the parts are looked up
    // now.
    if (engine.SceneContainer()) FindParts();
}

void GameStateDigest::FindParts() {
    _camera.Reset(_engine.FindObjectOfType<CameraMover>());
    _cars.Reset(_engine.FindObjectOfType<Cars>());
    _hud.Reset(_engine.FindObjectOfType<HUDWindow>());
}

std::span<const std::string_view> GameStateDigest::PartNames() const {
    return Parts;
}

void GameStateDigest::Digest(std::span<std::uint64_t> parts) const {
    std::array<std::uint64_t, Parts.size()> h;
    // A part whose object is gone or disabled keeps this start value.
    h.fill(engine::HashStart);
    if (const CameraMover* camera = Live(_camera)) {
        const glm::vec2 board = camera->BoardPosition();
        h[0] = Add(Add(h[0], board.x), board.y);
        const glm::vec2 cursor = camera->CursorPosition();
        h[0] = Add(Add(h[0], cursor.x), cursor.y);
    }
    if (const Cars* cars = Live(_cars)) {
        h[1] = AddVec(h[1], cars->GetTransform().Position());
        if (const engine::Transform* parent = cars->CarsParent())
            h[1] = AddVec(h[1], parent->Position());
        for (const engine::Handle<Car>& column : cars->TempColumn()) {
            const Car* car = column.Get();
            // An emptied handle adds nothing: with three handles and one empty, h[2] covers two
            // cars.
            if (!car) continue;
            h[2] = AddVec(h[2], car->GetTransform().Position());
            h[2] = Add(h[2], car->IsKilled());
        }
        h[3] = Add(h[3], cars->DownedPlanesAmount);
    }
    if (const HUDWindow* hud = Live(_hud)) {
        if (const engine::Image* bar = hud->TimerImage()) h[4] = Add(h[4], bar->GetFillAmount());
        if (const engine::Label* label = hud->TimerLabel())
            h[4] = engine::HashBytes(h[4], label->Text().data(), label->Text().size());
    }
    const std::array<std::uint32_t, 4> random = engine::Random::State();
    h[5] = engine::HashBytes(h[5], random.data(), sizeof random);
    // Stops at the shorter of the two: a span of 4 gets h[0] to h[3], and in a span of 8 the last
    // two stay as they were.
    for (std::size_t i = 0; i < parts.size() && i < h.size(); ++i) parts[i] = h[i];
}

}  // namespace game
