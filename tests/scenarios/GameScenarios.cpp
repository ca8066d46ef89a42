// Game scenarios: the runtime started through the game harness, one scenario per process.
//   standin_links      the stand-in loads against the game's table; every object's name,
//                      depth and parent and every room's name read back from the file
//   small_game         a writer-made game with its own kit-written table: frames step,
//                      a global and an instance list its events wrote read back, and
//                      injected keys reach the window procedure
//   randomize_repeats  two runs on the fake clock draw the same numbers after randomize
// Usage: quorvane_game_scenarios NAME
#include "Files/Code/Code.h"
#include "Files/IO/IO.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Sound/Audio_Main.h"
#include "game/Game.h"
#include "game/kit/Kit.h"
#include "support/GameHarness.h"
#include "tools/datafile/DataFile.h"
#include "tools/gamelist/GameList.h"
#include "tools/standin/StandIn.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int g_failures = 0;

void Expect(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    g_failures++;
}

double RealOf(const ScriptValue& v) { return ScriptValue_Kind(&v) == VALUE_REAL ? v.real : -12345; }

// ---- the small game: its names, its events in the kit, its table ----

using kit::Value;

CompiledVariableName g_variables[] = {{"ticks", -1}, {"count", -1}, {"roll", -1}, {"born", -1}, {nullptr, 0}};
CompiledBuiltinId g_builtins[] = {{"randomize", -1}, {"irandom", -1}, {"not_a_builtin_yet", -1}, {nullptr, 0}};

template <class Scope>
struct Vars {
    static constexpr typename Scope::Member ticks{&g_variables[0]};
    static constexpr typename Scope::Member count{&g_variables[1]};
    static constexpr typename Scope::Member roll{&g_variables[2]};
    static constexpr typename Scope::Member born{&g_variables[3]};
};
constexpr Vars<kit::SelfScope> self{};
constexpr Vars<kit::GlobalScope> global{};
constexpr kit::Builtin randomize{&g_builtins[0]};
constexpr kit::Builtin irandom{&g_builtins[1]};

constexpr int32_t objCounter = 0;
constexpr int32_t objSpark = 1;

GAME_EVENT(objCounter, Create, 0)
{
    global.ticks = 0;
    self.count = 0;
    randomize();
    global.roll = irandom(1000000);
}

GAME_EVENT(objCounter, Step, 0)
{
    global.ticks += 1;
    self.count += 1;
    if (global.ticks == 3) {
        Instance_CreateAt(0, 0, objSpark);
        Instance_CreateAt(16, 0, objSpark);
    }
}

GAME_EVENT(objSpark, Create, 0) { self.born = global.ticks; }

const CompiledFunction kTable[] = {
    {"lum_Object_objCounter_Create_0", lum_Object_objCounter_Create_0},
    {"lum_Object_objCounter_Step_0", lum_Object_objCounter_Step_0},
    {"lum_Object_objSpark_Create_0", lum_Object_objSpark_Create_0},
};

void SmallProvider(CompiledCodeLink* link)
{
    link->globalCount = link->instanceCount = 4;
    link->variables = g_variables;
    link->builtins = g_builtins;
    link->functions = kTable;
    link->functionCount = 3;
}

std::string WriteSmallGame(const std::filesystem::path& folder)
{
    datafile::DataFile df;
    for (const CompiledFunction& f : kTable) {
        datafile::CodeEntry entry;
        entry.name = f.name;
        entry.bytecode = {0x00, 0x00, 0x02, 0x9D};
        df.code.push_back(entry);
    }
    datafile::Object counter;
    counter.name = "objCounter";
    counter.events = {{0, 0, 0}, {3, 0, 1}};
    datafile::Object spark;
    spark.name = "objSpark";
    spark.events = {{0, 0, 2}};
    df.objects = {counter, spark};
    datafile::Room room;
    room.name = "room0";
    room.speed = 60;
    datafile::RoomInstance placed;
    placed.object = objCounter;
    placed.id = 100001;
    room.instances.push_back(placed);
    df.rooms.push_back(room);
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    std::string path = (folder / "small.win").string();
    return df.WriteToFile(path) ? path : std::string();
}

// ---- scenarios ----

void StandInLinks()
{
    gamelist::GameList list;
    std::string errors;
    Expect(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors), "the game's lists read: " + errors);

    GameHarness harness({QV_STANDIN_PATH, Game_FillLink, {}});
    Expect(harness.Start(), "the stand-in starts against the game's table");
    Expect(Code_CompiledFunctionCount() == int32_t(list.code.size()), "the table has one function per code entry");

    Expect(Object_Count() == int32_t(list.objects.size()), "one object per entry of objects.list");
    for (size_t i = 0; i < list.objects.size(); i++) {
        const gamelist::Object& want = list.objects[i];
        CObjectLM* object = Object_Get(int32_t(i));
        if (!object) {
            Expect(false, "object " + std::to_string(i) + " is in the file");
            continue;
        }
        Expect(want.name == object->m_name, "object " + std::to_string(i) + " is " + want.name);
        Expect(want.depth == object->m_depth, want.name + " has depth " + std::to_string(want.depth));
        Expect(want.parentIndex == object->m_parentIndex, want.name + " has parent " + want.parent);
    }
    Expect(Room_GetCount() == int32_t(list.rooms.size()), "one room per entry of rooms.list");
    for (size_t i = 0; i < list.rooms.size(); i++)
        Expect(list.rooms[i] == Room_GetName(int32_t(i)), "room " + std::to_string(i) + " is " + list.rooms[i]);

    Expect(Audio_SoundExists(1) && Audio_SoundExists(standin::kLastSound) && !Audio_SoundExists(standin::kLastSound + 1),
           "every sound index the game names is in the file");
    Expect(Audio_PlaySound(193, 100, 1) > g_VoiceIdBase, "the surface music plays");

    Expect(harness.Step(60), "the stand-in runs 60 frames");
    Expect(harness.Room() == 0, "and stays in the start-up room while its code is placeholders");
    Expect(harness.Instances("objControlerN").size() == 1 && harness.Instances("objInitRm").size() == 1,
           "the start-up room holds the controller and objInitRm");
    std::vector<std::string> missing = harness.UnregisteredBuiltins();
    std::printf("%zu builtins the game names are not registered yet\n", missing.size());
    for (const std::string& name : missing) std::printf("  %s\n", name.c_str());
    Expect(harness.End() == 0, "the run ends with exit code 0");
}

void SmallGame()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_small_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteSmallGame(folder), SmallProvider, {}});
    Expect(harness.Start(), "the small game starts against its own table");

    Expect(harness.Step(5), "five frames run");
    Expect(RealOf(harness.Global("ticks")) == 5, "the Step event counted five ticks in a global");
    Expect(RealOf(harness.InstanceVariable(100001, "count")) == 5, "and five in the counter's own variable");
    std::vector<int32_t> sparks = harness.Instances("objSpark");
    Expect(sparks.size() == 2, "the third step created two sparks");
    for (int32_t id : sparks) Expect(RealOf(harness.InstanceVariable(id, "born")) == 3, "each born at tick 3");
    Expect(harness.UnregisteredBuiltins() == std::vector<std::string>{"not_a_builtin_yet"},
           "the harness names the builtin the runtime lacks");

    // A key message is taken by the pump after a frame, so the next step sees it.
    harness.KeyDown(0x41);
    harness.Step(2);
    bool held = IO_KeyDown(0x41);
    harness.KeyUp(0x41);
    harness.Step(2);
    Expect(held && !IO_KeyDown(0x41), "an injected key reaches the window procedure and the key state");

    int width = 0, height = 0;
    std::vector<uint8_t> shot = harness.Screenshot(&width, &height);
    Expect(width == 800 && height == 480 && shot.size() == size_t(800 * 480 * 4),
           "the last frame reads back at the window's size");
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

double Roll()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_roll_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteSmallGame(folder), SmallProvider, {}});
    Expect(harness.Start(), "the small game starts");
    harness.Step(1);
    double roll = RealOf(harness.Global("roll"));
    harness.End();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return roll;
}

void RandomizeRepeats()
{
    double first = Roll();
    double second = Roll();
    Expect(first >= 0 && first <= 1000000, "randomize and irandom gave a number");
    Expect(first == second, "randomize on the fake clock repeats: " + std::to_string(first) + " and " +
                                std::to_string(second));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_game_scenarios NAME\n");
        return 2;
    }
    std::string scenario = argv[1];
    if (scenario == "standin_links") StandInLinks();
    else if (scenario == "small_game") SmallGame();
    else if (scenario == "randomize_repeats") RandomizeRepeats();
    else {
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    return g_failures ? 1 : 0;
}
