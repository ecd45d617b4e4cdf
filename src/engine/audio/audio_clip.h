#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace engine {

// A sound loaded from a WAV file (16-bit PCM, mono or stereo, any rate) or an Ogg Vorbis file
// (the browser build's compressed sounds). The engine reads the headers itself for the length;
// the file's bytes are kept for the audio backend to decode.
class AudioClip : public Asset {
public:
    // Reads the bytes of a WAV file; throws ResourceError naming `fileName` when they are not
    // a WAV file the engine can play.
    static std::unique_ptr<AudioClip> FromWav(std::string bytes, const std::string& fileName);
    // Reads the bytes of an Ogg Vorbis file (the length from its last page); throws
    // ResourceError naming `fileName` when they are not one.
    static std::unique_ptr<AudioClip> FromOgg(std::string bytes, const std::string& fileName);

    // Seconds the clip lasts when played once.
    float Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Samples per channel.
    long long FrameCount() const { return _frameCount; }
    // The whole file.
    const std::string& Bytes() const { return _bytes; }
    // The sound itself: 16-bit little-endian samples, channels interleaved (empty for a
    // compressed clip, which only the backend decodes).
    std::string_view SampleBytes() const {
        return std::string_view(_bytes).substr(_dataOffset, _dataSize);
    }

private:
    std::string _bytes;
    size_t _dataOffset = 0;
    size_t _dataSize = 0;
    int _sampleRate = 0;
    int _channels = 0;
    long long _frameCount = 0;
    float _length = 0.0f;
};

}  // namespace engine
