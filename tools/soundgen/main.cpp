// soundgen: synthesises the game's sound clips from a few tones and noise bursts and writes them
// as small WAV files (8-bit mono PCM). The output is the same on every run, so the committed
// files can be regenerated and compared byte for byte.
//
//   soundgen OUTDIR        writes every clip into OUTDIR (content/resources/Audio)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

enum class Wave { Sine, Triangle, Square, Noise };

// One tone: a frequency glide with a linear attack and an exponential-like release.
struct Note {
    double start;     // seconds
    double length;    // seconds
    double fromHz;
    double toHz;
    Wave wave;
    double gain;      // 0..1
    double attack;    // seconds
    double release;   // seconds, at the end of the note
};

struct Sound {
    const char* name;
    int rate;
    double length;
    std::vector<Note> notes;
};

constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, G5 = 783.99, A5 = 880.0, C6 = 1046.5, E6 = 1318.5,
                 G6 = 1568.0, C4 = 261.63, G3 = 196.0, A3 = 220.0, F3 = 174.61;

std::vector<Sound> Sounds() {
    std::vector<Sound> s;
    // Button click: a very short bright blip over a noise tick.
    s.push_back({"click", 11025, 0.04,
                 {{0, 0.04, 1800, 1200, Wave::Sine, 0.6, 0.001, 0.035}, {0, 0.012, 0, 0, Wave::Noise, 0.3, 0.0005, 0.01}}});
    // Countdown clock: one dry tick.
    s.push_back({"clock", 11025, 0.08,
                 {{0, 0.06, 1400, 1300, Wave::Square, 0.35, 0.001, 0.05}, {0, 0.02, 0, 0, Wave::Noise, 0.35, 0.0005, 0.018}}});
    // A currency flight starts: a quick rising arpeggio.
    s.push_back({"currency_reward", 11025, 0.36,
                 {{0.00, 0.12, C6, C6, Wave::Triangle, 0.5, 0.005, 0.08},
                  {0.09, 0.12, E6, E6, Wave::Triangle, 0.5, 0.005, 0.08},
                  {0.18, 0.18, G6, G6, Wave::Triangle, 0.55, 0.005, 0.15}}});
    // A currency icon arrives at its counter: a soft ding.
    s.push_back({"currency_arrive", 11025, 0.14, {{0, 0.14, G6, G6, Wave::Sine, 0.55, 0.002, 0.13}}});
    // Background music: a two-second loop of melody over a bass line; every note ends inside the
    // loop so that it repeats without a click.
    Sound bgm{"bgm", 8000, 2.0, {}};
    const double melody[] = {E5, G5, A5, G5, E5, D5, C5, D5};
    for (int i = 0; i < 8; ++i) bgm.notes.push_back({i * 0.25, 0.24, melody[i], melody[i], Wave::Triangle, 0.35, 0.01, 0.12});
    const double bass[] = {C4, A3, F3, G3};
    for (int i = 0; i < 4; ++i) bgm.notes.push_back({i * 0.5, 0.48, bass[i], bass[i], Wave::Sine, 0.3, 0.02, 0.2});
    s.push_back(std::move(bgm));
    // Level play. A sticker is picked up from the tray: a short upward chirp.
    s.push_back({"pickup", 11025, 0.1, {{0, 0.1, 700, 1100, Wave::Sine, 0.5, 0.003, 0.08}}});
    // A wrong drop or peel: a low falling buzz.
    s.push_back({"wrong", 11025, 0.22, {{0, 0.22, 260, 180, Wave::Square, 0.3, 0.005, 0.15}}});
    // A correct placement: two bright notes.
    s.push_back({"correct", 11025, 0.2,
                 {{0.00, 0.1, E6, E6, Wave::Sine, 0.5, 0.002, 0.08}, {0.07, 0.13, G6, G6, Wave::Sine, 0.5, 0.002, 0.12}}});
    // The page is complete: a rising major arpeggio.
    s.push_back({"complete", 11025, 0.8,
                 {{0.00, 0.25, C5, C5, Wave::Triangle, 0.5, 0.005, 0.2},
                  {0.15, 0.25, E5, E5, Wave::Triangle, 0.5, 0.005, 0.2},
                  {0.30, 0.25, G5, G5, Wave::Triangle, 0.5, 0.005, 0.2},
                  {0.45, 0.35, C6, C6, Wave::Triangle, 0.55, 0.005, 0.3}}});
    // A comic strip is complete: the arpeggio at twice the pace.
    s.push_back({"complete2x", 11025, 0.45,
                 {{0.00, 0.13, C5, C5, Wave::Triangle, 0.5, 0.004, 0.1},
                  {0.08, 0.13, E5, E5, Wave::Triangle, 0.5, 0.004, 0.1},
                  {0.16, 0.13, G5, G5, Wave::Triangle, 0.5, 0.004, 0.1},
                  {0.24, 0.2, C6, C6, Wave::Triangle, 0.55, 0.004, 0.18}}});
    // Confetti on the result screen: a bright noise burst with a sparkle.
    s.push_back({"resultConfetti", 11025, 0.5,
                 {{0, 0.3, 0, 0, Wave::Noise, 0.3, 0.002, 0.28}, {0.05, 0.4, C6, E6, Wave::Sine, 0.35, 0.01, 0.35}}});
    // A chest or gift opens: a low thump and a rising shimmer.
    s.push_back({"openChest", 11025, 0.6,
                 {{0, 0.12, 140, 90, Wave::Sine, 0.6, 0.002, 0.1}, {0.1, 0.5, G5, C6, Wave::Triangle, 0.4, 0.02, 0.4}}});
    return s;
}

// A fixed-seed generator keeps the noise, and so the files, identical on every run.
struct Noise {
    std::uint32_t state = 0x12345678u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

double Oscillator(Wave wave, double phase, Noise& noise) {
    double frac = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * std::numbers::pi * frac);
        case Wave::Triangle: return 1 - 4 * std::abs(frac - 0.5);
        case Wave::Square: return frac < 0.5 ? 1 : -1;
        case Wave::Noise: return noise.Next();
    }
    return 0;
}

std::vector<std::uint8_t> Render(const Sound& sound) {
    const std::size_t frames = static_cast<std::size_t>(sound.length * sound.rate);
    std::vector<double> mix(frames, 0.0);
    Noise noise;
    for (const Note& n : sound.notes) {
        const std::size_t first = static_cast<std::size_t>(n.start * sound.rate);
        const std::size_t count = static_cast<std::size_t>(n.length * sound.rate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = double(i) / sound.rate;
            const double hz = n.fromHz + (n.toHz - n.fromHz) * (t / n.length);
            double env = n.attack > 0 ? std::min(1.0, t / n.attack) : 1.0;
            const double left = n.length - t;
            if (left < n.release) env *= (left / n.release) * (left / n.release);
            mix[first + i] += n.gain * env * Oscillator(n.wave, phase, noise);
            phase += hz / sound.rate;
        }
    }
    std::vector<std::uint8_t> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<std::uint8_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 127.0) + 128);
    return pcm;
}

void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// RIFF/WAVE with one fmt chunk (PCM, mono, 8 bits) and one data chunk.
std::string Wav(int rate, const std::vector<std::uint8_t>& pcm) {
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(36 + pcm.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);      // PCM
    Put16(out, 1);      // mono
    Put32(out, rate);
    Put32(out, rate);   // bytes per second
    Put16(out, 1);      // block align
    Put16(out, 8);      // bits per sample
    out += "data";
    Put32(out, static_cast<std::uint32_t>(pcm.size()));
    out.append(pcm.begin(), pcm.end());
    if (pcm.size() % 2) out += char(0);  // chunks are word-aligned
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const Sound& sound : Sounds()) {
        const std::string path = dir + "/" + sound.name + ".wav";
        const std::string bytes = Wav(sound.rate, Render(sound));
        std::ofstream out(path, std::ios::binary);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
