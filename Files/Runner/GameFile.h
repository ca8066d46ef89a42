// The loaded game data file as its chunk readers see it: one block that lives as long as
// the resources, bounds-checked access to what lies inside it, the chunk-reader table,
// the header-derived values and the passes that walk the container. Of the chunk readers
// declared here, the code and variable ones and GameFile_LoadError are defined in
// Files/Code/CodeLink.cpp, and Texture_ReadChunk in GameFileTexture.cpp.
#pragma once

#include <cstdint>
#include <cstdio>

// Start and size of the loaded file; every offset stored inside the file counts from
// GameFile_Base. Null and 0 while no file is loaded.
extern const uint8_t* GameFile_Base;
extern uint32_t GameFile_Size;

// Bounds checks for offsets read from the file. Every reader checks an offset, count or
// length against the file before it follows it.
inline bool GameFile_HasRange(uint32_t offset, uint32_t length)
{
    return GameFile_Base && offset <= GameFile_Size && length <= GameFile_Size - offset;
}
// While the file is still being read, [GameFile_ReadEnd, GameFile_PendingEnd) is not
// there yet; both are 0 once it is all read.
extern uint32_t GameFile_ReadEnd;
extern uint32_t GameFile_PendingEnd;
inline bool GameFile_IsRead(uint32_t offset, uint32_t length)
{
    return offset >= GameFile_PendingEnd || offset + length <= GameFile_ReadEnd;
}

// The 32-bit little-endian word at a file offset, or false when it lies outside the file.
bool GameFile_ReadU32(uint32_t offset, uint32_t* value);
// The text at a file offset (offsets of texts point at their first byte, after the length
// word), or null when the offset is 0, outside the file, or the text is not terminated
// inside it.
const char* GameFile_TextAt(uint32_t offset);
// The file offset of a pointer into the loaded block.
inline uint32_t GameFile_OffsetOf(const uint8_t* p) { return uint32_t(p - GameFile_Base); }

// Little-endian reads of a chunk body; the caller has checked the range.
inline uint32_t GameFile_U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t GameFile_U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// ---- reading the file ----

// Reads the open data file (`size` bytes) into `block` and takes the file. A big code
// chunk's body is left to GameFile_FinishRead, which the pre-scan calls once the
// occurrence chains are known. False when the file could not be read.
bool GameFile_StartRead(const char* path, std::FILE* file, uint8_t* block, uint32_t size);
bool GameFile_ReadPending(); // part of the file is still to be read
// Reads what is left, piece by piece, continuing the waiting occurrence chains after
// each; false (said on the debug console) when the file could not be read to its end.
bool GameFile_FinishRead();
// Forgets a read in progress (its block is going).
void GameFile_CancelRead();
// Another block takes the loaded file's place: a read of any block but this one is
// finished, so that its block is whole, and forgotten.
void GameFile_EndReadUnless(const uint8_t* block);
// The piece whose arrival makes [offset, offset + length) whole; the range lies in what
// is still pending.
uint32_t GameFile_PieceFor(uint32_t offset, uint32_t length);
// The size of the pieces, rounded down to a power of two (tests use small ones).
void GameFile_SetReadPiece(uint32_t bytes);

// ---- the passes ----

// Makes the block the loaded file. The block must stay writable and alive until
// GameFile_Unload: the loader patches bytecode words in place and readers keep pointers.
void GameFile_SetData(uint8_t* data, uint32_t length);
// Checks the container, reads the header (and registers the builtins), CODE, STRG and
// VARI. False for a damaged container or a refused chunk, with the reason logged.
bool GameFile_PreScan(uint8_t* data, uint32_t length);
// Initialises the resource tables, binds variables, creates the global instance and
// hands every chunk to its reader (a chunk reader gets the body and its length and says
// why it refuses on the debug console). False for a damaged container, an unknown tag or
// a refused chunk.
bool GameFile_ProcessChunks(uint8_t* data, uint32_t length);
// Forgets the loaded file and everything read from it (the block itself belongs to
// whoever loaded it): header values, chunk lists, scripts, code entries, the global
// instance. The state a fresh process starts with, ready for another load (restart).
void GameFile_Reset();

// ---- header-derived values ----

struct GameHeader {
    bool loaded = false;
    int32_t generation = 0; // 800 for GEN8, 700 for GEN7 and GENL
    uint8_t debugByte = 0;  // bit 0 set = not a debug build
    uint8_t formatVersion = 0;
    const char* fileName = nullptr; // texts point into the loaded file
    const char* configName = nullptr;
    const char* gameName = nullptr;
    const char* displayName = nullptr;
    uint32_t lastInstanceId = 0;
    uint32_t lastTileId = 0;
    uint32_t gameId = 0;
    uint8_t guid[16] = {};
    uint32_t majorVersion = 0;
    uint32_t windowWidth = 800;
    uint32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    uint64_t featureMask = ~uint64_t(0);
    uint32_t steamAppId = 0;
    bool hasFrameRate = false;
    double frameRate = 0;
    uint32_t roomOrderCount = 0;
    const uint8_t* roomOrder = nullptr; // roomOrderCount u32 room indices, little-endian
};
extern GameHeader g_GameHeader;

enum : uint32_t {
    GAME_INFO_FULLSCREEN = 1u << 0,
    GAME_INFO_KEEP_ASPECT = 1u << 4,
    GAME_INFO_STEAM = 1u << 12,
    GAME_INFO_ROAMING_SAVE = 1u << 13,
    GAME_INFO_NO_BORDER = 1u << 14,
    GAME_INFO_OBJECT_RUNTIME = 1u << 15,
};

// Major version 2 or more: layers, Clean Up on room free, the frame timer's rate, the
// default camera.
extern bool g_Version2;
// Format version 15 or more: the newer CODE, VARI and FUNC layouts.
extern bool g_Format15;
// "-inawindow": the header's full-screen bit is cleared when it is read.
extern bool g_CommandLineInAWindow;

// Room index at a position of the room order, or -1 outside it.
int32_t GameFile_RoomOrderAt(uint32_t position);
// Where the room order's count lies in the general header of a format version.
uint32_t GameFile_RoomOrderOffset(uint8_t version);

// ---- what the chunks leave for later ----

// The code-entry lists of GLOB (global scripts, run at game start) and GMEN (run by
// game_end); every index as stored, unchecked against the code entries.
uint32_t GameFile_GlobalInitCount();
int32_t GameFile_GlobalInitAt(uint32_t position);
uint32_t GameFile_GameEndCount();
int32_t GameFile_GameEndAt(uint32_t position);
// The STRG table: the string with that index (null outside the table or when its record
// does not lie inside the file), and its byte length.
uint32_t GameFile_StringCount();
const char* GameFile_StringAt(uint32_t index, uint32_t* length = nullptr);
// The TPAG entry list kept for TXTR: the count and the file offset of entry i (0 when
// the entry's offset does not leave room for a whole entry in the file).
uint32_t GameFile_TexturePageEntryCount();
uint32_t GameFile_TexturePageEntryAt(uint32_t index);
// True once the pre-scan has seen a CODE chunk.
bool GameFile_HasCode();
// The loaded block at a file offset, writable: bytecode words are patched in place.
// The caller has checked the range.
uint8_t* GameFile_WritableAt(uint32_t offset);

// ---- chunk readers of the container's own chunks ----

// The pre-scan reads the fields only; the chunk pass also creates what bit 15 asks for
// and hands the frame rate to the frame timer.
bool GameFile_ReadHeader(const uint8_t* body, uint32_t length, bool generation700, bool mainPass = true);
bool Code_Load(const uint8_t* body, uint32_t length);
// Forgets the CODE chunk Code_Load kept for the bytecode binding (the file is going).
void Code_ForgetChunk();
bool Code_ReadChunk(const uint8_t* body, uint32_t length);
bool Code_BindFunctions(const uint8_t* body, uint32_t length);
bool Variable_ReadChunk(const uint8_t* body, uint32_t length);
// While the code is still being read: starts the function list's occurrence chains with
// the indexes the builtins give (Code_BindFunctions checks them when the scripts are in).
void Code_WalkFunctionsAhead(const uint8_t* body, uint32_t length);
// Continues the occurrence chains that waited for a piece of the file, now read.
void Code_ContinueChains(uint32_t piece);
// Forgets the chains of a read that is going.
void Code_ForgetChains();
bool Texture_ReadChunk(const uint8_t* body, uint32_t length);

// ---- the fatal load errors of FUNC and VARI ----

// Shows "Error on load\n..." in the error dialog and ends the process with exit code 1,
// or, under a launcher, ends the game and returns so that the walk goes on.
void GameFile_LoadError(const char* format, ...) __attribute__((format(printf, 1, 2)));
