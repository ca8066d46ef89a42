// Run-time errors: stack-trace frames, the raise entry, the report with its call stack,
// the error dialog and the last-error state.
#include "Files/Debug/Error.h"

#include "Files/Code/VM.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/IO/IO.h"
#include "Files/Object/Event.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/Runner.h"
#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Platform/MemoryManager.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns a raised run-time error into a report and carries out what follows from it. A raise
// formats its message, then hands it to the hook if one is set; otherwise
// Error_ReportWithCallStack joins the location, the message and the frames chained from
// g_pStackTraceHead into one text for Error_Show. That runs the dialog, writes the console, keeps
// the last error and, on an abort, asks the game to stop. Global flags steer the path:
// g_ErrorCapture ends a raise before its message is formatted, and g_ErrorAborting keeps later
// reports from being shown until Error_ResetState clears it.
StackTraceFrame* g_pStackTraceHead = nullptr;

bool g_ErrorCapture = false;
bool g_ErrorPending = false;
bool g_ErrorAborting = false;
bool g_ErrorShowDialog = true;
bool g_ErrorAllFatal = false;
bool g_ErrorBreakOnError = false;

namespace {
constexpr size_t kRaiseMessage = 1024;
constexpr size_t kLocation = 32768;

ErrorRaiseHook g_raiseHook = nullptr;
CountedString* g_lastError = nullptr;
bool g_errorOccurred = false;
int g_headless = -1; // -1: not said; QUORVANE_HEADLESS decides

const std::string kDashes(92, '-');
const std::string kHashes(92, '#');

// The decimal number that ends a name, or the fallback when it ends otherwise.
int32_t TrailingNumber(const char* name, int32_t fallback)
{
    // Walks back over the closing digits: "lum_Object_objPlayer_n_Step_2" gives 2, while a name
    // ending in a letter leaves begin equal to end and takes the fallback. The cast is needed
    // because isdigit is undefined for a negative char.
    size_t end = std::strlen(name);
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) begin--;
    if (begin == end) return fallback;
    return int32_t(std::strtol(name + begin, nullptr, 10));
}

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
    // the writing pass.
    va_list sized;
    va_copy(sized, args);
    int length = std::vsnprintf(nullptr, 0, format, sized);
    va_end(sized);
    if (length > 0) {
        size_t at = out.size();
        // vsnprintf also writes a terminating zero: appending 5 characters to 10 grows the string
        // to 16, and the last resize trims it to 15.
        out.resize(at + size_t(length) + 1);
        std::vsnprintf(&out[at], size_t(length) + 1, format, args);
        out.resize(at + size_t(length));
    }
    va_end(args);
}

// The location line of the report, cut at the location buffer's size.
std::string LocationText(const char* message, bool fatal, const ErrorLocation& where, int32_t action)
{
    const char* prefix = fatal ? "FATAL " : "";
    const char* objectName = where.objectName ? where.objectName : "";
    // Each case below writes through snprintf bounded by kLocation, so a long message is cut at
    // 32767 characters and still ends in a zero. The block is freed only after its text has been
    // copied into the string.
    char* buffer = static_cast<char*>(Memory_Alloc(kLocation, __FILE__, __LINE__, true));
    switch (where.eventType) {
    case -2:
        std::snprintf(buffer, kLocation, "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", prefix,
                      where.roomName ? where.roomName : "", message);
        break;
    case -1:
        // The shader's heading replaces the prefix.
        std::snprintf(buffer, kLocation, "%s%s\n\n\n%s\n",
                      where.fragmentStage ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                          : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                      where.shaderName ? where.shaderName : "", message);
        break;
    case 100000:
        std::snprintf(buffer, kLocation, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                      action, where.eventSubtype, where.timelineName ? where.timelineName : "", message);
        break;
    default: {
        // Copied into a string at once, because the name comes back in a shared buffer that the
        // next name lookup overwrites.
        std::string eventName = Event_GetName(where.eventType, where.eventSubtype);
        std::snprintf(buffer, kLocation, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix, action,
                      eventName.c_str(), objectName, message);
        break;
    }
    }
    std::string text = buffer;
    Memory_Free(buffer);
    return text;
}

// The modal dialog IDD_ERROR_CODE, on the host's message box with the dialog's buttons.
class ErrorForm {
public:
    enum : int { ID_ABORT = 3, ID_IGNORE = 4, ID_COPY = 1063, ID_CLEAR = 1064 };

    // Borrowed from Error_ShowDialog, which frees the block after Show returns.
    const char* m_text = nullptr; // forgotten by Clear
    bool m_allowIgnore = false;

    // Returns 1 for Abort and 0 for Ignore. The message box closes on every press, so the loop
    // opens it again after Copy, Clear or a plain close, until DialogProc gives a result of 0 or
    // more.
    int Show()
    {
        Host::System_SleepMilliseconds(100);
        Runner_PumpMessages();
        Host::System_SleepMilliseconds(100);
        Runner_PumpMessages();

        // A copy apart from m_text: Clear blanks what is displayed and drops the pointer, after
        // which Copy has nothing to put on the clipboard.
        std::string shown = m_text ? m_text : "";
        for (;;) {
            Host::DialogButton buttons[4];
            int count = 0;
            buttons[count++] = {ID_ABORT, "Abort"};
            if (m_allowIgnore) buttons[count++] = {ID_IGNORE, "Ignore"};
            buttons[count++] = {ID_COPY, "Copy"};
            buttons[count++] = {ID_CLEAR, "Clear"};
            int pressed = Host::Dialog_ButtonBox(shown.c_str(), "Code Error", buttons, count, Host::MB_ICONERROR);
            int result = DialogProc(pressed, &shown);
            if (result >= 0) return result;
        }
    }

private:
    // One command of the dialog: the result that ends it, or -1 to keep it open.
    int DialogProc(int command, std::string* shown)
    {
        switch (command) {
        case ID_ABORT: return 1;
        case ID_IGNORE: return m_allowIgnore ? 0 : -1;
        case ID_COPY:
            if (Host::IWindow* window = Host::Window_Host(); m_text && window) window->ClipboardSetText(m_text);
            return -1;
        case ID_CLEAR:
            m_text = nullptr;
            shown->assign(1, ' ');
            return -1;
        default: return -1; // closing the box by other means does nothing
        }
    }
};
} // namespace

void Error_SetRaiseHook(ErrorRaiseHook hook) { g_raiseHook = hook; }

namespace {
// The shader whose failure is being raised, if any: it takes the report's location.
struct ShaderRaised {
    // Non-null marks a shader raise in progress; Error_ReportWithCallStack tests it to override
    // the event's location.
    const char* name = nullptr;
    bool fragmentStage = false;
} g_shaderRaised;
} // namespace

namespace {
// The common tail of both raises. It can return, after the hook or after Game_End, so code
// following a raise must not count on the process having ended.
void RaiseFormatted(int32_t exitCode, const char* format, va_list args)
{
    char message[kRaiseMessage];
    std::vsnprintf(message, sizeof message, format ? format : "", args);
    if (g_raiseHook) {
        g_raiseHook(message);
        return;
    }
    Error_ReportWithCallStack(message, true);
    if (g_LaunchedByLauncher) {
        Game_End();
        return;
    }
    Runner_FatalExit(exitCode);
}
} // namespace

void Error_Raise(const char* format, ...)
{
    // Tested before the hook, so a captured raise reaches neither the hook nor the last error, and
    // its message is lost.
    if (g_ErrorCapture) {
        g_ErrorPending = true;
        return;
    }
    va_list args;
    va_start(args, format);
    RaiseFormatted(1, format, args);
    va_end(args);
}

void Error_RaiseShader(const char* shaderName, bool fragmentStage, const char* message)
{
    // Set only around the raise and cleared afterwards, since the raise may return and a later
    // ordinary error would otherwise be reported under this shader's name.
    g_shaderRaised = {shaderName, fragmentStage};
    Error_Raise("%s", message);
    g_shaderRaised = {};
}

void VM_Error(VMExecFrame* frame, const char* format, ...)
{
    // Set with or without capture, unlike in Error_Raise, which marks only captured errors.
    g_ErrorPending = true;
    // The executor stops at the end of the code: under capture, and also where a raise
    // hook returns instead of ending the program.
    if (frame) {
        frame->pc = frame->codeSize;
        frame->callDepth = 0;
    }
    if (g_ErrorCapture) return;
    va_list args;
    va_start(args, format);
    RaiseFormatted(-1, format, args);
    va_end(args);
}

void Error_ReportWithCallStack(const char* message, bool fatal)
{
    if (!message) message = "";
    // Set for every report, including one that the player may ignore.
    g_ExitCode = 1;

    ErrorLocation where;
    Event_DescribeLocation(&where);
    if (g_shaderRaised.name) {
        where.eventType = -1;
        where.shaderName = g_shaderRaised.name;
        where.fragmentStage = g_shaderRaised.fragmentStage;
    }
    // The index counts from 0 and the report from 1, so index 2 prints as action 3. For bytecode
    // whose name starts with "lum_Object", the number ending that name wins:
    // "lum_Object_objPlayer_n_Step_2" prints action 2.
    int32_t action = where.actionIndex + 1;
    ErrorBytecodeFrame frame;
    bool bytecode = VM_DescribeBytecodeFrame(&frame);
    if (bytecode && frame.hasCode && frame.codeName && std::strncmp(frame.codeName, "lum_Object", 10) == 0)
        action = TrailingNumber(frame.codeName, action);

    // Lists the innermost function first, following each frame to the one it was pushed on.
    std::string stack = kDashes + "\n";
    for (const StackTraceFrame* at = g_pStackTraceHead; at; at = at->previous) {
        const char* name = at->name ? at->name : "";
        if (at->line < 0) Appendf(stack, "called from - %s\n", name);
        else Appendf(stack, "called from - %s (line %d)\n", name, at->line);
    }

    std::string report = kHashes + "\n";
    report += LocationText(message, fatal, where, action);
    report += "\n";
    if (bytecode) {
        if (frame.hasCode)
            Appendf(report, " at %s (line %d) - %s\n", frame.codeName ? frame.codeName : "", frame.line,
                    frame.lineText ? frame.lineText : "");
        else
            Appendf(report, "at %s\n", frame.name ? frame.name : "");
    }
    report += kHashes + "\n";
    report += stack;

    if (!g_ErrorAborting) Error_Show(report.c_str(), fatal);
}

void Error_Show(const char* text, bool fatal)
{
    if (g_ErrorAborting) return;
    if (!text) text = "";
    // With g_ErrorAllFatal set, an ordinary error takes the fatal path too, and its dialog has no
    // Ignore button.
    bool abort = fatal || g_ErrorAllFatal;
    if (!Error_IsHeadless() && g_ErrorShowDialog) {
        // The answer is not read here: the abort is already decided and stands even when
        // Error_ShowDialog returns false because the debugger took the text.
        if (abort) Error_ShowDialog(text, false);
        else abort = Error_ShowDialog(text, true);
    }
    IO_Clear();

    // Stored under capture as well; capture silences only the console lines below.
    Error_SetLast(text);
    if (!g_ErrorCapture) {
        // An error that ends the game says so on standard error too.
        if (abort) Console_Fatal(OutputConsole, "ERROR!!! :: %s\n", text);
        else OutputConsole->Output("ERROR!!! :: %s\n", text);
    }
    g_errorOccurred = true;

    if (abort) {
        // The abort is a request: the flag, the room-change code and the quit message are left for
        // the run loop to act on, and this function returns to its caller.
        g_ErrorAborting = true;
        g_RoomChangeCode = ROOM_CHANGE_ABORT;
        Host::IWindow* window = Host::Window_Host();
        if (window && window->IsCreated()) window->PostQuitMessage(0);
    }
}

char* Error_DialogText(const char* text)
{
    if (!text) text = "";
    // Line breaks at most double, but a tab grows sevenfold, so text full of tabs can be cut: 60
    // tabs allow 376 bytes, while the 47-byte heading and 420 spaces need 467, and 375 are kept.
    size_t capacity = 2 * std::strlen(text) + 256;
    std::string out = "\r\n" + std::string(43, '_') + "\r\n";
    for (size_t i = 0; text[i]; i++) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A run of line-end characters is one break.
            out += "\r\n";
            while (text[i + 1] == '\r' || text[i + 1] == '\n') i++;
        } else if (c == '\t') {
            out += "       ";
        } else {
            out += c;
        }
    }
    if (out.size() >= capacity) out.resize(capacity - 1);
    char* block = static_cast<char*>(Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, true));
    std::memcpy(block, out.data(), out.size());
    return block;
}

bool Error_ShowDialog(const char* text, bool allowIgnore)
{
    char* shown = Error_DialogText(text);
    bool abort = false;
    // A debugger that takes the text replaces the form, and the result then counts as not
    // aborting.
    if (Debug_ShowError(shown)) {
        abort = false;
    } else {
        ErrorForm form;
        form.m_text = shown;
        form.m_allowIgnore = allowIgnore;
        abort = form.Show() == 1;
    }
    Memory_Free(shown);
    return abort;
}

// Borrowed: the next Error_SetLast or Error_ResetState releases the reference held here.
const CountedString* Error_GetLast() { return g_lastError; }

void Error_SetLast(const char* text)
{
    // Released only after the new string is made, so text pointing into the old one can still be
    // read while it is created.
    CountedString* replaced = g_lastError;
    g_lastError = CountedString_Create(text, text ? int32_t(std::strlen(text)) : 0);
    CountedString_Release(replaced);
}

bool Error_GetOccurred() { return g_errorOccurred; }
void Error_SetOccurred(bool occurred) { g_errorOccurred = occurred; }

void Error_SetHeadless(bool headless) { g_headless = headless ? 1 : 0; }

bool Error_IsHeadless()
{
    // The host is asked on each call until Error_SetHeadless stores a choice; an explicit false
    // then overrides the host as well.
    if (g_headless < 0) return Host::System_IsHeadless();
    return g_headless == 1;
}

void Error_ResetState()
{
    // The dialog and all-fatal options, the headless choice and the raise hook are left alone, so
    // they carry over into the next run.
    g_ErrorCapture = false;
    g_ErrorPending = false;
    g_ErrorAborting = false;
    g_errorOccurred = false;
    CountedString_Release(g_lastError);
    g_lastError = nullptr;
}
