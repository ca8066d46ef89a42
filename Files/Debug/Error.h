// Run-time errors: the stack-trace frames of compiled functions, the raise entry, the
// report with its call stack, the error dialog and the last-error state. The names of
// events and keys that reports show are defined in EventNames.cpp.
#pragma once

#include <cstdint>

struct CountedString;

// One record on the machine stack of every compiled script and event function.
// Constructing it makes it the trace head; destroying it restores the previous head.
struct StackTraceFrame {
    StackTraceFrame* previous;
    const char* name; // e.g. "lum_Object_objPlayer_n_Step_2"
    int32_t line;     // source line of the running statement; negative: none to show

    // Every compiled function pushes one: the push and pop stay inline.
    explicit StackTraceFrame(const char* functionName);
    ~StackTraceFrame();
    StackTraceFrame(const StackTraceFrame&) = delete;
    StackTraceFrame& operator=(const StackTraceFrame&) = delete;
};

// The innermost frame, null when no compiled function runs. The compiled-code link
// record hands out its address.
extern StackTraceFrame* g_pStackTraceHead;

inline StackTraceFrame::StackTraceFrame(const char* functionName)
    : previous(g_pStackTraceHead), name(functionName), line(0)
{
    g_pStackTraceHead = this;
}
inline StackTraceFrame::~StackTraceFrame() { g_pStackTraceHead = previous; }

// ---- raising ----

// Raises a fatal run-time error with a printf-style message (cut to 1023 characters):
// the report, then the end of the process with exit code 1, or game_end in a game
// started by a launcher. Under capture only the pending flag is set.
void Error_Raise(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Error_Raise for a shader that failed: the report's heading names the shader and its stage.
void Error_RaiseShader(const char* shaderName, bool fragmentStage, const char* message);

// The bytecode executor's raise: the pending flag, then under capture the frame stops
// (its counter to the end of its code, depth 0); otherwise as Error_Raise, exit code -1.
struct VMExecFrame;
void VM_Error(VMExecFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every raised message in place of the report and the exit (tests); null
// restores the real path.
using ErrorRaiseHook = void (*)(const char* message);
void Error_SetRaiseHook(ErrorRaiseHook hook);

// Builds the report (location, message, call stack) and shows it unless aborting.
void Error_ReportWithCallStack(const char* message, bool fatal);
// Shows a finished report: the dialog, the console, the last error, the abort.
void Error_Show(const char* text, bool fatal);
// The modal error dialog; true when the player chose Abort.
bool Error_ShowDialog(const char* text, bool allowIgnore);
// The text as the dialog's edit control shows it: a rule line first, every run of CR
// and LF characters as one CR LF, tabs as seven spaces; cut at twice the text's
// length + 256 bytes.
char* Error_DialogText(const char* text); // memory-manager block; the caller frees

// ---- state ----

// While set, raises only mark the error as pending; nothing is reported.
extern bool g_ErrorCapture;
// Set by a captured raise; cleared before each code entry runs.
extern bool g_ErrorPending;
// Set once a fatal error has been shown: no further report is built or shown.
extern bool g_ErrorAborting;
// debug_event "BreakOnError": stop in an attached debugger. None can attach, so the
// error path goes on as it does with the flag off.
extern bool g_ErrorBreakOnError;

// error_last and error_occurred. The last error is a counted string of its own
// (count 1), null before the first report.
const CountedString* Error_GetLast();
void Error_SetLast(const char* text);
bool Error_GetOccurred();
void Error_SetOccurred(bool occurred);

// The options that the report reads: the error dialog is shown (on by default) and
// every error is fatal (off by default).
extern bool g_ErrorShowDialog;
extern bool g_ErrorAllFatal;
// "-headless": reports never open the dialog. Until set, QUORVANE_HEADLESS decides.
void Error_SetHeadless(bool headless);
bool Error_IsHeadless();

// Back to the start-of-run state: no capture, nothing pending, not aborting, no last
// error (a relaunch, and tests).
void Error_ResetState();

// ---- what the report asks of later subsystems ----

// Where the error happened, as the event dispatch knows it.
struct ErrorLocation {
    int32_t eventType = 0;    // -2 room creation code, -1 shader compilation, 100000 time line
    int32_t eventSubtype = 0; // the event number, or the time line's step
    int32_t actionIndex = 0;  // event_action
    const char* objectName = nullptr;
    const char* roomName = nullptr;
    const char* timelineName = nullptr;
    const char* shaderName = nullptr;
    bool fragmentStage = false; // the failing shader stage
};

// The bytecode frame that is executing, when there is one.
struct ErrorBytecodeFrame {
    bool hasCode = false;
    const char* codeName = nullptr;
    int32_t line = 0;
    const char* lineText = nullptr;
    const char* name = nullptr;
};

// The room-change code of an abort.
constexpr int32_t ROOM_CHANGE_ABORT = -400;

// ---- names in messages (shared static buffers: the next call overwrites) ----

const char* Event_GetName(int32_t type, int32_t subtype);
const char* Key_GetName(int32_t key);
const char* MouseEvent_GetName(int32_t subtype);
const char* OtherEvent_GetName(int32_t subtype);
const char* AsyncEvent_GetName(int32_t subtype);
