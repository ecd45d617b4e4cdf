#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace game {

// The command line of `skylock`.
struct ProgramOptions {
    std::string dataDir;
    bool headless = false;
    std::optional<unsigned long long> seed;
    bool autoplay = false;
    int levels = -1;         // with autoplay: stop after this many completed levels
    double maxSeconds = -1;  // stop after this much game time
    std::string reportFile;
    std::string screenshotFile;
    double screenshotAt = 0;
    // A series: this many screenshots from screenshotAt, screenshotEvery seconds apart, named
    // FILE with "-00", "-01", … before its extension.
    int screenshotCount = 1;
    double screenshotEvery = 1.0 / 30.0;
    int windowWidth = engine::DefaultScreenWidth;
    int windowHeight = engine::DefaultScreenHeight;
    std::string demo;         // a named demo scene instead of the game
    std::string recordFile;   // keep the run in this replay file
    std::string replayFile;   // play this replay file back
    std::string commandLine;  // the arguments as given, joined by spaces
    bool help = false;
};

struct ParseResult {
    ProgramOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The --help text.
std::string OptionsHelp();

}  // namespace game
