/*
 * Turns the command line into ProgramOptions or an error text. ParseOptions walks the arguments
 * once, checks values as it reads them and stops at the first bad one. Options that depend on each
 * other are compared after the loop, so their order on the command line does not matter. A caller
 * has to look at the error before using the options, which may be only partly filled when it is
 * set. File names are just stored here; nothing is opened.
 */
#include "game/app/program_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {
// The largest window (and screenshot) is what the largest display shows, an 8K one of
// 7680x4320 pixels, either way up: a bigger frame costs gigabytes and draws for seconds.
constexpr long long MaxWindowSide = 7680;
// The side limit alone would let 7680x7680 through. This area of 33,177,600 pixels refuses it,
// while 7680x4320 and 4320x7680 both pass.
constexpr long long MaxWindowPixels = 7680LL * 4320LL;

// The whole text has to be a number: "12x" stops before its end, and an empty text, "+5" or a
// value too large for long long fails in from_chars.
bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// A plain decimal ("5", "0.5", "1e3"): no white space around it, no hexadecimal, no infinity.
bool ToDouble(const std::string& s, double& out) {
    // Checked first because strtod by itself would accept leading white space, "0x10", "inf" and
    // "nan".
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Texts such as "1e" or "1.2.3" pass the character check but leave a rest unread, and "1e999"
    // overflows to infinity; both kinds are refused here.
    return end == s.c_str() + s.size() && std::isfinite(out);
}
// A number as a person would write it on the command line.
std::string ShortNumber(double d) {
    char text[32];
    // "%g" drops trailing zeros, so 10.0 is shown as "10" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%g", d);
    return text;
}
}  // namespace

// The default window size is put together from the engine's constants, so the text follows them
// when they change.
std::string OptionsHelp() {
    return std::string("Usage: skylock [options]\n") +
           "  --data-dir DIR        where the save files live\n"
           "  --headless            no window and no audio device; frames advance at a fixed 1/60 "
           "s\n"
           "  --seed N              seed the shared random generator (reproducible runs)\n"
           "  --autoplay            a built-in player drives the game through synthetic pointer "
           "input\n"
           "  --levels N            with --autoplay: stop after N completed levels\n"
           "  --max-seconds S       stop after S seconds of game time\n"
           "  --report FILE         write a JSON summary of the run\n"
           "  --screenshot FILE     save a PNG of the frame at the time --screenshot-at gives\n"
           "  --screenshot-at S     game time of the screenshot (default 0)\n"
           "  --screenshots N       a series of N screenshots from that time, FILE-00.png, …\n"
           "  --screenshot-every S  the time between them (default 1/30 s)\n"
           "  --window WxH          window size in pixels (default " +
           std::to_string(engine::DefaultScreenWidth) + "x" +
           std::to_string(engine::DefaultScreenHeight) +
           ")\n"
           "  --demo NAME           play a demo scene (\"Demo\": the bombing run and the props)\n"
           "  --record FILE         keep the run in a replay file, written at its end\n"
           "  --replay FILE         play a replay file back (headless: as fast as it goes)\n"
           "  --help                this list\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    ProgramOptions& o = r.options;
    // The window size has defaults, so its values cannot tell whether --window was given; the
    // replay check needs to know.
    bool windowGiven = false;
    // Joined before parsing, so the text is complete even when parsing stops early.
    for (const std::string& a : args) o.commandLine += (o.commandLine.empty() ? "" : " ") + a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it. In "--seed
        // --headless" the second word becomes the seed's value, which ToInt then refuses. The
        // reference a still names the option afterwards, so messages can use it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        double d = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // The comma operator sets the error first and then gives r as the returned value; the
            // checks below use the same form.
            if (o.dataDir.empty()) return r.error = "--data-dir needs a folder, not ''", r;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            // Zero is a valid seed, and the optional field keeps it apart from no seed. As the
            // value is read as a signed number, the largest is 9223372036854775807.
            if (!ToInt(v, n) || n < 0)
                return r.error = "--seed needs a non-negative integer, not '" + v + "'", r;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--levels") {
            if (!value(v)) return r;
            // The upper bound keeps the cast to int below from losing anything.
            if (!ToInt(v, n) || n < 1 || n > 1000000)
                return r.error = "--levels needs a positive integer, not '" + v + "'", r;
            o.levels = static_cast<int>(n);
        } else if (a == "--max-seconds") {
            if (!value(v)) return r;
            // Zero is refused because only a value above zero counts as a limit in the check after
            // the loop; the default of -1 means none was given.
            if (!ToDouble(v, d) || d <= 0)
                return r.error = "--max-seconds needs a positive number, not '" + v + "'", r;
            o.maxSeconds = d;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return r;
            if (o.reportFile.empty()) return r.error = "--report needs a file, not ''", r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return r;
            if (!ToDouble(v, d) || d < 0)
                return r.error = "--screenshot-at needs a time in seconds, not '" + v + "'", r;
            o.screenshotAt = d;
        } else if (a == "--screenshots") {
            if (!value(v)) return r;
            if (!ToInt(v, n) || n < 1 || n > 1000)
                return r.error = "--screenshots needs a count from 1 to 1000, not '" + v + "'", r;
            o.screenshotCount = static_cast<int>(n);
        } else if (a == "--screenshot-every") {
            if (!value(v)) return r;
            if (!ToDouble(v, d) || d <= 0)
                return r.error = "--screenshot-every needs a positive time, not '" + v + "'", r;
            o.screenshotEvery = d;
        } else if (a == "--window") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // "1280x720" splits at the first x into 1280 and 720; a missing side leaves an empty
            // text, which ToInt refuses. The sides are checked before the product is formed, so w
            // * h cannot overflow.
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) ||
                w < 1 || h < 1 || w > MaxWindowSide || h > MaxWindowSide || w * h > MaxWindowPixels)
                return r.error =
                           "--window needs WIDTHxHEIGHT in pixels, at most what an 8K display "
                           "shows (7680x4320, either way up), not '" +
                           v + "'",
                       r;
            windowGiven = true;
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--demo") {
            if (!value(o.demo)) return r;
        } else if (a == "--record" || a == "--replay") {
            // One branch serves both options: the reference picks the field to fill, and the
            // messages take the option's name from a.
            std::string& file = a == "--record" ? o.recordFile : o.replayFile;
            if (!value(file)) return r;
            if (file.empty()) return r.error = a + " needs a file, not ''", r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // The checks from here on do not return, so when several fail, the last one to fail gives the
    // message.
    if (o.levels > 0 && !o.autoplay) r.error = "--levels works with --autoplay";
    // The first clash in the chain is the one named: --replay with both --seed and --demo reports
    // --seed. The seed is tested for presence, so a seed of 0 clashes too.
    if (!o.replayFile.empty()) {
        // A replay plays what was recorded, from where it started: nothing of that is chosen.
        const char* clash = o.autoplay           ? "--autoplay"
                            : o.seed             ? "--seed"
                            : !o.dataDir.empty() ? "--data-dir"
                            : !o.demo.empty()    ? "--demo"
                            : windowGiven        ? "--window"
                                                 : nullptr;
        if (clash)
            r.error = std::string("--replay plays the recorded run as it was: ") + clash +
                      " does not go with it";
    }
    if (!o.screenshotFile.empty() && o.headless)
        r.error = "--screenshot needs the window's picture: it does not work with --headless";
    // Without a time limit maxSeconds is -1 and this check is skipped. With a limit of 10, a
    // screenshot at 12 is refused and one at exactly 10 is accepted.
    if (!o.screenshotFile.empty() && o.maxSeconds > 0 && o.screenshotAt > o.maxSeconds)
        r.error = "--screenshot-at " + ShortNumber(o.screenshotAt) + " is after the run's end (" +
                  "--max-seconds " + ShortNumber(o.maxSeconds) + ")";
    return r;
}

}  // namespace game
