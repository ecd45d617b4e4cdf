// Writes the game's sound effects as WAV files (16-bit mono, 44.1 kHz), each synthesised
// from oscillators, noise and envelopes, and its looping music track (16-bit mono, 22.05 kHz).
// Usage: make_sounds <output folder>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

using Signal = std::vector<double>;

Signal Silence(double seconds) {
    return Signal(static_cast<size_t>(seconds * Rate), 0.0);
}

// Deterministic noise, so that every run writes the same files.
class Noise {
public:
    double Next() {
        _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(_state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t _state = 0x5EED;
};

enum class Wave { Sine, Square, Saw, Triangle };

double Shape(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * Pi * p);
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }
    return 0.0;
}

// A tone whose frequency glides exponentially from `from` to `to` Hz over its length.
Signal Tone(Wave wave, double seconds, double from, double to) {
    Signal s = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        phase += from * std::pow(to / from, t) / Rate;
        s[i] = Shape(wave, phase);
    }
    return s;
}

// Noise through a one-pole low-pass filter whose cutoff glides from `from` to `to` Hz.
Signal FilteredNoise(double seconds, double from, double to, Noise& noise) {
    Signal s = Silence(seconds);
    double y = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        const double cutoff = from * std::pow(to / from, t);
        const double a = 1.0 - std::exp(-2.0 * Pi * cutoff / Rate);
        y += a * (noise.Next() - y);
        s[i] = y;
    }
    return s;
}

// Attack in `attack` seconds, then an exponential fall to about -60 dB by the end.
void Envelope(Signal& s, double attack, double decayPower = 1.0) {
    const size_t a = std::max<size_t>(1, static_cast<size_t>(attack * Rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        const double rise = i < a ? static_cast<double>(i) / a : 1.0;
        s[i] *= rise * std::exp(-6.9 * std::pow(t, decayPower));
    }
}

void Tremolo(Signal& s, double hz, double depth) {
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= 1.0 - depth * 0.5 * (1.0 + std::sin(2 * Pi * hz * i / Rate));
}

// Adds `part` into `into` starting `at` seconds, growing `into` as needed.
void Mix(Signal& into, const Signal& part, double at, double gain = 1.0) {
    const size_t start = static_cast<size_t>(at * Rate);
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); ++i) into[start + i] += gain * part[i];
}

Signal Note(Wave wave, double seconds, double hz, double attack = 0.005, double decayPower = 1.0) {
    Signal s = Tone(wave, seconds, hz, hz);
    Envelope(s, attack, decayPower);
    return s;
}

double Hz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// --- the sounds ---

Signal Button() {
    Noise noise;
    Signal s = Note(Wave::Sine, 0.12, 1400, 0.001);
    Signal tick = FilteredNoise(0.02, 6000, 2000, noise);
    Envelope(tick, 0.0005);
    Mix(s, tick, 0.0, 0.6);
    return s;
}

Signal Coins() {
    Signal s;
    Mix(s, Note(Wave::Square, 0.12, Hz(14), 0.002), 0.0, 0.5);   // B5
    Mix(s, Note(Wave::Square, 0.45, Hz(19), 0.002), 0.08, 0.5);  // E6
    Mix(s, Note(Wave::Sine, 0.45, Hz(31), 0.002), 0.08, 0.3);    // E7 shimmer
    return s;
}

Signal LevelDone() {
    Signal s;
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.6 : 0.16;
        Signal n = Note(Wave::Saw, length, Hz(steps[i]), 0.01, i == 3 ? 2.0 : 1.0);
        Mix(n, Note(Wave::Square, length, Hz(steps[i] - 12), 0.01, i == 3 ? 2.0 : 1.0), 0.0, 0.4);
        if (i == 3) Tremolo(n, 6.0, 0.25);
        Mix(s, n, 0.14 * i, 0.5);
    }
    return s;
}

Signal MergePop() {
    Signal s = Tone(Wave::Sine, 0.18, 700, 140);
    Envelope(s, 0.002, 0.7);
    Signal overtone = Tone(Wave::Triangle, 0.06, 1400, 500);
    Envelope(overtone, 0.001);
    Mix(s, overtone, 0.0, 0.4);
    return s;
}

Signal RangedAttack() {
    Signal s = Tone(Wave::Saw, 0.3, 1800, 180);
    Envelope(s, 0.003, 0.8);
    return s;
}

Signal UnitPlacement() {
    Noise noise;
    Signal s = Tone(Wave::Sine, 0.25, 130, 45);
    Envelope(s, 0.002, 0.6);
    Signal hit = FilteredNoise(0.05, 3000, 400, noise);
    Envelope(hit, 0.001);
    Mix(s, hit, 0.0, 0.7);
    return s;
}

// An explosion: a noise burst whose brightness falls, over a low rumble.
Signal CloseAttack(double seconds, double brightness, double rumbleHz, std::uint64_t seed) {
    Noise noise;
    for (std::uint64_t i = 0; i < seed; ++i) noise.Next();
    Signal s = FilteredNoise(seconds, brightness, 150, noise);
    Envelope(s, 0.003, 0.55);
    Signal rumble = Tone(Wave::Sine, seconds, rumbleHz, rumbleHz * 0.5);
    Envelope(rumble, 0.005, 0.7);
    Mix(s, rumble, 0.0, 0.6);
    return s;
}

Signal RangedAttack2() {
    Signal s = Tone(Wave::Square, 0.35, 700, 2400);
    Tremolo(s, 30.0, 0.6);
    Envelope(s, 0.004, 1.2);
    return s;
}

Signal RangeAttachmentAttack() {
    Signal s;
    for (int i = 0; i < 3; ++i) {
        Signal zap = Tone(Wave::Saw, 0.14, 2600 - 400 * i, 400);
        Envelope(zap, 0.002);
        Mix(s, zap, 0.11 * i, 0.7);
    }
    return s;
}

Signal StartRound() {
    Signal s;
    Signal low = Note(Wave::Triangle, 0.22, Hz(-2), 0.01);  // G4
    Mix(low, Note(Wave::Saw, 0.22, Hz(-2), 0.01), 0.0, 0.3);
    Signal high = Note(Wave::Triangle, 0.45, Hz(3), 0.01, 1.8);  // C5
    Mix(high, Note(Wave::Saw, 0.45, Hz(3), 0.01, 1.8), 0.0, 0.3);
    Mix(s, low, 0.0);
    Mix(s, high, 0.2);
    return s;
}

Signal Lose() {
    Signal s;
    const int steps[] = {-2, -3, -4};  // G4, F#4, F4
    for (int i = 0; i < 3; ++i) {
        const double length = i == 2 ? 0.55 : 0.22;
        Signal n = Tone(Wave::Square, length, Hz(steps[i]), Hz(steps[i]) * (i == 2 ? 0.8 : 0.97));
        Envelope(n, 0.01, i == 2 ? 1.5 : 1.0);
        if (i == 2) Tremolo(n, 5.0, 0.3);
        Mix(s, n, 0.24 * i, 0.5);
    }
    return s;
}

Signal Reload() {
    Noise noise;
    Signal s;
    for (int i = 0; i < 2; ++i) {
        Signal click = FilteredNoise(0.04, 8000, 2500, noise);
        Envelope(click, 0.0005);
        Signal ring = Note(Wave::Sine, 0.16, i == 0 ? 2100 : 3200, 0.001, 0.6);
        Mix(click, ring, 0.0, 0.4);
        Mix(s, click, 0.18 * i);
    }
    Signal slide = FilteredNoise(0.1, 1500, 3000, noise);
    Envelope(slide, 0.03, 0.5);
    Mix(s, slide, 0.05, 0.3);
    return s;
}

// The lock: a beeping tone that climbs and quickens over the 0.4 s the crosshair must rest
// on a target, growing louder towards the hit. Bright and tonal, unlike the noisy explosions.
// It is drawn from formulas of time at any `rate` (AliasLevel renders it finer to measure it):
// a triangle and a quiet square made of their harmonics below LockBand only, each faded out as
// the glide brings it near, and beeps with rounded edges, so nothing folds back from above the
// band. Phases are integrated exactly, so every rate draws the same sound.
constexpr double LockSeconds = 0.4;
constexpr double LockBand = 17000.0;

Signal LockAt(int rate) {
    constexpr double From = 520.0, Rise = 3.0;  // the triangle glides 520 to 1,560 Hz
    Signal s(static_cast<size_t>(LockSeconds * Rate) * static_cast<size_t>(rate / Rate));
    const double glide = From * LockSeconds / std::log(Rise);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate, u = t / LockSeconds;
        const double hz = From * std::pow(Rise, u);
        const double phase = glide * (std::pow(Rise, u) - 1.0);  // cycles of the triangle
        double v = 0.0;
        for (int k = 1; k * hz < LockBand; k += 2) {
            // Each harmonic fades over the last 2 kHz below the band as the glide nears it.
            const double fade = std::min(1.0, (LockBand - k * hz) / 2000.0);
            const double sign = (k / 2) % 2 ? -1.0 : 1.0;
            v += fade * sign * 8.0 / (Pi * Pi * k * k) * std::sin(2 * Pi * k * phase);
            if (2 * k * hz < LockBand) {
                const double squareFade = std::min(1.0, (LockBand - 2 * k * hz) / 2000.0);
                v += 0.12 * squareFade * 4.0 / (Pi * k) * std::sin(2 * Pi * k * 2 * phase);
            }
        }
        // The beeps quicken from 14 to 40 a second; their edges take about a millisecond.
        const double beepPhase = 14.0 * t + 13.0 * t * t / LockSeconds;
        const double on = 0.5 + 0.5 * std::tanh(6.0 * std::sin(2 * Pi * beepPhase));
        s[i] = v * (0.35 + 0.65 * on) * (0.45 + 0.55 * u);
    }
    return s;
}

Signal Lock() {
    return LockAt(Rate);
}

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * Pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> a0 = a[i + k], a1 = a[i + k + len / 2] * wk;
                a[i + k] = a0 + a1;
                a[i + k + len / 2] = a0 - a1;
            }
        }
    }
}

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) sum += term *= (x / (2 * k)) * (x / (2 * k));
    return sum;
}

// How loud the aliasing of a sound drawn by `render(rate)` is: the sound at 44.1 kHz against
// the same formulas drawn 32 times finer, low-passed (a Kaiser-windowed sinc, flat to 20.5 kHz
// and 100 dB down from 21.5 kHz) and taken back to 44.1 kHz, where nothing above the band can
// fold. The difference is the aliasing: its loudest component below 20 kHz, in Hann-windowed
// frames of 4,096 samples, in dB against full scale, with the sound scaled as Encode writes it.
template <class Render>
double AliasLevel(Render render, double peakLevel = 0.8) {
    constexpr int Over = 32, Half = 4600;
    const Signal plain = render(Rate);
    const Signal fine = render(Rate * Over);
    const double cutoff = 21000.0 / (Rate * Over), beta = 10.0;
    std::vector<double> taps(2 * Half + 1);
    double tapSum = 0;
    for (int k = -Half; k <= Half; ++k) {
        const double x = static_cast<double>(k) / Half;
        const double sinc = k == 0 ? 2 * cutoff : std::sin(2 * Pi * cutoff * k) / (Pi * k);
        tapSum += taps[k + Half] = sinc * BesselI0(beta * std::sqrt(1 - x * x)) / BesselI0(beta);
    }
    double peak = 0;
    for (double v : plain) peak = std::max(peak, std::abs(v));
    constexpr size_t Frame = 4096;
    Signal residual(Frame / 2, 0.0);  // frames centred on the first samples too
    for (size_t i = 0; i < plain.size(); ++i) {
        double y = 0;
        const long long centre = static_cast<long long>(i) * Over;
        for (int k = -Half; k <= Half; ++k) {
            const long long j = centre + k;
            if (j >= 0 && j < static_cast<long long>(fine.size()))
                y += taps[k + Half] * fine[static_cast<size_t>(j)];
        }
        residual.push_back((plain[i] - y / tapSum) * peakLevel / peak);
    }
    residual.resize(residual.size() + Frame, 0.0);
    std::vector<double> window(Frame);
    double windowSum = 0;
    for (size_t i = 0; i < Frame; ++i)
        windowSum += window[i] = 0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(i) / Frame);
    double loudest = 0;
    std::vector<std::complex<double>> bins(Frame);
    for (size_t start = 0; start + Frame <= residual.size(); start += Frame / 4) {
        for (size_t i = 0; i < Frame; ++i) bins[i] = residual[start + i] * window[i];
        Fft(bins);
        for (size_t b = 1; b * Rate < 20000 * Frame; ++b)
            loudest = std::max(loudest, 2 * std::abs(bins[b]) / windowSum);
    }
    return 20 * std::log10(std::max(loudest, 1e-12));
}

// The tick of each of the countdown's last five seconds: a short, dry wooden knock with a
// clear pitch, heard over the music and unlike the lock's beeps.
Signal Tick() {
    Noise noise;
    Signal s = Note(Wave::Sine, 0.07, 1750, 0.0008, 0.6);
    Mix(s, Note(Wave::Triangle, 0.05, 880, 0.0008, 0.5), 0.0, 0.5);
    Signal knock = FilteredNoise(0.015, 5000, 1500, noise);
    Envelope(knock, 0.0003);
    Mix(s, knock, 0.0, 0.5);
    return s;
}

// --- the music ---

// Adds `part` into the loop `into` at `at` seconds, wrapping past the end to the start, so a
// note that rings over the loop's end is heard again at its beginning.
void MixLooped(Signal& into, const Signal& part, double at, double gain) {
    const size_t start = static_cast<size_t>(at * Rate);
    for (size_t i = 0; i < part.size(); ++i) into[(start + i) % into.size()] += gain * part[i];
}

// The music: a calm piece in A minor at 120 beats a minute, 64 s before it repeats, made of
// eight four-bar sections (below) that share their voices: a soft triangle bass on the beats,
// a sine arpeggio in eighths, a slow pad, and in some sections a quiet hi-hat, a soft kick and
// a triangle lead. It stays in the middle and low range and well under the effects, which keep
// the bright highs; the last section turns back to the first, so the piece joins itself.
constexpr double MusicBeat = 0.5;
constexpr int Rest = -100;  // no note

// A chord: the bass root, then three notes (semitones from A4).
struct Chord {
    int root;
    int notes[3];
};
constexpr Chord Am{-24, {0, 3, 7}}, F{-28, {-4, 0, 3}}, C{-21, {-9, -5, -2}}, G{-26, {-10, -7, -2}},
    Dm{-31, {-7, -4, 0}}, Em{-29, {-5, -2, 2}}, E{-29, {-5, -1, 2}};

struct Section {
    Chord chords[4];  // one a bar
    int arpeggio[8];  // the chord's note (1 to 3, 0 a rest) of each eighth; an octave up from 4
    int lead[16];     // a quarter note each beat, Rest where it is silent
    bool hat, kick;
};

constexpr Section NoLead(Chord a, Chord b, Chord c, Chord d, std::initializer_list<int> arp,
                         bool hat, bool kick) {
    Section s{{a, b, c, d}, {}, {}, hat, kick};
    int i = 0;
    for (int n : arp) s.arpeggio[i++] = n;
    for (int& n : s.lead) n = Rest;
    return s;
}

constexpr Section WithLead(Section s, std::initializer_list<int> lead) {
    int i = 0;
    for (int n : lead) s.lead[i++] = n;
    return s;
}

constexpr int R = Rest;
const Section MusicSections[] = {
    NoLead(Am, F, C, G, {1, 2, 3, 2, 1, 2, 3, 2}, true, false),
    WithLead(NoLead(Am, F, C, G, {1, 2, 3, 2, 1, 2, 3, 2}, true, true),
             {7, R, 5, 3, 0, R, 3, 5, 7, R, 10, 7, 5, R, 2, R}),
    WithLead(NoLead(Dm, Am, E, Am, {1, 3, 2, 3, 1, 3, 2, 3}, true, false),
             {5, R, 8, 7, 3, R, 0, R, 2, -1, 2, 5, 0, R, R, R}),
    NoLead(F, G, Em, Am, {1, 0, 3, 0, 2, 0, 3, 0}, false, false),
    WithLead(NoLead(Am, F, C, G, {3, 2, 1, 2, 3, 2, 1, 2}, true, true),
             {12, 10, 7, R, 8, R, 7, 3, 3, 5, 7, 10, 7, R, 5, R}),
    NoLead(Dm, Am, E, Am, {1, 3, 2, 3, 1, 3, 2, 3}, true, true),
    WithLead(NoLead(F, G, Em, Am, {1, 2, 3, 2, 1, 2, 3, 2}, true, false),
             {3, R, 0, R, 2, R, 5, R, 7, R, 2, R, 0, R, R, R}),
    NoLead(Am, F, G, E, {3, 2, 1, 2, 3, 2, 1, 2}, true, true),
};

// One section's voices into the piece at `t0` seconds.
void MixSection(Signal& s, const Section& section, double t0, Noise& noise) {
    for (int bar = 0; bar < 4; ++bar) {
        const double b0 = t0 + bar * 4 * MusicBeat;
        const Chord& c = section.chords[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const int root = c.root + (beat == 2 ? 12 : 0);
            MixLooped(s, Note(Wave::Triangle, MusicBeat * 0.9, Hz(root), 0.01, 0.8),
                      b0 + beat * MusicBeat, 0.55);
            if (section.kick && beat % 2 == 0) {
                Signal kick = Tone(Wave::Sine, 0.18, 110, 45);
                Envelope(kick, 0.002, 0.7);
                MixLooped(s, kick, b0 + beat * MusicBeat, 0.35);
            }
            const int lead = section.lead[bar * 4 + beat];
            if (lead != Rest) {
                Signal note = Note(Wave::Triangle, MusicBeat * 1.6, Hz(lead), 0.02, 1.2);
                Tremolo(note, 5.0, 0.15);
                MixLooped(s, note, b0 + beat * MusicBeat, 0.16);
            }
        }
        for (int e = 0; e < 8; ++e) {
            const int which = section.arpeggio[e];
            if (which == 0) continue;
            const int note = c.notes[which - 1] + (e >= 4 ? 12 : 0);
            MixLooped(s, Note(Wave::Sine, MusicBeat * 0.9, Hz(note), 0.004, 1.4),
                      b0 + e * MusicBeat * 0.5, 0.22);
        }
        for (int note : c.notes) {
            Signal pad = Tone(Wave::Triangle, 4 * MusicBeat, Hz(note - 12), Hz(note - 12));
            for (size_t i = 0; i < pad.size(); ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(pad.size());
                pad[i] *= std::sin(Pi * t);  // swells in and out over the bar
            }
            MixLooped(s, pad, b0, section.hat ? 0.09 : 0.13);
        }
        if (!section.hat) continue;
        for (int e = 0; e < 8; ++e) {
            Signal hat = FilteredNoise(0.05, 9000, 6000, noise);
            Envelope(hat, 0.001);
            MixLooped(s, hat, b0 + e * MusicBeat * 0.5, e % 2 ? 0.05 : 0.09);
        }
    }
}

Signal Music() {
    constexpr size_t Sections = sizeof(MusicSections) / sizeof(MusicSections[0]);
    constexpr double SectionSeconds = 16 * MusicBeat;
    Signal s = Silence(Sections * SectionSeconds);
    Noise noise;
    for (size_t i = 0; i < Sections; ++i)
        MixSection(s, MusicSections[i], i * SectionSeconds, noise);
    return s;
}

// Halves the sample rate: a low-pass well below the new limit, then every other sample.
Signal HalfRate(const Signal& s) {
    Signal low = s;
    for (int pass = 0; pass < 3; ++pass) {  // three one-pole passes, run over the loop twice
        const double a = 1.0 - std::exp(-2.0 * Pi * 7000.0 / Rate);
        double y = 0.0;
        for (int round = 0; round < 2; ++round)
            for (double& v : low) v = y += a * (v - y);
    }
    Signal half(low.size() / 2);
    for (size_t i = 0; i < half.size(); ++i) half[i] = low[2 * i];
    return half;
}

// Peak at `peakLevel` of full scale, short fades against clicks (none for a loop, which must
// join itself), 16-bit little-endian samples at `rate`.
std::string Encode(Signal s, int rate = Rate, bool loop = false, double peakLevel = 0.8) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? peakLevel / peak : 0.0;
    const size_t fade = loop ? 0 : std::min<size_t>(s.size() / 4, static_cast<size_t>(rate / 200));
    std::string data;
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] * gain;
        if (i < fade) v *= static_cast<double>(i) / fade;
        if (fade && i >= s.size() - fade) v *= static_cast<double>(s.size() - 1 - i) / fade;
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        data += static_cast<char>(q & 0xFF);
        data += static_cast<char>((q >> 8) & 0xFF);
    }
    auto u32 = [](std::uint32_t v) {
        std::string b;
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    std::string fmt = u16(1) + u16(1) + u32(static_cast<std::uint32_t>(rate)) +
                      u32(static_cast<std::uint32_t>(rate * 2)) + u16(2) + u16(16);
    std::string body =
        "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto write = [&out](const std::string& name, const std::string& bytes, int rate) {
        const std::filesystem::path file = out / (name + ".wav");
        std::ofstream f(file, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
            return false;
        }
        std::printf("%s: %.2f s, %zu bytes\n", file.string().c_str(),
                    (bytes.size() - 44) / 2.0 / rate, bytes.size());
        return true;
    };
    const std::vector<std::pair<const char*, std::function<Signal()>>> sounds = {
        {"button", Button},
        {"coins", Coins},
        {"level_done", LevelDone},
        {"merge", MergePop},
        {"ranged_attack", RangedAttack},
        {"unit_placement", UnitPlacement},
        {"close_attack_1", [] { return CloseAttack(0.5, 5000, 90, 1); }},
        {"close_attack_2", [] { return CloseAttack(0.7, 3000, 70, 2); }},
        {"close_attack_3", [] { return CloseAttack(0.9, 1800, 55, 3); }},
        {"ranged_attack_2", RangedAttack2},
        {"range_attachment_attack", RangeAttachmentAttack},
        {"start_round", StartRound},
        {"lose", Lose},
        {"reload", Reload},
        {"lock", Lock},
        {"tick", Tick},
    };
    for (const auto& [name, make] : sounds)
        if (!write(name, Encode(make()), Rate)) return 1;
    // The lock is the one bright tone that glides through the highs: it is kept clean.
    const double alias = AliasLevel(LockAt);
    std::printf("lock: aliasing at most %.1f dBFS\n", alias);
    if (alias > -70.0) {
        std::fprintf(stderr, "make_sounds: the lock aliases above -70 dBFS\n");
        return 1;
    }
    // The music loops, so it has no fades; half the rate keeps the download small.
    if (!write("music", Encode(HalfRate(Music()), Rate / 2, true), Rate / 2)) return 1;
    return 0;
}
