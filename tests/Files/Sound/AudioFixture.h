// The audio front end started on a silent device that the test mixes itself, on a clock
// the test sets; sounds come from writer-made SOND, AGRP and AUDO chunks read by the
// real readers. Helpers call the audio builtins through the registry.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/Function_Sound.h"
#include "support/CapturedConsole.h"
#include "support/ScriptValues.h"
#include "tests/Files/Sound/DURavoRO/MixerFixture.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/WaveImage.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

class AudioTest : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        // The run's clock starts now: ramps and ticks read from 0 on.
        Clock_Init();
        g_AudioTickTime = Clock_GetMicroseconds();
        g_AudioDisabled = false;
        g_Options.newAudio = true;
        Function_RegisterSound();
        Audio_Init();
        alGetError();
    }

    void TearDown() override
    {
        // Decode threads asleep on the test clock must wake to see their quit.
        clock.Release();
        Audio_Quit();
        Audio_Emitters.clear();
        g_AudioListener.reset();
        g_AudioGroups.Destroy();
        g_AudioChannelCount = 128;
        g_MaxVoices = 127;
        g_DefaultListenerMask = 1;
        g_FalloffModel = 0;
        g_Options.newAudio = false;
        g_AudioDisabled = false;
        Function_FreeAll();
        MixerTest::TearDown();
    }

    // A file holding only the audio chunks (and the string pool their texts live in).
    static datafile::DataFile AudioFile(std::vector<std::optional<datafile::Sound>> sounds,
                                        datafile::AudioData data, std::vector<std::string> groups = {})
    {
        datafile::DataFile df;
        df.sounds = std::move(sounds);
        df.audioData = std::move(data);
        df.audioGroups = std::move(groups);
        df.chunkOrder = {"SOND"};
        if (!df.audioGroups.empty()) df.chunkOrder.push_back("AGRP");
        df.chunkOrder.push_back("AUDO");
        df.chunkOrder.push_back("STRG");
        return df;
    }

    // Hands each audio chunk to its reader in file order, then prepares group 0.
    bool Load(const datafile::DataFile& df)
    {
        // Every file stays loaded: sounds a refused chunk left in place point into it.
        const datafile::Written& file = m_files.emplace_back(df.Write());
        const uint8_t* base = file.bytes.data();
        const uint32_t size = uint32_t(file.bytes.size());
        bool ok = true;
        for (const datafile::ChunkPlace& c : file.layout.chunks) {
            const uint8_t* body = base + c.bodyOffset;
            if (c.tag == "SOND") ok = Audio_Load(body, uint32_t(c.size), base, size) && ok;
            if (c.tag == "AGRP") ok = AudioGroup_Load(body, uint32_t(c.size), base, size) && ok;
            if (c.tag == "AUDO") ok = Audio_WAVs(body, uint32_t(c.size), base, size, 0) && ok;
        }
        Audio_PrepareDefaultGroup();
        return ok;
    }
    const std::vector<uint8_t>& Bytes() const { return m_files.back().bytes; }

    static datafile::Sound Wave(const std::string& name, uint32_t audoIndex, float gain = 1.0f, int32_t group = 0)
    {
        datafile::Sound s;
        s.name = name;
        s.kind = 101;
        s.fileName = name + ".wav";
        s.gain = gain;
        s.group = group;
        s.audoIndex = audoIndex;
        return s;
    }
    // `frames` of mono 16-bit at 48000 Hz, sample i = (i % 200) * 100 - 10000.
    static std::vector<int16_t> Ramp(size_t frames)
    {
        std::vector<int16_t> samples(frames);
        for (size_t i = 0; i < frames; i++) samples[i] = int16_t(int32_t(i % 200) * 100 - 10000);
        return samples;
    }
    static std::vector<uint8_t> WaveOf(const std::vector<int16_t>& samples, uint32_t rate = 48000)
    {
        return datafile::WaveImage::Pcm16(1, rate, samples).Write();
    }
    // One looping WAVE sound of a second of samples, as sound 0.
    void LoadOneSecond(float gain = 1.0f)
    {
        ASSERT_TRUE(Load(AudioFile({Wave("sndHum", 0, gain)}, {WaveOf(Ramp(48000))})));
    }

    TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

    void Advance(int64_t microseconds) { clock.Set(clock.NowMicroseconds() + microseconds); }

    uint32_t SourceOfVoice(int32_t id)
    {
        CAudioVoice* voice = Audio_FindVoiceById(id);
        return voice ? Audio_SourceOf(voice) : 0;
    }
    float SourceFloat(uint32_t source, int32_t parameter)
    {
        float value = -1;
        alGetSourcef(source, parameter, &value);
        return value;
    }

private:
    std::deque<datafile::Written> m_files;
};
