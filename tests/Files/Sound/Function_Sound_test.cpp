// The audio builtin family: its registration order, the legacy builtins under either
// audio system, and a sound played end to end by compiled code on a writer-made game.
#include "Files/Sound/Function_Sound.h"

#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "tests/Files/Sound/AudioFixture.h"

#include <sstream>

namespace function_sound_test {

// Gives an empty string both when no error is set and when the error has no text, so tests can
// compare against "" directly.
std::string LastError()
{
    const CountedString* last = Error_GetLast();
    return last && last->text ? last->text : "";
}

// name/count in registration order: compiled code calls these by position.
const char kRegistrations[] =
    "sound_play/1 sound_loop/1 sound_stop/1 sound_stop_all/0 sound_isplaying/1 sound_volume/2 sound_fade/3 "
    "sound_pan/2 sound_background_tempo/1 sound_global_volume/1 sound_set_search_directory/1 "
    "sound_effect_set/2 sound_effect_chorus/8 sound_effect_compressor/7 sound_effect_echo/6 "
    "sound_effect_flanger/8 sound_effect_gargle/3 sound_effect_equalizer/4 sound_effect_reverb/5 "
    "sound_3d_set_sound_position/4 sound_3d_set_sound_velocity/4 sound_3d_set_sound_distance/3 "
    "sound_3d_set_sound_cone/7 cd_init/0 cd_present/0 cd_number/0 cd_playing/0 cd_paused/0 cd_track/0 "
    "cd_length/0 cd_track_length/1 cd_position/0 cd_track_position/0 cd_play/2 cd_stop/0 cd_pause/0 "
    "cd_resume/0 cd_set_position/1 cd_set_track_position/1 cd_open_door/0 cd_close_door/0 MCI_command/1 "
    "audio_listener_position/3 audio_listener_velocity/3 audio_listener_orientation/6 audio_emitter_position/4 "
    "audio_emitter_velocity/4 audio_system/0 audio_emitter_create/0 audio_emitter_free/1 audio_play_sound/3 "
    "audio_play_sound_on/4 audio_play_sound_at/9 audio_falloff_set_model/1 audio_stop_sound/1 "
    "audio_pause_sound/1 audio_resume_sound/1 audio_pause_all/0 audio_resume_all/0 audio_is_playing/1 "
    "audio_is_paused/1 audio_exists/1 audio_system_is_available/0 audio_sound_is_playable/1 "
    "audio_master_gain/1 audio_emitter_exists/1 audio_get_type/1 audio_emitter_gain/2 audio_emitter_pitch/2 "
    "audio_emitter_falloff/4 audio_channel_num/1 audio_play_music/2 audio_stop_music/0 audio_pause_music/0 "
    "audio_resume_music/0 audio_music_is_playing/0 audio_music_gain/2 audio_sound_gain/3 audio_sound_pitch/2 "
    "audio_stop_all/0 audio_sound_length/1 audio_emitter_get_gain/1 audio_emitter_get_pitch/1 "
    "audio_emitter_get_x/1 audio_emitter_get_y/1 audio_emitter_get_z/1 audio_emitter_get_vx/1 "
    "audio_emitter_get_vy/1 audio_emitter_get_vz/1 audio_listener_set_position/4 "
    "audio_listener_set_velocity/4 audio_listener_set_orientation/7 audio_listener_get_data/1 "
    "audio_set_master_gain/2 audio_get_master_gain/1 audio_sound_get_gain/1 audio_sound_get_pitch/1 "
    "audio_get_name/1 audio_sound_set_track_position/2 audio_sound_get_track_position/1 audio_group_load/1 "
    "audio_group_unload/1 audio_group_is_loaded/1 audio_group_load_progress/1 audio_group_name/1 "
    "audio_group_stop_all/1 audio_group_set_gain/3 audio_create_buffer_sound/6 audio_free_buffer_sound/1 "
    "audio_create_play_queue/3 audio_free_play_queue/1 audio_queue_sound/4 audio_start_recording/1 "
    "audio_stop_recording/1 audio_get_recorder_count/0 audio_get_recorder_info/1 "
    "audio_sound_get_listener_mask/1 audio_sound_set_listener_mask/2 audio_emitter_get_listener_mask/1 "
    "audio_emitter_set_listener_mask/2 audio_get_listener_mask/0 audio_set_listener_mask/1 "
    "audio_get_listener_info/1 audio_get_listener_count/0 audio_create_sync_group/1 "
    "audio_destroy_sync_group/1 audio_play_in_sync_group/2 audio_start_sync_group/1 audio_pause_sync_group/1 "
    "audio_resume_sync_group/1 audio_stop_sync_group/1 audio_sync_group_get_track_pos/1 "
    "audio_sync_group_debug/1 audio_sync_group_is_playing/1 audio_create_stream/1 audio_destroy_stream/1 "
    "audio_debug/1";

// Only the first name is looked up; the others are read at consecutive indexes from there. A
// builtin added, dropped or moved inside the family therefore fails at its own position.
TEST_F(AudioTest, TheFamilyRegistersItsBuiltinsInOrder)
{
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("sound_play", &index));
    std::istringstream expected(kRegistrations);
    std::string entry;
    int32_t count = 0;
    while (expected >> entry) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        // No entry in the list has a count of -2, so an argument count that was never filled in
        // cannot match.
        int32_t arguments = -2;
        Function_GetByIndex(index + count, &name, &implementation, &arguments);
        // Has to stop the test here, since building a std::string from a null name below is
        // undefined.
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name) + "/" + std::to_string(arguments), entry) << "position " << count + 1;
        EXPECT_NE(implementation, nullptr);
        count++;
    }
    // Guards the list itself: the literals are joined as they stand, so a missing space at the end
    // of one would merge two entries into one and lower the count.
    EXPECT_EQ(count, 137);
}

// Two error channels are watched separately. A failed argument conversion lands in the raised
// errors, while a missing sound is reported through the last error; that is why LastError is still
// empty after sound_play was given a string.
TEST_F(AudioTest, LegacyBuiltinsUnderTheNewSystem)
{
    RaisedErrors raised;
    Error_SetLast(nullptr);
    TestValue played = Call("sound_play", {Str("loud")});
    EXPECT_EQ(played.kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_NE(raised.Take().find("sound_play argument"), std::string::npos) << "the index is converted first";
    Call("sound_loop", {Str("loud")});
    EXPECT_EQ(raised.Take(), "") << "inert before converting";
    EXPECT_EQ(Call("sound_isplaying", {Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(LastError(), "");
    // Not inert under the new system: the empty legacy table has no such sound.
    Call("sound_3d_set_sound_velocity", {Real(0), Real(1), Real(2), Real(3)});
    EXPECT_NE(LastError().find("Sound does not exist."), std::string::npos);
    // Clears the velocity builtin's message, so that the empty result expected after the position
    // builtin is its own.
    Error_SetLast(nullptr);
    Call("sound_3d_set_sound_position", {Real(0), Real(1), Real(2), Real(3)});
    EXPECT_EQ(LastError(), "");
}

// With the old system selected, sound_isplaying answers 0 for an unknown index without an error,
// while sound_play reports it. The audio_ builtins answer with their failure values: 0, -1 or
// "<undefined>".
TEST_F(AudioTest, LegacyBuiltinsUnderTheOldSystem)
{
    g_Options.newAudio = false;
    RaisedErrors raised;
    Error_SetLast(nullptr);
    EXPECT_EQ(Call("sound_isplaying", {Real(3)}).real, 0.0);
    EXPECT_EQ(LastError(), "") << "a missing sound is simply not playing";
    Call("sound_play", {Real(3)});
    EXPECT_NE(LastError().find("Sound does not exist."), std::string::npos);
    // The rest is converted from the last argument to the first.
    Call("sound_fade", {Real(0), Str("a"), Str("b")});
    std::string errors = raised.Take();
    // Checked before the comparison, because a missing "argument 2" gives npos, which is larger
    // than any position and would let the order check pass.
    ASSERT_NE(errors.find("argument 2"), std::string::npos) << errors;
    EXPECT_LT(errors.find("argument 3"), errors.find("argument 2")) << errors;
    // The audio_ builtins find nothing to act on.
    EXPECT_EQ(Number("audio_system"), 0);
    EXPECT_EQ(Number("audio_play_sound", {Real(0), Real(1), Real(0)}), -1);
    EXPECT_EQ(Number("audio_emitter_create"), -1);
    TestValue name = Call("audio_get_name", {Real(0)});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "<undefined>");
    // The options are global and outlive this test, so the new system is switched back on for
    // whatever runs next.
    g_Options.newAudio = true;
}

// The whole log is compared, so each call must print its one line and nothing else. The return
// values differ: audio_play_music gives undefined, audio_music_is_playing gives 0.
TEST_F(AudioTest, DeprecatedMusicBuiltinsOnlySaySo)
{
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Call("audio_play_music", {Real(0), Real(1)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Number("audio_music_is_playing"), 0);
    EXPECT_EQ(log.text, "audio_play_music :: deprecated function\naudio_music_is_playing :: deprecated function\n");
}

// ---- end to end ----

int32_t g_playedVoice = 0;

// objMain's Create event: audio_play_sound(0, 10, false) by the builtin's index.
void CreatePlaysTheSound(CInstance* self, CInstance* other)
{
    // Looked up by name at run time, so the call does not depend on where the audio family begins
    // in the function table.
    int32_t index = -1;
    Function_Find("audio_play_sound", &index);
    TestValue args[3] = {Real(0), Real(10), Real(0)};
    // The call takes an array of pointers to the arguments, so the values stay in their own array,
    // which lives until the call returns.
    ScriptValue* pointers[3] = {&args[0], &args[1], &args[2]};
    TestValue result;
    Function_CallByIndex(self, other, &result, 3, index, pointers);
    // An event function returns nothing, so the voice number leaves through this global for the
    // test to check.
    g_playedVoice = int32_t(result.real);
}
// Body for the table entries that have to exist but do no work here.
void Nothing(CInstance*, CInstance*) {}

// The order matters: the test runs the entry at index 1, the Create event. A row added or removed
// also needs the function count of 5 in the provider changed.
const CompiledFunction kGame[] = {
    {"lum_Script_scrHello", Nothing},
    {"lum_Object_objMain_Create_0", CreatePlaysTheSound},
    {"lum_Object_objMain_Step_0", Nothing},
    {"lum_GlobalScript_init", Nothing},
    {"lum_GameEnd_0", Nothing},
};

// Does nothing; it gives the name show_debug_message an implementation with the one argument it is
// registered with.
void ShowDebugMessage(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// Adds the compiled code link to the audio fixture and undoes the global code set-up afterwards,
// even when an ASSERT ends the test early.
class EndToEnd : public AudioTest {
protected:
    // The code entries and the provider go first and the audio fixture last, so nothing of this
    // test's function table stays registered for later tests.
    void TearDown() override
    {
        Code_FreeEntries();
        Code_SetCompiledCodeProvider(nullptr);
        AudioTest::TearDown();
    }
    // A member rather than a local of the test, because Code_SetLink is given its address: it
    // outlives the test body and is still there during TearDown.
    CompiledCodeLink link;
};

// Follows one sound the whole way: a game file is written to memory and loaded, the Create event
// is run as compiled code and starts the sound, and the mixed output is compared with the samples
// that went into the file.
TEST_F(EndToEnd, CompiledCodePlaysAWaveThatTheMixHears)
{
    const std::vector<int16_t> samples = Ramp(2000);
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.options.flags |= datafile::kOptNewAudio;
    df.sounds = {Wave("sndShot", 0, 0.5f)};
    df.audioData = {WaveOf(samples)};
    // Inserted before the final chunk, which keeps its place at the end of the file.
    df.chunkOrder.insert(df.chunkOrder.end() - 1, {"SOND", "AUDO"});
    std::vector<uint8_t> bytes = df.WriteToBytes();

    Function_Add("show_debug_message", ShowDebugMessage, 1);
    // Captures nothing, since the table and its length are fixed; it only fills in the link it is
    // handed.
    Code_SetCompiledCodeProvider([](CompiledCodeLink* l) {
        l->functions = kGame;
        l->functionCount = 5;
    });
    Code_LinkCompiled(&link);
    Code_SetLink(&link);
    ASSERT_TRUE(GameFile_PreScan(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(GameFile_ProcessChunks(bytes.data(), uint32_t(bytes.size())));
    // The rest of the test relies on the new system, so it ends here if the option is off after
    // loading.
    ASSERT_TRUE(g_Options.newAudio);
    Audio_PrepareDefaultGroup();
    Call("audio_master_gain", {Real(0.8)});

    TestValue unused;
    Code_Run(nullptr, nullptr, Code_GetByIndex(Code_AddEntry(1, 0)), &unused, nullptr);
    // A refused play would return -1, so a number above the base shows that a voice was really
    // started.
    ASSERT_GT(g_playedVoice, g_VoiceIdBase);
    Audio_Tick();

    // Centred and relative: each side gets the ambient share 1/sqrt(2) of the gain.
    const float gain = (1.0f / float(std::sqrt(2.0))) * (0.5f * 0.8f);
    std::vector<float> out = Block(1500);
    for (size_t i = 0; i < 1500; i++) {
        const float expected = float(samples[i]) / 32768.0f * gain;
        ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << i;
    }
    EXPECT_TRUE(Audio_IsPlaying(g_playedVoice));
    // This block covers frames 1500 to 2999 of a sound with 2000. Index 498 is sample 1998, close
    // to the end, and index 500 is the first frame beyond it.
    out = Block(1500);
    EXPECT_FLOAT_EQ(out[2 * 498], float(samples[1998]) / 32768.0f * gain);
    EXPECT_EQ(out[2 * 500], 0.0f) << "the sound has ended";
    EXPECT_FALSE(Audio_IsPlaying(g_playedVoice));
    // Asks by the sound's index in the game file instead of by voice, and through the builtin: no
    // voice of that sound is left playing.
    EXPECT_EQ(Number("audio_is_playing", {Real(0)}), 0);
}

} // namespace
