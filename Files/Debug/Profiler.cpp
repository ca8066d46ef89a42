// The profiler's call tree, per-frame totals, text report and per-frame records.
#include "Files/Debug/Profiler.h"

#include "Files/Base/Clock.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Platform.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

bool g_ProfilingActive = false;

namespace {

const char* const kPassNames[] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
    "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame",
};
const char* const kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};

struct Node {
    uint32_t key;
    uint64_t calls = 0;
    uint64_t total = 0;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    int32_t frameTime = 0;
};

struct StackEntry {
    uint32_t kind, id;
    int32_t node;
    uint64_t start;
};

struct Profiler {
    bool started = false;
    bool recording = false;
    bool paused = false;
    bool inFrame = false;
    bool dumpToFile = false;
    bool collect = false;
    std::string path;
    int32_t interval = 0;
    int64_t lastDump = -1;
    int32_t frameCount = 0;
    uint64_t frameStart = 0;
    uint64_t totalFrame = 0;
    uint64_t totalStep = 0;
    uint64_t betweenFrames = 0;
    uint64_t beforeStep = 0;
    uint64_t stepTime = 0;
    uint64_t overhead = 0;
    int64_t lastOverhead = 0;
    int32_t current = 0;
    std::vector<Node> nodes;
    std::vector<StackEntry> stack;
    std::vector<int32_t> frames;
    std::map<int32_t, std::string> codeNames;
    bool codeNamesBuilt = false;
};
Profiler g_profiler;

uint64_t Now() { return uint64_t(Clock_GetMicroseconds()); }

void ResetTree()
{
    Profiler& p = g_profiler;
    p.nodes.assign(1, Node{0});
    p.nodes.reserve(128);
    p.current = 0;
    p.stack.clear();
}

std::string NameOf(uint32_t key)
{
    const uint32_t kind = key >> 28, id = key & 0x0FFFFFFF;
    if (kind == PROFILE_PASS) {
        const char* name = id < std::size(kPassNames) ? kPassNames[id] : "?";
        return std::string("[") + name + "]";
    }
    if (kind == PROFILE_CODE) {
        auto found = g_profiler.codeNames.find(int32_t(id));
        return found == g_profiler.codeNames.end() ? "<?>" : found->second;
    }
    if (int32_t(id) < Function_Count()) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t argumentCount = 0;
        Function_GetByIndex(int32_t(id), &name, &implementation, &argumentCount);
        if (name) return name;
    }
    return "<?>";
}

void Line(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(FILE* file, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(file, "%s\n", text);
}

} // namespace

void Profiler_Start(const char* dumpPath, int32_t interval)
{
    Profiler& p = g_profiler;
    p = Profiler();
    p.started = true;
    p.dumpToFile = dumpPath && *dumpPath;
    p.collect = !p.dumpToFile && !g_Version2;
    p.interval = interval;
    p.stack.reserve(10);
    ResetTree();
    g_ProfilingActive = false;
    if (p.collect) p.frames.reserve(32768);
    if (p.dumpToFile) {
        p.recording = true;
        const std::string given = dumpPath;
        if (given.find('/') == std::string::npos && given.find('\\') == std::string::npos) {
            char resolved[4096];
            p.path = File_ResolveSavePath(resolved, sizeof resolved, dumpPath) ? std::string(resolved) : given;
        } else {
            p.path = given;
        }
    }
}

bool Profiler_IsStarted() { return g_profiler.started; }

void Profiler_Begin(uint32_t kind, uint32_t id)
{
    Profiler& p = g_profiler;
    if (!p.started) return;
    const uint64_t entered = Now();
    const uint32_t key = kind << 28 | (id & 0x0FFFFFFF);
    int32_t last = -1, found = -1;
    for (int32_t child = p.nodes[size_t(p.current)].firstChild; child >= 0; child = p.nodes[size_t(child)].nextSibling) {
        if (p.nodes[size_t(child)].key == key) {
            found = child;
            break;
        }
        last = child;
    }
    if (found < 0) {
        if (p.nodes.size() == p.nodes.capacity()) p.nodes.reserve(p.nodes.capacity() * 2);
        found = int32_t(p.nodes.size());
        p.nodes.push_back(Node{key});
        if (last < 0) p.nodes[size_t(p.current)].firstChild = found;
        else p.nodes[size_t(last)].nextSibling = found;
    }
    p.current = found;
    const uint64_t now = Now();
    p.overhead += now - entered;
    p.stack.push_back({kind, id, found, now - p.overhead});
}

void Profiler_End()
{
    Profiler& p = g_profiler;
    if (!p.started || p.stack.empty()) return;
    const uint64_t now = Now();
    const StackEntry entry = p.stack.back();
    p.stack.pop_back();
    Node& node = p.nodes[size_t(entry.node)];
    node.calls++;
    const uint64_t elapsed = now - (entry.start + p.overhead);
    node.total += elapsed;
    node.frameTime += int32_t(elapsed);
    p.current = p.stack.empty() ? 0 : p.stack.back().node;
}

void Profiler_StartFrame()
{
    Profiler& p = g_profiler;
    if (!p.started || !p.recording || p.paused) {
        g_ProfilingActive = false;
        p.frameStart = 0;
        return;
    }
    g_ProfilingActive = true;
    p.inFrame = true;
    p.lastOverhead = int64_t(p.overhead);
    p.overhead = 0;
    p.stack.clear();
    p.current = 0;
    const uint64_t now = Now();
    if (p.frameStart) p.betweenFrames += now - p.frameStart;
    p.frameStart = now;
}

int64_t Profiler_FrameOverhead() { return g_ProfilingActive ? g_profiler.lastOverhead : 0; }

void Profiler_BeforeStep()
{
    if (!g_ProfilingActive) return;
    g_profiler.beforeStep = Now() - g_profiler.frameStart;
    Profiler_Begin(PROFILE_PASS, PROFILE_DO_A_STEP);
}

void Profiler_AfterStep()
{
    if (!g_ProfilingActive) return;
    Profiler& p = g_profiler;
    Profiler_End();
    const uint64_t now = Now();
    p.stepTime = now - p.frameStart - p.overhead - p.beforeStep;
    p.totalStep += p.stepTime;
}

void Profiler_EndFrame()
{
    Profiler& p = g_profiler;
    p.inFrame = false;
    if (!g_ProfilingActive) return;
    p.frameCount++;
    const uint64_t now = Now();
    const uint64_t frameTime = now - p.frameStart - p.overhead;
    p.totalFrame += frameTime;
    if (p.collect) {
        p.frames.push_back(int32_t(frameTime));
        p.frames.push_back(int32_t(p.stepTime));
        p.frames.push_back(int32_t(p.nodes.size()));
        if (p.nodes.size() > 1) {
            for (Node& node : p.nodes) {
                p.frames.push_back(int32_t((node.key & 0x0FFFFFFF) + 100000 * (node.key >> 28)));
                p.frames.push_back(node.frameTime);
                node.frameTime = 0;
                p.frames.push_back(int32_t(uint32_t(node.nextSibling) << 16 | (uint32_t(node.firstChild) & 0xFFFF)));
            }
        }
    }
    if (p.dumpToFile && p.interval > 0) {
        if (p.lastDump < 0) {
            p.lastDump = int64_t(now);
        } else if (int64_t(now) - p.lastDump >= int64_t(p.interval) * 1000000) {
            Profiler_Dump();
            p.lastDump = int64_t(now);
        }
    }
}

void Profiler_SetRecording(bool on)
{
    g_profiler.recording = on;
    if (!on) g_ProfilingActive = false;
}

void Profiler_SetPaused(bool on)
{
    g_profiler.paused = on;
    if (on) g_ProfilingActive = false;
}

void Profiler_Dump()
{
    Profiler& p = g_profiler;
    if (!p.started || p.path.empty()) return;
    FILE* file = std::fopen(p.path.c_str(), "w");
    if (!file) {
        DebugConsole->Output("Dumping profile data to %s\n", p.path.c_str());
        DebugConsole->Output("...FAILED to open file\n");
        return;
    }
    DebugConsole->Output("Dumping profile data to %s\n", p.path.c_str());
    if (!p.codeNamesBuilt) {
        for (CCode* code = Code_ListHead(); code; code = code->m_next)
            if (code->m_name) p.codeNames[code->m_index] = code->m_name;
        p.codeNamesBuilt = true;
    }
    struct Merged {
        uint32_t key;
        uint64_t calls, total;
    };
    std::vector<Merged> merged;
    std::map<uint32_t, size_t> at;
    for (size_t i = 1; i < p.nodes.size(); i++) {
        const Node& node = p.nodes[i];
        auto [slot, added] = at.emplace(node.key, merged.size());
        if (added) merged.push_back({node.key, 0, 0});
        merged[slot->second].calls += node.calls;
        merged[slot->second].total += node.total;
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) { return a.total > b.total; });

    // The platform os_type reports, as the rest of the runtime names it.
    const double platform = Platform_GetOSType();
    const double frames = p.frameCount ? double(p.frameCount) : 1.0;
    Line(file, "%s (%s)", g_DataFilePath.c_str(),
         platform >= 0 && platform < double(std::size(kPlatformNames)) ? kPlatformNames[size_t(platform)] : "?");
    Line(file, "%-30s %d", "Frame Count:", p.frameCount);
    Line(file, "%-30s %d", "Frame total ms:", int32_t(p.totalFrame / 1000));
    Line(file, "%-30s %.2f", "Average frame time(ms):", double(p.totalFrame) / frames / 1000.0);
    Line(file, "%-30s %.2f", "Average step time(ms):", double(p.totalStep) / frames / 1000.0);
    Line(file, "%s", "");
    Line(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Merged& m : merged) {
        const double perCall = m.calls ? double(m.total) / double(m.calls) / 1000.0 : 0.0;
        Line(file, "%-50s %-12.3f %-12.3f %.3f", NameOf(m.key).c_str(), double(m.total) / frames / 1000.0, perCall,
             double(m.calls) / frames);
    }
    std::fclose(file);
}

void Profiler_DumpAtExit()
{
    if (g_profiler.started && g_profiler.dumpToFile) Profiler_Dump();
}

void Profiler_WriteFrameData(IBuffer* buffer)
{
    Profiler& p = g_profiler;
    auto put = [buffer](int type, double number) {
        ScriptValue value{};
        value.kind = VALUE_REAL;
        value.real = number;
        buffer->Write(type, &value);
    };
    if (p.inFrame || p.frameCount == 0) {
        put(buffer_s32, 0);
        return;
    }
    put(buffer_s32, p.frameCount);
    put(buffer_f32, double(p.totalFrame));
    put(buffer_f32, double(p.totalStep));
    put(buffer_f32, double(p.betweenFrames));
    put(buffer_s32, double(p.nodes.size()));
    if (p.nodes.size() > 1) {
        for (const Node& node : p.nodes) {
            put(buffer_u32, double((node.key & 0x0FFFFFFF) + 100000u * (node.key >> 28)));
            put(buffer_u32, double(uint32_t(node.calls)));
            put(buffer_u32, double(uint32_t(node.total)));
            put(buffer_s32, node.firstChild);
            put(buffer_s32, node.nextSibling);
        }
    }
    if (p.collect) {
        put(buffer_u32, 1);
        buffer->WriteBlock(p.frames.data(), 4, int(p.frames.size()));
        p.frames.clear();
    } else {
        put(buffer_u32, 0);
    }
    p.frameCount = 0;
    p.totalFrame = p.totalStep = p.betweenFrames = 0;
    ResetTree();
}

void Profiler_Stop()
{
    g_profiler = Profiler();
    g_ProfilingActive = false;
}
