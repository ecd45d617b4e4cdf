#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/subscription.h"
#include "game/util/enum_tools.h"

namespace engine {
class AudioClip;
class AudioSource;
struct SceneInfo;
}  // namespace engine

namespace game {

// clang-format off
#define SKYLOCK_AUDIO_CLIP_IDS(X) \
    X(button, 0) \
    X(coins, 1) \
    X(level_done, 2) \
    X(merge, 3) \
    X(ranged_attack, 4) \
    X(unit_placement, 5) \
    X(close_attack_1, 6) \
    X(close_attack_2, 7) \
    X(close_attack_3, 8) \
    X(ranged_attack_2, 9) \
    X(range_attachment_attack, 10) \
    X(start_round, 11) \
    X(lose, 12) \
    X(reload, 13) \
    X(lock, 14) \
    X(tick, 15)
// clang-format on
SKYLOCK_ENUM(AudioClipId, SKYLOCK_AUDIO_CLIP_IDS)

// One row of the clip table.
class AudioClipEntity {
public:
    AudioClipId Id() const { return id; }
    const engine::AudioClip* TargetAudioClip() const { return targetAudioClip; }
    float Volume() const { return volume; }
    void ReadFields(engine::FieldReader& r);

    AudioClipId id = AudioClipId::button;
    const engine::AudioClip* targetAudioClip = nullptr;
    float volume = 1.0f;
};

// One pooled source and the clip it was made for.
struct Sound {
    engine::AudioSource* audioSource = nullptr;
    AudioClipId clipId = AudioClipId::button;
};

// Plays short sound effects by identifier from a pool of sources on its own object, and the
// looping background music. A source is reused once its last clip has had time to finish (in
// scaled time); a new one is added only when every source is busy. An effect plays to its end
// even when the scene changes under it (the click of a button that loads the next level).
// The music and the effects are muted apart, by the configuration's two switches.
class AudioService : public engine::Component {
public:
    AudioService();
    void ReadFields(engine::FieldReader& r);
    void Start() override;
    void OnDestroy() override;

    // Plays the clip of the first row with this identifier, `fromSeconds` into it; nothing
    // when no row has it.
    void OnPlaySound(int clipId, float fromSeconds = 0.0f);
    // Plays one of the three attack sounds at random.
    void OnPlayRandomSound();
    // Cuts every sound of this identifier that is playing, freeing its source.
    void StopSound(int clipId);
    // Gives the mute flags to the music source and to every pooled source.
    void UpdateVolumeSounds();
    // Starts the looping background music (a new source each call), where the music of the
    // scene before stood when that scene ended.
    void PlayMusic();
    // The configuration's switches: music and effects each heard or muted.
    void SetSwitches(bool musicOn, bool soundsOn);
    bool MusicMuted() const { return _musicMute; }
    bool SoundsMuted() const { return _mute; }
    const engine::AudioSource* MusicSource() const { return _musicSource; }

    const std::vector<Sound>& Sources() const { return _soundsSource; }
    void OnSceneLoaded(const engine::SceneInfo& scene);

private:
    engine::AudioSource* FindAudioSource() const;

    std::vector<AudioClipEntity> _clips;
    const engine::AudioClip* _background = nullptr;
    float _backgroundVolume = 1.0f;
    engine::AudioSource* _musicSource = nullptr;
    std::vector<Sound> _soundsSource;
    AudioClipId _audioClipsAttack[3] = {AudioClipId::close_attack_1, AudioClipId::close_attack_2,
                                        AudioClipId::close_attack_3};
    bool _mute = false;       // the effects
    bool _musicMute = false;  // the music
    engine::Subscription _sceneLoadedSubscription;
};

}  // namespace game
