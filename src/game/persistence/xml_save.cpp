#include "game/persistence/xml_save.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "game/persistence/save_file_error.h"
#include "game/persistence/save_problems.h"
#include "game/util/number_text.h"

namespace game {

namespace {

constexpr const char* RootName = "SavedData";
constexpr const char* ClearedName = "ClearedData";
constexpr const char* UnclearedName = "UnclearedData";

// Line ends are read as they stand: the writer puts a carriage return into a text as it is,
// and the usual folding of "\r" into "\n" would hand back a different text than was saved.
// A text of white space alone is kept too, when it is all its element holds: the writer puts
// it in as it is, and skipping it would read back an empty text. (The indentation between
// elements is never an element's only content, so it is still skipped.)
constexpr unsigned ParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// XML names as the game uses them: a letter or "_" first, then letters, digits, "_", "-", ".".
// (Bytes from 0x80 up are let through, so names in other scripts stay possible.)
bool IsXmlName(std::string_view key) {
    if (key.empty()) return false;
    const auto letter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    };
    if (!letter(static_cast<unsigned char>(key[0]))) return false;
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

}  // namespace

void XmlSave::Table::Set(std::string_view key, std::string_view value) {
    if (auto it = _index.find(key); it != _index.end()) {
        _entries[it->second].second = value;
        return;
    }
    _index.emplace(std::string(key), _entries.size());
    _entries.emplace_back(std::string(key), std::string(value));
}

const std::string* XmlSave::Table::Find(std::string_view key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

XmlSave::XmlSave() : XmlSave(engine::DataFolder::Path()) {}

XmlSave::XmlSave(const std::filesystem::path& folder) : _saveFilePath(folder / SaveFileName) {}

void XmlSave::Save() {
    EnsureLoaded();
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(RootName);
    pugi::xml_node cleared = root.append_child(ClearedName);
    pugi::xml_node uncleared = root.append_child(UnclearedName);
    for (auto& [key, value] : _clearedSaveTable.Entries())
        cleared.append_child(key.c_str()).text().set(value.c_str());
    for (auto& [key, value] : _unclearedSaveTable.Entries())
        uncleared.append_child(key.c_str()).text().set(value.c_str());
    WriteDocument(document);
}

void XmlSave::Load() {
    _loaded = true;
    if (!engine::Files::Exists(_saveFilePath)) return;
    pugi::xml_document document;
    if (!ReadDocument(document)) return;
    // Sections are taken by name, so a file that a reset left with only its uncleared section
    // never fills the cleared one.
    const pugi::xml_node root = document.child(RootName);
    for (pugi::xml_node entry : root.child(ClearedName).children())
        if (entry.type() == pugi::node_element)
            _clearedSaveTable.Set(entry.name(), entry.text().get());
    for (pugi::xml_node entry : root.child(UnclearedName).children())
        if (entry.type() == pugi::node_element)
            _unclearedSaveTable.Set(entry.name(), entry.text().get());
}

void XmlSave::DeleteSave() {
    if (!engine::Files::Exists(_saveFilePath)) return;
    pugi::xml_document document;
    if (ReadDocument(document)) {
        pugi::xml_node root = document.child(RootName);
        while (pugi::xml_node cleared = root.child(ClearedName)) root.remove_child(cleared);
        WriteDocument(document);
    }
    _clearedSaveTable.Clear();
}

void XmlSave::ClearHashTable() {
    // Read the file first, or the next write would load the cleared entries back in, and
    // would drop the uncleared ones it never read.
    EnsureLoaded();
    _clearedSaveTable.Clear();
}

bool XmlSave::HasKey(std::string_view key) const {
    return _clearedSaveTable.Find(key) != nullptr;
}

void XmlSave::SetValue(std::string_view key, std::string_view value, bool isCleared) {
    if (!IsXmlName(key))
        throw std::invalid_argument("'" + std::string(key) + "' cannot be a key of the save file");
    EnsureLoaded();
    (isCleared ? _clearedSaveTable : _unclearedSaveTable).Set(key, value);
    Save();
}

int32_t XmlSave::GetInt(std::string_view key) const {
    return NumberText::ParseInt32(GetString(key)).value_or(0);
}
int64_t XmlSave::GetInt64(std::string_view key) const {
    return NumberText::ParseInteger(GetString(key)).value_or(0);
}
std::string XmlSave::GetString(std::string_view key) const {
    const std::string* value = _clearedSaveTable.Find(key);
    return value ? *value : std::string();
}
bool XmlSave::GetBool(std::string_view key) const {
    return NumberText::ParseBool(GetString(key)).value_or(false);
}
double XmlSave::GetDouble(std::string_view key) const {
    return NumberText::ParseDouble(GetString(key)).value_or(0.0);
}
float XmlSave::GetFloat(std::string_view key) const {
    return NumberText::ParseFloat(GetString(key)).value_or(0.0f);
}

void XmlSave::EnsureLoaded() {
    if (!_loaded) Load();
}

bool XmlSave::ReadDocument(pugi::xml_document& document) {
    std::string problem;
    try {
        const std::string text = engine::Files::Read(_saveFilePath, MaxSaveFileBytes);
        const pugi::xml_parse_result result =
            document.load_buffer(text.data(), text.size(), ParseOptions);
        if (!result)
            problem =
                std::string(result.description()) + " at byte " + std::to_string(result.offset);
        else if (!document.child(RootName))
            problem = std::string("it has no ") + RootName + " element";
    } catch (const engine::StorageError& e) {
        problem = e.what();
    }
    if (problem.empty()) return true;
    std::string aside;
    try {
        aside = "; kept as " + engine::Files::MoveAside(_saveFilePath, ".corrupt").string();
    } catch (const engine::StorageError& e) {
        aside = std::string("; it could not be kept aside (") + e.what() + ")";
    }
    SaveProblems::Report("unusable save file " + _saveFilePath.string() + ": " + problem + aside);
    return false;
}

void XmlSave::WriteDocument(const pugi::xml_document& document) {
    StringWriter writer;
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    // Its own reader would refuse the file and set it aside whole: the file that is there
    // (which the reader took) is worth more than one it could never read back.
    if (writer.text.size() > MaxSaveFileBytes) {
        SaveProblems::Report("cannot save " + _saveFilePath.string() +
                             ": it would be longer than the " + std::to_string(MaxSaveFileBytes) +
                             " bytes a save file may be; the file is kept as it was");
        return;
    }
    try {
        engine::Files::WriteAtomically(_saveFilePath, writer.text);
    } catch (const engine::StorageError& e) {
        SaveProblems::ReportCannotSave(e.what());
    }
}

}  // namespace game
