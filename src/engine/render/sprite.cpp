/*
 * Turns a picture file into a Sprite that knows its format and size, without decoding any pixels.
 * FromFile reads the whole file, hands the bytes to PngSize or SvgSize, and checks the result
 * against the size limits. The SVG side is a text scan of the first svg tag, not an XML parser:
 * Attribute cuts out a value, and Number and Length interpret it. Pictures that are refused raise
 * a ResourceError naming the file.
 */
#include "engine/render/sprite.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"

namespace engine {

namespace {

// The value of attribute `name` inside the tag text, or empty.
std::string Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // The character before the name must be white space, so a search for width passes over the
        // end of stroke-width and goes on to the real attribute.
        const bool startsWord = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                           tag[at - 1] == '\t' || tag[at - 1] == '\r');
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const size_t end = tag.find(quote, p + 1);
                if (end == std::string_view::npos) return {};
                return std::string(tag.substr(p + 1, end - p - 1));
            }
        }
        at = p;
    }
    return {};
}

// A length in user units ("64", "64px", "64.5"); 0 for percentages, other units or junk.
float Length(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    const std::string_view rest(end);
    // strtof stops at the first character it cannot use: 64px leaves px and passes, while 50%
    // leaves % and gives 0, which sends SvgSize to the viewBox.
    if (end == text.c_str() || !(rest.empty() || rest == "px")) return 0;
    return v > 0 ? v : 0;
}

// The number a length starts with (-5 of "-5px"), or nothing when it starts with none.
std::optional<float> Number(const std::string& text) {
    // Unlike Length this ignores the unit, so SvgSize can refuse 0% or -5px outright while 100%
    // goes on to the viewBox.
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    return v;
}

// Refuses a picture too complex to rasterise at start-up cost: the game's own are at most
// 30 KB of fewer than 600 elements.
void CheckSvgComplexity(const std::string& text, const std::filesystem::path& file) {
    if (text.size() > Sprite::MaxSvgBytes)
        throw ResourceError(file.string() + ": the picture is " + std::to_string(text.size()) +
                            " bytes; a sprite is at most " + std::to_string(Sprite::MaxSvgBytes));
    size_t elements = 0;
    // Counts each < that is followed by a letter, which leaves out closing tags, comments and the
    // xml declaration. Exactly the limit passes; one more throws and ends the scan.
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
        if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])) &&
            ++elements > Sprite::MaxSvgElements)
            throw ResourceError(file.string() + ": the picture has more than " +
                                std::to_string(Sprite::MaxSvgElements) +
                                " elements; a sprite has at most that many");
}

glm::vec2 SvgSize(const std::string& text, const std::filesystem::path& file) {
    CheckSvgComplexity(text, file);
    const size_t open = text.find("<svg");
    const size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) throw ResourceError(file.string() + ": no <svg> element");
    const std::string_view tag(text.data() + open, close - open);
    // A size of nothing, or less, would pass as "no size" and never be drawn.
    for (const char* side : {"width", "height"})
        if (const auto v = Number(Attribute(tag, side)); v && !(*v > 0))
            throw ResourceError(file.string() + ": the <svg> element's " + side + " is " +
                                Attribute(tag, side) + "; a picture needs a size above 0");
    glm::vec2 size{Length(Attribute(tag, "width")), Length(Attribute(tag, "height"))};
    // Both sides are needed. With only one usable, the viewBox supplies both, so 0 0 64 32 makes
    // the picture 64 x 32.
    if (size.x > 0 && size.y > 0) return size;
    std::istringstream box(Attribute(tag, "viewBox"));
    float x = 0, y = 0, w = 0, h = 0;
    if (box >> x >> y >> w >> h && w > 0 && h > 0) return {w, h};
    throw ResourceError(file.string() +
                        ": the <svg> element has no usable width/height or viewBox");
}

glm::vec2 PngSize(const std::string& bytes, const std::filesystem::path& file) {
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach exactly to the end of the height: signature at 0, chunk length at 8, chunk
    // type at 12, width at 16, height at 20.
    if (bytes.size() < 24 ||
        bytes.compare(0, 8, reinterpret_cast<const char*>(Signature), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        throw ResourceError(file.string() + ": not a PNG file");
    // PNG stores numbers with the high byte first: 00 00 04 4C is 1100. The cast to unsigned char
    // keeps a byte above 0x7F from being sign extended into the higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
    };
    const unsigned w = be32(16), h = be32(20);
    if (w == 0 || h == 0) throw ResourceError(file.string() + ": the PNG has no pixels");
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

std::unique_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& file) {
    const std::string bytes = ResourceStore::ReadFile(file).value_or("");
    if (bytes.empty()) throw ResourceError(file.string() + ": empty or unreadable sprite file");
    const bool png = file.extension() == ".png";
    const glm::vec2 size = png ? PngSize(bytes, file) : SvgSize(bytes, file);
    // An infinite size, which strtof can return, fails here too. 8192 x 2048 is exactly MaxPixels
    // and passes; 8192 x 4096 is within the side limit but has too many pixels in all.
    if (!(size.x <= MaxSide && size.y <= MaxSide && size.x * size.y <= MaxPixels)) {
        std::ostringstream said;
        said << file.string() << ": the picture is " << size.x << " x " << size.y
             << " pixels; a sprite is at most " << static_cast<long>(MaxSide)
             << " pixels a side and " << static_cast<long>(MaxPixels) << " in all";
        throw ResourceError(said.str());
    }
    return std::make_unique<Sprite>(file, png ? Format::Png : Format::Svg, size);
}

}  // namespace engine
