// The debug-information file: its own FORM container whose offsets count from its own
// first byte; DBGI, SCPT and INST are kept, other chunks ignored.
#include "Files/Runner/DebugInfo.h"

#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"

#include <cstdlib>
#include <cstring>

namespace {
// Keeps one debug file in memory and answers lookups straight from its bytes. DebugInfo_ReadFile
// takes ownership of the block, gathers the chunk positions in a local record and copies that to
// g_debug only after the whole walk succeeds. Offsets inside the chunks are checked when a lookup
// follows them, not at load. Pointers handed out lie in the block, so they end with DebugInfo_Free
// or the next DebugInfo_ReadFile.
struct DebugFile {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    const uint8_t* lines = nullptr; // DBGI body
    uint32_t linesLength = 0;
    const uint8_t* sources = nullptr; // SCPT body
    uint32_t sourcesLength = 0;
    const uint8_t* names = nullptr; // INST text offsets
    uint32_t nameCount = 0;
};
DebugFile g_debug;

bool HasRange(uint32_t offset, uint32_t length)
{
    // Subtracting instead of adding keeps a huge offset from wrapping: in a 100-byte file, offset
    // 98 with length 4 fails because 4 > 2.
    return offset <= g_debug.length && length <= g_debug.length - offset;
}

const char* TextAt(uint32_t offset)
{
    if (offset == 0 || offset >= g_debug.length) return nullptr;
    const void* end = std::memchr(g_debug.data + offset, 0, g_debug.length - offset);
    return end ? reinterpret_cast<const char*>(g_debug.data + offset) : nullptr;
}

// The entry of a per-code-entry list: the body holds one offset per code entry.
uint32_t EntryAt(const uint8_t* body, uint32_t bodyLength, uint32_t index)
{
    // 0 can stand for "no entry" because offset 0 is the FORM tag. A null body, with nothing
    // loaded, ends here too.
    if (!body || index >= bodyLength / 4) return 0;
    return GameFile_U32(body + 4 * index);
}
} // namespace

bool DebugInfo_ReadFile(uint8_t* data, uint32_t length)
{
    // The old file goes first, so a failed read leaves none loaded.
    DebugInfo_Free();
    if (!data || length < 8 || std::memcmp(data, "FORM", 4) != 0 || GameFile_U32(data + 4) != length - 8) {
        DebugConsole->Output("The debug-information file is damaged; it is not used\n");
        std::free(data);
        return false;
    }
    DebugFile d;
    d.data = data;
    d.length = length;
    for (uint32_t pos = 8; pos < length;) {
        // The first test keeps length - pos - 8 from wrapping in the second.
        if (length - pos < 8 || GameFile_U32(data + pos + 4) > length - pos - 8) {
            DebugConsole->Output("The debug-information file is damaged; it is not used\n");
            std::free(data);
            return false;
        }
        char tag[5] = {};
        std::memcpy(tag, data + pos, 4);
        const uint8_t* body = data + pos + 8;
        uint32_t size = GameFile_U32(data + pos + 4);
        StartupConsole->Output("Process Chunk: %s   %d\n", tag, int32_t(size));
        if (std::strcmp(tag, "DBGI") == 0) {
            d.lines = body;
            d.linesLength = size;
        } else if (std::strcmp(tag, "SCPT") == 0) {
            d.sources = body;
            d.sourcesLength = size;
        } else if (std::strcmp(tag, "INST") == 0 && size >= 4 && GameFile_U32(body) <= (size - 4) / 4) {
            // The leading count is stepped over. A count too big for its chunk drops the names but
            // does not fail the load.
            d.names = body + 4;
            d.nameCount = GameFile_U32(body);
        }
        pos += 8 + size;
    }
    g_debug = d;
    return true;
}

bool DebugInfo_IsLoaded() { return g_debug.data != nullptr; }

bool DebugInfo_LineTable(uint32_t codeIndex, const uint8_t** words, uint32_t* count)
{
    uint32_t record = EntryAt(g_debug.lines, g_debug.linesLength, codeIndex);
    if (record == 0 || !HasRange(record, 4)) return false;
    uint32_t n = GameFile_U32(g_debug.data + record);
    if (n > (g_debug.length - record - 4) / 4) return false;
    *words = g_debug.data + record + 4;
    *count = n;
    return true;
}

const char* DebugInfo_SourceText(uint32_t codeIndex)
{
    uint32_t slot = EntryAt(g_debug.sources, g_debug.sourcesLength, codeIndex);
    // SCPT goes through two steps: the entry leads to a word, and that word holds the text's
    // offset.
    if (slot == 0 || !HasRange(slot, 4)) return nullptr;
    return TextAt(GameFile_U32(g_debug.data + slot));
}

uint32_t DebugInfo_InstanceNameCount() { return g_debug.nameCount; }

const char* DebugInfo_InstanceName(uint32_t index)
{
    return index < g_debug.nameCount ? TextAt(GameFile_U32(g_debug.names + 4 * index)) : nullptr;
}

void DebugInfo_Free()
{
    std::free(g_debug.data);
    // Clearing the record also drops the chunk pointers into the freed block and makes a second
    // call harmless.
    g_debug = DebugFile{};
}

const uint8_t* DebugInfo_FileBytes(uint32_t* length)
{
    *length = g_debug.data ? g_debug.length : 0;
    return g_debug.data;
}
