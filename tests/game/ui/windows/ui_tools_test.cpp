#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "engine/storage/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "game/ui/windows/ui_tools.h"

using namespace game;

namespace {

struct AmountCase {
    float digit;
    const char* text;
};

const AmountCase AmountCases[] = {
    {0, "0"},          {100, "100"},           {999, "999"},
    {999.96f, "1000"},                  // rounded, and still no suffix below a thousand
    {12.5f, "12.5"},   {0.25f, "0.2"},  // halves go to the even neighbour
    {1000, "1K"},      {1234, "1.2K"},         {1250, "1.2K"},
    {2750, "2.8K"},    {999960, "1000K"},  // the rounding does not carry into the next suffix
    {999999, "1000K"}, {1000000, "1M"},        {15500000, "15.5M"},
    {1e9f, "1B"},      {1.5e12f, "1.5T"},      {1e15f, "1000T"},  // the last suffix stays
    {-5, "-5"},        {-1234.56f, "-1234.6"},                    // below a thousand: no suffix
};

void ExpectAmounts() {
    for (const AmountCase& c : AmountCases)
        EXPECT_EQ(UITools::FormatAmount(c.digit), c.text) << c.digit;
}

TEST(FormatAmount, ShortensLargeAmountsWithASuffix) {
    ExpectAmounts();
}

// A device set to a language that writes "1,5" still shows "1.5K".
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (Use(name)) return;
        // Machines without ready-made locales can often build one.
        const std::string built = (scratch.Path() / "de_DE.UTF-8").string();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + built + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) >= 0) {
            setenv("LOCPATH", scratch.Path().c_str(), 1);
            // The C library keeps its split copy of the locale path for the rest of the process.
#if defined(__SANITIZE_ADDRESS__)
            __lsan_disable();
#endif
            const bool usable = Use("de_DE.UTF-8");
#if defined(__SANITIZE_ADDRESS__)
            __lsan_enable();
#endif
            if (usable) return;
        }
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    static bool Use(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            return false;
        }
        return std::string(std::localeconv()->decimal_point) == ",";
    }
    storagetest::ScratchFolder scratch;
};

TEST_F(DecimalCommaLocale, KeepsThePoint) {
    ExpectAmounts();
}

}  // namespace
