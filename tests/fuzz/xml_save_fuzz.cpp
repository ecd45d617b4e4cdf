// Whatever bytes the key-value save file holds, loading it never crashes, and what a store
// loaded is what the next store reads back after a save: no entry is lost or changed by the
// round trip through the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_scratch.h"
#include "game/persistence/save_problems.h"
#include "game/persistence/xml_save.h"

namespace {

// The element names of the file's cleared section, as far as the file parses.
std::vector<std::string> ClearedNames(std::string_view text) {
    std::vector<std::string> names{"None",    "SoundActivation",  "SearchedCard",
                                   "Default", "LastQuitGameTime", "OpenedTiles"};
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return names;
    for (pugi::xml_node entry : document.child("SavedData").child("ClearedData").children())
        if (entry.type() == pugi::node_element) names.emplace_back(entry.name());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::ClearScratch();
    game::SaveProblems::Forget();
    fuzzing::WriteFile(fuzzing::ScratchFolder() / game::XmlSave::SaveFileName, text);

    const std::vector<std::string> names = ClearedNames(text);
    game::XmlSave first(fuzzing::ScratchFolder());
    first.Load();
    for (const std::string& name : names) {
        // Every conversion answers, whatever the text.
        (void)first.GetInt(name);
        (void)first.GetInt64(name);
        (void)first.GetBool(name);
        (void)first.GetDouble(name);
        (void)first.GetFloat(name);
    }
    first.SetValue("SearchedCard", "None");

    game::XmlSave second(fuzzing::ScratchFolder());
    second.Load();
    for (const std::string& name : names)
        if (first.HasKey(name) != second.HasKey(name) ||
            first.GetString(name) != second.GetString(name))
            std::abort();

    second.DeleteSave();
    game::XmlSave third(fuzzing::ScratchFolder());
    third.Load();
    for (const std::string& name : names)
        if (third.HasKey(name)) std::abort();
    return 0;
}
