#include "game/persistence/save_load_service.h"

#include "engine/storage/data_folder.h"
#include "game/persistence/record_file.h"

namespace game {

SaveLoadService::SaveLoadService(IWriterReader& writerReader)
    : _writerReader(writerReader),
      _playerDataPath(engine::DataFolder::Path().string() + "/PlayerData"),
      _gameConfigDataPath(engine::DataFolder::Path().string() + "/GameConfig") {
    FirstGameInitialization();
    LoadAllData();
}

bool SaveLoadService::IsSaveFileExist(const std::string& path) const {
    return _writerReader.IsExist(path);
}

void SaveLoadService::FirstGameInitialization() {
    // A file that exists is left alone, so one missing file never costs the other its content.
    if (!_writerReader.IsExist(_playerDataPath)) {
        _playerData = {};
        Write(_playerDataPath, _playerData);
    }
    if (!_writerReader.IsExist(_gameConfigDataPath)) {
        _gameConfig = {};
        Write(_gameConfigDataPath, _gameConfig);
    }
}

void SaveLoadService::LoadAllData() {
    Load(_playerDataPath, _playerData);
    Load(_gameConfigDataPath, _gameConfig);
}

void SaveLoadService::SaveAllData() {
    SavePlayerData();
    SaveGameConfig();
}

void SaveLoadService::SavePlayerData() {
    Write(_playerDataPath, _playerData);
}

void SaveLoadService::SaveGameConfig() {
    Write(_gameConfigDataPath, _gameConfig);
}

template <class T>
void SaveLoadService::Load(const std::string& path, T& current) {
    // Gone since construction (or never written): the record starts afresh in a new file.
    RecordFile::Load(_writerReader, path, current, RecordFile::WhenMissing::WriteDefaults);
}

template <class T>
void SaveLoadService::Write(const std::string& path, const T& record) {
    RecordFile::Write(_writerReader, path, record);
}

}  // namespace game
