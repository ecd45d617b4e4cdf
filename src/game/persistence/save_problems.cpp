/*
 * Prints save problems on stderr and remembers them in function-local statics, so repeats stay
 * silent until Forget empties both.
 */
#include "game/persistence/save_problems.h"

#include <cstdio>
#include <unordered_set>

namespace game::SaveProblems {

namespace {
std::unordered_set<std::string>& Said() {
    static std::unordered_set<std::string> said;
    return said;
}
bool& CannotSaveSaid() {
    static bool said = false;
    return said;
}
}  // namespace

void Report(const std::string& message) {
    // The whole text is compared, so the same problem with another path is printed again.
    if (!Said().insert(message).second) return;
    std::fprintf(stderr, "skylock: %s\n", message.c_str());
}

void ReportCannotSave(std::string_view reason) {
    if (CannotSaveSaid()) return;
    CannotSaveSaid() = true;
    // The length goes along because a string_view need not end in a null character.
    std::fprintf(stderr,
                 "skylock: progress cannot be saved (%.*s); the game goes on without saving\n",
                 static_cast<int>(reason.size()), reason.data());
}

void Forget() {
    Said().clear();
    CannotSaveSaid() = false;
}

}  // namespace game::SaveProblems
