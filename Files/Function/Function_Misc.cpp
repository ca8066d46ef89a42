// The misc family: events on the calling instance, alarms, the game speed, variables by
// name, extension options and the debugging builtins, and the family's registrar.
#include "Files/Function/Function_Misc.h"

#include "Files/Base/IniFile.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Font/Font.h"
#include "Files/Function/Date.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Graphics/Surface.h"
#include "Files/Sprite/Sprite.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Motion/Motion.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Particle.h"
#include "Files/Path/Path.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Support/DataStructures.h"
#include "Files/Timeline/Timeline.h"
#include "Files/Variable/Variable.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Gives each builtin the one signature the tables store; the F_ prefix is what ROW puts back when
// it builds a table row.
#define BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)

// ---- events ----

BUILTIN(event_perform)
{
    // Without a calling instance there is nothing to perform the event on, so the call does
    // nothing.
    if (self) Instance_PerformOwnEvent(self, other, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

BUILTIN(event_user)
{
    // User events sit ten places up among the EVENT_OTHER numbers: event_user(3) performs number
    // 13.
    if (self) Instance_PerformOwnEvent(self, other, EVENT_OTHER, Arg_GetInt32(args, 0) + 10);
}

BUILTIN(event_perform_object)
{
    if (self)
        Instance_PerformEvent(self, other, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

BUILTIN(event_inherited)
{
    if (self) Event_PerformInherited(self, other);
}

// ---- alarms ----

BUILTIN(alarm_get) { ScriptValue_SetReal(result, self ? self->GetAlarm(Arg_GetInt32(args, 0)) : -1); }

BUILTIN(alarm_set)
{
    // Needs a calling instance, as alarm_get does; alarm_get answers -1 without one, this call
    // just does nothing.
    if (self) self->SetAlarm(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

// ---- game speed ----

BUILTIN(game_set_speed)
{
    const double value = Arg_GetReal(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    // Returns before the timer is touched, so a refused speed leaves the current one running.
    if (value < 0) return Error_Show("game_set_speed() - game time can't run backwards", false);
    // Type 0 is frames per second and type 1 microseconds per frame: 20000 of type 1 sets 1000000
    // / 20000 = 50 frames per second. Zero is taken first, whatever the type, which also keeps it
    // out of that division. A type other than 0 or 1 changes nothing unless the value is zero.
    if (value == 0) g_FrameTimer.SetFPS(0);
    else if (type == 0) g_FrameTimer.SetFPS(value);
    else if (type == 1) g_FrameTimer.SetFPS(1000000.0 / value);
}

BUILTIN(game_get_speed)
{
    const double rate = g_FrameTimer.m_targetFPS;
    // Written as a negation so that NaN is caught along with zero and negative rates; none of them
    // reaches the division below.
    if (!(rate > 0)) return ScriptValue_SetReal(result, 0);
    // The reverse of game_set_speed: a rate of 50 reads as 50 for type 0 and as 20000 microseconds
    // for any other type.
    ScriptValue_SetReal(result, Arg_GetInt32(args, 0) == 0 ? rate : 1000000.0 / rate);
}

// ---- variables by name ----

// A built-in variable's index, else the object's slot id + 100000; -1 for a name the
// object does not hold (and may not add).
int32_t ResolveName(ZBObjectBase* object, const char* name, bool add)
{
    // Built-in names are tried first, so an object's own variable cannot hide a built-in of the
    // same name.
    const int32_t builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0) return builtin;
    // Only the setters pass add as true, which gives an unknown name a slot; the getters and the
    // exists tests must not create what they look for.
    const int32_t slot = add ? Variable_GetSlotIdForName(object, name) : Variable_FindSlotIdForName(object, name);
    // The offset keeps the two kinds of id apart in one number: slot 7 becomes 100007, and an id
    // below VARIABLE_SLOT_BASE is a built-in index.
    return slot >= 0 ? slot + VARIABLE_SLOT_BASE : -1;
}

// Relies on the per-instance built-ins having the lowest indexes. The global getter and setter use
// it to turn away names that mean something only on an instance.
bool IsInstanceBuiltin(int32_t id) { return id < VARIABLE_SLOT_BASE && id < Variable_BuiltIn_InstanceCount(); }

// The read value, undefined for nothing read or an unset value.
void ReadVariable(CInstance* instance, int32_t id, ScriptValue* out)
{
    Variable_GetByIndex(instance, id, ARRAY_NO_INDEX, out);
    // An unset value is an internal state, so scripts are handed undefined in its place.
    if (ScriptValue_Kind(out) == VALUE_UNSET) ScriptValue_SetUndefined(out);
}

bool HoldsValue(CInstance* instance, int32_t id)
{
    ScriptValue value{};
    // Starts as a valid undefined value, so the release below has something well formed to work on
    // even if the read stores nothing.
    value.kind = VALUE_UNDEFINED;
    const bool read = Variable_GetByIndex(instance, id, ARRAY_NO_INDEX, &value);
    // A variable that was set to undefined still counts as held; a failed read or an unset value
    // does not.
    const bool holds = read && ScriptValue_Kind(&value) != VALUE_UNSET;
    // The value may hold a string or array by now, so it is released before returning.
    ScriptValue_Release(&value);
    return holds;
}

// An existing instance named by its id; keywords and object indexes name none.
CInstance* InstanceById(int32_t id) { return id >= VARIABLE_SLOT_BASE ? Instance_FindById(id) : nullptr; }

BUILTIN(variable_global_exists)
{
    // A missing global object is folded into the same -1 as an unknown name, so the next line
    // answers false for both.
    const int32_t id = g_pGlobal ? ResolveName(g_pGlobal, Arg_GetString(args, 0), false) : -1;
    ScriptValue_SetBool(result, id >= 0 && HoldsValue(g_pGlobal, id));
}

BUILTIN(variable_global_get)
{
    const int32_t id = g_pGlobal ? ResolveName(g_pGlobal, Arg_GetString(args, 0), false) : -1;
    // An unknown name or a per-instance built-in leaves the result as the caller prepared it.
    if (id < 0 || IsInstanceBuiltin(id)) return;
    // The remaining built-ins are read by index through the global object; ids from
    // VARIABLE_SLOT_BASE up go through the global slot access below.
    if (id < VARIABLE_SLOT_BASE) return ReadVariable(g_pGlobal, id, result);
    Variable_GetGlobal(id, ARRAY_NO_INDEX, result);
    if (ScriptValue_Kind(result) == VALUE_UNSET) ScriptValue_SetUndefined(result);
}

BUILTIN(variable_global_set)
{
    // The name is added if the global object lacks it, so setting an unknown name declares the
    // variable.
    const int32_t id = g_pGlobal ? ResolveName(g_pGlobal, Arg_GetString(args, 0), true) : -1;
    if (id < 0 || IsInstanceBuiltin(id)) return;
    if (id < VARIABLE_SLOT_BASE) Variable_SetByIndex(g_pGlobal, id, ARRAY_NO_INDEX, &args[1]);
    else Variable_SetGlobal(id, ARRAY_NO_INDEX, &args[1]);
}

BUILTIN(variable_instance_exists)
{
    const char* name = Arg_GetString(args, 1);
    bool found = false;
    CInstanceIterator it;
    // The target goes through the iterator, so it may stand for several instances; one that holds
    // the variable is enough. The getter and setter below take a single instance id instead.
    for (it.Begin(Arg_GetInt32(args, 0), self, other, false); CInstance* at = it.Current(); it.Advance()) {
        if (!at->IsActive()) continue;
        // Resolved again for each instance, because the slot lookup is made on the object itself.
        const int32_t id = ResolveName(at, name, false);
        if (id >= 0 && HoldsValue(at, id)) {
            found = true;
            break;
        }
    }
    ScriptValue_SetBool(result, found);
}

BUILTIN(variable_instance_get)
{
    // A target below VARIABLE_SLOT_BASE finds no instance, and the result is then left untouched.
    CInstance* instance = InstanceById(Arg_GetInt32(args, 0));
    const int32_t id = instance ? ResolveName(instance, Arg_GetString(args, 1), false) : -1;
    if (id >= 0) ReadVariable(instance, id, result);
}

BUILTIN(variable_instance_set)
{
    CInstance* instance = InstanceById(Arg_GetInt32(args, 0));
    // The instance is checked before the name is resolved, since resolving with add set writes to
    // the object.
    const int32_t id = instance ? ResolveName(instance, Arg_GetString(args, 1), true) : -1;
    if (id >= 0) Variable_SetByIndex(instance, id, ARRAY_NO_INDEX, &args[2]);
}

// -5 the global object, else an instance by id; the scope its names are kept under.
CInstance* NamesOwner(int32_t id, int32_t* scope)
{
    *scope = id == TARGET_GLOBAL ? TARGET_GLOBAL : TARGET_SELF;
    if (id == TARGET_GLOBAL) return g_pGlobal;
    return id >= 0 ? Instance_FindById(id) : nullptr;
}

BUILTIN(variable_instance_get_names)
{
    int32_t scope;
    CInstance* owner = NamesOwner(Arg_GetInt32(args, 0), &scope);
    // The old value must go before the kind is overwritten; afterwards nothing would know what
    // there was to release.
    ScriptValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
    CHashMapInt* map = owner ? owner->m_slotMap : nullptr;
    // The array is already in place, so an unknown owner or one without a slot map answers an
    // empty array.
    if (!map) return;
    int32_t at = 0;
    int cursor = 0;
    int32_t slot;
    while (map->Next(cursor, &slot)) {
        ScriptValue name{};
        // The map yields bare slot ids, while the name lookup takes ids in the form ResolveName
        // returns: slot 7 is asked for as 100007.
        ScriptValue_InitString(&name, Variable_GetName(nullptr, scope, slot + VARIABLE_SLOT_BASE));
        ScriptValue_SetArrayElement(result, &name, at++);
        // The temporary string is released in each round, after the array element has been set
        // from it.
        ScriptValue_Release(&name);
    }
}

BUILTIN(variable_instance_names_count)
{
    int32_t scope;
    CInstance* owner = NamesOwner(Arg_GetInt32(args, 0), &scope);
    CHashMapInt* map = owner ? owner->m_slotMap : nullptr;
    // No owner or no slot map gives -1, which a script can tell from the 0 of an empty map;
    // variable_instance_get_names answers an empty array in both cases.
    ScriptValue_SetReal(result, map ? map->Count() : -1);
}

// ---- extension options ----

BUILTIN(extension_get_string)
{
    // Set before the checks, so each early return below still leaves a string in the result.
    ScriptValue_AssignString(result, "");
    if (argc != 2) {
        Error_ReportWithCallStack("extension_get_string() - should be passed two parameters", false);
        return;
    }
    const char* extension = Arg_GetString(args, 0);
    CIniFile* options = Option_GetIni();
    // Options that are not loaded and an extension without a section are reported with the same
    // message.
    if (!options || !options->FindSection(extension)) {
        Error_ReportWithCallStack("extension_get_string() - Extension not found, extension name not listed with options",
                                  false);
        return;
    }
    const char* text = options->ReadString(extension, Arg_GetString(args, 1), "<none>");
    if (!text) {
        Error_ReportWithCallStack(
            "extension_get_string() - Option name not found, option name not listed with options", false);
        return;
    }
    ScriptValue_AssignString(result, text);
}

// ---- debugging ----

constexpr int32_t kDebugOverlayShown = 2;

BUILTIN(show_debug_overlay)
{
    // Changes just the one bit; the other overlay flags keep their state.
    if (Arg_GetBool(args, 0)) g_DebugOverlayFlags |= kDebugOverlayShown;
    else g_DebugOverlayFlags &= ~kDebugOverlayShown;
}

BUILTIN(show_debug_message)
{
    char* owned = nullptr;
    const char* text;
    // A string's text is borrowed from the argument and must not be freed. Any other kind is
    // turned into new text that belongs to this function through owned.
    if (ScriptValue_Kind(&args[0]) == VALUE_STRING) {
        text = ScriptValue_GetStringText(&args[0]);
    } else {
        owned = Value_NewText(&args[0]);
        text = owned ? owned : "";
    }
    // The console's line buffer takes 1024 bytes: longer texts go out in 1023-byte pieces.
    constexpr size_t kPiece = 1023;
    size_t length = std::strlen(text);
    if (length > kPiece + 1) {
        // Taking one from the length keeps at least one byte for the final line: 2046 bytes give
        // 2045 / 1023 = 1 piece and leave 1023, and 3000 bytes give 2 pieces and leave 954. The
        // pieces carry no line end, so the text stays one line on the console.
        for (size_t pieces = (length - 1) / kPiece; pieces > 0; pieces--) {
            OutputConsole->Output("%.*s", int(kPiece), text);
            text += kPiece;
            length -= kPiece;
        }
    }
    OutputConsole->Output("%s\n", text);
    // Freed last, because text may point into this block until the final output.
    Memory_Free(owned);
}

void PrintResourceCounts()
{
    // Paired with kLabels by position, so a new count needs its label at the same place. Without a
    // current room the instance count is 0.
    const int32_t counts[] = {
        DS_CountLists(), DS_CountMaps(), DS_CountQueues(), DS_CountGrids(), DS_CountPriorities(), DS_CountStacks(),
        Grid_CountLive(), Run_Room ? Run_Room->m_active.count : 0,
        Sprite_CountLoaded(),
        Surface_Count(),
        Path_CountLive(), Buffer_CountLive(), Font_CountLive(),
        Room_GetCount(), Timeline_CountLive(), Audio_CountEmitters(),
        ParticleSystem_CountLive(), ParticleType_CountLive(), Particle_CountEmitters(),
    };
    static const char* const kLabels[] = {
        "DS Lists",   "DS Maps",  "DS Queues", "DS Grids", "DS Priority",      "DS Stacks",      "MP Grids",
        "Instances",  "Sprites",  "Surfaces",  "Paths",    "Buffers",          "Fonts",          "Rooms",
        "Timelines",  "Audio Emitters", "Particle Systems", "Particle Types", "Particle Emitters",
    };
    // Catches a count without a label or the reverse; it cannot notice two entries in a different
    // order.
    static_assert(std::size(counts) == std::size(kLabels));
    DebugConsole->Output("Resource Counts\n");
    for (size_t i = 0; i < std::size(counts); i++) DebugConsole->Output("%s: %d\n", kLabels[i], counts[i]);
}

// One word that debug_event understands. The action is a plain function pointer, so the lambdas in
// the table must not capture anything.
struct DebugCommand {
    const char* word;
    size_t length; // how much of the word a text must begin with
    void (*act)();
};

// The compared lengths are long enough to tell the words apart: VMTraceOn and VMTraceOff differ at
// the ninth character, inside both lengths. A new word needs a length that reaches past what it
// shares with the others, or the earlier row takes its text.
const DebugCommand kDebugCommands[] = {
    {"DumpMemory", 6, Memory_PrintTotal},
    {"VMTraceOn", 9, [] { g_VMTrace = true; }},
    {"VMTraceOff", 10, [] { g_VMTrace = false; }},
    {"VMBadRefsIgnore", 15, [] { g_VMBadRefsIgnore = true; }},
    {"VMBadRefsCrash", 14, [] { g_VMBadRefsIgnore = false; }},
    {"MultithreadGCOn", 15, [] { GC_SetMultithreaded(true); }},
    {"MultithreadGCOff", 15, [] { GC_SetMultithreaded(false); }},
    {"OutputDebugOn", 13, [] { Console_SetSystemDebugOutput(true); }},
    {"OutputDebugOff", 14, [] { Console_SetSystemDebugOutput(false); }},
    {"BreakOnError", 12, [] { g_ErrorBreakOnError = true; }},
    {"ResourceCounts", 14, PrintResourceCounts},
};

BUILTIN(debug_event)
{
    const char* text = Arg_GetString(args, 0);
    // The text is passed as an argument and not as the format, so percent signs in it are
    // harmless. It is logged whether or not it matches a command.
    Debug_WriteEventLog("%s", text);
    // The first matching row runs and ends the call. Matching is case-sensitive and ignores what
    // follows the prefix, so "DumpMemory now" still prints the memory total.
    for (const DebugCommand& command : kDebugCommands)
        if (std::strncmp(text, command.word, command.length) == 0) return command.act();
}

BUILTIN(debug_get_callstack)
{
    ScriptValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
    int32_t at = 0;
    // Follows the linked frames from the head through previous, giving one array element per
    // frame.
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame; frame = frame->previous) {
        char text[320];
        if (frame->line < 0) std::snprintf(text, sizeof text, "%s", frame->name);
        else std::snprintf(text, sizeof text, "%s:%d", frame->name, frame->line + 1);
        ScriptValue item{};
        ScriptValue_InitString(&item, text);
        ScriptValue_SetArrayElement(result, &item, at++);
        ScriptValue_Release(&item);
    }
    ScriptValue zero{};
    ScriptValue_SetReal(&zero, 0);
    // A number 0 closes the list, so three frames make four elements and an empty stack gives an
    // array holding just the 0.
    ScriptValue_SetArrayElement(result, &zero, at);
}

#undef BUILTIN

// Local to this file through the unnamed namespace, so a type of the same name elsewhere does not
// clash with it.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// Builds the script name and the function name from one word, so the two cannot drift apart.
#define ROW(name, count) {#name, F_##name, count}

const Registration kEvents[] = {
    ROW(event_inherited, 0), ROW(event_perform, 2), ROW(event_user, 1), ROW(event_perform_object, 3),
};

const Registration kDebugging[] = {
    ROW(window_handle, 0),       ROW(window_device, 0),         ROW(show_debug_message, 1),
    ROW(show_debug_overlay, 1),  ROW(debug_event, 1),           ROW(debug_get_callstack, 0),
    ROW(set_program_priority, 1), ROW(set_application_title, 1),
};

// Registered only when g_Version2 is set. The -1 lets gif_open take a varying number of arguments.
const Registration kGif[] = {
    ROW(gif_add_surface, 3), ROW(gif_save, 2), ROW(gif_save_buffer, 1), ROW(gif_open, -1),
};

const Registration kVariables[] = {
    ROW(alarm_set, 2),
    ROW(alarm_get, 1),
    ROW(variable_global_exists, 1),
    ROW(variable_global_get, 1),
    ROW(variable_global_set, 2),
    ROW(variable_instance_exists, 2),
    ROW(variable_instance_get, 2),
    ROW(variable_instance_set, 3),
    ROW(variable_instance_get_names, 1),
    ROW(variable_instance_names_count, 1),
    ROW(clipboard_has_text, 0),
    ROW(clipboard_set_text, 1),
    ROW(clipboard_get_text, 0),
};

const Registration kSpeed[] = {ROW(game_set_speed, 2), ROW(game_get_speed, 2), ROW(extension_get_string, 2)};

#undef ROW

// The row count is deduced from the array itself, so a table can grow without a separate number to
// update.
template <size_t N>
void Add(const Registration (&rows)[N])
{
    for (const Registration& r : rows) Function_Add(r.name, r.implementation, r.argumentCount, false);
}

} // namespace

void Function_RegisterMisc()
{
    Add(kEvents);
    // The Steam link leaves the external calls out.
    if (!g_SteamLink && !(g_GameHeader.infoFlags & GAME_INFO_STEAM)) Function_RegisterExternalCalls();
    Add(kDebugging);
    // Without g_Version2 these names are not registered at all, rather than registered as stubs.
    if (g_Version2) Add(kGif);
    Add(kVariables);
    Function_RegisterDate();
    Add(kSpeed);
}
