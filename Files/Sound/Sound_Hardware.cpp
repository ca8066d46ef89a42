// The legacy sound back end and the audio work both systems share: the mixer's default
// context for the whole run, the per-frame tick (legacy fades, then the audio front
// end's tick), hardware sounds with their four sources and the slot table.
#include "Files/Sound/Sound_Hardware.h"

#include "Files/Debug/Console.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/MCI.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::unique_ptr<SoundHardware> g_hardware;
bool g_initialised = false;
// A slot number is an index here. Growth moves the SoundSlot elements, but each sound is held by
// pointer and stays where it is.
std::vector<SoundSlot> g_slots;
// The file name of the music Sound_Play started last; a copy, so that it outlives the record.
std::string g_currentMusic;
// Kept apart from the text, which stays after a stop and must then no longer match.
bool g_hasCurrentMusic = false;

void CheckError()
{
    // alGetError hands over the pending error and clears it, so each check covers the calls since
    // the previous one.
    if (int32_t error = alGetError()) DebugConsole->Output("AL Error : %08x(%d)\n", uint32_t(error), error);
}

bool EndsWith(const char* name, const char* end)
{
    const size_t n = std::strlen(name), m = std::strlen(end);
    // The length test comes first, or the comparison would start before a name shorter than the
    // ending. Case counts: "A.MP3" does not end with ".mp3".
    return n >= m && std::memcmp(name + n - m, end, m) == 0;
}

// Compares the text, so two records with the same music file both count as the current music.
bool IsCurrentMusic(const char* name) { return g_hasCurrentMusic && name && g_currentMusic == name; }

HardwareSound* SoundIn(int32_t slot)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Null also stands
    // for a slot without a sound, and Play, Stop, Playing and SetVolume accept it.
    return slot >= 0 && size_t(slot) < g_slots.size() ? g_slots[size_t(slot)].sound.get() : nullptr;
}

// Frames a fade of `milliseconds` takes at the game's rate; at least one.
int32_t FadeSteps(int32_t milliseconds)
{
    int32_t rate = g_Version2 ? int32_t(g_FrameTimer.GetFPS()) : Run_Room ? Run_Room->m_speed : 30;
    if (rate <= 0) rate = 30;
    // Whole milliseconds per frame: 1000 ms at 30 frames per second gives 1000 / 33 = 30 steps, at
    // 60 it gives 1000 / 16 = 62. A rate above 1000 would round to 0 and divide by zero below,
    // hence the minimum.
    const int32_t frameTime = std::max(1000 / rate, 1);
    return std::max(milliseconds / frameTime, 1);
}

} // namespace

// ---- start and end ----

void Sound_InitHardware()
{
    g_hardware = std::make_unique<SoundHardware>();
    g_hardware->Init();
    g_slots.clear();
    g_hasCurrentMusic = false;
    Audio_Init();
}

void Sound_FreeHardware()
{
    // Destroying a sound makes no mixer call, so this works with the context closed. It may
    // release the file bytes a buffer points into, which is why the context has to go first.
    g_slots.clear();
    g_hardware.reset();
    g_hasCurrentMusic = false;
}

bool Sound_End()
{
    if (g_hardware) g_hardware->Quit();
    return true;
}

void Sound_Tick()
{
    if (g_AudioDisabled) return;
    if (g_hardware) g_hardware->Tick();
    Audio_Tick();
}

void SoundHardware::Init()
{
    if (g_AudioDisabled) return;
    MP3_Init();
    g_initialised = true;
    musicFile.clear();
    int argc = 0;
    char empty[] = "";
    char* argv[] = {empty};
    alOpenDefaultContext(&argc, argv);
    CheckError();
}

void SoundHardware::Quit()
{
    // The flag makes a second call, or one without an earlier Init, do nothing.
    if (g_AudioDisabled || !g_initialised) return;
    Audio_Quit();
    // The MP3 player plays through the mixer: its music stops before the context goes.
    MP3_Quit();
    alCloseDefaultContext();
    g_initialised = false;
}

// ---- hardware sounds ----

std::unique_ptr<HardwareSound> SoundHardware::Load(const void* data, uint32_t length, const char* name)
{
    if (g_AudioDisabled) return nullptr;
    // The buffer points into `data`, so these bytes must stay in place as long as the sound can
    // play.
    const uint32_t buffer = alCreateBufferFromWave(data, length);
    if (buffer == 0) {
        DebugConsole->Output("error on loading sfx\n");
        return nullptr;
    }
    if (int32_t error = alGetError()) {
        DebugConsole->Output("AL error on load %08x(%d)\n", uint32_t(error), error);
        return nullptr;
    }
    auto sound = std::make_unique<HardwareSound>();
    sound->buffer = buffer;
    // All four sources share the one buffer, so overlapping plays need no second copy of the
    // samples.
    alGenSources(4, sound->sources);
    CheckError();
    for (uint32_t source : sound->sources) {
        alSourcei(source, AL_BUFFER, int32_t(buffer));
        CheckError();
        alBufferName(buffer, name);
        CheckError();
    }
    return sound;
}

void SoundHardware::Play(HardwareSound* sound, bool loop)
{
    if (g_AudioDisabled || !sound) return;
    // A fifth play takes the first source again, whether or not it still sounds.
    const uint32_t source = sound->sources[sound->nextSource];
    sound->nextSource = (sound->nextSource + 1) % 4;
    // The gain is worked out anew at each play, so a master volume changed since the last one
    // takes effect: 0.5 * 0.8 gives 0.4.
    alSourcef(source, AL_GAIN, sound->volume * masterVolume);
    CheckError();
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    CheckError();
    alSourcePlay(source);
    CheckError();
}

void SoundHardware::Stop(HardwareSound* sound)
{
    if (g_AudioDisabled || !sound) return;
    // Earlier plays may still sound on any of the four, so all are stopped.
    for (uint32_t source : sound->sources) {
        alSourceStop(source);
        CheckError();
    }
}

bool SoundHardware::Playing(const HardwareSound* sound)
{
    if (g_AudioDisabled || !sound) return false;
    for (uint32_t source : sound->sources) {
        int32_t state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void SoundHardware::SetVolume(HardwareSound* sound, float volume, int32_t milliseconds)
{
    if (g_AudioDisabled || !sound) return;
    const int32_t steps = FadeSteps(milliseconds);
    // The volume itself changes only in Tick. From 1.0 to 0.25 in 30 steps is -0.025 per frame. A
    // call during a fade replaces it and starts from the volume reached so far.
    sound->fadeStepsLeft = steps;
    sound->fadeStep = (volume - sound->volume) / float(steps);
}

void SoundHardware::SetMusicVolume(float volume, int32_t milliseconds)
{
    if (g_AudioDisabled) return;
    const int32_t steps = FadeSteps(milliseconds);
    musicFadeStepsLeft = steps;
    musicFadeStep = (volume - musicVolume) / float(steps);
}

// ---- music ----

void SoundHardware::PlayMP3(const char* name, bool loop)
{
    if (g_AudioDisabled) return;
    // Stopping clears musicFile, so it has to come before the new name is stored. `name` must not
    // be null here; Sound_Play checks that.
    if (!musicFile.empty()) StopMusic();
    musicFile = name;
    MP3_Play(name, loop);
}

void SoundHardware::PlayMIDI(const char* name, bool loop)
{
    if (g_AudioDisabled) return;
    if (!musicFile.empty()) StopMusic();
    // Only an extension that is there comes off.
    musicFile = name;
    // The last dot is the extension's: "a.b.midi" becomes "a.b" and then "a.b.mp3".
    if (EndsWith(name, ".mid") || EndsWith(name, ".midi")) musicFile.erase(musicFile.rfind('.'));
    musicFile += ".mp3";
    MP3_Play(musicFile.c_str(), loop);
}

void SoundHardware::StopMusic()
{
    if (g_AudioDisabled) return;
    // An empty name tells the next PlayMP3 or PlayMIDI that there is nothing to stop.
    musicFile.clear();
    MP3_Stop();
}

bool SoundHardware::PlayingMP3() { return !g_AudioDisabled && MP3_IsPlaying(); }

// ---- the per-frame step ----

void SoundHardware::Tick()
{
    if (g_AudioDisabled) return;
    Audio_CheckError("SoundHardware::Tick");
    MP3_Update();
    for (SoundSlot& slot : g_slots) {
        HardwareSound* sound = slot.sound.get();
        // A slot without a sound, as music slots made from a wave are, has no fade here; music
        // fades through musicVolume below.
        if (!slot.inUse || !sound || sound->fadeStepsLeft <= 0) continue;
        // The clamp holds a target outside 0 to 1 at the bound: fading from 1.0 to 1.5 stays at
        // 1.0 until the steps run out.
        sound->volume = std::clamp(sound->volume + sound->fadeStep, 0.0f, 1.0f);
        sound->fadeStepsLeft--;
        // A source that is not playing keeps its gain; its next play sets it.
        for (uint32_t source : sound->sources) {
            int32_t state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            CheckError();
            if (state != AL_PLAYING) continue;
            alSourcef(source, AL_GAIN, masterVolume * sound->volume);
            CheckError();
        }
    }
    // The MP3 player is given a volume only in frames where a music fade has steps left.
    if (musicFadeStepsLeft >= 1) {
        musicFadeStepsLeft--;
        musicVolume += musicFadeStep;
        MP3_SetVolume(musicVolume);
    }
}

// ---- slots ----

int32_t Sound_AllocSlot(int32_t kind)
{
    auto free = std::find_if(g_slots.begin(), g_slots.end(), [](const SoundSlot& s) { return !s.inUse; });
    // Growing can move the table and make old iterators invalid, so the one emplace returns is
    // used from here on.
    if (free == g_slots.end()) free = g_slots.emplace(g_slots.end());
    free->inUse = true;
    free->kind = kind == 3 ? 1 : kind;
    free->sound.reset();
    return int32_t(free - g_slots.begin());
}

int32_t Sound_CreateSlotFromStream(const std::shared_ptr<const CStream>& stream, int32_t kind, const char* name)
{
    const int32_t slot = Sound_AllocSlot(kind);
    // The slot is handed out even when loading fails; it then has no sound and playing it does
    // nothing.
    if (g_hardware && stream) {
        auto sound = g_hardware->Load(stream->GetBuffer(), uint32_t(stream->GetSize()), name);
        if (sound) sound->file = stream;
        g_slots[size_t(slot)].sound = std::move(sound);
    }
    return slot;
}

int32_t Sound_CreateSlotFromWave(const uint8_t* wave, int32_t kind, const char* name)
{
    const int32_t slot = Sound_AllocSlot(kind);
    // The image is played in place and no owner is kept, so the memory behind `wave` must outlive
    // the sound. The kind is read back from the slot, where 3 has already become 1, so one test
    // covers both music kinds.
    if (g_hardware && wave && g_slots[size_t(slot)].kind != 1)
        g_slots[size_t(slot)].sound = g_hardware->Load(wave + 4, GameFile_U32(wave), name);
    return slot;
}

void Sound_Play(const char* name, int32_t slot, bool loop)
{
    if (g_AudioDisabled || !g_hardware) return;
    if (name && EndsWith(name, ".mp3")) {
        g_currentMusic = name;
        g_hasCurrentMusic = true;
        g_hardware->PlayMP3(name, loop);
        return;
    }
    if (name && (EndsWith(name, ".mid") || EndsWith(name, ".midi"))) {
        // The record's own name is kept, not the .mp3 name PlayMIDI derives from it, because
        // Sound_Stop and Sound_IsPlaying ask with the record's name.
        g_currentMusic = name;
        g_hasCurrentMusic = true;
        g_hardware->PlayMIDI(name, loop);
        return;
    }
    g_hardware->Play(SoundIn(slot), loop);
}

void Sound_Stop(const char* name, int32_t slot)
{
    if (g_AudioDisabled || !g_hardware) return;
    // Only the music started last stops the player; another music record's name falls through to
    // its slot and leaves the playing file alone.
    if (IsCurrentMusic(name)) {
        g_hardware->StopMusic();
        g_hasCurrentMusic = false;
        return;
    }
    g_hardware->Stop(SoundIn(slot));
}

void Sound_StopAll()
{
    if (g_AudioDisabled || !g_hardware) return;
    for (SoundSlot& slot : g_slots)
        if (slot.sound) g_hardware->Stop(slot.sound.get());
    g_hardware->StopMusic();
}

bool Sound_IsPlaying(const char* name, int32_t slot)
{
    if (g_AudioDisabled || !g_hardware) return false;
    if (IsCurrentMusic(name)) return g_hardware->PlayingMP3();
    return g_hardware->Playing(SoundIn(slot));
}

void Sound_SetVolume(int32_t slot, double volume, int32_t milliseconds)
{
    if (g_AudioDisabled || !g_hardware || slot < 0 || size_t(slot) >= g_slots.size()) return;
    // There is one music volume for all music slots, so a change through one of them is heard in
    // whatever music plays.
    if (g_slots[size_t(slot)].kind == 1) g_hardware->SetMusicVolume(float(volume), milliseconds);
    else g_hardware->SetVolume(SoundIn(slot), float(volume), milliseconds);
}

void Sound_SetMasterVolume(float volume)
{
    if (g_hardware) g_hardware->SetMasterVolume(volume);
}

void Sound_FreeSlot(int32_t) {}

void Sound_SetEffect(int32_t, int32_t) {}

void Sound_SetPan(int32_t, double) {}

float Sound_GetMusicVolume() { return g_hardware ? g_hardware->musicVolume : 1.0f; }

const SoundSlot* Sound_GetSlot(int32_t slot)
{
    // The pointer holds only until the table grows or is cleared, so it should not be kept across
    // a slot allocation.
    return slot >= 0 && size_t(slot) < g_slots.size() ? &g_slots[size_t(slot)] : nullptr;
}

int32_t Sound_GetSlotCount() { return int32_t(g_slots.size()); }
