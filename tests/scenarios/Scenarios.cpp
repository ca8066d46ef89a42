// Integration scenarios: the program entry runs a writer-made game whose events are
// test functions from an injected compiled table, and the log of what ran is checked.
// Usage: quorvane_scenarios NAME (one scenario per process).
#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Platform.h"
#include "Files/Object/Event.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Particle/Particle.h"
#include "Files/Object/Instance.h"
#include "Files/Support/DataStructures.h"
#include "Files/Run/Run.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Runner/Exit.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Host/Dialog/Dialog.h"
#include "Host/Gamepad/Gamepad.h"
#include "Host/Gpu/Gpu.h"
#include "Host/Window/Headless/HeadlessWindow.h"
#include "Host/Window/Window.h"
#include "Win32/Entry.h"
#include "support/FakeClock.h"
#include "support/FakeGamepadHost.h"
#include "tools/datafile/DataFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set once in main before the runner starts. The event functions read it to choose what they do,
// because the one compiled table serves all scenarios.
std::string g_scenario;
// Grows in call order over the whole process and is never cleared, not even by a game restart. The
// checks rely on both the text and the position of its lines.
std::vector<std::string> g_log;
// Counts the Step events of objA instances in whichever room they run. A restart does not reset
// it, so 1 means the first such step of the process.
int g_steps = 0;
// Filled in by main before the run, because A_Step looks for the file while the game is running.
std::string g_profilePath;
bool g_profileWrittenEarly = false;
int g_runs = 0; // Game Start events seen
// Installed as the gamepad back end in main. The event functions change it during a run, and some
// scenarios read its counters afterwards.
FakeGamepadHost g_gamepads;
int g_frames = 0; // Begin Step events seen: one objA instance is in every room

// The instance id goes last, after a space, so a line reads "Step 100001". Without an instance the
// line is the bare text, as for room creation code.
void Log(const std::string& what, CInstance* self)
{
    g_log.push_back(self ? what + " " + std::to_string(self->m_id) : what);
}

// ---- the compiled game ----

void A_PreCreate(CInstance* self, CInstance*) { Log("PreCreate", self); }
void A_Create(CInstance* self, CInstance*)
{
    Log("Create", self);
    // The alarm runs out in the first step and nothing sets it again. That is why event_order
    // expects Alarm0 in its first frame and not in its second.
    self->m_alarm[0] = 1;
}
void A_GameStart(CInstance* self, CInstance*)
{
    Log("GameStart", self);
    g_runs++;
}
void A_RoomStart(CInstance* self, CInstance*)
{
    Log("RoomStart", self);
    // The first present shows the window, and its activation clears the input: the
    // window is shown before any input is injected.
    if (g_scenario.rfind("input_", 0) == 0) Host::Window_Host()->Show(true);
}
void InjectInputFor(int32_t step);
void MoveJoysticksFor(int32_t step);

// A builtin called by name through the registry, as compiled game code calls it.
void CallBuiltin(const char* name, std::vector<double> numbers, CInstance* self)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) Log(std::string("no builtin ") + name, nullptr);
    // Sized in full before any address is taken. If args grew inside the loop, its values could
    // move and the pointers gathered so far would dangle.
    std::vector<ScriptValue> args(numbers.size());
    std::vector<ScriptValue*> pointers;
    for (size_t i = 0; i < numbers.size(); i++) {
        ScriptValue_SetReal(&args[i], numbers[i]);
        pointers.push_back(&args[i]);
    }
    // The callee writes its return value here. It is released after the call even though no
    // scenario looks at it, since a builtin may return a value that owns memory.
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Function_CallByIndex(self, self, &result, int32_t(args.size()), index, pointers.data());
    ScriptValue_Release(&result);
}

void A_BeginStep(CInstance* self, CInstance*)
{
    Log("BeginStep", self);
    g_frames++;
    // Injected now, the input is pumped after this frame and seen by the next step.
    InjectInputFor(g_StepCounter + 2);
    // The joysticks are read later in this same step.
    MoveJoysticksFor(g_StepCounter + 1);
    if (g_scenario == "input_pause_event" && Platform_IsPaused())
        g_log.push_back("ev step " + std::to_string(g_StepCounter + 1) + " paused");
}
void A_Alarm0(CInstance* self, CInstance*) { Log("Alarm0", self); }
// The scenarios that act on a later step, or on more than one, are handled first and return. What
// remains below acts only in the first step, so a request such as a room change is made once.
void A_Step(CInstance* self, CInstance*)
{
    Log("Step", self);
    g_steps++;
    if (g_scenario == "profile_dump") {
        // An interval of 0: nothing is written while the game runs.
        if (std::filesystem::exists(g_profilePath)) g_profileWrittenEarly = true;
        return;
    }
    // g_steps keeps counting across the restart while g_runs becomes 2, so the restart is
    // requested exactly once.
    if (g_scenario == "gamepad_restart") {
        // The second step, so that the first step's pump delivers the first discovery.
        if (g_runs == 1 && g_steps == 2) Game_Restart();
        return;
    }
    if (g_scenario == "persistent_room_return") {
        // Looked up in every objA step, including those after the keeper destroyed itself in frame
        // 4. A lookup that still returned the destroyed instance would leave a log line that main
        // counts.
        CInstance* keeper = Instance_FindById(100002);
        if (keeper && (keeper->m_instanceFlags & INSTANCE_DESTROYED)) Log("found destroyed by id", self);
        // Room 0 to room 1 in the first frame, and straight back.
        if (g_frames == 1) g_RoomChangeCode = 1;
        // Id 100003 is placed only in room 1, so this request can come only from there and sends
        // the game back to room 0.
        if (self->m_id == 100003) g_RoomChangeCode = 0;
        return;
    }
    // After a restart g_runs is 2 and g_steps is past 1, so the restarted run does not ask for
    // another restart and the scenario comes to an end.
    bool firstStepOfRun = g_steps == 1 || (g_scenario == "restart_runs_start_again" && g_runs == 1);
    if (!firstStepOfRun) return;
    if (g_scenario == "room_goto_after_present" || g_scenario == "persistent_survives_switch") {
        if (self->m_id == 100001) g_RoomChangeCode = 1; // room_goto(1)
    } else if (g_scenario == "game_end_exit_code") {
        Game_End(3);
    } else if (g_scenario == "game_end_keeps_exit_code") {
        // The first call asks for exit code 3 and the second passes no argument. Main expects 3,
        // so the call without an argument must leave the earlier code alone.
        CallBuiltin("game_end", {3}, self);
        CallBuiltin("game_end", {}, self);
    } else if (g_scenario == "game_end_minus_one") {
        CallBuiltin("game_end", {-1}, self);
    } else if (g_scenario == "room_goto_then_restart") {
        // Both requests are made in the same step, the room change first. Main expects two Game
        // Starts and no room 1, so the later restart has to replace the pending room.
        CallBuiltin("room_goto", {1}, self);
        CallBuiltin("game_restart", {}, self);
    } else if (g_scenario == "room_goto_next_last_room") {
        CallBuiltin("room_goto_next", {}, self);
        const CountedString* last = Error_GetLast();
        Log(std::string("error: ") + (last && last->text ? last->text : ""), nullptr);
    } else if (g_scenario == "sleep_waits_three_seconds") {
        const int64_t before = Clock_GetMicroseconds();
        CallBuiltin("sleep", {5000}, self);
        // Logged in tenths of a second: 3,000,000 microseconds / 100,000 gives 30. The division
        // drops the few microseconds that the clock reads themselves add on the test clock.
        Log("slept " + std::to_string((Clock_GetMicroseconds() - before) / 100000), nullptr);
    } else if (g_scenario == "restart_runs_start_again") {
        Game_Restart();
    } else if (g_scenario == "async_event") {
        // One entry, "status" = 7, posted as subtype 72. That is the subtype under which objA
        // registers A_SaveLoad, which reads the entry back from the map.
        Async_PostEvent(DS_MapCreateWithEntries(1, "status", 7.0, nullptr), 72);
    } else if (g_scenario == "particles_update") {
        // System 0 with two particles of type 0, which live three steps.
        CallBuiltin("part_system_create", {}, self);
        CallBuiltin("part_type_create", {}, self);
        // The shortest and longest life are both 3, so the random choice between them cannot
        // change the result.
        CallBuiltin("part_type_life", {0, 3, 3}, self);
        CallBuiltin("part_particles_create", {0, 0, 0, 0, 2}, self);
    }
}
// The particle count is taken here, before the step's particle update. A particle made in Step is
// therefore still counted with its full life in that same frame.
void A_EndStep(CInstance* self, CInstance*)
{
    Log("EndStep", self);
    if (g_scenario == "particles_update") Log("particles " + std::to_string(Particle_CountParticles(0)), nullptr);
}
void A_Draw(CInstance* self, CInstance*)
{
    Log("Draw", self);
    if (g_scenario != "screenshot") return;
    // A red rectangle from (10, 20) to (50, 40).
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // The lowest byte is red and the highest is alpha: in little-endian memory the bytes are FF 00
    // 00 FF, which the screenshot check reads back as 255, 0, 0, 255.
    const uint32_t red = 0xFF0000FF;
    // Two triangles that share the diagonal from (50, 20) to (10, 40) and together fill the
    // rectangle.
    const Vertex v[6] = {{10, 20, 0, red}, {50, 20, 0, red}, {10, 40, 0, red},
                         {10, 40, 0, red}, {50, 20, 0, red}, {50, 40, 0, red}};
    // Copies 6 x 16 = 96 bytes. The local Vertex has to keep the layout of VERTEX_FORMAT_COLOUR,
    // three floats and then a 32-bit colour, or the copy would not match the allocated space.
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 6), v, sizeof v);
}
void A_DrawGUI(CInstance* self, CInstance*) { Log("DrawGUI", self); }
// The number of presented frames shows whether the frame that asked for the room change was still
// shown: 0 in room_goto_after_present, 2 after the two full frames of event_order.
void A_RoomEnd(CInstance* self, CInstance*)
{
    Log("RoomEnd presented=" + std::to_string(GR_D3D_PresentedFrames()), self);
}
void A_GameEnd(CInstance* self, CInstance*) { Log("GameEnd", self); }
// Reads "status" from the map of the event being delivered. A missing map or entry is logged as
// -1, so a failure shows in the log instead of stopping the run.
void A_SaveLoad(CInstance* self, CInstance*)
{
    CDS_Map* map = DS_GetMap(g_AsyncLoadMapId);
    ScriptValue key{};
    ScriptValue_InitString(&key, "status");
    DSMapEntry* status = map ? map->Find(&key) : nullptr;
    // The key is only needed for the lookup. The entry found belongs to the map, so it can still
    // be read after the key is released.
    ScriptValue_Release(&key);
    Log("SaveLoad status=" + std::to_string(status ? int(status->value.real) : -1), self);
}
// The asynchronous system event: "System <event_type> <pad_index>".
void A_System(CInstance* self, CInstance*)
{
    CDS_Map* map = DS_GetMap(g_AsyncLoadMapId);
    std::string line = "System";
    // The order of the names fixes the order in the line. A discovered pad 0 gives "System gamepad
    // discovered 0 100001" once Log adds the instance id, and main searches for exactly that text.
    for (const char* name : {"event_type", "pad_index"}) {
        ScriptValue key{};
        ScriptValue_InitString(&key, name);
        DSMapEntry* entry = map ? map->Find(&key) : nullptr;
        ScriptValue_Release(&key);
        if (!entry) line += " missing";
        else if (ScriptValue_Kind(&entry->value) == VALUE_STRING) line += std::string(" ") + ScriptValue_GetStringText(&entry->value);
        else line += " " + std::to_string(int(entry->value.real));
    }
    Log(line, self);
}
void P_Create(CInstance* self, CInstance*) { Log("P Create", self); }
// Logs x before setting it to 42. The first Room Start shows the placed x of 0, and a later one
// shows 42 only if the same instance was carried over and not created again.
void P_RoomStart(CInstance* self, CInstance*)
{
    Log("P RoomStart x=" + std::to_string(int(self->m_x)), self);
    self->m_x = 42;
}
void P_RoomEnd(CInstance* self, CInstance*) { Log("P RoomEnd", self); }
void P_Step(CInstance* self, CInstance*)
{
    Log("P Step " + std::to_string(g_frames), self);
    // Frames are counted by objA's Begin Step, which runs before any Step of the frame. In
    // persistent_room_return the keeper therefore logs "P Step 4" and then removes itself.
    if (g_frames == 4) Instance_Destroy(self);
}
// objI: a sprite of 20 x 20 pixels around its position, every input event logged.
void I_Create(CInstance* self, CInstance*)
{
    // Static, so the two watchers share one sprite: the first Create event builds it and the
    // second finds that it exists.
    static int32_t sprite = -1;
    if (!Sprite_Exists(sprite)) {
        // Four bytes per pixel, all 255, so the whole 20 x 20 square is opaque white.
        const std::vector<uint8_t> pixels(20 * 20 * 4, 255);
        sprite = Sprite_AddEmpty();
        Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 20, 20, 1, false, false, false, 10, 10, true);
    }
    self->m_spriteIndex = sprite;
    // The sprite index is written straight into the field, so the bounding box has to be marked as
    // outdated. Otherwise the mouse tests could use a box worked out without the sprite.
    self->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
}
// One function serves all of objI's input events and tells them apart by the current event type
// and subtype. During a step the counter still holds the number of finished steps, so adding 1
// makes the first step 1. Expand must build exactly the same text.
void I_Event(CInstance* self, CInstance*)
{
    g_log.push_back("ev step " + std::to_string(g_StepCounter + 1) + " " + std::to_string(self->m_id) + " (" +
                    std::to_string(g_EventType) + "," + std::to_string(g_EventNumber) + ")");
}
void Room0Creation(CInstance*, CInstance*) { Log("Room0Creation", nullptr); }
void Instance1Creation(CInstance* self, CInstance*) { Log("InstanceCreation", self); }
void Room1Creation(CInstance*, CInstance*) { Log("Room1Creation", nullptr); }
void GameEndCode(CInstance*, CInstance*) { Log("GameEndCode", nullptr); }

// Each value is at once an index into kTable and the index of the code entry that Game writes,
// since Game adds one entry per kTable row in table order. A new function needs a new value here
// and a row at the same position there.
enum Code : int32_t {
    A_PRECREATE, A_CREATE, A_GAMESTART, A_ROOMSTART, A_BEGINSTEP, A_ALARM0, A_STEP, A_ENDSTEP, A_DRAW,
    A_DRAWGUI, A_ROOMEND, A_GAMEEND, A_SAVELOAD, A_SYSTEM, P_CREATE, P_ROOMSTART, P_ROOMEND, ROOM0_CC, INST1_CC, ROOM1_CC,
    GAMEEND_CC, I_CREATE, I_EVENT, P_STEP, CODE_COUNT
};

// Rows must follow the order of Code. Two swapped rows would still compile and would bind events
// to the wrong functions, while a forgotten row would leave a null entry at the end, because the
// array size is fixed by CODE_COUNT.
const CompiledFunction kTable[CODE_COUNT] = {
    {"lum_Object_objA_PreCreate_0", A_PreCreate},
    {"lum_Object_objA_Create_0", A_Create},
    {"lum_Object_objA_Other_2", A_GameStart},
    {"lum_Object_objA_Other_4", A_RoomStart},
    {"lum_Object_objA_Step_1", A_BeginStep},
    {"lum_Object_objA_Alarm_0", A_Alarm0},
    {"lum_Object_objA_Step_0", A_Step},
    {"lum_Object_objA_Step_2", A_EndStep},
    {"lum_Object_objA_Draw_0", A_Draw},
    {"lum_Object_objA_Draw_64", A_DrawGUI},
    {"lum_Object_objA_Other_5", A_RoomEnd},
    {"lum_Object_objA_Other_3", A_GameEnd},
    {"lum_Object_objA_Other_72", A_SaveLoad},
    {"lum_Object_objA_Other_75", A_System},
    {"lum_Object_objP_Create_0", P_Create},
    {"lum_Object_objP_Other_4", P_RoomStart},
    {"lum_Object_objP_Other_5", P_RoomEnd},
    {"lum_Room_room0_Create", Room0Creation},
    {"lum_Instance_100001_Create", Instance1Creation},
    {"lum_Room_room1_Create", Room1Creation},
    {"lum_GameEnd_0", GameEndCode},
    {"lum_Object_objI_Create_0", I_Create},
    {"lum_Object_objI_Input", I_Event},
    {"lum_Object_objP_Step_0", P_Step},
};

// Hands out pointers to static data, so the table stays valid for as long as the process runs.
void Provider(CompiledCodeLink* link)
{
    link->functions = kTable;
    link->functionCount = CODE_COUNT;
}

// ---- the data file ----

// objI's input events, by scenario.
std::vector<datafile::Event> InputEvents()
{
    // Create is listed in every scenario, because it gives a watcher the sprite that the mouse
    // tests need.
    std::vector<datafile::Event> events = {{0, 0, I_CREATE}};
    std::vector<std::pair<int32_t, int32_t>> listened;
    if (g_scenario == "input_keyboard_events") {
        // A and a key code above 128, the summaries of the three types.
        listened = {{5, 65}, {9, 65}, {10, 65}, {9, 186}, {10, 186}, {5, 0}, {5, 1}, {9, 0}, {9, 1}, {10, 0}, {10, 1}};
    } else if (g_scenario.rfind("input_mouse_events", 0) == 0) {
        for (int32_t sub : {0, 3, 4, 7, 10, 11, 12, 13, 50, 53, 56, 60}) listened.push_back({6, sub});
    } else if (g_scenario.rfind("input_joystick_events", 0) == 0) {
        // Both joysticks' directions and buttons.
        for (int32_t first : {16, 31}) {
            // Joystick 1 has directions 16 to 19 and joystick 2 has 31 to 34.
            for (int32_t direction = 0; direction < 4; direction++) listened.push_back({6, first + direction});
            // Buttons start five after the first direction: 21 to 28 for joystick 1 and 36 to 43
            // for joystick 2. Button 8 of joystick 2 is 31 + 5 + 7 = 43.
            for (int32_t button = 0; button < 8; button++) listened.push_back({6, first + 5 + button});
        }
    }
    for (auto [type, sub] : listened) events.push_back({uint32_t(type), sub, I_EVENT});
    return events;
}

// Builds the whole game in memory from the arguments and g_scenario, so the scenario name has to
// be set before this is called. Objects and rooms refer to each other by position, so the order in
// which they are added matters.
datafile::DataFile Game(bool twoRooms, bool persistent, bool persistentRoom, int32_t speed)
{
    datafile::DataFile df;
    // Room speed paces the frames; the version-2 run orders the mouse press first.
    df.header.majorVersion = g_scenario == "input_mouse_events_v2" ? 2 : 1;
    // Only a debug build's file starts the profiler.
    if (g_scenario == "profile_dump") df.header.debugByte = 0;
    if (g_scenario == "gamepad_restart") df.header.featureMask = 4; // XInput pads are read
    if (g_scenario.rfind("input_mouse_events", 0) == 0) {
        // A window of the room's size: window pixels are room pixels.
        df.header.windowWidth = 640;
        df.header.windowHeight = 480;
    }
    df.strings = {"scenario"};
    // The entries carry the names of the compiled functions, and their bytecode does nothing but
    // exit. The log lines can therefore only come from the compiled functions.
    for (const CompiledFunction& f : kTable) {
        datafile::CodeEntry entry;
        entry.name = f.name;
        entry.bytecode = {0x00, 0x00, 0x02, 0x9D}; // exit
        df.code.push_back(entry);
    }
    datafile::Object a;
    a.name = "objA";
    // Each entry is event type, subtype and code index. The objects are added as 0 for objA, 1 for
    // objP and 2 for objI, and the room instances below use these numbers.
    a.events = {{14, 0, A_PRECREATE}, {0, 0, A_CREATE},    {7, 2, A_GAMESTART}, {7, 4, A_ROOMSTART},
                {3, 1, A_BEGINSTEP},  {2, 0, A_ALARM0},    {3, 0, A_STEP},      {3, 2, A_ENDSTEP},
                {8, 0, A_DRAW},       {8, 64, A_DRAWGUI},  {7, 5, A_ROOMEND},   {7, 3, A_GAMEEND},
                {7, 72, A_SAVELOAD}};
    if (g_scenario == "gamepad_restart") a.events.push_back({7, 75, A_SYSTEM});
    df.objects.push_back(a);
    datafile::Object p;
    p.name = "objP";
    // Persistence belongs to the object, so its instance is carried from room to room. It is only
    // placed in a room when the persistent argument is set.
    p.persistent = true;
    p.events = {{0, 0, P_CREATE}, {7, 4, P_ROOMSTART}, {7, 5, P_ROOMEND}, {3, 0, P_STEP}};
    df.objects.push_back(p);
    datafile::Object input;
    input.name = "objI";
    input.events = InputEvents();
    df.objects.push_back(input);

    datafile::Room room0;
    room0.name = "room0";
    room0.speed = speed;
    room0.creationCode = ROOM0_CC;
    room0.persistent = persistentRoom;
    if (g_scenario == "screenshot") {
        // The window's size, so room pixels are window pixels; drawn on the room's colour.
        room0.width = 800;
        room0.height = 480;
        room0.colour = 0x00FF00;
    }
    datafile::RoomInstance first;
    first.object = 0;
    first.id = 100001;
    first.creationCode = INST1_CC;
    room0.instances.push_back(first);
    if (persistent) {
        datafile::RoomInstance keeper;
        keeper.object = 1;
        keeper.id = 100002;
        room0.instances.push_back(keeper);
    }
    if (g_scenario.rfind("input_", 0) == 0) {
        // The watchers cover about 10 pixels on each side of (100, 100) and (300, 300). A pointer
        // at (100, 100) is on the first alone, and one at (200, 200) is on neither.
        for (auto [id, x, y] : {std::tuple{100004, 100, 100}, std::tuple{100005, 300, 300}}) {
            datafile::RoomInstance watcher;
            watcher.object = 2;
            watcher.id = id;
            watcher.x = x;
            watcher.y = y;
            room0.instances.push_back(watcher);
        }
    }
    df.rooms.push_back(room0);
    // With one room the first room is also the last, which is what room_goto_next_last_room needs
    // for its error.
    df.header.roomOrder = {0};
    if (twoRooms) {
        datafile::Room room1;
        room1.name = "room1";
        room1.speed = 1000;
        room1.creationCode = ROOM1_CC;
        datafile::RoomInstance other;
        other.object = 0;
        other.id = 100003;
        room1.instances.push_back(other);
        df.rooms.push_back(room1);
        df.header.roomOrder = {0, 1};
    }
    // Above every id placed in the rooms, the highest of which is 100005, so instances created at
    // run time do not collide with placed ones.
    df.header.lastInstanceId = 100010;
    df.gameEnd = {GAMEEND_CC};
    // Makes ROOM the seventh chunk. The order that the writer starts with must already hold at
    // least six names for this position to be valid.
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    return df;
}

// ---- input, injected as a player would make it ----

void InjectInputFor(int32_t step)
{
    // This cast is not checked at run time. It holds because main sets QUORVANE_HEADLESS before
    // the runner starts.
    auto* window = static_cast<Host::HeadlessWindow*>(Host::Window_Host());
    if (g_scenario == "input_keyboard_events") {
        if (step == 2) window->InjectKey('A', true);
        if (step == 3 || step == 4) window->InjectKey('A', true, 0, false, true); // held: repeats
        if (step == 5) window->InjectKey('A', false);
        if (step == 7) {
            // Pressed and released between two steps. Both events must still arrive in step 7, as
            // 186 under types 9 and 10, although the key is already up by then.
            window->InjectKey(Host::VK_OEM_1, true);
            window->InjectKey(Host::VK_OEM_1, false);
        }
    } else if (g_scenario.rfind("input_mouse_events", 0) == 0) {
        if (step == 2) {
            window->InjectMouseMove(100, 100); // onto the first watcher
            window->InjectMouseButton(1, true, 100, 100);
        }
        if (step == 4) window->InjectMouseButton(1, false, 100, 100);
        if (step == 5) {
            window->InjectMouseMove(200, 200); // onto neither
            // One wheel notch is 120. It is turned while the pointer is on neither watcher, yet
            // both are expected to get subtype 60.
            window->InjectWheel(120);
        }
    } else if (g_scenario == "input_pause_event" && step == 2) {
        window->InjectFocus(true);
        window->InjectFocus(false); // to another program
    }
}

// Joystick 1 at rest, then left with buttons 1 and 3, then up; joystick 2 is plugged in
// during step 3 (found by the device change after it), down with button 8.
void MoveJoysticksFor(int32_t step)
{
    if (g_scenario.rfind("input_joystick_events", 0) != 0) return;
    // Refers to the live state of the fake joystick, so a write here is what the runner's next
    // read returns.
    Host::JoyInfoEx& first = g_gamepads.joysticks[0].position;
    if (step == 1) g_gamepads.Plug(0);
    if (step == 2) {
        first.x = 0;
        // Bits 0 and 2 stand for buttons 1 and 3, which arrive as subtypes 21 + 0 = 21 and 21 + 2
        // = 23.
        first.buttons = 0x5;
    }
    if (step == 3) {
        // Puts joystick 1 back at rest before it moves up. Step 3 expects subtype 18 alone, so
        // neither the left direction nor the buttons of step 2 may remain.
        g_gamepads.Plug(0);
        first.y = 0;
        g_gamepads.Plug(1);
        g_gamepads.joysticks[1].position.y = 65535;
        // Bit 7 is button 8, subtype 43. Together with the downward y (31 + 3 = 34) it gives the
        // two events expected in steps 4 and 5.
        g_gamepads.joysticks[1].position.buttons = 0x80;
        static_cast<Host::HeadlessWindow*>(Host::Window_Host())->InjectDeviceChange();
    }
    if (step == 4) g_gamepads.Plug(0);
}

// The "ev" lines: (instance, type, subtype) of each input event, step by step.
std::vector<std::string> EventLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : g_log)
        if (line.rfind("ev ", 0) == 0) lines.push_back(line);
    return lines;
}

// Each step's events, each performed on the listed instances in their order.
struct StepEvents {
    // Counted from 1, like the step number in the logged lines.
    int step;
    // Each item is an event (type, subtype) with the ids that receive it. The order counts on both
    // levels, since the expanded lines are compared with the log one by one.
    std::vector<std::pair<std::pair<int, int>, std::vector<int>>> events;
};

// Loops over steps, then events, then instances: an event reaches all its instances before the
// next event starts. Step 2 with {{5, 65}, {100004, 100005}} gives "ev step 2 100004 (5,65)" and
// then the same line for 100005.
std::vector<std::string> Expand(const std::vector<StepEvents>& steps)
{
    std::vector<std::string> lines;
    for (const StepEvents& s : steps)
        for (const auto& [event, instances] : s.events)
            for (int id : instances)
                lines.push_back("ev step " + std::to_string(s.step) + " " + std::to_string(id) + " (" +
                                std::to_string(event.first) + "," + std::to_string(event.second) + ")");
    return lines;
}

// ---- running and checking ----

int g_failures = 0;

// Records a failure and goes on, so one run reports all failed checks. Later checks must therefore
// cope with values that an earlier one found to be missing, such as a position of npos.
void Expect(bool ok, const std::string& what)
{
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    g_failures++;
}

void DumpLog()
{
    std::fprintf(stderr, "log:\n");
    for (const std::string& line : g_log) std::fprintf(stderr, "  %s\n", line.c_str());
}

// CTest's code for a scenario that cannot run on this machine.
constexpr int kSkipped = 77;

// The scenario's own temporary folder; the scenarios that end the process early remove it too.
std::filesystem::path g_folder;

void RemoveFolder()
{
    // Takes the error code so that a failed removal neither throws nor changes the result of the
    // scenario.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

int Finish()
{
    if (g_failures) DumpLog();
    RemoveFolder();
    return g_failures ? 1 : 0;
}

// Compares whole lines, including the instance id. "Step 100001" does not match "EndStep 100001".
size_t Count(const std::string& line)
{
    size_t n = 0;
    for (const std::string& l : g_log) n += l == line;
    return n;
}

// Position of the first line at or after `from`, or npos.
size_t Find(const std::string& line, size_t from = 0)
{
    for (size_t i = from; i < g_log.size(); i++)
        if (g_log[i] == line) return i;
    return std::string::npos;
}

// Runs the real program entry in this process and returns its exit code as a plain int, so a code
// of -1 arrives unchanged and not cut to 255 as a process status would be. The frame limit is
// passed through the environment.
int Run(const std::string& data, std::vector<std::string> extra, int frames)
{
    setenv("QUORVANE_FRAMES", std::to_string(frames).c_str(), 1);
    std::vector<std::string> args = {"quorvane", "-game", data};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so they are taken only once the list is
    // complete. Adding an argument afterwards could move the strings.
    for (std::string& a : args) argv.push_back(a.data());
    return WinMain(int(argv.size()), argv.data());
}

// Called in place of the normal process exit, so the checks have to happen here. The exact
// comparison also proves that neither Room Start nor a step ran.
void HeadlessExit(int32_t code)
{
    std::vector<std::string> expected = {"PreCreate 100001", "Create 100001", "InstanceCreation 100001",
                                         "GameStart 100001", "Room0Creation"};
    Expect(g_log == expected, "the run ends right after the room creation code");
    Expect(code == 0, "with the exit code");
    std::fflush(stdout);
    // Ends the process at once, without destructors or exit handlers running while the runner is
    // still on the stack. That is why the output is flushed first and Finish removes the folder.
    _exit(Finish());
}

void SplashHeadlessExit(int32_t)
{
    Expect(GR_D3D_PresentedFrames() == 0, "-headless shows no splash frame");
    Expect(Count("Room0Creation") == 1, "and runs the first room's creation code");
    std::fflush(stdout);
    _exit(Finish());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_scenarios NAME\n");
        return 2;
    }
    g_scenario = argv[1];
    setenv("QUORVANE_HEADLESS", "1", 1);
    // The process id in the name keeps scenarios that run at the same time out of each other's
    // folders.
    const std::filesystem::path folder = g_folder =
        std::filesystem::temp_directory_path() / ("qv_scenario_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string data = (folder / "game.win").string();
    // The code provider and the gamepad back end have to be in place before the first Run, because
    // the runner uses them while it starts the game.
    Code_SetCompiledCodeProvider(Provider);
    Host::Gamepad_SetBackEnd(&g_gamepads);

    // Two rooms are the default, and the scenarios named here get one. A new scenario therefore
    // has a second room unless it is added to this list.
    bool twoRooms = g_scenario != "event_order" && g_scenario != "frame_limit" && g_scenario != "async_event" &&
                    g_scenario != "paced_headless" && g_scenario != "unpaced_headless" &&
                    g_scenario != "room_goto_next_last_room" && g_scenario.rfind("input_", 0) != 0;
    bool persistentRoom = g_scenario == "persistent_room_return";
    bool persistent = g_scenario == "persistent_survives_switch" || persistentRoom;
    bool paced = g_scenario == "paced_headless" || g_scenario == "unpaced_headless";
    // The file is written for every scenario, even one whose name turns out to be unknown. At
    // speed 1000 the other scenarios finish quickly; 30 gives the pacing checks a time that can be
    // measured.
    if (!Game(twoRooms, persistent, persistentRoom, paced ? 30 : 1000).WriteToFile(data)) {
        std::fprintf(stderr, "cannot write %s\n", data.c_str());
        RemoveFolder();
        return 2;
    }

    if (g_scenario == "event_order") {
        int code = Run(data, {}, 2);
        std::vector<std::string> expected = {
            "PreCreate 100001", "Create 100001", "InstanceCreation 100001", "GameStart 100001", "Room0Creation",
            "RoomStart 100001",
            "BeginStep 100001", "Alarm0 100001", "Step 100001", "EndStep 100001", "Draw 100001", "DrawGUI 100001",
            "BeginStep 100001", "Step 100001", "EndStep 100001", "Draw 100001", "DrawGUI 100001",
            "RoomEnd presented=2 100001", "GameEnd 100001",
        };
        Expect(g_log == expected, "the events run in the start-up and step order");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "room_goto_after_present") {
        int code = Run(data, {}, 3);
        // The line right after the Step must already be the Room End. Its count of 0 shows that
        // the frame which asked for the change was never presented.
        size_t step = Find("Step 100001");
        Expect(step != std::string::npos && g_log.size() > step + 1 && g_log[step + 1] == "RoomEnd presented=0 100001",
               "the step ends at the request, its frame is not shown, and the room ends after it");
        size_t room1 = Find("Room1Creation");
        Expect(room1 != std::string::npos && room1 + 1 < g_log.size() && g_log[room1 + 1] == "RoomStart 100003",
               "the second room starts with its creation code and Room Start");
        Expect(Count("EndStep 100001") == 0 && Count("Draw 100001") == 0, "nothing after the request in room 0");
        Expect(Count("GameStart 100001") == 1 && Count("GameStart 100003") == 0, "Game Start only in the first room");
        // Three frames in all: the first is used up in room 0, which leaves two for room 1.
        Expect(Count("Step 100003") == 2, "room 1 runs the remaining frames");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "persistent_survives_switch") {
        Run(data, {}, 2);
        Expect(Count("P Create 100002") == 1, "the persistent instance is created once");
        Expect(Count("P RoomStart x=0 100002") == 1, "it starts room 0 at its place");
        Expect(Count("P RoomStart x=42 100002") == 1, "it arrives in room 1 with its state");
        // One Room End comes from leaving room 0 and the other from room 1 when the run reaches
        // its frame limit.
        Expect(Count("P RoomEnd 100002") == 2, "it sees the end of both rooms");
    } else if (g_scenario == "persistent_room_return") {
        // Frame 1 in room 0 and frame 2 in room 1 change room before the keeper's Step; it
        // steps once in each of frames 3 and 4 back in room 0 and destroys itself in 4.
        int code = Run(data, {}, 6);
        Expect(Count("P Step 3 100002") == 1 && Count("P Step 4 100002") == 1, "one Step a frame after the return");
        size_t keeperSteps = 0, destroyedById = 0;
        for (const std::string& line : g_log) {
            keeperSteps += line.rfind("P Step", 0) == 0;
            destroyedById += line.rfind("found destroyed by id", 0) == 0;
        }
        Expect(keeperSteps == 2, "no Step after it is destroyed");
        Expect(Count("Room1Creation") == 1 && Count("Room0Creation") == 1, "room 0 is kept, not built again");
        Expect(destroyedById == 0, "the id never names a destroyed instance");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "game_end_exit_code") {
        // The limit of 100 frames is only a backstop. If game_end did nothing, the run would still
        // stop and the checks below would fail.
        int code = Run(data, {}, 100);
        Expect(code == 3, "game_end(3) ends the process with exit code 3");
        Expect(Count("GameEndCode") == 1, "the game-end code runs once");
        Expect(Count("GameEnd 100001") == 1, "Game End is raised");
        Expect(Count("Step 100001") == 1 && Count("EndStep 100001") == 0, "the loop stops after that frame");
    } else if (g_scenario == "game_end_keeps_exit_code" || g_scenario == "game_end_minus_one") {
        int code = Run(data, {}, 100);
        const int expected = g_scenario == "game_end_minus_one" ? -1 : 3;
        Expect(code == expected, "exit code " + std::to_string(code) + ", expected " + std::to_string(expected));
        Expect(Count("GameEndCode") == 1, "the game-end code runs once");
        Expect(Count("EndStep 100001") == 0, "the loop stops after that frame");
    } else if (g_scenario == "room_goto_then_restart") {
        int code = Run(data, {}, 3);
        Expect(Count("GameStart 100001") == 2, "the restart wins over the room request");
        Expect(Count("Room1Creation") == 0, "room 1 never starts");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "room_goto_next_last_room") {
        int code = Run(data, {}, 5);
        size_t error = std::string::npos;
        for (size_t i = 0; i < g_log.size(); i++)
            if (g_log[i].rfind("error: ", 0) == 0 &&
                g_log[i].find("Moving to next room after the last room.") != std::string::npos)
                error = i;
        Expect(error != std::string::npos, "the fatal error names the last room");
        Expect(Count("Step 100001") == 1 && Count("EndStep 100001") == 0, "and ends the run");
        Expect(code != 0, "with a failure exit code");
    } else if (g_scenario == "sleep_waits_three_seconds") {
        FakeClock clock(1, true);
        FakeClockScope scope(clock);
        Run(data, {}, 1);
        Expect(Count("slept 30") == 1, "sleep(5000) waits three seconds");
    } else if (g_scenario == "restart_runs_start_again") {
        int code = Run(data, {}, 3);
        Expect(Count("GameStart 100001") == 2, "restart starts the game again");
        Expect(Count("Create 100001") == 2 && Count("Room0Creation") == 2, "the first room is built again");
        size_t end = Find("GameEnd 100001");
        // The inner search finds the first Game Start and the outer one begins just after it,
        // which gives the position of the second.
        size_t again = Find("GameStart 100001", Find("GameStart 100001") + 1);
        Expect(end != std::string::npos && again != std::string::npos && end < again, "Game End before the new start");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "headless_exits_after_creation_code") {
        Runner_SetExitHook(HeadlessExit);
        Run(data, {"-headless"}, 100);
        Expect(false, "-headless returns from the entry");
    } else if (g_scenario == "paced_headless" || g_scenario == "unpaced_headless") {
        // Sixty frames of a room at speed 30 on a test clock that only moves when read or
        // slept on: about two seconds paced, next to nothing unpaced.
        bool unpaced = g_scenario == "unpaced_headless";
        if (unpaced) setenv("QUORVANE_UNPACED", "1", 1);
        FakeClock clock(1, true);
        FakeClockScope scope(clock);
        int code = Run(data, {}, 60);
        // Both variants must run all sixty frames, so the time check compares equal amounts of
        // work: 60 frames at 30 a second make 2 seconds, with 5 percent allowed on either side.
        Expect(Count("Step 100001") == 60, "sixty frames");
        double seconds = double(clock.now) / 1e6;
        if (unpaced) Expect(seconds < 0.1, "unpaced: " + std::to_string(seconds) + " s");
        else Expect(seconds > 1.9 && seconds < 2.1, "paced: " + std::to_string(seconds) + " s");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "input_keyboard_events") {
        Run(data, {}, 7);
        const std::vector<int> both = {100004, 100005};
        // Without a key the summaries are subtype 0 of each type. Subtype 1 takes its place in a
        // step where some key was held, pressed or released.
        auto quiet = [&](int step) {
            return StepEvents{step, {{{5, 0}, both}, {{9, 0}, both}, {{10, 0}, both}}};
        };
        // A repeated key down counts as held and not as a new press, so type 9 reports 0 here
        // although type 5 reports the key.
        auto held = [&](int step) {
            return StepEvents{step, {{{5, 65}, both}, {{5, 1}, both}, {{9, 0}, both}, {{10, 0}, both}}};
        };
        std::vector<StepEvents> expected = {
            quiet(1),
            {2, {{{5, 65}, both}, {{9, 65}, both}, {{5, 1}, both}, {{9, 1}, both}, {{10, 0}, both}}},
            held(3),
            held(4),
            {5, {{{10, 65}, both}, {{5, 0}, both}, {{9, 0}, both}, {{10, 1}, both}}},
            quiet(6),
            {7, {{{9, 186}, both}, {{10, 186}, both}, {{5, 1}, both}, {{9, 1}, both}, {{10, 1}, both}}},
        };
        Expect(EventLines() == Expand(expected), "keyboard events step by step");
    } else if (g_scenario == "input_mouse_events_v1" || g_scenario == "input_mouse_events_v2") {
        // One frame more than the expected list covers. Step 6 has to stay silent, so a repeated
        // leave or wheel event would be noticed.
        Run(data, {}, 6);
        const std::vector<int> both = {100004, 100005}, under = {100004};
        // Subtypes below 12 depend on the pointer and reach only the watcher under it, while those
        // from 12 up reach both watchers.
        std::vector<std::pair<std::pair<int, int>, std::vector<int>>> held = {{{6, 0}, under}, {{6, 50}, both}};
        std::vector<std::pair<std::pair<int, int>, std::vector<int>>> press = {
            {{6, 4}, under}, {{6, 12}, both}, {{6, 53}, both}};
        // A version-2 game sees the press before the held event of its step.
        auto step2 = g_scenario == "input_mouse_events_v2" ? press : held;
        auto& second = g_scenario == "input_mouse_events_v2" ? held : press;
        step2.insert(step2.end(), second.begin(), second.end());
        step2.push_back({{6, 10}, under});
        std::vector<StepEvents> expected = {
            {2, step2},
            {3, held},
            {4, {{{6, 3}, under}, {{6, 7}, under}, {{6, 13}, both}, {{6, 56}, both}}},
            {5, {{{6, 11}, under}, {{6, 60}, both}}},
        };
        Expect(EventLines() == Expand(expected), "mouse events step by step, enter and leave once each");
    } else if (g_scenario == "input_pause_event") {
        Run(data, {}, 4);
        Expect(EventLines() == std::vector<std::string>{"ev step 2 paused"},
               "os_is_paused for exactly the step after the focus went to another program");
    } else if (g_scenario == "input_joystick_events") {
        Run(data, {}, 5);
        const std::vector<int> both = {100004, 100005};
        std::vector<StepEvents> expected = {
            {2, {{{6, 16}, both}, {{6, 21}, both}, {{6, 23}, both}}},
            {3, {{{6, 18}, both}}},
            {4, {{{6, 34}, both}, {{6, 43}, both}}},
            {5, {{{6, 34}, both}, {{6, 43}, both}}}, // held: every step
        };
        Expect(EventLines() == Expand(expected), "joystick events step by step, in their order");
    } else if (g_scenario == "input_joystick_events_nodirectinput") {
        Run(data, {"-nodirectinput"}, 5);
        Expect(EventLines().empty(), "-nodirectinput switches the joystick events off");
        Expect(g_gamepads.joystickQueries == 0, "and the joysticks are never asked");
    } else if (g_scenario == "gamepad_restart") {
        // Connected before the run, so the pad is found at start-up and not as a later change.
        g_gamepads.users[0].connected = true;
        Run(data, {}, 4);
        const std::string discovered = "System gamepad discovered 0 100001";
        size_t first = Find(discovered);
        size_t end = Find("GameEnd 100001");
        // Searching from the Game End skips the Game Start of the first run. If there was no Game
        // End, the start position is npos and the result is npos too.
        size_t restart = Find("GameStart 100001", end);
        size_t again = Find(discovered, first + 1);
        Expect(first < end, "the pad found at start reaches the first run's asynchronous event");
        // npos is the largest size_t, so again > restart would also be true for a line that was
        // not found. The separate test for npos is what catches that case.
        Expect(end != std::string::npos && restart != std::string::npos && again > restart && again != std::string::npos,
               "the restarted game is told of it again");
        Expect(Count(discovered) == 2, "once each");
    } else if (g_scenario == "particles_update") {
        int code = Run(data, {}, 4);
        std::vector<std::string> counts;
        for (const std::string& line : g_log)
            if (line.rfind("particles ", 0) == 0) counts.push_back(line);
        // The counts are taken before each frame's update: after zero, one and two updates both
        // particles are alive, and by the fourth frame the third update has removed them.
        Expect(counts == std::vector<std::string>{"particles 2", "particles 2", "particles 2", "particles 0"},
               "each step updates the particles after End Step: a life of three ends in the third update");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "async_event") {
        int code = Run(data, {}, 2);
        // The map is posted during Step, and SaveLoad has to be the very next line, before End
        // Step. An event put off to the following frame would fail here.
        size_t step = Find("Step 100001");
        Expect(step != std::string::npos && step + 2 < g_log.size() && g_log[step + 1] == "SaveLoad status=7 100001" &&
                   g_log[step + 2] == "EndStep 100001",
               "the posted event reaches the instance in the step's asynchronous pass, after Step");
        Expect(Count("SaveLoad status=7 100001") == 1, "once");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "screenshot") {
        const std::string shot = (folder / "shot.png").string();
        setenv("QUORVANE_SCREENSHOT", shot.c_str(), 1);
        // Chosen frames beside the last one (tests/scripts/refused_switches.sh refuses entries
        // that name no frame).
        setenv("QUORVANE_SCREENSHOT_AT", "1,2,5", 1);
        int code = Run(data, {}, 2);
        unsetenv("QUORVANE_SCREENSHOT_AT");
        const Host::IGpu* gpu = Host::Gpu_Host();
        if (!gpu || std::strcmp(gpu->Name(), "gles") != 0) {
            std::printf("SKIPPED: GL ES through EGL's surfaceless platform is not available\n");
            // This path does not go through Finish, so it has to remove the folder itself.
            RemoveFolder();
            return kSkipped;
        }
        std::ifstream in(shot, std::ios::binary);
        std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int32_t width = 0, height = 0;
        const uint8_t* pixels = Image_DecodePng(png.data(), uint32_t(png.size()), &width, &height, false);
        Expect(pixels && width == 800 && height == 480, "the last frame is written at the window's size");
        // Four bytes per pixel in rows of width pixels, with no bounds check. Pixel (49, 39)
        // starts at byte (39 * 800 + 49) * 4 = 124996. It is called only when decoding gave a
        // picture.
        auto pixel = [&](int x, int y) {
            const uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            return std::vector<int>{p[0], p[1], p[2], p[3]};
        };
        if (pixels) {
            Expect(pixel(30, 30) == std::vector<int>{255, 0, 0, 255}, "the rectangle is red");
            // The right and bottom edges are exclusive: (49, 39) is the last red pixel, while (50,
            // 30) and (30, 40) already show the background.
            Expect(pixel(10, 20) == std::vector<int>{255, 0, 0, 255} && pixel(49, 39) == std::vector<int>{255, 0, 0, 255},
                   "from its first to its last pixel");
            const std::vector<int> green = {0, 255, 0, 255};
            Expect(pixel(5, 5) == green && pixel(50, 30) == green && pixel(30, 40) == green && pixel(799, 479) == green,
                   "and the rest is the room's colour");
        }
        // Stays below the pixel checks, which read the decoded picture.
        Image_FreePngDecoder();
        Expect(std::filesystem::exists(folder / "shot-1.png") && std::filesystem::exists(folder / "shot-2.png"),
               "the chosen frames are written beside the last one");
        Expect(!std::filesystem::exists(folder / "shot-5.png"), "and none that the run does not reach");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "splash" || g_scenario == "splash_headless") {
        const std::vector<uint8_t> png = datafile::PngImage(4, 2, std::vector<uint8_t>(4 * 2 * 4, 0xFF));
        // Written next to game.win, where the runner looks for the splash. The temporary stream is
        // destroyed at the end of the statement, which closes the file before Run starts.
        std::ofstream((folder / "splash.png").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        FakeClock clock(1, true);
        FakeClockScope scope(clock);
        if (g_scenario == "splash_headless") {
            Runner_SetExitHook(SplashHeadlessExit);
            Run(data, {"-headless"}, 100);
            Expect(false, "-headless returns from the entry");
        }
        int code = Run(data, {}, 2);
        // The presented frames at Room End cover the whole run: 5 from the splash and 2 from the
        // room make 7.
        Expect(Count("RoomEnd presented=7 100001") == 1, "five splash frames before the room's two");
        Expect(clock.now >= 2000000, "the splash stays about two seconds");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "profile_dump" || g_scenario == "profile_needs_debug_build") {
        // Has to be set before Run, since A_Step checks during the game whether this file exists
        // already.
        g_profilePath = (folder / "profile.txt").string();
        setenv("QUORVANE_UNPACED", "1", 1);
        const int code = Run(data, {"-profiledump", g_profilePath, "0"}, 3);
        Expect(code == 0, "exit code 0");
        std::ifstream report(g_profilePath);
        std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
        if (g_scenario == "profile_needs_debug_build") {
            Expect(!std::filesystem::exists(g_profilePath), "a release build's file starts no profiler");
        } else {
            Expect(!g_profileWrittenEarly, "nothing written during the run");
            Expect(text.find("Frame Count:") != std::string::npos, "the report is written at the end");
            Expect(text.find("[HandleStep]") != std::string::npos, "with the step pass");
            Expect(text.find("[DoAStep]") != std::string::npos, "and the step");
        }
    } else if (g_scenario == "frame_limit") {
        int code = Run(data, {}, 3);
        Expect(Count("Step 100001") == 3, "QUORVANE_FRAMES=3 runs three frames");
        Expect(Count("GameEnd 100001") == 1, "then the game ends normally");
        Expect(code == 0, "exit code 0");
    } else if (g_scenario == "damaged_file") {
        // A FORM length that is not the file's: the box a player sees, and nothing runs.
        Expect(datafile::Broken("form-short")->WriteToFile(data), "the damaged file is written");
        int code = Run(data, {}, 3);
        Expect(std::string(Host::Dialog_LastText()) == "Unable to find game!!: " + data, "the box names the file");
        Expect(g_log.empty(), "no event runs");
        Expect(code == 1, "exit code 1");
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", g_scenario.c_str());
        RemoveFolder();
        return 2;
    }
    return Finish();
}
