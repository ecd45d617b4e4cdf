#pragma once

#include <string>
#include <string_view>

namespace game {

// The save stores' only voice: problems go to stderr, each at most once per run, and never
// stop the game.
namespace SaveProblems {

// Says `message` on stderr unless the same message was said before in this run.
void Report(const std::string& message);
// Says once per run that progress cannot be saved, with the first reason seen.
void ReportCannotSave(std::string_view reason);
// Forgets what was said (for tests that start over).
void Forget();

}  // namespace SaveProblems
}  // namespace game
