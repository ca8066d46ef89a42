// Start-up's road through the game data file: RunnerLoadGame (path, link record,
// options.ini, debug information, the one read of the file), PrepareGame with its
// prepare steps, and the hooks by which later subsystems plug their part in.
#pragma once

#include <cstdint>

class CInstance;
class CIniFile;

// What the load asks of subsystems that are not built yet. Each owner fills its hooks;
// a null hook is a step with nothing to do yet (a prepare step that succeeds).
struct LoadGameHooks {
    // The resource tables that the chunk pass clears first, in this order (scripts,
    // objects, rooms and options are the loader's own).
    void (*initSounds)() = nullptr;      // audio
    void (*initSprites)() = nullptr;     // sprites
    void (*initBackgrounds)() = nullptr; // backgrounds
    void (*initPaths)() = nullptr;       // paths
    void (*initFonts)() = nullptr;       // fonts
    void (*initTimelines)() = nullptr;   // timelines
    // Version-2 games: clear the cameras and create the default camera.
    void (*initCameras)() = nullptr;     // cameras and views

    // Header bit 15: the object runtime's built-in classes; after the chunks, the
    // resource-name object; the collector's thread once the global object exists.
    void (*createObjectRuntimeClasses)() = nullptr; // object runtime
    void (*buildResourceNames)() = nullptr;         // object runtime
    void (*startCollector)() = nullptr;             // the collector
    // Told of the global instance once it is made.
    void (*globalCreated)(CInstance* global) = nullptr; // object runtime

    // TXTR: makes texture `index` from a file image (the bytes up to the end of the
    // loaded file are available) and answers its id, or -1. Then the texture groups.
    int32_t (*createTexture)(const uint8_t* image, uint32_t available, uint32_t flags, uint32_t marker) = nullptr; // textures
    void (*remapTextureGroups)() = nullptr; // textures

    // RunnerLoadGame: the open-file dialog (null: no answer) and the options.ini
    // sections other subsystems read ([Windows], the virtual buttons).
    const char* (*chooseDataFile)() = nullptr;           // dialogs
    void (*readWindowsSection)(CIniFile* ini) = nullptr; // window and input
    void (*readVirtualButtons)(CIniFile* ini) = nullptr; // input
    // options.ini "Debug" on: the physics assertion hook (as -debug).
    void (*debugSwitchedOn)() = nullptr; // physics
    // The options' window colour, given to the window at once.
    void (*setWindowColour)(int32_t colour) = nullptr; // window

    // Prepare steps, in their order; false fails the step with its message.
    bool (*extensionPrepare)() = nullptr;        // extensions
    bool (*timelinePrepare)() = nullptr;         // timelines
    bool (*soundPrepare)() = nullptr;            // audio
    void (*audioPrepareDefaultGroup)() = nullptr; // audio
    // After Run_Start: the audio system's status reported to the game.
    void (*reportAudioStatus)() = nullptr; // audio
};
extern LoadGameHooks g_LoadGameHooks;

// The data file to read: set from data.win beside the executable or "-game".
void RunnerLoadGame_SetDataFilePath(const char* path);
const char* RunnerLoadGame_GetDataFilePath();

// Resolves the path, links the compiled game, reads options.ini and the debug
// information, loads the file. False when no data could be had (the game has then been
// ended: a message box, game_end); the pre-scan is start-up's next step.
bool RunnerLoadGame();
// The block RunnerLoadGame loaded (null before) and its length.
uint8_t* RunnerLoadGame_Data();
uint32_t RunnerLoadGame_Length();

// "LoadGameData()": the chunk pass over the loaded file.
bool LoadGameData();
bool PrepareGame_RunSteps();
// LoadGameData, the prepare steps, Run_Start; false when the game cannot start (a
// damaged file, a failed step, or no first room to start in).
bool PrepareGame();

// Frees the loaded block, the debug information and the link record, and resets the
// file state (GameFile_Reset): shutdown and restart, and between fuzz inputs.
void Code_FreeEntries();
