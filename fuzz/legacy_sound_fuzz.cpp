// SOND and AUDO as the legacy sound table reads them, from arbitrary bytes: a 32-bit
// little-endian offset of the AUDO body, then the input of AudioChunkInput (the SOND
// body's offset and the whole file). A damaged chunk is refused without reading outside
// its file; every record read keeps its texts and its wave inside the file.
#include "AudioChunkFuzz.h"

#include "Files/Sound/Sound_Main.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    uint32_t audo;
    std::memcpy(&audo, data, 4);
    AudioChunkInput in;
    if (!in.Read(data + 4, size - 4) || audo > in.size) return 0;
    Sound_ClearAll();
    if (Sound_Init(in.body, in.length, in.file, in.size) &&
        Wave_Init(in.file + audo, in.size - audo, in.file, in.size)) {
        for (int32_t i = 0; i < Sound_GetCount(); i++) {
            const CSound* record = Sound_Get(i);
            if (!record) continue;
            (void)std::strlen(Sound_GetName(i));
            if (record->wave) {
                uint32_t length;
                std::memcpy(&length, record->wave, 4);
                if (record->wave + 4 + length > in.file + in.size) std::abort();
            }
        }
        (void)Sound_Find("sndShot");
    }
    Sound_ClearAll();
    return 0;
}
