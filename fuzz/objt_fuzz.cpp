// Reads an OBJT chunk from arbitrary bytes. Input: one byte of format version, a 32-bit
// little-endian offset of the chunk body, then the whole data file. A damaged chunk must
// be refused without reading outside the file and leave no object behind.
#include "Files/Object/Object.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > (1u << 20)) return 0;
    uint32_t bodyOffset;
    std::memcpy(&bodyOffset, data + 1, 4);
    size_t fileSize = size - 5;
    if (bodyOffset > fileSize) return 0;
    // An exact-size copy, so that any read past the file is caught.
    auto* file = static_cast<uint8_t*>(Memory_Alloc(uint32_t(fileSize ? fileSize : 1), __FILE__, __LINE__, false));
    if (fileSize) std::memcpy(file, data + 5, fileSize);
    GameFile_Base = file;
    GameFile_Size = uint32_t(fileSize);
    Object_SetFormatVersion(data[0]);
    bool loaded = Object_Load(file + bodyOffset, uint32_t(fileSize - bodyOffset));
    if (loaded) {
        Object_BuildEventLists();
        for (int32_t i = 0; i < Object_Count(); i++)
            if (CObjectLM* o = Object_Get(i)) (void)o->HasAncestor(0);
    } else if (Object_Count() != 0 || Object_Exists(0)) {
        std::abort();
    }
    Object_FreeEventLists();
    Object_FreeTable();
    GameFile_Base = nullptr;
    GameFile_Size = 0;
    Memory_Free(file);
    return 0;
}
