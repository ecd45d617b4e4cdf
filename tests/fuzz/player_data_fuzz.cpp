// Whatever bytes the player-data, configuration, best-score, motion-setting and stars files
// hold, reading them gives a record or a SaveFileError, and a record that was read writes back
// as text that reads as the same record. The stores over the real files always end with their
// records and files usable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "fuzz_scratch.h"
#include "game/persistence/best_score.h"
#include "game/persistence/game_config.h"
#include "game/persistence/json_text.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/player_data.h"
#include "game/persistence/save_file_error.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_problems.h"
#include "game/persistence/stars.h"

namespace {

template <class T>
void ReadAndRoundTrip(std::string_view text) {
    T record{};
    game::RecordRef<T> ref(record);
    try {
        if (!game::JsonText::Deserialize(text, ref, "fuzz")) return;
    } catch (const game::SaveFileError&) {
        return;
    }
    const std::string written = game::JsonText::Serialize(ref);
    T again{};
    game::RecordRef<T> againRef(again);
    if (!game::JsonText::Deserialize(written, againRef, "fuzz") || !(again == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAndRoundTrip<game::PlayerData>(text);
    ReadAndRoundTrip<game::GameConfig>(text);
    ReadAndRoundTrip<game::BestScore>(text);
    ReadAndRoundTrip<game::MotionSetting>(text);
    ReadAndRoundTrip<game::LevelStars>(text);

    fuzzing::ClearScratch();
    game::SaveProblems::Forget();
    engine::DataFolder::Set(fuzzing::ScratchFolder());
    game::JsonWriterReader files;
    fuzzing::WriteFile(fuzzing::ScratchFolder() / "PlayerData", text);
    fuzzing::WriteFile(fuzzing::ScratchFolder() / "GameConfig", text);
    game::SaveLoadService store(files);
    // Whatever was found, the files left behind are ones the next start reads as they are.
    const game::PlayerData player = store.PlayerData();
    const game::GameConfig config = store.GameConfig();
    game::SaveLoadService next(files);
    if (!(next.PlayerData() == player) || !(next.GameConfig() == config)) std::abort();

    fuzzing::WriteFile(fuzzing::ScratchFolder() / "BestScore", text);
    const game::BestScoreStore best(files);
    if (best.Points() < 0 || game::BestScoreStore(files).Points() != best.Points()) std::abort();

    fuzzing::WriteFile(fuzzing::ScratchFolder() / "MotionSetting", text);
    const game::MotionSettingStore motion(files);
    if (game::MotionSettingStore(files).Reduced() != motion.Reduced()) std::abort();

    fuzzing::WriteFile(fuzzing::ScratchFolder() / "Stars", text);
    const game::StarsStore stars(files);
    if (stars.Total() < 0 || game::StarsStore(files).Total() != stars.Total()) std::abort();
    return 0;
}
