// AUDO chunks from arbitrary bytes (see AudioChunkFuzz.h, after one byte of kinds), with
// four sounds naming entries 0 to 3: what the chunk attaches is prepared as the sounds'
// kinds ask (a WAVE buffer over the file, an Ogg stream decoded), so every sample read
// stays inside the file.
#include "AudioChunkFuzz.h"

#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "SilentMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentMixer_MakeCurrent();
    if (size < 1) return 0;
    AudioChunkInput in;
    if (!in.Read(data + 1, size - 1)) return 0;

    Audio_Sounds.resize(4);
    for (uint32_t i = 0; i < 4; i++) {
        auto sound = std::make_unique<CSoundAsset>();
        sound->audoIndex = i;
        // Two bits per sound: WAVE, Ogg decoded when prepared, Ogg kept compressed.
        const uint32_t kind = (data[0] >> (2 * i)) & 3;
        sound->decompressOnLoad = kind == 1;
        sound->compressed = kind == 2;
        Audio_Sounds[i] = std::move(sound);
    }
    if (Audio_WAVs(in.body, in.length, in.file, in.size, 0)) {
        for (auto& sound : Audio_Sounds) sound->Prepare(0);
    }
    Audio_Sounds.clear(); // deletes the buffers, and the decoded blocks with them
    alGetError();
    return 0;
}
