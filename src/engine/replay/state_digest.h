#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// What a recording checks of the game's state every second, in named parts (the view, the
// targets, the score...): a replay compares each part at the same frame and names those that
// differ. The game says what the parts are.
class IStateDigest {
public:
    virtual ~IStateDigest() = default;
    // The parts' names, in order; at most MaxDigestParts.
    virtual std::span<const std::string_view> PartNames() const = 0;
    // A hash of each part's state now, one per name. Runs in frame time: no allocation.
    virtual void Digest(std::span<std::uint64_t> parts) const = 0;
};

// Adds `bytes` to an FNV-1a hash: digests build their parts' hashes with it.
inline std::uint64_t HashBytes(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ b[i]) * 0x100000001B3ull;
    return hash;
}
inline constexpr std::uint64_t HashStart = 0xCBF29CE484222325ull;

// The byte a recording keeps of a part's hash.
inline std::uint8_t FoldDigest(std::uint64_t h) {
    h ^= h >> 32;
    h ^= h >> 16;
    h ^= h >> 8;
    return static_cast<std::uint8_t>(h);
}

}  // namespace engine
