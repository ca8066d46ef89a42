// The debugger link: a tool connected over TCP pauses and resumes the game, steps
// through bytecode line by line, sets breakpoints with conditions, evaluates watch
// expressions the tool compiled, and reads the game's state. The server starts only when
// the command line asks for it ("-debugger <port>"); without it every service point
// finds no server and does nothing. The event-message queue serves the link's status
// reply whether or not a tool is connected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IBuffer;
class zbSocket;
struct ScriptValue;
struct VMExecFrame;

struct DebugMessage {
    int32_t category;
    std::string text;
};

constexpr size_t DEBUG_MESSAGE_LIMIT = 4096;
constexpr int32_t DEBUG_BREAKPOINT_RECORDS = 256;
constexpr uint32_t DEBUG_BREAK_WORD = 0xFFFF0000;
constexpr uint32_t DEBUG_STEP_BREAK_WORD = 0xFF0F0000;

// While set, no debugger messages are queued.
extern bool Debug_Quiet;
// Set while a debugger server exists: the executor then runs its debug form.
extern bool g_DebugLinkActive;
// -1 none, 0 step into, 1 step over, 2 step out.
extern int32_t g_DebugStepMode;

// Queues an event message; one beyond DEBUG_MESSAGE_LIMIT is dropped and sets the
// overflow flag.
void Debug_AddMessage(int32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The pending messages, oldest first; the queue is emptied and the overflow cleared.
std::vector<DebugMessage> Debug_TakeMessages();
bool Debug_MessagesOverflowed();
// Console text for the tool; a line that would pass 32,766 characters is dropped.
void Debug_AppendOutput(const char* text);

// Opens the server on the port (127.0.0.1 unless -listenall); false when it cannot.
bool Debug_StartServer(int32_t port, bool waitForDebugger);
void Debug_DestroyServer();
// The port the server listens on; 0 without one.
int32_t Debug_ServerPort();
bool Debug_WaitingForDebugger();
bool Debug_BreakpointListReceived();

// The service point of the frame driver, the debug executor and the start-up wait.
void Debug_Service();
bool Debug_IsConnected();
bool Debug_IsPaused();
void Debug_SetConnected(bool connected);
void Debug_SetPaused(bool paused);
// The connection closed: the breakpoints go and the game resumes.
void Debug_ConnectionClosed();
// Keeps the link serviced while a modal dialog blocks the main thread.
void Debug_StartThread();
void Debug_StopThread();
void DebuggerDestroyIPSocket();
// An error report while a tool is connected: it goes to the tool (true) in place of the
// dialog.
bool Debug_ShowError(const char* text);

// One debugger packet of a connection (header included); the reply is built in the
// connection's rewound reply buffer and sent on the connection (none when it is null).
void ProcessDebugPacket(zbSocket* connection, IBuffer* reply, const uint8_t* packet, int32_t size);

// Before each instruction of the debug executor: the stepping rules and the breakpoints.
// Returns the word to run, which is the one a breakpoint replaced.
uint32_t Debug_CheckInstruction(VMExecFrame* frame, const uint8_t* at, uint32_t word);
// Around anything that reads bytecode as it was loaded (preparing a buffer); true when
// the breakpoints were armed.
bool Debug_RestoreBreakpoints();
void Debug_ArmBreakpoints();
// Runs a code buffer under the name "watch"; "Unable to evaluate" on any error.
void Debug_Evaluate(const uint8_t* code, uint32_t size, uint32_t localsCount, ScriptValue* result);
