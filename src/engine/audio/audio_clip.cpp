/*
 * Turns the bytes of a WAV or Ogg Vorbis file into an AudioClip, reading only the headers and
 * decoding no samples. Both factories check the file first and throw a ResourceError that starts
 * with the file name, so a clip is made only once its channel count, rate and length are known.
 * The clip then takes over the whole file's bytes. For WAV it also records where the samples lie
 * in them; for Ogg the length comes from the last page.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <string_view>

#include "engine/core/resource_error.h"

namespace engine {

namespace {

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. There is no bounds check, so
// callers first make sure that at + 4 is within the file.
std::uint32_t U32(const std::string& b, size_t at) {
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set all
    // the higher bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint64_t U64(const std::string& b, size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4))
                                                        << 32;
}

constexpr std::uint16_t FormatPcm = 1;

// An Ogg page: "OggS", version 0, header type, granule position (8 bytes), serial number,
// sequence number, checksum, segment count, then that many segment lengths and the data.
constexpr size_t OggHeaderBytes = 27;

// The size test comes first, so a true result also means that the whole fixed header can be read
// from `at`.
bool IsOggPage(const std::string& b, size_t at) {
    return at + OggHeaderBytes <= b.size() && std::string_view(b).substr(at, 4) == "OggS" &&
           b[at + 4] == 0;
}
constexpr std::uint16_t FormatExtensible = 0xFFFE;

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string bytes, const std::string& fileName) {
    // It throws, so the code after each check may rely on what was checked.
    auto fail = [&](const std::string& problem) -> void {
        throw ResourceError(fileName + ": " + problem);
    };
    if (bytes.size() < 12 || std::string_view(bytes).substr(0, 4) != "RIFF" ||
        std::string_view(bytes).substr(8, 4) != "WAVE")
        fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    bool haveData = false;
    std::uint64_t dataSize = 0;
    size_t dataOffset = 0;
    size_t at = 12;
    // Walks the chunks, each a four-byte id and a four-byte size before its body, and stops at the
    // first data chunk. A format chunk after the data is therefore not seen.
    while (at + 8 <= bytes.size() && !haveData) {
        const std::string_view id = std::string_view(bytes).substr(at, 4);
        // Held in 64 bits so that adding a size near the 32-bit limit to the offset below does not
        // wrap round.
        const std::uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "data") {
            if (body + size > bytes.size()) fail("WAV data chunk runs past the end of the file");
            haveData = true;
            dataSize = size;
            dataOffset = body;
            break;
        }
        if (body + size > bytes.size())
            fail("WAV chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) fail("WAV format chunk is too short");
            std::uint16_t format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            sampleRate = U32(bytes, body + 4);
            bitsPerSample = U16(bytes, body + 14);
            // The extensible header names the real format in the first two bytes of its GUID.
            if (format == FormatExtensible && size >= 26) format = U16(bytes, body + 24);
            if (format != FormatPcm) fail("WAV is not PCM (format " + std::to_string(format) + ")");
            haveFormat = true;
        }
        // A chunk of 5 bytes with its body at 20 puts the next one at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!haveFormat) fail("WAV has no format chunk before its data");
    if (!haveData) fail("WAV has no data chunk");
    if (bitsPerSample != 16)
        fail("WAV has " + std::to_string(bitsPerSample) + "-bit samples; only 16-bit is played");
    // Ruling out 0 channels here also keeps the frame count's division below valid.
    if (channels != 1 && channels != 2)
        fail("WAV has " + std::to_string(channels) + " channels; only mono and stereo are played");
    if (sampleRate == 0) fail("WAV has a sample rate of 0");

    auto clip = std::make_unique<AudioClip>();
    clip->_sampleRate = static_cast<int>(sampleRate);
    clip->_channels = channels;
    // Whole frames only: 10 bytes of stereo give 2 frames, and the data size below becomes 8.
    clip->_frameCount = static_cast<long long>(dataSize / (channels * 2u));
    clip->_length = static_cast<float>(static_cast<double>(clip->_frameCount) / sampleRate);
    clip->_dataOffset = dataOffset;
    clip->_dataSize = static_cast<size_t>(clip->_frameCount) * channels * 2u;
    // Moved last, after everything has been read; the data offset is an index, so it still holds
    // in the clip.
    clip->_bytes = std::move(bytes);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(std::string bytes, const std::string& fileName) {
    auto fail = [&](const std::string& problem) -> void {
        throw ResourceError(fileName + ": " + problem);
    };
    if (!IsOggPage(bytes, 0)) fail("not an Ogg file (no OggS page header)");
    // The first page holds the Vorbis identification packet alone: type 1, "vorbis", the
    // version, the channel count and the sample rate.
    const size_t segments = static_cast<unsigned char>(bytes[26]);
    // The packet follows the segment table, which takes one byte per segment: with one segment it
    // starts at 28.
    const size_t packet = OggHeaderBytes + segments;
    if (packet + 16 > bytes.size() ||
        std::string_view(bytes).substr(packet, 7) != std::string_view("\x01vorbis", 7))
        fail("Ogg file does not hold Vorbis sound");
    const int channels = static_cast<unsigned char>(bytes[packet + 11]);
    const std::uint32_t sampleRate = U32(bytes, packet + 12);
    if (channels != 1 && channels != 2)
        fail("Ogg file has " + std::to_string(channels) +
             " channels; only mono and stereo are played");
    if (sampleRate == 0) fail("Ogg file has a sample rate of 0");
    // The last page's granule position is the number of samples per channel of the stream.
    size_t last = bytes.size() - OggHeaderBytes;
    while (last > 0 && !IsOggPage(bytes, last)) --last;
    // Reading here is in bounds even when the search ended at 0, because the first page's header
    // was checked above. Ending at 0 means no later page was found, which is refused below, as is
    // an absurdly large count.
    const std::uint64_t granule = U64(bytes, last + 6);
    if (last == 0 || granule == 0 || granule > (std::uint64_t{1} << 40))
        fail("Ogg file has no sound after its headers");

    auto clip = std::make_unique<AudioClip>();
    clip->_sampleRate = static_cast<int>(sampleRate);
    clip->_channels = channels;
    clip->_frameCount = static_cast<long long>(granule);
    clip->_length = static_cast<float>(static_cast<double>(granule) / sampleRate);
    clip->_bytes = std::move(bytes);
    return clip;
}

}  // namespace engine
