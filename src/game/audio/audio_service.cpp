#include "game/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "engine/tween/tweens.h"

namespace game {

namespace {

// Where the music stood when its scene ended: the next scene's music goes on from there, so a
// level does not start the piece again. Kept for the process, as the scenes come and go.
float musicCarriedTo = 0.0f;

}  // namespace

void AudioClipEntity::ReadFields(engine::FieldReader& r) {
    r.Field("id", id);
    r.Field("targetAudioClip", targetAudioClip);
    r.Field("volume", volume);
}

AudioService::AudioService() {
    // Room for 16 entries up front, not a limit on the pool.
    _soundsSource.reserve(16);
}

void AudioService::ReadFields(engine::FieldReader& r) {
    r.Field("clips", _clips);
    r.Field("_background", _background);
    r.Field("_backgroundVolume", _backgroundVolume);
}

void AudioService::Start() {
    _sceneLoadedSubscription = GetGameObject().GetEngine().Scenes().SceneLoaded.Subscribe(
        [this](const engine::SceneInfo& s) { OnSceneLoaded(s); });
}

void AudioService::OnDestroy() {
    _sceneLoadedSubscription.Reset();
    // Before the music's own source lets its sound go: it was added to this object later.
    if (_musicSource && _musicSource->IsPlaying()) musicCarriedTo = _musicSource->Time();
}

void AudioService::OnSceneLoaded(const engine::SceneInfo&) {
    // Empties only the list and stops nothing, so an effect already playing carries on.
    _soundsSource.clear();
}

engine::AudioSource* AudioService::FindAudioSource() const {
    engine::AudioSource* found = nullptr;
    for (const Sound& s : _soundsSource)
        if (s.audioSource && !s.audioSource->Clip()) found = s.audioSource;
    return found;
}

void AudioService::OnPlaySound(int clipId, float fromSeconds) {
    const AudioClipEntity* row = nullptr;
    for (const AudioClipEntity& c : _clips)
        if (static_cast<int>(c.Id()) == clipId) {
            row = &c;
            break;
        }
    // Leaves before a source is claimed, so an unknown identifier does not grow the pool.
    if (!row || !row->TargetAudioClip()) return;
    engine::AudioSource* source = FindAudioSource();
    const bool isNew = source == nullptr;
    if (isNew) {
        source = &GetGameObject().AddComponent<engine::AudioSource>();
        source->SetPlayOut(true);
    }
    source->SetVolume(row->Volume());
    source->SetClip(row->TargetAudioClip());
    // A newly added source is not in the pool yet, so UpdateVolumeSounds has not reached it.
    source->SetMute(_mute);
    source->PlayFrom(fromSeconds);
    if (isNew) _soundsSource.push_back({source, static_cast<AudioClipId>(clipId)});
    // Frees the source once the clip has had time to finish, in scaled time.
    const float rest = std::max(row->TargetAudioClip()->Length() - fromSeconds, 0.0f);
    // The source is passed along as the delay's target, which lets StopSound cancel it. A delay
    // left running could clear the clip of a later sound on the same source.
    engine::Tweens::Delay(
        rest, [source] { source->SetClip(nullptr); }, false, source);
}

void AudioService::OnPlayRandomSound() {
    // The array has three entries, so the drawn index has to stay within 0 to 2.
    OnPlaySound(static_cast<int>(_audioClipsAttack[engine::Random::Range(0, 3)]));
}

void AudioService::StopSound(int clipId) {
    for (const AudioClipEntity& c : _clips) {
        if (static_cast<int>(c.Id()) != clipId || !c.TargetAudioClip()) continue;
        for (const Sound& s : _soundsSource) {
            // Compares clips, not the stored clipId: that field keeps the identifier the source
            // was first made for and is not updated on reuse.
            if (!s.audioSource || s.audioSource->Clip() != c.TargetAudioClip()) continue;
            engine::Tweens::KillAll(*s.audioSource);  // its freeing call is not needed now
            s.audioSource->Stop();
            s.audioSource->SetClip(nullptr);
        }
    }
}

void AudioService::SetSwitches(bool musicOn, bool soundsOn) {
    _musicMute = !musicOn;
    _mute = !soundsOn;
    UpdateVolumeSounds();
}

void AudioService::UpdateVolumeSounds() {
    // Music may not have started yet; PlayMusic applies the stored flag when it does.
    if (_musicSource) _musicSource->SetMute(_musicMute);
    for (const Sound& s : _soundsSource)
        if (s.audioSource) s.audioSource->SetMute(_mute);
}

void AudioService::PlayMusic() {
    if (!_background) return;
    _musicSource = &GetGameObject().AddComponent<engine::AudioSource>();
    _musicSource->SetLoop(true);
    _musicSource->SetClip(_background);
    _musicSource->SetVolume(_backgroundVolume);
    _musicSource->SetMute(_musicMute);
    _musicSource->PlayFrom(musicCarriedTo);
}

}  // namespace game
