// The audio builtin family: the legacy sound_ builtins over the legacy sound table, the
// CD builtins and the media command, the audio_ builtins of the audio front end, and
// their registration in the order compiled code calls them by. Audio failures are never
// script errors; only a missing legacy sound and the argument conversions raise one.
#include "Files/Sound/Function_Sound.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "Files/Sound/MCI.h"
#include "Files/Sound/Sound_Hardware.h"
#include "Files/Sound/Sound_Main.h"

namespace {

// The parameters left unnamed here cannot be read by a body, so a builtin knows only `args` and
// `result`. It does not check how many arguments came: the highest index it reads has to stay
// below the count in its row of kSoundBuiltins. Both named parameters are marked as possibly
// unused because many builtins need only one of them, or neither.
#define BUILTIN(name)                                                                                               \
    void name([[maybe_unused]] ScriptValue* result, CInstance*, CInstance*, int32_t,                                \
              [[maybe_unused]] ScriptValue* args)

// The index counts from 0 in all three readers, so the first script argument is 0. Each call
// converts anew and may raise the conversion error, which makes the order of these calls visible
// to scripts.
int32_t I(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }
double R(ScriptValue* args, int32_t i) { return Arg_GetReal(args, i); }
// Goes through the float converter, while other builtins below narrow the double from R. The two
// paths are separate conversions, so exchanging one for the other is more than a matter of style.
float F(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }

// Takes a double so that flags and counts can be passed as they are: true becomes 1 and false 0. A
// builtin that returns without calling this leaves the result as its caller prepared it.
void Set(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }

// ---- the legacy sound builtins ----

bool LegacyInert() { return g_AudioDisabled || g_Options.newAudio; }

// Converts arguments 1 to n from the last to the first: `kinds` holds 'I' (integer) or
// 'R' (real) for each, so a conversion error names the last wrong argument.
void ConvertRest(ScriptValue* args, const char* kinds)
{
    // The length of `kinds` is the number of arguments after the first. "RR" gives 2, so arguments
    // 2 and 1 are converted, and the caller converts argument 0 itself.
    int32_t n = 0;
    while (kinds[n]) n++;
    // Argument i is described by kinds[i - 1], because argument 0 has no letter. With "RRRIIR" the
    // loop starts at i = 6, a real, then takes 5 and 4 as integers and 3 to 1 as reals.
    for (int32_t i = n; i >= 1; i--) {
        // The converted value is dropped in both branches. The call is made only for the error
        // that a wrong type raises.
        if (kinds[i - 1] == 'I') Arg_GetInt32(args, i);
        else Arg_GetReal(args, i);
    }
}

// The record of a sound index; null, with the error reported, when there is none.
CSound* Record(int32_t index)
{
    // Looks the index up again on each call and keeps nothing, so the pointer is meant for use
    // within the one builtin that asked.
    CSound* record = Sound_Get(index);
    // Reporting does not end the builtin by itself: the null still goes back, and each caller
    // tests it before touching the record.
    if (!record) Error_ReportWithCallStack("Sound does not exist.", false);
    return record;
}

// The builtins whose only effect is on the record's slot: it is made, and its sound
// loaded, when the record has none yet.
void MakeSlot(ScriptValue* args, const char* rest, bool inertUnderNewAudio)
{
    // With `inertUnderNewAudio` false, only the disabled flag silences the builtin. It then still
    // converts its arguments, reports a missing sound and makes the slot while the new audio
    // system is on.
    if (g_AudioDisabled || (inertUnderNewAudio && g_Options.newAudio)) return;
    // The index is converted before the others, so it wins when several arguments are wrong. For
    // eight arguments the order is 0, 7, 6 and so on down to 1.
    const int32_t index = I(args, 0);
    ConvertRest(args, rest);
    // GetSoundId is called for its side effect, and the id it returns is not needed here.
    if (CSound* record = Record(index)) record->GetSoundId();
}

// The shared end of sound_play and sound_loop, which differ only in the flag and in when they
// convert the index. The caller has already tested LegacyInert, since this function does not.
void PlayIndex(int32_t index, bool loop)
{
    if (CSound* record = Record(index)) record->Play(loop);
}

BUILTIN(F_SoundPlay)
{
    // The index is converted even when the builtin is inert.
    const int32_t index = I(args, 0);
    if (!LegacyInert()) PlayIndex(index, false);
}
BUILTIN(F_SoundLoop)
{
    // Here the conversion sits behind the test. A wrong argument therefore raises nothing while
    // the legacy sounds are inert, whereas sound_play and sound_stop raise their error in the same
    // state.
    if (!LegacyInert()) PlayIndex(I(args, 0), true);
}
BUILTIN(F_SoundStop)
{
    // Converted before the inert test, as in sound_play, so a wrong argument is an error even when
    // there is nothing to stop.
    const int32_t index = I(args, 0);
    if (LegacyInert()) return;
    if (CSound* record = Record(index)) record->Stop();
}
BUILTIN(F_SoundStopAll)
{
    if (!LegacyInert()) Sound_StopAll();
}
BUILTIN(F_SoundIsPlaying)
{
    // Returns without setting a result, so an inert query does not answer 0 by itself.
    if (LegacyInert()) return;
    // A missing sound is not an error here: it is not playing.
    CSound* record = Sound_Get(I(args, 0));
    // The null test has to come first: it short-circuits the call and turns a missing sound into
    // 0.
    Set(result, record && record->IsPlaying());
}
BUILTIN(F_SoundVolume)
{
    if (LegacyInert()) return;
    const int32_t index = I(args, 0);
    const double volume = R(args, 1);
    CSound* record = Record(index);
    // Needed before the next line, which writes through the record. The other slot builtins can
    // fold this test into one condition because they store nothing.
    if (!record) return;
    // The record is changed as well as the playing sound. That is the difference from sound_fade,
    // and it makes this volume last beyond the current play.
    record->volume = volume;
    // The last parameter is a time in milliseconds, the same one that sound_fade fills from its
    // script argument. A value of 1 makes the change practically immediate.
    Sound_SetVolume(record->GetSoundId(), volume, 1);
}
BUILTIN(F_SoundFade)
{
    if (LegacyInert()) return;
    const int32_t index = I(args, 0);
    // The time, argument 2, is converted before the volume, argument 1. When both are wrong, the
    // error for the time comes first.
    const int32_t milliseconds = I(args, 2);
    const double volume = R(args, 1);
    // The record keeps its own volume: the next play goes back to it.
    if (CSound* record = Record(index)) Sound_SetVolume(record->GetSoundId(), volume, milliseconds);
}
BUILTIN(F_SoundPan)
{
    if (LegacyInert()) return;
    const int32_t index = I(args, 0);
    const double pan = R(args, 1);
    // Unlike the volume, the pan goes only to the slot, and nothing is written to the record here.
    if (CSound* record = Record(index)) Sound_SetPan(record->GetSoundId(), pan);
}
BUILTIN(F_SoundBackgroundTempo)
{
    // The tempo is converted and dropped. The builtin stays so that existing scripts run and a
    // wrong argument is still an error, but no sound changes.
    if (!LegacyInert()) R(args, 0);
}
BUILTIN(F_SoundGlobalVolume)
{
    // Works on the whole legacy output, so no index is looked up and no missing sound can be
    // reported.
    if (!LegacyInert()) Sound_SetMasterVolume(F(args, 0));
}
BUILTIN(F_SoundSetSearchDirectory)
{
    // Only the conversion to a string happens. No search directory is stored, and later file
    // lookups are unaffected.
    if (!LegacyInert()) Arg_GetString(args, 0);
}
BUILTIN(F_SoundEffectSet)
{
    if (LegacyInert()) return;
    const int32_t index = I(args, 0);
    const int32_t effects = I(args, 1);
    // The record's own effects do not change.
    if (CSound* record = Record(index)) Sound_SetEffect(record->GetSoundId(), effects);
}
// The letters stand for arguments 1 to 7, and with the index they make the 8 in this builtin's
// table row. A change to one needs the same change to the other, or ConvertRest reads past the
// arguments that were declared.
BUILTIN(F_SoundEffectChorus) { MakeSlot(args, "RRRRIRI", true); }
BUILTIN(F_SoundEffectCompressor) { MakeSlot(args, "RRRRRR", true); }
BUILTIN(F_SoundEffectEcho) { MakeSlot(args, "RRRRI", true); }
BUILTIN(F_SoundEffectFlanger) { MakeSlot(args, "RRRRIRI", true); }
BUILTIN(F_SoundEffectGargle) { MakeSlot(args, "II", true); }
BUILTIN(F_SoundEffectEqualizer) { MakeSlot(args, "RRR", true); }
BUILTIN(F_SoundEffectReverb) { MakeSlot(args, "RRRR", true); }
BUILTIN(F_Sound3dSetSoundPosition) { MakeSlot(args, "RRR", true); }
// This and the next two pass false, so under the new audio system they go on working on the legacy
// table, while sound_3d_set_sound_position does nothing there.
BUILTIN(F_Sound3dSetSoundVelocity) { MakeSlot(args, "RRR", false); }
BUILTIN(F_Sound3dSetSoundDistance) { MakeSlot(args, "RR", false); }
BUILTIN(F_Sound3dSetSoundCone) { MakeSlot(args, "RRRIIR", false); }

// ---- CD audio and the media command ----

BUILTIN(F_CdInit) { CD_Init(); }
// None of the CD builtins tests g_AudioDisabled or the new audio option, so they drive the CD in
// either case.
BUILTIN(F_CdPresent) { Set(result, CD_IsPresent()); }
BUILTIN(F_CdNumber) { Set(result, CD_GetTrackCount()); }
BUILTIN(F_CdPlaying) { Set(result, CD_IsPlaying()); }
// Also answers 1 for a drive that is stopped, because CD_IsPaused accepts both modes. Scripts
// cannot tell pause from stop with it.
BUILTIN(F_CdPaused) { Set(result, CD_IsPaused()); }
BUILTIN(F_CdTrack) { Set(result, CD_GetTrack()); }
BUILTIN(F_CdLength) { Set(result, CD_GetLength()); }
// A track below 1 or above the number of tracks gives 0, as does a drive without a disc.
BUILTIN(F_CdTrackLength) { Set(result, CD_GetTrackLength(I(args, 0))); }
// Counts in milliseconds over the whole disc, while cd_track_position counts within the current
// track.
BUILTIN(F_CdPosition) { Set(result, CD_GetPosition()); }
// Milliseconds within the track, in whole seconds, since the frame field is not read. A drive
// reply of 03:01:25:10 means track 3 at 1 minute 25 seconds, which gives (1 * 60 + 25) * 1000 =
// 85000.
BUILTIN(F_CdTrackPosition) { Set(result, CD_GetTrackPosition()); }
BUILTIN(F_CdPlay)
{
    // Held in a local because C++ does not fix the order in which the arguments of one call are
    // evaluated. This way the first track is converted before the last one.
    const int32_t first = I(args, 0);
    // Both tracks are played inclusively. On a disc of ten tracks, 2 and 4 become "play cdaudio
    // from 2 to 5", since the drive stops on reaching the named track. A last track below the
    // first plays nothing.
    CD_Play(first, I(args, 1));
}
BUILTIN(F_CdStop) { CD_Stop(); }
BUILTIN(F_CdPause) { CD_Pause(); }
// Sends a plain play command without a start position, and nothing at all when no disc is present.
BUILTIN(F_CdResume) { CD_Resume(); }
// Takes milliseconds from the start of the disc. A playing drive goes on playing from there; any
// other is only moved to that place.
BUILTIN(F_CdSetPosition) { CD_SetPosition(I(args, 0)); }
// Takes milliseconds within the current track and drops the part below a second. In track 3, 95500
// gives 1 minute and 35 seconds, sent as 3:1:35.
BUILTIN(F_CdSetTrackPosition) { CD_SetTrackPosition(I(args, 0)); }
BUILTIN(F_CdOpenDoor) { CD_OpenDoor(); }
BUILTIN(F_CdCloseDoor) { CD_CloseDoor(); }
// The pointer comes from a temporary string that lives until the end of this statement, so it must
// not be kept in a variable and used afterwards. An "open" command whose file name is refused is
// not sent and yields an empty string.
BUILTIN(F_MciCommand) { ScriptValue_AssignString(result, MCI_Command(Arg_GetString(args, 0)).c_str()); }

// ---- the audio front end ----

// Every audio_ builtin returns at once under "-noaudio", leaving the result as it was.
#define AUDIO_OFF_RETURN                                                                                            \
    if (g_AudioDisabled) return

BUILTIN(F_AudioListenerPosition)
{
    // Comes before the conversions, so with audio disabled a wrong argument raises no error. The
    // order is the same in the other builtins that use this macro.
    AUDIO_OFF_RETURN;
    // The declarators of one statement are initialised from left to right, so z, argument 2, is
    // converted first and x last. Writing them as x, y, z would change which error a script sees.
    float z = float(R(args, 2)), y = float(R(args, 1)), x = float(R(args, 0));
    // The listener is fixed at 0. audio_listener_set_position is the variant that lets the script
    // choose it.
    Audio_ListenerSetPosition(0, x, y, z);
}
BUILTIN(F_AudioListenerVelocity)
{
    AUDIO_OFF_RETURN;
    float z = float(R(args, 2)), y = float(R(args, 1)), x = float(R(args, 0));
    Audio_ListenerSetVelocity(0, x, y, z);
}
BUILTIN(F_AudioListenerOrientation)
{
    AUDIO_OFF_RETURN;
    float v[6];
    // Filled from the back to keep the last-to-first conversion order, while v[i] still matches
    // argument i.
    for (int32_t i = 5; i >= 0; i--) v[i] = float(R(args, i));
    Audio_ListenerSetOrientation(0, v[0], v[1], v[2], v[3], v[4], v[5]);
}
BUILTIN(F_AudioEmitterPosition)
{
    AUDIO_OFF_RETURN;
    float z = float(R(args, 3)), y = float(R(args, 2)), x = float(R(args, 1));
    // The emitter is the one conversion left inside the call, so the open evaluation order of C++
    // has no effect and it is converted last.
    Audio_EmitterSetPosition(I(args, 0), x, y, z);
}
BUILTIN(F_AudioEmitterVelocity)
{
    AUDIO_OFF_RETURN;
    float z = float(R(args, 3)), y = float(R(args, 2)), x = float(R(args, 1));
    Audio_EmitterSetVelocity(I(args, 0), x, y, z);
}
BUILTIN(F_AudioSystem)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_IsNewSystem());
}
BUILTIN(F_AudioEmitterCreate)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_CreateEmitter());
}
BUILTIN(F_AudioEmitterFree)
{
    AUDIO_OFF_RETURN;
    Audio_FreeEmitter(I(args, 0));
}
BUILTIN(F_AudioPlaySound)
{
    AUDIO_OFF_RETURN;
    // Here the loop flag is argument 2 and the priority argument 1, but audio_play_sound_on takes
    // the loop flag first and the priority after it. A mix-up would compile, because integers and
    // doubles convert into each other silently.
    int32_t loop = I(args, 2);
    double priority = R(args, 1);
    Set(result, Audio_PlaySound(I(args, 0), priority, loop));
}
BUILTIN(F_AudioPlaySoundOn)
{
    AUDIO_OFF_RETURN;
    double priority = R(args, 3);
    int32_t loop = I(args, 2);
    int32_t sound = I(args, 1);
    Set(result, Audio_PlaySoundOn(I(args, 0), sound, loop, priority));
}
BUILTIN(F_AudioPlaySoundAt)
{
    AUDIO_OFF_RETURN;
    double priority = R(args, 8);
    int32_t loop = I(args, 7);
    // In script order these are the reference distance, the maximum and the factor, arguments 4 to
    // 6. They stay doubles here, while audio_emitter_falloff narrows the same three to float.
    double factor = R(args, 6), maximum = R(args, 5), reference = R(args, 4);
    double z = R(args, 3), y = R(args, 2), x = R(args, 1);
    Set(result, Audio_PlaySoundAt(I(args, 0), x, y, z, reference, maximum, factor, loop, priority));
}
BUILTIN(F_AudioFalloffSetModel)
{
    AUDIO_OFF_RETURN;
    Audio_SetFalloffModel(I(args, 0));
}
BUILTIN(F_AudioStopSound)
{
    AUDIO_OFF_RETURN;
    Audio_StopSound(I(args, 0));
}
BUILTIN(F_AudioPauseSound)
{
    AUDIO_OFF_RETURN;
    Audio_PauseSound(I(args, 0));
}
BUILTIN(F_AudioResumeSound)
{
    AUDIO_OFF_RETURN;
    Audio_ResumeSound(I(args, 0));
}
BUILTIN(F_AudioPauseAll)
{
    AUDIO_OFF_RETURN;
    Audio_PauseAll();
}
BUILTIN(F_AudioResumeAll)
{
    AUDIO_OFF_RETURN;
    Audio_ResumeAll();
}
BUILTIN(F_AudioIsPlaying)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_IsPlaying(I(args, 0)));
}
BUILTIN(F_AudioIsPaused)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_IsPaused(I(args, 0)));
}
BUILTIN(F_AudioExists)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SoundExists(I(args, 0)));
}
// Has no test for disabled audio, so the answer is 1 in that case too.
BUILTIN(F_AudioSystemIsAvailable) { Set(result, 1); }
// Asks the same question as audio_exists, but without the test for disabled audio: it still
// converts its argument and sets a result then.
BUILTIN(F_AudioSoundIsPlayable) { Set(result, Audio_SoundExists(I(args, 0))); }
BUILTIN(F_AudioMasterGain)
{
    AUDIO_OFF_RETURN;
    Audio_SetMasterGain(0, float(R(args, 0)));
}
BUILTIN(F_AudioEmitterExists)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_EmitterExists(I(args, 0)));
}
BUILTIN(F_AudioGetType)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetType(I(args, 0)));
}
BUILTIN(F_AudioEmitterGain)
{
    AUDIO_OFF_RETURN;
    float gain = float(R(args, 1));
    Audio_EmitterSetGain(I(args, 0), gain);
}
BUILTIN(F_AudioEmitterPitch)
{
    AUDIO_OFF_RETURN;
    float pitch = float(R(args, 1));
    Audio_EmitterSetPitch(I(args, 0), pitch);
}
BUILTIN(F_AudioEmitterFalloff)
{
    AUDIO_OFF_RETURN;
    // Converted as factor, maximum, reference, then passed on in the opposite order. All three are
    // floats, so the compiler would not notice a swap.
    float factor = float(R(args, 3)), maximum = float(R(args, 2)), reference = float(R(args, 1));
    Audio_EmitterSetFalloff(I(args, 0), reference, maximum, factor);
}
BUILTIN(F_AudioChannelNum)
{
    AUDIO_OFF_RETURN;
    Audio_SetChannelCount(I(args, 0));
}

// Deprecated: a message while audio is on, and nothing else.
void Deprecated(const char* message)
{
    // The message is passed as data for "%s", so a percent sign in it would be printed and not
    // read as a format.
    if (!g_AudioDisabled) DebugConsole->Output("%s", message);
}
// The table still declares two arguments so that old calls match, but neither is read or
// converted.
BUILTIN(F_AudioPlayMusic) { Deprecated("audio_play_music :: deprecated function\n"); }
BUILTIN(F_AudioStopMusic) { Deprecated("audio_stop_music :: deprecated function\n"); }
BUILTIN(F_AudioPauseMusic) { Deprecated("audio_pause_music :: deprecated function\n"); }
BUILTIN(F_AudioResumeMusic) { Deprecated("audio_resume_music :: deprecated function\n"); }
BUILTIN(F_AudioMusicIsPlaying)
{
    Deprecated("audio_music_is_playing :: deprecated function\n");
    // Runs even when audio is disabled, because the test inside Deprecated skips only the message.
    // The script always gets 0 here.
    Set(result, 0);
}
BUILTIN(F_AudioMusicGain) { Deprecated("audio_music_gain :: deprecated function\n"); }

BUILTIN(F_AudioSoundGain)
{
    AUDIO_OFF_RETURN;
    int32_t milliseconds = I(args, 2);
    float gain = F(args, 1);
    Audio_SoundSetGain(I(args, 0), gain, milliseconds);
}
BUILTIN(F_AudioSoundPitch)
{
    AUDIO_OFF_RETURN;
    float pitch = F(args, 1);
    Audio_SoundSetPitch(I(args, 0), pitch);
}
BUILTIN(F_AudioStopAll)
{
    AUDIO_OFF_RETURN;
    Audio_StopAll(false);
}
BUILTIN(F_AudioSoundLength)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SoundLength(I(args, 0)));
}
BUILTIN(F_AudioEmitterGetGain)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_EmitterGetGain(I(args, 0)));
}
BUILTIN(F_AudioEmitterGetPitch)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_EmitterGetPitch(I(args, 0)));
}

// The emitter getters of one coordinate: position or velocity, component 0 to 2.
template <bool Velocity, int Component> BUILTIN(F_AudioEmitterGet)
{
    AUDIO_OFF_RETURN;
    // The getters fill all three components at once; one instance of the template hands out just
    // one of them.
    float values[3];
    if (Velocity) Audio_EmitterGetVelocity(I(args, 0), values);
    else Audio_EmitterGetPosition(I(args, 0), values);
    // Component indexes the array directly, so it must be 0, 1 or 2. The six table rows use each
    // of these once for the position and once for the velocity.
    Set(result, values[Component]);
}

BUILTIN(F_AudioListenerSetPosition)
{
    AUDIO_OFF_RETURN;
    // The listener is converted before the coordinates, the reverse of the emitter setters. If
    // arguments 0 and 3 are both wrong, the error here is for 0, while audio_emitter_position
    // reports 3 first.
    int32_t listener = I(args, 0);
    float z = float(R(args, 3)), y = float(R(args, 2)), x = float(R(args, 1));
    Audio_ListenerSetPosition(listener, x, y, z);
}
BUILTIN(F_AudioListenerSetVelocity)
{
    AUDIO_OFF_RETURN;
    int32_t listener = I(args, 0);
    float z = float(R(args, 3)), y = float(R(args, 2)), x = float(R(args, 1));
    Audio_ListenerSetVelocity(listener, x, y, z);
}
BUILTIN(F_AudioListenerSetOrientation)
{
    AUDIO_OFF_RETURN;
    int32_t listener = I(args, 0);
    float v[6];
    // Argument 0 is the listener, so v[i] comes from argument i + 1: v[5] from 6 first, v[0] from
    // 1 last.
    for (int32_t i = 5; i >= 0; i--) v[i] = float(R(args, i + 1));
    Audio_ListenerSetOrientation(listener, v[0], v[1], v[2], v[3], v[4], v[5]);
}
BUILTIN(F_AudioListenerGetData)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetListenerData(I(args, 0)));
}
BUILTIN(F_AudioSetMasterGain)
{
    AUDIO_OFF_RETURN;
    int32_t listener = I(args, 0);
    Audio_SetMasterGain(listener, float(R(args, 1)));
}
BUILTIN(F_AudioGetMasterGain)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetMasterGain(I(args, 0)));
}
BUILTIN(F_AudioSoundGetGain)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SoundGetGain(I(args, 0)));
}
BUILTIN(F_AudioSoundGetPitch)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SoundGetPitch(I(args, 0)));
}
BUILTIN(F_AudioGetName)
{
    AUDIO_OFF_RETURN;
    ScriptValue_AssignString(result, Audio_GetName(I(args, 0)));
}
BUILTIN(F_AudioSoundSetTrackPosition)
{
    AUDIO_OFF_RETURN;
    // Converted first, unlike in audio_sound_gain and audio_sound_pitch, where the sound comes
    // last.
    int32_t sound = I(args, 0);
    Audio_SetTrackPos(sound, F(args, 1));
}
BUILTIN(F_AudioSoundGetTrackPosition)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetTrackPos(I(args, 0)));
}
BUILTIN(F_AudioGroupLoad)
{
    AUDIO_OFF_RETURN;
    Set(result, g_AudioGroups.Load(I(args, 0)));
}
BUILTIN(F_AudioGroupUnload)
{
    AUDIO_OFF_RETURN;
    Set(result, g_AudioGroups.Unload(I(args, 0)));
}
BUILTIN(F_AudioGroupIsLoaded)
{
    AUDIO_OFF_RETURN;
    Set(result, g_AudioGroups.IsLoaded(I(args, 0)));
}
BUILTIN(F_AudioGroupLoadProgress)
{
    AUDIO_OFF_RETURN;
    Set(result, g_AudioGroups.GetLoadProgress(I(args, 0)));
}
BUILTIN(F_AudioGroupName)
{
    AUDIO_OFF_RETURN;
    ScriptValue_AssignString(result, g_AudioGroups.GetName(I(args, 0)));
}
BUILTIN(F_AudioGroupStopAll)
{
    AUDIO_OFF_RETURN;
    Audio_GroupStopAll(I(args, 0));
}
BUILTIN(F_AudioGroupSetGain)
{
    AUDIO_OFF_RETURN;
    // Conversion runs forwards here: group, gain, then the time inside the call. audio_sound_gain,
    // with the same kinds of argument, runs backwards.
    int32_t group = I(args, 0);
    float gain = F(args, 1);
    Audio_GroupSetGain(group, gain, I(args, 2));
}
BUILTIN(F_AudioCreateBufferSound)
{
    AUDIO_OFF_RETURN;
    // Converted from argument 5 down to 1, with argument 0 following in the call. All six are
    // integers, so a wrong order in the call below would compile without a warning.
    int32_t channels = I(args, 5), length = I(args, 4), offset = I(args, 3), rate = I(args, 2), type = I(args, 1);
    Set(result, Audio_CreateBufferSound(I(args, 0), type, rate, offset, length, channels));
}
BUILTIN(F_AudioFreeBufferSound)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_FreeBufferSound(I(args, 0)));
}
BUILTIN(F_AudioCreatePlayQueue)
{
    AUDIO_OFF_RETURN;
    int32_t channels = I(args, 2), rate = I(args, 1);
    Set(result, Audio_CreatePlayQueue(I(args, 0), rate, channels));
}
BUILTIN(F_AudioFreePlayQueue)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_FreePlayQueue(I(args, 0)));
}
BUILTIN(F_AudioQueueSound)
{
    AUDIO_OFF_RETURN;
    int32_t length = I(args, 3), offset = I(args, 2), buffer = I(args, 1);
    Set(result, Audio_QueueBufferSound(I(args, 0), buffer, offset, length));
}
BUILTIN(F_AudioStartRecording)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_StartRecording(I(args, 0)));
}
// Not guarded by the test for disabled audio, unlike audio_start_recording, so a stop request is
// always passed on.
BUILTIN(F_AudioStopRecording) { Set(result, Audio_StopRecording(I(args, 0))); }
BUILTIN(F_AudioGetRecorderCount)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_RefreshRecorderNames());
}
BUILTIN(F_AudioGetRecorderInfo)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetRecorderInfo(I(args, 0)));
}
BUILTIN(F_AudioSoundGetListenerMask)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SoundGetListenerMask(I(args, 0)));
}
BUILTIN(F_AudioSoundSetListenerMask)
{
    AUDIO_OFF_RETURN;
    // The cast keeps the bits of a negative number: -1 becomes 0xFFFFFFFF, a mask with every bit
    // set.
    uint32_t mask = uint32_t(I(args, 1));
    Audio_SoundSetListenerMask(I(args, 0), mask);
}
BUILTIN(F_AudioEmitterGetListenerMask)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_EmitterGetListenerMask(I(args, 0)));
}
BUILTIN(F_AudioEmitterSetListenerMask)
{
    AUDIO_OFF_RETURN;
    uint32_t mask = uint32_t(I(args, 1));
    Audio_EmitterSetListenerMask(I(args, 0), mask);
}
BUILTIN(F_AudioGetListenerMask)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetListenerMask());
}
BUILTIN(F_AudioSetListenerMask)
{
    AUDIO_OFF_RETURN;
    Audio_SetListenerMask(uint32_t(I(args, 0)));
}
BUILTIN(F_AudioGetListenerInfo)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetListenerInfo(I(args, 0)));
}
BUILTIN(F_AudioGetListenerCount)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_GetListenerCount());
}
BUILTIN(F_AudioCreateSyncGroup)
{
    AUDIO_OFF_RETURN;
    // Only a value above 0 counts as true, so -1 gives false just as 0 does.
    Set(result, Audio_CreateSyncGroup(I(args, 0) > 0));
}
BUILTIN(F_AudioDestroySyncGroup)
{
    AUDIO_OFF_RETURN;
    Audio_DestroySyncGroup(I(args, 0));
    // The call above gives no value, so 0 is set by hand. Starting, pausing, resuming, stopping
    // and debugging a sync group answer the same way; with audio disabled the result stays
    // untouched.
    Set(result, 0);
}
BUILTIN(F_AudioPlayInSyncGroup)
{
    AUDIO_OFF_RETURN;
    int32_t sound = I(args, 1);
    Set(result, Audio_PlayInSyncGroup(I(args, 0), sound));
}
BUILTIN(F_AudioStartSyncGroup)
{
    AUDIO_OFF_RETURN;
    Audio_StartSyncGroup(I(args, 0));
    Set(result, 0);
}
BUILTIN(F_AudioPauseSyncGroup)
{
    AUDIO_OFF_RETURN;
    Audio_PauseSyncGroup(I(args, 0));
    Set(result, 0);
}
BUILTIN(F_AudioResumeSyncGroup)
{
    AUDIO_OFF_RETURN;
    Audio_ResumeSyncGroup(I(args, 0));
    Set(result, 0);
}
BUILTIN(F_AudioStopSyncGroup)
{
    AUDIO_OFF_RETURN;
    Audio_StopSyncGroup(I(args, 0));
    Set(result, 0);
}
BUILTIN(F_AudioSyncGroupGetTrackPos)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SyncGroupGetTrackPos(I(args, 0)));
}
BUILTIN(F_AudioSyncGroupDebug)
{
    AUDIO_OFF_RETURN;
    Audio_SyncGroupDebug(I(args, 0));
    Set(result, 0);
}
BUILTIN(F_AudioSyncGroupIsPlaying)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_SyncGroupIsPlaying(I(args, 0)));
}
BUILTIN(F_AudioCreateStream)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_CreateStream(Arg_GetString(args, 0)));
}
BUILTIN(F_AudioDestroyStream)
{
    AUDIO_OFF_RETURN;
    Set(result, Audio_DestroyStream(I(args, 0)));
}

#undef AUDIO_OFF_RETURN
#undef BUILTIN

// One row of the table below. It ties the script name to the function and to the number of
// arguments that the function's fixed indices rely on.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // Must be greater than the highest argument index the function reads: audio_play_sound_at
    // reads up to 8 and so has 9.
    int32_t argumentCount;
};

// Compiled code calls these by their position: the order is part of the interface.
const Registration kSoundBuiltins[] = {
    {"sound_play", F_SoundPlay, 1},
    {"sound_loop", F_SoundLoop, 1},
    {"sound_stop", F_SoundStop, 1},
    {"sound_stop_all", F_SoundStopAll, 0},
    {"sound_isplaying", F_SoundIsPlaying, 1},
    {"sound_volume", F_SoundVolume, 2},
    {"sound_fade", F_SoundFade, 3},
    {"sound_pan", F_SoundPan, 2},
    {"sound_background_tempo", F_SoundBackgroundTempo, 1},
    {"sound_global_volume", F_SoundGlobalVolume, 1},
    {"sound_set_search_directory", F_SoundSetSearchDirectory, 1},
    {"sound_effect_set", F_SoundEffectSet, 2},
    {"sound_effect_chorus", F_SoundEffectChorus, 8},
    {"sound_effect_compressor", F_SoundEffectCompressor, 7},
    {"sound_effect_echo", F_SoundEffectEcho, 6},
    {"sound_effect_flanger", F_SoundEffectFlanger, 8},
    {"sound_effect_gargle", F_SoundEffectGargle, 3},
    {"sound_effect_equalizer", F_SoundEffectEqualizer, 4},
    {"sound_effect_reverb", F_SoundEffectReverb, 5},
    {"sound_3d_set_sound_position", F_Sound3dSetSoundPosition, 4},
    {"sound_3d_set_sound_velocity", F_Sound3dSetSoundVelocity, 4},
    {"sound_3d_set_sound_distance", F_Sound3dSetSoundDistance, 3},
    {"sound_3d_set_sound_cone", F_Sound3dSetSoundCone, 7},
    {"cd_init", F_CdInit, 0},
    {"cd_present", F_CdPresent, 0},
    {"cd_number", F_CdNumber, 0},
    {"cd_playing", F_CdPlaying, 0},
    {"cd_paused", F_CdPaused, 0},
    {"cd_track", F_CdTrack, 0},
    {"cd_length", F_CdLength, 0},
    {"cd_track_length", F_CdTrackLength, 1},
    {"cd_position", F_CdPosition, 0},
    {"cd_track_position", F_CdTrackPosition, 0},
    {"cd_play", F_CdPlay, 2},
    {"cd_stop", F_CdStop, 0},
    {"cd_pause", F_CdPause, 0},
    {"cd_resume", F_CdResume, 0},
    {"cd_set_position", F_CdSetPosition, 1},
    {"cd_set_track_position", F_CdSetTrackPosition, 1},
    {"cd_open_door", F_CdOpenDoor, 0},
    {"cd_close_door", F_CdCloseDoor, 0},
    {"MCI_command", F_MciCommand, 1},
    {"audio_listener_position", F_AudioListenerPosition, 3},
    {"audio_listener_velocity", F_AudioListenerVelocity, 3},
    {"audio_listener_orientation", F_AudioListenerOrientation, 6},
    {"audio_emitter_position", F_AudioEmitterPosition, 4},
    {"audio_emitter_velocity", F_AudioEmitterVelocity, 4},
    {"audio_system", F_AudioSystem, 0},
    {"audio_emitter_create", F_AudioEmitterCreate, 0},
    {"audio_emitter_free", F_AudioEmitterFree, 1},
    {"audio_play_sound", F_AudioPlaySound, 3},
    {"audio_play_sound_on", F_AudioPlaySoundOn, 4},
    {"audio_play_sound_at", F_AudioPlaySoundAt, 9},
    {"audio_falloff_set_model", F_AudioFalloffSetModel, 1},
    {"audio_stop_sound", F_AudioStopSound, 1},
    {"audio_pause_sound", F_AudioPauseSound, 1},
    {"audio_resume_sound", F_AudioResumeSound, 1},
    {"audio_pause_all", F_AudioPauseAll, 0},
    {"audio_resume_all", F_AudioResumeAll, 0},
    {"audio_is_playing", F_AudioIsPlaying, 1},
    {"audio_is_paused", F_AudioIsPaused, 1},
    {"audio_exists", F_AudioExists, 1},
    {"audio_system_is_available", F_AudioSystemIsAvailable, 0},
    {"audio_sound_is_playable", F_AudioSoundIsPlayable, 1},
    {"audio_master_gain", F_AudioMasterGain, 1},
    {"audio_emitter_exists", F_AudioEmitterExists, 1},
    {"audio_get_type", F_AudioGetType, 1},
    {"audio_emitter_gain", F_AudioEmitterGain, 2},
    {"audio_emitter_pitch", F_AudioEmitterPitch, 2},
    {"audio_emitter_falloff", F_AudioEmitterFalloff, 4},
    {"audio_channel_num", F_AudioChannelNum, 1},
    {"audio_play_music", F_AudioPlayMusic, 2},
    {"audio_stop_music", F_AudioStopMusic, 0},
    {"audio_pause_music", F_AudioPauseMusic, 0},
    {"audio_resume_music", F_AudioResumeMusic, 0},
    {"audio_music_is_playing", F_AudioMusicIsPlaying, 0},
    {"audio_music_gain", F_AudioMusicGain, 2},
    {"audio_sound_gain", F_AudioSoundGain, 3},
    {"audio_sound_pitch", F_AudioSoundPitch, 2},
    {"audio_stop_all", F_AudioStopAll, 0},
    {"audio_sound_length", F_AudioSoundLength, 1},
    {"audio_emitter_get_gain", F_AudioEmitterGetGain, 1},
    {"audio_emitter_get_pitch", F_AudioEmitterGetPitch, 1},
    {"audio_emitter_get_x", F_AudioEmitterGet<false, 0>, 1},
    {"audio_emitter_get_y", F_AudioEmitterGet<false, 1>, 1},
    {"audio_emitter_get_z", F_AudioEmitterGet<false, 2>, 1},
    {"audio_emitter_get_vx", F_AudioEmitterGet<true, 0>, 1},
    {"audio_emitter_get_vy", F_AudioEmitterGet<true, 1>, 1},
    {"audio_emitter_get_vz", F_AudioEmitterGet<true, 2>, 1},
    {"audio_listener_set_position", F_AudioListenerSetPosition, 4},
    {"audio_listener_set_velocity", F_AudioListenerSetVelocity, 4},
    {"audio_listener_set_orientation", F_AudioListenerSetOrientation, 7},
    {"audio_listener_get_data", F_AudioListenerGetData, 1},
    {"audio_set_master_gain", F_AudioSetMasterGain, 2},
    {"audio_get_master_gain", F_AudioGetMasterGain, 1},
    {"audio_sound_get_gain", F_AudioSoundGetGain, 1},
    {"audio_sound_get_pitch", F_AudioSoundGetPitch, 1},
    {"audio_get_name", F_AudioGetName, 1},
    {"audio_sound_set_track_position", F_AudioSoundSetTrackPosition, 2},
    {"audio_sound_get_track_position", F_AudioSoundGetTrackPosition, 1},
    {"audio_group_load", F_AudioGroupLoad, 1},
    {"audio_group_unload", F_AudioGroupUnload, 1},
    {"audio_group_is_loaded", F_AudioGroupIsLoaded, 1},
    {"audio_group_load_progress", F_AudioGroupLoadProgress, 1},
    {"audio_group_name", F_AudioGroupName, 1},
    {"audio_group_stop_all", F_AudioGroupStopAll, 1},
    {"audio_group_set_gain", F_AudioGroupSetGain, 3},
    {"audio_create_buffer_sound", F_AudioCreateBufferSound, 6},
    {"audio_free_buffer_sound", F_AudioFreeBufferSound, 1},
    {"audio_create_play_queue", F_AudioCreatePlayQueue, 3},
    {"audio_free_play_queue", F_AudioFreePlayQueue, 1},
    {"audio_queue_sound", F_AudioQueueSound, 4},
    {"audio_start_recording", F_AudioStartRecording, 1},
    {"audio_stop_recording", F_AudioStopRecording, 1},
    {"audio_get_recorder_count", F_AudioGetRecorderCount, 0},
    {"audio_get_recorder_info", F_AudioGetRecorderInfo, 1},
    {"audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1},
    {"audio_sound_set_listener_mask", F_AudioSoundSetListenerMask, 2},
    {"audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1},
    {"audio_emitter_set_listener_mask", F_AudioEmitterSetListenerMask, 2},
    {"audio_get_listener_mask", F_AudioGetListenerMask, 0},
    {"audio_set_listener_mask", F_AudioSetListenerMask, 1},
    {"audio_get_listener_info", F_AudioGetListenerInfo, 1},
    {"audio_get_listener_count", F_AudioGetListenerCount, 0},
    {"audio_create_sync_group", F_AudioCreateSyncGroup, 1},
    {"audio_destroy_sync_group", F_AudioDestroySyncGroup, 1},
    {"audio_play_in_sync_group", F_AudioPlayInSyncGroup, 2},
    {"audio_start_sync_group", F_AudioStartSyncGroup, 1},
    {"audio_pause_sync_group", F_AudioPauseSyncGroup, 1},
    {"audio_resume_sync_group", F_AudioResumeSyncGroup, 1},
    {"audio_stop_sync_group", F_AudioStopSyncGroup, 1},
    {"audio_sync_group_get_track_pos", F_AudioSyncGroupGetTrackPos, 1},
    {"audio_sync_group_debug", F_AudioSyncGroupDebug, 1},
    {"audio_sync_group_is_playing", F_AudioSyncGroupIsPlaying, 1},
    {"audio_create_stream", F_AudioCreateStream, 1},
    {"audio_destroy_stream", F_AudioDestroyStream, 1},
    {"audio_debug", F_AudioDebug, 1},
};
// Stops the build when a row is added or lost without the number being changed on purpose. Two
// rows that change places keep the count, so their order has to be checked by eye.
static_assert(sizeof kSoundBuiltins / sizeof kSoundBuiltins[0] == 137, "the family has 137 builtins");

} // namespace

// Hands the rows over from first to last, which gives each builtin its place. A new row in the
// middle would move all that follow it.
void Function_RegisterSound()
{
    for (const Registration& r : kSoundBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
