// The three static consoles and the in-memory error-report console; also defines what
// Platform/Console.h declares. The error report keeps its text on the plain heap: no message
// allocates through the memory manager, which writes its own here and may be what failed.
#include "Files/Debug/Console.h"

#include "Platform/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Formats messages and sends them to standard output, a log file, standard error and a forward
// function, as file-wide switches direct. Output and Console_Fatal both hand their arguments to
// the console's VOutput. The TConsole objects share the switches, which the Console_Set functions
// change and Console_Reset clears, while TErrStreamConsole ignores them and gathers its text in a
// growing heap buffer.
constexpr size_t kLineBuffer = 4096;
constexpr uint32_t kErrStreamCapacity = 102400;
constexpr size_t kErrStreamScratch = 16384;

TConsole g_debugConsole(true);
TConsole g_outputConsole(false);
TConsole g_startupConsole(true);
DummyConsole g_silentStartup;

std::string g_outputFile;
std::string g_debugOutputFile;
bool g_outputFileOn = false;
bool g_debugOutputFileOn = false;
bool g_systemDebugOutput = false;
bool g_version2 = false;
void (*g_forward)(const char*) = nullptr;

// Opened and closed for every message, so a log survives a crash up to its last line.
void AppendToFile(const std::string& name, const char* text)
{
    // The mode creates a missing file and adds to the end of an existing one. If the open fails,
    // the message is dropped for this file only.
    FILE* file = std::fopen(name.c_str(), "a+");
    if (!file) return;
    std::fputs(text, file);
    std::fclose(file);
}

// CR LF and LF CR each become one LF; a lone CR stays.
void FoldLineEnds(const char* in, char* out, size_t capacity)
{
    size_t n = 0;
    // One place is kept for the terminator. Pairs are taken from left to right: CR LF CR LF gives
    // two LFs, and LF CR LF also gives two.
    for (size_t i = 0; in[i] && n + 1 < capacity; i++) {
        char c = in[i];
        char next = in[i + 1];
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
            out[n++] = '\n';
            i++;
        } else {
            out[n++] = c;
        }
    }
    out[n] = '\0';
}
} // namespace

tagIConsole* DebugConsole = &g_debugConsole;
tagIConsole* OutputConsole = &g_outputConsole;
tagIConsole* StartupConsole = &g_silentStartup;

void tagIConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VOutput(format, args);
    va_end(args);
}

void TConsole::VOutput(const char* format, va_list args)
{
    if (!format) return;
    if (!g_version2) {
        va_list direct;
        // Printing uses up an argument list, and the same arguments are needed again for the
        // buffer below.
        va_copy(direct, args);
        std::vfprintf(stdout, format, direct);
        va_end(direct);
    }

    char text[kLineBuffer];
    // Text beyond 4095 characters is cut here. A message of 5000 reaches standard output whole
    // when g_version2 is off, but the other targets get the first 4095.
    std::vsnprintf(text, sizeof text, format, args);

    if (g_forward) g_forward(text);
    if (g_systemDebugOutput) std::fputs(text, stderr);
    // Each message goes to at most one log: m_debugFile picks which, and that log's switch must be
    // on.
    if (m_debugFile && g_debugOutputFileOn) AppendToFile(g_debugOutputFile, text);
    if (!m_debugFile && g_outputFileOn) AppendToFile(g_outputFile, text);

    if (g_version2) {
        char folded[kLineBuffer];
        // Only standard output gets folded line ends; the logs and the forward function have
        // already had the text unchanged.
        FoldLineEnds(text, folded, sizeof folded);
        std::fputs(folded, stdout);
    }
    std::fflush(stdout);
}

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(kErrStreamCapacity), m_text(static_cast<char*>(std::calloc(kErrStreamCapacity, 1)))
{
    // The zeroed buffer is an empty string from the start, which the strlen in VOutput relies on.
    if (!m_text) Memory_OutOfMemory(kErrStreamCapacity);
}

TErrStreamConsole::~TErrStreamConsole() { std::free(m_text); }

void TErrStreamConsole::VOutput(const char* format, va_list args)
{
    static char scratch[kErrStreamScratch];
    if (!format) return;
    std::vsnprintf(scratch, sizeof scratch, format, args);
    size_t used = std::strlen(m_text);
    size_t piece = std::strlen(scratch);
    // With 102000 characters used and 500 to add, 102502 reaches the capacity of 102400, so it
    // grows by 500 + 1024 to 103924.
    if (used + piece + 2 >= m_capacity) {
        m_capacity += uint32_t(piece) + 1024;
        char* grown = static_cast<char*>(std::realloc(m_text, m_capacity));
        if (!grown) Memory_OutOfMemory(m_capacity);
        m_text = grown;
    }
    // The extra byte is the terminator, which lets the next call find the end of the text.
    std::memcpy(m_text + used, scratch, piece + 1);
}

void Console_Fatal(tagIConsole* console, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Copied before VOutput consumes the arguments, so that standard error can format the whole
    // message again.
    va_copy(copy, args);
    console->VOutput(format, args);
    // The system debug output is standard error already.
    if (!g_systemDebugOutput) {
        std::vfprintf(stderr, format, copy);
        std::fflush(stderr);
    }
    va_end(copy);
    va_end(args);
}

void Console_SetOutputFile(const char* fileName)
{
    g_outputFile = fileName ? fileName : "";
    // Only null turns the file off. The name is kept apart from the switch because a std::string
    // cannot be built from null.
    g_outputFileOn = fileName != nullptr;
}

void Console_SetDebugOutputFile(const char* fileName)
{
    g_debugOutputFile = fileName ? fileName : "";
    g_debugOutputFileOn = fileName != nullptr;
    // Startup messages are silent unless a debug output file is set. The cast gives both branches
    // one pointer type.
    StartupConsole = fileName ? static_cast<tagIConsole*>(&g_startupConsole) : &g_silentStartup;
}

void Console_Reset()
{
    Console_SetOutputFile(nullptr);
    // Going through the setter also puts StartupConsole back to the silent console.
    Console_SetDebugOutputFile(nullptr);
    g_systemDebugOutput = false;
    g_version2 = false;
    g_forward = nullptr;
}

void Console_SetSystemDebugOutput(bool on) { g_systemDebugOutput = on; }
void Console_SetVersion2(bool version2) { g_version2 = version2; }
void Console_SetForward(void (*forward)(const char*)) { g_forward = forward; }
