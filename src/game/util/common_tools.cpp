/*
 * Keeps the last quit time as text in the save data and gives scene code small helpers for the
 * camera, pointer, labels and random indices. A quit time goes from clock to local parts to
 * FormatDateTime to the save; reading runs the same path backwards through ParseDateTime, and
 * GetQuitedGameSeconds builds on that reading. The two text functions must therefore change
 * together. GetRandomIndex draws from the shared generator, while GetRandomIndexes seeds its own
 * on each call that has something to pick.
 */
#include "game/util/common_tools.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/persistence/save_manager.h"

namespace game {

namespace {
// Exactly `width` decimal digits at `text[at]`.
std::optional<int> Digits(std::string_view text, size_t at, size_t width) {
    // The caller must have checked the length, since the characters are read without a bounds
    // test. Signs and spaces fail like letters do.
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

void CommonTools::SaveCurrentTime() {
    SaveManager::SetString(SaveKey::LastQuitGameTime,
                           FormatDateTime(engine::Clock::ToLocal(engine::Clock::Now())));
}

std::optional<engine::Clock::TimePoint> CommonTools::GetLastQuitGameTime() {
    const auto local = ParseDateTime(SaveManager::GetString(SaveKey::LastQuitGameTime, ""));
    if (!local) return std::nullopt;
    return engine::Clock::FromLocal(*local);
}

double CommonTools::GetQuitedGameSeconds() {
    const auto last = GetLastQuitGameTime();
    // Text that does not parse also ends here, so a caller cannot tell it from a quit at this very
    // moment.
    if (!last) return 0.0;
    return std::chrono::duration<double>(engine::Clock::Now() - *last).count();
}

std::string CommonTools::FormatDateTime(const engine::Clock::LocalDateTime& local) {
    char text[32];
    // The zero padding gives ordinary dates the fixed 19 characters and separator places that
    // ParseDateTime insists on.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.month, local.day,
                  local.year, local.hour, local.minute, local.second);
    return text;
}

std::optional<engine::Clock::LocalDateTime> CommonTools::ParseDateTime(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The offsets step over the separators tested above: "03/07/2024 18:05:09" yields month 3, day
    // 7 and year 2024.
    const auto month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
               second = Digits(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    // The text puts the month first, but this initializer takes the year first.
    engine::Clock::LocalDateTime local{*year, *month, *day, *hour, *minute, *second};
    // Digits accepts any number of the right width, such as month 13, so the clock conversion
    // decides whether the parts form a real time.
    if (!engine::Clock::FromLocal(local)) return std::nullopt;
    return local;
}

void CommonTools::RestartScene() {
    engine::Engine::Current().Scenes().ReloadActiveScene();
}

glm::vec2 CommonTools::GetScreenValues() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw std::runtime_error("Camera isn't find");
    // The orthographic size is half the visible height. A size of 5 with an aspect of 2 returns
    // (10, 20).
    const float height = 2.0f * camera->OrthographicSize();
    return {height, height * camera->Aspect()};
}

bool CommonTools::IsPointerOverUIObject() {
    engine::UiSystem* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
    return ui && ui->IsPointerOverUi(engine::Input::PointerPosition());
}

void CommonTools::CountdownInt(engine::Label& textLabel, int32_t timerStart, int32_t timerEnd,
                               float duration) {
    engine::Label* label = &textLabel;
    // Truncation shapes what the player sees: counting from 3 to 0, the text turns to "2" as soon
    // as the value drops below 3, and shows "0" for the whole stretch below 1.
    engine::Tweens::Float(
        static_cast<float>(timerStart), static_cast<float>(timerEnd), duration,
        [label](float value) { label->SetText(std::to_string(static_cast<int32_t>(value))); },
        label);
}

bool CommonTools::IsOnlyOneTouch() {
    return engine::Input::TouchCount() == 1;
}

int32_t CommonTools::GetRandomIndex(int32_t maxValue) {
    return engine::Random::Range(0, maxValue);
}

std::vector<int32_t> CommonTools::GetRandomIndexes(int32_t maxValue, int32_t amount) {
    std::vector<int32_t> indexes;
    // This must come before the casts to size_t below, where a negative number would turn into a
    // huge one.
    if (amount <= 0 || maxValue <= 0) return indexes;
    // Two draws fill the 64-bit seed, one for the upper half and one for the lower.
    engine::RandomGenerator generator((static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                      std::random_device{}());
    std::vector<std::pair<uint32_t, int32_t>> keyed;
    keyed.reserve(static_cast<size_t>(maxValue));
    // Each index gets a random key, and sorting by key shuffles the indices without repeats. Keys
    // 9, 2, 5 for indices 0, 1, 2 sort to 1, 2, 0, so an amount of 2 returns 1, 2. The work grows
    // with maxValue, even for a small amount.
    for (int32_t i = 0; i < maxValue; ++i) keyed.emplace_back(generator.Next() >> 1, i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t count = std::min(static_cast<size_t>(amount), keyed.size());
    indexes.reserve(count);
    for (size_t i = 0; i < count; ++i) indexes.push_back(keyed[i].second);
    return indexes;
}

}  // namespace game
