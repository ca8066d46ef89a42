// Mixer sources: creation and reuse, the play states, attributes and their ranges, and
// buffer queues.
#include "Files/Sound/DURavoRO/ALInternal.h"

#include <cstdint>

// Creates, controls and queries sources, which callers know by number and the mixer knows as
// records on the context's list. The entry points hold the context's lock, and the mixer holds it
// for a whole block, so a change is picked up between blocks and never inside one. Play and stop
// only set fields here; the sound itself is fetched, and the position moved on, by ALu_Mix and
// ALu_Advance. Setters ignore an unknown source name silently, while alGetSourcef and alGetSourcei
// report AL_INVALID_NAME.
std::atomic<int64_t> g_AudioTickTime{0};

namespace {
bool InRange(float value, float low, float high) { return value >= low && value <= high; } // NaN: false

// Truncation to frames that keeps huge and negative products inside the field.
uint32_t FramesFromReal(double value)
{
    // Written as a negated comparison so that NaN gives 0 as well, along with zero and negative
    // values. Converting a double outside the range of uint32_t would be undefined, hence both
    // guards.
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return uint32_t(value);
}

bool PlayingOrPaused(const CALSource* source) { return source->state == AL_PLAYING || source->state == AL_PAUSED; }

// Counts from the start of the current buffer, not of the queue, in whole frames: 24000 frames
// into a 48000 Hz buffer reads 0.5. The frequency test keeps the division from dividing by zero.
float SecondsOffset(const CALSource* source)
{
    if (!PlayingOrPaused(source) || !source->buffer || source->buffer->frequency == 0) return 0.0f;
    return float(source->bufferPosition) / float(source->buffer->frequency);
}

// The source a query names, after the query's own checks; null when there is nothing to read.
CALSource* QueriedSource(CALContext* context, uint32_t name, const void* destination)
{
    // Without a context the query ends with no error set. The destination is tested before the
    // name, so a call with both wrong reports AL_INVALID_VALUE.
    if (!context) return nullptr;
    if (!destination) {
        AL_SetError(context, AL_INVALID_VALUE);
        return nullptr;
    }
    CALSource* source = AL_FindSource(context, name);
    if (!source) AL_SetError(context, AL_INVALID_NAME);
    return source;
}

// The float attributes as alGetSourcef reads them; false for another parameter.
bool ReadFloat(const CALSource* source, int32_t parameter, float* out)
{
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: *out = source->coneInnerAngle; return true;
    case AL_CONE_OUTER_ANGLE: *out = source->coneOuterAngle; return true;
    case AL_PITCH: *out = source->pitch; return true;
    case AL_MIN_GAIN: *out = source->minGain; return true;
    case AL_MAX_GAIN: *out = source->maxGain; return true;
    case AL_REFERENCE_DISTANCE: *out = source->referenceDistance; return true;
    case AL_ROLLOFF_FACTOR: *out = source->rolloffFactor; return true;
    case AL_CONE_OUTER_GAIN: *out = source->coneOuterGain; return true;
    case AL_MAX_DISTANCE: *out = source->maxDistance; return true;
    case AL_DOPPLER_FACTOR: *out = source->dopplerFactor; return true;
    // Reads the gain the mixer last used, not the one last set: after alSourcef the old value is
    // returned until a block has been mixed with the new one.
    case AL_GAIN: *out = source->appliedGain; return true;
    case AL_SEC_OFFSET: *out = SecondsOffset(source); return true;
    case AL_SAMPLE_OFFSET: *out = PlayingOrPaused(source) ? float(source->bufferPosition) : 0.0f; return true;
    case AL_BYTE_OFFSET: *out = 0.0f; return true;
    default: return false;
    }
}
} // namespace

void alGenSources(int32_t n, uint32_t* names)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    for (int32_t i = 0; i < n; i++) {
        // The free list is last in, first out: after deleting sources 3 and then 5, the next two
        // created are 5 and then 3.
        CALSource* source = context->freeSources;
        if (source) {
            // A reused record keeps its name and everything it had when it was deleted.
            context->freeSources = source->next;
        } else {
            source = new CALSource();
            source->name = context->nextSourceName++;
            // Grows the table in step with nextSourceName, so the new name is a valid index for
            // the store below.
            context->sourcesByName.push_back(nullptr);
        }
        context->sourcesByName[source->name] = source;
        AL_ListAppend(context->sourceHead, context->sourceTail, source);
        names[i] = source->name;
    }
}

void alDeleteSources(int32_t n, const uint32_t* names)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    for (int32_t i = 0; i < n; i++) {
        CALSource* source = AL_FindSource(context, names[i]);
        // Unknown names are skipped, and so is a name listed twice, because its table entry is
        // already null the second time.
        if (!source) continue;
        // Unlinking has to come before the record joins the free list, since both lists run
        // through the same next field.
        AL_ListUnlink(context->sourceHead, context->sourceTail, source);
        context->sourcesByName[source->name] = nullptr;
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

void alSourcePlay(uint32_t name)
{
    ALContextLock lock;
    CALSource* source = AL_FindSource(lock.context, name);
    if (!source) return;
    // Only a paused source resumes where it was; from any other state, playing included, it starts
    // again at frame 0.
    if (source->state != AL_PAUSED) {
        source->bufferPosition = 0;
        source->fraction = 0;
    }
    source->state = AL_PLAYING;
    // Replaces a mask set earlier with alSourceListenerMask, so a mask for one source has to be
    // set after the play call.
    source->listenerMask = lock.context->playListenerMask;
    // The mixer turns the time since its last block into a delay inside the new block: 5000
    // microseconds at 48000 Hz puts the start 240 frames in. Both times must therefore come from
    // the same clock.
    source->playTime = g_AudioTickTime;
    // Makes the mixer begin at the target gains directly instead of ramping from those of an
    // earlier play.
    source->firstUpdate = true;
    source->startOffset = 0;
}

void alSourcePause(uint32_t name)
{
    ALContextLock lock;
    if (CALSource* source = AL_FindSource(lock.context, name)) source->state = AL_PAUSED;
}

void alSourceStop(uint32_t name)
{
    ALContextLock lock;
    if (CALSource* source = AL_FindSource(lock.context, name)) {
        source->state = AL_STOPPED;
        // Counts the whole queue as processed, so alSourceUnqueueBuffers can then take back every
        // buffer, including those not heard.
        source->buffersProcessed = source->buffersQueued;
    }
}

void alSourceListenerMask(uint32_t name, uint32_t mask)
{
    ALContextLock lock;
    if (CALSource* source = AL_FindSource(lock.context, name)) source->listenerMask = mask;
}

void alSourcef(uint32_t name, int32_t parameter, float value)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALSource* source = AL_FindSource(context, name);
    if (!source) return;

    // Most cases only choose a field and judge the value; the store happens once at the end, so a
    // refused value leaves the old one in place.
    float* field = nullptr;
    bool accepted = false;
    switch (parameter) {
    case AL_PITCH:
        if (!(value >= 0.0f)) return AL_SetError(context, AL_INVALID_VALUE);
        // Zero is accepted but stored as 0.001, so the pitch is never quite zero.
        source->pitch = value > 0.001f ? value : 0.001f;
        return;
    case AL_GAIN: field = &source->gain; accepted = value >= 0.0f; break;
    case AL_MIN_GAIN: field = &source->minGain; accepted = InRange(value, 0, 1); break;
    case AL_MAX_GAIN: field = &source->maxGain; accepted = InRange(value, 0, 1); break;
    case AL_CONE_OUTER_GAIN: field = &source->coneOuterGain; accepted = InRange(value, 0, 1); break;
    case AL_CONE_INNER_ANGLE: field = &source->coneInnerAngle; accepted = InRange(value, 0, 360); break;
    case AL_CONE_OUTER_ANGLE: field = &source->coneOuterAngle; accepted = InRange(value, 0, 360); break;
    case AL_REFERENCE_DISTANCE: field = &source->referenceDistance; accepted = value >= 0.0f; break;
    case AL_ROLLOFF_FACTOR: field = &source->rolloffFactor; accepted = value >= 0.0f; break;
    case AL_MAX_DISTANCE: field = &source->maxDistance; accepted = value >= 0.0f; break;
    case AL_DOPPLER_FACTOR: field = &source->dopplerFactor; accepted = InRange(value, 0, 1); break;
    case AL_SEC_OFFSET:
    case AL_SAMPLE_OFFSET:
    case AL_BYTE_OFFSET:
        if (!(value >= 0.0f)) return AL_SetError(context, AL_INVALID_VALUE);
        // A time is converted with the current buffer's rate: 0.5 at 44100 Hz becomes frame 22050.
        // Without a buffer there is no rate and the position stays. A position past the end is
        // allowed, as the mixer wraps it or follows the queue before reading.
        if (parameter == AL_SEC_OFFSET && source->buffer)
            source->bufferPosition = FramesFromReal(double(float(source->buffer->frequency) * value));
        else if (parameter == AL_SAMPLE_OFFSET)
            source->bufferPosition = FramesFromReal(value);
        return;
    default:
        return AL_SetError(context, AL_INVALID_ENUM);
    }
    if (!accepted) return AL_SetError(context, AL_INVALID_VALUE);
    *field = value;
}

void alSource3f(uint32_t name, int32_t parameter, float x, float y, float z)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALSource* source = AL_FindSource(context, name);
    if (!source) return;
    float* target = parameter == AL_POSITION  ? source->position
                  : parameter == AL_DIRECTION ? source->direction
                  : parameter == AL_VELOCITY  ? source->velocity
                                              : nullptr;
    // A wrong parameter is reported before any component is written.
    if (!target) return AL_SetError(context, AL_INVALID_ENUM);
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alSourcei(uint32_t name, int32_t parameter, int32_t value)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALSource* source = AL_FindSource(context, name);
    if (!source) return;
    switch (parameter) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        // Only 0 and 1 count as flags; any other value is an error and not read as true.
        if (value != 0 && value != 1) return AL_SetError(context, AL_INVALID_VALUE);
        (parameter == AL_LOOPING ? source->looping : source->relative) = value == 1;
        return;
    case AL_BUFFER:
        // A playing or paused source keeps its buffer, because its position counts frames in that
        // buffer; it has to be stopped first.
        if (source->state != AL_INITIAL && source->state != AL_STOPPED)
            return AL_SetError(context, AL_INVALID_VALUE);
        // Name 0 or an unknown name detaches the buffer. A negative value turns into a very large
        // name and finds nothing either.
        source->buffer = AL_FindBuffer(context, uint32_t(value));
        source->bufferPosition = 0;
        // With the count at 0, alSourceUnqueueBuffers refuses to hand back buffers until some are
        // counted as processed again.
        if (!source->buffer) source->buffersProcessed = 0;
        return;
    case AL_DISTANCE_MODEL:
        source->distanceModel = value;
        return;
    case AL_SOURCE_UNPANNED:
        source->unpanned = value != 0;
        return;
    default:
        return AL_SetError(context, AL_INVALID_ENUM);
    }
}

void alGetSourcef(uint32_t name, int32_t parameter, float* destination)
{
    ALContextLock lock;
    CALSource* source = QueriedSource(lock.context, name, destination);
    if (source && !ReadFloat(source, parameter, destination)) AL_SetError(lock.context, AL_INVALID_ENUM);
}

void alGetSourceStates(int32_t n, const uint32_t* names, int32_t* states)
{
    ALContextLock lock;
    for (int32_t i = 0; i < n; i++) {
        const CALSource* source = AL_FindSource(lock.context, names[i]);
        // An unknown name gives -1 in its own slot and sets no error, so the other results stay
        // usable. Without a context every slot reads -1.
        states[i] = source ? source->state : -1;
    }
}

void alGetSourcei(uint32_t name, int32_t parameter, int32_t* destination)
{
    ALContextLock lock;
    CALSource* source = QueriedSource(lock.context, name, destination);
    if (!source) return;
    switch (parameter) {
    case AL_SOURCE_RELATIVE: *destination = source->relative; return;
    case AL_LOOPING: *destination = source->looping; return;
    case AL_SOURCE_STATE: *destination = source->state; return;
    case AL_BUFFERS_QUEUED: *destination = source->buffersQueued; return;
    case AL_BUFFERS_PROCESSED: *destination = source->buffersProcessed; return;
    case AL_SOURCE_TYPE: *destination = source->sourceType; return;
    case AL_DISTANCE_MODEL: *destination = source->distanceModel; return;
    // Tells only whether a buffer is attached; the value is not the buffer's name.
    case AL_BUFFER: *destination = source->buffer ? 1 : 0; return;
    case AL_SAMPLE_OFFSET: *destination = PlayingOrPaused(source) ? int32_t(source->bufferPosition) : 0; return;
    case AL_BYTE_OFFSET: *destination = 0; return;
    case AL_CONE_INNER_ANGLE:
    case AL_CONE_OUTER_ANGLE:
    case AL_REFERENCE_DISTANCE:
    case AL_ROLLOFF_FACTOR:
    case AL_MAX_DISTANCE:
    case AL_DOPPLER_FACTOR:
    // Goes through the float reader and drops the fraction, so 1.9 seconds reads 1. The default
    // maximum distance is too large for an integer and saturates at INT32_MAX.
    case AL_SEC_OFFSET: {
        float value = 0;
        ReadFloat(source, parameter, &value);
        *destination = AL_TruncateToInt32(value);
        return;
    }
    default: return AL_SetError(lock.context, AL_INVALID_ENUM);
    }
}

void alSourceQueueBuffers(uint32_t name, int32_t n, const uint32_t* buffers)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALSource* source = AL_FindSource(context, name);
    if (!source) return;
    for (int32_t i = 0; i < n; i++) {
        CALBuffer* buffer = AL_FindBuffer(context, buffers[i]);
        // Unknown buffers are skipped without an error, so buffersQueued may grow by less than n.
        if (!buffer) continue;
        // The queue links live in the buffer itself, so a buffer must not be in any queue when it
        // is added; a second use would overwrite the links of the first.
        buffer->queuePrevious = source->queueTail;
        buffer->queueNext = nullptr;
        (source->queueTail ? source->queueTail->queueNext : source->queueHead) = buffer;
        source->queueTail = buffer;
        source->buffersQueued++;
    }
    // A source without a current buffer begins at the head of the queue; one that has a buffer
    // keeps its place.
    if (!source->buffer) source->buffer = source->queueHead;
}

void alSourceUnqueueBuffers(uint32_t name, int32_t n, uint32_t* buffers)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALSource* source = AL_FindSource(context, name);
    if (!source) return;
    // Asking for more than has been processed refuses the whole request before any buffer is
    // removed.
    if (n > source->buffersProcessed) return AL_SetError(context, AL_INVALID_VALUE);
    for (int32_t i = 0; i < n; i++) {
        // Buffers leave from the head, oldest first, and their names are written in that order.
        CALBuffer* buffer = source->queueHead;
        if (!buffer) break;
        buffers[i] = buffer->name;
        source->queueHead = buffer->queueNext;
        (source->queueHead ? source->queueHead->queuePrevious : source->queueTail) = nullptr;
        buffer->queueNext = buffer->queuePrevious = nullptr;
        // The mixer must not keep a buffer that the caller now has back and may refill or delete.
        if (source->buffer == buffer) source->buffer = nullptr;
        // Both counts drop together, as a removed buffer was counted in each: with 5 queued and 3
        // processed, taking 2 leaves 3 and 1.
        source->buffersQueued--;
        source->buffersProcessed--;
    }
}
