// Game scenarios: the runtime started through the game harness, one scenario per process.
//   standin_links      the stand-in loads against the game's table; every object's name,
//                      depth and parent and every room's name read back from the file
//   small_game         a writer-made game with its own kit-written table: frames step,
//                      a global and an instance list its events wrote read back, and
//                      injected keys reach the window procedure
//   action_game        the writer's action game, whose events call the legacy actions
//                      from bytecode, runs 60 frames: an instance sent to a point stops
//                      there, one made in motion has moved at its speed, the text shows
//   legacy_3d          the writer's legacy 3D game (no version-2 flag) draws its
//                      textured block in 3D mode: the frame shows it where the
//                      orthographic projection puts it
//   randomize_repeats  two runs on the fake clock draw the same numbers after randomize
//   layers             a version-2 Create event builds a layer with sprite, tile and
//                      tilemap elements, moves its instance there and deactivates the
//                      layer's instances; after the flush the builtins read it all back
//   legacy_tiles       a layer-less room whose Create event edits the room's legacy
//                      tiles with tile_add and the tile-layer builtins
//   splash_to_surface  the stand-in from its start: the six splash pages, each for its
//                      steps, then the surface room 13, whose ground the last frame shows
//   network_listener   a writer-made bytecode game with the network listener object: a
//                      server and a client of the program meet over 127.0.0.1 and the
//                      connect and data events reach the listener's bytecode in the frame
//   standin_draws      the stand-in with the game's table, its start-up room given layers
//                      of the stand-in's own sprites and wall tiles and no controller,
//                      splash or creation code, run headless with QUORVANE_SCREENSHOT: the
//                      frame written at the end shows them
// Usage: quorvane_game_scenarios NAME
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Image.h"
#include "Files/IO/IO.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbSocket.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Host/Gpu/Gpu.h"
#include "game/Game.h"
#include "game/kit/Kit.h"
#include "support/GameHarness.h"
#include "tools/datafile/DataFile.h"
#include "tools/gamelist/GameList.h"
#include "tools/standin/StandIn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Runs one named scenario of the runtime per process and reports through the exit code. A scenario
// picks or writes a data file, gives it to a GameHarness with a provider of compiled functions, or
// null for bytecode, then calls Start, Step and End and compares what the game left behind. The
// kit games here share their name tables with the runtime: the events reach variables and builtins
// through slots of the same arrays that the providers hand over. Frames saved as PNG are read
// after End, and scenarios that need GL ES leave with 77 when it is absent.
int g_failures = 0;

// A failed check is counted and the scenario goes on, so code after it that would use a missing
// object or element needs a guard of its own.
void Expect(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    g_failures++;
}

// -12345 stands for a value that is not real; no check here expects that number, so a missing or
// mistyped value fails its comparison.
double RealOf(const ScriptValue& v) { return ScriptValue_Kind(&v) == VALUE_REAL ? v.real : -12345; }

// ---- the small game: its names, its events in the kit, its table ----

using kit::Value;

// Vars binds its members to these slots by position: ticks 0, count 1, roll 2, born 3. A new name
// goes before the closing null entry, and the count of 4 in SmallProvider has to grow with it.
CompiledVariableName g_variables[] = {{"ticks", -1}, {"count", -1}, {"roll", -1}, {"born", -1}, {nullptr, 0}};
// The third name is one the runtime must not have: SmallGame expects it back as the single
// unregistered builtin. No event calls it.
CompiledBuiltinId g_builtins[] = {{"randomize", -1}, {"irandom", -1}, {"not_a_builtin_yet", -1}, {nullptr, 0}};

// One member list serves both scopes. self.count and global.ticks differ in the Scope type that
// does the access, while the name slots behind them are the same.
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

// These indices must match the order in which WriteSmallGame puts the objects into the file:
// counter first, then spark.
constexpr int32_t objCounter = 0;
constexpr int32_t objSpark = 1;

GAME_EVENT(objCounter, Create, 0)
{
    global.ticks = 0;
    self.count = 0;
    // Seeding comes before the draw, so roll depends on the clock's value; RandomizeRepeats
    // compares that number over two runs.
    randomize();
    global.roll = irandom(1000000);
}

GAME_EVENT(objCounter, Step, 0)
{
    global.ticks += 1;
    self.count += 1;
    // The count goes up before this test, so the sparks are made in the step that takes ticks from
    // 2 to 3 and their Create event reads 3. The equality holds in one step, so there are two
    // sparks in all and not two per frame.
    if (global.ticks == 3) {
        Instance_CreateAt(0, 0, objSpark);
        Instance_CreateAt(16, 0, objSpark);
    }
}

GAME_EVENT(objSpark, Create, 0) { self.born = global.ticks; }

// The names tie a function to its code entry. WriteSmallGame makes the entries from this table in
// the same order, and the events refer to them by position: 0, 1 and 2.
const CompiledFunction kTable[] = {
    {"lum_Object_objCounter_Create_0", lum_Object_objCounter_Create_0},
    {"lum_Object_objCounter_Step_0", lum_Object_objCounter_Step_0},
    {"lum_Object_objSpark_Create_0", lum_Object_objSpark_Create_0},
};

void SmallProvider(CompiledCodeLink* link)
{
    // Four names without the closing null entry; globals and instance variables use the same
    // table, so both counts are equal.
    link->globalCount = link->instanceCount = 4;
    link->variables = g_variables;
    link->builtins = g_builtins;
    link->functions = kTable;
    // Must equal the number of rows in kTable.
    link->functionCount = 3;
}

std::string WriteSmallGame(const std::filesystem::path& folder)
{
    datafile::DataFile df;
    for (const CompiledFunction& f : kTable) {
        datafile::CodeEntry entry;
        entry.name = f.name;
        // Every entry gets the same four bytes; the events' work is done by the function of the
        // same name in kTable.
        entry.bytecode = {0x00, 0x00, 0x02, 0x9D};
        df.code.push_back(entry);
    }
    datafile::Object counter;
    counter.name = "objCounter";
    // Each triple is event type, subtype and code entry: type 0 runs entry 0, the Create function,
    // and type 3 runs entry 1, the Step function.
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
    // SmallGame reads the counter's own variable by this id.
    placed.id = 100001;
    room.instances.push_back(placed);
    df.rooms.push_back(room);
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    std::string path = (folder / "small.win").string();
    // An empty path stands for a failed write.
    return df.WriteToFile(path) ? path : std::string();
}

// ---- the layer games: one object whose Create event works through the builtins ----

CompiledVariableName g_layerVariables[] = {{"made", -1}, {"sprite", -1}, {"tile", -1}, {"map", -1},
                                           {"a", -1},    {"b", -1},      {"c", -1},    {nullptr, 0}};
// The kit::Builtin constants below refer to these rows by number, 0 to 10, so a row put in the
// middle would shift each later one to the wrong builtin.
CompiledBuiltinId g_layerBuiltins[] = {
    {"layer_create", -1},      {"layer_sprite_create", -1},   {"layer_tile_create", -1},
    {"layer_tilemap_create", -1}, {"layer_add_instance", -1}, {"instance_deactivate_layer", -1},
    {"tilemap_set", -1},       {"tile_add", -1},              {"tile_layer_shift", -1},
    {"tile_layer_hide", -1},   {"tile_layer_delete_at", -1},  {nullptr, 0}};

struct LayerGlobals {
    static constexpr kit::GlobalScope::Member made{&g_layerVariables[0]};
    static constexpr kit::GlobalScope::Member sprite{&g_layerVariables[1]};
    static constexpr kit::GlobalScope::Member tile{&g_layerVariables[2]};
    static constexpr kit::GlobalScope::Member map{&g_layerVariables[3]};
    static constexpr kit::GlobalScope::Member a{&g_layerVariables[4]};
    static constexpr kit::GlobalScope::Member b{&g_layerVariables[5]};
    static constexpr kit::GlobalScope::Member c{&g_layerVariables[6]};
};
constexpr LayerGlobals layerGlobal{};
constexpr kit::Builtin layer_create{&g_layerBuiltins[0]};
constexpr kit::Builtin layer_sprite_create{&g_layerBuiltins[1]};
constexpr kit::Builtin layer_tile_create{&g_layerBuiltins[2]};
constexpr kit::Builtin layer_tilemap_create{&g_layerBuiltins[3]};
constexpr kit::Builtin layer_add_instance{&g_layerBuiltins[4]};
constexpr kit::Builtin instance_deactivate_layer{&g_layerBuiltins[5]};
constexpr kit::Builtin tilemap_set{&g_layerBuiltins[6]};
constexpr kit::Builtin tile_add{&g_layerBuiltins[7]};
constexpr kit::Builtin tile_layer_shift{&g_layerBuiltins[8]};
constexpr kit::Builtin tile_layer_hide{&g_layerBuiltins[9]};
constexpr kit::Builtin tile_layer_delete_at{&g_layerBuiltins[10]};

constexpr int32_t objLayered = 0;
constexpr int32_t kLayeredId = 100001;

GAME_EVENT(objLayered, Create, 0)
{
    // One event serves both layer games; the data file's major version, chosen in WriteLayerGame,
    // decides which half runs.
    if (g_Version2) {
        // The layer comes first, because the calls below need its id. The results go into globals
        // so that the scenario can read them after the frame.
        layerGlobal.made = layer_create(50, "Made");
        layerGlobal.sprite = layer_sprite_create(layerGlobal.made, 10, 20, 0);
        layerGlobal.tile = layer_tile_create(layerGlobal.made, 1, 2, 0, 16, 32, 8, 8);
        layerGlobal.map = layer_tilemap_create(layerGlobal.made, 0, 0, 0, 4, 3);
        // The value 7 comes first, then column 3 and row 2, the last cell of the map of 4 by 3.
        tilemap_set(layerGlobal.map, 7, 3, 2);
        // The instance has to be on the new layer before that layer's instances are deactivated;
        // the other way round it would stay active.
        layer_add_instance(layerGlobal.made, kLayeredId);
        instance_deactivate_layer(layerGlobal.made);
        return;
    }
    // Tiles a and b start at x 0 and 32 on depth 100, c at 0 on depth 200, so that shifting one
    // depth and hiding the other can be told apart.
    layerGlobal.a = tile_add(0, 0, 0, 16, 16, 0, 0, 100);
    layerGlobal.b = tile_add(0, 0, 0, 16, 16, 32, 0, 100);
    layerGlobal.c = tile_add(0, 0, 0, 16, 16, 0, 0, 200);
    // Moves whatever lies at depth 100: a from 0 to 10, b from 32 to 42 and the data file's own
    // tile from 4 to 14.
    tile_layer_shift(100, 10, 0);
    tile_layer_hide(200);
    // After the shift b covers x 42 to 58 and so holds the point (45, 5); a covers 10 to 26 and is
    // left alone.
    tile_layer_delete_at(100, 45, 5);
}

const CompiledFunction kLayerTable[] = {{"lum_Object_objLayered_Create_0", lum_Object_objLayered_Create_0}};

void LayerProvider(CompiledCodeLink* link)
{
    // Seven names, a closing null entry not counted; functionCount below is likewise the length of
    // kLayerTable.
    link->globalCount = link->instanceCount = 7;
    link->variables = g_layerVariables;
    link->builtins = g_layerBuiltins;
    link->functions = kLayerTable;
    link->functionCount = 1;
}

// One room with the object's instance: on an instance layer with version-2 data, beside
// a legacy tile from the room data without.
std::string WriteLayerGame(const std::filesystem::path& folder, bool version2)
{
    datafile::DataFile df;
    df.header.majorVersion = version2 ? 2 : 1;
    datafile::CodeEntry entry;
    entry.name = kLayerTable[0].name;
    entry.bytecode = {0x00, 0x00, 0x02, 0x9D};
    df.code.push_back(entry);
    datafile::Object layered;
    layered.name = "objLayered";
    layered.events = {{0, 0, 0}};
    df.objects = {layered};
    datafile::Room room;
    datafile::RoomInstance placed;
    placed.object = objLayered;
    placed.id = kLayeredId;
    room.instances.push_back(placed);
    if (version2) {
        datafile::RoomLayer instances;
        instances.name = "Instances";
        instances.id = 1;
        // The layer lists its instance by id, which must be that of the RoomInstance above. Layers
        // later checks that layer 1 has lost it.
        instances.instances = {kLayeredId};
        room.layers.push_back(instances);
    } else {
        room.entryVersion = 1;
        datafile::RoomTile tile;
        tile.x = 4;
        // The same depth as tiles a and b, so tile_layer_shift has to carry this tile along with
        // the added ones.
        tile.depth = 100;
        tile.id = 10000001;
        room.tiles.push_back(tile);
        // The tile set the tiles cut from.
        datafile::Background tileset;
        tileset.name = "bgTiles";
        df.backgrounds = {tileset};
        // This insert runs before that of ROOM below, so in the file with a tile set position 6 is
        // counted with BGND already in the list.
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "BGND");
    }
    df.rooms.push_back(room);
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    // Equals the id of the room's tile; tiles added at run time are numbered on from it, starting
    // with 10000002.
    df.header.lastTileId = 10000001;
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    std::string path = (folder / "layers.win").string();
    return df.WriteToFile(path) ? path : std::string();
}

// The numbers of a builtin's result, called by name as compiled code calls it with no
// instance: one for a number, the elements for an array.
std::vector<double> CallByName(const char* name, std::vector<double> numbers)
{
    int32_t index = -1;
    // An unknown name gives one element, the same -12345 that RealOf uses, so CallReal passes it
    // on as a failed value.
    if (!Function_Find(name, &index)) return {-12345};
    // Sized once and never grown: the pointers collected in the loop lead into this vector and
    // would dangle if it reallocated.
    std::vector<ScriptValue> args(numbers.size());
    std::vector<ScriptValue*> pointers;
    for (size_t i = 0; i < numbers.size(); i++) {
        args[i] = ScriptValue{};
        ScriptValue_SetReal(&args[i], numbers[i]);
        pointers.push_back(&args[i]);
    }
    ScriptValue result{};
    Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
    std::vector<double> out;
    // For an array the first row is copied out. An array without rows leaves the vector empty,
    // which is how Layers sees a layer without elements.
    if (ScriptValue_Kind(&result) != VALUE_ARRAY) out.push_back(RealOf(result));
    else if (result.arr->rowCount > 0)
        for (int32_t i = 0; i < result.arr->rows[0].length; i++) out.push_back(result.arr->rows[0].items[i].real);
    // Released after the numbers are copied, since result.arr is read through until then.
    ScriptValue_Release(&result);
    return out;
}

// Any result that is not exactly one number becomes -12345, so an empty array cannot pass for a
// value.
double CallReal(const char* name, std::vector<double> numbers)
{
    std::vector<double> out = CallByName(name, std::move(numbers));
    return out.size() == 1 ? out[0] : -12345;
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
        // Without the continue the checks below would read through a null pointer; the missing
        // object is reported and the next one is tried.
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
    Expect(Audio_PlaySound(1, 100, 0) > g_VoiceIdBase, "a sound of the default group plays");
    for (const standin::GroupedSound& grouped : standin::kGroupedSounds) {
        const std::string file = "audiogroup" + std::to_string(grouped.group) + ".dat";
        Expect(Audio_GetSound(grouped.sound)->group == grouped.group,
               "sound " + std::to_string(grouped.sound) + " is in group " + std::to_string(grouped.group));
        // The files of the sound groups are looked for in the harness's program folder, next to
        // the game data it runs.
        Expect(std::filesystem::exists(harness.ProgramFolder() / file), file + " lies beside the data file");
    }

    Expect(harness.Step(60), "the stand-in runs 60 frames");
    // The first page takes 10 steps and the second 180, as SplashToSurface measures them, so after
    // 60 frames the second page is still up.
    Expect(harness.Room() == 0, "and is still on the splash pages");
    Expect(harness.Instances("objControlerN").size() == 1 && harness.Instances("objInitRm").size() == 1,
           "the start-up room holds the controller and objInitRm");
    std::vector<std::string> missing = harness.UnregisteredBuiltins();
    std::printf("%zu builtins the game names are not registered yet\n", missing.size());
    for (const std::string& name : missing) std::printf("  %s\n", name.c_str());
    // The lists must match in both directions and in order: a builtin that has since been
    // registered but is still marked later fails here too.
    Expect(missing == list.laterBuiltins, "the builtins the runtime lacks are those builtins.list marks later");
    Expect(harness.End() == 0, "the run ends with exit code 0");
}

void SmallGame()
{
    // The process id in the name gives scenarios running at the same time folders of their own.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_small_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteSmallGame(folder), SmallProvider, {}});
    Expect(harness.Start(), "the small game starts against its own table");

    Expect(harness.Step(5), "five frames run");
    // The Step event adds one per frame to the global and to the instance's variable, so both must
    // read 5, each through its own lookup.
    Expect(RealOf(harness.Global("ticks")) == 5, "the Step event counted five ticks in a global");
    Expect(RealOf(harness.InstanceVariable(100001, "count")) == 5, "and five in the counter's own variable");
    std::vector<int32_t> sparks = harness.Instances("objSpark");
    Expect(sparks.size() == 2, "the third step created two sparks");
    // Reading 3 here also shows that the sparks' Create event ran within the counter's third step
    // and not a frame later.
    for (int32_t id : sparks) Expect(RealOf(harness.InstanceVariable(id, "born")) == 3, "each born at tick 3");
    Expect(harness.UnregisteredBuiltins() == std::vector<std::string>{"not_a_builtin_yet"},
           "the harness names the builtin the runtime lacks");

    // A key message is taken by the pump after a frame, so the next step sees it.
    harness.KeyDown(0x41);
    // Two steps: the pump takes the message after the first frame, and the second frame runs with
    // the key down.
    harness.Step(2);
    // Kept before the key goes up, because IO_KeyDown tells the present state and is asked again
    // after the release.
    bool held = IO_KeyDown(0x41);
    harness.KeyUp(0x41);
    harness.Step(2);
    Expect(held && !IO_KeyDown(0x41), "an injected key reaches the window procedure and the key state");

    int width = 0, height = 0;
    std::vector<uint8_t> shot = harness.Screenshot(&width, &height);
    // Four bytes per pixel, so the buffer must hold 800 * 480 * 4 = 1536000 bytes.
    Expect(width == 800 && height == 480 && shot.size() == size_t(800 * 480 * 4),
           "the last frame reads back at the window's size");
    // Makes a map that nobody deletes. It must exist before End, so that the count of 0 afterwards
    // shows the shutdown freed it.
    DS_MapCreateWithEntries(0);
    Expect(harness.End() == 0, "the run ends with exit code 0");
    Expect(DS_CountMaps() == 0, "shutdown frees the data structures still alive");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The writer's action game on the bytecode runtime: 60 frames of action calls.
void ActionGame()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_actions_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "actions.win").string();
    Expect(datafile::DataFile::Actions().WriteToFile(data), "the action game is written");
    // A null provider leaves the runtime with the file's bytecode, which here does the calls to
    // the actions.
    GameHarness harness({data, nullptr, {}});
    Expect(harness.Start(), "the action game starts without a compiled table");
    Expect(harness.Step(60), "sixty frames run");

    const CInstance* sender = Instance_FindById(100001);
    Expect(sender && sender->m_x == 120 && sender->m_y == 100 && sender->m_speed == 0,
           "action_move_point sent objSender to its point, where its Step event stopped it");
    const std::vector<int32_t> made = harness.Instances("objMoving");
    // The lookup runs when exactly one instance was made; with none or several, moving is null and
    // the next check fails without touching made[0].
    const CInstance* moving = made.size() == 1 ? Instance_FindById(made[0]) : nullptr;
    // 60 steps at 3 pixels give x = 180, counted from x = 0.
    Expect(moving && moving->m_hspeed == 3 && moving->m_y == 200 && moving->m_x == 180,
           "action_create_object_motion made objMoving below its spawner, three pixels a step for 60 steps");
    Expect(!Error_GetOccurred(), "no action reported an error");

    int width = 0, height = 0;
    const std::vector<uint8_t> shot = harness.Screenshot(&width, &height);
    int red = 0;
    // The second bound on each axis keeps the index inside the frame when it is smaller than 200
    // by 60 or could not be read.
    for (int y = 0; y < 60 && y < height; y++)
        for (int x = 0; x < 200 && x < width; x++) {
            const uint8_t* p = &shot[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Adds 1 for a strongly red pixel. The thresholds leave room for the blended edges of
            // the letters, and one such pixel is enough for the check.
            red += p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    Expect(red > 0, "the Draw event's action_draw_text shows in red");
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The legacy 3D game's block, from bytecode, in its frame.
void Legacy3D()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_legacy3d_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "legacy3d.win").string();
    Expect(datafile::DataFile::Legacy3D().WriteToFile(data), "the legacy 3D game is written");
    GameHarness harness({data, nullptr, {}});
    Expect(harness.Start(), "the legacy 3D game starts without a compiled table");
    const Host::IGpu* gpu = Host::Gpu_Host();
    // Asked after Start, when the runtime has chosen its device. The pixel checks below need the
    // real renderer, so any other device ends the scenario as skipped.
    if (!gpu || std::strcmp(gpu->Name(), "gles") != 0) {
        std::printf("SKIPPED: GL ES through EGL's surfaceless platform is not available\n");
        // 77 is the exit code that test runners commonly take for a skipped test, apart from 1 for
        // failed checks and 2 for wrong usage.
        std::exit(77);
    }
    Expect(harness.Step(2), "two frames run");
    Expect(!Error_GetOccurred(), "no builtin reported an error");
    int width = 0, height = 0;
    const std::vector<uint8_t> shot = harness.Screenshot(&width, &height);
    auto yellow = [&](int x, int y) {
        // A point outside the frame counts as not yellow, so no read leaves the buffer and a frame
        // that is too small fails the checks for the block's face.
        if (x >= width || y >= height) return false;
        const uint8_t* p = &shot[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return p[0] > 240 && p[1] > 240 && p[2] < 16;
    };
    Expect(width == 640 && height == 480, "the frame is the room's size");
    // The points lie one or two pixels inside the edges, and those of the next check two pixels
    // outside, so the rounding of the edge itself does not decide the result.
    Expect(yellow(150, 125) && yellow(101, 101) && yellow(198, 148), "the block's face covers 100..200 by 100..150");
    Expect(!yellow(98, 125) && !yellow(202, 125) && !yellow(150, 98) && !yellow(150, 152) && !yellow(20, 20),
           "and nothing beside it");
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Plays the small game from the start with a harness of its own and gives back the number its
// Create event drew. Two calls in one process share the folder's name, so each removes the folder
// before it returns.
double Roll()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_roll_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteSmallGame(folder), SmallProvider, {}});
    Expect(harness.Start(), "the small game starts");
    harness.Step(1);
    // Read while the game still runs; End comes after and the plain number outlives it.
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
    // The range also rules out -12345: two runs that both failed to read roll would be equal and
    // pass the comparison below.
    Expect(first >= 0 && first <= 1000000, "randomize and irandom gave a number");
    Expect(first == second, "randomize on the fake clock repeats: " + std::to_string(first) + " and " +
                                std::to_string(second));
}

void Layers()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_layers_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteLayerGame(folder, true), LayerProvider, {}});
    Expect(harness.Start(), "the layer game starts");
    // The frame has to run before the builtins are asked, since the instance's move and
    // deactivation show in the layer's elements after the flush.
    Expect(harness.Step(1), "one frame runs");
    Expect(harness.UnregisteredBuiltins().empty(), "every layer builtin the event names is registered");

    const double made = RealOf(harness.Global("made"));
    const double sprite = RealOf(harness.Global("sprite")), tile = RealOf(harness.Global("tile"));
    const double map = RealOf(harness.Global("map"));
    Expect(made > 0 && CallReal("layer_get_depth", {made}) == 50, "the made layer is at depth 50");
    Expect(CallReal("layer_get_element_type", {sprite}) == 4 && CallReal("layer_get_element_type", {tile}) == 7 &&
               CallReal("layer_get_element_type", {map}) == 5,
           "its sprite, tile and tilemap elements");
    Expect(CallByName("layer_tile_get_region", {tile}) == std::vector<double>{16, 32, 8, 8}, "the tile's region");
    Expect(CallReal("layer_sprite_get_y", {sprite}) == 20, "the sprite's place");
    // The cell is asked as column 3, row 2, where the event had put 7; the width of 4 is the one
    // given to layer_tilemap_create.
    Expect(CallReal("tilemap_get", {map, 3, 2}) == 7 && CallReal("tilemap_get_width", {map}) == 4,
           "the tilemap's cell");

    const std::vector<double> elements = CallByName("layer_get_all_elements", {made});
    // The sprite, the tile, the tilemap and the instance that was moved here.
    Expect(elements.size() == 4, "four elements on the made layer");
    // The test for empty comes first because back() on an empty vector is undefined.
    Expect(!elements.empty() && CallReal("layer_instance_get_instance", {elements.back()}) == kLayeredId,
           "the deactivated instance's element is last after the flush");
    Expect(CallReal("layer_has_instance", {made, kLayeredId}) == 1, "the instance is on the made layer");
    Expect(CallByName("layer_get_all_elements", {1}).empty(), "and no longer on the data's instance layer");
    Expect(harness.Instances("objLayered").empty(), "the deactivated instance left the active list");
    // A deactivated instance is gone from the active list but can still be found by its id; its
    // depth has changed to the 50 of the layer it was moved to.
    CInstance* instance = Instance_FindById(kLayeredId);
    Expect(instance && (instance->m_instanceFlags & INSTANCE_DEACTIVATED) && instance->m_depth == 50,
           "deactivated, at the layer's depth");
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void LegacyTiles()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_tiles_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    GameHarness harness({WriteLayerGame(folder, false), LayerProvider, {}});
    Expect(harness.Start(), "the layer-less game starts");
    Expect(harness.Step(1), "one frame runs");

    const double a = RealOf(harness.Global("a")), b = RealOf(harness.Global("b"));
    const double c = RealOf(harness.Global("c"));
    Expect(a == 10000002 && b == a + 1 && c == b + 1, "new tile ids follow the header's last id");
    // One tile from the data and three added make four, less the one deleted at (45, 5).
    Expect(CallReal("tile_get_count", {}) == 3, "the data's tile and two added ones remain");
    Expect(CallReal("tile_exists", {b}) == 0, "the shifted tile under the point is deleted");
    // Both tiles were moved by 10: a from 0 and the data's tile from 4.
    Expect(CallReal("tile_get_x", {a}) == 10 && CallReal("tile_get_x", {10000001}) == 14,
           "the depth-100 layer moved, the data's tile with it");
    Expect(CallReal("tile_get_visible", {c}) == 0 && CallReal("tile_get_visible", {a}) == 1,
           "only the depth-200 layer is hidden");
    Expect(Run_Room && Run_Room->m_layerCount == 0, "the room has no layers");
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The colours of a PNG file's pixels, row by row (0xRRGGBB); empty when it does not read.
std::vector<uint32_t> PngColours(const std::string& path, int32_t* width, int32_t* height)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this a variable; without them the line would declare a function.
    std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t* pixels = Image_DecodePng(png.data(), uint32_t(png.size()), width, height, false);
    std::vector<uint32_t> colours;
    // A file that does not decode gives a null pointer, and the loop then ends before its first
    // pass.
    for (int32_t i = 0; pixels && i < *width * *height; i++) {
        const uint8_t* p = pixels + size_t(i) * 4;
        // The alpha byte is left out, so the colours can be compared with plain 0xRRGGBB values.
        colours.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    // The pixels are copied into the vector before the decoder is freed.
    Image_FreePngDecoder();
    return colours;
}

// False as well when there is no device at all. The scenarios that use it keep the answer before
// they call End.
bool Gles()
{
    const Host::IGpu* gpu = Host::Gpu_Host();
    return gpu && std::strcmp(gpu->Name(), "gles") == 0;
}

void SplashToSurface()
{
    const std::string shot =
        (std::filesystem::temp_directory_path() / ("qv_surface_" + std::to_string(getpid()) + ".png")).string();
    // Set before the harness starts and removed after End, because the frame is written when the
    // run ends.
    setenv("QUORVANE_SCREENSHOT", shot.c_str(), 1);
    GameHarness harness({QV_STANDIN_PATH, Game_FillLink, {}});
    Expect(harness.Start(), "the stand-in starts");
    // Each page with the steps at whose end it showed; the step that leaves shows none.
    std::vector<std::pair<double, int>> pages;
    // The room is asked after the step, so the step that leaves room 0 is not counted. The six
    // pages add up to 730 steps; the limit of 2000 ends the loop if the splash never does.
    for (int step = 0; step < 2000 && harness.Step(1) && harness.Room() == 0; step++) {
        const double page = RealOf(harness.Global("showSplash"));
        // A new pair starts whenever the page differs from the last one, so a page that came back
        // later would show as an extra pair and fail the comparison.
        if (pages.empty() || pages.back().first != page) pages.push_back({page, 0});
        pages.back().second++;
    }
    Expect(harness.Room() == 13, "the splash leads to the surface room, not " + std::to_string(harness.Room()));
    Expect(pages == std::vector<std::pair<double, int>>{{1, 10}, {2, 180}, {3, 180}, {4, 240}, {5, 60}, {6, 60}},
           "the six pages take 10, 180, 180, 240, 60 and 60 steps");
    Expect(RealOf(harness.Global("showSplash")) == 0, "the page counter is cleared");
    // The room opens under the dither fade, which hands control back once it has played out.
    Expect(harness.Step(3), "the surface room runs");
    Expect(RealOf(harness.Global("noControl")) == 1, "the fade holds the player's input");
    // Runs until the fade lets go, at most 200 steps; if it never does, the check after the loop
    // fails instead of the scenario hanging.
    for (int step = 0; step < 200 && RealOf(harness.Global("noControl")) == 1; step++) harness.Step(1);
    Expect(RealOf(harness.Global("noControl")) == 0, "the fade hands control back");
    Expect(harness.Step(1), "the surface room runs on");
    const bool gles = Gles();
    Expect(harness.End() == 0, "the run ends with exit code 0");
    unsetenv("QUORVANE_SCREENSHOT");
    // Checked after End, so the run itself is still tested without GL ES; only the look at the
    // pixels is left out.
    if (!gles) {
        std::printf("SKIPPED: GL ES through EGL's surfaceless platform is not available\n");
        std::filesystem::remove(shot);
        std::exit(77);
    }
    // The window is twice the GUI layer, on which the game image lies from the left edge.
    // The view keeps the napping player a little above its middle, so the ground from room
    // row 528 down fills the window's lower part.
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> colours = PngColours(shot, &width, &height);
    std::filesystem::remove(shot);
    const uint32_t rock = standin::WallRockColour(uint32_t(standin::FamilyColour("surface")));
    // In a window 760 wide the columns 220 to 539 are searched. A rock-coloured pixel counts as
    // ground from row 300 down and as sky above it.
    int ground = 0, sky = 0;
    // The game image lies 320 pixels wide in the middle of the window.
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = std::max(0, (width - 320) / 2); x < (width + 320) / 2 && x < width; x++)
            if (colours[size_t(y * width + x)] == rock) (y >= 300 ? ground : sky)++;
    Expect(width == 760 && height == 568, "the last frame is written at the window's size");
    // 320 * 40 is 12800 pixels, as many as forty full rows of the game image.
    Expect(ground > 320 * 40, "the surface room's ground shows: " + std::to_string(ground) + " rock pixels");
    Expect(sky == 0, "and only at the bottom: " + std::to_string(sky));
}

// The start-up room draws nothing while the game's code is placeholders: here it gets a
// layer of wall tiles and one of sprites, one of each family, from the stand-in itself.
void StandInDraws()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_draws_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    gamelist::GameList list;
    standin::Description description;
    datafile::DataFile df;
    std::string errors;
    // Each call needs what the one before it filled in, and the && stops at the first that fails.
    Expect(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors) &&
               standin::ReadFolder(QV_STANDIN_DIR, &description, &errors) &&
               standin::Build(list, description, &df, &errors),
           "the stand-in builds: " + errors);
    // A reference into df: the changes below go into the room that is later written to the file.
    datafile::Room& room = *df.rooms[0];
    // Without the controller the runtime draws the game image itself: the controller's
    // splash would cover it with its black first page. The splash's own object and the
    // room's creation code go too: they read what the controller's initialisation sets.
    std::erase_if(room.instances, [&](const datafile::RoomInstance& placed) {
        return placed.object == list.ObjectIndex("objControlerN") || placed.object == list.ObjectIndex("objInitRm");
    });
    room.creationCode = -1;
    datafile::RoomLayer instances;
    instances.name = "Instances";
    instances.id = 1;
    // Filled after the two objects are erased, so the layer names none of the instances that are
    // gone.
    for (const datafile::RoomInstance& placed : room.instances) instances.instances.push_back(placed.id);
    datafile::RoomLayer walls;
    walls.name = "Walls";
    walls.id = 2;
    walls.type = 4;
    // A larger depth lies further back, so the walls at 100 are drawn behind the sprites at -100.
    walls.depth = 100;
    walls.tileset = 51;
    walls.cellsWide = 10;
    walls.cellsHigh = 18;
    // 10 * 18 = 180 cells. The first 26 show tiles 0 to 25, filling two rows and six cells of the
    // third; the other 154 show tile 15.
    for (int32_t cell = 0; cell < walls.cellsWide * walls.cellsHigh; cell++)
        walls.cells.push_back(uint32_t(cell < 26 ? cell : 15));
    datafile::RoomLayer art;
    art.name = "Art";
    art.id = 3;
    art.type = 3;
    art.depth = -100;
    const int32_t families[] = {31, 153, 319, 133, 84, 678, 539, 376, 44, 574};
    for (size_t i = 0; i < std::size(families); i++) {
        datafile::RoomSpriteElement element;
        element.name = "spr" + std::to_string(families[i]);
        element.sprite = families[i];
        // Four sprites to a row, 40 pixels apart: the sixth, i = 5, gets x = 16 + 40 = 56 and y =
        // 120 + 40 = 160.
        element.x = 16 + int32_t(i % 4) * 40;
        element.y = 120 + int32_t(i / 4) * 40;
        art.sprites.push_back(element);
    }
    room.layers = {instances, walls, art};
    const std::string data = (folder / "data.win").string();
    Expect(df.WriteToFile(data), "the stand-in with layers is written");

    const std::string shot = (folder / "shot.png").string();
    setenv("QUORVANE_SCREENSHOT", shot.c_str(), 1);
    GameHarness harness({data, Game_FillLink, {}});
    Expect(harness.Start(), "the stand-in starts");
    Expect(harness.Step(3), "three frames run");
    const bool gles = Gles();
    Expect(harness.End() == 0, "the run ends with exit code 0");
    unsetenv("QUORVANE_SCREENSHOT");
    std::error_code ignored;
    if (!gles) {
        std::printf("SKIPPED: GL ES through EGL's surfaceless platform is not available\n");
        std::filesystem::remove_all(folder, ignored);
        std::exit(77);
    }

    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = PngColours(shot, &width, &height);
    Expect(width == 760 && height == 568, "the last frame is written at the window's size");
    // The set holds each colour once, so the count of a colour below is 1 if at least one pixel
    // has exactly that value and 0 if none has.
    const std::set<uint32_t> colours(pixels.begin(), pixels.end());
    Expect(colours.size() >= 10, "the frame is not uniform: " + std::to_string(colours.size()) + " colours");
    Expect(colours.count(uint32_t(standin::FamilyColour("player"))) == 1, "the player's colour shows");
    Expect(colours.count(uint32_t(standin::FamilyColour("enemies"))) == 1, "the enemies' colour shows");
    Expect(colours.count(standin::OutlineColour(uint32_t(standin::FamilyColour("hud")))) == 1,
           "the outline of the HUD's sprite shows");
    std::filesystem::remove_all(folder, ignored);
}

// ---- the network game: bytecode only, its listener copying async_load into globals ----

double Builtin(const char* name, std::vector<TestValue> args)
{
    int32_t index = -1;
    Expect(Function_Find(name, &index), std::string(name) + " is registered");
    std::vector<ScriptValue*> pointers;
    for (TestValue& arg : args) pointers.push_back(&arg);
    TestValue result;
    Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
    return RealOf(result);
}

TestValue Number(double value)
{
    TestValue out;
    ScriptValue_SetReal(&out, value);
    return out;
}

// A value that is not a string gives "?", which matches no text expected here.
std::string TextOf(const ScriptValue& v)
{
    return ScriptValue_Kind(&v) == VALUE_STRING ? ScriptValue_GetStringText(&v) : "?";
}

// A global of bytecode, which keeps its globals in the global table.
TestValue BytecodeGlobal(const char* name)
{
    TestValue out;
    Variable_GetGlobal(Variable_FindIdForName(name, 0), ARRAY_NO_INDEX, &out);
    return out;
}

void NetworkListener()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("qv_net_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    datafile::DataFile df;
    df.AddNetworkListener();
    datafile::Room room;
    room.name = "room0";
    room.speed = 60;
    // Object 0 is the listener that AddNetworkListener put into the file.
    room.instances.push_back(datafile::RoomInstance{0, 0, 0, 100001});
    df.rooms.push_back(room);
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    const std::string path = (folder / "net.win").string();
    Expect(df.WriteToFile(path), "the network game is written");

    GameHarness harness({path, nullptr, {}});
    Expect(harness.Start(), "the network game starts on bytecode");
    harness.Step(1);
    // RealOf gives 0 only for a real zero; a variable that was never set would not pass, so this
    // shows that Create wrote it.
    Expect(RealOf(BytecodeGlobal("net_events")) == 0, "the listener's Create ran");

    // Port 0 lets the system choose a free port, so runs side by side do not collide; the line
    // below reads the number it chose from the server's socket.
    const double server = Builtin("network_create_server_raw", {Number(SOCKET_TCP), Number(0), Number(4)});
    const int32_t port = Socket_Of(int32_t(server))->m_port;
    const double client = Builtin("network_create_socket", {Number(SOCKET_TCP)});
    TestValue host;
    ScriptValue_InitString(&host, "127.0.0.1");
    Expect(Builtin("network_connect_raw", {Number(client), host, Number(port)}) == 0, "the client connects");
    // The connection is made already, but the event reaches the listener in the frame's network
    // update, so a step has to come before the globals are read.
    harness.Step(1);
    Expect(RealOf(BytecodeGlobal("net_events")) == 1, "the frame's network update raised the connect event");
    Expect(RealOf(BytecodeGlobal("net_type")) == double(NET_EVENT_CONNECT), "of type 1");
    Expect(RealOf(BytecodeGlobal("net_id")) == server, "from the server");
    Expect(RealOf(BytecodeGlobal("net_port")) == port, "on its port");
    Expect(TextOf(BytecodeGlobal("net_ip")) == "127.0.0.1", "from 127.0.0.1");
    // The id of the server's end of the connection, kept from the connect event to compare with
    // the sender that the data event names.
    const double accepted = RealOf(BytecodeGlobal("net_socket"));

    // Exactly five bytes, so the copy below fills the buffer without a closing null.
    const int32_t buffer = Buffer_Create(5, buffer_fixed, 1);
    std::memcpy(Buffer_Get(buffer)->m_data, "hello", 5);
    // 17 bytes go out for 5 of payload: 12 belong to the packet's frame. The listener is told 5,
    // so the receiving side has taken the frame off.
    Expect(Builtin("network_send_packet", {Number(client), Number(buffer), Number(5)}) == 17, "a framed packet goes");
    harness.Step(1);
    Expect(RealOf(BytecodeGlobal("net_events")) == 2, "the data event came in the next frame");
    Expect(RealOf(BytecodeGlobal("net_type")) == double(NET_EVENT_DATA), "of type 3");
    Expect(RealOf(BytecodeGlobal("net_id")) == accepted, "on the accepted client's id");
    Expect(RealOf(BytecodeGlobal("net_size")) == 5, "with the payload's size");
    Buffer_Delete(buffer);
    Expect(harness.End() == 0, "the run ends with exit code 0");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

// Takes exactly one scenario name; a missing or unknown name gives 2, so that it is not mistaken
// for a failed check.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_game_scenarios NAME\n");
        return 2;
    }
    std::string scenario = argv[1];
    if (scenario == "standin_links") StandInLinks();
    else if (scenario == "small_game") SmallGame();
    else if (scenario == "action_game") ActionGame();
    else if (scenario == "legacy_3d") Legacy3D();
    else if (scenario == "randomize_repeats") RandomizeRepeats();
    else if (scenario == "layers") Layers();
    else if (scenario == "legacy_tiles") LegacyTiles();
    else if (scenario == "splash_to_surface") SplashToSurface();
    else if (scenario == "standin_draws") StandInDraws();
    else if (scenario == "network_listener") NetworkListener();
    else {
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    // A skipped scenario does not get here: it has already left through std::exit with 77.
    return g_failures ? 1 : 0;
}
