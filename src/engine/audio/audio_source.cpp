/*
 * Keeps a sound's place by the engine's unscaled clock rather than by asking the backend. PlayFrom
 * records when the clip would have begun, and IsPlaying and Time measure from there, so timing is
 * the same with no backend at all. The loop flag and length are copied at the start, so later
 * changes to the clip or loop setting leave the current sound alone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"

namespace engine {

void AudioSource::ReadFields(FieldReader& reader) {
    reader.Field("clip", _clip);
    reader.Field("volume", _volume);
    reader.Field("mute", _mute);
    reader.Field("loop", _loop);
    reader.Field("playOnAwake", _playOnAwake);
    reader.Field("playOut", _playOut);
    _volume = std::clamp(_volume, 0.0f, 1.0f);
}

void AudioSource::Awake() {
    _system = GetGameObject().GetEngine().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    // Must be set before Play, which does nothing while it is false.
    _active = true;
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Release();
    _active = false;
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::Release() {
    // Tests how the sound was started, not the current loop setting. Once let go, the sound no
    // longer follows volume changes or Stop.
    if (_playOut && !_playingLoops) {
        _voice = {};  // the backend plays it out and frees the voice itself
        _playing = false;
        return;
    }
    Stop();
}

double AudioSource::Now() const {
    return GetGameObject().GetEngine().Time().unscaledTime;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice && _system && _system->Backend())
        _system->Backend()->SetVolume(_voice, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice && _system && _system->Backend())
        _system->Backend()->SetVolume(_voice, EffectiveVolume());
}

void AudioSource::PlayFrom(float seconds) {
    // Comes before the checks, so playing without a clip still cuts the previous sound.
    Stop();
    if (!_clip || !_active) return;
    const float length = _clip->Length();
    const float startAt = !_loop          ? std::clamp(seconds, 0.0f, length)
                          : length > 0.0f ? std::fmod(std::max(seconds, 0.0f), length)
                                          : 0.0f;
    _playing = true;
    _playingLoops = _loop;
    _playingLength = _clip->Length();
    // Back-dated by the offset: a looping 2 s clip started at 5 s wraps to 1, so Time reads 1
    // straight away.
    _startedAt = Now() - startAt;
    // A start at the end leaves nothing to hear.
    const bool heard = _loop || startAt < _clip->Length();
    if (heard && _system && _system->Backend())
        _voice = _system->Backend()->Play(*_clip, EffectiveVolume(), _loop, startAt);
}

void AudioSource::Stop() {
    if (_voice && _system && _system->Backend()) _system->Backend()->Stop(_voice);
    _voice = {};
    _playing = false;
}

float AudioSource::Time() const {
    if (!IsPlaying()) return 0.0f;
    const double elapsed = Now() - _startedAt;
    if (!_playingLoops) return static_cast<float>(elapsed);
    return _playingLength > 0.0f ? static_cast<float>(std::fmod(elapsed, _playingLength)) : 0.0f;
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    // A one-shot's flag stays set after its end; the clock alone tells that it has finished.
    return _playingLoops || Now() - _startedAt < _playingLength;
}

}  // namespace engine
