// Room builtins over the room table: existence, names, and the rooms added at run time.
#include "Files/Room/Function_Room.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Room/RoomTable.h"

namespace {

#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)

BUILTIN(room_exists) { ScriptValue_SetReal(result, Room_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

BUILTIN(room_get_name) { ScriptValue_AssignString(result, Room_GetName(Arg_GetInt32(args, 0))); }

void F_room_add(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, Room_Add());
}

BUILTIN(room_duplicate) { ScriptValue_SetReal(result, Room_Duplicate(Arg_GetInt32(args, 0))); }

BUILTIN(room_assign)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t source = Arg_GetInt32(args, 1);
    if (!Room_Assign(index, source))
        Error_ReportWithCallStack("Error assigning a room.", false);
}

#undef BUILTIN

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const Registration kRoomBuiltins[] = {
    {"room_name", F_room_get_name, 1},
    {"room_get_name", F_room_get_name, 1},
    {"room_exists", F_room_exists, 1},
    {"room_add", F_room_add, 0},
    {"room_duplicate", F_room_duplicate, 1},
    {"room_assign", F_room_assign, 2},
};

} // namespace

void Function_RegisterRoom()
{
    for (const Registration& r : kRoomBuiltins)
        Function_Add(r.name, r.implementation, r.argumentCount, false);
}
