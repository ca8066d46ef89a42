// The general header (GEN8, and GEN7 and GENL of the older generation): fixed fields by
// format version, the room order and the frame rate.
#include "Files/Runner/GameFile.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/LoadGame.h"

#include <cstring>

uint32_t GameFile_RoomOrderOffset(uint8_t version)
{
    if (version < 8) return 36;
    if (version <= 9) return 100;
    if (version == 10) return 104;
    if (version == 11) return 112;
    if (version == 12) return 120;
    if (version == 13) return 124;
    return 128;
}

namespace {

// The end of the fixed fields that a format version has.
uint32_t FixedFieldsEnd(uint8_t version)
{
    if (version <= 7) return 48;
    if (version <= 9) return 72;
    if (version == 10) return 104;
    if (version == 11) return 112;
    if (version == 12) return 120;
    if (version == 13) return 124;
    return 128;
}

bool Damaged(const char* what)
{
    DebugConsole->Output("The game data file is damaged: %s\n", what);
    return false;
}

// A text field: 0 is none; any other offset must name a terminated text inside the file.
bool TextField(const uint8_t* body, uint32_t at, const char** out)
{
    uint32_t offset = GameFile_U32(body + at);
    *out = offset ? GameFile_TextAt(offset) : nullptr;
    return offset == 0 || *out;
}

uint64_t U64(const uint8_t* p) { return uint64_t(GameFile_U32(p)) | uint64_t(GameFile_U32(p + 4)) << 32; }
} // namespace

bool GameFile_ReadHeader(const uint8_t* body, uint32_t length, bool generation700, bool mainPass)
{
    if (length < 2) return Damaged("the header is too short");
    GameHeader h = g_GameHeader;
    h.generation = generation700 ? 700 : 800;
    h.debugByte = body[0];
    h.formatVersion = body[1];
    const uint8_t v = h.formatVersion;
    if (length < FixedFieldsEnd(v)) return Damaged("the header is too short for its format version");

    const uint32_t roomAt = GameFile_RoomOrderOffset(v);
    if (length - 4 < roomAt) return Damaged("the header has no room order");
    const uint32_t roomCount = GameFile_U32(body + roomAt);
    if (roomCount > (length - roomAt - 4) / 4) return Damaged("the header's room order does not fit it");
    const uint32_t roomEnd = roomAt + 4 + 4 * roomCount;

    // Below version 8 the room order lies over the fields from 36 on: those it covers
    // are room indices, not fields.
    auto covered = [&](uint32_t at) { return v < 8 && at + 4 > roomAt && at < roomEnd; };
    h.gameName = nullptr;
    if (!TextField(body, 4, &h.fileName) || !TextField(body, 8, &h.configName) ||
        (!covered(40) && !TextField(body, 40, &h.gameName)) ||
        (v >= 10 && !TextField(body, 100, &h.displayName)))
        return Damaged("a header text lies outside the file");

    h.lastInstanceId = GameFile_U32(body + 12);
    h.lastTileId = GameFile_U32(body + 16);
    h.gameId = GameFile_U32(body + 20);
    std::memcpy(h.guid, body + 24, 16);
    h.majorVersion = covered(44) ? 0 : GameFile_U32(body + 44);
    if (v > 7) {
        h.windowWidth = GameFile_U32(body + 60);
        h.windowHeight = GameFile_U32(body + 64);
        h.infoFlags = GameFile_U32(body + 68);
        if (g_CommandLineInAWindow) h.infoFlags &= ~GAME_INFO_FULLSCREEN;
    }
    h.featureMask = v >= 12 ? U64(body + 112) : ~uint64_t(0);
    if (v >= 13) h.steamAppId = GameFile_U32(body + 120);
    h.roomOrderCount = roomCount;
    h.roomOrder = body + roomAt + 4;

    // The frame rate follows 40 unread bytes behind the room list.
    const bool hasFrameRate = v >= 14 && h.majorVersion >= 2;
    if (hasFrameRate) {
        if (length - roomEnd < 44) return Damaged("the header has no frame rate");
        float rate;
        std::memcpy(&rate, body + roomEnd + 40, 4);
        h.hasFrameRate = true;
        h.frameRate = double(rate);
    }

    h.loaded = true;
    g_GameHeader = h;
    // The game's name names its save folder.
    Platform_SetGameName(h.gameName);
    g_GCEnabled = (h.infoFlags & GAME_INFO_OBJECT_RUNTIME) != 0;
    if (!mainPass) return true;
    if (g_GCEnabled) JS_InitBuiltinClasses();
    if (hasFrameRate) g_FrameTimer.SetFPS(h.frameRate);
    return true;
}
