// SOND chunks from arbitrary bytes (see AudioChunkFuzz.h): a damaged chunk is refused
// without reading outside its file and leaves no sound behind.
#include "AudioChunkFuzz.h"

#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioChunkInput in;
    if (!in.Read(data, size)) return 0;
    if (Audio_Load(in.body, in.length, in.file, in.size)) {
        for (int32_t i = 0; i < Audio_GetSoundCount(); i++) {
            const char* name = Audio_GetSoundNameAt(i);
            if ((name != nullptr) != (Audio_GetSound(i) != nullptr)) std::abort();
        }
        (void)Audio_FindSoundByName("sndShot");
    } else if (Audio_GetSoundCount() != 0) {
        std::abort();
    }
    Audio_Sounds.clear();
    Audio_SoundNames.clear();
    return 0;
}
