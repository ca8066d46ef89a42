// The game harness: a run of the runtime driven through the program entry's pieces.
#include "support/GameHarness.h"
#include "Files/Base/Thread.h"

#include "Files/IO/Platform.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/Runner.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Variable/Variable.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Platform/MemoryManager.h"
#include "Host/Window/Headless/HeadlessWindow.h"
#include "Win32/Entry.h"
#include "Win32/MainWindow.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {
// Together with the process id, this gives each started harness in the process a folder of its
// own.
int g_harnessCount = 0;

Host::HeadlessWindow* Headless()
{
    // Null when there is no window or it is of another kind; KeyDown and KeyUp then do nothing.
    return dynamic_cast<Host::HeadlessWindow*>(Window_Get());
}

// Group loads run on a loader thread: a test frame first waits for those under way, so a
// load asked for in one frame is done by the next however busy the machine is.
void FinishAudioGroupLoads()
{
    // Stops at the first index without a group and leaves out index 0. Only a group in state 1
    // that has a loader is waited for.
    for (int32_t index = 1; CAudioGroup* group = g_AudioGroups.GetGroup(index); index++)
        if (group->state == 1 && group->loader) group->loader->WaitForExit();
}
} // namespace

GameHarness::GameHarness(Options options) : options_(std::move(options)) {}

GameHarness::~GameHarness() { End(); }

bool GameHarness::Start()
{
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() /
            ("qv_harness_" + std::to_string(getpid()) + "_" + std::to_string(g_harnessCount++));
    program_ = root_ / "program";
    saveRoot_ = root_ / "save";
    // An earlier process with the same id may have left a folder of this name.
    fs::remove_all(root_);
    fs::create_directories(program_);
    fs::create_directories(saveRoot_);
    // With an error code a failed copy makes Start return false instead of throwing.
    std::error_code copied;
    fs::copy_file(options_.dataFile, program_ / "data.win", copied);
    if (copied) return false;
    // The audio-group files go with the data file, numbered from 1 as they lie beside it.
    const fs::path folder = fs::absolute(options_.dataFile).parent_path();
    // The first missing number ends the search: with files 1, 2 and 4 beside the data file, only 1
    // and 2 are copied.
    for (int group = 1;; group++) {
        const std::string name = "audiogroup" + std::to_string(group) + ".dat";
        if (!fs::exists(folder / name)) break;
        if (!fs::copy_file(folder / name, program_ / name, copied)) return false;
    }
    for (const auto& [name, contents] : options_.files) {
        std::ofstream file(program_ / name, std::ios::binary);
        if (!(file << contents)) return false;
    }

    const char* xdg = std::getenv("XDG_DATA_HOME");
    hadXdg_ = xdg != nullptr;
    // A copy is kept, because the setenv below may invalidate the pointer that getenv returned.
    if (xdg) oldXdg_ = xdg;
    setenv("XDG_DATA_HOME", saveRoot_.c_str(), 1);
    setenv("QUORVANE_HEADLESS", "1", 1);
    // Steps flat out: the harness's caller decides when the next frame comes.
    setenv("QUORVANE_UNPACED", "1", 1);
    // The harness counts the frames itself.
    unsetenv("QUORVANE_FRAMES");
    // The clock and the compiled table are in place before Entry_Begin, so start-up already runs
    // on them.
    Host::System_SetClockBackEnd(&clock_);
    Code_SetCompiledCodeProvider(options_.provider);

    std::vector<std::string> args = {"quorvane", "-game", (program_ / "data.win").string()};
    args.insert(args.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once args is complete; a later push_back could move the strings and
    // leave them dangling.
    for (std::string& a : args) argv.push_back(a.data());
    Entry_Begin(int(argv.size()), argv.data());
    // Set before Entry_StartRun, so that End also calls Entry_EndRun for a run whose start failed.
    started_ = true;
    return Entry_StartRun() && !g_StartUpFailed;
}

bool GameHarness::Step(int frames)
{
    for (int i = 0; i < frames; i++) {
        FinishAudioGroupLoads();
        // The result is held back until the saves are released, so the files of the run's last
        // frame can be read too.
        const bool running = Entry_Frame();
        // A test reading the save folder itself finds the frame's saves there.
        File_ReleaseSaves();
        if (!running) return false;
    }
    return true;
}

int32_t GameHarness::End()
{
    // A later call, such as the destructor's after a test's own End, only returns the exit code.
    if (ended_) return g_ExitCode;
    ended_ = true;
    // The run ends while its clock and compiled table are still installed. The clock is a member
    // of the harness, so the host must let go of it before the harness is gone.
    if (started_) Entry_EndRun();
    Host::System_SetClockBackEnd(nullptr);
    Code_SetCompiledCodeProvider(nullptr);
    if (hadXdg_) setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    Platform_SetReportedSystem(0, -1);
    if (localeSet_ && hadLocale_) setenv("LC_ALL", oldLocale_.c_str(), 1);
    else if (localeSet_) unsetenv("LC_ALL");
    std::error_code ignored;
    // An empty root_ means that Start never ran. The error code keeps a failed removal from
    // throwing out of the destructor.
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    return g_ExitCode;
}

void GameHarness::SetSystemLocale(const std::string& locale)
{
    // Only the first call records the old value; a second would otherwise record the test's own
    // locale as the one to restore.
    if (!localeSet_) {
        const char* old = std::getenv("LC_ALL");
        hadLocale_ = old != nullptr;
        if (old) oldLocale_ = old;
        localeSet_ = true;
    }
    setenv("LC_ALL", locale.c_str(), 1);
}

void GameHarness::SetReportedSystem(double osType, double osDevice) { Platform_SetReportedSystem(osType, osDevice); }

void GameHarness::KeyDown(uint8_t vk)
{
    if (Host::HeadlessWindow* window = Headless()) window->InjectKey(vk, true);
}

void GameHarness::KeyUp(uint8_t vk)
{
    if (Host::HeadlessWindow* window = Headless()) window->InjectKey(vk, false);
}

TestValue GameHarness::Global(const std::string& name) const
{
    TestValue out;
    int32_t slot = Variable_FindGlobalName(name.c_str());
    // Slots are numbered from 0 but variable indexes for them begin at VARIABLE_SLOT_BASE, so slot
    // 3 is read as VARIABLE_SLOT_BASE + 3.
    if (slot >= 0 && g_pGlobal) Variable_GetByIndex(g_pGlobal, slot + VARIABLE_SLOT_BASE, ARRAY_NO_INDEX, &out);
    return out;
}

TestValue GameHarness::InstanceVariable(int32_t id, const std::string& name) const
{
    TestValue out;
    CInstance* instance = Instance_FindById(id);
    if (!instance) return out;
    // Built-in names are tried first and their index is used as it is; only other names go through
    // the slot table and need the base added.
    int32_t variable = Variable_BuiltIn_Find(name.c_str());
    if (variable < 0) {
        int32_t slot = Variable_LookupNameMap(name.c_str());
        if (slot < 0) return out;
        variable = slot + VARIABLE_SLOT_BASE;
    }
    Variable_GetByIndex(instance, variable, ARRAY_NO_INDEX, &out);
    return out;
}

std::vector<int32_t> GameHarness::Instances(const std::string& objectName) const
{
    std::vector<int32_t> ids;
    CObjectLM* object = Object_Get(Object_FindByName(objectName.c_str()));
    if (!object) return ids;
    // The object's list can also hold inactive instances, which are left out here.
    for (ObjectInstanceNode* node = object->m_instances.first; node; node = node->next)
        if (node->instance->IsActive()) ids.push_back(node->instance->m_id);
    return ids;
}

int32_t GameHarness::Room() const { return g_CurrentRoomIndex; }

std::vector<std::string> GameHarness::UnregisteredBuiltins() const
{
    std::vector<std::string> names;
    const CompiledCodeLink* link = Code_GetLink();
    // The table ends at an entry without a name. Without a link or a table the loop does not run
    // and the list is empty.
    for (const CompiledBuiltinId* b = link ? link->builtins : nullptr; b && b->name; b++)
        if (b->index < 0) names.push_back(b->name);
    return names;
}

std::vector<uint8_t> GameHarness::Screenshot(int* width, int* height) const
{
    int32_t w = 0, h = 0;
    GR_D3D_GetBackBufferSize(&w, &h);
    uint8_t* pixels = GR_D3D_ReadBackBuffer(0, 0, w, h);
    *width = pixels ? w : 0;
    *height = pixels ? h : 0;
    if (!pixels) return {};
    // Four bytes a pixel: 640 x 480 gives 1,228,800 bytes. The pixels are copied because the block
    // belongs to the memory manager and is freed next.
    std::vector<uint8_t> out(pixels, pixels + size_t(w) * size_t(h) * 4);
    Memory_Free(pixels);
    return out;
}
