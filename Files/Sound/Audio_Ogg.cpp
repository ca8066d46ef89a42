// Ogg Vorbis over the integer decoder: the bounded in-memory reader, the decoding of a
// whole sound into one 16-bit mixer buffer, and the reading of a sound's format.
#include "Files/Sound/Audio_Ogg.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Platform/MemoryManager.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstring>

// A channel as the decoding of whole sounds uses it: the decoder, the stream's format
// and the in-memory reader's sound and position.
struct SOggChannel {
    SOggChannel() { std::memset(&file, 0, sizeof file); }
    ~SOggChannel() { ov_clear(&file); }
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    OggVorbis_File file;
    vorbis_info* info = nullptr;
    CSoundAsset* sound = nullptr;
    uint32_t position = 0;
};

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

int OpenInMemory(SOggChannel* channel, CSoundAsset* sound)
{
    channel->sound = sound;
    channel->position = 0;
    int result = ov_open_callbacks(channel, &channel->file, nullptr, 0, kMemoryReader);
    if (result == 0) channel->info = ov_info(&channel->file, -1);
    return result;
}

// A streamed sound's file; the decoder owns the file once it is open.
bool OpenFile(const char* path, SOggChannel* channel)
{
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (!file) return false;
    if (ov_open(file, &channel->file, nullptr, 0) != 0) {
        std::fclose(file);
        std::memset(&channel->file, 0, sizeof channel->file);
        return false;
    }
    channel->info = ov_info(&channel->file, -1);
    return true;
}
} // namespace

uint32_t DecompressOgg(CSoundAsset* sound)
{
    if (!sound->compressedData || sound->compressedLength == 0) return 0;
    DebugConsole->Output("Decoding ogg %s ...\n", sound->Name());
    SOggChannel channel;
    if (int result = OpenInMemory(&channel, sound)) {
        DebugConsole->Output("Error %d opening ogg stream for %s\n", result, sound->Name());
        return 0;
    }
    const int32_t channels = channel.info->channels;
    if (channels > 2) {
        DebugConsole->Output("Ogg stream for %s has %d channels; only mono and stereo are decoded\n", sound->Name(),
                             channels);
        return 0;
    }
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
    // Only the decoded bytes reach the buffer, so the block is not cleared first. An empty
    // stream has no block: its buffer is made, and the mixer refuses the data.
    auto* block = static_cast<char*>(size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false)
                                          : nullptr);
    if (size && !block) {
        DebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                             static_cast<long long>(size), sound->Name());
        return 0;
    }

    int64_t filled = 0;
    while (filled < size) {
        int bitstream = 0;
        long n = ov_read(&channel.file, block + filled, int(size - filled), &bitstream);
        if (n > 0) {
            filled += n;
        } else {
            if (n < 0) DebugConsole->Output("ov_read error: %d\n", int32_t(n));
            break;
        }
    }
    if (filled != size)
        DebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", int32_t(filled), int32_t(size));

    uint32_t name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, format, block, int32_t(filled), rate);
    // A refused block is not the buffer's: it goes now, or nobody frees it.
    if (Audio_CheckError("DecompressOgg: alBufferData") != AL_NO_ERROR) Memory_Free(block);
    return name;
}

void Ogg_ReadSoundInfo(CSoundAsset* sound)
{
    SOggChannel channel;
    channel.sound = sound;
    if (!sound->streamed) {
        if (OpenInMemory(&channel, sound) != 0) return;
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
        if (!OpenFile(sound->resolvedPath->c_str(), &channel)) return;
    }
    const int64_t frames = ov_pcm_total(&channel.file, -1);
    sound->length = frames == OV_EINVAL ? 0.0f : float(frames) / float(channel.info->rate);
    sound->frequency = int32_t(channel.info->rate);
    sound->channels = channel.info->channels;
    sound->frameCount = frames;
}
