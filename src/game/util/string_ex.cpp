/*
 * Converts a hexadecimal colour text, with or without a leading "#", into four float channels by
 * building one 32-bit number and cutting it into bytes. Bad characters and overlong texts throw
 * different exception types, both quoting the original text.
 */
#include "game/util/string_ex.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game {

engine::Color StringEx::ToColor(std::string_view color) {
    std::string text(color);
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    // Six digits carry no alpha, so the colour is made opaque.
    if (text.size() == 6) text += "FF";
    if (text.empty())
        throw std::invalid_argument("'" + std::string(color) + "' is not a hexadecimal colour");
    // Leading zeros would not overflow the number, but nine digits are no colour.
    if (text.size() > 8)
        throw std::out_of_range("'" + std::string(color) + "' is beyond a 32-bit colour");
    uint64_t n = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            throw std::invalid_argument("'" + std::string(color) + "' is not a hexadecimal colour");
        n = n * 16 + static_cast<uint64_t>(digit);
        if (n > UINT32_MAX)
            throw std::out_of_range("'" + std::string(color) + "' is beyond a 32-bit colour");
    }
    // Red sits in the top byte and alpha in the lowest: "#FF8000" becomes FF8000FF, giving 1,
    // 128/255, 0 and 1.
    const auto channel = [n](int shift) {
        return static_cast<float>((n >> shift) & 255u) / 255.0f;
    };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace game
