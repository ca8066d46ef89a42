// Audio-group files from arbitrary bytes (after one byte of kinds), loaded as
// "audiogroup1.dat" from a program folder of their own: four sounds of group 1 (WAVE,
// Ogg decoded when prepared, or Ogg kept compressed, as the AUDO target) are attached
// and prepared on the loader thread, or the file is refused; a loaded group unloads
// again, so that no load leaves anything behind.
#include "Files/Base/Thread.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Support/DataStructures.h"
#include "SilentMixer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
// The program folder, made at the first input and gone with the process.
struct ProgramFolder {
    ProgramFolder() : path(std::filesystem::temp_directory_path() / ("qv_audiogroup_fuzz_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        Platform_SetGameFile((path / "data.win").c_str());
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::string GroupFilePath()
{
    static const ProgramFolder folder;
    return (folder.path / "audiogroup1.dat").string();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentMixer_MakeCurrent();
    if (size < 1 || size > (1u << 20)) return 0;
    std::FILE* file = std::fopen(GroupFilePath().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    Audio_Sounds.resize(4);
    for (uint32_t i = 0; i < 4; i++) {
        auto sound = std::make_unique<CSoundAsset>();
        sound->audoIndex = i;
        sound->group = 1;
        const uint32_t kind = (data[0] >> (2 * i)) & 3;
        sound->decompressOnLoad = kind == 1;
        sound->compressed = kind == 2;
        Audio_Sounds[i] = std::move(sound);
    }
    g_AudioGroups.Create(2);
    g_AudioGroups.AssignSounds();
    if (g_AudioGroups.Load(1)) {
        g_AudioGroups.GetGroup(1)->loader->WaitForExit();
        g_AudioGroups.Update();
        if (!g_AudioGroups.IsLoaded(1) || !g_AudioGroups.Unload(1)) std::abort();
        g_AudioGroups.Update();
        if (g_AudioGroups.GetGroup(1)->state != 0) std::abort();
    } else if (g_AudioGroups.GetGroup(1)->state != 0 || !g_AudioGroups.GetGroup(1)->fileData.empty()) {
        std::abort();
    }
    g_AudioGroups.Destroy();
    Audio_Sounds.clear();
    HTTP_FreeRequests();
    DS_FreeAll();
    alGetError();
    return 0;
}
