// Start-up, the builtin registration, the message pump, shutdown and the relaunch.
#include "Files/Runner/Runner.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Crc32.h"
#include "Files/Base/IniFile.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_File.h"
#include "Files/Room/Function_Room.h"
#include "Files/Function/Function_Math.h"
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Zobo_Functions.h"
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Event.h"
#include "Files/Object/Object.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Option/Options.h"
#include "Files/Variable/Variable.h"
#include "Host/Gpu/Gpu.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <cstdio>
#include <cstring>

bool g_RestartFlag = false;
bool g_PlayerRestarted = false;
bool g_StartUpFailed = false;
bool g_RuntimeChecks = true;
int64_t g_FrameLimit = 0;

namespace {
struct PendingLaunch {
    bool pending = false;
    std::string game;
    std::string exitGame;
    std::string saveFolder;
};
PendingLaunch g_launch;

void MemoryFailure(const char* message, int) { Error_Raise("%s", message); }

// A name inside the program folder, or an empty text when it leaves it.
std::string ProgramFile(const char* name)
{
    if (!name || !*name) return std::string();
    char path[4096];
    if (File_ResolveBundlePath(path, sizeof path, name) != 0 || !path[0]) return std::string();
    return path;
}

void InitRooms();

int32_t RoomChangeCode() { return g_RoomChangeCode; }
void SetRoomChange(int32_t code) { g_RoomChangeCode = code; }
void GameEnd() { Run_RequestGameEnd(-1); }
void SetFrameRate(double rate) { g_FrameTimer.SetFPS(rate); }

// The entries through which the loader, the events and the error report reach the run.
void InstallRunHooks()
{
    g_InstanceRoomHooks.roomChangeCode = RoomChangeCode;
    g_ErrorHooks.setRoomChange = SetRoomChange;
    g_ErrorHooks.pumpMessages = Runner_PumpMessages;
    g_ErrorHooks.gameEnd = GameEnd;
    g_LoadGameHooks.initFunctions = InitLUMFunctions;
    g_LoadGameHooks.runStart = Run_Start;
    g_LoadGameHooks.gameEnd = GameEnd;
    g_LoadGameHooks.setFrameRate = SetFrameRate;
    g_WindowGameEnd = GameEnd;
    g_LoadGameHooks.initObjects = Object_InitTable;
    g_LoadGameHooks.initRooms = InitRooms;
    g_LoadGameHooks.objectPrepare = Object_Prepare;
    g_LoadGameHooks.roomPrepare = [] { Room_Prepare(); };
    Object_RegisterChunkReader();
    Room_RegisterChunkReader();
    Room_InstallInstanceHooks();
    Event_Init();
    Clock_SetPumpHook(Runner_PumpMessages);
}


// The loaded file's header chunk body, found by walking the container with every
// length checked against the file.
bool FindHeaderChunk(const uint8_t** body, uint32_t* length)
{
    uint32_t at = 8;
    while (GameFile_HasRange(at, 8)) {
        uint32_t size = 0;
        GameFile_ReadU32(at + 4, &size);
        if (!GameFile_HasRange(at + 8, size)) return false;
        const char* tag = reinterpret_cast<const char*>(GameFile_Base + at);
        if (!std::memcmp(tag, "GEN8", 4) || !std::memcmp(tag, "GEN7", 4) || !std::memcmp(tag, "GENL", 4)) {
            *body = GameFile_Base + at + 8;
            *length = size;
            return true;
        }
        at += 8 + size;
    }
    return false;
}

// Hands the header's values to the objects, instances and rooms before their chunks are read.
bool ApplyHeader()
{
    const GameHeader& h = g_GameHeader;
    Instance_SetVersion2(g_Version2);
    Instance_SetLastId(int32_t(h.lastInstanceId));
    Tile_SetLastId(int32_t(h.lastTileId));
    Object_SetFormatVersion(h.formatVersion);
    Object_SetFeatureMask(h.featureMask);
    return true;
}

// The room table starts empty for the chunk pass, with the header's room order.
void InitRooms()
{
    Room_Init();
    const uint8_t* body = nullptr;
    uint32_t length = 0;
    if (FindHeaderChunk(&body, &length)) Room_LoadRoomOrder(body, length, g_GameHeader.formatVersion);
}

void Fail(const char* what)
{
    DebugConsole->Output("%s", what);
    g_StartUpFailed = true;
    if (g_ExitCode == 0) g_ExitCode = 1;
}
} // namespace

const char* Platform_GetExecutablePath()
{
    static std::string cached;
    if (cached.empty()) Host::Files_GetExecutablePath(cached);
    return cached.c_str();
}

bool Runner_SetPendingLaunch(const char* gameFile, const char* exitFile, const char* saveFolder)
{
    std::string game = ProgramFile(gameFile);
    std::string exitGame = exitFile && *exitFile ? ProgramFile(exitFile) : std::string();
    if (game.empty() || (exitFile && *exitFile && exitGame.empty())) {
        DebugConsole->Output("Not launching '%s': game files come only from the program folder\n",
                             gameFile ? gameFile : "");
        return false;
    }
    g_launch = {true, game, exitGame, saveFolder ? saveFolder : ""};
    return true;
}

bool Runner_HasPendingLaunch() { return g_launch.pending; }

void Function_SetReleaseMode(bool checks)
{
    g_RuntimeChecks = checks;
    Function_SwapGridAccessors(checks);
    // The vertex writers are switched here too, with the vertex buffers.
}

void InitLUMFunctions()
{
    // Families that are not built yet keep their place in the order with nothing to add.
    struct Family {
        const char* announced;
        void (*registrar)();
    };
    static const Family kFamilies[] = {
        {"HighScore..", nullptr},
        {"Game..", nullptr},
        {"Math..", Function_RegisterMath},
        {"Graphic..", nullptr},
        {"Action..", nullptr},
        {"File..", Function_RegisterFile},
        {"Resource..", Function_RegisterRoom},
        {"Interaction..", Function_RegisterInteraction},
        {"3D..", nullptr},
        {"Particle..", nullptr},
        {"Misc..", nullptr},
        {"DS..", Function_RegisterDS},
        {"Sound..", nullptr},
        {"Physics..", nullptr},
        {"Gamepad..", nullptr},
        {"Buffers..", Function_RegisterBuffers},
        {"Networking..", nullptr},
        {"Shaders..", nullptr},
        {"Zobo..", Function_RegisterZobo},
    };
    for (const Family& family : kFamilies) {
        StartupConsole->Output("%s", family.announced);
        if (family.registrar) family.registrar();
    }
    StartupConsole->Output("Fini\n");
}

bool Runner_InitList()
{
    Memory_SetFailureCallback(MemoryFailure);
    BuiltinImages_Register(g_BuiltinImageTable);
    InstallRunHooks();
    Clock_Init();
    CRC32_InitTable();
    IO_Clear();
    Variable_RegisterBuiltIns();
    Code_Constant_InitTable();
    Instance_ClearPendingLists();
    Runner_PumpMessages();
    return true;
}

void Runner_PumpMessages()
{
    if (!Host::System_IsMainThread()) return;
    Host::IWindow* window = Window_Get();
    if (!window) return;
    if (!window->PumpMessages()) {
        g_RunFlag = false;
        g_QuitRequested = true;
    }
}

void Splash_Show()
{
    if (g_Headless) return;
    std::string splash = std::string(Platform_GetProgramDirectory()) + "splash.png";
    if (!Host::Files_Exists(splash.c_str())) return;
    Host::IGpu* gpu = Host::Gpu_Host();
    if (!gpu) return;
    // Five frames, about two seconds; the picture itself comes with the renderer.
    for (int i = 0; i < 5; i++) {
        gpu->BeginFrame();
        gpu->EndFrame();
        gpu->Present(1);
        Runner_PumpMessages();
        if (i > 0) Clock_SleepMicroseconds(500000);
    }
}

void Runner_StartUp()
{
    g_StartUpFailed = false;
    StartupConsole->Output("Create Error Form\n");
    StartupConsole->Output("\n***************************************\n*     Zobo Games Runner v%d.%d(%d)[r%d]    *\n"
                           "***************************************\t \n",
                           1, 0, 999, 32908);
    Memory_Init();
    Host::System_MarkMainThread();

    RunnerLoadGame_SetDataFilePath(g_DataFilePath.c_str());
    if (!RunnerLoadGame()) {
        Fail("Failed to load the game\n");
        return;
    }
    StartupConsole->Output("Get Resolution\n");
    if (!GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()) || !ApplyHeader()) {
        Fail("Failed to load the game\n");
        return;
    }

    StartupConsole->Output("Create Window\n");
    MainWindowSettings window;
    window.width = int32_t(g_GameHeader.windowWidth);
    window.height = int32_t(g_GameHeader.windowHeight);
    window.infoFlags = g_GameHeader.infoFlags;
    window.showCursorOption = g_Options.showCursor;
    window.title = g_GameHeader.displayName ? g_GameHeader.displayName : "";
    g_AltEnterToggles = g_Options.altEnterFullScreen;
    if (!Window_Create(window)) {
        Fail(""); // Window_Create has said so
        return;
    }
    Host::DisplayInfo display = Window_Get()->GetDisplay();
    if (display.refreshRate > 0) g_DisplayTiming.refreshRate = float(display.refreshRate);

    StartupConsole->Output("Init Graphics\n");
    uint32_t gpuFlags = Host::GPU_VSYNC;
    if (g_GameHeader.infoFlags & INFO_FULLSCREEN) gpuFlags |= Host::GPU_FULLSCREEN;
    if (Host::Gpu_Start(Window_Get(), window.width, window.height, gpuFlags) != Host::GPU_OK) {
        Fail("Failed to start the graphics\n");
        return;
    }
    StartupConsole->Output("IO Init\n");
    IO_Init();
    StartupConsole->Output("Process Messages\n");
    Runner_PumpMessages();
    StartupConsole->Output("Splash!\n");
    Splash_Show();
    StartupConsole->Output("Start Frame\n");
    if (Host::Gpu_Host()) Host::Gpu_Host()->BeginFrame();
    StartupConsole->Output("Part Create Textures\n");
    StartupConsole->Output("Debug Init Remote Interface\n");
    StartupConsole->Output("VM Init\n");
    StartupConsole->Output("Create Score Form\n");
    StartupConsole->Output("Create Load Form\n");
    StartupConsole->Output("Do The Work\n");
    if (!PrepareGame()) {
        Fail("");
        return;
    }
}

void Runner_EndServices() { IO_End(); }

void Runner_Shutdown()
{
    Function_FreeAll();
    Code_Constant_FreeAll();
    Run_FreeRooms();
    Room_FreeAll();
    Object_FreeEventLists();
    Object_FreeTable();
    // INI files and files still open for writing at game end keep what the game wrote.
    IniFile_FlushOpenFiles();
    File_CloseAllFiles();
    HTTP_FreeRequests();
    Code_FreeEntries();
    if (Host::Gpu_Host()) Host::Gpu_Host()->Shutdown();
    Window_Destroy();
    if (Host::IWindow* host = Host::Window_Host()) {
        // The WM_QUIT the destruction posted belongs to this run.
        host->SetWindowProc(nullptr);
        Host::WindowMessage message;
        while (host->PeekMessage(&message)) {
        }
    }
}

void Runner_CheckRelaunch()
{
    std::string program = g_CommandLine.empty() ? std::string(Platform_GetExecutablePath()) : g_CommandLine[0];
    if (g_launch.pending) {
        g_CommandLine = {program, "-game", g_launch.game};
        if (!g_launch.exitGame.empty()) {
            g_CommandLine.push_back("-exit");
            g_CommandLine.push_back(g_launch.exitGame);
            OutputConsole->Output("-game \"%s\" -exit \"%s\"\n", g_launch.game.c_str(), g_launch.exitGame.c_str());
        } else {
            OutputConsole->Output("-game \"%s\"\n", g_launch.game.c_str());
        }
        g_LaunchedByLauncher = true;
        g_RestartFlag = true;
        File_SetParentGameSaveFolder(g_launch.saveFolder.empty() ? nullptr : g_launch.saveFolder.c_str());
        g_launch = PendingLaunch();
    } else if (!g_ExitPath.empty()) {
        g_CommandLine = {program, "-game", g_ExitPath};
        g_LaunchedByLauncher = false;
        File_SetParentGameSaveFolder(nullptr);
        Error_ResetState();
        g_RestartFlag = true;
        g_ExitPath.clear();
    }
}

void Runner_ReleaseStrings()
{
    g_DataFilePath.clear();
    File_ResetAreas();
}
