// Sync groups round by round on the test clock: members of different lengths summed in
// step, silent members left undecoded, the member limit, an empty member, the group's
// position, its commands and its debug overlay.
#include "tests/Files/Sound/OggStreamFixture.h"

#include "Files/Debug/DebugOverlay.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Main.h"
#include "tests/support/OverlayText.h"
#include "tests/support/RenderFixture.h"

#include <map>
#include <string>

namespace {

using OggSyncGroup = OggStreamTest;

// Sounds 0 and 1 decode while they play; 2 and 3 are the same decoded whole.
constexpr int32_t kLong = 0, kShort = 1, kLongWhole = 2, kShortWhole = 3;

// The tests play the streamed pair in a group and compare the mix with the same two recordings
// decoded whole, so the expected output never comes from the streaming path under test.
class OggSyncGroupFixture : public OggStreamTest {
protected:
    void SetUp() override
    {
        OggStreamTest::SetUp();
        // A sound's id is its place in this list, so the order has to match the four constants
        // above.
        LoadOggs({{"mono48", 102}, {"short48", 102}, {"mono48", 103}, {"short48", 103}});
        longSamples = Samples(kLongWhole);
        shortSamples = Samples(kShortWhole);
    }

    // What each add returns is dropped here, so a refused member would show up only in the output.
    // An empty list gives a group without members.
    int32_t Group(std::vector<int32_t> sounds, bool looping = true)
    {
        int32_t group = int32_t(Number("audio_create_sync_group", {Real(looping ? 1 : 0)}));
        for (int32_t sound : sounds) Call("audio_play_in_sync_group", {Real(group), Real(sound)});
        return group;
    }

    // The group's output: the members' samples at the group position modulo their
    // lengths, summed and held inside 16 bits as the group mixes them.
    float Expected(size_t frame, bool withShort) const
    {
        // The modulo gives each member its own place under one shared position. With lengths 30000
        // and 10000, frame 45000 reads sample 15000 of the long member and 5000 of the short one.
        // Both vectors must hold samples, and the 32-bit sum cannot overflow on two 16-bit values.
        int32_t sum = longSamples[frame % longSamples.size()];
        if (withShort) sum += shortSamples[frame % shortSamples.size()];
        // The limits are symmetric, so -32768 becomes -32767 too. Two samples of 20000 sum to
        // 40000 and are held at 32767, which reads as about 0.99997.
        sum = std::clamp(sum, -32767, 32767);
        return float(sum) / 32768.0f;
    }

    // Takes interleaved stereo, frame n at 2n and 2n + 1, and wants the same mono value on both
    // sides. The range stops before its end frame, and the vector must hold at least twice that
    // many floats.
    void ExpectGroupOutput(const std::vector<float>& heard, size_t from, size_t to, bool withShort)
    {
        // Counts every sample more than one 16-bit step off, but prints only the first three. The
        // counter moves only once the tolerance test has failed, so the total stays right while
        // the log stays short.
        size_t wrong = 0;
        for (size_t frame = from; frame < to; frame++)
            for (int slot = 0; slot < 2; slot++)
                if (std::fabs(heard[frame * 2 + size_t(slot)] - Expected(frame, withShort)) > 1.0f / 32768.0f + 1e-6f &&
                    wrong++ < 3)
                    ADD_FAILURE() << "frame " << frame << ": " << heard[frame * 2 + size_t(slot)] << " against "
                                  << Expected(frame, withShort);
        EXPECT_EQ(wrong, 0u);
    }

    std::vector<int16_t> longSamples, shortSamples;
};

using OggSyncGroupMix = OggSyncGroupFixture;

TEST_F(OggSyncGroupMix, MembersOfDifferentLengthsLoopInStep)
{
    // The frame counts below rest on these lengths. The long member wraps at 30000 and 60000,
    // which is inside a block of 8192 frames and not at its edge, and the short one wraps there as
    // well.
    ASSERT_EQ(longSamples.size(), 30000u);
    ASSERT_EQ(shortSamples.size(), 10000u);
    int32_t group = Group({kLong, kShort});
    Call("audio_start_sync_group", {Real(group)});
    // The group counts as playing from the call on, before the test has run a round.
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Real(group)}), 1);
    ASSERT_TRUE(Round());
    // Past two turns of the long member and seven of the short one.
    std::vector<float> heard = Mix(70000);
    ExpectGroupOutput(heard, 0, 70000, true);
    EXPECT_EQ(Ogg_SyncGroup(group)->restartCount.load(), 0) << "the source never ran dry";
}

TEST_F(OggSyncGroupMix, SilentMemberIsNotDecodedAndComesBackInPlace)
{
    // The gain drops to zero before the group starts, so not even the first block has a reason to
    // decode the short member.
    Call("audio_sound_gain", {Real(kShort), Real(0), Real(0)});
    int32_t group = Group({kLong, kShort});
    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round());
    // Three blocks are 24576 frames, short of the long member's first wrap at 30000.
    std::vector<float> heard = Mix(3 * 8192);
    ExpectGroupOutput(heard, 0, 3 * 8192, false);
    const COggSyncGroup* sync = Ogg_SyncGroup(group);
    EXPECT_EQ(sync->channels[1].blockCount.load(), 0) << "a silent member is not decoded";
    EXPECT_GT(sync->channels[0].blockCount.load(), 0);

    // Audible again: the next block ramps it in, the ones after hold it at the group position.
    Call("audio_sound_gain", {Real(kShort), Real(1), Real(0)});
    Audio_Tick();
    std::vector<float> more = Mix(5 * 8192);
    // Joined to the first part, an index into the samples is again the group position counted from
    // the start.
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_GT(sync->channels[1].blockCount.load(), 0);
    // Blocks 3 to 5 go unchecked, which leaves room for blocks queued before the gain change and
    // for the ramp. The check begins at frame 49152, where the short member must be at 49152 %
    // 10000 = 9152, so one that came back from its own beginning would fail.
    ExpectGroupOutput(heard, 6 * 8192, 8 * 8192, true);
}

TEST_F(OggSyncGroupMix, ThirtyThirdMemberIsRefused)
{
    int32_t group = Group({});
    // Each add returns the new member's index, and the same sound may be added again and again.
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(Number("audio_play_in_sync_group", {Real(group), Real(kLong)}), i);
    CapturedConsole log(DebugConsole);
    // The refusal returns 32 and not -1, so the message and the unchanged member count are what
    // show that nothing was added.
    EXPECT_EQ(Number("audio_play_in_sync_group", {Real(group), Real(kLong)}), 32);
    EXPECT_EQ(log.text, "Too many sounds added to sync group, not adding this one.\n");
    EXPECT_EQ(Ogg_SyncGroup(group)->memberCount, 32);
}

TEST_F(OggSyncGroupMix, RefusedSounds)
{
    int32_t group = Group({});
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Number("audio_play_in_sync_group", {Real(group), Real(99)}), -1);
    EXPECT_EQ(Number("audio_play_in_sync_group", {Real(group), Real(kLongWhole)}), -1);
    EXPECT_EQ(log.text, "Error: no sound exists for soundid 99\n"
                        "Error: cannot play uncompressed sounds in a sync group\n");
    // An unknown group gives 0, unlike the -1 of an unknown sound. This comes after the log
    // comparison, so the check above does not cover anything it prints.
    EXPECT_EQ(Number("audio_play_in_sync_group", {Real(group + 5), Real(kLong)}), 0) << "no such group";
}

// Uses the plain stream fixture because it loads its own three sounds: the two members, then the
// reference as sound 2.
TEST_F(OggSyncGroup, EmptyMemberIsSkipped)
{
    LoadOggs({{"mono48", 102}, {"empty48", 102}, {"mono48", 103}});
    const std::vector<int16_t> samples = Samples(2);
    // Not looping: the empty member ends at its first read, and a member ending inside a
    // block leaves the rest of that block silent.
    int32_t group = int32_t(Number("audio_create_sync_group", {Real(0)}));
    Call("audio_play_in_sync_group", {Real(group), Real(0)});
    Call("audio_play_in_sync_group", {Real(group), Real(1)});
    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round());
    std::vector<float> heard = Mix(40000);
    for (size_t frame = 0; frame < 40000; frame += 997) {
        // The 30000 frames end inside the fourth block, which runs from 24576 to 32768, so the
        // silent frames 30000 to 32767 are passed over. After them the sound is expected at the
        // group position again: frame 32901 is compared with sample 2901.
        if (frame >= 30000 && frame < 4 * 8192) continue;
        EXPECT_NEAR(heard[frame * 2], samples[frame % samples.size()] / 32768.0f, 1e-6f) << frame;
    }
}

// The empty sound is now member 0 and the group loops, so a member that can never supply a sample
// comes first on every turn.
TEST_F(OggSyncGroup, EmptyFirstMemberStillGivesTheFormat)
{
    LoadOggs({{"empty48", 102}, {"mono48", 102}, {"mono48", 103}});
    const std::vector<int16_t> samples = Samples(2);
    int32_t group = int32_t(Number("audio_create_sync_group", {Real(1)}));
    Call("audio_play_in_sync_group", {Real(group), Real(0)});
    Call("audio_play_in_sync_group", {Real(group), Real(1)});
    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round());
    std::vector<float> heard = Mix(20000);
    // 20000 frames stay within the 30000 of the reference, so the index needs no modulo.
    for (size_t frame = 0; frame < 20000; frame += 997)
        EXPECT_NEAR(heard[frame * 2], samples[frame] / 32768.0f, 1e-6f) << frame;
}

TEST_F(OggSyncGroupMix, PositionCommandsAndDestruction)
{
    int32_t empty = Group({});
    Call("audio_start_sync_group", {Real(empty)});
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Real(empty)}), 0) << "nothing to start";

    int32_t group = Group({kLong});
    EXPECT_EQ(group, empty + 1);
    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    // The position follows what has been mixed and not what has been decoded ahead, so it is still
    // 0 after the first rounds.
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Real(group)}), 0) << "nothing heard yet";
    Mix(4096, 2);
    EXPECT_NEAR(Number("audio_sync_group_get_track_pos", {Real(group)}), 4096.0 / 48000.0, 1e-6);
    // 4096 + 8192 = 12288 passes the block edge at 8192, so the position has to go on counting a
    // block that has already been played and refilled.
    Mix(8192, 2); // across a refilled block
    EXPECT_NEAR(Number("audio_sync_group_get_track_pos", {Real(group)}), 12288.0 / 48000.0, 1e-6);

    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    // The capture opens after the round and before the tick, so the message has to come out during
    // the tick.
    CapturedConsole log(DebugConsole);
    Audio_Tick();
    EXPECT_EQ(log.text, "(1): OggSyncThread already playing, ignoring new play request\n");

    Call("audio_pause_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    EXPECT_EQ(State(Ogg_SyncGroup(group)->source), AL_PAUSED);
    // A start while paused starts over, with each block queued once.
    Call("audio_start_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    // The position was 12288 frames before the pause, so 0 shows a restart and not a resume.
    // Blocks left over from the first run would push the queued count above two.
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Real(group)}), 0);
    EXPECT_EQ(Record(Ogg_SyncGroup(group)->source)->buffersQueued, 2);
    Call("audio_pause_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    Call("audio_resume_sync_group", {Real(group)});
    ASSERT_TRUE(Round(2));
    EXPECT_EQ(State(Ogg_SyncGroup(group)->source), AL_PLAYING);
    Call("audio_stop_sync_group", {Real(group)});
    // The group reads as stopped straight after the call, while its source is checked only once a
    // round has run.
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Real(group)}), 0);
    ASSERT_TRUE(Round(2));
    EXPECT_EQ(State(Ogg_SyncGroup(group)->source), AL_STOPPED);

    clock.Release(); // the group's thread must wake to see its quit
    Call("audio_destroy_sync_group", {Real(group)});
    EXPECT_EQ(Number("audio_sync_group_get_track_pos", {Real(group)}), -1);
    EXPECT_EQ(Number("audio_create_sync_group", {Real(0)}), group) << "the id is taken again";
}

TEST_F(OggSyncGroupMix, DebugOverlayDescribesTheGroup)
{
    // The overlay is drawn through the renderer, so this scope has to stay alive until the lines
    // have been read.
    RenderScope renderer;
    ASSERT_TRUE(renderer.started);
    int32_t group = Group({kLong});
    Call("audio_sync_group_debug", {Real(group)});
    EXPECT_EQ(g_DebugOverlayFlags, 0x20);
    Audio_DrawSyncDebug();
    std::map<float, std::string> white = overlay_text::Lines(0xffffffffu);
    // The count is checked before the lines are looked up because indexing a map inserts an empty
    // entry for a missing key. The keys are vertical positions: the first line at 100, the others
    // whole line heights below it.
    ASSERT_EQ(white.size(), 2u);
    EXPECT_EQ(white[100], "Audio Sync Count 1 Debug 0, 1 channels, 0 fails");
    EXPECT_EQ(white[100 + 2 * DEBUG_OVERLAY_LINE_HEIGHT], "0 buffers queued");
    std::map<float, std::string> yellow = overlay_text::Lines(0xff00ffffu);
    ASSERT_EQ(yellow.size(), 1u) << "yellow before the first start";
    EXPECT_EQ(yellow[100 + 4 * DEBUG_OVERLAY_LINE_HEIGHT],
              "Channel 0 : mono48.ogg : 0 bytes 1 channels 48000 hz synclen 9223372036854775807 (0)");
    // A group id of -1 turns the overlay off and clears the flag.
    Call("audio_sync_group_debug", {Real(-1)});
    EXPECT_EQ(g_DebugOverlayFlags, 0);
}

} // namespace
