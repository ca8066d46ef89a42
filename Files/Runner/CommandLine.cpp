// The switch table of the command line and the parameter list.
#include "Files/Runner/CommandLine.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Option/Options.h"
#include "Files/Physics/Physics.h"
#include "Files/Runner/GameFile.h"

#include <cstring>

// Turns the arguments of a run into global flags, paths and a bounded parameter list.
// Runner_ParseCommandLine walks arguments that are already split, once and from left to right;
// some switches only set a flag, while others act at once on the console, clock, error or physics
// code. Code that reads the flags or the parameters has to run after it. Runner_SplitCommandLine
// makes such arguments from raw text and touches none of the shared state.
std::vector<std::string> g_CommandLine;
std::string g_DataFilePath;
std::string g_ExitPath;

bool g_VMTrace = false;
bool g_ExtensionTrace = false;
bool g_AudioDisabled = false;
bool g_RecordInput = false;
bool g_PlaybackInput = false;
std::string g_InputRecordingFile;
bool g_SteamLink = false;
bool g_NetworkDebug = false;
bool g_NetworkListenAll = false;
bool g_Headless = false;
int32_t g_DebuggerPort = -1;
bool g_DebuggerWait = false;
std::string g_ProfileDumpFile;
int32_t g_ProfileDumpInterval = 0;
std::string g_LaunchArgs;
bool g_SleepMarginFromCommandLine = false;
bool g_VertexBufferMethodFixed = false;
int32_t g_VertexBufferMethod = 0;
bool g_NoVertexBuffer = false;
bool g_ManualVSync = false;
bool g_NoDirectInput = false;

namespace {
std::vector<std::string> g_parameters;

// Switches that take no further action here but must be accepted.
const char* const kStoredSwitches[] = {"-software", "-intel", "-vanillaGFX", "-compresstextures"};
// The argument after these is read and dropped, so that a folder or path is not itself taken for a
// switch.
const char* const kStoredArgumentSwitches[] = {"-dir", "-zbdebugpath"};

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

int32_t Runner_ParameterCount() { return int32_t(g_parameters.size()); }

const char* Runner_Parameter(int32_t index)
{
    if (index < 0 || index >= int32_t(g_parameters.size())) return nullptr;
    // The pointer refers to the stored string, so it holds only until the next parse rebuilds the
    // list.
    return g_parameters[size_t(index)].c_str();
}

// Skips blanks, takes one optional sign and stops at the first character that is not a digit:
// "12abc" gives 12, "abc" and null give 0.
int32_t Runner_IntegerPrefix(const char* text)
{
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        // Clamping at every digit keeps a long number from overflowing the 64-bit value. The limit
        // is one above INT32_MAX so that "-2147483648" still comes out exact; the positive side is
        // cut to 2147483647 below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

void Runner_ParseCommandLine(const std::vector<std::string>& arguments)
{
    // Values not listed here, such as g_VMTrace, g_Headless and g_DataFilePath, keep what they
    // held before this parse.
    g_DebugMode = false;
    g_ExtensionTrace = false;
    g_RecordInput = false;
    g_PlaybackInput = false;
    g_CodeRunEnabled = true;
    g_AudioDisabled = false;
    g_NetworkListenAll = false;
    g_CommandLineInAWindow = false;
    g_DebugOverlayFlags = 0;
    g_DebuggerPort = -1;
    g_DebuggerWait = false;
    g_parameters.clear();

    // Arguments come split already; an over-long one is refused outright rather than
    // cut into something it never said.
    std::vector<const std::string*> tokens;
    for (const std::string& argument : arguments) {
        if (argument.size() > RUNNER_MAX_TOKEN) {
            DebugConsole->Output("Command-line argument of %zu bytes ignored\n", argument.size());
            continue;
        }
        // Only pointers are kept, so the caller's vector must stay unchanged until the parse ends.
        tokens.push_back(&argument);
        // The limit applies to the parameter list alone; switches beyond the hundredth argument
        // are still parsed.
        if (int32_t(g_parameters.size()) < RUNNER_MAX_PARAMETERS) g_parameters.push_back(argument);
    }

    size_t next = 1; // the executable is a parameter, never a switch
    // Takes the next token whatever it begins with and steps past it, so the main loop does not
    // see it again. With no token left it returns false and leaves the output as it was: a final
    // "-game" keeps the current path.
    auto argument = [&](std::string* out) {
        if (next >= tokens.size()) return false;
        *out = *tokens[next++];
        return true;
    };
    std::string scratch;
    while (next < tokens.size()) {
        const std::string& token = *tokens[next++];
        if (token == "-debug") {
            // Depends on order, because "-game" fills the path in this same pass: "-debug -game x"
            // turns debug mode on, "-game x -debug" does not. A path known before the parse blocks
            // it too.
            if (g_DataFilePath.empty()) {
                g_DebugMode = true;
                g_DebugOverlayFlags = 2;
                Physics_SetAssertHandler();
            }
        } else if (token == "-trace") {
            g_ScriptCallTrace = true;
        } else if (token == "-vmtrace") {
            g_VMTrace = true;
        } else if (token == "-ext") {
            g_ExtensionTrace = true;
        } else if (token == "-noerrors") {
            g_ErrorShowDialog = false;
        } else if (token == "-oldexec") {
            g_CodeRunEnabled = false;
        } else if (token == "-noaudio") {
            g_AudioDisabled = true;
        } else if (token == "-inawindow") {
            g_CommandLineInAWindow = true;
        } else if (token == "-game") {
            argument(&g_DataFilePath);
        } else if (token == "-exit") {
            argument(&g_ExitPath);
        } else if (token == kStoredArgumentSwitches[0] || token == kStoredArgumentSwitches[1]) {
            argument(&scratch);
        } else if (token == "-record") {
            g_RecordInput = true;
            argument(&g_InputRecordingFile);
        } else if (token == "-steam") {
            g_SteamLink = true;
        } else if (token == kStoredSwitches[0] || token == kStoredSwitches[1]) {
        } else if (token == "-audiodebug") {
            g_DebugOverlayFlags |= 16;
        } else if (token == "-networkdebug") {
            g_NetworkDebug = true;
        } else if (token == "-listenall") {
            g_NetworkListenAll = true;
        } else if (token == kStoredSwitches[2]) {
        } else if (token == "-playback") {
            g_PlaybackInput = true;
            argument(&g_InputRecordingFile);
        } else if (token == "-output") {
            if (argument(&scratch)) Console_SetOutputFile(scratch.c_str());
        } else if (token == "-debugoutput") {
            if (argument(&scratch)) Console_SetDebugOutputFile(scratch.c_str());
        } else if (token == "-headless") {
            g_Headless = true;
            Error_SetHeadless(true);
        } else if (token == "-debugger") {
            if (argument(&scratch)) g_DebuggerPort = Runner_IntegerPrefix(scratch.c_str());
        } else if (token == "-debuggerwait") {
            g_DebuggerWait = true;
        } else if (token == "-profiledump") {
            // Reads two arguments, the file first; when only the file is given, the interval keeps
            // its value.
            argument(&g_ProfileDumpFile);
            if (argument(&scratch)) g_ProfileDumpInterval = Runner_IntegerPrefix(scratch.c_str());
        } else if (StartsWith(token, "lmplayer:")) {
            g_LaunchArgs = token.substr(StartsWith(token, "lmplayer://") ? 11 : 9);
            if (!g_LaunchArgs.empty() && g_LaunchArgs.back() == '/') g_LaunchArgs.pop_back();
        } else if (token == "-sleepmargin") {
            if (argument(&scratch)) {
                Clock_SetSleepMargin(Runner_IntegerPrefix(scratch.c_str()));
                // Set only when a value followed, so a bare "-sleepmargin" does not shut out the
                // setting from options.ini.
                g_SleepMarginFromCommandLine = true;
            }
        } else if (token == "-multivb") {
            g_VertexBufferMethodFixed = true;
            g_VertexBufferMethod = 0;
        } else if (token == "-novb") {
            g_VertexBufferMethodFixed = true;
            g_NoVertexBuffer = true;
        } else if (token == kStoredSwitches[3]) {
        } else if (token == "-manualvsync") {
            g_ManualVSync = true;
        } else if (token == "-nodirectinput") {
            g_NoDirectInput = true;
        }
    }
}

// Each pass of the outer loop skips blanks and builds one argument. The text must not be null; an
// empty or blank one gives an empty list.
std::vector<std::string> Runner_SplitCommandLine(const char* text)
{
    std::vector<std::string> arguments;
    bool quoted = false;
    for (const char* at = text;;) {
        while (*at == ' ' || *at == '\t') at++;
        if (!*at) break;
        // Added before any character is read, so a pair of quotes with nothing between them still
        // yields an empty argument.
        std::string& argument = arguments.emplace_back();
        for (;;) {
            const char* run = at;
            while (*at == '\\') at++;
            // Backslashes are counted first because their meaning depends on what follows. Three
            // before a quote leave one backslash and a plain quote; two leave one backslash, and
            // the quote opens or closes a run. Before any other character the full count is kept.
            size_t backslashes = size_t(at - run);
            bool literal = true;
            if (*at == '"') {
                const bool escaped = backslashes % 2 == 1;
                if (!escaped && quoted && at[1] == '"') {
                    // Steps onto the second quote of the pair, which is then added as text while
                    // the quoted run stays open.
                    at++;
                } else if (!escaped) {
                    literal = false;
                    quoted = !quoted;
                }
                backslashes /= 2;
            }
            argument.append(backslashes, '\\');
            // Tested after the backslashes are appended, so those at the very end of the text are
            // kept. Blanks end an argument only outside quotes; a run that is never closed reaches
            // to the end of the text.
            if (!*at || (!quoted && (*at == ' ' || *at == '\t'))) break;
            if (literal) argument += *at;
            at++;
        }
    }
    return arguments;
}
