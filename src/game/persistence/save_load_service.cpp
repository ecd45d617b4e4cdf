#include "game/persistence/save_load_service.h"

#include <exception>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "game/persistence/save_problems.h"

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
    std::string problem;
    try {
        if (!_writerReader.IsExist(path)) {
            // Gone since construction (or never written): start this record afresh.
            current = T{};
            Write(path, current);
            return;
        }
        if (auto record = _writerReader.Read<T>(path)) {
            current = *record;
            return;
        }
        problem = path + ": the file is empty";
    } catch (const std::exception& e) {
        problem = e.what();
    }
    std::string aside;
    bool movedAside = false;
    try {
        aside = "; kept as " + engine::Files::MoveAside(path, CorruptSuffix).string();
        movedAside = true;
    } catch (const std::exception& e) {
        aside = std::string("; it could not be kept aside (") + e.what() + ")";
    }
    SaveProblems::Report("unusable save file: " + problem + aside + "; starting from defaults");
    current = T{};
    // A bad file that could not be moved is not overwritten here: nothing is lost unasked.
    if (movedAside) Write(path, current);
}

template <class T>
void SaveLoadService::Write(const std::string& path, const T& record) {
    try {
        _writerReader.Write(path, record);
    } catch (const std::exception& e) {
        SaveProblems::ReportCannotSave(e.what());
    }
}

}  // namespace game
