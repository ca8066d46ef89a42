// The audio front end: sound assets and their chunks, voices and playback, emitters
// and the listener, gains, pitch and track positions, all over the built-in mixer.
// One 32-bit sound index names everything playable; 400000 and above is one voice.
#pragma once

#include <cstdint>

class CSoundAsset;
class CAudioVoice;

constexpr int32_t g_VoiceIdBase = 400000;
constexpr float g_PlainMaxDistance = 100000.0f;

// ---- chunks and start-up ----

// SOND, AGRP and AUDO; every offset counts from `base`, the start of the file the chunk
// lies in (`size` bytes). False, with the reason logged, for a chunk that does not fit.
bool Audio_Load(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size);
bool AudioGroup_Load(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size);
bool Audio_WAVs(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, int32_t group);
// The entry lists of SOND and AUDO as both audio systems read them: false, with the
// reason logged, when the list or an entry (a SOND entry's nine words and its name,
// extension and file-name texts; an AUDO entry's length and bytes) leaves the file.
bool Audio_CheckSondChunk(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, uint32_t* count);
bool Audio_CheckAudoChunk(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, uint32_t* count);
// Entry i of a checked list: its offset in the file, 0 for none.
uint32_t Audio_ChunkEntry(const uint8_t* body, uint32_t i);
// The three chunks of the loaded data file, as the chosen audio system takes them.
bool Audio_ReadSondChunk(const uint8_t* body, uint32_t length);
bool Audio_ReadAgrpChunk(const uint8_t* body, uint32_t length);
bool Audio_ReadAudoChunk(const uint8_t* body, uint32_t length);

void Audio_Init();
void Audio_PrepareDefaultGroup();
void Audio_CreateSources(int32_t count);
void Audio_SetChannelCount(int32_t count);
void Audio_Quit();
// Posts the "audio_system_status" event once the run has started.
void Audio_PostSystemStatus();

// ---- lookups ----

CSoundAsset* Audio_GetSound(int32_t index);
bool Audio_SoundExists(int32_t index);
int32_t Audio_FindSoundByName(const char* name);
const char* Audio_GetName(int32_t index);
int32_t Audio_GetSoundCount();
const char* Audio_GetSoundNameAt(int32_t index);
inline bool Audio_IsQueueIndex(int32_t index) { return uint32_t(index) - 200000u <= 99999u; }
bool Audio_IsStreamIndex(int32_t index);
int32_t Audio_IsNewSystem();
// Logs a pending mixer error with the label and returns its code.
int32_t Audio_CheckError(const char* label);
int32_t Audio_RefreshRecorderNames();
// A voice in use plays on the mixer source of this pool slot (the audio debug overlay).
bool Audio_VoiceSlotInUse(int32_t slot);

// ---- voices and playback ----

int32_t Audio_PlaySound(int32_t sound, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t sound, double x, double y, double z, double falloffReference, double falloffMax,
                          double falloffFactor, int32_t loop, double priority);
int32_t Audio_PlaySoundOn(int32_t emitter, int32_t sound, int32_t loop, double priority);
CAudioVoice* Audio_AllocVoice(int32_t sound, float priority);
bool Audio_StartVoice(CSoundAsset* asset, CAudioVoice* voice);
CAudioVoice* Audio_FindVoiceById(int32_t id);
CAudioVoice* Audio_FindQueueVoice(int32_t sound);
void Audio_StopSound(int32_t index);
void Audio_StopAll(bool immediate);
void Audio_StopVoice(CAudioVoice* voice, bool immediate);
void Audio_FinishVoice(CAudioVoice* voice);
void Audio_PauseSound(int32_t index);
void Audio_ResumeSound(int32_t index);
void Audio_PauseAll();
void Audio_ResumeAll();
void Audio_PauseVoice(CAudioVoice* voice);
void Audio_ResumeVoice(CAudioVoice* voice);
bool Audio_IsPlaying(int32_t index);
bool Audio_IsPaused(int32_t index);
bool Audio_VoiceIsPlaying(const CAudioVoice* voice);
bool Audio_VoiceIsPaused(const CAudioVoice* voice);
// Once per frame.
void Audio_Tick();

// ---- streams and sync groups ----

// A stream over an Ogg Vorbis file of the save area or the program folder; -1 when the
// file is not there.
int32_t Audio_CreateStream(const char* name);
int32_t Audio_DestroyStream(int32_t index);
int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t id);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t sound);
void Audio_StartSyncGroup(int32_t id);
void Audio_StopSyncGroup(int32_t id);
void Audio_PauseSyncGroup(int32_t id);
void Audio_ResumeSyncGroup(int32_t id);
float Audio_SyncGroupGetTrackPos(int32_t id);
bool Audio_SyncGroupIsPlaying(int32_t id);
// Shows the group on the debug overlay, -1 for none.
void Audio_SyncGroupDebug(int32_t id);
void Audio_DrawSyncDebug();

// ---- emitters, the listener and falloff ----

int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t id);
bool Audio_EmitterExists(int32_t id);
void Audio_EmitterSetPosition(int32_t id, float x, float y, float z);
void Audio_EmitterSetVelocity(int32_t id, float x, float y, float z);
void Audio_EmitterSetFalloff(int32_t id, float reference, float maximum, float factor);
void Audio_EmitterSetGain(int32_t id, float gain);
void Audio_EmitterSetPitch(int32_t id, float pitch);
void Audio_EmitterSetListenerMask(int32_t id, uint32_t mask);
float Audio_EmitterGetGain(int32_t id);
float Audio_EmitterGetPitch(int32_t id);
uint32_t Audio_EmitterGetListenerMask(int32_t id);
void Audio_EmitterGetPosition(int32_t id, float out[3]);
void Audio_EmitterGetVelocity(int32_t id, float out[3]);
// The emitters in use.
int32_t Audio_CountEmitters();

int32_t Audio_GetListenerCount();
void Audio_ListenerSetPosition(int32_t index, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t index, float x, float y, float z);
void Audio_ListenerSetOrientation(int32_t index, float atX, float atY, float atZ, float upX, float upY, float upZ);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
int32_t Audio_GetListenerData(int32_t index);
int32_t Audio_GetListenerInfo(int32_t index);
uint32_t Audio_GetListenerMask();
void Audio_SetListenerMask(uint32_t mask);
void Audio_SetFalloffModel(int32_t model);
int32_t Audio_GetDistanceModel();

// ---- gains, pitch, listener masks, track positions ----

void Audio_SoundSetGain(int32_t index, float gain, int32_t milliseconds);
void Audio_VoiceSetGain(CAudioVoice* voice, float gain, int32_t milliseconds);
void Audio_ApplyVoiceGain(CAudioVoice* voice);
void Audio_ApplySoundGain(int32_t index);
float Audio_SoundGetGain(int32_t index);
float Audio_GetSoundGain(int32_t index);
void Audio_SoundSetPitch(int32_t index, float pitch);
float Audio_SoundGetPitch(int32_t index);
void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask);
uint32_t Audio_SoundGetListenerMask(int32_t voiceId);
void Audio_SetTrackPos(int32_t index, float seconds);
float Audio_GetTrackPos(int32_t index);
float Audio_SoundLength(int32_t index);
int32_t Audio_GetType(int32_t index);

// ---- buffer sounds and play queues ----

// A sound over `length` bytes (0: the rest) of a data buffer from `offset`, 100000 + slot;
// -1, with the reason logged or raised, when refused.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t type, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t index);
// A play queue, 200000 + slot; -1 when refused.
int32_t Audio_CreatePlayQueue(int32_t type, int32_t rate, int32_t channels);
// Queues a piece of a data buffer on the queue's voice; the voice's id, or -1.
int32_t Audio_QueueBufferSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length);
// Every piece still queued is reported as event 74 with "queue_shutdown" 1.
int32_t Audio_FreePlayQueue(int32_t queue);

// ---- recording ----

// The info map of a capture device of the last listing; -1 when there is no such device.
int32_t Audio_GetRecorderInfo(int32_t device);
// The recorder index now recording from the device; -1 when it cannot start.
int32_t Audio_StartRecording(int32_t device);
int32_t Audio_StopRecording(int32_t recorder);

// ---- audio groups as the builtins reach them ----

void Audio_GroupStopAll(int32_t group);
void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds);
