#pragma once

#include <functional>
#include <string>

#include "game/persistence/game_config.h"
#include "game/persistence/player_data.h"
#include "game/persistence/record_file.h"
#include "game/persistence/writer_reader.h"

namespace game {

// The player's progress and the audio configuration, held in memory and kept in two files.
class ISaveLoadService {
public:
    virtual ~ISaveLoadService() = default;

    // A callback slot for whoever wants to hear of data changes (read it or replace it).
    virtual std::function<void()>& OnDataUpdated() = 0;
    // The current records; the service replaces their content on LoadAllData.
    virtual game::PlayerData& PlayerData() = 0;
    virtual game::GameConfig& GameConfig() = 0;
    virtual bool IsSaveFileExist(const std::string& path) const = 0;
    // Writes both records. A write that fails is said once on stderr; the game goes on.
    virtual void SaveAllData() = 0;
    // Writes one record, the same way. The game saves its progress with SavePlayerData and
    // writes the configuration only when the player changes a switch.
    virtual void SavePlayerData() = 0;
    virtual void SaveGameConfig() = 0;
    // Replaces both records with what their files hold.
    virtual void LoadAllData() = 0;
};

// Keeps the records in "PlayerData" and "GameConfig" in the data folder. Construction creates
// a missing file with the defaults and then loads both. A file that exists but is empty,
// unreadable or not its record is said once on stderr, renamed aside with ".corrupt" (never
// deleted), and replaced by a fresh file of defaults.
class SaveLoadService final : public ISaveLoadService {
public:
    explicit SaveLoadService(IWriterReader& writerReader);

    std::function<void()>& OnDataUpdated() override { return _onDataUpdated; }
    game::PlayerData& PlayerData() override { return _playerData; }
    game::GameConfig& GameConfig() override { return _gameConfig; }
    bool IsSaveFileExist(const std::string& path) const override;
    void SaveAllData() override;
    void SavePlayerData() override;
    void SaveGameConfig() override;
    void LoadAllData() override;

    const std::string& PlayerDataPath() const { return _playerDataPath; }
    const std::string& GameConfigDataPath() const { return _gameConfigDataPath; }

    // The suffix a bad file gets when it is renamed aside.
    static constexpr const char* CorruptSuffix = RecordFile::CorruptSuffix;

private:
    void FirstGameInitialization();
    template <class T>
    void Load(const std::string& path, T& current);
    template <class T>
    void Write(const std::string& path, const T& record);

    std::function<void()> _onDataUpdated;
    game::PlayerData _playerData;
    game::GameConfig _gameConfig;
    IWriterReader& _writerReader;
    std::string _playerDataPath;
    std::string _gameConfigDataPath;
};

}  // namespace game
