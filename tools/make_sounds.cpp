// Writes the game's sound effects as WAV files (16-bit mono, 44.1 kHz), each synthesised
// from oscillators, noise and envelopes. Usage: make_sounds <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Peak at 80 % of full scale, short fades against clicks, 16-bit little-endian samples.
std::string Encode(Signal s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.8 / peak : 0.0;
    const size_t fade = std::min<size_t>(s.size() / 4, Rate / 200);
    std::string data;
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] * gain;
        if (i < fade) v *= static_cast<double>(i) / fade;
        if (i >= s.size() - fade) v *= static_cast<double>(s.size() - 1 - i) / fade;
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
    std::string fmt = u16(1) + u16(1) + u32(Rate) + u32(Rate * 2) + u16(2) + u16(16);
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
    };
    for (const auto& [name, make] : sounds) {
        const std::filesystem::path file = out / (std::string(name) + ".wav");
        std::ofstream f(file, std::ios::binary);
        const std::string bytes = Encode(make());
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %.2f s, %zu bytes\n", file.string().c_str(),
                    (bytes.size() - 44) / 2.0 / Rate, bytes.size());
    }
    return 0;
}
