#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
}

namespace game {

// A key-value store with two sections: the cleared one, which DeleteSave wipes, and the
// uncleared one, which survives it. Reads consult the cleared section only.
class ISave {
public:
    virtual ~ISave() = default;
    // Writes both sections to the file.
    virtual void Save() = 0;
    // Merges the file's entries into the sections (entries the file lacks stay).
    virtual void Load() = 0;
    // Removes the cleared section from the file and from memory.
    virtual void DeleteSave() = 0;
    // Empties the cleared section in memory only.
    virtual void ClearHashTable() = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Stores `value` in the cleared (or the uncleared) section, then saves.
    virtual void SetValue(std::string_view key, std::string_view value, bool isCleared = true) = 0;
    // Conversions of the cleared section's text under `key`; zero, false or the empty text when
    // the key is absent or its text does not convert.
    virtual int32_t GetInt(std::string_view key) const = 0;
    virtual int64_t GetInt64(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool GetBool(std::string_view key) const = 0;
    virtual double GetDouble(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
};

// The store as "GameSettingsSave.xml" in a folder:
//   <SavedData>
//     <ClearedData>
//       <LastQuitGameTime>03/07/2024 18:05:09</LastQuitGameTime>
//     </ClearedData>
//     <UnclearedData />
//   </SavedData>
// Each write replaces the file atomically. Before its first write the store loads the file, so
// that keys written by an earlier run are kept. Sections are found by name. A file that cannot
// be parsed is said once on stderr, renamed aside with ".corrupt" and treated as missing; a
// write that fails is said once and the game goes on. A file longer than the reader takes
// (MaxSaveFileBytes) is never written: the write is refused, said once, and the file stays as
// it was.
class XmlSave final : public ISave {
public:
    // In the data folder in use.
    XmlSave();
    explicit XmlSave(const std::filesystem::path& folder);

    void Save() override;
    void Load() override;
    void DeleteSave() override;
    void ClearHashTable() override;
    bool HasKey(std::string_view key) const override;
    // Throws std::invalid_argument for a key that cannot be an XML element name.
    void SetValue(std::string_view key, std::string_view value, bool isCleared = true) override;
    int32_t GetInt(std::string_view key) const override;
    int64_t GetInt64(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool GetBool(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;

    const std::filesystem::path& SaveFilePath() const { return _saveFilePath; }

    static constexpr const char* SaveFileName = "GameSettingsSave.xml";

private:
    // Entries in the order they were first stored, found by key in constant time: a file of
    // many keys loads in time linear in their number.
    class Table {
    public:
        void Set(std::string_view key, std::string_view value);
        const std::string* Find(std::string_view key) const;
        void Clear() {
            _entries.clear();
            _index.clear();
        }
        const std::vector<std::pair<std::string, std::string>>& Entries() const { return _entries; }

    private:
        struct KeyHash {
            using is_transparent = void;
            size_t operator()(std::string_view key) const {
                return std::hash<std::string_view>{}(key);
            }
        };
        std::vector<std::pair<std::string, std::string>> _entries;
        // Each key's place in _entries.
        std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> _index;
    };

    // Parses the file into `document`; false (said once, file kept aside) when it is unusable.
    bool ReadDocument(pugi::xml_document& document);
    void WriteDocument(const pugi::xml_document& document);
    void EnsureLoaded();

    std::filesystem::path _saveFilePath;
    Table _clearedSaveTable;
    Table _unclearedSaveTable;
    bool _loaded = false;
};

}  // namespace game
