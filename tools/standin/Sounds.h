// The stand-in's sounds: the families of sounds.table and the generated recordings they
// give, short tones and noise bursts, and a few seconds of tune for the music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One row of sounds.table: sounds `from` to `to` of one family.
struct SoundChoice {
    int32_t from = 0, to = 0;
    std::string family, name;
    int line = 0;
};

// Reads sounds.table; false with one line per fault in `errors`.
bool ReadSoundTable(const std::string& text, std::vector<SoundChoice>* out, std::string* errors);

// The family the table gives sound `index`, or "blip" for a sound it does not list.
std::string SoundFamily(const std::vector<SoundChoice>& table, int32_t index);

// Sound `index` of the family as a 16-bit mono WAVE image at kSampleRate; the pitch steps
// with the index. Deterministic: the same family and index give the same bytes.
std::vector<uint8_t> Recording(const std::string& family, int32_t index);

constexpr int32_t kSampleRate = 22050;
// The music's loop: the length of each generated tune.
constexpr double kMusicSeconds = 4.0;

} // namespace standin
