// Mixer buffers: records over sample data that their owner keeps (or hands over), and
// buffers made from plain PCM.
#include "Files/Sound/DURavoRO/ALInternal.h"

#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

// Keeps one record per buffer, reachable both by name and through a linked list, with each direct
// access made under an ALContextLock. A buffer starts without samples, alBufferData points it at
// the caller's memory, and alBufferOwnsData decides whether deleting the record frees that memory
// too. Refusals go into the mixer's error word, which alCreateBufferFromPcm reads between its
// steps to learn whether they worked.
void alGenBuffers(int32_t n, uint32_t* names)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    for (int32_t i = 0; i < n; i++) {
        auto* buffer = new CALBuffer();
        // The name doubles as the record's index in buffersByName, so the counter and the vector
        // must grow together. Names are not reused here: deletion empties the slot and keeps it.
        buffer->name = context->nextBufferName++;
        context->buffersByName.push_back(buffer);
        AL_ListAppend(context->bufferHead, context->bufferTail, buffer);
        names[i] = buffer->name;
    }
}

void alDeleteBuffers(int32_t n, const uint32_t* names)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    for (int32_t i = 0; i < n; i++) {
        CALBuffer* buffer = AL_FindBuffer(context, names[i]);
        // A name without a record is skipped and the rest are still deleted, so a name listed
        // twice is freed once.
        if (!buffer) continue;
        AL_ListUnlink(context->bufferHead, context->bufferTail, buffer);
        context->buffersByName[buffer->name] = nullptr;
        if (buffer->flags & AL_BUFFER_OWNS_DATA) Memory_Free(const_cast<void*>(buffer->data));
        Memory_Free(buffer->debugName);
        delete buffer;
    }
}

int32_t alIsBuffer(uint32_t name)
{
    ALContextLock lock;
    return AL_FindBuffer(lock.context, name) ? 1 : 0;
}

void alBufferData(uint32_t name, int32_t format, const void* data, int32_t size, int32_t frequency)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    CALBuffer* buffer = AL_FindBuffer(context, name);
    if (!buffer) return;
    // Without a positive rate a source would never move through the data.
    if (size <= 0 || frequency <= 0) return AL_SetError(context, AL_INVALID_VALUE);
    // The multichannel formats are known to the format table but refused here.
    bool plain = (format >= AL_FORMAT_MONO8 && format <= AL_FORMAT_STEREO16) ||
                 (format >= AL_FORMAT_MONO_FLOAT32 && format <= AL_FORMAT_STEREO_DOUBLE_EXT);
    if (!plain) return AL_SetError(context, AL_INVALID_ENUM);
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 2 = 4, so 4096 bytes make
    // 1024 frames and 4098 are refused. The record is written only after the last check, so a
    // refused call leaves it as it was.
    int32_t frameSize = AL_FormatBytes(format) * AL_FormatChannels(format);
    if (size % frameSize != 0) return AL_SetError(context, AL_INVALID_VALUE);
    buffer->data = data;
    buffer->size = size;
    buffer->format = format;
    buffer->frequency = frequency;
    buffer->frameSize = frameSize;
    buffer->frameCount = uint32_t(size / frameSize);
}

// From here on alDeleteBuffers passes the data pointer to Memory_Free, so it must be the start of
// a block from that allocator; a pointer into a WAVE image is not.
void alBufferOwnsData(uint32_t name)
{
    ALContextLock lock;
    if (CALBuffer* buffer = AL_FindBuffer(lock.context, name)) buffer->flags |= AL_BUFFER_OWNS_DATA;
}

void alBufferName(uint32_t name, const char* text)
{
    ALContextLock lock;
    CALBuffer* buffer = AL_FindBuffer(lock.context, name);
    if (!buffer) return;
    // The old text goes before the new one is copied, so text must not be this buffer's own
    // debugName.
    Memory_Free(buffer->debugName);
    buffer->debugName = String_Duplicate(text);
}

void alGetBufferi(uint32_t name, int32_t parameter, int32_t* destination)
{
    ALContextLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    if (!destination) return AL_SetError(context, AL_INVALID_VALUE);
    CALBuffer* buffer = AL_FindBuffer(context, name);
    if (!buffer) return AL_SetError(context, AL_INVALID_NAME);
    switch (parameter) {
    case AL_FREQUENCY: *destination = buffer->frequency; return;
    // Bits of one channel's sample, not of a frame: 16-bit stereo reports 16.
    case AL_BITS: *destination = AL_FormatBytes(buffer->format) * 8; return;
    case AL_CHANNELS: *destination = AL_FormatChannels(buffer->format); return;
    case AL_SIZE: *destination = buffer->size; return;
    default: return AL_SetError(context, AL_INVALID_ENUM);
    }
}

uint32_t alCreateBufferFromPcm(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency)
{
    uint32_t name = 0;
    alGenBuffers(1, &name);
    // Without a context alGenBuffers returns early and sets no error itself, so the untouched 0 in
    // name is tested as well.
    if (alGetError() != AL_NO_ERROR || name == 0) return 0;
    int32_t format = channels == 1 && bits == 8    ? AL_FORMAT_MONO8
                   : channels == 1 && bits == 16   ? AL_FORMAT_MONO16
                   : channels == 2 && bits == 8    ? AL_FORMAT_STEREO8
                   : channels == 2 && bits == 16   ? AL_FORMAT_STEREO16
                                                   : 0;
    // A refused buffer's name is never handed out, so its record goes again at once.
    if (format != 0) {
        alBufferData(name, format, data, size, AL_TruncateToInt32(frequency));
        if (alGetError() == AL_NO_ERROR) return name;
    }
    // The samples stay with the caller, as this record was never told to own them. Reading the
    // error above also cleared it, so the 0 is what tells the caller of the refusal.
    alDeleteBuffers(1, &name);
    return 0;
}
