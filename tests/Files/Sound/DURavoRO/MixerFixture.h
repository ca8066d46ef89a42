// A mixer context on a silent device whose thread never starts: the test mixes block
// by block into its own buffer, on a clock it sets.
#pragma once

#include "Files/Base/Clock.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/DURavoRO/ALInternal.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "support/SteppedClock.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::System_SetClockBackEnd(&clock);
        // Readings count from this clock's zero, whatever start an earlier test left.
        Clock_Init();
        clock.Set(5000000);
        device = new ALCdevice_null();
        device->format = AL_FORMAT_STEREO_FLOAT32;
        ALu_InitPanning(device);
        context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
        alGetError();
        g_LastMixTime = 0;
        // Plays are stamped at the mix time: they start at the block's first frame.
        g_AudioTickTime = Clock_GetMicroseconds();
    }

    void TearDown() override
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        delete device;
        Host::System_SetClockBackEnd(nullptr);
    }

    // A buffer over sample bytes that the fixture keeps alive.
    uint32_t BufferOf(int32_t format, int32_t frequency, const void* data, size_t bytes)
    {
        auto& copy = m_samples.emplace_back(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        uint32_t name = 0;
        alGenBuffers(1, &name);
        alBufferData(name, format, copy.data(), int32_t(bytes), frequency);
        return name;
    }
    uint32_t Buffer16(int32_t format, int32_t frequency, const std::vector<int16_t>& samples)
    {
        return BufferOf(format, frequency, samples.data(), samples.size() * 2);
    }
    uint32_t Constant16(int32_t frequency, int16_t value, size_t frames)
    {
        return Buffer16(AL_FORMAT_MONO16, frequency, std::vector<int16_t>(frames, value));
    }

    uint32_t SourceWith(uint32_t buffer)
    {
        uint32_t name = 0;
        alGenSources(1, &name);
        alSourcei(name, AL_BUFFER, int32_t(buffer));
        return name;
    }

    CALSource* Record(uint32_t source) { return AL_FindSource(context, source); }

    // One block of the device's format into the test's buffer, then the advance.
    std::vector<float> Block(uint32_t frames)
    {
        std::vector<float> out(size_t(frames) * size_t(device->channelCount), -99.0f);
        EXPECT_TRUE(ALu_Mix(device, out.data(), frames));
        ALu_Advance(device, frames);
        return out;
    }

    int32_t State(uint32_t source)
    {
        int32_t state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    SteppedClock clock;
    ALCdevice_null* device = nullptr;
    CALContext* context = nullptr;

private:
    std::deque<std::vector<uint8_t>> m_samples;
};
