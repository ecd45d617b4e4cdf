#pragma once

#include <cstdint>
#include <string>

namespace audiotest {

// The shape of a WAV file to write; the defaults make a valid 16-bit mono clip.
struct WavShape {
    int rate = 8000;
    int channels = 1;
    int bits = 16;
    int format = 1;  // 1: PCM, 3: float
    double seconds = 1.0;
    bool extensible = false;          // the extensible format header, naming `format` inside
    bool oddChunkBeforeData = false;  // a chunk of odd length, padded, before the sound
    bool formatChunk = true;
    long long dataSizeChange = 0;  // added to the data size the header states
};

inline void Put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV file of silence with the given shape.
inline std::string MakeWav(const WavShape& w) {
    const int frameBytes = w.channels * w.bits / 8;
    const auto frames = static_cast<std::uint32_t>(w.seconds * w.rate + 0.5);
    std::string body = "WAVE";
    if (w.formatChunk) {
        body += "fmt ";
        Put(body, w.extensible ? 40 : 16, 4);
        Put(body, w.extensible ? 0xFFFE : w.format, 2);
        Put(body, w.channels, 2);
        Put(body, w.rate, 4);
        Put(body, w.rate * frameBytes, 4);
        Put(body, frameBytes, 2);
        Put(body, w.bits, 2);
        if (w.extensible) {
            Put(body, 22, 2);
            Put(body, w.bits, 2);
            Put(body, 0, 4);
            Put(body, w.format, 2);
            body += std::string(14, '\0');
        }
    }
    if (w.oddChunkBeforeData) {
        body += "LIST";
        Put(body, 3, 4);
        body += std::string("abc") + '\0';
    }
    body += "data";
    Put(body, static_cast<std::uint32_t>(frames * frameBytes + w.dataSizeChange), 4);
    body += std::string(frames * frameBytes, '\0');
    std::string file = "RIFF";
    Put(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

}  // namespace audiotest
