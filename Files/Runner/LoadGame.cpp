// Loading the game: the data-file path, the link record, options.ini, the debug
// information, the one read of the file; PrepareGame and its prepare steps.
#include "Files/Runner/LoadGame.h"

#include "Files/Base/Crc32.h"
#include "Files/Base/IniFile.h"
#include "Files/Code/Code.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/CodeLink.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Extension/Extension.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/PngAhead.h"
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Path/Path.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Timeline/Timeline.h"
#include "Files/Variable/Variable.h"
#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {
// Holds the requested path until RunnerLoadGame replaces it with the one it settled on.
// Code_FreeEntries leaves it alone, so a later load finds the same path again.
std::string g_dataFilePath;
// Registered by address through Code_SetLink, so it has to outlive that registration.
CompiledCodeLink g_link;
// A bulk block of g_length + 1 bytes, whether read from a file or copied from the built-in data.
// FreeData works out the size to release from g_length, so the two must change together.
uint8_t* g_data = nullptr;
uint32_t g_length = 0;
uint32_t g_workingSize = 0;

// The whole file in one block (a bulk block for the data file, whose reading may go on
// into the pre-scan; else the heap); null when it cannot be read or is too large for
// 32-bit offsets.
uint8_t* ReadWholeFile(const char* path, uint32_t* length, bool dataFile)
{
    if (!path || !*path || Host::Files_IsDirectory(path)) return nullptr;
    std::FILE* file = File_OpenUtf8(path, "rb");
    if (!file) return nullptr;
    long size = -1;
    // A failed seek leaves size at -1, so the next test catches it together with a failed ftell.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // The margin lets callers add 128 to the length without wrapping: the largest accepted size is
    // 4294967167, and 128 more is exactly UINT32_MAX.
    if (size < 0 || uint64_t(size) > UINT32_MAX - 128 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    // The extra byte keeps the request above zero for an empty file. FreeData repeats this sum, so
    // change both together.
    size_t blockSize = size_t(size) + 1;
    auto* block = static_cast<uint8_t*>(dataFile ? Host::System_AllocBulk(blockSize) : std::malloc(blockSize));
    bool read = false;
    if (!block) {
        std::fclose(file);
    } else if (dataFile) {
        // GameFile_StartRead takes over the FILE: it closes it, or keeps it open while a large
        // code body is still to be read. Closing it here as well would be a double close. True may
        // therefore mean that part of the block is not filled yet.
        read = GameFile_StartRead(path, file, block, uint32_t(size));
    } else {
        read = std::fread(block, 1, size_t(size), file) == size_t(size);
        std::fclose(file);
    }
    // The block has to go back to the allocator it came from, hence the same dataFile test as
    // above. The caller's length stays untouched on failure.
    if (!read) {
        if (dataFile) Host::System_FreeBulk(block, blockSize);
        else std::free(block);
        return nullptr;
    }
    *length = uint32_t(size);
    return block;
}

// The pending read is cancelled first because it still holds the block's address and would write
// into it. The length is zeroed last, since the release needs it.
void FreeData()
{
    GameFile_CancelRead();
    PngAhead_Clear();
    Host::System_FreeBulk(g_data, size_t(g_length) + 1);
    g_data = nullptr;
    g_length = 0;
}

// The path up to and including its last '/' (else '\'), or an empty text.
std::string FolderOf(const std::string& path)
{
    // A backslash counts only when the path has no '/' at all: "games/data.win" gives "games/",
    // "games\data.win" gives "games\", and "data.win" gives an empty text.
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void ReadOptionsIni(const std::string& path)
{
    // Here the separator is cut off, since "/options.ini" brings its own. A bare "data.win" looks
    // for "./options.ini", and "/data.win" for "/options.ini".
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) cut = path.find_last_of('\\');
    std::string ini = (cut == std::string::npos ? std::string(".") : path.substr(0, cut)) + "/options.ini";
    StartupConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
    if (!Host::Files_Exists(ini.c_str())) return;
    StartupConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
    auto* file = new CIniFile(ini.c_str(), true);
    Option_SetIni(file);
    IO_ReadVirtualButtons(file);
    Option_ReadIniDefault(file);
}

void ReadDebugInfo(const std::string& path)
{
    // A dot counts as the start of an extension only after the last separator: "games/data.win"
    // becomes "games/data.zbdebug", while "my.game/data" becomes "my.game/data.zbdebug". A missing
    // or unreadable debug file does not stop start-up.
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    std::string debugPath =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path) +
        ".zbdebug";
    if (!Host::Files_Exists(debugPath.c_str())) return;
    uint32_t length = 0;
    uint8_t* data = ReadWholeFile(debugPath.c_str(), &length, false);
    if (data) DebugInfo_ReadFile(data, length);
}

void EndGame() { Game_End(); }

// Start-up refuses to go on: the box, and its text on the debug console and standard
// error (all that a headless run shows of the box).
void Refuse(const char* text)
{
    Console_Fatal(DebugConsole, "%s\n", text);
    Host::Dialog_MessageBox(text, "Error", Host::MB_OK | Host::MB_ICONERROR);
}

// The run starts in the first room of the room order: without one there is nothing to
// run, and the start-up says so instead of running an empty loop.
bool FirstRoomExists()
{
    char text[256];
    if (Room_OrderCount() == 0) {
        std::snprintf(text, sizeof text, "The game data file has no room to start in: its room order is empty");
    } else if (!Room_Exists(Room_First())) {
        std::snprintf(text, sizeof text,
                      "The game data file has no room to start in: the room order begins with room %d, "
                      "which the file does not hold",
                      int(Room_First()));
    } else {
        return true;
    }
    Refuse(text);
    return false;
}

// The announcement is printed before the step runs, so the log's last announcement names the step
// that failed. A null step counts as done, and an empty announcement prints nothing.
bool Step(const char* announce, bool (*step)(), const char* failure)
{
    StartupConsole->Output("%s", announce);
    if (!step || step()) return true;
    Refuse(failure);
    return false;
}
} // namespace

void RunnerLoadGame_SetDataFilePath(const char* path) { g_dataFilePath = path ? path : ""; }
// The pointer is good only until the path is next assigned, which RunnerLoadGame also does.
const char* RunnerLoadGame_GetDataFilePath() { return g_dataFilePath.c_str(); }
uint8_t* RunnerLoadGame_Data() { return g_data; }
uint32_t RunnerLoadGame_Length() { return g_length; }

void RunnerLoadGame_Unloadable()
{
    char text[2100];
    // The prefix takes 23 characters, so a path longer than 2076 bytes is cut to fit the buffer.
    std::snprintf(text, sizeof text, "Unable to find game!!: %s", g_dataFilePath.c_str());
    Refuse(text);
    EndGame();
}

std::optional<std::string> Runner_ChooseGameFile()
{
    Host::FileChooser request;
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.mustExist = true;
    std::optional<std::string> chosen = Host::Dialog_ChooseFile(request);
    IO_Clear();
    return chosen;
}

bool RunnerLoadGame()
{
    StartupConsole->Output("RunnerLoadGame: %s\n", g_dataFilePath.c_str());
    // The link record must be filled before the path is chosen, because its builtInData decides
    // where the game comes from: built-in data wins over a set path, and the chooser opens only
    // when neither is there and the run is not headless.
    Code_LinkCompiled(&g_link);
    Code_SetLink(&g_link);

    std::string path;
    if (g_link.builtInData) {
        Host::Files_GetExecutablePath(path);
    } else if (!g_dataFilePath.empty()) {
        path = g_dataFilePath;
    } else if (!Error_IsHeadless()) {
        if (std::optional<std::string> chosen = Runner_ChooseGameFile()) path = *chosen;
    }
    // Built-in data needs no path to be read, so an empty one is fatal only without it.
    if (path.empty() && !g_link.builtInData) {
        std::string program;
        Host::Files_GetExecutablePath(program);
        Console_Fatal(DebugConsole,
                      "No game data file: looked for data.win beside the program (%sdata.win); "
                      "-game <file> names another\n",
                      FolderOf(program).c_str());
        EndGame();
        return false;
    }
    StartupConsole->Output("RunnerLoadGame() - %s\n", path.c_str());
    // Stored before loading so that the failure box names the file actually tried, including one
    // picked in the chooser.
    g_dataFilePath = path;
    Platform_SetGameFile(path.c_str());
    std::string folder = FolderOf(path);
    File_SetWorkingDirectory(folder.c_str());
    if (!folder.empty()) {
        std::string rule(73, '#');
        StartupConsole->Output("%s\n", rule.c_str());
        StartupConsole->Output("####!!!!$$$$$$ pwd - %s\n", folder.c_str());
        StartupConsole->Output("%s\n", rule.c_str());
    }
    StartupConsole->Output("ZBG Game launching. Game file: %s\n", path.c_str());

    ReadOptionsIni(path);
    ReadDebugInfo(path);

    StartupConsole->Output("Reading File %s\n", path.c_str());
    // Drops the block of an earlier load and sets the length to 0, which is what remains if the
    // read below fails.
    FreeData();
    if (g_link.builtInData) {
        // The loader patches bytecode in place: the built-in image needs a writable block.
        g_data = static_cast<uint8_t*>(Host::System_AllocBulk(size_t(g_link.builtInDataLength) + 1));
        if (g_data) {
            std::memcpy(g_data, g_link.builtInData, g_link.builtInDataLength);
            g_length = g_link.builtInDataLength;
        }
    } else {
        // The path is tried as given first, and only when nothing exists there is it resolved
        // through the save area.
        if (Host::Files_Exists(path.c_str())) {
            g_data = ReadWholeFile(path.c_str(), &g_length, true);
        } else {
            char resolved[2048];
            File_ResolveSavePath(resolved, sizeof resolved, path.c_str());
            g_data = ReadWholeFile(resolved, &g_length, true);
        }
        if (g_data)
            StartupConsole->Output("Loaded File %s(%d)\n", path.c_str(), int32_t(g_length));
        else
            DebugConsole->Output("FAILED to load File %s\n", path.c_str());
    }
    g_workingSize = g_length + 128;
    if (!g_data) {
        RunnerLoadGame_Unloadable();
        return false;
    }
    // With a large code chunk the block may still be incomplete here; GameFile_FinishRead brings
    // in the rest.
    GameFile_SetData(g_data, g_length);
    return true;
}

// Works on what RunnerLoadGame left in g_data and g_length, so that has to have succeeded first.
bool LoadGameData()
{
    StartupConsole->Output("LoadGameData()\n");
    return GameFile_ProcessChunks(g_data, g_length);
}

// Stops at the first failure without undoing the earlier steps. Each failure has already shown its
// own box through Refuse, so the caller only passes the false on.
bool PrepareGame_RunSteps()
{
    if (!Step("Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages.")) return false;
    StartupConsole->Output("Code_Constant_Prepare() \n");
    // Called directly because Step takes only functions without arguments.
    if (!Code_Constant_Prepare(g_Options.constantNames, g_Options.constantCount)) {
        Refuse("Failed to define the constants.");
        return false;
    }
    if (!Step("Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts.")) return false;
    if (!Step("TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."))
        return false;
    // Set ahead of Object_Prepare, so the option is in place when the objects are prepared.
    Object_SetCollisionTreeOption(g_Options.collisionTree);
    if (!Step("Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects.")) return false;
    StartupConsole->Output("Room_Prepare() \n");
    Room_Prepare();
    StartupConsole->Output("Sound_Prepare() \n");
    // Runs between the announcement and the step itself, which is why Step gets an empty text
    // below.
    Sound_InitHardware();
    if (!Step("", Sound_Prepare, "Failed to prepare the sounds.")) return false;
    Audio_PrepareDefaultGroup();
    StartupConsole->Output("InitGraphics() \n");
    Graphics_WarmUpForPages();
    StartupConsole->Output("Finished PrepareGame() \n");
    return true;
}

bool PrepareGame()
{
    std::srand(unsigned(std::time(nullptr)));
    CRC32_InitTable();
    // Only this failure goes through RunnerLoadGame_Unloadable, which also ends the game. A failed
    // step or a missing first room has shown its box already and just returns false.
    if (!LoadGameData()) {
        DebugConsole->Output("Failed to load the game\n");
        RunnerLoadGame_Unloadable();
        return false;
    }
    Variable_InitGlobalVarFlags();
    StartupConsole->Output("PrepareGame()\n");
    if (!PrepareGame_RunSteps() || !FirstRoomExists()) return false;
    StartupConsole->Output("Run_Start\n");
    Run_Start();
    Audio_PostSystemStatus();
    return true;
}

// Whatever refers to the loaded block or the link record is reset before these go, so FreeData has
// to stay behind the sprite and GameFile resets.
void Code_FreeEntries()
{
    Path_FreeAll();
    Timeline_FreeAll();
    // Sprites point into the file; their own textures go with the texture table.
    Sprite_Init();
    GameFile_Reset();
    // Unregistered before g_link is cleared below, so nobody reaches an emptied record through the
    // registered address.
    Code_SetLink(nullptr);
    Code_SetCompiledFunctions(nullptr, 0);
    g_link = CompiledCodeLink{};
    FreeData();
    DebugInfo_Free();
    Option_SetIni(nullptr);
}
