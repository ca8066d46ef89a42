// The game options: their defaults, the OPTN chunk in both layouts with its named extra
// values, and the [DEFAULT] section of options.ini.
#pragma once

#include <cstdint>

class CIniFile;

struct GameOptions {
    bool fullScreen = false;
    bool option1 = false;
    bool newAudio = false; // set only by OPTN
    bool option3 = false;
    bool showCursor = true;
    int32_t valueAt16 = 100;
    bool option5 = false;
    bool option6 = false;
    int32_t windowColour = 0xffffff;
    bool changeDisplayMode = false;
    int32_t colourDepthChoice = 0;
    int32_t resolutionChoice = 0;
    int32_t frequencyChoice = 0;
    bool option8 = false;
    int32_t option8Value = 0;
    bool altEnterFullScreen = true;
    bool flags10to14[5] = {true, true, true, true, true};
    int32_t valueAt40 = 0;
    bool freezeWhenInactive = false;
    bool flag16 = true;
    bool flag17 = false;
    bool flag18 = true;
    bool flag20 = false;
    bool flag22 = false;
    bool flag23 = false;
    bool flag24 = false;
    bool flag25 = false;
    const char* text = nullptr; // points into the loaded file
    bool valueAt56 = true;      // stored as non-zero or zero; 255 by default
    bool errorsFatal = false;
    bool collisionTree = false;
    bool boundingBoxRule = false;
    bool fileAccessOutside = false;
    int32_t sleepMargin = 10;
    int32_t drawColour = int32_t(0xffffffff); // the options' copy, applied by Run_Init
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    int32_t orientation[4] = {}; // landscape, landscape flipped, portrait, portrait flipped
    // The game's constants: names and values point into the loaded file.
    int32_t constantCount = 0;
    const char** constantNames = nullptr;
    const char** constantValues = nullptr;
};
extern GameOptions g_Options;

// The drawing state's colour (0xff000000 until "@@DrawColour" sets it).
extern int32_t g_DrawColour;
// options.ini "Debug" and "Trace", and the debug overlay's flags (as -debug and -trace).
extern bool g_DebugMode;
extern int32_t g_DebugOverlayFlags;
extern bool g_ScriptCallTrace;

// The defaults; the first step of the chunk pass's resource initialisation.
void Option_SetDefaults();
// Either layout; false for a new-layout chunk whose version is not 2, or a chunk that
// does not fit the file.
bool Option_ReadChunk(const uint8_t* body, uint32_t length);
// The [Windows] section, then the [DEFAULT] keys.
void Option_ReadIniDefault(CIniFile* ini);
// [Windows]: "VertexBufferMethod", "AlternateSyncMethod" and "SleepMargin", each unless
// the command line fixed it. Nothing for a null file.
void Option_ReadIniWindows(CIniFile* ini);
// The options.ini that RunnerLoadGame loaded, or null.
CIniFile* Option_GetIni();
void Option_SetIni(CIniFile* ini); // takes ownership; null frees it
