/*
 * Validates a font file's bytes before a Font is made from its path. FromFile reads the whole file
 * and FontProblem walks its table directory, checking bounds before it reads each table. The first
 * problem found becomes the text of the ResourceError. The bytes are dropped afterwards, as the
 * Font keeps just the path.
 */
#include "engine/render/font.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"

namespace engine {

namespace {

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // The cast to unsigned char matters: a plain char may be signed, and a byte such as 0xFF would
    // then set all the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

uint32_t BigEndian16(std::string_view bytes, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 8) |
           static_cast<unsigned char>(bytes[at + 1]);
}

// The sum of a table's bytes as big-endian 32-bit words, the last one padded with zeros.
uint32_t TableChecksum(std::string_view table, bool isHead) {
    // The sum wraps modulo 2^32, which is how the format defines its checksums.
    uint32_t sum = 0;
    for (size_t at = 0; at < table.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i)
            word = (word << 8) |
                   (at + i < table.size() ? static_cast<unsigned char>(table[at + i]) : 0u);
        // The head table's checksum is taken with its whole-file adjustment (bytes 8-11) as 0.
        if (isHead && at == 8) word = 0;
        sum += word;
    }
    return sum;
}

// What makes the bytes unusable as a TrueType/OpenType font, or empty.
std::string FontProblem(std::string_view bytes) {
    if (bytes.size() < 12) return "too short for a font";
    const uint32_t version = BigEndian32(bytes, 0);
    if (version != 0x00010000u && version != 0x74727565u /* true */ &&
        version != 0x4F54544Fu /* OTTO */)
        return "not a TrueType or OpenType font";
    const uint32_t tables = BigEndian16(bytes, 4);
    // The header takes 12 bytes and each record 16, so 10 tables need at least 172 bytes. Past
    // this check, the record reads in the loop stay within the file.
    if (tables == 0 || 12 + 16 * static_cast<uint64_t>(tables) > bytes.size())
        return "its table directory is cut short";
    bool glyphs = false;
    int required = 0;
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        const std::string tag(bytes.substr(record, 4));
        // Offset and length are held in 64 bits so that their sum can't wrap around and slip under
        // the file size.
        const uint64_t offset = BigEndian32(bytes, record + 8);
        const uint64_t length = BigEndian32(bytes, record + 12);
        if (offset + length > bytes.size()) return "table '" + tag + "' lies beyond the file's end";
        if (TableChecksum(bytes.substr(offset, length), tag == "head") !=
            BigEndian32(bytes, record + 4))
            return "table '" + tag + "' is damaged (its checksum does not match)";
        for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
            if (tag == needed) ++required;
        // Outlines come in either of two tables, so one is enough. Tags are four characters long,
        // hence the space in "CFF ".
        glyphs = glyphs || tag == "glyf" || tag == "CFF ";
    }
    if (required < 5 || !glyphs) return "it lacks tables every font has";
    return {};
}

}  // namespace

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    // A read that yields no value becomes empty bytes, which FontProblem reports as too short.
    const std::string bytes = ResourceStore::ReadFile(file).value_or("");
    if (const std::string problem = FontProblem(bytes); !problem.empty())
        throw ResourceError(file.string() + ": not a usable font (" + problem + ")");
    return std::make_unique<Font>(file);
}

}  // namespace engine
