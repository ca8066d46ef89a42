// AGRP chunks from arbitrary bytes (see AudioChunkFuzz.h): the group names are read
// inside the file or the chunk is refused.
#include "AudioChunkFuzz.h"

#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioChunkInput in;
    if (!in.Read(data, size)) return 0;
    if (AudioGroup_Load(in.body, in.length, in.file, in.size)) {
        for (int32_t i = 0; g_AudioGroups.GetGroup(i); i++) (void)std::strlen(g_AudioGroups.GetName(i));
    } else if (g_AudioGroups.HasGroups()) {
        std::abort();
    }
    g_AudioGroups.Destroy();
    return 0;
}
