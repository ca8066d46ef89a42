// The built-in mixer's programming interface: the enum values, the context, listener,
// source and buffer calls, the device calls, and the runtime's extensions on top
// (default context, buffers made from WAVE images). Every audio subsystem talks to
// the mixer through nothing but this header.
#pragma once

#include <atomic>
#include <cstdint>

struct ALCdevice_struct;
struct CALContext;

// ---- enum values -------------------------------------------------------------------
enum : int32_t {
    AL_NONE = 0,
    AL_FALSE = 0,
    AL_TRUE = 1,

    AL_SOURCE_RELATIVE = 0x202,
    AL_CONE_INNER_ANGLE = 0x1001,
    AL_CONE_OUTER_ANGLE = 0x1002,
    AL_PITCH = 0x1003,
    AL_POSITION = 0x1004,
    AL_DIRECTION = 0x1005,
    AL_VELOCITY = 0x1006,
    AL_LOOPING = 0x1007,
    AL_BUFFER = 0x1009,
    AL_GAIN = 0x100A,
    AL_MIN_GAIN = 0x100D,
    AL_MAX_GAIN = 0x100E,
    AL_ORIENTATION = 0x100F,
    AL_SOURCE_STATE = 0x1010,
    AL_INITIAL = 0x1011,
    AL_PLAYING = 0x1012,
    AL_PAUSED = 0x1013,
    AL_STOPPED = 0x1014,
    AL_BUFFERS_QUEUED = 0x1015,
    AL_BUFFERS_PROCESSED = 0x1016,
    AL_REFERENCE_DISTANCE = 0x1020,
    AL_ROLLOFF_FACTOR = 0x1021,
    AL_CONE_OUTER_GAIN = 0x1022,
    AL_MAX_DISTANCE = 0x1023,
    AL_SEC_OFFSET = 0x1024,
    AL_SAMPLE_OFFSET = 0x1025,
    AL_BYTE_OFFSET = 0x1026,
    AL_SOURCE_TYPE = 0x1027,
    AL_STATIC = 0x1028,
    AL_STREAMING = 0x1029,
    AL_UNDETERMINED = 0x1030,

    AL_FORMAT_MONO8 = 0x1100,
    AL_FORMAT_MONO16 = 0x1101,
    AL_FORMAT_STEREO8 = 0x1102,
    AL_FORMAT_STEREO16 = 0x1103,
    AL_FORMAT_QUAD8 = 0x1204,
    AL_FORMAT_QUAD16 = 0x1205,
    AL_FORMAT_QUAD32 = 0x1206,
    AL_FORMAT_51CHN8 = 0x120A,
    AL_FORMAT_51CHN16 = 0x120B,
    AL_FORMAT_51CHN32 = 0x120C,
    AL_FORMAT_61CHN8 = 0x120D,
    AL_FORMAT_61CHN16 = 0x120E,
    AL_FORMAT_61CHN32 = 0x120F,
    AL_FORMAT_71CHN8 = 0x1210,
    AL_FORMAT_71CHN16 = 0x1211,
    AL_FORMAT_71CHN32 = 0x1212,
    AL_FORMAT_QUAD8_LOKI = 0x10004,
    AL_FORMAT_QUAD16_LOKI = 0x10005,
    AL_FORMAT_MONO_FLOAT32 = 0x10010,
    AL_FORMAT_STEREO_FLOAT32 = 0x10011,
    AL_FORMAT_MONO_DOUBLE_EXT = 0x10012,
    AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013,

    AL_FREQUENCY = 0x2001,
    AL_BITS = 0x2002,
    AL_CHANNELS = 0x2003,
    AL_SIZE = 0x2004,

    AL_NO_ERROR = 0,
    AL_INVALID_NAME = 0xA001,
    AL_INVALID_ENUM = 0xA002,
    AL_INVALID_VALUE = 0xA003,
    AL_INVALID_OPERATION = 0xA004,
    AL_OUT_OF_MEMORY = 0xA005,

    AL_DOPPLER_FACTOR = 0xC000,
    AL_DOPPLER_VELOCITY = 0xC001,
    AL_SPEED_OF_SOUND = 0xC003,

    AL_DISTANCE_MODEL = 0xD000,
    AL_INVERSE_DISTANCE = 0xD001,
    AL_INVERSE_DISTANCE_CLAMPED = 0xD002,
    AL_LINEAR_DISTANCE = 0xD003,
    AL_LINEAR_DISTANCE_CLAMPED = 0xD004,
    AL_EXPONENT_DISTANCE = 0xD005,
    AL_EXPONENT_DISTANCE_CLAMPED = 0xD006,

    // The runtime's own source switch: no panning, no doppler.
    AL_SOURCE_UNPANNED = 0xE000,

    ALC_NO_ERROR = 0,
    ALC_CAPTURE_DEVICE_SPECIFIER = 0x310,
    ALC_CAPTURE_SAMPLES = 0x312,
    ALC_DEVICE_SPECIFIER = 0x1005,
};

// ---- errors and the tick time ------------------------------------------------------

// The last error of any mixer call, for the whole program; alGetError returns and clears it.
int32_t alGetError();
// The clock reading at the start of the current audio tick; alSourcePlay stamps sources
// with it, so the mix can start a sound where in the block its tick happened. Decode
// threads play sources too, so it is read from any thread.
extern std::atomic<int64_t> g_AudioTickTime;

// ---- contexts and devices (no lock: main thread, start-up and shutdown) ------------

CALContext* alcCreateContext(ALCdevice_struct* device, const int32_t* attributes);
void alcDestroyContext(CALContext* context);
bool alcMakeContextCurrent(CALContext* context);
CALContext* alcGetCurrentContext();
ALCdevice_struct* alcGetContextsDevice(CALContext* context);

// Never null: the playback device, or the silent device when it cannot open. Neither
// alcOpenDevice nor alcCloseDevice may be called while the "ALC" lock is held: a
// playback device's callback waits for that lock, and closing waits for the callback.
ALCdevice_struct* alcOpenDevice(const char* name);
bool alcCloseDevice(ALCdevice_struct* device);
int32_t alcGetError(ALCdevice_struct* device);
const char* alcGetString(ALCdevice_struct* device, int32_t parameter);
void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* destination);

// ---- capture (no lock: the main thread; the device records on its own thread) -------

// A device of the capture list that alcGetString last gave, recording 16-bit mono at
// 16000 Hz (frequency, format and size are not read); null when it is not in the list
// or cannot open.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t frequency, int32_t format, int32_t bufferSize);
// Stops and closes the device, and deletes it.
bool alcCaptureCloseDevice(ALCdevice_struct* device);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
// Takes up to `samples` samples out of the device's ring buffer.
void alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples);

// ---- listener ----------------------------------------------------------------------

void alListener3f(int32_t parameter, float x, float y, float z);
void alListenerf(int32_t parameter, float value);
void alListenerfv(int32_t parameter, const float* values);
void alDistanceModel(int32_t model);
void alPlayListenerMask(uint32_t mask);

// ---- sources -----------------------------------------------------------------------

void alGenSources(int32_t n, uint32_t* names);
void alDeleteSources(int32_t n, const uint32_t* names);
void alSourcePlay(uint32_t name);
void alSourcePause(uint32_t name);
void alSourceStop(uint32_t name);
void alSourceListenerMask(uint32_t name, uint32_t mask);
void alSourcef(uint32_t name, int32_t parameter, float value);
void alSource3f(uint32_t name, int32_t parameter, float x, float y, float z);
void alSourcei(uint32_t name, int32_t parameter, int32_t value);
void alGetSourcef(uint32_t name, int32_t parameter, float* destination);
void alGetSourcei(uint32_t name, int32_t parameter, int32_t* destination);
// The AL_SOURCE_STATE of n sources under one lock; -1 for a name that is no source, which
// sets no error (alGetSourcei would).
void alGetSourceStates(int32_t n, const uint32_t* names, int32_t* states);
void alSourceQueueBuffers(uint32_t name, int32_t n, const uint32_t* buffers);
void alSourceUnqueueBuffers(uint32_t name, int32_t n, uint32_t* buffers);

// ---- buffers -----------------------------------------------------------------------

void alGenBuffers(int32_t n, uint32_t* names);
void alDeleteBuffers(int32_t n, const uint32_t* names);
int32_t alIsBuffer(uint32_t name);
// The data is not copied: it must stay valid while the buffer refers to it.
void alBufferData(uint32_t name, int32_t format, const void* data, int32_t size, int32_t frequency);
void alBufferOwnsData(uint32_t name);
void alBufferName(uint32_t name, const char* text);
void alGetBufferi(uint32_t name, int32_t parameter, int32_t* destination);

// ---- the runtime's functions on top ------------------------------------------------

bool alOpenDefaultContext(int* argc, char** argv);
bool alCloseDefaultContext();
// A buffer over the sample data of a RIFF WAVE image in memory (8 or 16-bit PCM, mono
// or stereo); 0 when the image is refused. The buffer points into the image.
uint32_t alCreateBufferFromWave(const void* data, uint32_t length);
uint32_t alCreateBufferFromPcm(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency);
