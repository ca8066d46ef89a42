// Reads an EXTN chunk from arbitrary bytes, then prepares its packages and looks their
// functions up. Input: a 32-bit little-endian offset of the chunk body, then the whole
// data file. A damaged chunk must be refused without reading outside the file and leave
// no package; a read one must prepare with tables no larger than its ids allow. The
// program folder does not exist, so no library is ever loaded.
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Extension/Extension.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/Support_DLLM.h"
#include "Platform/MemoryManager.h"
#include "fuzz/DataFileFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        datafile_fuzz::Setup(false);
        Platform_SetGameFile("/qv-no-such-folder/data.win");
        return true;
    }();
    (void)ready;
    if (size < 4 || size > (1u << 20)) return 0;
    uint32_t bodyOffset;
    std::memcpy(&bodyOffset, data, 4);
    const size_t fileSize = size - 4;
    if (bodyOffset > fileSize) return 0;
    // An exact-size copy, so that any read past the file is caught.
    auto* file = static_cast<uint8_t*>(Memory_Alloc(uint32_t(fileSize ? fileSize : 1), __FILE__, __LINE__, false));
    if (fileSize) std::memcpy(file, data + 4, fileSize);
    GameFile_Base = file;
    GameFile_Size = uint32_t(fileSize);
    if (Extension_Load(file + bodyOffset, uint32_t(fileSize - bodyOffset))) {
        Extension_Prepare();
        ScriptValue result{};
        for (int32_t id = -1; id < 8; id++) {
            Extension_CallFunction(id, 0, nullptr, &result);
            ScriptValue_Release(&result);
        }
        Extension_FindFunction("ext_call");
    } else if (Extension_FindFunction("ext_call") != -1) {
        std::abort();
    }
    Extension_FreeAll();
    DLL_FreeAll();
    Error_ResetState();
    GameFile_Base = nullptr;
    GameFile_Size = 0;
    Memory_Free(file);
    return 0;
}
