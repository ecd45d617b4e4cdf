/*
 * Checks sound from the file up: WAV and Ogg headers are parsed into clips, sources play a clip
 * through a silent backend, and the game's own sound files are measured. The parsing tests build
 * their files in memory, so that one header value can be spoiled at a time. The playback tests
 * share a fixture whose engine moves only when stepped, and compare what the source says with what
 * the backend holds for its voice. The last tests decode 16-bit samples from the shipped resources
 * and weigh their levels, using the volumes written in the game's scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_builder.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_runner.h"

using namespace engine;
using audiotest::MakeWav;
using audiotest::WavShape;

namespace {

// A file that a reader must refuse, and what its error must say.
struct Refused {
    // Shown only when the case fails, to tell which of the table's files it was.
    const char* name;
    std::string bytes;
    // A part of the expected message, looked for anywhere after the file's name, so the rest of
    // the wording is free to change.
    const char* problem;
};

// Each file is refused with an error that names it and says what is wrong.
void ExpectRefused(std::unique_ptr<AudioClip> (*read)(std::string, const std::string&),
                   const std::string& file, std::span<const Refused> cases) {
    // The failures recorded here are not fatal, so one wrong case does not hide those after it. An
    // exception of another type than ResourceError is not caught and ends the whole test as
    // failed.
    for (const Refused& c : cases) {
        try {
            read(c.bytes, file);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ResourceError& e) {
            const std::string message = e.what();
            // A search backwards from position 0 can match only at the very start, so this demands
            // that the message begins with the file's name, a colon and a space.
            EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST(AudioClipFile, LengthComesFromTheHeader) {
    struct Case {
        const char* name;
        WavShape shape;
        float seconds;
    };
    // The last two shapes guard the walk over chunks. RIFF pads a chunk of odd size to an even
    // offset, so a reader that forgets the pad byte misses the data chunk after it. An extensible
    // header is longer than the plain one and keeps the real sample format in its extension.
    const Case cases[] = {
        {"two seconds mono", {.rate = 44100, .seconds = 2.0}, 2.0f},
        {"stereo at 22050", {.rate = 22050, .channels = 2, .seconds = 1.0}, 1.0f},
        {"odd chunk before the data", {.seconds = 0.25, .oddChunkBeforeData = true}, 0.25f},
        {"extensible header", {.rate = 48000, .seconds = 0.5, .extensible = true}, 0.5f},
    };
    for (const Case& c : cases) {
        const auto clip = AudioClip::FromWav(MakeWav(c.shape), "x.wav");
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-5f) << c.name;
        // Compared with the shape and not with a literal, so that a case which leaves the channels
        // or the rate out is held to the builder's default.
        EXPECT_EQ(clip->Channels(), c.shape.channels) << c.name;
        EXPECT_EQ(clip->SampleRate(), c.shape.rate) << c.name;
    }
}

TEST(AudioClipFile, AFileThatIsNotAPlayableWavIsAnErrorNamingIt) {
    // The plain and the extensible float cases both expect "not PCM", so the format must be read
    // from the extension too. Cutting at 36 bytes keeps the 12 of the RIFF header and the 24 of a
    // plain format chunk, and so ends the file just where its data chunk would begin.
    const Refused cases[] = {
        {"empty", "", "not a WAV file"},
        {"text", "hello, this is not a sound at all", "not a WAV file"},
        {"8-bit", MakeWav({.bits = 8}), "8-bit"},
        {"float samples", MakeWav({.bits = 32, .format = 3}), "not PCM"},
        {"extensible float", MakeWav({.bits = 32, .format = 3, .extensible = true}), "not PCM"},
        {"three channels", MakeWav({.channels = 3}), "3 channels"},
        {"rate zero", MakeWav({.rate = 0}), "sample rate of 0"},
        {"no format", MakeWav({.formatChunk = false}), "no format chunk"},
        {"data past the end", MakeWav({.dataSizeChange = 2}), "past the end"},
        {"no data", MakeWav({}).substr(0, 36), "no data chunk"},
    };
    ExpectRefused(&AudioClip::FromWav, "Sounds/bad.wav", cases);
}

// One Ogg page holding one packet (checksum left at zero: the engine reads only the headers).
std::string OggPage(std::uint64_t granule, const std::string& packet) {
    // The explicit length keeps the two zero bytes after the mark, the version and the flags;
    // without it the string would end at the first zero.
    std::string page = std::string("OggS\0\0", 6);
    // The granule position takes eight bytes, lowest first. On a sound page of Vorbis it counts
    // the samples played by the end of that page.
    for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i) & 0xFF);
    page += std::string(12, '\0');  // serial number, sequence number, checksum
    // One segment, whose size is the next byte. A packet must therefore stay under 255 bytes, as
    // 255 would mean that it goes on in another segment; the longest one made here has 40.
    page += static_cast<char>(1);
    page += static_cast<char>(packet.size());
    page += packet;
    return page;
}

std::string VorbisHeader(int channels, std::uint32_t rate) {
    // Packet type 1, the codec's name and a version of four zero bytes come to 11 bytes. With the
    // channel count, the rate and 14 zeros for the fields not under test, the packet has the 30
    // bytes of a Vorbis identification header.
    std::string packet = std::string("\x01vorbis\0\0\0\0", 11);
    packet += static_cast<char>(channels);
    // Lowest byte first: 48000 is 0xBB80, so the bytes are 80 BB 00 00.
    for (int i = 0; i < 4; ++i) packet += static_cast<char>(rate >> (8 * i) & 0xFF);
    packet.append(14, '\0');
    return packet;
}

// The browser build's sounds are Ogg Vorbis: their length comes from the headers as a WAV's
// does, and anything else is refused with the file's name.
TEST(AudioClipFile, AnOggVorbisClipTakesItsLengthFromItsLastPage) {
    const std::string sound = std::string(40, 'x');
    // The last page ends at sample 12000, and 12000 / 48000 gives 0.25 seconds. The sound page
    // before it says 0, so a length taken from the first sound page would come out wrong.
    const auto clip = AudioClip::FromOgg(
        OggPage(0, VorbisHeader(2, 48000)) + OggPage(0, sound) + OggPage(12000, sound), "x.ogg");
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-6f);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 48000);
    // An Ogg clip offers no raw samples; what measures samples further down needs WAV clips.
    EXPECT_TRUE(clip->SampleBytes().empty());

    // The two bad headers are followed by a page of sound, so that they are refused for their own
    // fault and not for having no sound.
    const Refused cases[] = {
        {"a WAV file", MakeWav({}), "not an Ogg file"},
        {"Opus sound", OggPage(0, std::string("OpusHead").append(30, '\0')),
         "does not hold Vorbis"},
        {"headers alone", OggPage(0, VorbisHeader(1, 44100)), "no sound"},
        {"rate zero", OggPage(0, VorbisHeader(1, 0)) + OggPage(9, sound), "sample rate of 0"},
        {"six channels", OggPage(0, VorbisHeader(6, 44100)) + OggPage(9, sound), "6 channels"},
    };
    ExpectRefused(&AudioClip::FromOgg, "Sounds/bad.ogg", cases);
}

class AudioTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and the backend and the clip are
    // both found through the runner, so the runner must stay declared first. The cast relies on a
    // headless runner having a headless backend.
    AudioTest()
        : runner(Options()),
          backend(static_cast<platform::HeadlessAudioBackend&>(
              *runner.GetEngine().GetSystem<AudioSystem>()->Backend())),
          clip(*runner.GetEngine().Resources().Load<AudioClip>("Sounds/two_seconds")) {}
    // Static because it is called while the fixture's members are still being built.
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/audio";
        // Twenty frames a second: StepSeconds(0.2f) is four frames, and times are only as fine as
        // 0.05 seconds.
        o.frameTime = 0.05f;
        return o;
    }
    // Each call makes a new object with its own source, while the clip is shared by all of them.
    AudioSource& NewSource() {
        auto& source = runner.GetEngine().CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetClip(&clip);
        return source;
    }
    platform::HeadlessRunner runner;
    platform::HeadlessAudioBackend& backend;
    const AudioClip& clip;
};

TEST_F(AudioTest, ClipsLoadFromTheStoreAndABrokenOneNamesItsFile) {
    EXPECT_NEAR(clip.Length(), 2.0f, 1e-6f);
    try {
        // Asked for without an extension, yet the error must name the file with it, as that is
        // what someone has to go and mend.
        runner.GetEngine().Resources().Load("Sounds/truncated");
        ADD_FAILURE() << "a truncated clip loaded";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("truncated.wav"), std::string::npos) << e.what();
    }
}

TEST_F(AudioTest, ASoundPlaysForItsLengthInRealTimeWhateverTheTimeScale) {
    // At double speed a two-second clip timed by the game's clock would be over after one second.
    // Still playing at 1.9 and quiet at 2.1 shows that the scale is left out.
    runner.GetEngine().Time().timeScale = 2.0f;
    AudioSource& source = NewSource();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(backend.IsSounding(source.Voice()));
    runner.StepSeconds(1.9f);
    EXPECT_TRUE(source.IsPlaying());
    runner.StepSeconds(0.2f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(backend.IsSounding(source.Voice()));
    // Emptying the clip does not cut a sound, and a source with no clip plays nothing.
    source.Play();
    source.SetClip(nullptr);
    EXPECT_TRUE(source.IsPlaying());
    // Play ends the sound before it even when there is no clip to start, so the source falls
    // silent here.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ALoopingSoundPlaysUntilStopped) {
    AudioSource& source = NewSource();
    source.SetLoop(true);
    source.Play();
    runner.StepSeconds(10.0f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(backend.IsSounding(source.Voice()));
    // Taken before Stop, so that the backend is asked about the sound that was playing whatever
    // the source holds afterwards.
    const VoiceId voice = source.Voice();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(backend.IsSounding(voice));
}

TEST_F(AudioTest, ASoundStartedPartwayPlaysTheRestOfItsClip) {
    AudioSource& source = NewSource();  // two seconds long
    source.PlayFrom(1.5f);
    ASSERT_NE(backend.Find(source.Voice()), nullptr);
    EXPECT_FLOAT_EQ(backend.Find(source.Voice())->startAt, 1.5f);
    // Half a second is left of the clip: it is heard at 0.4 and over at 0.6.
    runner.StepSeconds(0.4f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(backend.IsSounding(source.Voice()));
    runner.StepSeconds(0.2f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(backend.IsSounding(source.Voice()));
    // A loop goes round from where it starts, a start past its end wrapped (the music takes
    // up where the last scene left it), and tells where it stands; a single sound's start at
    // or past the end is no sound.
    source.SetLoop(true);
    // 3.5 wraps round the two-second clip to 1.5. One second later it stands at 2.5, which is 0.5
    // in the next round; the tolerance of 0.06 there allows for one frame.
    source.PlayFrom(3.5f);
    ASSERT_NE(backend.Find(source.Voice()), nullptr);
    EXPECT_FLOAT_EQ(backend.Find(source.Voice())->startAt, 1.5f);
    EXPECT_NEAR(source.Time(), 1.5f, 1e-4f);
    runner.StepSeconds(1.0f);
    EXPECT_NEAR(source.Time(), 0.5f, 0.06f);  // round to its beginning
    EXPECT_TRUE(backend.IsSounding(source.Voice()));
    source.Stop();
    EXPECT_EQ(source.Time(), 0.0f);
    source.SetLoop(false);
    // Without the loop 5.0 is not wrapped to 1.0: no voice is taken and the source does not count
    // as playing.
    source.PlayFrom(5.0f);
    EXPECT_FALSE(source.Voice());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteReachASoundThatIsPlaying) {
    AudioSource& source = NewSource();
    source.SetVolume(0.5f);
    source.Play();
    const VoiceId voice = source.Voice();
    ASSERT_NE(backend.Find(voice), nullptr);
    EXPECT_FLOAT_EQ(backend.Find(voice)->volume, 0.5f);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(backend.Find(voice)->volume, 0.0f);
    EXPECT_TRUE(source.IsPlaying());  // muted, still playing
    // A volume set while muted stays unheard but is remembered, and lifting the mute brings out
    // 0.8 and not the 0.5 from before.
    source.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(backend.Find(voice)->volume, 0.0f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend.Find(voice)->volume, 0.8f);
    // Volumes above 1 are held at 1 on their way to the backend.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(backend.Find(voice)->volume, 1.0f);
    // Playing again cuts the sound before.
    source.Play();
    // The old voice id must not come to mean the new sound: it reads as silent while one sound is
    // playing.
    EXPECT_FALSE(backend.IsSounding(voice));
    EXPECT_EQ(backend.SoundingCount(), 1);
}

TEST_F(AudioTest, ADestroyedOrDisabledSourceStopsItsSound) {
    AudioSource& kept = NewSource();
    AudioSource& destroyed = NewSource();
    AudioSource& disabled = NewSource();
    for (AudioSource* s : {&kept, &destroyed, &disabled}) {
        s->SetLoop(true);
        s->Play();
    }
    // Read while the source still exists; the reference is not used after Destroy.
    const VoiceId destroyedVoice = destroyed.Voice();
    runner.GetEngine().Destroy(destroyed.GetGameObject());
    disabled.SetEnabled(false);
    EXPECT_FALSE(disabled.IsPlaying());
    disabled.Play();  // a disabled source stays quiet
    EXPECT_FALSE(disabled.IsPlaying());
    // The destroyed source is judged only after a frame has run, whereas the disabled one must be
    // quiet at once.
    runner.Step();
    EXPECT_FALSE(backend.IsSounding(destroyedVoice));
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_EQ(backend.SoundingCount(), 1);
}

TEST_F(AudioTest, ASourceThatPlaysOutLetsASingleSoundFinishAfterItIsGone) {
    AudioSource& once = NewSource();
    AudioSource& looped = NewSource();
    AudioSource& disabled = NewSource();
    looped.SetLoop(true);
    for (AudioSource* s : {&once, &looped, &disabled}) {
        s->SetPlayOut(true);
        s->Play();
    }
    // The voices are noted first, since two of the sources are gone by the time their sounds are
    // checked.
    const VoiceId onceVoice = once.Voice(), loopedVoice = looped.Voice();
    const VoiceId disabledVoice = disabled.Voice();
    runner.StepSeconds(0.5f);
    runner.GetEngine().Destroy(once.GetGameObject());
    runner.GetEngine().Destroy(looped.GetGameObject());
    disabled.SetEnabled(false);
    EXPECT_FALSE(disabled.IsPlaying());  // the source itself is done with it
    runner.Step();
    EXPECT_TRUE(backend.IsSounding(onceVoice));
    EXPECT_TRUE(backend.IsSounding(disabledVoice));
    EXPECT_FALSE(backend.IsSounding(loopedVoice));  // a loop would never end: it stops
    // With the 0.5 seconds and the single frame before, this comes to 2.05 seconds, just past the
    // end of the clip.
    runner.StepSeconds(1.5f);
    EXPECT_FALSE(backend.IsSounding(onceVoice));  // heard to its end, and no longer
    EXPECT_EQ(backend.SoundingCount(), 0);
}

TEST_F(AudioTest, ASourceFromAFileTakesItsFieldsAndCanPlayOnAwake) {
    Engine& e = runner.GetEngine();
    auto* speaker = e.Resources().Load<Template>("Templates/Speaker");
    ASSERT_NE(speaker, nullptr);
    // The inspectable copy of a template stays silent.
    AudioSource* inert = e.Prototype(*speaker).GetComponent<AudioSource>();
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->IsPlaying());
    EXPECT_EQ(backend.SoundingCount(), 0);

    AudioSource& source = *e.Instantiate(*speaker).GetComponent<AudioSource>();
    // The same address, not merely an equal clip: the store hands out one object for a path.
    EXPECT_EQ(source.Clip(), &clip);
    EXPECT_TRUE(source.Loop());
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_NE(backend.Find(source.Voice()), nullptr);
    EXPECT_FLOAT_EQ(backend.Find(source.Voice())->volume, 0.5f);
}

TEST_F(AudioTest, EveryVoiceBusyLeavesTheSoundUnheardButTimed) {
    // Takes every voice the backend has, so the next source finds none free.
    for (int i = 0; i < platform::HeadlessAudioBackend::VoiceLimit; ++i) NewSource().Play();
    AudioSource& extra = NewSource();
    extra.Play();
    EXPECT_FALSE(extra.Voice());
    EXPECT_TRUE(extra.IsPlaying());
    // Past the two seconds of all the clips, so the voices are free again and the new source below
    // gets one.
    runner.StepSeconds(2.1f);
    EXPECT_FALSE(extra.IsPlaying());
    EXPECT_EQ(backend.SoundingCount(), 0);
    NewSource().Play();
    EXPECT_EQ(backend.SoundingCount(), 1);
}

}  // namespace

namespace {

// Every clip the game plays is in the store, is short, and is clearly heard.
TEST(GameSounds, EveryClipLoadsShortAndAudible) {
    platform::HeadlessRunner runner({.resourcesRoot = SKYLOCK_RESOURCES_DIR});
    const char* names[] = {"button",
                           "coins",
                           "level_done",
                           "merge",
                           "ranged_attack",
                           "unit_placement",
                           "close_attack_1",
                           "close_attack_2",
                           "close_attack_3",
                           "ranged_attack_2",
                           "range_attachment_attack",
                           "start_round",
                           "lose",
                           "reload",
                           "lock"};
    // The opening samples of each clip; a set drops repeats, so it ends up smaller than the list
    // of names if two clips start with the same bytes.
    std::set<std::string> openings;
    for (const char* name : names) {
        const std::string path = std::string("Sounds/") + name;
        const auto* clip = runner.GetEngine().Resources().Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->SampleRate(), 44100) << path;
        EXPECT_EQ(clip->Channels(), 1) << path;
        EXPECT_GE(clip->Length(), 0.1f) << path;
        EXPECT_LE(clip->Length(), 1.5f) << path;
        // For 16-bit mono at 44100 this is the tighter limit: 100 KiB hold about 1.16 seconds.
        EXPECT_LT(clip->Bytes().size(), 100u * 1024u) << path;
        const std::string_view samples = clip->SampleBytes();
        int peak = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            // Each byte goes through unsigned char, or a low byte of 0x80 and above would be
            // sign-extended and spoil the high one. The cast to 16 bits then restores the sign: 00
            // 80 becomes -32768.
            const int v =
                static_cast<std::int16_t>(static_cast<unsigned char>(samples[i]) |
                                          static_cast<unsigned char>(samples[i + 1]) << 8);
            // The value is held in an int, so the magnitude of -32768 fits.
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_GT(peak, 32767 / 3) << path;
        // Skips the 44 bytes of a plain WAV header, which could differ by length alone, and takes
        // 2000 samples, about 45 milliseconds.
        openings.insert(clip->Bytes().substr(44, 4000));
    }
    EXPECT_EQ(openings.size(), std::size(names)) << "two clips begin alike";
}

// Samples of a 16-bit mono clip, from -1 to 1.
std::vector<double> Samples(const AudioClip& clip) {
    const std::string_view bytes = clip.SampleBytes();
    std::vector<double> out;
    // Stopping one short of the end leaves out an odd last byte. Dividing by 32768 maps -32768 to
    // exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8) /
                      32768.0);
    return out;
}

double Rms(const std::vector<double>& s, size_t from, size_t count) {
    // The sum stops at the end of the samples but is still divided by the full count, so a stretch
    // reaching past the end would read too quiet. Callers keep it inside, and the count must not
    // be zero.
    double sum = 0.0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// The scene's volume for a clip: its row in the audio service's table, or the music's own.
float SceneVolume(const std::string& path) {
    std::ifstream in(SKYLOCK_RESOURCES_DIR "/Scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& object : scene["objects"])
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "AudioService") {
                // A clip that is listed without a volume plays at full volume, 1.
                if (c.value("_background", "") == path) return c.value("_backgroundVolume", 1.0f);
                for (const auto& row : c["clips"])
                    if (row.value("targetAudioClip", "") == path) return row.value("volume", 1.0f);
            }
    // A clip the scene does not mention gets a negative volume, which makes its level negative and
    // fails the comparisons of levels below instead of passing unnoticed.
    return -1.0f;
}

// The music plays a minute before it repeats (no stretch of it comes back within the piece),
// joins itself without a click, and at its volume in the scene stays well under the explosions
// and the lock cue, so that they are heard clearly over it.
TEST(GameSounds, TheMusicLoopsSeamlesslyUnderTheEffects) {
    platform::HeadlessRunner runner({.resourcesRoot = SKYLOCK_RESOURCES_DIR});
    engine::ResourceStore& store = runner.GetEngine().Resources();
    const auto* music = store.Load<AudioClip>("Sounds/music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Channels(), 1);
    EXPECT_GE(music->Length(), 60.0f);
    EXPECT_LE(music->Length(), 90.0f);
    EXPECT_LT(music->Bytes().size(), 4u * 1024u * 1024u);
    const std::vector<double> m = Samples(*music);
    ASSERT_GT(m.size(), 2u);
    // The last sample is followed by the first when the loop goes round, so a jump between them
    // would be heard as a click. The limit is 2% of full scale.
    EXPECT_LT(std::abs(m.back() - m.front()), 0.02) << "a step where the loop joins";
    // Every two 8-second stretches on the beat differ by a good part of the music's level.
    const size_t stretch = static_cast<size_t>(music->SampleRate()) * 8;
    const double level = Rms(m, 0, m.size());
    // Starts are two seconds apart, so stretches that overlap are compared too and short repeats
    // are caught. A piece of 60 seconds has 27 starts and so 351 pairs. The same stretch twice
    // would give a difference of 0, while unrelated ones of equal level give about 1.4 times that
    // level.
    for (size_t a = 0; a + stretch <= m.size(); a += stretch / 4)
        for (size_t b = a + stretch / 4; b + stretch <= m.size(); b += stretch / 4) {
            double difference = 0.0;
            for (size_t i = 0; i < stretch; ++i)
                difference += (m[a + i] - m[b + i]) * (m[a + i] - m[b + i]);
            EXPECT_GT(std::sqrt(difference / static_cast<double>(stretch)), 0.25 * level)
                << "the music at " << a / music->SampleRate() << " s comes back at "
                << b / music->SampleRate() << " s";
        }
    const double musicLevel = Rms(m, 0, m.size()) * SceneVolume("Sounds/music");
    // Silent music, or music missing from the scene, would let every effect pass the comparison
    // below.
    ASSERT_GT(musicLevel, 0.0);
    for (const char* effect : {"close_attack_1", "close_attack_2", "close_attack_3", "lock"}) {
        const std::string path = std::string("Sounds/") + effect;
        const AudioClip& clip = *store.Load<AudioClip>(path);
        const std::vector<double> e = Samples(clip);
        // The effect's loudest tenth of a second, as the scene plays it.
        const size_t window = static_cast<size_t>(clip.SampleRate() / 10);
        double loudest = 0.0;
        for (size_t at = 0; at + window <= e.size(); at += window / 4)
            loudest = std::max(loudest, Rms(e, at, window));
        // The effect's peak stretch is set against the average of the whole piece, both at their
        // scene volumes; twice the amplitude is 6 dB.
        EXPECT_GT(loudest * SceneVolume(path), 2.0 * musicLevel) << path;  // 6 dB and more
    }
}

}  // namespace
