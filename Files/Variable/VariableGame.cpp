// The global group of the built-in variables: the running script's arguments, the value
// constants, the current room with its legacy backgrounds and views, score, lives and
// health, and game and system information. None reads the self instance.
#include "Files/Variable/Variable.h"

#include "Files/Background/Background.h"
#include "Files/Base/Clock.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Date.h"
#include "Files/Graphics/Graphics.h"
#include "Files/IO/Platform.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Script/Script.h"
#include "Files/Variable/VariableInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {
// Matches the names argument0 to argument15 registered below. It bounds the index of a write to
// the argument array; how many values really exist is g_VMArgumentCount, which has to be tested as
// well.
constexpr int32_t kArgumentSlots = 16;

// Seen by its own getter and setter alone, so a write changes what font_texture_page_size reads
// back and nothing else.
int32_t g_fontTexturePageSize = 1024;

// Returns true so that a getter can end with it. A false from a getter counts as a failed read,
// for which Variable_GetFromTargetOrError raises an error.
bool Real(ScriptValue* out, double number)
{
    ScriptValue_SetReal(out, number);
    return true;
}

// A null text reads as an empty string, so getters may pass on a pointer that is not set.
bool Text(ScriptValue* out, const char* text)
{
    ScriptValue_AssignString(out, text ? text : "");
    return true;
}

// A folder that always ends in a separator.
bool Directory(ScriptValue* out, const std::string& folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') return Text(out, (folder + "\\").c_str());
    return Text(out, folder.c_str());
}

// The registry holds bare function pointers with no context argument, so the address of the global
// is a template argument and each variable gets a function of its own. Field must therefore name
// an object with static storage.
template <int32_t* Field>
bool GetInt(CInstance*, int32_t, ScriptValue* out)
{
    return Real(out, *Field);
}

// Numbers follow Variable_Rounded: assigning 7.6 stores 8, and 1e10, which does not fit 32 bits,
// stores 0.
template <int32_t* Field>
bool SetRounded(CInstance*, int32_t, const ScriptValue* value)
{
    *Field = Variable_Rounded(value);
    return true;
}

template <bool* Field>
bool GetBool(CInstance*, int32_t, ScriptValue* out)
{
    return Real(out, *Field ? 1 : 0);
}

// The number is rounded before it is tested, so 0.6 sets the flag while 0.5 and all negative
// numbers clear it.
template <bool* Field>
bool SetFlag(CInstance*, int32_t, const ScriptValue* value)
{
    *Field = Variable_Flag(value);
    return true;
}

template <std::string* Field>
bool GetString(CInstance*, int32_t, ScriptValue* out)
{
    return Text(out, Field->c_str());
}

template <std::string* Field>
bool SetString(CInstance*, int32_t, const ScriptValue* value)
{
    // A value of another kind is not turned into text: assigning 5 to caption_score leaves the
    // caption empty.
    const char* text = ScriptValue_Kind(value) == VALUE_STRING ? ScriptValue_GetStringPtr(value) : nullptr;
    *Field = text ? text : "";
    return true;
}

// ---- arguments ----

template <int32_t N>
bool GetArgumentN(CInstance*, int32_t index, ScriptValue* out)
{
    // N counts from 0, so argument N exists only when the count is above N: with 3 arguments,
    // argument2 reads and argument3 gives undefined. No error is raised here, unlike a read
    // through GetArgument.
    if (g_VMArgumentCount <= N || !g_VMArguments) {
        ScriptValue_SetUndefined(out);
        return true;
    }
    // Here index points into an array that the argument itself holds, while in GetArgument it
    // chooses the argument.
    ScriptValue_GetIndexed(out, &g_VMArguments[N], index);
    return true;
}

template <int32_t N>
bool SetArgumentN(CInstance*, int32_t index, const ScriptValue* value)
{
    // A write to an argument the caller did not pass is dropped, since the list has no place for
    // it: in a script called with 3 arguments, argument5 = 1 does nothing.
    if (N < g_VMArgumentCount && g_VMArguments) ScriptValue_SetIndexed(&g_VMArguments[N], value, index);
    return true;
}

bool GetArgument(CInstance*, int32_t index, ScriptValue* out)
{
    if (index < 0 || index >= g_VMArgumentCount || !g_VMArguments) {
        // The error is reported here and the getter still returns true, so that
        // Variable_GetFromTargetOrError does not raise a second one for the same read.
        Error_Raise("illegal access of argument, argument is not provided to script");
        ScriptValue_SetUndefined(out);
        return true;
    }
    Op_AssignValue(out, &g_VMArguments[index]);
    return true;
}

bool SetArgument(CInstance*, int32_t index, const ScriptValue* value)
{
    // An index outside 0 to 15 falls back to slot 0, so writing argument[16] lands in argument[0]
    // when there is one. An index from 0 to 15 at or past the count is dropped by the next test,
    // without the error a read would raise.
    int32_t slot = Variable_Slot(index, kArgumentSlots);
    // The list holds exactly argument-count values: nothing is written beyond it.
    if (slot < g_VMArgumentCount && g_VMArguments) Op_AssignValue(&g_VMArguments[slot], value);
    return true;
}

bool GetArgumentCount(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_VMArgumentCount); }
bool GetArgumentRelative(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_ArgumentRelative ? 1 : 0); }

// ---- constants ----

bool GetDebugMode(CInstance*, int32_t, ScriptValue* out) { return Real(out, (g_GameHeader.debugByte & 1) ? 0 : 1); }

// The fields are written directly, so whatever the value held has to be released first; afterwards
// the old contents could no longer be reached.
bool GetPointer(ScriptValue* out, void* pointer)
{
    ScriptValue_Release(out);
    out->ptr = pointer;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

bool GetPointerInvalid(CInstance*, int32_t, ScriptValue* out)
{
    GetPointer(out, nullptr);
    out->i32 = -1;
    return true;
}

bool GetPointerNull(CInstance*, int32_t, ScriptValue* out) { return GetPointer(out, nullptr); }

bool GetUndefined(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetUndefined(out);
    return true;
}

bool GetNaN(CInstance*, int32_t, ScriptValue* out)
{
    // A quiet NaN with the sign bit set, spelled out so that each read gives the same bits
    // whatever the library's own NaN looks like. It is copied with memcpy because reading an
    // integer through a double pointer would break the aliasing rules.
    uint64_t bits = 0xFFF8000000000000ull;
    double nan;
    std::memcpy(&nan, &bits, sizeof nan);
    return Real(out, nan);
}

bool GetInfinity(CInstance*, int32_t, ScriptValue* out) { return Real(out, std::numeric_limits<double>::infinity()); }

// ---- the room ----

bool GetRoom(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_CurrentRoomIndex); }

bool SetRoom(CInstance*, int32_t, const ScriptValue* value)
{
    // An assignment to room is handed to Room_Goto rather than stored in g_CurrentRoomIndex, the
    // value GetRoom reads, so a room change goes through the same path as any other call of
    // Room_Goto.
    Room_Goto(Variable_Rounded(value));
    return true;
}

bool GetRoomFirst(CInstance*, int32_t, ScriptValue* out) { return Real(out, Room_First()); }
bool GetRoomLast(CInstance*, int32_t, ScriptValue* out) { return Real(out, Room_Last()); }

bool GetTransitionKind(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_TransitionKind); }

bool SetTransitionKind(CInstance*, int32_t, const ScriptValue* value)
{
    g_TransitionKind = Variable_Rounded(value);
    // Logged on each write, even a write of 0. The kind stored just above lasts only until the
    // reset below, so after any assignment transition_kind reads 0.
    DebugConsole->Output("BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
                         "SV_TransitionKind() .\n");
    g_TransitionKind = 0;
    return true;
}

bool GetZero(CInstance*, int32_t, ScriptValue* out) { return Real(out, 0); }
bool Ignore(CInstance*, int32_t, const ScriptValue* value)
{
    // The result is dropped, but a value that is not a real still goes through ScriptValue_ToReal,
    // as it would in a setter that keeps the number.
    Variable_Number(value);
    return true;
}

template <int32_t CRoom::*Field>
bool GetRoomInt(CInstance*, int32_t, ScriptValue* out)
{
    // With no current room the variable reads as 0 rather than failing, and the matching setter
    // drops the write.
    return Real(out, Run_Room ? Run_Room->*Field : 0);
}

template <int32_t CRoom::*Field>
bool SetRoomRounded(CInstance*, int32_t, const ScriptValue* value)
{
    // Converted before the room is tested, so a value goes through the same conversion whether or
    // not there is a room to store it in. The flag, background and view setters keep this order
    // too.
    int32_t number = Variable_Rounded(value);
    if (Run_Room) Run_Room->*Field = number;
    return true;
}

template <bool CRoom::*Field>
bool GetRoomFlag(CInstance*, int32_t, ScriptValue* out)
{
    return Real(out, Run_Room && Run_Room->*Field ? 1 : 0);
}

template <bool CRoom::*Field>
bool SetRoomFlag(CInstance*, int32_t, const ScriptValue* value)
{
    bool flag = Variable_Flag(value);
    if (Run_Room) Run_Room->*Field = flag;
    return true;
}

bool GetRoomCaption(CInstance*, int32_t, ScriptValue* out) { return Text(out, Run_Room ? Run_Room->m_caption.c_str() : ""); }

bool SetRoomCaption(CInstance*, int32_t, const ScriptValue* value)
{
    const char* text = ScriptValue_Kind(value) == VALUE_STRING ? ScriptValue_GetStringPtr(value) : nullptr;
    // Any value that is not a string clears the caption, as SetString does for the score, lives
    // and health captions.
    if (Run_Room) Run_Room->m_caption = text ? text : "";
    return true;
}

bool GetRoomSpeed(CInstance*, int32_t, ScriptValue* out)
{
    // g_Version2 decides where the speed lives: in the frame timer, shared by all rooms, or in the
    // current room's own field. SetRoomSpeed has to branch the same way, or a script would not
    // read back what it wrote.
    if (g_Version2) return Real(out, g_FrameTimer.GetFPS());
    return Real(out, Run_Room ? Run_Room->m_speed : 0);
}

bool SetRoomSpeed(CInstance*, int32_t, const ScriptValue* value)
{
    double number = Variable_Number(value);
    // The test uses the rounded number but the original one is kept: 29.97 passes as 30 and
    // reaches SetFPS with its fraction, while 0.5 rounds to 0 and is refused. NaN and numbers past
    // the 32-bit range also round to 0 and are refused.
    if (Variable_Rounded(value) < 1) {
        Error_ReportWithCallStack("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (g_Version2) g_FrameTimer.SetFPS(number);
    else if (Run_Room) Run_Room->m_speed = int32_t(std::min(number, kFrameTimerMaxFPS));
    return true;
}

bool GetInstanceCount(CInstance*, int32_t, ScriptValue* out) { return Real(out, Run_Room ? Run_Room->m_active.count : 0); }

bool GetInstanceId(CInstance*, int32_t index, ScriptValue* out)
{
    CInstance* at = Run_Room && index >= 0 ? Run_Room->m_active.head : nullptr;
    // The active list has no index, so each read walks it from the head: a script looping over all
    // n ids takes on the order of n squared steps. Past the end the walk stops on null: with 3
    // instances, index 2 gives the last one and index 3 gives TARGET_NOONE, as a negative index
    // does.
    for (int32_t i = 0; at && i < index; i++) at = at->m_roomNext;
    return Real(out, at ? at->m_id : TARGET_NOONE);
}

// ---- legacy backgrounds and views ----

RoomBackground* Background(int32_t index)
{
    // An index out of range is moved to entry 0 instead of failing, so background_x[-1] reads and
    // writes background 0. The result is null only when there is no room.
    return Run_Room ? &Run_Room->m_backgrounds[Variable_Slot(index, kRoomBackgroundCount)] : nullptr;
}

// Follows the same rule as Background: a bad index means view 0, and null means no current room.
// The pointer leads into the room itself, so it must not be kept past a change of room.
RoomView* View(int32_t index) { return Run_Room ? &Run_Room->m_views[Variable_Slot(index, kRoomViewCount)] : nullptr; }

template <typename T, T RoomBackground::*Field>
bool GetBackground(CInstance*, int32_t index, ScriptValue* out)
{
    RoomBackground* b = Background(index);
    // A double holds each 32-bit integer and each float exactly, so one getter serves all the
    // field types without loss.
    return Real(out, b ? double(b->*Field) : 0);
}

// Flags take the flag conversion, integers the rounded one, the rest single precision.
template <typename T>
T Converted(const ScriptValue* value)
{
    // Unsigned fields pass through the signed rounding as well: -1 is stored as 4294967295, but a
    // number above 2147483647 does not fit and becomes 0. A 24-bit colour such as 16777215 passes
    // unchanged.
    if constexpr (std::is_same_v<T, bool>) return Variable_Flag(value);
    else if constexpr (std::is_same_v<T, float>) return Variable_Single(value);
    else return T(Variable_Rounded(value));
}

template <typename T, T RoomBackground::*Field>
bool SetBackground(CInstance*, int32_t index, const ScriptValue* value)
{
    T converted = Converted<T>(value);
    if (RoomBackground* b = Background(index)) b->*Field = converted;
    return true;
}

template <bool Height>
bool GetBackgroundSize(CInstance*, int32_t index, ScriptValue* out)
{
    RoomBackground* b = Background(index);
    // The size belongs to the image the entry refers to, not to the entry, which is why no setter
    // is registered for it. A missing room or image gives 0.
    const CBackground* image = b ? Background_Get(b->index) : nullptr;
    return Real(out, !image ? 0 : Height ? image->height : image->width);
}

bool GetBackgroundColour(CInstance*, int32_t, ScriptValue* out) { return Real(out, Run_Room ? Run_Room->m_colour : 0); }

bool SetBackgroundColour(CInstance*, int32_t, const ScriptValue* value)
{
    // Goes through the signed conversion before the cast, so the limits are those of
    // background_blend: numbers above 2147483647 turn into 0.
    auto colour = uint32_t(Variable_Rounded(value));
    if (Run_Room) Run_Room->m_colour = colour;
    return true;
}

template <typename T, T RoomView::*Field>
bool GetView(CInstance*, int32_t index, ScriptValue* out)
{
    RoomView* v = View(index);
    return Real(out, v ? double(v->*Field) : 0);
}

// Invalidates is true for the view's position, size, port and angle, and false for the other
// fields registered below. A new variable that changes which area a view covers needs true, or the
// cull rectangle worked out from the old values would stay in use.
template <typename T, T RoomView::*Field, bool Invalidates>
bool SetView(CInstance*, int32_t index, const ScriptValue* value)
{
    T converted = Converted<T>(value);
    if (RoomView* v = View(index)) v->*Field = converted;
    // Comes after the store, so that a rectangle worked out again from here on uses the new value.
    // It also runs when there is no room and nothing was stored.
    if (Invalidates) Graphics_InvalidateCullRect();
    return true;
}

// ---- score, lives, health ----

bool SetLives(CInstance*, int32_t, const ScriptValue* value)
{
    // Lives and health change through functions of the run module, while score is a plain store by
    // SetRounded. Writing g_Lives directly would skip whatever Run_SetLives does besides storing.
    Run_SetLives(Variable_Rounded(value));
    return true;
}

bool GetHealth(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_Health); }

bool SetHealth(CInstance*, int32_t, const ScriptValue* value)
{
    // Passed on unrounded, so health can hold a fraction such as 99.5, which lives and score
    // cannot.
    Run_SetHealth(Variable_Number(value));
    return true;
}

bool SetShowScore(CInstance*, int32_t, const ScriptValue* value)
{
    g_ShowScore = Variable_Flag(value);
    // Set even when the flag turned out false, so it tells that a script has chosen a value, not
    // that the score is shown. This is why show_score does not use the plain SetFlag of show_lives
    // and show_health.
    g_ScoreShownSet = true;
    return true;
}

// ---- game and system information ----

bool GetGameGuid(CInstance*, int32_t, ScriptValue* out) { return Text(out, ""); }

bool GetDisplayName(CInstance*, int32_t, ScriptValue* out)
{
    // The fallback stands in for a null name only; a display name that is present but empty is
    // returned empty.
    return Text(out, g_GameHeader.displayName ? g_GameHeader.displayName : "Made with Lumetra: Kestra");
}

bool GetProjectName(CInstance*, int32_t, ScriptValue* out) { return Text(out, g_GameHeader.gameName); }
bool GetSaveId(CInstance*, int32_t, ScriptValue* out) { return Directory(out, Platform_GetSaveDirectory()); }
bool GetWorkingDirectory(CInstance*, int32_t, ScriptValue* out) { return Directory(out, File_GetWorkingDirectory()); }
bool GetTempDirectory(CInstance*, int32_t, ScriptValue* out) { return Directory(out, File_GetTempDirectory()); }
bool GetProgramDirectory(CInstance*, int32_t, ScriptValue* out)
{
    // The file name is cut from the executable's path here, and Directory then makes sure of the
    // closing separator, as for the other folders.
    return Directory(out, File_GetDirectory(Platform_GetExecutablePath()));
}

bool GetFps(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_FrameClock.fps); }

bool GetFpsReal(CInstance*, int32_t, ScriptValue* out)
{
    return Real(out, DebugOverlay_FramesPerSecond());
}

// The division is done in integers before the conversion, so the time is in whole milliseconds and
// rounds down: 1999 microseconds give 1.
bool GetCurrentTime(CInstance*, int32_t, ScriptValue* out) { return Real(out, double(Clock_GetMicroseconds() / 1000)); }

// Offset turns the counting of std::tm into the usual one: tm_year counts from 1900, so 124 gives
// 2024, and tm_mon starts at 0, so January gives 1. The weekday keeps the count of std::tm, with
// Sunday as 0.
template <int std::tm::*Field, int Offset>
bool GetDatePart(CInstance*, int32_t, ScriptValue* out)
{
    // The clock is read anew for each variable, so two reads can fall on either side of a change:
    // current_hour read at 10:59:59 and current_minute a moment later can give 10 and 0.
    std::tm now = Date_CurrentTm();
    return Real(out, now.*Field + Offset);
}

bool GetEventAction(CInstance*, int32_t, ScriptValue* out) { return Real(out, 0); }

bool GetApplicationSurface(CInstance*, int32_t, ScriptValue* out)
{
    // Any negative handle is reported as the one constant, so scripts have a single value to
    // compare with.
    return Real(out, g_ApplicationSurface >= 0 ? g_ApplicationSurface : APPLICATION_SURFACE_NONE);
}

bool GetErrorOccurred(CInstance*, int32_t, ScriptValue* out) { return Real(out, Error_GetOccurred() ? 1 : 0); }

bool SetErrorOccurred(CInstance*, int32_t, const ScriptValue* value)
{
    // Tests the number itself, without rounding, so exactly 0.5 counts as true here, while
    // Variable_Flag rounds it to 0 and gives false.
    Error_SetOccurred(Variable_Number(value) >= 0.5);
    return true;
}

bool GetErrorLast(CInstance*, int32_t, ScriptValue* out)
{
    const CountedString* last = Error_GetLast();
    // Before any error has been recorded there may be no string at all, which reads as empty text.
    return Text(out, last ? last->text : "");
}

bool SetErrorLast(CInstance*, int32_t, const ScriptValue* value)
{
    const char* text = ScriptValue_Kind(value) == VALUE_STRING ? ScriptValue_GetStringPtr(value) : nullptr;
    Error_SetLast(text ? text : "");
    return true;
}

bool GetFontPageSize(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_fontTexturePageSize); }

bool SetFontPageSize(CInstance*, int32_t, const ScriptValue* value)
{
    // Converted by Arg_GetInt32 instead of Variable_Rounded, so the rounding and range rules
    // described for the other integer variables need not hold here.
    g_fontTexturePageSize = Arg_GetInt32(value, 0);
    return true;
}

template <int32_t N>
void AddArgument(const char* name)
{
    // One N feeds both functions, so a read and a write of the same name always reach the same
    // argument. The digits in the name are not checked against N; the calls below have to keep
    // them in step.
    Variable_BuiltIn_Add(name, GetArgumentN<N>, SetArgumentN<N>);
}
} // namespace

// Called after the instance group, so each id here is at or above Variable_BuiltIn_InstanceCount.
// The place of a line fixes the variable's id: adding one in the middle shifts all that follow,
// including those of the input and system groups. All groups share the 500 records, and a variable
// added past that is refused with a message box. A null setter marks a read-only variable.
void Variable_RegisterGlobal()
{
    Variable_BuiltIn_Add("argument_relative", GetArgumentRelative, nullptr);
    Variable_BuiltIn_Add("argument", GetArgument, SetArgument);
    AddArgument<0>("argument0");
    AddArgument<1>("argument1");
    AddArgument<2>("argument2");
    AddArgument<3>("argument3");
    AddArgument<4>("argument4");
    AddArgument<5>("argument5");
    AddArgument<6>("argument6");
    AddArgument<7>("argument7");
    AddArgument<8>("argument8");
    AddArgument<9>("argument9");
    AddArgument<10>("argument10");
    AddArgument<11>("argument11");
    AddArgument<12>("argument12");
    AddArgument<13>("argument13");
    AddArgument<14>("argument14");
    AddArgument<15>("argument15");
    Variable_BuiltIn_Add("argument_count", GetArgumentCount, nullptr);
    Variable_BuiltIn_Add("debug_mode", GetDebugMode, nullptr);
    Variable_BuiltIn_Add("pointer_invalid", GetPointerInvalid, nullptr);
    Variable_BuiltIn_Add("pointer_null", GetPointerNull, nullptr);
    Variable_BuiltIn_Add("undefined", GetUndefined, nullptr);
    Variable_BuiltIn_Add("NaN", GetNaN, nullptr);
    Variable_BuiltIn_Add("infinity", GetInfinity, nullptr);
    Variable_BuiltIn_Add("room", GetRoom, SetRoom);
    Variable_BuiltIn_Add("room_first", GetRoomFirst, nullptr);
    Variable_BuiltIn_Add("room_last", GetRoomLast, nullptr);
    Variable_BuiltIn_Add("transition_kind", GetTransitionKind, SetTransitionKind);
    // Kept so that scripts using the name still run: it reads as 0 and accepts any write without
    // storing it.
    Variable_BuiltIn_Add("transition_steps", GetZero, Ignore);
    Variable_BuiltIn_Add("score", GetInt<&g_Score>, SetRounded<&g_Score>);
    Variable_BuiltIn_Add("lives", GetInt<&g_Lives>, SetLives);
    Variable_BuiltIn_Add("health", GetHealth, SetHealth);
    Variable_BuiltIn_Add("game_id", GetInt<&g_GameId>, nullptr);
    Variable_BuiltIn_Add("game_guid", GetGameGuid, nullptr);
    Variable_BuiltIn_Add("game_display_name", GetDisplayName, nullptr);
    Variable_BuiltIn_Add("game_project_name", GetProjectName, nullptr);
    Variable_BuiltIn_Add("game_save_id", GetSaveId, nullptr);
    Variable_BuiltIn_Add("working_directory", GetWorkingDirectory, nullptr);
    Variable_BuiltIn_Add("temp_directory", GetTempDirectory, nullptr);
    Variable_BuiltIn_Add("program_directory", GetProgramDirectory, nullptr);
    Variable_BuiltIn_Add("instance_count", GetInstanceCount, nullptr);
    Variable_BuiltIn_Add("instance_id", GetInstanceId, nullptr);
    Variable_BuiltIn_Add("room_width", GetRoomInt<&CRoom::m_width>, SetRoomRounded<&CRoom::m_width>);
    Variable_BuiltIn_Add("room_height", GetRoomInt<&CRoom::m_height>, SetRoomRounded<&CRoom::m_height>);
    Variable_BuiltIn_Add("room_caption", GetRoomCaption, SetRoomCaption);
    Variable_BuiltIn_Add("room_speed", GetRoomSpeed, SetRoomSpeed);
    Variable_BuiltIn_Add("room_persistent", GetRoomFlag<&CRoom::m_persistent>, SetRoomFlag<&CRoom::m_persistent>);
    // Both spellings of colour are registered, each with an id of its own but with the same
    // functions, so they always show the same value. A change to one pair has to be made to the
    // other.
    Variable_BuiltIn_Add("background_color", GetBackgroundColour, SetBackgroundColour);
    Variable_BuiltIn_Add("background_showcolor", GetRoomFlag<&CRoom::m_showColour>, SetRoomFlag<&CRoom::m_showColour>);
    Variable_BuiltIn_Add("background_colour", GetBackgroundColour, SetBackgroundColour);
    Variable_BuiltIn_Add("background_showcolour", GetRoomFlag<&CRoom::m_showColour>, SetRoomFlag<&CRoom::m_showColour>);
    Variable_BuiltIn_Add("background_visible", GetBackground<bool, &RoomBackground::visible>,
                         SetBackground<bool, &RoomBackground::visible>);
    Variable_BuiltIn_Add("background_foreground", GetBackground<bool, &RoomBackground::foreground>,
                         SetBackground<bool, &RoomBackground::foreground>);
    Variable_BuiltIn_Add("background_index", GetBackground<int32_t, &RoomBackground::index>,
                         SetBackground<int32_t, &RoomBackground::index>);
    Variable_BuiltIn_Add("background_x", GetBackground<float, &RoomBackground::x>, SetBackground<float, &RoomBackground::x>);
    Variable_BuiltIn_Add("background_y", GetBackground<float, &RoomBackground::y>, SetBackground<float, &RoomBackground::y>);
    Variable_BuiltIn_Add("background_width", GetBackgroundSize<false>, nullptr);
    Variable_BuiltIn_Add("background_height", GetBackgroundSize<true>, nullptr);
    Variable_BuiltIn_Add("background_htiled", GetBackground<bool, &RoomBackground::htiled>,
                         SetBackground<bool, &RoomBackground::htiled>);
    Variable_BuiltIn_Add("background_vtiled", GetBackground<bool, &RoomBackground::vtiled>,
                         SetBackground<bool, &RoomBackground::vtiled>);
    Variable_BuiltIn_Add("background_xscale", GetBackground<float, &RoomBackground::xscale>,
                         SetBackground<float, &RoomBackground::xscale>);
    Variable_BuiltIn_Add("background_yscale", GetBackground<float, &RoomBackground::yscale>,
                         SetBackground<float, &RoomBackground::yscale>);
    Variable_BuiltIn_Add("background_hspeed", GetBackground<float, &RoomBackground::hspeed>,
                         SetBackground<float, &RoomBackground::hspeed>);
    Variable_BuiltIn_Add("background_vspeed", GetBackground<float, &RoomBackground::vspeed>,
                         SetBackground<float, &RoomBackground::vspeed>);
    Variable_BuiltIn_Add("background_blend", GetBackground<uint32_t, &RoomBackground::blend>,
                         SetBackground<uint32_t, &RoomBackground::blend>);
    Variable_BuiltIn_Add("background_alpha", GetBackground<float, &RoomBackground::alpha>,
                         SetBackground<float, &RoomBackground::alpha>);
    Variable_BuiltIn_Add("view_enabled", GetRoomFlag<&CRoom::m_viewsEnabled>, SetRoomFlag<&CRoom::m_viewsEnabled>);
    Variable_BuiltIn_Add("view_current", GetInt<&g_ViewCurrent>, nullptr);
    Variable_BuiltIn_Add("view_visible", GetView<bool, &RoomView::visible>, SetView<bool, &RoomView::visible, false>);
    Variable_BuiltIn_Add("view_xview", GetView<float, &RoomView::xview>, SetView<float, &RoomView::xview, true>);
    Variable_BuiltIn_Add("view_yview", GetView<float, &RoomView::yview>, SetView<float, &RoomView::yview, true>);
    Variable_BuiltIn_Add("view_wview", GetView<float, &RoomView::wview>, SetView<float, &RoomView::wview, true>);
    Variable_BuiltIn_Add("view_hview", GetView<float, &RoomView::hview>, SetView<float, &RoomView::hview, true>);
    Variable_BuiltIn_Add("view_xport", GetView<int32_t, &RoomView::xport>, SetView<int32_t, &RoomView::xport, true>);
    Variable_BuiltIn_Add("view_yport", GetView<int32_t, &RoomView::yport>, SetView<int32_t, &RoomView::yport, true>);
    Variable_BuiltIn_Add("view_wport", GetView<int32_t, &RoomView::wport>, SetView<int32_t, &RoomView::wport, true>);
    Variable_BuiltIn_Add("view_hport", GetView<int32_t, &RoomView::hport>, SetView<int32_t, &RoomView::hport, true>);
    Variable_BuiltIn_Add("view_angle", GetView<float, &RoomView::angle>, SetView<float, &RoomView::angle, true>);
    Variable_BuiltIn_Add("view_hborder", GetView<int32_t, &RoomView::hborder>, SetView<int32_t, &RoomView::hborder, false>);
    Variable_BuiltIn_Add("view_vborder", GetView<int32_t, &RoomView::vborder>, SetView<int32_t, &RoomView::vborder, false>);
    Variable_BuiltIn_Add("view_hspeed", GetView<int32_t, &RoomView::hspeed>, SetView<int32_t, &RoomView::hspeed, false>);
    Variable_BuiltIn_Add("view_vspeed", GetView<int32_t, &RoomView::vspeed>, SetView<int32_t, &RoomView::vspeed, false>);
    Variable_BuiltIn_Add("view_object", GetView<int32_t, &RoomView::object>, SetView<int32_t, &RoomView::object, false>);
    Variable_BuiltIn_Add("view_surface_id", GetView<int32_t, &RoomView::surfaceId>,
                         SetView<int32_t, &RoomView::surfaceId, false>);
    Variable_BuiltIn_Add("view_camera", GetView<int32_t, &RoomView::cameraId>, SetView<int32_t, &RoomView::cameraId, false>);
    // The input variables take their ids at this point, between the views and cursor_sprite, so a
    // change in their number moves each id below.
    Variable_RegisterInput();
    Variable_BuiltIn_Add("cursor_sprite", GetInt<&g_CursorSprite>, SetRounded<&g_CursorSprite>);
    Variable_BuiltIn_Add("show_score", GetBool<&g_ShowScore>, SetShowScore);
    Variable_BuiltIn_Add("show_lives", GetBool<&g_ShowLives>, SetFlag<&g_ShowLives>);
    Variable_BuiltIn_Add("show_health", GetBool<&g_ShowHealth>, SetFlag<&g_ShowHealth>);
    Variable_BuiltIn_Add("caption_score", GetString<&g_CaptionScore>, SetString<&g_CaptionScore>);
    Variable_BuiltIn_Add("caption_lives", GetString<&g_CaptionLives>, SetString<&g_CaptionLives>);
    Variable_BuiltIn_Add("caption_health", GetString<&g_CaptionHealth>, SetString<&g_CaptionHealth>);
    Variable_BuiltIn_Add("fps", GetFps, nullptr);
    Variable_BuiltIn_Add("fps_real", GetFpsReal, nullptr);
    Variable_BuiltIn_Add("current_time", GetCurrentTime, nullptr);
    Variable_BuiltIn_Add("current_year", GetDatePart<&std::tm::tm_year, 1900>, nullptr);
    Variable_BuiltIn_Add("current_month", GetDatePart<&std::tm::tm_mon, 1>, nullptr);
    Variable_BuiltIn_Add("current_day", GetDatePart<&std::tm::tm_mday, 0>, nullptr);
    Variable_BuiltIn_Add("current_weekday", GetDatePart<&std::tm::tm_wday, 0>, nullptr);
    Variable_BuiltIn_Add("current_hour", GetDatePart<&std::tm::tm_hour, 0>, nullptr);
    Variable_BuiltIn_Add("current_minute", GetDatePart<&std::tm::tm_min, 0>, nullptr);
    Variable_BuiltIn_Add("current_second", GetDatePart<&std::tm::tm_sec, 0>, nullptr);
    Variable_BuiltIn_Add("event_type", GetInt<&g_EventType>, nullptr);
    Variable_BuiltIn_Add("event_number", GetInt<&g_EventNumber>, nullptr);
    Variable_BuiltIn_Add("event_object", GetInt<&g_EventObject>, nullptr);
    Variable_BuiltIn_Add("event_action", GetEventAction, nullptr);
    Variable_BuiltIn_Add("secure_mode", GetZero, nullptr);
    Variable_BuiltIn_Add("error_occurred", GetErrorOccurred, SetErrorOccurred);
    Variable_BuiltIn_Add("error_last", GetErrorLast, SetErrorLast);
    Variable_BuiltIn_Add("application_surface", GetApplicationSurface, nullptr);
    Variable_BuiltIn_Add("font_texture_page_size", GetFontPageSize, SetFontPageSize);
    Variable_RegisterOS();
}
