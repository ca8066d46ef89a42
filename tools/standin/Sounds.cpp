// The stand-in's sound table and the tones it generates: nothing recorded, every sample
// computed from the family and the sound's index.
#include "tools/standin/Sounds.h"

#include "tools/datafile/WaveImage.h"
#include "tools/gamelist/GameList.h"
#include "tools/standin/StandIn.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace standin {

namespace {

// Reads a table that assigns runs of sound indexes to families, and computes a waveform for a
// family and index. SoundFamily looks an index up in the rows ReadSoundTable produced, and
// Recording turns the pair into the bytes of a 16-bit wave image. Music and Effect first size a
// buffer of doubles, then mix tones and noise into it by adding. Every number comes from the index
// and fixed constants, so the same sound can be made again at any time.
constexpr double kPi = 3.14159265358979323846;

const char* const kFamilies[] = {"step", "shot", "hit", "death", "blast", "pickup", "menu",
                                 "voice", "boss", "loop", "music", "blip"};

// A repeatable noise source: the same seed gives the same samples on every machine.
class Noise {
public:
    // The + 1 gives seed 0 a state other than zero; the multiplier spreads neighbouring seeds far
    // apart.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Next()
    {
        // The 32-bit state wraps round by design, which unsigned arithmetic defines.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and maps the other 24
        // to -1 up to just below 1.
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_;
};

// Phase counts whole cycles, not radians; `duty` is the share of a cycle spent high.
double Square(double phase, double duty = 0.5) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }
// Four times the distance to the nearest whole cycle, less one: phase 0 gives -1, 0.25 gives 0 and
// 0.5 gives 1.
double Triangle(double phase) { return 4.0 * std::abs(phase - std::floor(phase + 0.5)) - 1.0; }

// A tone whose frequency slides from `from` to `to` Hz over the sound, shaped by `envelope`.
template <typename Wave, typename Envelope>
void Tone(std::vector<double>& out, double from, double to, Wave wave, Envelope envelope)
{
    double phase = 0;
    const size_t n = out.size();
    for (size_t i = 0; i < n; i++) {
        const double t = double(i) / double(n);
        // Phase is summed sample by sample, so the slide has no jumps. The slide is even in pitch:
        // 880 to 220 Hz passes 440 halfway. Both ends must be above zero.
        phase += (from * std::pow(to / from, t)) / kSampleRate;
        // Adds to what is there, so several calls layer into one sound. The envelope sees t as a
        // share of the length, from 0 to just under 1.
        out[i] += wave(phase) * envelope(t);
    }
}

// Noise smoothed by a one-pole filter (a small `smooth` is darker), shaped by `envelope`.
template <typename Envelope>
void Burst(std::vector<double>& out, uint32_t seed, double smooth, double gain, Envelope envelope)
{
    Noise noise(seed);
    double value = 0;
    const size_t n = out.size();
    for (size_t i = 0; i < n; i++) {
        // Moves a share of the way to each new noise value. At 1 the noise passes unchanged;
        // callers stay below that even after multiplying by pitch.
        value += smooth * (noise.Next() - value);
        out[i] += gain * value * envelope(double(i) / double(n));
    }
}

std::vector<double> Samples(double seconds) { return std::vector<double>(size_t(seconds * kSampleRate), 0.0); }

// A few seconds of tune: an arpeggio over four chords and a bass note on every beat, in a
// key and at a speed of its own for each track.
std::vector<double> Music(int32_t index)
{
    std::vector<double> out = Samples(kMusicSeconds);
    // Steps of five semitones round the octave give twelve successive tracks twelve different
    // keys. Track 1 is 5 semitones above 110 Hz, about 146.8 Hz.
    const double root = 110.0 * std::pow(2.0, double((index * 5) % 12) / 12.0);
    static constexpr int32_t kChords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};
    const int32_t notes = 32, perNote = int32_t(out.size()) / notes;
    for (int32_t note = 0; note < notes; note++) {
        const int32_t chord = note / 8, step = note % 8;
        // Every third step climbs an octave, so the first chord runs 0, 3, 7, 12, 15, 19, 24, 27
        // semitones.
        const int32_t semitone = kChords[chord][step % 3] + (step / 3) * 12;
        const double lead = root * 2.0 * std::pow(2.0, semitone / 12.0);
        const double bass = root * std::pow(2.0, kChords[chord][0] / 12.0) / 2.0;
        for (int32_t i = 0; i < perNote; i++) {
            // Time restarts with each note, in seconds here and not as a share of the length, so
            // each note is struck anew and dies away.
            const double t = double(i) / kSampleRate, fade = std::exp(-t * 9.0);
            double& s = out[size_t(note * perNote + i)];
            s += 0.45 * Square(lead * t, 0.25) * fade;
            // The bass joins on even steps, four times a chord. Its 0.55 and the lead's 0.45 add
            // up to at most 1, so the mix isn't clipped.
            if (step % 2 == 0) s += 0.55 * Triangle(bass * t) * std::exp(-t * 4.0);
        }
    }
    return out;
}

// Each branch must size `out` before layering, as Tone and Burst take the length from it. The
// pitch formula gives -7 semitones for index 0, then 0, 7 and -1, and repeats after fifteen
// indexes.
std::vector<double> Effect(const std::string& family, int32_t index)
{
    // Neighbouring sounds of one family differ in pitch, up to a fifth either way.
    const double pitch = std::pow(2.0, double((index * 7) % 15 - 7) / 12.0);
    const uint32_t seed = uint32_t(index);
    // The rate applies to the whole length, however long: at 3 the sound ends at about 5 percent
    // of its level, at 5 below 1 percent.
    auto decay = [](double rate) { return [rate](double t) { return std::exp(-t * rate); }; };
    auto linear = [](double t) { return 1.0 - t; };
    auto square = [](double phase) { return Square(phase); };
    std::vector<double> out;
    if (family == "step") {
        out = Samples(0.035);
        Burst(out, seed, 0.25 * pitch, 1.0, decay(5.0));
    } else if (family == "shot") {
        out = Samples(0.09);
        Tone(out, 880 * pitch, 220 * pitch, square, linear);
        Burst(out, seed, 0.6, 0.3, linear);
    } else if (family == "hit") {
        out = Samples(0.06);
        Burst(out, seed, 0.5, 0.7, decay(3.0));
        Tone(out, 330 * pitch, 260 * pitch, square, decay(3.0));
    } else if (family == "death") {
        out = Samples(0.25);
        Burst(out, seed, 0.2 * pitch, 1.0, decay(3.0));
    } else if (family == "blast") {
        out = Samples(0.45);
        Burst(out, seed, 0.06 * pitch, 1.4, decay(3.5));
    } else if (family == "pickup") {
        out = Samples(0.13);
        // Two notes in turn, each silent in the other's half, the second a fifth higher. It enters
        // at 1.6 * 0.5 = 0.8, the level the first one left.
        Tone(out, 660 * pitch, 660 * pitch, square, [](double t) { return t < 0.5 ? 0.8 : 0.0; });
        Tone(out, 990 * pitch, 990 * pitch, square, [](double t) { return t < 0.5 ? 0.0 : 1.6 * (1.0 - t); });
    } else if (family == "menu") {
        out = Samples(0.04);
        Tone(out, 1320 * pitch, 1320 * pitch, square, linear);
    } else if (family == "voice") {
        out = Samples(0.12);
        Tone(out, 300 * pitch, 600 * pitch, [](double phase) { return Triangle(phase); },
             [](double t) { return std::sin(kPi * t); });
    } else if (family == "boss") {
        out = Samples(0.3);
        Tone(out, 110 * pitch, 80 * pitch, square, decay(2.0));
        Burst(out, seed, 0.3, 0.3, decay(2.0));
    } else if (family == "loop") {
        // The last tenth fades into the first, so the second loops without a seam.
        out = Samples(1.0);
        Burst(out, seed, 0.05 * pitch, 0.8, [](double) { return 1.0; });
        const size_t n = out.size(), blend = n / 10;
        for (size_t i = 0; i < blend; i++) {
            const double w = double(i) / double(blend);
            // At i = 0 the result is exactly the sample at n - blend, the one that followed the
            // last sample kept below. Jumping from end to start thus continues the original noise.
            out[i] = out[i] * w + out[n - blend + i] * (1.0 - w);
        }
        // Cuts off the tail already mixed into the start, leaving nine tenths of a second.
        out.resize(n - blend);
    } else {
        // Takes "blip" and any name without a branch of its own.
        out = Samples(0.05);
        Tone(out, 880 * pitch, 880 * pitch, square, linear);
    }
    return out;
}

} // namespace

bool ReadSoundTable(const std::string& text, std::vector<SoundChoice>* out, std::string* errors)
{
    out->clear();
    gamelist::FaultLog f(errors, "sounds.table");
    std::set<int32_t> seen;
    for (const gamelist::ListLine& line : gamelist::ListLines(text)) {
        const std::vector<std::string>& w = line.words;
        SoundChoice s;
        s.line = line.number;
        const size_t dash = w[0].find('-');
        bool ok = w.size() >= 4 && w[1] == "|" && w[3] == "|" && gamelist::ParseInt(w[0].substr(0, dash), &s.from) &&
                  gamelist::ParseInt(dash == std::string::npos ? w[0] : w[0].substr(dash + 1), &s.to);
        if (!ok) {
            f.Add(line.number, "expected: INDEX[-INDEX] | FAMILY | NAME");
            continue;
        }
        s.family = w[2];
        for (size_t i = 4; i < w.size(); i++) s.name += (s.name.empty() ? "" : " ") + w[i];
        if (std::find(std::begin(kFamilies), std::end(kFamilies), s.family) == std::end(kFamilies))
            f.Add(line.number, "unknown family " + s.family);
        if (s.from < 0 || s.to < s.from || s.to > kLastSound)
            f.Add(line.number, "sounds " + w[0] + " are not a run within 0.." + std::to_string(kLastSound));
        // Stopping at kLastSound keeps a huge end value from running on. Each repeated index is
        // reported by itself, and a reversed run adds none.
        for (int32_t i = s.from; i <= s.to && i <= kLastSound; i++)
            if (!seen.insert(i).second) f.Add(line.number, "sound " + std::to_string(i) + " twice");
        out->push_back(s);
    }
    return f.Count() == 0;
}

std::string SoundFamily(const std::vector<SoundChoice>& table, int32_t index)
{
    // The first row that holds the index wins, and an index in no row is a "blip".
    for (const SoundChoice& s : table)
        if (index >= s.from && index <= s.to) return s.family;
    return "blip";
}

std::vector<uint8_t> Recording(const std::string& family, int32_t index)
{
    const std::vector<double> wave = family == "music" ? Music(index) : Effect(family, index);
    // A third of full scale leaves room for the many sounds a busy moment mixes.
    std::vector<int16_t> samples(wave.size());
    // Layers can add up beyond 1, so the sum is clamped before scaling; peaks end at 10813 of
    // 32767.
    for (size_t i = 0; i < wave.size(); i++)
        samples[i] = int16_t(std::lround(std::clamp(wave[i], -1.0, 1.0) * 0.33 * 32767.0));
    return datafile::WaveImage::Pcm16(1, kSampleRate, samples).Write();
}

} // namespace standin
