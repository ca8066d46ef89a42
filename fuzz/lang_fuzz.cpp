// Reads a LANG chunk from arbitrary bytes. Input: a 32-bit little-endian offset of the
// chunk body, then the whole data file. A damaged chunk must be refused without reading
// outside the file and leave an empty table; a loaded one holds only texts inside it.
#include "Files/Language/Language.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    const bool loaded = Language_Load(file + bodyOffset, uint32_t(fileSize - bodyOffset));
    const LanguageTable& table = Language_GetTable();
    if (!loaded && (table.current != -1 || !table.keys.empty())) std::abort();
    // Every text ends inside the file: reading one to its end is caught otherwise.
    size_t characters = 0;
    for (const char* key : table.keys)
        if (key) characters += std::strlen(key);
    for (const LanguageRecord& language : table.languages)
        for (const char* text : language.texts)
            if (text) characters += std::strlen(text);
    if (table.languages.size() != size_t(table.languageCount)) std::abort();
    (void)characters;
    Language_Clear();
    GameFile_Base = nullptr;
    GameFile_Size = 0;
    Memory_Free(file);
    return 0;
}
