// Start-up, the builtin registration, the message pump, shutdown and the relaunch.
#include "Files/Runner/Runner.h"

#include "Files/Background/Background.h"
#include "Files/Base/Clock.h"
#include "Files/Base/Crc32.h"
#include "Files/Base/IniFile.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Profiler.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/InputQuery.h"
#include "Files/Font/Font.h"
#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Room/Function_Layer.h"
#include "Files/Motion/Motion.h"
#include "Files/Timeline/Timeline.h"
#include "Files/Function/Function_Math.h"
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/Function_Shader.h"
#include "Files/Graphics/Function_Vertex.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_OtherPlatforms.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Zobo_Functions.h"
#include "Files/Support/Support_DLLM.h"
#include "Files/IO/Gesture.h"
#include "Files/IO/IO.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Splash.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Networking/Network.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Event.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Camera.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/IO/Platform.h"
#include "Files/IO/PlatformServices.h"
#include "Files/Run/GameSave.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Highscore.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Function_Particle.h"
#include "Files/Particle/Particle.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Function_Sound.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Steam/Function_Steam.h"
#include "Files/Steam/Steam.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Host/Gpu/Gpu.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <cstdio>
#include <cstring>

// Brings the runtime up, keeps window messages flowing, releases everything in a fixed order and
// prepares a further run in the same process. Runner_InitList installs Runner_PumpMessages as the
// clock's pump hook, and start-up and the splash call it directly, so a close request can reach
// g_RunFlag and g_QuitRequested from several places. Failures in Runner_StartUp go through Fail,
// which records them in g_StartUpFailed and g_ExitCode instead of a return value. A launch request
// waits in g_launch until Runner_CheckRelaunch turns it into a new g_CommandLine and raises
// g_RestartFlag.
bool g_RestartFlag = false;
bool g_PlayerRestarted = false;
// Runner_StartUp returns nothing, so this is how its caller learns of a failure: cleared on entry,
// set to true by Fail.
bool g_StartUpFailed = false;
bool g_RuntimeChecks = true;
int64_t g_FrameLimit = 0;

namespace {
// game and exitGame hold paths already resolved by ProgramFile, not the names that were passed in.
// An empty exitGame means there is no game to come back to.
struct PendingLaunch {
    bool pending = false;
    std::string game;
    std::string exitGame;
    std::string saveFolder;
};
PendingLaunch g_launch;

// The text goes through "%s" so that a percent sign inside it is not read as a format.
void MemoryFailure(const char* message, int) { Error_Raise("%s", message); }

// A name inside the program folder, or an empty text when it leaves it.
std::string ProgramFile(const char* name)
{
    if (!name || !*name) return std::string();
    char path[4096];
    // Zero is success here. A failure and an empty path both become an empty string, which
    // Runner_SetPendingLaunch takes as a refusal.
    if (File_ResolveBundlePath(path, sizeof path, name) != 0 || !path[0]) return std::string();
    return path;
}

void GameEnd() { Game_End(); }

// The entries through which the window and the clock reach the run.
void InstallRunHooks()
{
    g_WindowGameEnd = GameEnd;
    Event_Init();
    // The hook needs no thread check of its own: Runner_PumpMessages returns at once when it is
    // not on the main thread.
    Clock_SetPumpHook(Runner_PumpMessages);
}

// Hands the header's values to the objects, instances and rooms before their chunks are read.
bool ApplyHeader()
{
    // Depends on GameFile_PreScan having accepted the file. Runner_StartUp joins the two with a
    // short-circuit, so this is not reached after a failed scan.
    const GameHeader& h = g_GameHeader;
    Instance_SetVersion2(g_Version2);
    Instance_SetLastId(int32_t(h.lastInstanceId));
    Tile_SetLastId(int32_t(h.lastTileId));
    Object_SetFormatVersion(h.formatVersion);
    Object_SetFeatureMask(h.featureMask);
    return true;
}

// Start-up stops: the game does not run.
void Fail(const char* what)
{
    // An empty text means the failing step has already reported the problem, so only the flags are
    // set.
    if (*what) Console_Fatal(DebugConsole, "%s", what);
    g_StartUpFailed = true;
    // Keeps a code that was set earlier: 0 becomes 1, but 3 stays 3.
    if (g_ExitCode == 0) g_ExitCode = 1;
}
} // namespace

namespace {
std::string g_executablePath;
std::string g_executablePathOverride;
} // namespace

const char* Platform_GetExecutablePath()
{
    // The override wins over the cached path and leaves the cache untouched, so clearing it brings
    // the real path back.
    if (!g_executablePathOverride.empty()) return g_executablePathOverride.c_str();
    if (g_executablePath.empty()) Host::Files_GetExecutablePath(g_executablePath);
    return g_executablePath.c_str();
}

// An empty string restores the real path just as null does. Changing the override can invalidate a
// pointer handed out earlier, so code that keeps the path across this call needs its own copy.
void Platform_SetExecutablePath(const char* path) { g_executablePathOverride = path ? path : ""; }

bool Runner_SetPendingLaunch(const char* gameFile, const char* exitFile, const char* saveFolder)
{
    std::string game = ProgramFile(gameFile);
    std::string exitGame = exitFile && *exitFile ? ProgramFile(exitFile) : std::string();
    // The exit file is optional: null or an empty name passes with an empty exitGame. Only a name
    // that was given and did not resolve refuses the launch.
    if (game.empty() || (exitFile && *exitFile && exitGame.empty())) {
        DebugConsole->Output("Not launching '%s': game files come only from the program folder\n",
                             gameFile ? gameFile : "");
        // g_launch has not been written at this point, so a request accepted earlier stays as it
        // was.
        return false;
    }
    // Replaces the whole request, so of several accepted calls in one run the last decides.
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

namespace {
// The last family: the maker's platform builtins, the Windows 8 tiles, then the layers.
void RegisterZoboAndLayers()
{
    Function_RegisterZobo();
    Function_RegisterWin8Uwp();
    Function_RegisterLayers();
}

// The shader builtins (with the vertex formats), the Steam link, then the push
// notifications.
void RegisterShadersSteamAndPush()
{
    Function_RegisterShaders();
    Function_RegisterSteam();
    Function_RegisterPush();
}

// Binary buffers, then vertex buffers.
void RegisterBuffers()
{
    Function_RegisterBuffers();
    Function_RegisterVertexBuffers();
}
} // namespace

void InitLUMFunctions()
{
    // Each family is announced on the start-up console as it registers, in this order.
    struct Family {
        const char* announced;
        // One function per announced name. Where several sets share an announcement, a small
        // wrapper such as RegisterBuffers calls them in turn.
        void (*registrar)();
    };
    static const Family kFamilies[] = {
        {"HighScore..", Highscore_Init},
        {"Game..", Function_RegisterGame},
        {"Math..", Function_RegisterMath},
        {"Graphic..", Function_RegisterGraphic},
        {"Action..", Function_RegisterAction},
        {"File..", Function_RegisterFile},
        {"Resource..", Function_RegisterResource},
        {"Interaction..", Function_RegisterInteraction},
        {"3D..", Function_Register3D},
        {"Particle..", Function_RegisterParticles},
        {"Misc..", Function_RegisterMisc},
        {"DS..", Function_RegisterDS},
        {"Sound..", Function_RegisterSound},
        {"Physics..", Function_RegisterPhysics},
        {"Gamepad..", Function_RegisterGamepad},
        {"Buffers..", RegisterBuffers},
        {"Networking..", Function_RegisterNetworking},
        {"Shaders..", RegisterShadersSteamAndPush},
        {"Zobo..", RegisterZoboAndLayers},
    };
    for (const Family& family : kFamilies) {
        // Announced before the work starts, so if a registrar does not return, the last name on
        // the console is the family it belongs to.
        StartupConsole->Output("%s", family.announced);
        family.registrar();
    }
    StartupConsole->Output("Fini\n");
}

void Runner_InitRunValues()
{
    g_CaptionScore = "Score: '";
    g_CaptionLives = "Lives: ";
    g_CaptionHealth = "Health: ";
    g_RunFlag = false;
    g_StoppedByDebugger = false;
    g_QuitRequested = false;
    g_TransitionKind = 0;
    g_Score = 0;
    g_ShowScore = true;
    g_ScoreShownSet = false;
    g_Lives = -1;
    g_ShowLives = false;
    g_Health = 100.0;
    g_ShowHealth = false;
    g_ViewCurrent = 0;
    g_CursorSprite = -1;
    g_StepCounter = 0;
    g_DrawEventsEnabled = true;
    g_GameId = 0;
    g_ApplicationSurface = APPLICATION_SURFACE_NONE;
    g_ApplicationSurfaceWidth = -1;
    g_ApplicationSurfaceHeight = -1;
    g_ApplicationSurfaceRequestWidth = -1;
    g_ApplicationSurfaceRequestHeight = -1;
    g_ApplicationSurfaceResizePending = false;
    g_PlatformDisplay.appSurfaceDrawn = true;
    // The room pointer and the room index are reset together, so that neither refers to a room of
    // an earlier run.
    Run_SetCurrentRoom(nullptr);
    g_CurrentRoomIndex = -1;
}

bool Runner_InitList()
{
    // Set first, so that an allocation failure in any step below is raised through Error_Raise.
    Memory_SetFailureCallback(MemoryFailure);
    BuiltinImages_Register(g_BuiltinImageTable);
    InstallRunHooks();
    Runner_InitRunValues();
    Clock_Init();
    CRC32_InitTable();
    IO_Clear();
    Highscore_Clear();
    Variable_RegisterBuiltIns();
    Code_Constant_InitTable();
    g_GPUState.Reset();
    Particle_Init();
    Run_ClearPendingLists();
    Function_RegisterCameras();
    // No window is needed for this call: with a null window the pump only looks for a stop request
    // and serves the dialog queue.
    Runner_PumpMessages();
    return true;
}

void Runner_PumpMessages()
{
    // Windows delivers a window's messages to the thread that created it, so a call from another
    // thread has nothing to pump and must not touch the run flags.
    if (!Host::System_IsMainThread()) return;
    Host::IWindow* window = Window_Get();
    // Interrupt, terminate and hang-up end the loop as closing the window does.
    if ((window && !window->PumpMessages()) || Host::System_StopRequested()) {
        // This only raises flags. The caller carries on with what it was doing until it looks at
        // them, and the dialog queue below is still served.
        g_RunFlag = false;
        g_QuitRequested = true;
    }
    // The dialog open beside the game got its events with the window's.
    DialogQueue_Pump();
}

void Splash_Show()
{
    // A headless run and a program folder without splash.png both skip the splash silently;
    // neither is a start-up failure.
    if (g_Headless) return;
    std::string splash = std::string(Platform_GetProgramDirectory()) + "splash.png";
    if (!Host::Files_Exists(splash.c_str())) return;
    // The splash is drawn with interpolation on. The earlier setting is put back after the last
    // frame so the game does not inherit it.
    const bool interpolation = Graphics_GetInterpolation();
    Graphics_SetInterpolation(true);
    // Five complete frames, numbered 0 to 4, each started, cleared, drawn and ended on its own.
    // Messages are pumped after each one; a close request sets the flags but does not cut the loop
    // short.
    for (int32_t i = 0; i < 5; i++) {
        Graphics_StartFrame();
        Graphics_Clear(0xFF000000);
        Splash_DrawFrame(i, splash.c_str());
        Graphics_EndFrame(true);
        Runner_PumpMessages();
    }
    Graphics_SetInterpolation(interpolation);
    Splash_DrawFrame(-1, nullptr);
}

void Runner_StartUp()
{
    // A relaunch can bring the process through here again, and the new run must not inherit the
    // failure of the last one.
    g_StartUpFailed = false;
    StartupConsole->Output("Create Error Form\n");
    StartupConsole->Output("\n***************************************\n*     Zobo Games Runner v%d.%d(%d)[r%d]    *\n"
                           "***************************************\t \n",
                           1, 0, 999, 32908);
    Memory_Init();
    // Has to come before the first pump below, since Runner_PumpMessages does nothing on a thread
    // that is not the marked one.
    Host::System_MarkMainThread();

    RunnerLoadGame_SetDataFilePath(g_DataFilePath.c_str());
    if (!RunnerLoadGame()) {
        Fail("Failed to load the game\n");
        return;
    }
    StartupConsole->Output("Get Resolution\n");
    // The header must be known before the window is made, because its size, title and flags come
    // from it.
    if (!GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()) || !ApplyHeader()) {
        RunnerLoadGame_Unloadable();
        Fail("Failed to load the game\n");
        return;
    }
    // The header named the save folder: what an interrupted save left there goes.
    File_RemoveSaveTemporaries();

    StartupConsole->Output("Create Window\n");
    MainWindowSettings window;
    window.width = int32_t(g_GameHeader.windowWidth);
    window.height = int32_t(g_GameHeader.windowHeight);
    window.infoFlags = g_GameHeader.infoFlags;
    window.showCursorOption = g_Options.showCursor;
    window.title = g_GameHeader.displayName ? g_GameHeader.displayName : "";
    g_AltEnterToggles = g_Options.altEnterFullScreen;
    if (!Window_Create(window)) {
        // The empty text keeps the failure from being reported twice.
        Fail(""); // Window_Create has said so
        return;
    }
    Host::DisplayInfo display = Window_Get()->GetDisplay();
    // A display that reports no rate (0 or less) leaves the value already in g_DisplayTiming.
    if (display.refreshRate > 0) g_DisplayTiming.refreshRate = float(display.refreshRate);

    StartupConsole->Output("Init Graphics\n");
    // Started on the window just created and with the same size, so it cannot move ahead of
    // Window_Create.
    if (!GR_D3D_Init(Window_Get(), window.width, window.height, g_GameHeader.infoFlags)) {
        Fail("Failed to start the graphics\n");
        return;
    }
    Host::IGpu* gpu = Host::Gpu_Host();
    // Without a GPU object this is false.
    g_DisplayTiming.presentWaits = gpu && gpu->PresentWaitsForBlank();
    StartupConsole->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    StartupConsole->Output("Background_InitTextures()\n");
    Background_InitTextures();
    StartupConsole->Output("IO Init\n");
    IO_Init();
    StartupConsole->Output("Process Messages\n");
    Runner_PumpMessages();
    StartupConsole->Output("Splash!\n");
    Splash_Show();
    StartupConsole->Output("Start Frame\n");
    // Splash_Show ends every frame it starts, or starts none, so a fresh frame is opened here
    // ahead of the texture work and PrepareGame.
    Graphics_StartFrame();
    StartupConsole->Output("Part Create Textures\n");
    Particle_InitTextures();
    StartupConsole->Output("Debug Init Remote Interface\n");
    // A port outside 0 to 65535 leaves the debug server off: with -1 or 65536 nothing is started.
    if (g_DebuggerPort >= 0 && g_DebuggerPort < 65536) Debug_StartServer(g_DebuggerPort, g_DebuggerWait);
    StartupConsole->Output("VM Init\n");
    StartupConsole->Output("Create Score Form\n");
    StartupConsole->Output("Create Load Form\n");
    StartupConsole->Output("Do The Work\n");
    if (!PrepareGame()) {
        Fail("");
        return;
    }
}

void Runner_StopThreads()
{
    GC_StopThread();
    Sound_End();
}

void Runner_EndServices()
{
    IO_End();
    // Runner_Shutdown stops the threads once more, so both stops have to tolerate a thread that
    // has already ended.
    Runner_StopThreads();
    Profiler_DumpAtExit();
}

void Runner_Shutdown()
{
    // Repeated here for ways out that did not pass through Runner_EndServices: from the next lines
    // on, data is released that a running collector or mixer could still be using.
    Runner_StopThreads();
    Profiler_Stop();
    Debug_DestroyServer();
    Sound_Free();
    GC_Shutdown();
    // Pending requests release the maps they own, so they go before the structures.
    DialogQueue_Clear();
    HTTP_FreeRequests();
    Network_Shutdown();
    Buffer_FreeAll();
    Gesture_Shutdown();
    DS_FreeAll();
    GC_ResetGenerations();
    Steam_Shutdown();
    Function_FreeAll();
    Code_Constant_FreeAll();
    Grid_FreeAll();
    Run_FreeRooms();
    Room_FreeAll();
    Physics_FreeAll();
    Object_FreeEventLists();
    Object_FreeTable();
    Particle_Shutdown();
    // INI files and files still open for writing at game end keep what the game wrote.
    IniFile_FlushOpenFiles();
    // A way out taken within a step leaves what that step saved held.
    File_ReleaseSaves();
    // The writer stops after the INI texts are flushed and the held saves released. Ahead of them,
    // it could end before their data was handed over.
    File_StopWriter();
    Highscore_SaveIfChanged();
    AchievementCache_Shutdown();
    Game_ForgetPendingLoad();
    File_CloseAllFiles();
    Timeline_FreeAll();
    Sprite_FreeAll();
    Font_Shutdown();
    Background_Shutdown();
    // Textures go while the loaded file their page images lie in still exists.
    VertexFormat_FreeAll();
    Texture_FreeAll();
    // Undoes start-up in reverse: the textures first, then the graphics that were started on the
    // window, then the window itself.
    Graphics_Shutdown();
    Code_FreeEntries();
    Window_Destroy();
    if (Host::IWindow* host = Host::Window_Host()) {
        // The WM_QUIT the destruction posted belongs to this run.
        host->SetWindowProc(nullptr);
        Host::WindowMessage message;
        // The empty body is intended: each call takes one message off and drops it. A WM_QUIT left
        // in the queue would make the first pump of a relaunched game set g_QuitRequested at once.
        while (host->PeekMessage(&message)) {
        }
    }
    DLL_FreeAll();
}

void Runner_CheckRelaunch()
{
    // Copied out first, because both branches overwrite g_CommandLine, element 0 included. The
    // executable's path stands in when there is no command line.
    std::string program = g_CommandLine.empty() ? std::string(Platform_GetExecutablePath()) : g_CommandLine[0];
    // A pending launch goes ahead of g_ExitPath, which this branch leaves alone. With neither
    // present nothing changes, and g_RestartFlag keeps the value it had. For a game "a" with an
    // exit game "b" the new command line is program, -game, a, -exit, b.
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
        // Cleared last because the lines above still read its strings. Left pending, it would
        // start the same game again at the next check.
        g_launch = PendingLaunch();
    } else if (!g_ExitPath.empty()) {
        g_CommandLine = {program, "-game", g_ExitPath};
        g_LaunchedByLauncher = false;
        File_SetParentGameSaveFolder(nullptr);
        // Only the return to the exit game resets the error state; the launch branch above does
        // not.
        Error_ResetState();
        g_RestartFlag = true;
        // The path is used once. If it stayed set, the exit game would be relaunched each time it
        // ended.
        g_ExitPath.clear();
    }
}

void Runner_ReleaseStrings()
{
    // Runner_StartUp takes the data file's path from here, so after this call it has to be set
    // again before another start-up.
    g_DataFilePath.clear();
    File_ResetAreas();
}
