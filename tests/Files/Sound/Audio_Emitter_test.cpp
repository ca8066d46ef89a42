// Emitters, the listener and the falloff models through their builtins.
#include "tests/Files/Sound/AudioFixture.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/DataStructures.h"

#include <map>

namespace {

// Drives emitters, the listener and the falloff model through the audio builtins, then looks at
// the mixer's own records to see what arrived. Some changes reach a playing source at once, such
// as emitter pitch and falloff, while emitter gain and position and the listener's vectors are
// checked after Audio_Tick. Builtins that answer with a map are read through a helper that copies
// the entries to text and destroys the map.
std::map<std::string, std::string> MapText(int32_t id)
{
    std::map<std::string, std::string> out;
    CDS_Map* map = DS_GetMap(id);
    if (!map) return out;
    map->ForEach([&](DSMapEntry* e) {
        const char* text = ScriptValue_GetStringPtr(&e->value);
        // A number has no string pointer and is written by std::to_string, so 3 becomes
        // "3.000000"; the tests build their expected texts the same way.
        out[ScriptValue_GetStringPtr(&e->key)] = text ? text : std::to_string(e->value.real);
        return true;
    });
    // The map is gone after this, so an id can be read only once.
    DS_MapDestroyByIndex(id);
    return out;
}

TEST_F(AudioTest, EmittersReuseFreeSlotsAndGrowByEight)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; i++) ids.push_back(int32_t(Number("audio_emitter_create")));
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
    // Three emitters, but the list already has eight slots.
    EXPECT_EQ(Audio_Emitters.size(), 8u);
    // Moves the gain off its default, so that a reused slot which kept its old values would be
    // noticed.
    Call("audio_emitter_gain", {Real(1), Real(0.25)});
    Call("audio_emitter_free", {Real(1)});
    EXPECT_EQ(Number("audio_emitter_exists", {Real(1)}), 0);
    // The freed slot 1 is taken before the unused slot 3.
    EXPECT_EQ(Number("audio_emitter_create"), 1);
    EXPECT_EQ(Number("audio_emitter_get_gain", {Real(1)}), 1) << "reset to the defaults";

    // Fills slots 3 to 7. With all eight in use, the next emitter gets id 8 and the list grows to
    // 16.
    for (int i = 3; i < 8; i++) Audio_CreateEmitter();
    EXPECT_EQ(Number("audio_emitter_create"), 8);
    EXPECT_EQ(Audio_Emitters.size(), 16u);
    EXPECT_EQ(Audio_CountEmitters(), 9);
    // The other new slots are empty and do not count as emitters.
    for (int id = 9; id < 16; id++) EXPECT_EQ(Number("audio_emitter_exists", {Real(id)}), 0) << id;
}

TEST_F(AudioTest, EmitterSettersAndGetters)
{
    int32_t e = Audio_CreateEmitter();
    Call("audio_emitter_position", {Real(e), Real(1), Real(2), Real(3)});
    Call("audio_emitter_velocity", {Real(e), Real(4), Real(5), Real(6)});
    EXPECT_EQ(Number("audio_emitter_get_y", {Real(e)}), 2);
    EXPECT_EQ(Number("audio_emitter_get_vz", {Real(e)}), 6);
    Call("audio_emitter_gain", {Real(e), Real(-1)});
    Call("audio_emitter_pitch", {Real(e), Real(-1)});
    EXPECT_EQ(Number("audio_emitter_get_gain", {Real(e)}), 1) << "a negative gain changes nothing";
    EXPECT_EQ(Number("audio_emitter_get_pitch", {Real(e)}), 1);
    Call("audio_emitter_set_listener_mask", {Real(e), Real(-1)});
    // The mask is kept as 32 unsigned bits, so -1 comes back as all bits set, not as a negative
    // number.
    EXPECT_EQ(Number("audio_emitter_get_listener_mask", {Real(e)}), 4294967295.0);
    // Bad ids: the defaults.
    EXPECT_EQ(Number("audio_emitter_get_gain", {Real(40)}), 0);
    EXPECT_EQ(Number("audio_emitter_get_pitch", {Real(-1)}), 1);
    EXPECT_EQ(Number("audio_emitter_get_listener_mask", {Real(40)}), 1);
    EXPECT_EQ(Number("audio_emitter_get_x", {Real(40)}), 0);
}

TEST_F(AudioTest, EmitterPitchAndFalloffReachPlayingVoices)
{
    LoadOneSecond();
    Audio_SoundSetPitch(0, 1.5f);
    int32_t e = Audio_CreateEmitter();
    int32_t voice = Audio_PlaySoundOn(e, 0, 1, 1);
    uint32_t source = SourceOfVoice(voice);
    Call("audio_emitter_pitch", {Real(e), Real(2)});
    // The sound's 1.5 times the emitter's 2, applied without waiting for a tick.
    EXPECT_FLOAT_EQ(Record(source)->pitch, 3.0f);
    Call("audio_emitter_falloff", {Real(e), Real(10), Real(200), Real(0.5)});
    EXPECT_EQ(Record(source)->referenceDistance, 10.0f);
    EXPECT_EQ(Record(source)->maxDistance, 200.0f);
    EXPECT_EQ(Record(source)->rolloffFactor, 0.5f);
    // The tick carries the emitter's gain and position to its voices.
    Call("audio_emitter_gain", {Real(e), Real(0.5)});
    Audio_EmitterSetPosition(e, 7, 8, 9);
    Audio_Tick();
    // Sound and voice are both at gain 1, so only the emitter's 0.5 shows.
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.5f);
    EXPECT_EQ(Record(source)->position[0], 7.0f);
    // A voice whose sound ended leaves the emitter's list at the tick.
    alSourceStop(source);
    Audio_Tick();
    // The voice has to be dropped on both sides: out of the emitter's list, and marked inactive in
    // the voice table so that its slot is free.
    EXPECT_EQ(Audio_Emitters[size_t(e)]->voices[0], nullptr);
    EXPECT_FALSE(Audio_Voices[0]->active);
}

TEST_F(AudioTest, ListenerAndMasterGain)
{
    Call("audio_listener_position", {Real(1), Real(2), Real(3)});
    Call("audio_listener_set_velocity", {Real(0), Real(4), Real(5), Real(6)});
    Call("audio_listener_set_position", {Real(1), Real(9), Real(9), Real(9)}); // listener 1: nothing
    Call("audio_listener_orientation", {Real(0), Real(0), Real(-1), Real(0), Real(1), Real(0)});
    // Carries the listener's position, velocity and orientation to the mixer's context, where the
    // checks below read them.
    Audio_Tick();
    EXPECT_EQ(context->listener.position[1], 2.0f);
    EXPECT_EQ(context->listener.velocity[2], 6.0f);
    EXPECT_EQ(context->listener.at[2], -1.0f);
    std::map<std::string, std::string> data = MapText(int32_t(Number("audio_listener_get_data", {Real(0)})));
    // Three components each for position, velocity and the two orientation vectors.
    EXPECT_EQ(data.size(), 12u);
    EXPECT_EQ(data["z"], std::to_string(3.0));
    EXPECT_EQ(data["up_y"], std::to_string(1.0));
    // Only listener 0 exists; another index gives -1 instead of a map, so there is nothing to
    // destroy.
    EXPECT_EQ(Number("audio_listener_get_data", {Real(1)}), -1);

    Call("audio_set_listener_mask", {Real(2)});
    std::map<std::string, std::string> info = MapText(int32_t(Number("audio_get_listener_info", {Real(0)})));
    EXPECT_EQ(info["name"], "default");
    EXPECT_EQ(info["mask"], std::to_string(1.0)) << "not the default mask";
    EXPECT_EQ(Number("audio_get_listener_info", {Real(1)}), -1);
    Call("audio_set_listener_mask", {Real(-1)});
    EXPECT_EQ(Number("audio_get_listener_mask"), 4294967295.0);
    EXPECT_EQ(Number("audio_get_listener_count"), 1);

    Call("audio_master_gain", {Real(0.5)});
    // The master gain is in place without a tick.
    EXPECT_EQ(context->listener.gain, 0.5f);
    Call("audio_set_master_gain", {Real(0), Real(-3)});
    // A negative gain is stored as 0, unlike an emitter's, which is left as it was.
    EXPECT_EQ(Number("audio_get_master_gain", {Real(0)}), 0);
    EXPECT_EQ(Number("audio_get_master_gain", {Real(1)}), 0);
}

TEST_F(AudioTest, UnknownFalloffModel)
{
    LoadOneSecond();
    CapturedConsole log(DebugConsole);
    Call("audio_falloff_set_model", {Real(9)});
    EXPECT_EQ(log.text, "Attempting to set audio falloff to unknown model\n");
    // Emptied so that the message from the play call is compared alone.
    log.text.clear();
    // The unknown model is kept after the first message, so playing complains again. The voice
    // still starts, with -1 as its distance model.
    int32_t voice = Audio_PlaySoundAt(0, 0, 0, 0, 1, 10, 1, 0, 1);
    EXPECT_EQ(log.text, "Audio falloff is an unknown model\n");
    EXPECT_EQ(Record(SourceOfVoice(voice))->distanceModel, -1);
    // A known model goes straight to the context, so no sound has to be played to see it.
    Call("audio_falloff_set_model", {Real(0)});
    EXPECT_EQ(context->distanceModel, AL_NONE);
    Call("audio_falloff_set_model", {Real(6)});
    EXPECT_EQ(context->distanceModel, AL_EXPONENT_DISTANCE_CLAMPED);
}

} // namespace
