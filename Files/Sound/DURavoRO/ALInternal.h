// The mixer's records behind its interface: the context with its listener, source and
// buffer lists, and the lookups and lock that every entry point uses. Shared by the
// mixer's files and its tests, not by the rest of the runtime.
#pragma once

#include "Files/Sound/DURavoRO/AL.h"

#include <cstdint>
#include <vector>

class CMutex;
struct ALCdevice_struct;

struct CALBuffer {
    CALBuffer* next = nullptr;
    CALBuffer* previous = nullptr;
    // Links in the queue of the one source that holds it.
    CALBuffer* queueNext = nullptr;
    CALBuffer* queuePrevious = nullptr;
    const void* data = nullptr; // owned only with AL_BUFFER_OWNS_DATA
    int32_t size = 0;
    int32_t format = 0;
    int32_t frequency = 0;
    int32_t frameSize = 0;
    uint32_t frameCount = 0;
    uint32_t flags = 0;
    uint32_t name = 0;
    char* debugName = nullptr; // null reads as "test"
};

constexpr uint32_t AL_BUFFER_OWNS_DATA = 1;

struct CALListener {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float up[3] = {0, 1, 0};
    float at[3] = {0, 0, -1};
    float gain = 1.0f;
};

// Nine output slots at most; every per-channel array of the mixer has nine entries.
constexpr int AL_MAX_CHANNELS = 9;

struct CALSource {
    CALSource* next = nullptr;
    CALSource* previous = nullptr;
    CALBuffer* queueHead = nullptr;
    CALBuffer* queueTail = nullptr;
    int32_t buffersQueued = 0;
    int32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;
    uint32_t name = 0;
    int32_t state = AL_INITIAL;
    bool firstUpdate = false;
    bool unpanned = false;
    float previousGains[AL_MAX_CHANNELS] = {};
    float previousPitchFactor = 1.0f;
    int64_t playTime = 0;
    uint32_t startOffset = 0;
    float pitch = 1.0f;
    float appliedGain = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.402823466e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    bool relative = false;
    bool looping = false;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t bufferPosition = 0;    // frames into the current buffer
    uint32_t fraction = 0;          // 14-bit fixed point, 0 to 16383
    float dopplerFactor = 1.0f;
    CALBuffer* buffer = nullptr;    // the current buffer
    int32_t sourceType = AL_UNDETERMINED;
    float pitchFactor = 1.0f;       // the doppler shift of the last parameter update
};

struct CALContext {
    int32_t lastError = 0;
    int32_t distanceModel = 0;
    CALListener listener;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t playListenerMask = 1;
    CMutex* lock = nullptr; // "ALC"
    CALSource* sourceHead = nullptr;
    CALSource* sourceTail = nullptr;
    uint32_t nextSourceName = 1;
    CALSource* freeSources = nullptr; // linked through next, last deleted first
    CALBuffer* bufferHead = nullptr;
    CALBuffer* bufferTail = nullptr;
    uint32_t nextBufferName = 1;
    ALCdevice_struct* device = nullptr;
    // Lookups by name: names are handed out densely from 1, so an index finds what a walk
    // of the list would. Null for a deleted buffer and for a source on the free list.
    std::vector<CALSource*> sourcesByName;
    std::vector<CALBuffer*> buffersByName;
};

// Stores a failing call's code in the program's error word.
void AL_SetError(CALContext* context, int32_t error);

// Holds the current context's "ALC" lock for a scope; `context` is null when there is none.
class ALContextLock {
public:
    ALContextLock();
    ~ALContextLock();
    ALContextLock(const ALContextLock&) = delete;
    ALContextLock& operator=(const ALContextLock&) = delete;
    CALContext* const context;
};

// Holds the current context's lock for a mixed block, and keeps the context from being
// switched or destroyed until the block is done (the device threads' side).
class ALMixLock {
public:
    ALMixLock();
    ~ALMixLock();
    ALMixLock(const ALMixLock&) = delete;
    ALMixLock& operator=(const ALMixLock&) = delete;
    CALContext* context = nullptr;
};

// The context's doubly linked lists (sources, buffers): append at the tail, unlink.
template <typename T> void AL_ListAppend(T*& head, T*& tail, T* item)
{
    item->previous = tail;
    item->next = nullptr;
    (tail ? tail->next : head) = item;
    tail = item;
}

template <typename T> void AL_ListUnlink(T*& head, T*& tail, T* item)
{
    (item->previous ? item->previous->next : head) = item->next;
    (item->next ? item->next->previous : tail) = item->previous;
    item->next = item->previous = nullptr;
}

// Null for name 0, a name that names nothing, or no context.
CALSource* AL_FindSource(CALContext* context, uint32_t name);
CALBuffer* AL_FindBuffer(CALContext* context, uint32_t name);

// Truncation of a float to an integer that saturates outside the range; NaN reads 0.
inline int32_t AL_TruncateToInt32(float value)
{
    if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
    return value >= 2147483648.0f ? INT32_MAX : int32_t(value);
}

// The format table: bytes per sample and channels; 0 and 0 for an unknown format.
int32_t AL_FormatBytes(int32_t format);
int32_t AL_FormatChannels(int32_t format);
