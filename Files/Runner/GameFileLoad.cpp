// The container passes over the loaded game data file: the pre-scan, the chunk pass with
// its dispatch table, and the lists that GLOB, GMEN, STRG and TPAG leave for later.
#include "Files/Runner/GameFile.h"

#include "Files/Background/Background.h"
#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Debug/Console.h"
#include "Files/Extension/Extension.h"
#include "Files/Font/Font.h"
#include "Files/Graphics/PngAhead.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Javascript/JS_ResourceNames.h"
#include "Files/Language/Language.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Camera.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Runner.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Particle.h"
#include "Files/Path/Path.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Script/Script.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Timeline/Timeline.h"
#include "Files/Variable/Variable.h"

#include <algorithm>
#include <cstring>

// Loads the data file in two walks over the same block. GameFile_PreScan takes the header, code,
// strings and variables, and can start while part of the file is still being read.
// GameFile_ProcessChunks then prepares the resource tables and the global instance and hands each
// non-empty chunk to its reader. The pre-scan has to run first, since the set-up already depends
// on g_Version2. The word lists and header texts kept here point into the block, so GameFile_Reset
// has to run before another load reuses this state.
GameHeader g_GameHeader;
bool g_Version2 = false;
bool g_Format15 = false;
bool g_CommandLineInAWindow = false;

namespace {
uint8_t* g_data = nullptr; // the same block as GameFile_Base, writable for the patches
bool g_hasCode = false;

// A list of u32 words inside the file: GLOB, GMEN, the STRG and TPAG offsets.
struct WordList {
    const uint8_t* words = nullptr;
    uint32_t count = 0;
};
// The chunk pass fills these lists, except g_strings, which the pre-scan fills.
WordList g_globalInit;
WordList g_gameEnd;
WordList g_strings;
WordList g_texturePages;

// A body that starts with a u32 count followed by that many u32 words.
bool ReadWordList(const char* tag, const uint8_t* body, uint32_t length, WordList* out)
{
    // Dividing the room left avoids the overflow that 4 * count could cause. A 12-byte body has
    // room for two words, so a count of 3 is refused, and the output list stays as it was.
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) {
        DebugConsole->Output("The game data file is damaged: the %s list does not fit its chunk\n", tag);
        return false;
    }
    out->count = GameFile_U32(body);
    out->words = body + 4;
    return true;
}

// The FORM header: the tag in either byte order and a length that accounts for exactly
// the rest of the file.
bool ContainerIsWhole(const uint8_t* data, uint32_t length)
{
    if (!data || length < 8) {
        DebugConsole->Output("The game data file is damaged: it is too short to hold a FORM container\n");
        return false;
    }
    // Only the container tag may be reversed; the length after it is read as little-endian in both
    // cases.
    if (std::memcmp(data, "FORM", 4) != 0 && std::memcmp(data, "MROF", 4) != 0) {
        DebugConsole->Output("The game data file is damaged: it does not start with FORM\n");
        return false;
    }
    uint32_t formLength = GameFile_U32(data + 4);
    // The length leaves out the 8 header bytes: a 1008-byte file must say 1000. A truncated file
    // and one with extra bytes at its end both fail here.
    if (formLength != length - 8) {
        DebugConsole->Output("The game data file is damaged: its FORM length %u does not match the %u bytes "
                             "that follow it\n",
                             formLength, length - 8);
        return false;
    }
    return true;
}

// The tag is copied to get a terminator for the log; the body still points into the file block.
struct Chunk {
    char tag[5];
    const uint8_t* body;
    uint32_t length;
};

// Walks the chunks in file order; false (with the reason logged, when asked) when a chunk
// header or body runs past the end of the file, or a visit answers false and asks to stop.
template <typename Visit>
bool WalkChunks(const uint8_t* data, uint32_t length, Visit visit, bool report = true)
{
    // The first chunk starts behind the 8 bytes of the FORM header.
    uint32_t pos = 8;
    while (pos < length) {
        if (length - pos < 8) {
            if (report)
                DebugConsole->Output("The game data file is damaged: %u stray bytes after the last chunk\n",
                                     length - pos);
            return false;
        }
        Chunk chunk;
        std::memcpy(chunk.tag, data + pos, 4);
        chunk.tag[4] = 0;
        chunk.length = GameFile_U32(data + pos + 4);
        chunk.body = data + pos + 8;
        // At least 8 bytes are known to be left, so the subtraction cannot wrap. Passing this test
        // also means the step to the next chunk ends at the file's end at the latest.
        if (chunk.length > length - pos - 8) {
            if (report)
                DebugConsole->Output("The game data file is damaged: chunk %s (%u bytes) runs past the end "
                                     "of the file\n",
                                     chunk.tag, chunk.length);
            return false;
        }
        // A visit that stops the walk gets no message here; a visitor that refuses a chunk has to
        // give the reason itself.
        if (!visit(chunk)) return false;
        pos += 8 + chunk.length;
    }
    return true;
}

bool IsTag(const Chunk& c, const char* tag) { return std::memcmp(c.tag, tag, 4) == 0; }

// The first chunk with the tag, found without a word on damage (the passes say it).
bool FindChunk(const char* tag, Chunk* out)
{
    bool found = false;
    // The walk's own result is ignored, as it is false both for a match and for damage; only the
    // captured flag tells them apart.
    WalkChunks(
        g_data, GameFile_Size,
        [&](const Chunk& c) {
            found = IsTag(c, tag);
            if (found) *out = c;
            return !found;
        },
        false);
    return found;
}

bool PreScanHeader(const Chunk& c)
{
    StartupConsole->Output("Get Header Information\n");
    // The last argument keeps this to reading fields: built-in classes and the frame timer wait
    // for the chunk pass, which reads the header again.
    if (!GameFile_ReadHeader(c.body, c.length, false, false)) return false;
    // During the pre-scan the generation is 800 for each header tag; the chunk pass sets 700 for
    // GEN7 and GENL.
    g_GameHeader.generation = 800;
    // Chunks are visited in file order, so this flag reaches the CODE and VARI readers only if the
    // header chunk comes before them.
    g_Format15 = g_GameHeader.formatVersion >= 15;
    StartupConsole->Output("InitLUMFunctions\n");
    g_Version2 = g_GameHeader.majorVersion >= 2;
    Console_SetVersion2(g_Version2);
    // The builtins have to be registered before the function chains start below, because those
    // chains are written with the builtins' indexes.
    InitLUMFunctions();
    // The function chains join the variable chains on the code still being read.
    Chunk functions;
    if (GameFile_ReadPending() && FindChunk("FUNC", &functions))
        Code_WalkFunctionsAhead(functions.body, functions.length);
    return true;
}

// The reader of a non-empty chunk in the chunk pass; the tag's outcome.
enum class Dispatch { Read, Refused, Unknown };

// Maps a tag to its reader. Refused and Unknown both make the load fail, but they are kept apart
// so that the log can tell a damaged chunk from an unexpected one.
Dispatch DispatchChunk(const Chunk& c)
{
    auto result = [](bool ok) { return ok ? Dispatch::Read : Dispatch::Refused; };
    // The room order is loaded only after the header is accepted, since it takes the format
    // version that the header read has just stored.
    if (IsTag(c, "GEN8") || IsTag(c, "GEN7") || IsTag(c, "GENL"))
        return result(GameFile_ReadHeader(c.body, c.length, !IsTag(c, "GEN8")) &&
                      Room_LoadRoomOrder(c.body, c.length, g_GameHeader.formatVersion));
    if (IsTag(c, "OPTN")) return result(Option_ReadChunk(c.body, c.length));
    if (IsTag(c, "SCPT")) return result(Script_Load(c.body, c.length));
    if (IsTag(c, "GLOB")) return result(ReadWordList("GLOB", c.body, c.length, &g_globalInit));
    if (IsTag(c, "GMEN")) return result(ReadWordList("GMEN", c.body, c.length, &g_gameEnd));
    if (IsTag(c, "FUNC")) return result(Code_BindFunctions(c.body, c.length));
    if (IsTag(c, "CODE")) return result(Code_ReadChunk(c.body, c.length));
    if (IsTag(c, "TXTR")) return result(Texture_ReadChunk(c.body, c.length));
    if (IsTag(c, "OBJT")) return result(Object_Load(c.body, c.length));
    if (IsTag(c, "ROOM")) return result(Room_Load(c.body, c.length));
    // The offsets are kept first, for GameFile_TexturePageEntryAt, and then the same body goes to
    // the texture page loader.
    if (IsTag(c, "TPAG"))
        return result(ReadWordList("TPAG", c.body, c.length, &g_texturePages) && TexturePage_LoadChunk(c.body, c.length));
    if (IsTag(c, "EMBI")) {
        const bool read = EmbeddedImage_LoadChunk(c.body, c.length) != TextureChunkResult::Damaged;
        // This runs whether or not the images were damaged; the result was taken beforehand so
        // that a refusal is still returned.
        Particle_InitShapeTextures();
        return result(read);
    }
    if (IsTag(c, "TGIN")) return result(TextureGroup_LoadChunk(c.body, c.length) != TextureChunkResult::Damaged);
    if (IsTag(c, "SOND")) return result(Audio_ReadSondChunk(c.body, c.length));
    if (IsTag(c, "AGRP")) return result(Audio_ReadAgrpChunk(c.body, c.length));
    if (IsTag(c, "AUDO")) return result(Audio_ReadAudoChunk(c.body, c.length));
    if (IsTag(c, "SHDR")) return result(Shader_LoadChunk(c.body, c.length));
    if (IsTag(c, "PATH")) return result(Path_Load(c.body, c.length));
    if (IsTag(c, "TMLN")) return result(Timeline_Load(c.body, c.length));
    if (IsTag(c, "SPRT")) return result(Sprite_Load(c.body, c.length));
    if (IsTag(c, "BGND")) return result(Background_Load(c.body, c.length));
    if (IsTag(c, "FONT")) return result(Font_Load(c.body, c.length));
    if (IsTag(c, "LANG")) return result(Language_Load(c.body, c.length));
    if (IsTag(c, "EXTN")) return result(Extension_Load(c.body, c.length));
    // STRG and VARI were taken by the pre-scan. The other tags here are accepted without being
    // read, so they do not fail the load as unknown ones do.
    static const char* const kAccepted[] = {"STRG", "VARI", "DAFL", "HELP", "RASP", "PSPS", "STAT"};
    for (const char* tag : kAccepted)
        if (IsTag(c, tag)) return Dispatch::Read;
    return Dispatch::Unknown;
}

void InitResourceTables()
{
    StartupConsole->Output("initialise everything!\n");
    Sound_ClearAll();
    Sprite_Init();
    Background_Init();
    Path_Init();
    Script_FreeAll();
    Font_Init();
    Timeline_Init();
    Object_InitTable();
    Room_Init();
    // The defaults go in before the walk, so they are in place for a file without an OPTN chunk.
    Option_SetDefaults();
    // The flag comes from the pre-scan; the chunk pass has not reached the header yet.
    if (g_Version2) Camera_InitForLoad();
}

// The compiled game's variable names: registered by position, the globals copied into
// the global list, the built-in ones given their built-in ids.
void BindLinkedVariables(int32_t* globalCount, int32_t* instanceCount)
{
    const CompiledCodeLink* link = Code_GetLink();
    if (!link) return;
    // For bytecode both counts stay at the caller's 0, so the global instance is created with size
    // 0.
    if (!g_CodeCompiled) {
        // Bytecode keeps the names the variable chunk gave; instances get its slots.
        g_InstanceVariableCount = uint32_t(Variable_InstanceNameCount());
        return;
    }
    if (link->globalCount >= 1) *globalCount = int32_t(link->globalCount);
    if (link->instanceCount >= 1) *instanceCount = int32_t(link->instanceCount);
    Variable_InitNameTables(*globalCount, *instanceCount, Variable_LocalSlotCount());
    // New instances get a slot for every instance variable of the compiled game.
    g_InstanceVariableCount = uint32_t(*instanceCount);
    if (!link->variables) return;
    // The list ends at the first entry without a name. With five names and a global count of 2,
    // all five are registered for TARGET_SELF and positions 0 and 1 for TARGET_GLOBAL as well.
    for (int32_t i = 0; link->variables[i].name; i++) {
        Variable_RegisterName(link->variables[i].name, TARGET_SELF, i);
        if (i < *globalCount) Variable_RegisterName(link->variables[i].name, TARGET_GLOBAL, i);
    }
    // Only ids still at -1 are looked up here; BindLinkedNames sets every id again after the
    // chunks.
    for (int32_t i = 0; link->variables[i].name; i++)
        if (link->variables[i].id == -1) link->variables[i].id = Variable_BuiltIn_Find(link->variables[i].name);
}

// After the chunks: every name of the link record gets the id or index it has here.
void BindLinkedNames()
{
    const CompiledCodeLink* link = Code_GetLink();
    if (!link) return;
    for (CompiledVariableName* v = link->variables; v && v->name; v++) {
        int32_t id = Variable_BuiltIn_Find(v->name);
        // A built-in name wins over a slot. Slot ids are shifted by the base, so slot 3 is stored
        // as VARIABLE_SLOT_BASE + 3.
        if (id < 0) id = Variable_GetSlotIdForName(nullptr, v->name) + VARIABLE_SLOT_BASE;
        v->id = id;
    }
    for (CompiledBuiltinId* b = link->builtins; b && b->name; b++) {
        int32_t index = -1;
        // Setting -1 again on failure discards anything the lookup may have left in the index.
        if (!Function_Find(b->name, &index)) index = -1;
        b->index = index;
    }
}

void CreateGlobalInstance(int32_t globalCount, int32_t instanceCount)
{
    // A global instance from an earlier load is released first; deleting null does nothing. The
    // new one is sized for the larger of the two counts.
    delete g_pGlobal;
    g_pGlobal = new CInstance(uint32_t(std::max(globalCount, instanceCount)), 0, -5);
    GC_Init(g_pGlobal);
}

// There is no range check here: callers compare the position with the list's count first, which
// also covers an empty list with null words.
uint32_t WordAt(const WordList& list, uint32_t position) { return GameFile_U32(list.words + 4 * position); }
} // namespace

void GameFile_SetData(uint8_t* data, uint32_t length)
{
    // A pending read of another block is finished before the pointers move away from that block.
    GameFile_EndReadUnless(data);
    // Page images queued for decoding lie in the block that goes.
    if (data != GameFile_Base) PngAhead_Clear();
    g_data = data;
    GameFile_Base = data;
    // Without a block the size is 0 whatever the caller passed, in step with the null base.
    GameFile_Size = data ? length : 0;
}

bool GameFile_PreScan(uint8_t* data, uint32_t length)
{
    // The block is installed before the walk because FindChunk and the readers' text lookups go
    // through these globals.
    GameFile_SetData(data, length);
    bool ok = ContainerIsWhole(data, length) && WalkChunks(data, length, [](const Chunk& c) {
        // Empty chunks never reach a reader, and an empty CODE chunk leaves g_hasCode false.
        if (c.length == 0) return true;
        if (IsTag(c, "GEN7") || IsTag(c, "GEN8") || IsTag(c, "GENL")) return PreScanHeader(c);
        if (IsTag(c, "CODE")) {
            StartupConsole->Output("Code_Load()\n");
            // Set before the reader runs, so it records that a CODE chunk was seen even if
            // Code_Load refuses it.
            g_hasCode = true;
            return Code_Load(c.body, c.length);
        }
        if (IsTag(c, "STRG")) {
            StartupConsole->Output("ID_STRG\n");
            return ReadWordList("STRG", c.body, c.length, &g_strings);
        }
        if (IsTag(c, "VARI")) {
            StartupConsole->Output("VARI_Load()\n");
            return Variable_ReadChunk(c.body, c.length);
        }
        return true;
    });
    // Finishing the read comes first in this expression, so the rest of the file is read even when
    // the scan failed. With the operands swapped, a failed scan would leave the read pending.
    return GameFile_FinishRead() && ok;
}

bool GameFile_ProcessChunks(uint8_t* data, uint32_t length)
{
    InitResourceTables();

    int32_t globalCount = 0;
    int32_t instanceCount = 0;
    // The variable counts have to be known before the global instance is created, because they
    // give its size. Both steps run even when there is no data block.
    if (Code_GetLink()) BindLinkedVariables(&globalCount, &instanceCount);
    CreateGlobalInstance(globalCount, instanceCount);

    if (!data) return false;
    GameFile_SetData(data, length);
    if (!GameFile_FinishRead()) return false;
    // A damaged container reads nothing and fails: an empty game would start otherwise.
    if (!ContainerIsWhole(data, length)) return false;

    bool ok = true;
    // The visitor never stops the walk: after a refused or unknown chunk the later ones are still
    // read, and each failure is logged. Refusals are collected in ok, while the walk's own result
    // is false only for a damaged layout.
    bool whole = WalkChunks(data, length, [&ok](const Chunk& c) {
        StartupConsole->Output("Process Chunk: %s   %d\n", c.tag, int32_t(c.length));
        if (c.length == 0) return true;
        switch (DispatchChunk(c)) {
        case Dispatch::Read: break;
        case Dispatch::Refused:
            DebugConsole->Output("Chunk %s was refused\n", c.tag);
            ok = false;
            break;
        case Dispatch::Unknown:
            // The number printed is the tag itself, read as a little-endian word from 8 bytes
            // before the body: "ABCD" gives 1145258561.
            DebugConsole->Output("unknown Chunk %s:%d\n", c.tag, int32_t(GameFile_U32(c.body - 8)));
            ok = false;
            break;
        }
        return true;
    });

    // Names are gathered after the walk, when the resource chunks have been read. The flag was set
    // by the header.
    if (g_GCEnabled) JS_BuildResourceNameObject();
    BindLinkedNames();
    return ok && whole;
}

void GameFile_Reset()
{
    // The read has to be forgotten first; otherwise GameFile_SetData below would finish reading a
    // block that is about to go.
    GameFile_CancelRead();
    Texture_ForgetFileTables();
    Particle_InitShapeTextures();
    Language_Clear();
    Extension_FreeAll();
    Shader_FreeAll();
    Script_DeleteAll();
    Code_FreeEntryTable();
    Code_ForgetChunk();
    delete g_pGlobal;
    g_pGlobal = nullptr;
    GameFile_SetData(nullptr, 0);
    // GameFile_ReadHeader starts from a copy of this record and leaves alone the fields a format
    // version lacks. Without the reset, a steamAppId from a version 13 file would carry over to a
    // version 12 one.
    g_GameHeader = GameHeader{};
    g_Version2 = false;
    g_Format15 = false;
    g_hasCode = false;
    // These lists point into the block, so they have to be emptied before its owner frees it.
    g_globalInit = WordList{};
    g_gameEnd = WordList{};
    g_strings = WordList{};
    g_texturePages = WordList{};
    g_VariableOldFormat = false;
    g_GCEnabled = false;
    g_InstanceVariableCount = 0;
    Console_SetVersion2(false);
    Option_SetDefaults();
    Variable_InitNameTables(0, 0, 0);
}

int32_t GameFile_RoomOrderAt(uint32_t position)
{
    // Outside the list -1 is returned; inside it the stored index is passed on without a check
    // that such a room exists.
    if (!g_GameHeader.roomOrder || position >= g_GameHeader.roomOrderCount) return -1;
    return int32_t(GameFile_U32(g_GameHeader.roomOrder + 4 * position));
}

uint32_t GameFile_GlobalInitCount() { return g_globalInit.count; }
int32_t GameFile_GlobalInitAt(uint32_t position)
{
    return position < g_globalInit.count ? int32_t(WordAt(g_globalInit, position)) : -1;
}
uint32_t GameFile_GameEndCount() { return g_gameEnd.count; }
int32_t GameFile_GameEndAt(uint32_t position)
{
    return position < g_gameEnd.count ? int32_t(WordAt(g_gameEnd, position)) : -1;
}

uint32_t GameFile_StringCount() { return g_strings.count; }

const char* GameFile_StringAt(uint32_t index, uint32_t* length)
{
    if (index >= g_strings.count) return nullptr;
    // The table gives the offset of the length word, with the text 4 bytes on. A record at 1000
    // with length 5 has its text at 1004 to 1008 and its terminator at 1009. The checks run in
    // that order, so each sum is formed only after the part before it is known to fit.
    uint32_t offset = WordAt(g_strings, index);
    uint32_t size = 0;
    // The record is {u32 length, bytes, 0}: all of it must lie inside the file.
    if (!GameFile_ReadU32(offset, &size) || !GameFile_HasRange(offset + 4, size) ||
        !GameFile_HasRange(offset + 4 + size, 1) || GameFile_Base[offset + 4 + size] != 0)
        return nullptr;
    // The length is written only on success; after a null result the caller's variable is
    // unchanged.
    if (length) *length = size;
    return reinterpret_cast<const char*>(GameFile_Base + offset + 4);
}

uint32_t GameFile_TexturePageEntryCount() { return g_texturePages.count; }

uint32_t GameFile_TexturePageEntryAt(uint32_t index)
{
    if (index >= g_texturePages.count) return 0;
    uint32_t offset = WordAt(g_texturePages, index);
    // A whole entry takes 22 bytes, so in a 1000-byte file 978 is the last offset accepted. 0 can
    // mean "none" because the FORM header lies there.
    return GameFile_HasRange(offset, 22) ? offset : 0;
}

bool GameFile_HasCode() { return g_hasCode; }

// Null means only that no file is loaded; an offset past the end is not caught here.
uint8_t* GameFile_WritableAt(uint32_t offset) { return g_data ? g_data + offset : nullptr; }
