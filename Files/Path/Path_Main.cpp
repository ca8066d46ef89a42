// The path table: paths by index with their names, filled from the PATH chunk and grown
// by the path builtins. A deleted path leaves its slot empty; indices never move.
#include "Files/Path/Path.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Platform/NamedSlots.h"
#include "Files/Runner/GameFile.h"

namespace {
// Owns the paths of the game, found by index or by name, and is the one piece of state behind the
// functions here. Path_Load refills it from the data file, and the builtins add, copy, assign and
// delete through the same functions. Pointers handed out by Path_Get remain the table's property.
CNamedSlots<CPath> g_paths;

// Empties the table too, so a load that stops halfway leaves no partial set; the false lets
// callers return its result directly.
bool Fail(const char* what, uint32_t offset)
{
    DebugConsole->Output("PATH chunk is damaged: %s at offset %u\n", what, offset);
    Path_FreeAll();
    return false;
}

std::string NewPathName(int32_t index) { return "__newpath" + std::to_string(index); }
} // namespace

void Path_Init() { Path_FreeAll(); }

bool Path_Load(const uint8_t* body, uint32_t length)
{
    Path_FreeAll();
    if (!GameFile_Base || body < GameFile_Base) return Fail("chunk outside the file", 0);
    const uint32_t at = GameFile_OffsetOf(body);
    if (!GameFile_HasRange(at, length) || length < 4) return Fail("chunk too short", at);
    const uint32_t count = GameFile_U32(body);
    // The first word is the count, then one 4-byte offset per path: a chunk of 12 bytes has room
    // for 2.
    if (count > (length - 4) / 4) return Fail("path count too large", at);
    g_paths.Reset(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + i * 4);
        // An offset of 0 marks an empty slot; it is passed over, and the later paths keep their
        // indices.
        if (!entry) continue;
        auto path = std::make_unique<CPath>();
        if (!path->LoadFromChunk(entry)) return Fail("path entry outside the file", entry);
        // The name offset is the first word of the entry, whose header LoadFromChunk has just
        // checked. An offset of 0 means an empty name, while one without a text fails the load.
        const uint32_t nameAt = GameFile_U32(GameFile_Base + entry);
        const char* name = nameAt ? GameFile_TextAt(nameAt) : "";
        if (!name) return Fail("path name outside the file", nameAt);
        g_paths.Set(int32_t(i), std::move(path), name);
    }
    return true;
}

void Path_FreeAll() { g_paths.Reset(0); }

// The count is read before the path is added, so it is the new index: with 3 slots the name is
// "__newpath3".
int32_t Path_Add() { return g_paths.Append(std::make_unique<CPath>(), NewPathName(Path_GetCount())); }

int32_t Path_Duplicate(int32_t index)
{
    const CPath* source = Path_Get(index);
    if (!source) return -1;
    auto copy = std::make_unique<CPath>();
    copy->Assign(source);
    return g_paths.Append(std::move(copy), NewPathName(Path_GetCount()));
}

bool Path_Assign(int32_t destination, int32_t source)
{
    const CPath* from = Path_Get(source);
    // The destination may be an empty slot, but it has to lie inside the table.
    if (!from || destination < 0 || destination >= Path_GetCount()) return false;
    if (destination == source) {
        Error_ReportWithCallStack("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    g_paths.Fill(destination)->Assign(from);
    return true;
}

bool Path_Delete(int32_t index) { return g_paths.Delete(index); }
CPath* Path_Get(int32_t index) { return g_paths.Get(index); }
bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }
int32_t Path_FindByName(const char* name) { return g_paths.FindByName(name); }
const char* Path_GetName(int32_t index) { return g_paths.GetName(index); }
int32_t Path_GetCount() { return g_paths.Count(); }
int32_t Path_CountLive() { return g_paths.CountLive(); }
