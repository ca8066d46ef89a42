// Sounds that decode while they play, on the silent device the test mixes: the decode
// and sync threads sleep on the test clock, so each round of theirs runs when the test
// moves the clock on by their period, never on real time.
#pragma once

#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_OggInternal.h"
#include "tests/Files/Sound/AudioFixture.h"
#include "tests/Files/Sound/OggFixtures.h"

class OggStreamTest : public AudioTest {
protected:
    // Sound i plays fixture names[i]: kind 102 (decoded while it plays) or 103 (decoded
    // whole when prepared), from the bytes in the file's AUDO chunk.
    void LoadOggs(const std::vector<std::pair<std::string, int32_t>>& sounds)
    {
        std::vector<std::optional<datafile::Sound>> records;
        datafile::AudioData data;
        for (size_t i = 0; i < sounds.size(); i++) {
            datafile::Sound s;
            s.name = sounds[i].first + std::to_string(i);
            s.kind = sounds[i].second;
            s.fileName = sounds[i].first + ".ogg";
            s.type = ".ogg";
            s.audoIndex = uint32_t(i);
            records.push_back(s);
            data.push_back(OggFixture(sounds[i].first));
        }
        ASSERT_TRUE(Load(AudioFile(records, data)));
        // Plays start at the first frame of the next block, whatever the clock did before.
        g_LastMixTime = 0;
    }

    // The 16-bit samples of a sound decoded whole.
    std::vector<int16_t> Samples(int32_t sound)
    {
        const CALBuffer* buffer = AL_FindBuffer(context, uint32_t(Audio_GetSound(sound)->mixerBuffer));
        const auto* data = static_cast<const int16_t*>(buffer->data);
        return std::vector<int16_t>(data, data + buffer->size / 2);
    }

    // One round of each of `threads` worker threads.
    bool Round(size_t threads = 1) { return clock.RunUntil(clock.NowMicroseconds() + 16000, threads); }

    // `frames` of stereo output in blocks of 1024, with a round of the threads after each.
    std::vector<float> Mix(size_t frames, size_t threads = 1)
    {
        std::vector<float> out;
        for (size_t done = 0; done < frames;) {
            const uint32_t n = uint32_t(std::min<size_t>(1024, frames - done));
            std::vector<float> block = Block(n);
            out.insert(out.end(), block.begin(), block.end());
            done += n;
            if (threads && !Round(threads)) {
                ADD_FAILURE() << "the threads stopped taking rounds";
                break;
            }
        }
        return out;
    }

    // Equal to within one step of 16-bit output.
    static void ExpectSameSamples(const std::vector<float>& heard, size_t from, const std::vector<float>& expected,
                                  size_t expectedFrom, size_t count)
    {
        ASSERT_LE((from + count) * 2, heard.size());
        ASSERT_LE((expectedFrom + count) * 2, expected.size());
        size_t wrong = 0;
        for (size_t i = 0; i < count * 2; i++)
            if (std::fabs(heard[from * 2 + i] - expected[expectedFrom * 2 + i]) > 1.0f / 32768.0f + 1e-6f) {
                if (wrong++ < 3)
                    ADD_FAILURE() << "sample " << i << " of " << from << "+: " << heard[from * 2 + i] << " against "
                                  << expected[expectedFrom * 2 + i];
            }
        EXPECT_EQ(wrong, 0u);
    }
};
