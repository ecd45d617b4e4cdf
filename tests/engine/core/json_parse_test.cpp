/*
 * Checks that JSON nested too deeply is refused with a clear error while brackets inside strings
 * cost nothing. Small builders make texts of an exact depth, and a table runs them through the
 * parser on both sides of the limit. Malformed text and key order are checked last.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json_parse.h"

using namespace engine;

namespace {

std::string Arrays(int depth, const std::string& inside = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

// Wraps from the inside out, so depth 2 gives {"a":{"a":1}}.
std::string Objects(int depth) {
    std::string text = "1";
    for (int i = 0; i < depth; ++i) text = R"({"a":)" + text + "}";
    return text;
}

// The depth is counted on brackets outside strings only, up to the limit exactly.
TEST(ParseJson, RefusesNestingPastTheLimitAndCountsNoBracketInAString) {
    const std::string deepString = "\"" + std::string(500, '[') + "\"";
    // Each string case would mislead a simpler count. After the escaped backslash the quote really
    // closes the string, so the outer array plus 100 inside make 101. With 50 closing brackets
    // first, a count allowed below zero would peak at 51 and miss the excess.
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"arrays at the limit", Arrays(MaxJsonDepth), false},
        {"arrays one past it", Arrays(MaxJsonDepth + 1), true},
        {"objects at the limit", Objects(MaxJsonDepth), false},
        {"objects one past it", Objects(MaxJsonDepth + 1), true},
        {"brackets in a string", Arrays(2, deepString), false},
        {"brackets after an escaped quote",
         Arrays(2, R"("\"[[[[[[)" + std::string(200, '{') + "\""), false},
        {"an escaped backslash ends the string", R"(["\\",)" + Arrays(MaxJsonDepth) + "]", true},
        {"closing brackets first do not make room", std::string(50, ']') + Arrays(MaxJsonDepth + 1),
         true},
    };
    for (const auto& c : cases) {
        if (!c.refused) {
            EXPECT_NO_THROW(ParseJson<nlohmann::json>(c.text)) << c.what;
            continue;
        }
        try {
            ParseJson<nlohmann::json>(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 100"), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(ParseJson<nlohmann::json>("[1, 2"), JsonError);
    // The ordered type keeps b before a, where plain nlohmann::json would sort the keys.
    EXPECT_EQ(ParseJson<nlohmann::ordered_json>(R"({"b":1,"a":"]"})").dump(), R"({"b":1,"a":"]"})");
}

}  // namespace
