/*
 * Saves typed values as text in one shared XmlSave and converts them back. Setters format the
 * value and pass it to SetValue, which saves at once; getters go through Stored, which reloads the
 * file before looking the key up.
 */
#include "game/persistence/save_manager.h"

#include "game/util/number_text.h"

namespace game {

namespace {
std::string KeyText(SaveKey key) {
    // The name becomes the XML element name, so renaming a SaveKey leaves values saved under the
    // old name unfound.
    return std::string(EnumTools::GetName(key));
}
}  // namespace

std::unique_ptr<ISave>& SaveManager::Slot() {
    static std::unique_ptr<ISave> saver;
    return saver;
}

ISave& SaveManager::Saver() {
    if (!Slot()) Slot() = std::make_unique<XmlSave>();
    return *Slot();
}

void SaveManager::Reset() {
    Slot().reset();
}

const std::string* SaveManager::Stored(SaveKey key, std::string& buffer) {
    ISave& saver = Saver();
    // Loading merges the file over memory: where both hold a key, the file's text wins.
    saver.Load();
    const std::string name = KeyText(key);
    if (!saver.HasKey(name)) return nullptr;
    // The result points into the caller's buffer, which must outlive it; null means absent, so a
    // stored empty text stays distinct.
    buffer = saver.GetString(name);
    return &buffer;
}

void SaveManager::SetInt(SaveKey key, int32_t value, bool isCleared) {
    // With isCleared false the value goes to the section GetInt does not consult.
    Saver().SetValue(KeyText(key), std::to_string(value), isCleared);
}

int32_t SaveManager::GetInt(SaveKey key, int32_t defaultValue) {
    std::string buffer;
    const std::string* text = Stored(key, buffer);
    return text ? NumberText::ParseInt32(*text).value_or(defaultValue) : defaultValue;
}

void SaveManager::SetFloat(SaveKey key, float value) {
    Saver().SetValue(KeyText(key), NumberText::FormatFloat(value), true);
}

float SaveManager::GetFloat(SaveKey key, float defaultValue) {
    std::string buffer;
    const std::string* text = Stored(key, buffer);
    return text ? NumberText::ParseFloat(*text).value_or(defaultValue) : defaultValue;
}

void SaveManager::SetString(SaveKey key, std::string_view value) {
    Saver().SetValue(KeyText(key), value, true);
}

std::string SaveManager::GetString(SaveKey key, std::string_view defaultValue) {
    std::string buffer;
    const std::string* text = Stored(key, buffer);
    return text ? *text : std::string(defaultValue);
}

void SaveManager::SetBool(SaveKey key, bool value) {
    Saver().SetValue(KeyText(key), NumberText::FormatBool(value), true);
}

bool SaveManager::GetBool(SaveKey key, bool defaultValue) {
    std::string buffer;
    const std::string* text = Stored(key, buffer);
    return text ? NumberText::ParseBool(*text).value_or(defaultValue) : defaultValue;
}

void SaveManager::DeleteSave() {
    Saver().DeleteSave();
}

}  // namespace game
