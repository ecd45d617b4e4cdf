#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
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
    X(reload, 13)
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

// Plays short sound effects by identifier from a pool of sources on its own object. A source
// is reused once its last clip has had time to finish (in scaled time); a new one is added
// only when every source is busy.
class AudioService : public engine::Component {
public:
    AudioService();
    void ReadFields(engine::FieldReader& r);
    void Start() override;
    void OnDestroy() override;

    // Plays the clip of the first row with this identifier; nothing when no row has it.
    void OnPlaySound(int clipId);
    // Plays one of the three attack sounds at random.
    void OnPlayRandomSound();
    void UpdateVolumeSounds();
    // Starts the looping background music (a new source each call).
    void PlayMusic();

    const std::vector<Sound>& Sources() const { return _soundsSource; }
    void OnSceneLoaded(const engine::SceneInfo& scene);

private:
    engine::AudioSource* FindAudioSource() const;

    std::vector<AudioClipEntity> clips;
    const engine::AudioClip* _background = nullptr;
    float _backgroundVolume = 1.0f;
    engine::AudioSource* _musicSource = nullptr;
    std::vector<Sound> _soundsSource;
    AudioClipId _audioClipsAttack[3] = {AudioClipId::close_attack_1, AudioClipId::close_attack_2,
                                        AudioClipId::close_attack_3};
    bool _mute = false;
    int _sceneLoadedSubscription = 0;
};

}  // namespace game
