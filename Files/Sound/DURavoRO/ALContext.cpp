// The mixer's context: the error word, the current context and its "ALC" lock, the
// listener, the format table and the default context of the runtime.
#include "Files/Sound/DURavoRO/ALInternal.h"

#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"

#include <atomic>

namespace {
// Keeps one current context for the program behind two kinds of lock: a switch lock that guards
// which context is current, and a lock in each context that covers its fields. Listener and source
// calls take the context's lock through ALContextLock, while a mixed block takes both through
// ALMixLock, the switch lock first. Failures land in a program-wide error word that alGetError
// reads and clears. The default context is built from the same create, make-current and destroy
// calls as any other.
std::atomic<int32_t> g_MixerError{AL_NO_ERROR};
std::atomic<CALContext*> g_currentContext{nullptr};
CALContext* g_defaultContext = nullptr;

// Taken by a device thread for a whole block and by every switch of the current
// context, so a context is never switched away or destroyed under a block.
CMutex& SwitchLock()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // construction.
    static CMutex lock("ALC current");
    return lock;
}

bool IsNonNegative(float value) { return value >= 0.0f; } // false for NaN

template <typename T> void FreeList(T* head)
{
    while (head) {
        // The link is read before the delete, since the record that holds it is gone afterwards.
        T* next = head->next;
        delete head;
        head = next;
    }
}
} // namespace

// A later error replaces one that has not been read yet. Without a context only the program-wide
// word is set.
void AL_SetError(CALContext* context, int32_t error)
{
    g_MixerError = error;
    if (context) context->lastError = error;
}

// Reads and clears in one atomic step, so an error set by another thread in between is not lost.
// The context's own lastError stays as it was.
int32_t alGetError() { return g_MixerError.exchange(AL_NO_ERROR); }

// The context is loaded once and kept, so the destructor unlocks the same one that was locked here
// even if another has become current since.
ALContextLock::ALContextLock() : context(g_currentContext.load())
{
    if (context) context->lock->Lock();
}

ALContextLock::~ALContextLock()
{
    if (context) context->lock->Unlock();
}

ALMixLock::ALMixLock()
{
    // The switch lock comes first: only while it is held does the context read next stay current
    // until its own lock is taken.
    SwitchLock().Lock();
    context = g_currentContext.load();
    if (context) context->lock->Lock();
}

ALMixLock::~ALMixLock()
{
    if (context) context->lock->Unlock();
    SwitchLock().Unlock();
}

CALSource* AL_FindSource(CALContext* context, uint32_t name)
{
    // The null test runs first, so callers can pass a lock's null context straight in. A name past
    // the table, such as 7 in a table of 5 entries, also reads as null.
    return context && name < context->sourcesByName.size() ? context->sourcesByName[name] : nullptr;
}

CALBuffer* AL_FindBuffer(CALContext* context, uint32_t name)
{
    return context && name < context->buffersByName.size() ? context->buffersByName[name] : nullptr;
}

// Multiplied by AL_FormatChannels this gives the size of a frame: AL_FORMAT_51CHN16 has 2 x 6 = 12
// bytes. For an unknown format the zeros lead the mixer to an empty slot in its fetch table, and
// the source is left out of the block.
int32_t AL_FormatBytes(int32_t format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_STEREO8: case AL_FORMAT_QUAD8: case AL_FORMAT_51CHN8:
    case AL_FORMAT_61CHN8: case AL_FORMAT_71CHN8: case AL_FORMAT_QUAD8_LOKI:
        return 1;
    case AL_FORMAT_MONO16: case AL_FORMAT_STEREO16: case AL_FORMAT_QUAD16: case AL_FORMAT_51CHN16:
    case AL_FORMAT_61CHN16: case AL_FORMAT_71CHN16: case AL_FORMAT_QUAD16_LOKI:
        return 2;
    case AL_FORMAT_QUAD32: case AL_FORMAT_51CHN32: case AL_FORMAT_61CHN32: case AL_FORMAT_71CHN32:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32:
        return 4;
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 8;
    default:
        return 0;
    }
}

int32_t AL_FormatChannels(int32_t format)
{
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT:
        return 1;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 2;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: case AL_FORMAT_QUAD8_LOKI:
    case AL_FORMAT_QUAD16_LOKI:
        return 4;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32:
        return 6;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32:
        return 7;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32:
        return 8;
    default:
        return 0;
    }
}

// ---- contexts ----------------------------------------------------------------------

CALContext* alcCreateContext(ALCdevice_struct* device, const int32_t*)
{
    auto* context = new CALContext();
    context->lock = new CMutex("ALC");
    context->device = device;
    // The entry also keeps index and name equal: the first source made gets name 1 and lands at
    // index 1.
    context->sourcesByName.push_back(nullptr); // name 0 names nothing
    context->buffersByName.push_back(nullptr);
    return context;
}

void alcDestroyContext(CALContext* context)
{
    if (!context) return;
    {
        // Waits for a running block to end, because ALMixLock holds this lock throughout. Once the
        // context is no longer current, a new block cannot pick it up.
        CMutexLock block(&SwitchLock());
        if (g_currentContext == context) g_currentContext = nullptr;
    }
    // A source is on one of these two lists at a time, so none is deleted twice.
    FreeList(context->sourceHead);
    FreeList(context->freeSources);
    for (CALBuffer* buffer = context->bufferHead; buffer;) {
        CALBuffer* next = buffer->next;
        // Sample data without the flag belongs to the caller and is left alone.
        if (buffer->flags & AL_BUFFER_OWNS_DATA) Memory_Free(const_cast<void*>(buffer->data));
        Memory_Free(buffer->debugName);
        delete buffer;
        buffer = next;
    }
    delete context->lock;
    delete context;
}

bool alcMakeContextCurrent(CALContext* context)
{
    // Blocks until a mixed block in progress is done. Null is accepted and leaves no current
    // context, in which case ALu_Mix returns false.
    CMutexLock block(&SwitchLock());
    g_currentContext = context;
    return true;
}

CALContext* alcGetCurrentContext() { return g_currentContext; }

ALCdevice_struct* alcGetContextsDevice(CALContext* context) { return context ? context->device : nullptr; }

// ---- listener ----------------------------------------------------------------------

void alListener3f(int32_t parameter, float x, float y, float z)
{
    ALContextLock lock;
    if (!lock.context) return;
    float* target = parameter == AL_POSITION ? lock.context->listener.position
                  : parameter == AL_VELOCITY ? lock.context->listener.velocity
                                             : nullptr;
    // Orientation is refused here, as it takes six values; alListenerfv handles it.
    if (!target) return AL_SetError(lock.context, AL_INVALID_ENUM);
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alListenerf(int32_t parameter, float value)
{
    ALContextLock lock;
    if (!lock.context) return;
    if (parameter != AL_GAIN) return AL_SetError(lock.context, AL_INVALID_ENUM);
    // There is no upper limit, so a gain above 1 amplifies.
    if (!IsNonNegative(value)) return AL_SetError(lock.context, AL_INVALID_VALUE);
    lock.context->listener.gain = value;
}

void alListenerfv(int32_t parameter, const float* values)
{
    ALContextLock lock;
    if (!lock.context) return;
    switch (parameter) {
    case AL_POSITION:
    case AL_VELOCITY:
        // The callee takes the context's lock again while this scope holds it, so CMutex has to
        // let its owning thread lock more than once.
        return alListener3f(parameter, values[0], values[1], values[2]);
    case AL_GAIN:
        return alListenerf(parameter, values[0]);
    case AL_ORIENTATION: {
        CALListener& listener = lock.context->listener;
        for (int i = 0; i < 3; i++) {
            // The forward vector comes first, then the up vector: 0, 0, -1, 0, 1, 0 restores the
            // default orientation.
            listener.at[i] = values[i];
            listener.up[i] = values[3 + i];
        }
        return;
    }
    default:
        return AL_SetError(lock.context, AL_INVALID_ENUM);
    }
}

void alDistanceModel(int32_t model)
{
    ALContextLock lock;
    if (!lock.context) return;
    // The test relies on the model constants being consecutive from AL_INVERSE_DISTANCE to
    // AL_EXPONENT_DISTANCE_CLAMPED, with AL_NONE outside that run.
    if (model != AL_NONE && (model < AL_INVERSE_DISTANCE || model > AL_EXPONENT_DISTANCE_CLAMPED))
        return AL_SetError(lock.context, AL_INVALID_VALUE);
    lock.context->distanceModel = model;
}

void alPlayListenerMask(uint32_t mask)
{
    // alSourcePlay copies this mask into the source, so a change affects later plays and not
    // sources already started.
    if (CALContext* context = g_currentContext) context->playListenerMask = mask;
}

// ---- the default context -----------------------------------------------------------

bool alOpenDefaultContext(int* argc, char** argv)
{
    if (g_defaultContext) return false;
    // Both pointers must be given or both left null; their contents are not read.
    if ((argc == nullptr) != (argv == nullptr)) return false;
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    CALContext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    alcMakeContextCurrent(context);
    g_defaultContext = context;
    return true;
}

bool alCloseDefaultContext()
{
    if (!g_defaultContext) return false;
    alcMakeContextCurrent(nullptr);
    // The device is fetched while the context still exists, since the destroy call below frees the
    // record that points to it.
    ALCdevice_struct* device = alcGetContextsDevice(g_defaultContext);
    alcDestroyContext(g_defaultContext);
    g_defaultContext = nullptr;
    if (alcGetError(device) != 0) return false;
    alcCloseDevice(device);
    return true;
}
