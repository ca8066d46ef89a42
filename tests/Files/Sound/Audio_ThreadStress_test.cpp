// The audio threads on the real clock, for the thread checker (scripts/tsan runs it; the
// ordinary test run leaves it out): the silent device's mixing thread, the decode and sync
// threads of Ogg sounds and the group loader, while the main thread plays, seeks, stops,
// loads and unloads a group, makes and frees buffer sounds, play queues and sync groups and
// asks every sound query, at random from a fixed seed, for a few seconds.
#include "Files/Base/Thread.h"
#include "Files/Buffer/Buffer.h"
#include "tests/Files/Sound/AudioEventFixture.h"
#include "tests/Files/Sound/OggFixtures.h"

#include <chrono>
#include <random>
#include <thread>

namespace audio_thread_stress_test {

using datafile::Sound;

constexpr auto kRunFor = std::chrono::seconds(3);

class DISABLED_AudioThreadStress : public AudioEventTest {
protected:
    void SetUp() override
    {
        AudioEventTest::SetUp();
        // The threads wait on the real clock from here on.
        clock.Release();
        Host::System_SetClockBackEnd(nullptr);
        Clock_Init();
        g_AudioTickTime = Clock_GetMicroseconds();
    }
    void TearDown() override
    {
        Call("audio_stop_all");
        device->StopPlayback();
        device->thread->WaitForExit();
        AudioEventTest::TearDown();
        Buffer_FreeAll();
    }

    static Sound Ogg(const std::string& name, int32_t kind, uint32_t audoIndex, int32_t group)
    {
        Sound s = Wave(name, audoIndex, 1, group);
        s.kind = kind;
        s.fileName = name + ".ogg";
        s.type = ".ogg";
        return s;
    }
};

// Sounds 0-2 in the default group (a wave, an Ogg decoded while it plays, one streamed from
// its file), sounds 3-5 the same in group 1, loaded from its file.
TEST_F(DISABLED_AudioThreadStress, EveryThreadAgainstTheMainThread)
{
    WriteProgramFile("stream.ogg", OggFixture("mono48"));
    WriteProgramFile("stream1.ogg", OggFixture("stereo48"));
    ASSERT_TRUE(Load(AudioFile({Wave("hum", 0), Ogg("tune", 102, 1, 0), Ogg("stream", 100, 2, 0), Wave("hum1", 0, 1, 1),
                                Ogg("tune1", 102, 1, 1), Ogg("stream1", 100, 2, 1)},
                               {WaveOf(Ramp(24000)), OggFixture("mono48"), WaveOf(Ramp(100))},
                               {"audiogroup_default", "agLevel"})));
    WriteProgramFile("audiogroup1.dat", datafile::WriteAudioGroupFile(
                                            {WaveOf(Ramp(36000)), OggFixture("stereo48"), WaveOf(Ramp(100))}));
    device->StartPlayback();

    std::mt19937 random(96);
    auto pick = [&](int32_t below) { return int32_t(std::uniform_int_distribution<int32_t>(0, below - 1)(random)); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    std::vector<int32_t> voices, bufferSounds, buffers, queues, syncGroups;
    auto anyOf = [&](const std::vector<int32_t>& ids) { return ids.empty() ? -1 : ids[size_t(pick(int32_t(ids.size())))]; };
    // A sound, a voice, a buffer sound, a queue or nothing at all.
    auto target = [&]() {
        switch (pick(5)) {
        case 0: return pick(6);
        case 1: return anyOf(voices);
        case 2: return anyOf(bufferSounds);
        case 3: return anyOf(queues);
        default: return -1;
        }
    };
    const char* queries[] = {"audio_sound_length",          "audio_sound_get_track_position", "audio_is_playing",
                             "audio_is_paused",             "audio_exists",                   "audio_sound_is_playable",
                             "audio_get_type",              "audio_get_name",                 "audio_sound_get_gain",
                             "audio_sound_get_pitch",       "audio_sound_get_listener_mask"};
    int64_t plays = 0, frames = 0, loads = 0;
    CapturedConsole log(DebugConsole);
    const auto end = std::chrono::steady_clock::now() + kRunFor;
    while (std::chrono::steady_clock::now() < end) {
        for (int action = 0; action < 8; action++) {
            switch (pick(12)) {
            case 0:
                if (int32_t voice = int32_t(Number("audio_play_sound", {Real(target()), Real(1), Real(chance(0.3))}));
                    voice > g_VoiceIdBase) {
                    voices.push_back(voice);
                    plays++;
                }
                break;
            case 1: Call("audio_stop_sound", {Real(target())}); break;
            case 2: Call(chance(0.5) ? "audio_pause_sound" : "audio_resume_sound", {Real(target())}); break;
            case 3: Call("audio_sound_set_track_position", {Real(target()), Real(pick(1000) / 1000.0)}); break;
            case 4: Call("audio_sound_gain", {Real(target()), Real(pick(100) / 100.0), Real(pick(50))}); break;
            case 5:
                loads += Number(chance(0.5) ? "audio_group_load" : "audio_group_unload", {Real(1)}) > 0;
                break;
            case 6: {
                const int32_t buffer = Buffer_Create(4000, buffer_grow, 1);
                const std::vector<int16_t> samples = Ramp(2000);
                Buffer_WriteBytesByIndex(buffer, samples.data(), int32_t(samples.size() * 2));
                buffers.push_back(buffer);
                if (chance(0.5) || queues.empty()) {
                    const double sound = Number("audio_create_buffer_sound",
                                                {Real(buffer), Real(buffer_s16), Real(48000), Real(0), Real(4000), Real(0)});
                    if (sound >= 0) bufferSounds.push_back(int32_t(sound));
                } else {
                    Call("audio_queue_sound", {Real(anyOf(queues)), Real(buffer), Real(0), Real(4000)});
                }
                break;
            }
            case 7:
                if (!bufferSounds.empty() && chance(0.5)) {
                    Call("audio_free_buffer_sound", {Real(bufferSounds.front())});
                    bufferSounds.erase(bufferSounds.begin());
                }
                if (queues.size() < 3) {
                    queues.push_back(int32_t(Number("audio_create_play_queue", {Real(buffer_s16), Real(48000), Real(0)})));
                } else {
                    Call("audio_free_play_queue", {Real(queues.front())});
                    queues.erase(queues.begin());
                }
                break;
            case 8:
                if (syncGroups.size() < 2) {
                    const int32_t group = int32_t(Number("audio_create_sync_group", {Real(chance(0.5))}));
                    for (int32_t sound : {1, 4}) Call("audio_play_in_sync_group", {Real(group), Real(sound)});
                    Call("audio_start_sync_group", {Real(group)});
                    syncGroups.push_back(group);
                } else {
                    const int32_t group = syncGroups.front();
                    Call(chance(0.5) ? "audio_stop_sync_group" : "audio_pause_sync_group", {Real(group)});
                    Call("audio_destroy_sync_group", {Real(group)});
                    syncGroups.erase(syncGroups.begin());
                }
                break;
            case 9:
                Call("audio_sync_group_get_track_pos", {Real(anyOf(syncGroups))});
                Call("audio_sync_group_is_playing", {Real(anyOf(syncGroups))});
                break;
            case 10:
                Call("audio_group_is_loaded", {Real(1)});
                Call("audio_group_load_progress", {Real(1)});
                break;
            default: Call(queries[pick(int32_t(std::size(queries)))], {Real(target())}); break;
            }
        }
        // The frame's tick and pump, then the rest of a short frame.
        Audio_Tick();
        Pump();
        if (voices.size() > 200) voices.erase(voices.begin(), voices.begin() + 100);
        if (buffers.size() > 100) {
            for (size_t i = 0; i < 50; i++) Buffer_DeleteWhenUnused(buffers[i]);
            buffers.erase(buffers.begin(), buffers.begin() + 50);
        }
        frames++;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("%lld frames, %lld plays, %lld group loads\n", (long long)frames, (long long)plays, (long long)loads);
    // The run did what it is for: sounds played and the group was loaded at least once.
    EXPECT_GT(plays, 0);
    EXPECT_GT(loads, 0);
}

} // namespace audio_thread_stress_test
