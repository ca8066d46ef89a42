// Ogg Vorbis over the integer decoder: the bounded in-memory reader and the file opener
// every channel uses, the channel's decoder and PCM halves, the decoding of a whole
// sound into one 16-bit mixer buffer, and the reading of a sound's format.
#include "Files/Sound/Audio_OggInternal.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {
// The in-memory reader: every read stays inside the sound's compressed bytes.
size_t OggMem_Read(void* buffer, size_t size, size_t count, void* source)
{
    auto* channel = static_cast<SOggChannel*>(source);
    const CSoundAsset* sound = channel->sound;
    const uint32_t left = sound->compressedLength - channel->position;
    size_t want = size * count;
    if (size != 0 && want / size != count) want = SIZE_MAX;
    const size_t n = want < left ? want : left;
    if (n == 0) return 0;
    std::memcpy(buffer, sound->compressedData + channel->position, n);
    channel->position += uint32_t(n);
    return n;
}

int OggMem_Seek(void* source, ogg_int64_t offset, int whence)
{
    auto* channel = static_cast<SOggChannel*>(source);
    const int64_t length = channel->sound->compressedLength;
    const int64_t low = int64_t(uint32_t(offset));
    int64_t target;
    switch (whence) {
    case SEEK_SET: target = low; break;
    case SEEK_CUR: target = int64_t(channel->position) + int64_t(int32_t(uint32_t(offset))); break;
    case SEEK_END: target = length - low; break;
    default: return -1;
    }
    if (target < 0) return -1;
    if (target > length) {
        channel->position = uint32_t(length);
        return -1;
    }
    channel->position = uint32_t(target);
    return 0;
}

int OggMem_Close(void*) { return 0; }

long OggMem_Tell(void* source) { return long(static_cast<SOggChannel*>(source)->position); }

const ov_callbacks kMemoryReader = {OggMem_Read, OggMem_Seek, OggMem_Close, OggMem_Tell};

// Vorbis at its lowest rates decodes to about 30 bytes for each compressed one: the
// first block is sized from the bytes, and grows only as decoded data fills it.
constexpr int64_t kExpectedExpansion = 32;
constexpr int64_t kSmallestBlock = 64 * 1024;

// What the mixer can play: one or two channels at a rate it can step through. A rate
// outside 32 bits would play for ever.
bool RefusedFormat(const vorbis_info* info, const char* name, char* text, size_t size)
{
    if (info->channels > 2) {
        std::snprintf(text, size, "Ogg stream for %s has %d channels; only mono and stereo are decoded\n", name,
                      info->channels);
        return true;
    }
    if (info->rate <= 0 || info->rate > INT32_MAX) {
        std::snprintf(text, size, "Ogg stream for %s has a rate of %ld Hz, which cannot be played\n", name,
                      info->rate);
        return true;
    }
    return false;
}
} // namespace

int Ogg_OpenInMemory(SOggChannel* channel, CSoundAsset* sound)
{
    channel->sound = sound;
    channel->position = 0;
    int result = ov_open_callbacks(channel, &channel->file, nullptr, 0, kMemoryReader);
    if (result == 0) channel->info = ov_info(&channel->file, -1);
    return result;
}

bool Ogg_OpenFile(const char* path, SOggChannel* channel, COggWorker* log)
{
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (!file) {
        if (log) log->ReportError("Could not open Ogg file %s\n", path);
        return false;
    }
    if (int result = ov_open(file, &channel->file, nullptr, 0)) {
        std::fclose(file);
        std::memset(&channel->file, 0, sizeof channel->file);
        if (log) log->ReportError("ov_open error %d\n", result);
        return false;
    }
    channel->info = ov_info(&channel->file, -1);
    return true;
}

// ---- the channel's decoder ----

SOggChannel::SOggChannel() { std::memset(&file, 0, sizeof file); }

SOggChannel::~SOggChannel()
{
    ov_clear(&file);
    if (buffersMade) alDeleteBuffers(2, buffers);
}

void SOggChannel::Init(uint32_t poolSource, int32_t index)
{
    source = poolSource;
    channelIndex = index;
    // A member plays through its group's source: of the channel it needs the halves only.
    if (poolSource != 0) {
        Audio_CheckError("SOggChannel before alGenBuffers");
        alGenBuffers(2, buffers);
        Audio_CheckError("SOggChannel alGenBuffers");
        buffersMade = true;
    }
    pcm = std::make_unique<char[]>(2 * OGG_BLOCK_BYTES);
    half[0] = pcm.get();
    half[1] = pcm.get() + OGG_BLOCK_BYTES;
}

bool SOggChannel::Open(CSoundAsset* what, COggWorker* log)
{
    if (!what->streamed) {
        if (int result = Ogg_OpenInMemory(this, what)) {
            if (log) log->ReportError("ov_open_callbacks error %d\n", result);
            return false;
        }
    } else {
        sound = what;
        if (!what->resolvedPath || !Ogg_OpenFile(what->resolvedPath->c_str(), this, log)) return false;
    }
    char refusal[512];
    if (RefusedFormat(info, what->Name(), refusal, sizeof refusal)) {
        if (log) log->ReportError("%s", refusal);
        ov_clear(&file);
        info = nullptr;
        return false;
    }
    return true;
}

void SOggChannel::Close()
{
    ov_clear(&file);
    info = nullptr;
    state = OGG_STATE_IDLE;
    blockCount = 0;
}

int32_t SOggChannel::ReadHalf(COggWorker* log, bool loop)
{
    char* out = half[halfIndex];
    int32_t filled = 0;
    // A looped stream that gives nothing between two wraps has nothing to give.
    bool wrapped = false;
    while (filled < OGG_BLOCK_BYTES) {
        int bitstream = 0;
        long n = ov_read(&file, out + filled, OGG_BLOCK_BYTES - filled, &bitstream);
        if (n > 0) {
            filled += int32_t(n);
            wrapped = false;
        } else if (n < 0) {
            log->ReportError("ov_read error: %d\n", int32_t(n));
            return -1;
        } else if (!loop || wrapped) {
            break;
        } else if (int result = ov_raw_seek(&file, 0)) {
            log->ReportError("ov_raw_seek error %d\n", result);
            break;
        } else {
            wrapped = true;
        }
    }
    return filled;
}

int32_t SOggChannel::Format() const
{
    return info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// ---- whole sounds ----

uint32_t DecompressOgg(CSoundAsset* sound)
{
    if (!sound->compressedData || sound->compressedLength == 0) return 0;
    DebugConsole->Output("Decoding ogg %s ...\n", sound->Name());
    SOggChannel channel;
    if (int result = Ogg_OpenInMemory(&channel, sound)) {
        DebugConsole->Output("Error %d opening ogg stream for %s\n", result, sound->Name());
        return 0;
    }
    char refusal[512];
    if (RefusedFormat(channel.info, sound->Name(), refusal, sizeof refusal)) {
        DebugConsole->Output("%s", refusal);
        return 0;
    }
    const int32_t channels = channel.info->channels;
    const int32_t format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const int32_t rate = int32_t(channel.info->rate);
    const int64_t frames = ov_pcm_total(&channel.file, -1);
    if (frames < 0) {
        DebugConsole->Output("Error %d reading the length of ogg stream for %s\n", int32_t(frames), sound->Name());
        return 0;
    }
    const int64_t frameBytes = channels == 1 ? 2 : 4;
    if (frames > OGG_MAX_DECODED_BYTES / frameBytes) {
        DebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                             static_cast<long long>(frames) * frameBytes, sound->Name());
        return 0;
    }
    const int64_t size = frames * frameBytes;
    // The stated length is only a claim: the block starts at what the bytes can hold and
    // grows with what is decoded. Only decoded bytes reach the buffer, so it is not
    // cleared first. An empty stream has no block: its buffer is made, and the mixer
    // refuses the data.
    const int64_t expected = std::max(kSmallestBlock, int64_t(sound->compressedLength) * kExpectedExpansion);
    int64_t capacity = std::min(size, expected - expected % frameBytes);
    auto* block = static_cast<char*>(capacity ? Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, false)
                                              : nullptr);
    if (capacity && !block) {
        DebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                             static_cast<long long>(capacity), sound->Name());
        return 0;
    }

    int64_t filled = 0;
    while (filled < size) {
        if (filled == capacity) {
            capacity = std::min(size, capacity * 2);
            auto* grown = static_cast<char*>(Memory_Realloc(block, uint32_t(capacity), __FILE__, __LINE__));
            if (!grown) {
                DebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                                     static_cast<long long>(capacity), sound->Name());
                Memory_Free(block);
                return 0;
            }
            block = grown;
        }
        int bitstream = 0;
        const int64_t room = std::min<int64_t>(capacity - filled, INT_MAX);
        long n = ov_read(&channel.file, block + filled, int(room), &bitstream);
        if (n > 0) {
            filled += n;
        } else {
            if (n < 0) DebugConsole->Output("ov_read error: %d\n", int32_t(n));
            break;
        }
    }
    if (filled != size)
        DebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", int32_t(filled), int32_t(size));
    // A stream that held less than it claimed keeps only what it held.
    if (filled > 0 && filled < capacity) {
        auto* exact = static_cast<char*>(Memory_Alloc(uint32_t(filled), __FILE__, __LINE__, false));
        std::memcpy(exact, block, size_t(filled));
        Memory_Free(block);
        block = exact;
    }

    uint32_t name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, format, block, int32_t(filled), rate);
    // A refused block is not the buffer's: it goes now, or nobody frees it.
    if (Audio_CheckError("DecompressOgg: alBufferData") != AL_NO_ERROR) Memory_Free(block);
    return name;
}

bool Ogg_ResolveStreamedFile(CSoundAsset* sound)
{
    if (sound->resolvedPath) return true;
    if (!sound->fileName) return false;
    char path[1024];
    File_ResolveBundlePath(path, sizeof path, sound->fileName->c_str());
    if (!path[0] || !File_ExistsInBundle(sound->fileName->c_str())) return false;
    sound->resolvedPath = std::string(path);
    return true;
}

void Ogg_ReadSoundInfo(CSoundAsset* sound)
{
    SOggChannel channel;
    channel.sound = sound;
    if (!sound->streamed) {
        if (Ogg_OpenInMemory(&channel, sound) != 0) return;
    } else {
        if (!sound->resolvedPath) {
            char path[1024];
            File_ResolveBundlePath(path, sizeof path, sound->Name());
            if (!File_ExistsInBundle(sound->Name())) {
                DebugConsole->Output("can't find file for %s at %s\n", sound->Name(), path);
                return;
            }
            sound->resolvedPath = std::string(path);
        }
        if (!Ogg_OpenFile(sound->resolvedPath->c_str(), &channel, nullptr)) return;
    }
    char refusal[512];
    if (RefusedFormat(channel.info, sound->Name(), refusal, sizeof refusal)) {
        DebugConsole->Output("%s", refusal);
        return;
    }
    const int64_t frames = ov_pcm_total(&channel.file, -1);
    sound->length = frames == OV_EINVAL ? 0.0f : float(frames) / float(channel.info->rate);
    sound->frequency = int32_t(channel.info->rate);
    sound->channels = channel.info->channels;
    sound->frameCount = frames;
}
