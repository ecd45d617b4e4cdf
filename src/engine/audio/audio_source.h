#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class AudioClip;
class AudioSystem;
class FieldReader;

// Plays a clip from its scene object. The sound keeps real time (the time scale does not
// stretch it) whether or not a device is heard; it stops when the source is disabled or
// destroyed, unless the source plays out (then a sound played once goes on to its end).
class AudioSource : public Component {
public:
    const AudioClip* Clip() const { return _clip; }
    // The clip the next Play starts; a sound already playing goes on.
    void SetClip(const AudioClip* clip) { _clip = clip; }
    float Volume() const { return _volume; }
    // 0 to 1; a playing sound follows.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    // A muted source keeps playing, silently; a playing sound follows.
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    // Whether the next Play repeats its clip until stopped.
    void SetLoop(bool loop) { _loop = loop; }
    bool PlaysOut() const { return _playOut; }
    // Whether a sound played once goes on to its end when the source is disabled or destroyed
    // (a click whose button changes the scene). Looping sounds stop all the same.
    void SetPlayOut(bool playOut) { _playOut = playOut; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Starts the clip from the beginning, cutting the sound before; nothing without a clip or
    // while the source is not active and enabled.
    void Play() { PlayFrom(0.0f); }
    // The same, `seconds` into the clip (a loop goes round from there: a start past its end
    // wraps).
    void PlayFrom(float seconds);
    void Stop();
    // True from Play until the clip has played through in real time; always, when looping.
    bool IsPlaying() const;
    // Seconds into its clip that the playing sound stands at, in real time (a loop wraps); 0
    // when none plays.
    float Time() const;
    // The backend's handle of the sound being played, 0 when none is heard.
    VoiceId Voice() const { return _voice; }

    // "clip", "volume", "mute", "loop", "playOnAwake", "playOut".
    void ReadFields(FieldReader& reader);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }
    double Now() const;
    // Lets go of the sound: stopped, or left to play to its end when the source plays out.
    void Release();

    const AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _playOut = false;

    AudioSystem* _system = nullptr;
    bool _active = false;  // between OnEnable and OnDisable
    bool _playing = false;
    bool _playingLoops = false;
    float _playingLength = 0.0f;
    double _startedAt = 0.0;
    VoiceId _voice;
};

}  // namespace engine
