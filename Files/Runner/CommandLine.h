// The command line: the switches and their flags, the parameter list that
// parameter_count and parameter_string read, and the game files it names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The arguments of this run, the executable first. A relaunch replaces them.
extern std::vector<std::string> g_CommandLine;

// Full path of the game data file; empty when none is known yet.
extern std::string g_DataFilePath;
// "-exit": the game file to go back to when this game ends; empty for none.
extern std::string g_ExitPath;

// The parameter list: every argument in order, the executable first.
constexpr int32_t RUNNER_MAX_PARAMETERS = 100;
constexpr size_t RUNNER_MAX_TOKEN = 4095;
int32_t Runner_ParameterCount();
// Null outside 0..count-1.
const char* Runner_Parameter(int32_t index);

// Parses the whole argument list: resets the flags below, sets those the switches
// name and rebuilds the parameter list. The first argument is the executable.
void Runner_ParseCommandLine(const std::vector<std::string>& arguments);

// Switch flags, reset before each parse (the ones marked so) and set by the switches.
// "-debug" sets g_DebugMode and g_DebugOverlayFlags, "-trace" g_ScriptCallTrace and
// "-inawindow" g_CommandLineInAWindow, which options.ini and the header reader share.
extern bool g_VMTrace;                // "-vmtrace"
extern bool g_ExtensionTrace;         // "-ext" (reset)
extern bool g_AudioDisabled;          // "-noaudio" (reset)
extern bool g_RecordInput;            // "-record" (reset)
extern bool g_PlaybackInput;          // "-playback" (reset)
extern std::string g_InputRecordingFile;
extern bool g_SteamLink;              // "-steam"
extern bool g_NetworkDebug;           // "-networkdebug"
// "-listenall" (reset): servers and bound sockets take connections on every address, not
// only on 127.0.0.1.
extern bool g_NetworkListenAll;
extern bool g_Headless;               // "-headless"
// "-debugger <port>" (reset; -1 none, 0 a port the system picks): the debugger link listens
// on the port; "-debuggerwait" (reset) holds the game until the tool resumes it.
extern int32_t g_DebuggerPort;
extern bool g_DebuggerWait;
extern std::string g_ProfileDumpFile; // "-profiledump" file seconds
extern int32_t g_ProfileDumpInterval;
extern std::string g_LaunchArgs;      // "lmplayer:..." launch arguments
extern bool g_SleepMarginFromCommandLine; // "-sleepmargin": options.ini leaves it alone
extern bool g_VertexBufferMethodFixed;    // "-multivb", "-novb": options.ini leaves it alone
extern int32_t g_VertexBufferMethod;
extern bool g_NoVertexBuffer;         // "-novb"
extern bool g_ManualVSync;            // "-manualvsync"
extern bool g_NoDirectInput;          // "-nodirectinput"

// Integer arguments: a decimal integer prefix, 0 when none.
int32_t Runner_IntegerPrefix(const char* text);

// The arguments a Windows program's start-up reads from the text of its command line
// after the program's name: spaces and tabs part them outside quotes; a quote opens or
// closes a quoted run, inside which two quotes are one; backslashes are themselves but
// before a quote, where each pair is one backslash and an odd one makes the quote plain.
std::vector<std::string> Runner_SplitCommandLine(const char* text);
