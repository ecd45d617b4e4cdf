/*
 * Works out from the clock which voices would still be heard. Play stamps a slot with the current
 * unscaled time, and nothing marks a sound as finished: each later question compares the stamp
 * with the clock. Calls that take a voice go through SlotOf, which turns away ids whose sound has
 * ended.
 */
#include "platform/headless/headless_audio.h"

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "platform/headless/headless_backends.h"

namespace platform {

// A 3 s clip started 1 s in sounds for 2 s; a looping one sounds until stopped. The length is read
// through the kept pointer, so the clip must stay alive while its slot refers to it.
bool HeadlessAudioBackend::Sounding(const Slot& slot) const {
    if (slot.stopped || !slot.state.clip) return false;
    return slot.state.loop ||
           _time.unscaledTime - slot.startedAt < slot.state.clip->Length() - slot.state.startAt;
}

int HeadlessAudioBackend::SlotOf(engine::VoiceId voice) const {
    const long long index = voice.Slot();
    if (index < 0 || index >= VoiceLimit) return -1;
    const Slot& slot = _slots[index];
    if (slot.generation != voice.Generation() || !Sounding(slot)) return -1;
    return static_cast<int>(index);
}

engine::VoiceId HeadlessAudioBackend::Play(const engine::AudioClip& clip, float volume, bool loop,
                                           float startAt) {
    for (int i = 0; i < VoiceLimit; ++i) {
        Slot& slot = _slots[i];
        if (Sounding(slot)) continue;
        slot.state = {&clip, volume, loop, startAt};
        slot.stopped = false;
        slot.startedAt = _time.unscaledTime;
        // An id from the slot's earlier sound no longer matches, so it cannot stop or change the
        // new one.
        ++slot.generation;
        return engine::VoiceId::Of(i, slot.generation);
    }
    // With all 32 voices busy the new sound is dropped; none is cut short.
    return {};
}

void HeadlessAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    if (const int i = SlotOf(voice); i >= 0) _slots[i].state.volume = volume;
}

void HeadlessAudioBackend::Stop(engine::VoiceId voice) {
    if (const int i = SlotOf(voice); i >= 0) _slots[i].stopped = true;
}

bool HeadlessAudioBackend::IsSounding(engine::VoiceId voice) const {
    return SlotOf(voice) >= 0;
}

const HeadlessAudioBackend::VoiceState* HeadlessAudioBackend::Find(engine::VoiceId voice) const {
    const int i = SlotOf(voice);
    return i >= 0 ? &_slots[i].state : nullptr;
}

int HeadlessAudioBackend::SoundingCount() const {
    int n = 0;
    for (const Slot& slot : _slots) n += Sounding(slot) ? 1 : 0;
    return n;
}

void InstallHeadlessAudio(engine::Engine& engine) {
    if (auto* audio = engine.GetSystem<engine::AudioSystem>())
        audio->SetBackend(std::make_unique<HeadlessAudioBackend>(engine.Time()));
}

}  // namespace platform
