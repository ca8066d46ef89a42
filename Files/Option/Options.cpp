// Game options: defaults, the OPTN chunk (new layout with a flag word, old layout with a
// word per option), its named extra values and the [DEFAULT] section of options.ini.
#include "Files/Option/Options.h"

#include "Files/Base/Clock.h"
#include "Files/Base/IniFile.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Physics/Physics.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Platform/MemoryManager.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Holds the game's options and fills them in stages: Option_SetDefaults resets them,
// Option_ReadChunk lays the data file's values over them, and the ini readers then adjust
// orientation, debug and [Windows] settings. Both chunk layouts decode their flags through SetFlag
// and hand their tail to ReadConstantsAt. Results live in g_Options, and some are also pushed to
// the clock, error, sandbox and window code. The defaults must therefore come first, or they would
// wipe what the chunk set. A read that fails halfway keeps what it had stored up to then.
GameOptions g_Options;
int32_t g_DrawColour = int32_t(0xff000000);
bool g_DebugMode = false;
int32_t g_DebugOverlayFlags = 0;
bool g_ScriptCallTrace = false;

namespace {
// Owned here: Option_SetIni deletes the previous object when another replaces it.
CIniFile* g_ini = nullptr;

// Frees the two arrays but not the strings, which belong to the loaded file. Clearing the pointers
// and the count keeps a second call from freeing the same arrays again.
void FreeConstants()
{
    Memory_Free(g_Options.constantNames);
    Memory_Free(g_Options.constantValues);
    g_Options.constantNames = nullptr;
    g_Options.constantValues = nullptr;
    g_Options.constantCount = 0;
}

// Reads a decimal prefix, so "12abc" gives 12 and a text without digits gives 0. The clamp matters
// where long is wider than 32 bits: "3000000000" becomes 2147483647 instead of wrapping to a
// negative number.
int32_t IntegerValue(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    return int32_t(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

// The flags the chunk sets from bit n of the flag word (new layout) or from its own word
// (old layout); -1 marks a word that is not a flag.
bool* FlagForBit(int bit)
{
    // Bits 0 and 19 have no case here. SetFlag handles 0 before it asks, and drops 19 because of
    // the null result.
    GameOptions& o = g_Options;
    switch (bit) {
    case 1: return &o.option1;
    case 2: return &o.newAudio;
    case 3: return &o.option3;
    case 4: return &o.showCursor;
    case 5: return &o.option5;
    case 6: return &o.option6;
    case 7: return &o.changeDisplayMode;
    case 8: return &o.option8;
    case 9: return &o.altEnterFullScreen;
    case 10: case 11: case 12: case 13: case 14: return &o.flags10to14[bit - 10];
    case 15: return &o.freezeWhenInactive;
    case 16: return &o.flag16;
    case 17: return &o.flag17;
    case 18: return &o.flag18;
    case 20: return &o.flag20;
    case 21: return &o.errorsFatal;
    case 22: return &o.flag22;
    case 23: return &o.flag23;
    case 24: return &o.flag24;
    case 25: return &o.flag25;
    case 26: return &o.collisionTree;
    case 27: return &o.boundingBoxRule;
    case 28: return &o.fileAccessOutside;
    default: return nullptr;
    }
}

// Bit 0 is ignored under "-inawindow"; bit 23 only counts from format version 5.
void SetFlag(int bit, bool on)
{
    // With g_CommandLineInAWindow set, fullScreen is stored as false whatever the file says, so
    // the command line must be parsed before the chunk is read.
    if (bit == 0) {
        g_Options.fullScreen = on && !g_CommandLineInAWindow;
        return;
    }
    // An older file leaves flag23 at its default. The test needs g_GameHeader to be filled before
    // the options are read.
    if (bit == 23 && g_GameHeader.formatVersion < 5) return;
    if (bool* flag = FlagForBit(bit)) *flag = on;
}

// The constant false result lets a caller report and fail in one return statement.
bool Damaged(const char* what)
{
    DebugConsole->Output("The game data file is damaged: %s\n", what);
    return false;
}

// Offset 0 is valid and means "no text": the result is true with a null pointer. Only a non-zero
// offset that GameFile_TextAt cannot resolve fails.
bool Text(uint32_t offset, const char** out)
{
    *out = offset ? GameFile_TextAt(offset) : nullptr;
    return offset == 0 || *out;
}

// The extra-constant pairs at `pairs` (count checked by the caller): "@@SleepMargin" and
// "@@DrawColour" are applied and dropped, every other pair is kept in order.
bool ReadConstants(const uint8_t* pairs, uint32_t count)
{
    // The old list goes first, so a failure below leaves an empty list rather than a stale one.
    FreeConstants();
    // Two passes: this one checks every pair, applies the "@@" names and counts what remains, and
    // the second fills arrays of exactly that size. Three pairs with one "@@SleepMargin" give kept
    // = 2.
    uint32_t kept = count;
    for (uint32_t i = 0; i < count; i++) {
        const char* name;
        const char* value;
        // Text accepts offset 0, but a constant needs both its name and its value, so the null
        // tests reject that case too.
        if (!Text(GameFile_U32(pairs + 8 * i), &name) || !Text(GameFile_U32(pairs + 8 * i + 4), &value) ||
            !name || !value)
            return Damaged("an option constant's text lies outside the file");
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            g_Options.sleepMargin = IntegerValue(value);
            Clock_SetSleepMargin(g_Options.sleepMargin);
            kept--;
        } else if (std::strcmp(name, "@@DrawColour") == 0) {
            // 0x hexadecimal, a leading 0 octal, else decimal.
            g_Options.drawColour = int32_t(uint32_t(std::strtoll(value, nullptr, 0)));
            // The value was parsed in 64 bits because 0xffffffff does not fit a signed 32-bit
            // long. It passes through uint32_t and ends as -1 with the same bits. The drawing
            // state gets it at once, beside the options' copy.
            g_DrawColour = g_Options.drawColour;
            kept--;
        }
    }
    // With nothing to keep, the pointers stay null and the count 0, as FreeConstants left them.
    if (kept == 0) return true;
    // The 32-bit product cannot wrap: ReadConstantsAt limits the count to the 8-byte pairs that
    // fit the chunk, and a pointer takes no more than 8 bytes.
    auto** names = static_cast<const char**>(Memory_Alloc(kept * uint32_t(sizeof(char*)), __FILE__, __LINE__, true));
    auto** values = static_cast<const char**>(Memory_Alloc(kept * uint32_t(sizeof(char*)), __FILE__, __LINE__, true));
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; i++) {
        // No null checks are needed here, since the first pass already resolved these same
        // offsets.
        const char* name = GameFile_TextAt(GameFile_U32(pairs + 8 * i));
        const char* value = GameFile_TextAt(GameFile_U32(pairs + 8 * i + 4));
        // This test must name the same constants as the first pass. A name dropped there but not
        // here would write past the end of both arrays.
        if (std::strcmp(name, "@@SleepMargin") == 0 || std::strcmp(name, "@@DrawColour") == 0) continue;
        names[n] = name;
        values[n] = value;
        // The version numbers are copied out as integers and also stay in the list. If a name
        // occurs twice, the later pair wins.
        if (std::strcmp(name, "VersionMajor") == 0) g_Options.versionMajor = IntegerValue(value);
        if (std::strcmp(name, "VersionMinor") == 0) g_Options.versionMinor = IntegerValue(value);
        n++;
    }
    g_Options.constantNames = names;
    g_Options.constantValues = values;
    g_Options.constantCount = int32_t(n);
    return true;
}

// The constants' count at `at`, then the pairs up to the end of the body.
bool ReadConstantsAt(const uint8_t* body, uint32_t length, uint32_t at)
{
    // Passing this test also keeps the subtraction below from going under zero.
    if (length < at + 4) return Damaged("the options chunk is too short");
    uint32_t count = GameFile_U32(body + at);
    // Dividing the space avoids an overflow that multiplying the count could cause. With length 80
    // and at 60, 16 bytes are left for pairs, so a count of 2 passes and 3 is refused.
    if (count > (length - at - 4) / 8) return Damaged("the option constants do not fit their chunk");
    return ReadConstants(body + at + 4, count);
}

bool ReadNewLayout(const uint8_t* body, uint32_t length)
{
    // 64 bytes reach just past the constants' count at 60, so the fixed reads below stay inside
    // the body.
    if (length < 64) return Damaged("the options chunk is too short");
    uint32_t version = GameFile_U32(body + 4);
    // Tested before anything is stored, so another version leaves the options as they were.
    if (version != 2) {
        DebugConsole->Output("The options chunk has layout version %u; only 2 is read\n", version);
        return false;
    }
    uint32_t flags = GameFile_U32(body + 8);
    // Clear bits are written as well as set ones: a zero in bit 4 turns showCursor off although
    // its default is true.
    for (int bit = 0; bit <= 28; bit++) SetFlag(bit, (flags >> bit) & 1u);
    GameOptions& o = g_Options;
    o.valueAt16 = int32_t(GameFile_U32(body + 16));
    o.windowColour = int32_t(GameFile_U32(body + 20));
    o.colourDepthChoice = int32_t(GameFile_U32(body + 24));
    o.resolutionChoice = int32_t(GameFile_U32(body + 28));
    o.frequencyChoice = int32_t(GameFile_U32(body + 32));
    o.option8Value = int32_t(GameFile_U32(body + 36));
    o.valueAt40 = int32_t(GameFile_U32(body + 40));
    if (!Text(GameFile_U32(body + 52), &o.text)) return Damaged("the options' text lies outside the file");
    o.valueAt56 = GameFile_U32(body + 56) != 0;
    return ReadConstantsAt(body, length, 60);
}

bool ReadOldLayout(const uint8_t* body, uint32_t length)
{
    // 144 bytes reach just past the constants' count at 140.
    if (length < 144) return Damaged("the options chunk is too short");
    auto word = [body](uint32_t at) { return GameFile_U32(body + at); };
    auto flag = [&](int bit, uint32_t at) { SetFlag(bit, word(at) != 0); };
    GameOptions& o = g_Options;
    // Here each flag has a whole word and any non-zero value counts as on. Values sit between the
    // flags, so a bit number does not give its offset directly.
    flag(0, 0);
    flag(1, 4);
    flag(2, 8);
    flag(3, 12);
    flag(4, 16);
    o.valueAt16 = int32_t(word(20));
    flag(5, 24);
    flag(6, 28);
    o.windowColour = int32_t(word(32));
    flag(7, 36);
    o.colourDepthChoice = int32_t(word(40));
    o.resolutionChoice = int32_t(word(44));
    o.frequencyChoice = int32_t(word(48));
    flag(8, 52);
    o.option8Value = int32_t(word(56));
    flag(9, 60);
    // Five consecutive words: bit 12, for example, is read at 64 + 4 * 2 = 72.
    for (int bit = 10; bit <= 14; bit++) flag(bit, 64 + 4 * uint32_t(bit - 10));
    o.valueAt40 = int32_t(word(84));
    flag(15, 88);
    flag(16, 92);
    if (!Text(word(104), &o.text)) return Damaged("the options' text lies outside the file");
    flag(17, 108);
    o.valueAt56 = word(112) != 0;
    flag(18, 116);
    flag(20, 124);
    flag(21, 128);
    flag(22, 132);
    // Bits 24 to 28 have no word in this layout, so those options keep their earlier values.
    flag(23, 136);
    return ReadConstantsAt(body, length, 140);
}
} // namespace

void Option_SetDefaults()
{
    // Must precede the assignment below, which sets the array pointers to null and would leak the
    // arrays.
    FreeConstants();
    g_Options = GameOptions{};
    g_DrawColour = int32_t(0xff000000);
    g_ErrorAllFatal = false;
    File_SetSandboxDisabled(false);
    // The error dialog's switch is left alone: "-noerrors" set it before the chunks
    // are read, and resetting it here would undo the switch.
}

bool Option_ReadChunk(const uint8_t* body, uint32_t length)
{
    if (length < 4) return Damaged("the options chunk is too short");
    // The sign of the first word picks the layout. The old layout starts with the full-screen
    // flag, so 0 or 1 there means old, while a word with its top bit set means new.
    bool ok = int32_t(GameFile_U32(body)) < 0 ? ReadNewLayout(body, length) : ReadOldLayout(body, length);
    // Applied after the layouts, which may have stored other values. This and the steps below run
    // even when the layout reader failed; only a body under 4 bytes skips them.
    if (g_Version2) {
        g_Options.collisionTree = true;
        g_Options.boundingBoxRule = true;
    }
    g_ErrorAllFatal = g_Options.errorsFatal;
    File_SetSandboxDisabled(g_Options.fileAccessOutside);
    if (g_Options.fileAccessOutside)
        DebugConsole->Output("Warning! The data file turns the file sandbox off: the game may read, write and delete "
                             "any of your files.\n");
    Window_SetColour(uint32_t(g_Options.windowColour));
    return ok;
}

void Option_ReadIniDefault(CIniFile* ini)
{
    if (!ini) return;
    Option_ReadIniWindows(ini);
    static const char* const kOrientations[] = {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait",
                                                "OrientPortraitFlipped"};
    for (int i = 0; i < 4; i++) {
        // The words are matched with case: "True" gives 1 and "False" 0. Anything else is read as
        // a number, so "2" gives 2 and a missing key 0.
        const char* value = ini->ReadString("DEFAULT", kOrientations[i], "0");
        g_Options.orientation[i] = std::strcmp(value, "True") == 0    ? 1
                                   : std::strcmp(value, "False") == 0 ? 0
                                                                      : IntegerValue(value);
    }
    // The orientation lock does nothing on this platform.
    if (ini->FindKey("DEFAULT", "Debug")) {
        // Reached only if the key exists, so a file without it keeps the mode set earlier, while
        // "Debug=0" switches it off.
        g_DebugMode = ini->ReadInt("DEFAULT", "Debug", 0) != 0;
        if (g_DebugMode) {
            g_DebugOverlayFlags = 2;
            Physics_SetAssertHandler();
        }
    }
    if (ini->FindKey("DEFAULT", "Trace")) g_ScriptCallTrace = ini->ReadInt("DEFAULT", "Trace", 0) != 0;
}

void Option_ReadIniWindows(CIniFile* ini)
{
    if (!ini) return;
    // A text without leading digits counts as 0; a missing key changes nothing.
    auto read = [ini](const char* key, int32_t* value) {
        const IniKey* found = ini->FindKey("Windows", key);
        if (found) *value = Runner_IntegerPrefix(found->value.c_str());
        return found != nullptr;
    };
    // Shared by the three reads below. Each uses it only after its own read returned true, so a
    // value left by an earlier key is not mistaken for the next one.
    int32_t value = 0;
    // The methods are stored only: 0 one buffer, 1 several, 2 none.
    if (!g_VertexBufferMethodFixed && read("VertexBufferMethod", &value) && value >= 0 && value <= 2) {
        g_VertexBufferMethod = value;
        // Written in both directions: 2 sets it, 0 and 1 clear it.
        g_NoVertexBuffer = value == 2;
    }
    // The file can switch this on but not off: a zero or missing key leaves it alone.
    if (!g_ManualVSync && read("AlternateSyncMethod", &value) && value != 0) g_ManualVSync = true;
    if (!g_SleepMarginFromCommandLine && read("SleepMargin", &value)) Clock_SetSleepMarginFromOptionsIni(value);
}

CIniFile* Option_GetIni() { return g_ini; }

void Option_SetIni(CIniFile* ini)
{
    // Passing the object already held must not delete it. Otherwise the old one dies here, and
    // pointers obtained earlier from Option_GetIni become invalid.
    if (g_ini != ini) delete g_ini;
    g_ini = ini;
}
