// The debugger link: its state, the server and its service points, the thread that keeps
// it alive during modal dialogs, the command packets, breakpoints, stepping, the break
// loop and the evaluation of expressions the tool compiled.
//
// The tool names bytecode and objects by address. Nothing it sends is trusted as one: a
// breakpoint is set only on an instruction of a loaded code buffer, objects and arrays
// are read back only when the link itself sent them since the game last ran, and an
// expression's patch offsets must lie inside its code, which the executor's preparation
// then checks like any other.
#include "Files/Debug/DebugLink.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugWire.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Variable/Variable.h"
#include "Win32/MainWindow.h"
#include "Host/System/System.h"
#include "Platform/MemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_set>

// Lets a debugging client pause, step and inspect the game over TCP by turning its packets into
// changes of one shared state, g_link, or into replies. Debug_Service polls the server with the
// break words taken out of the bytecode and arms them again afterwards. Debug_CheckInstruction
// decides before an instruction runs whether to stop there, and a stop goes through
// Debug_BreakLoop, which goes on polling so that a resume or step packet can arrive. Breakpoints
// are words written over loaded bytecode, so code that reads or edits those buffers must restore
// first and arm last. Expressions and breakpoint conditions run through the ordinary executor,
// with the globals they disturb saved and put back.
bool Debug_Quiet = false;
bool g_DebugLinkActive = false;
int32_t g_DebugStepMode = -1;

namespace {

constexpr size_t kOutputLimit = 32766;
// With 256 records this is 255: SetBreakpoints fills slots 0 to 254, and a breakpoint that finds
// them all taken is dropped without a message.
constexpr int32_t kBreakpointsUsed = DEBUG_BREAKPOINT_RECORDS - 1;
constexpr uint32_t kReplyMagic = 0xBE11C0DE;
// A condition is an expression packet; none of the tool's is near this size.
constexpr uint32_t kMaxConditionSize = 1u << 16;

// While the link is armed, the bytecode at address holds DEBUG_BREAK_WORD and saved is the sole
// copy of the instruction word it replaced, so a record must not be wiped before that word is
// back. An empty condition means the breakpoint stops unconditionally.
struct Breakpoint {
    uint32_t saved = 0;
    uint8_t* address = nullptr; // null: free
    std::vector<uint8_t> condition;
};

// Debug_DestroyServer resets all of this by assigning a fresh object, so a new field needs an
// initializer that is right for "no server".
struct LinkState {
    zbServer* server = nullptr;
    bool connected = false;
    bool paused = false;
    bool waitForDebugger = false;
    bool quitRequested = false;
    // Set by command 14 and cleared when the connection closes; while it is set,
    // Debug_ArmBreakpoints writes nothing.
    bool disarmed = false;
    // True while the break words stand in the bytecode, which makes a second arm or a second
    // restore do nothing.
    bool armed = false;
    bool listReceived = false;
    bool forcedBreak = false;
    bool breakRequest = false;
    int64_t lastService = 0;
    int32_t pickedInstance = -1;
    bool lastLeftDown = false;
    // Compared as a pointer, not as text. Null differs from the source of a frame that has one, so
    // after ForgetStop the next instruction with line information counts as moved.
    const char* stopSource = nullptr;
    int32_t stopLine = -1;
    int32_t stopDepth = 0;
    bool savedTimingWait = true;
    bool pacingOff = false;
    std::vector<float> samples; // with the version-2 flag
    int64_t sampleSum = 0;
    int32_t sampleCount = 0;
    int64_t lastFrameTime = 0;
    // The discovery ping's datagram socket (-1 none). Nothing gives the ping an address,
    // so it is never sent; a tool's connection still closes its socket.
    int32_t pingSocket = -1;
    Breakpoint breakpoints[DEBUG_BREAKPOINT_RECORDS];
    std::string output;
    std::string pending;
    std::unordered_set<uintptr_t> sent;
};
LinkState g_link;

// Kept outside g_link, so queued messages survive Debug_DestroyServer.
std::vector<DebugMessage> g_messages;
bool g_messagesOverflowed = false;

// The debugger thread.
Host::ThreadHandle* g_thread = nullptr;
std::mutex g_termMutex; // "TermMutex"
bool g_threadQuit = false;

// Adds up the frames from the innermost outwards, each giving its callDepth plus one. A frame with
// callDepth 2 whose outer frame has callDepth 0 is at depth 3 + 1 = 4; a null frame gives 0.
// Stepping compares these totals to tell a deeper call from a return.
int32_t DepthOf(const VMExecFrame* frame)
{
    int32_t depth = 0;
    for (; frame; frame = frame->outer) depth += frame->callDepth + 1;
    return depth;
}

// The offset is in bytes from the start of this frame's own code.
int32_t LineOf(const VMExecFrame* frame, int32_t offset)
{
    return VM_LineOfEntry(VM_FindLineEntry(frame->lineInfo, offset), frame->source, nullptr);
}

void ForgetStop()
{
    g_link.stopSource = nullptr;
    g_link.stopLine = -1;
    g_link.stopDepth = 0;
}

// Only changes state: a running Debug_BreakLoop sees the cleared pause flag after its poll and
// returns. The step mode is left as it is.
void Resume()
{
    Profiler_SetPaused(false);
    Debug_SetPaused(false);
    ForgetStop();
    Window_BringToFront();
}

// The code buffers' instructions: a breakpoint may stand only at the start of one.
bool IsInstruction(const uint8_t* address)
{
    for (CCode* code = Code_ListHead(); code; code = code->m_next) {
        const VMBuffer* buffer = code->m_code;
        if (!buffer || !buffer->code || address < buffer->code || address >= buffer->code + buffer->size) continue;
        const size_t target = size_t(address - buffer->code);
        size_t at = 0;
        // Instruction sizes vary, so a boundary can be found only by walking from the start of the
        // buffer. With sizes 4, 8 and 4 the starts are 0, 4 and 12: target 12 is met exactly,
        // while for target 8 the walk jumps from 4 to 12 and the address is refused. The walk
        // takes sizes from the words it reads, so the break words must be out of the buffer.
        while (at + 4 <= buffer->size && at < target) {
            uint32_t word;
            std::memcpy(&word, buffer->code + at, 4);
            at += VM_InstructionSize(word);
        }
        // A whole word must remain as well, since arming overwrites four bytes.
        return at == target && at + 4 <= buffer->size;
    }
    return false;
}

Breakpoint* FindBreakpoint(const uint8_t* address)
{
    for (Breakpoint& b : g_link.breakpoints)
        if (b.address && b.address == address) return &b;
    return nullptr;
}

void ClearBreakpoints()
{
    // The original words go back first; wiping the records before that would leave break words in
    // the bytecode with nothing to replace them.
    Debug_RestoreBreakpoints();
    for (Breakpoint& b : g_link.breakpoints) b = Breakpoint();
}

// Merges the packet into the table instead of replacing it. An entry with enable 0 frees its
// record, an address already present or not at the start of an instruction is skipped, and the
// others take the first free slot.
void SetBreakpoints(DebugReader& in)
{
    const uint32_t n = in.Count(12);
    // The break words come out first because both IsInstruction and the copy into saved must read
    // the original bytecode.
    const bool restoreFirst = Debug_RestoreBreakpoints();
    for (uint32_t i = 0; i < n && !in.Failed(); i++) {
        auto* address = reinterpret_cast<uint8_t*>(uintptr_t(in.U64()));
        const uint32_t enable = in.U32();
        const uint8_t* condition = nullptr;
        uint32_t conditionSize = 0;
        if (g_Version2) {
            conditionSize = in.U32();
            condition = in.Bytes(conditionSize);
            if (!condition) break;
            // The bytes have been read already, so the next entry still starts in the right place;
            // the breakpoint is kept without a condition.
            if (conditionSize > kMaxConditionSize) conditionSize = 0;
        }
        if (!enable) {
            if (Breakpoint* b = FindBreakpoint(address)) *b = Breakpoint();
            continue;
        }
        if (FindBreakpoint(address) || !IsInstruction(address)) continue;
        for (int32_t slot = 0; slot < kBreakpointsUsed; slot++) {
            Breakpoint& b = g_link.breakpoints[slot];
            if (b.address) continue;
            b.address = address;
            std::memcpy(&b.saved, address, 4);
            b.condition.assign(condition, condition + conditionSize);
            break;
        }
    }
    g_link.listReceived = true;
    // Arms only what was armed on entry. When the packet arrives through Debug_Service the words
    // are out already, restoreFirst is false, and Debug_Service arms them after its poll.
    if (restoreFirst && !g_link.disarmed) Debug_ArmBreakpoints();
}

// The step command's stop position: the running bytecode's, or none.
void TakeStepPosition()
{
    const VMExecFrame* frame = g_VMCurrentFrame;
    if (!frame) {
        ForgetStop();
        return;
    }
    g_link.stopSource = frame->source;
    g_link.stopLine = LineOf(frame, frame->currentOffset);
    g_link.stopDepth = DepthOf(frame);
}

// A reply goes out whole: a structure packet is far larger than a socket takes at once,
// so the rest waits for room, a bounded time.
void SendReply(zbSocket* connection, IBuffer* reply)
{
    // The length word at byte 4 was written as 0 and is known only now; it counts the whole reply,
    // header included. It is patched before the connection is tested, so the buffer holds a
    // complete reply even when nothing is sent.
    DebugWriter(reply).Patch(4, uint32_t(reply->m_position));
    if (!connection || connection->m_handle == Host::NET_NO_HANDLE) return;
    int32_t sent = 0;
    // The 200 waits are a budget for the whole reply: a successful write does not reset the count.
    // When they run out or the poll fails, the rest is dropped.
    for (int32_t waits = 0; sent < reply->m_position && waits < 200;) {
        const int32_t n = connection->Write(reply->m_data + sent, reply->m_position - sent);
        if (n > 0) {
            sent += n;
            continue;
        }
        Host::NetPollItem item;
        item.handle = connection->m_handle;
        item.wantWrite = true;
        if (Net_Poll(&item, 1, 10) < 0) break;
        waits++;
    }
}

// The picked instance: the first active one under the mouse in room coordinates.
void PickInstance()
{
    // Works on the change from up to down, so a button held over many calls picks once. A press on
    // empty space sets -1 and so clears the earlier choice.
    const bool down = IO_MouseButtonDown(1, 0);
    const bool pressed = down && !g_link.lastLeftDown;
    g_link.lastLeftDown = down;
    if (!pressed) return;
    const float x = float(Window_ViewsMouseGetX(0)), y = float(Window_ViewsMouseGetY(0));
    CInstance* picked = Instance_Position(x, y, VM_KIND_ALL, nullptr);
    g_link.pickedInstance = picked ? picked->m_id : -1;
}

// With the version-2 flag the first 128 samples are kept and later ones ignored until
// Debug_WriteFrameTimes empties the list; without it a sum and a count are enough for the average.
void FrameTimes()
{
    const int64_t frameTime = g_FrameClock.stepDelta;
    if (g_Version2) {
        if (g_link.samples.size() < 128) g_link.samples.push_back(float(frameTime));
    } else {
        g_link.sampleSum += frameTime;
        g_link.sampleCount++;
    }
}

void ThreadMain(void*)
{
    for (;;) {
        if (g_link.server) g_link.server->Poll();
        {
            // The lock covers the flag test alone, not the poll or the sleep, so Debug_StopThread
            // can set the flag without waiting for either.
            std::lock_guard<std::mutex> lock(g_termMutex);
            if (g_threadQuit) return;
        }
        Host::System_SleepMilliseconds(16);
    }
}

} // namespace

// ---- the message queue and the console text ----

void Debug_AddMessage(int32_t category, const char* format, ...)
{
    if (g_messages.size() >= DEBUG_MESSAGE_LIMIT) {
        g_messagesOverflowed = true;
        return;
    }
    // Longer texts are cut to 511 characters and the terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Debug_TakeMessages carries the vector's storage away with the messages, so the first message
    // after it reserves again.
    if (g_messages.capacity() == 0) g_messages.reserve(64);
    g_messages.push_back({category, text});
}

std::vector<DebugMessage> Debug_TakeMessages()
{
    std::vector<DebugMessage> taken;
    taken.swap(g_messages);
    g_messagesOverflowed = false;
    return taken;
}

bool Debug_MessagesOverflowed() { return g_messagesOverflowed; }

void Debug_AppendOutput(const char* text)
{
    if (!text) return;
    const size_t n = std::strlen(text);
    // A text that does not fit is dropped whole, not cut, and a shorter one may still fit later:
    // with 32,760 characters held, ten more are refused but six are taken.
    if (g_link.output.size() + n > kOutputLimit) return;
    if (g_link.output.capacity() == 0) g_link.output.reserve(32768);
    g_link.output.append(text, n);
}

std::string Debug_TakeOutput()
{
    std::string taken;
    taken.swap(g_link.output);
    return taken;
}

const std::string& Debug_PendingText() { return g_link.pending; }

bool Debug_ShowError(const char* text)
{
    if (!Debug_IsConnected()) return false;
    // One text is held at a time, so a new error replaces the earlier one; null becomes an empty
    // text.
    g_link.pending = text ? text : "";
    return true;
}

void Debug_RememberSent(const void* address) { g_link.sent.insert(reinterpret_cast<uintptr_t>(address)); }
bool Debug_WasSent(const void* address)
{
    // Null is refused before the lookup, so it does not count as sent even if it was remembered.
    return address && g_link.sent.count(reinterpret_cast<uintptr_t>(address)) != 0;
}
void Debug_ForgetSent() { g_link.sent.clear(); }

uint32_t Debug_MemoryFigure()
{
    // The link's own packet buffers and text storage are taken out of the total, so that debugging
    // weighs less on the figure shown for the game.
    int64_t used = Memory_GetTotal();
    if (g_link.server)
        for (zbSocket* socket : g_link.server->m_clients.slots)
            if (socket && socket->m_packetBuffer) used -= socket->m_packetBuffer->m_size;
    used -= int64_t(g_link.output.capacity() + g_link.pending.capacity());
    // A negative difference becomes 0; cast directly, it would turn into a huge unsigned number.
    return uint32_t(used < 0 ? 0 : used);
}

// Reading empties the samples, so a reply covers the time since the one before. The average is an
// integer division: a sum of 50,000 over 3 frames gives 16,666, and no frames give 0.
void Debug_WriteFrameTimes(DebugWriter& out)
{
    if (g_Version2) {
        out.U32(uint32_t(g_link.samples.size()));
        for (float sample : g_link.samples) out.F32(sample);
        out.S32(g_FrameClock.fps);
        g_link.samples.clear();
    } else {
        out.S32(g_link.sampleCount ? int32_t(g_link.sampleSum / g_link.sampleCount) : 0);
        g_link.sampleSum = 0;
        g_link.sampleCount = 0;
    }
}

void Debug_SetPacing(bool on)
{
    // Saved only on the change from on to off. A second call with off would otherwise save the
    // false that the first one wrote, and the game's own setting would be lost.
    if (!on && !g_link.pacingOff) g_link.savedTimingWait = g_DisplayTiming.timingWait;
    g_link.pacingOff = !on;
    g_DisplayTiming.timingWait = on ? g_link.savedTimingWait : false;
}

int32_t Debug_PickedInstance() { return g_link.pickedInstance; }

// ---- the server and its state ----

bool Debug_StartServer(int32_t port, bool waitForDebugger)
{
    // An earlier server has to go first, because its destruction resets the whole of g_link,
    // including the fields set below.
    Debug_DestroyServer();
    auto* server = new zbServer(false);
    if (server->Open(SOCKET_TCP, port, 1, true) != 0) {
        delete server;
        OutputConsole->Output("Debugger server could not listen on port %d\n", port);
        return false;
    }
    g_link.server = server;
    g_link.waitForDebugger = waitForDebugger;
    // A start that waits for the tool begins paused; the first service that finds the pause lifted
    // ends the wait.
    g_link.paused = waitForDebugger;
    g_StoppedByDebugger = waitForDebugger;
    g_DebugLinkActive = true;
    OutputConsole->Output("Debugger server listening on port %d\n", server->m_main->m_port);
    return true;
}

void Debug_DestroyServer()
{
    if (!g_link.server) return;
    // Must come before g_link is reset, since the records hold the replaced instruction words.
    ClearBreakpoints();
    delete g_link.server;
    // Also nulls the server pointer, which Debug_BreakLoop and Debug_Service test to learn that
    // the server is gone.
    g_link = LinkState();
    g_StoppedByDebugger = false;
    g_DebugLinkActive = false;
    g_DebugStepMode = -1;
}

int32_t Debug_ServerPort() { return g_link.server && g_link.server->m_main ? g_link.server->m_main->m_port : 0; }
bool Debug_WaitingForDebugger() { return g_link.waitForDebugger; }
bool Debug_BreakpointListReceived() { return g_link.listReceived; }
bool Debug_IsConnected() { return g_link.connected; }
bool Debug_IsPaused() { return g_link.paused; }

void Debug_SetConnected(bool connected)
{
    g_link.connected = connected;
    OutputConsole->Output(connected ? "Debugger connected\n" : "Debugger disconnected\n");
    if (connected) {
        g_link.savedTimingWait = g_DisplayTiming.timingWait;
        Debug_ResetNamesSent();
        return;
    }
    Profiler_SetRecording(false);
    // Restored only if pacing was switched off; otherwise the value saved at connection could
    // overwrite a setting the game has changed since.
    if (g_link.pacingOff) g_DisplayTiming.timingWait = g_link.savedTimingWait;
    g_link.pacingOff = false;
}

// The link's flag and g_StoppedByDebugger must agree, so pausing and resuming go through here.
void Debug_SetPaused(bool paused)
{
    g_link.paused = paused;
    g_StoppedByDebugger = paused;
}

void Debug_ConnectionClosed()
{
    // The bytecode gets its original words back before the pause is lifted and the game runs on.
    ClearBreakpoints();
    // A disarm holds for the tool that asked for it; the next tool's breakpoints arm.
    g_link.disarmed = false;
    Debug_SetPaused(false);
    Debug_SetConnected(false);
    Debug_ForgetSent();
}

void DebuggerDestroyIPSocket()
{
    OutputConsole->Output("DebuggerDestroyIPSocket %d\n", g_link.pingSocket);
    if (Socket_Entry(g_link.pingSocket)) Socket_DestroySlot(g_link.pingSocket);
    g_link.pingSocket = -1;
}

bool Debug_RestoreBreakpoints()
{
    // The result tells the caller whether there is an armed state to put back, as SetBreakpoints
    // uses it.
    if (!g_link.armed) return false;
    for (Breakpoint& b : g_link.breakpoints)
        if (b.address) std::memcpy(b.address, &b.saved, 4);
    g_link.armed = false;
    return true;
}

void Debug_ArmBreakpoints()
{
    if (g_link.armed || g_link.disarmed) return;
    const uint32_t word = DEBUG_BREAK_WORD;
    // Does not read the bytecode: it relies on saved having been filled when the record was made.
    for (Breakpoint& b : g_link.breakpoints)
        if (b.address) std::memcpy(b.address, &word, 4);
    g_link.armed = true;
}

void Debug_Service()
{
    if (!g_link.server) return;
    g_link.lastService = Clock_GetMicroseconds();
    // Code ran since the last service: what the tool was sent may be gone.
    if (!g_link.paused) Debug_ForgetSent();
    // Packets handled during the poll may set breakpoints or run expressions, and both need the
    // bytecode as it was loaded.
    Debug_RestoreBreakpoints();
    {
        NetworkScope scope;
        g_link.server->Poll();
    }
    if (!g_link.server) return;
    Debug_ArmBreakpoints();

    if (g_link.waitForDebugger && !g_link.paused) g_link.waitForDebugger = false;
    if (g_link.paused) {
        PickInstance();
        if (!g_link.paused) FrameTimes();
    } else {
        FrameTimes();
    }
    // Command 20 only sets a flag, as it is handled while the server's Poll is still running. The
    // server is deleted here, after the poll has returned and once the tool has disconnected.
    if (!g_link.connected && g_link.quitRequested) {
        OutputConsole->Output("Killing debug server\n");
        Debug_DestroyServer();
    }
}

void Debug_StartThread()
{
    // Without a tool, or with the thread already running, this does nothing, and Debug_StopThread
    // returns at once when there is no thread.
    if (!g_link.connected || g_thread) return;
    Profiler_SetPaused(true);
    // The last stop left this true; a new thread would otherwise quit after a single poll.
    g_threadQuit = false;
    int error = 0;
    g_thread = Host::Thread_Start(ThreadMain, nullptr, 1, &error);
}

void Debug_StopThread()
{
    if (!g_thread) return;
    Profiler_SetPaused(false);
    {
        // The lock ends with this block, before the join. Joining while holding it would deadlock,
        // as the thread must take the lock to see the flag.
        std::lock_guard<std::mutex> lock(g_termMutex);
        g_threadQuit = true;
    }
    Host::Thread_Join(g_thread);
    g_thread = nullptr;
}

// ---- packets ----

void ProcessDebugPacket(zbSocket* connection, IBuffer* reply, const uint8_t* packet, int32_t size)
{
    // The header is four words: the command is the last of them, in bytes 12 to 15, and the
    // payload starts at byte 16. A packet too short for a header is ignored without a reply.
    if (!packet || size < 16) return;
    DebugReader header(packet, size_t(size));
    header.U32();
    header.U32();
    header.U32();
    const uint32_t command = header.U32();
    DebugReader in(packet + 16, size_t(size) - 16);
    DebugWriter out(reply);
    reply->Seek(buffer_seek_start, 0);
    // Starts a reply with the magic word, a length of 0 that SendReply fills in, and the number of
    // the command answered.
    auto start = [&](uint32_t answered) {
        out.U32(kReplyMagic);
        out.U32(0);
        out.U32(answered);
    };

    switch (command) {
    case 1: case 7: case 8: case 10: case 11: case 12: case 13: case 16: case 17: case 18: case 19:
        start(command);
        if (command == 19) {
            // Command 19 bundles several read commands into one reply: a count, then each
            // command's number and its data. The count is reserved and patched afterwards, because
            // the batch may end early: if the third of five is refused, it reads 3, as that
            // command's number has already been written.
            const uint32_t n = in.Count(4);
            const int count = out.Reserve();
            uint32_t answered = 0;
            for (uint32_t i = 0; i < n && !in.Failed(); i++) {
                const int32_t sub = in.S32();
                out.U32(uint32_t(sub));
                answered++;
                if (!Debug_ReadCommand(sub, out, in)) break;
            }
            out.Patch(count, answered);
        } else {
            Debug_ReadCommand(int32_t(command), out, in);
        }
        SendReply(connection, reply);
        break;
    case 2:
        start(2);
        Debug_WriteGameStructure(out);
        SendReply(connection, reply);
        DebugConsole->Output("Debug_SendGameStructure: packet size %d\n", reply->m_position);
        break;
    case 3:
        Profiler_SetPaused(true);
        Debug_SetPaused(true);
        ForgetStop();
        break;
    case 4: Resume(); break;
    case 6:
        g_DebugStepMode = int32_t(in.U32());
        // Any mode outside -1 to 2 becomes -1, so the command then just lets the game run on.
        if (g_DebugStepMode < -1 || g_DebugStepMode > 2) g_DebugStepMode = -1;
        // Taken before the pause is lifted: the following instructions are compared with this
        // position.
        TakeStepPosition();
        Debug_SetPaused(false);
        break;
    case 9: SetBreakpoints(in); break;
    case 14:
        // The records stay and only their words leave the bytecode. Breakpoints sent later are
        // still stored, but not armed until the connection has closed.
        Debug_RestoreBreakpoints();
        g_link.disarmed = true;
        if (g_link.paused) Resume();
        break;
    case 15:
        start(15);
        out.U32(uint32_t(g_link.pickedInstance));
        SendReply(connection, reply);
        break;
    case 20:
        g_link.quitRequested = true;
        OutputConsole->Output("Got Debugger quit command\n");
        break;
    case 21:
        // This reply carries no command word after the length, so it does not use start().
        out.U32(kReplyMagic);
        out.U32(0);
        Debug_WriteExtendedStructure(out);
        SendReply(connection, reply);
        DebugConsole->Output("Debug_SendZBDebug: packet size %d\n", reply->m_position);
        break;
    default: OutputConsole->Output("ProcessDebugPacket called with unknown command %d\n", int32_t(command)); break;
    }
}

// ---- breaks and stepping ----

namespace {

// Keeps window messages and the server going while the bytecode stands still. True means a step
// was chosen; false means a resume, the end of the run or the loss of the server.
bool Debug_BreakLoop()
{
    g_link.breakRequest = false;
    Debug_SetPaused(true);
    for (;;) {
        PickInstance();
        g_link.lastService = Clock_GetMicroseconds();
        Runner_PumpMessages();
        if (g_link.server) {
            NetworkScope scope;
            g_link.server->Poll();
        }
        // Tested before the pause flag, because a step packet sets the mode and lifts the pause
        // together; in the other order it would be reported as a plain resume.
        if (g_DebugStepMode != -1) return true;
        if (!g_link.paused || !g_RunFlag || !g_link.server) return false;
        Host::System_SleepMilliseconds(1);
    }
}

bool StepStops(const VMExecFrame* frame, const uint8_t* at)
{
    if (g_link.breakRequest) return true;
    // Code without a source or line information cannot end a step; the step goes on until code
    // that has both is reached.
    if (g_DebugStepMode == -1 || !frame->source || !frame->lineInfo) return false;
    const int32_t line = LineOf(frame, int32_t(at - frame->code));
    // A step ends at a change of line or script, not at the next instruction, so a line made of
    // ten instructions is passed in one step.
    const bool moved = frame->source != g_link.stopSource || line != g_link.stopLine;
    if (!moved) return false;
    // With the last stop at depth 2, step into stops at any depth, step over passes through a call
    // at depth 3 and stops at 2 or less, and step out also needs a different source.
    switch (g_DebugStepMode) {
    case 0: return true;
    case 1: return DepthOf(frame) <= g_link.stopDepth;
    case 2: return DepthOf(frame) <= g_link.stopDepth && frame->source != g_link.stopSource;
    default: return false;
    }
}

} // namespace

uint32_t Debug_CheckInstruction(VMExecFrame* frame, const uint8_t* at, uint32_t word)
{
    const bool step = StepStops(frame, at);
    Breakpoint* breakpoint = word == DEBUG_BREAK_WORD ? FindBreakpoint(at) : nullptr;
    if (!step && !breakpoint) return word;
    const uint32_t original = breakpoint ? breakpoint->saved : word;
    if (step) {
        g_link.breakRequest = false;
        // The stop uses the step up. Debug_BreakLoop returns as soon as it sees a mode other than
        // -1, so after a step the old mode must be gone before it is entered.
        g_DebugStepMode = -1;
    }
    bool stop = true;
    // A step stops whatever the condition says. Without a step, the return above guarantees that
    // breakpoint is not null here.
    if (!step && g_Version2 && !breakpoint->condition.empty()) {
        // The evaluation may free the record's bytes (a disconnection): it works on a copy.
        const std::vector<uint8_t> condition = breakpoint->condition;
        ScriptValue result{};
        result.kind = VALUE_UNDEFINED;
        DebugReader in(condition.data(), condition.size());
        Debug_EvaluatePacket(&result, in);
        // A comparison ends as a bool, a count as an integer: each is read as its number.
        const uint32_t kind = ScriptValue_Kind(&result);
        const bool number = kind == VALUE_REAL || kind == VALUE_BOOL || kind == VALUE_INT32 || kind == VALUE_INT64;
        // A count of 1 stops, while 0 or 0.5 does not. An expression that fails leaves a text or
        // an undefined value, which is not a number, so the game runs on.
        const bool truth = number && ScriptValue_ToReal(&result) > 0.5;
        ScriptValue_Release(&result);
        stop = g_link.forcedBreak || truth;
        g_link.forcedBreak = false;
    }
    if (!stop) return original;
    Profiler_SetPaused(true);
    Debug_RestoreBreakpoints();
    // The stop position for the next step is where this break happened.
    g_link.stopSource = frame->source;
    g_link.stopLine = LineOf(frame, int32_t(at - frame->code));
    g_link.stopDepth = DepthOf(frame);
    if (g_link.server) Debug_BreakLoop();
    Debug_ArmBreakpoints();
    return original;
}

// ---- evaluation ----

void Debug_Evaluate(const uint8_t* code, uint32_t size, uint32_t localsCount, ScriptValue* result)
{
    // The old value is released, so the caller must pass an initialised one.
    ScriptValue_Release(result);
    result->kind = VALUE_UNSET;
    g_ErrorPending = false;
    // Inside bytecode the expression borrows the current frame's self, other and locals, which
    // lets a watch read the local variables of the stopped script.
    VMExecFrame* current = g_VMCurrentFrame;
    CInstance* self = current ? current->self : nullptr;
    CInstance* other = current ? current->other : nullptr;
    // Outside bytecode the expression runs on an instance of its own, in no room.
    std::unique_ptr<CInstance> placeholder;
    if (!current) {
        placeholder = std::make_unique<CInstance>(0u, 0, -1);
        self = other = placeholder.get();
    }
    CCode watch(-1, 0);
    watch.m_name = "watch";
    watch.m_code = new VMBuffer(size, localsCount, 0, code);
    watch.m_localsCount = localsCount;
    const int32_t savedStep = g_DebugStepMode;
    const bool savedCapture = g_ErrorCapture;
    // The expression runs in the same executor, so a step still in force could stop inside it and
    // start a break loop in the middle of the evaluation.
    g_DebugStepMode = -1;
    g_ErrorCapture = true;
    VM_ExecScript(&watch, self, other, result, current ? current->locals : nullptr, 0, nullptr, nullptr);
    g_ErrorCapture = savedCapture;
    g_DebugStepMode = savedStep;
    // Set back explicitly, so later steps and evaluations see the frame that was current before
    // the expression.
    g_VMCurrentFrame = current;
    const bool refused = VMBuffer_Refusal(watch.m_code) != nullptr;
    if (g_ErrorPending || JS_ExceptionPending() || refused) {
        // A thrown exception is taken and released here; left pending, it would reach the game's
        // own code.
        if (JS_ExceptionPending()) {
            ScriptValue thrown;
            JS_TakeException(&thrown);
            ScriptValue_Release(&thrown);
        }
        g_ErrorPending = false;
        ScriptValue_Release(result);
        ScriptValue_InitString(result, "Unable to evaluate");
    }
}

namespace {

// The patched copy's word at an offset, when the whole word lies inside the code.
bool PatchWord(std::vector<uint8_t>& code, int64_t offset, uint32_t mask, uint32_t value)
{
    // In 16 bytes of code offset 12 is the last that fits: 16 would pass the end, and 6 is not a
    // multiple of 4.
    if (offset < 0 || uint64_t(offset) + 4 > code.size() || (offset & 3)) return false;
    uint32_t word;
    std::memcpy(&word, code.data() + offset, 4);
    // Bits outside the mask survive, so a variable reference keeps what it holds besides the id.
    word = (word & ~mask) | (value & mask);
    std::memcpy(code.data() + offset, &word, 4);
    return true;
}

} // namespace

// Names in the packet are resolved to this run's ids and patched into a copy of the code. In
// order, the packet holds a name, the code, variable groups, function groups, strings and a last
// list of offsets to patch.
bool Debug_EvaluatePacket(ScriptValue* result, DebugReader& in)
{
    in.String(); // the expression's name
    const uint32_t codeSize = in.U32();
    const uint8_t* codeBytes = in.Bytes(codeSize);
    if (!codeBytes) return false;
    std::vector<uint8_t> code(codeBytes, codeBytes + codeSize);
    bool ok = true;

    for (uint32_t groups = in.Count(12), g = 0; g < groups && !in.Failed(); g++) {
        const std::string name = in.String();
        for (uint32_t m = in.Count(8), i = 0; i < m && !in.Failed(); i++) {
            const int32_t kind = in.S32();
            // The offset is that of the word before the reference: 8 patches the word at 12. In 32
            // bits, 0xFFFFFFFC plus 4 would wrap to 0 and pass the range check; in 64 bits it is
            // refused.
            const int64_t offset = int64_t(in.U32()) + 4;
            const int32_t id = Variable_FindIdForName(name.c_str(), kind);
            ok = PatchWord(code, offset, VM_REF_ID_MASK, uint32_t(id)) && ok;
        }
    }
    for (uint32_t groups = in.Count(8), g = 0; g < groups && !in.Failed(); g++) {
        const std::string name = in.String();
        int32_t index = -1;
        // An unknown function is patched in as -1; it does not fail the packet here.
        if (!Function_Find(name.c_str(), &index)) index = -1;
        // The offset is read inside the call, so PatchWord must stand before "&& ok". The other
        // way round, a failed patch would skip the later reads and the rest of the packet would be
        // read from the wrong place.
        for (uint32_t m = in.Count(4), i = 0; i < m && !in.Failed(); i++)
            ok = PatchWord(code, int64_t(in.U32()) + 4, 0xFFFFFFFFu, uint32_t(index)) && ok;
    }
    std::vector<std::string> strings;
    for (uint32_t s = in.Count(4), i = 0; i < s && !in.Failed(); i++) strings.push_back(in.String());
    // These offsets lie 4 bytes after the word to replace; the signed sum makes offset 0 into -4,
    // which PatchWord refuses.
    for (uint32_t k = in.Count(4), i = 0; i < k && !in.Failed(); i++)
        ok = PatchWord(code, int64_t(in.U32()) - 4, 0xFFFFFFFFu, 0xC0070000u) && ok;
    // Nothing runs unless the whole packet was read and each patch found its place.
    if (in.Failed() || !ok) {
        ScriptValue_Release(result);
        ScriptValue_InitString(result, "Unable to evaluate");
        return false;
    }

    // Built only once strings is complete, because growth of that vector may move short texts
    // stored inside the string objects. Both vectors must live until the evaluation ends.
    std::vector<const char*> table;
    for (const std::string& text : strings) table.push_back(text.c_str());
    const char* const* savedStrings = g_VMDebugStrings;
    const int32_t savedCount = g_VMDebugStringCount;
    g_VMDebugStrings = table.data();
    g_VMDebugStringCount = int32_t(table.size());
    Debug_Evaluate(code.data(), uint32_t(code.size()), uint32_t(Variable_LocalSlotCount()), result);
    // The table is local, so the global must not point to it after the return; restoring the saved
    // pair also serves an evaluation nested in another.
    g_VMDebugStrings = savedStrings;
    g_VMDebugStringCount = savedCount;
    // True means that the packet was readable and was run; an expression that failed still shows
    // as "Unable to evaluate" in the result.
    return true;
}
