// Room builtins: they edit the stored rooms of the room table (size, caption, colours,
// legacy backgrounds, views, creation code, instance and tile records) and add, copy
// and duplicate rooms. The changes take effect when a room next starts; a missing room
// makes every builtin do nothing and answer its default.
#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"

#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

CRoom* RoomArg(ScriptValue* args) { return Room_Get(Arg_GetInt32(args, 0)); }

// The view (or background) of argument 1, null for a number outside 0-7.
RoomView* ViewArg(CRoom* room, ScriptValue* args)
{
    const int32_t number = Arg_GetInt32(args, 1);
    return room && number >= 0 && number < kRoomViewCount ? &room->m_views[number] : nullptr;
}

RoomBackground* BackgroundArg(CRoom* room, ScriptValue* args)
{
    const int32_t number = Arg_GetInt32(args, 1);
    return room && number >= 0 && number < kRoomBackgroundCount ? &room->m_backgrounds[number] : nullptr;
}

// The tile adds: the background is checked before the room, and only it is an error.
void AddTile(ScriptValue* result, ScriptValue* args, float xscale, float yscale, uint32_t colour)
{
    ScriptValue_SetReal(result, -1);
    const int32_t background = Arg_GetInt32(args, 1);
    if (!Background_Exists(background)) return Error_ReportWithCallStack("Background does not exist.", false);
    CRoom* room = RoomArg(args);
    if (!room) return;
    const int32_t id = room->AddTile(background, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                                     Arg_GetInt32(args, 5), float(Arg_GetInt32(args, 6)), float(Arg_GetInt32(args, 7)),
                                     float(Arg_GetInt32(args, 8)), xscale, yscale, colour);
    ScriptValue_SetReal(result, id);
}

} // namespace

BUILTIN(room_exists) { ScriptValue_SetReal(result, Room_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

BUILTIN(room_get_name) { ScriptValue_AssignString(result, Room_GetName(Arg_GetInt32(args, 0))); }

BUILTIN(room_set_width)
{
    if (CRoom* room = RoomArg(args)) room->m_width = Arg_GetInt32(args, 1);
}

BUILTIN(room_set_height)
{
    if (CRoom* room = RoomArg(args)) room->m_height = Arg_GetInt32(args, 1);
}

BUILTIN(room_set_caption)
{
    CRoom* room = RoomArg(args);
    if (!room) return;
    const char* caption = Arg_GetString(args, 1);
    room->m_caption = caption ? caption : "";
}

BUILTIN(room_set_persistent)
{
    if (CRoom* room = RoomArg(args)) room->m_persistent = Arg_GetBool(args, 1);
}

BUILTIN(room_set_code)
{
    CRoom* room = RoomArg(args);
    if (!room) return;
    const char* code = Arg_GetString(args, 1);
    room->m_codeText = code ? code : "";
}

BUILTIN(room_set_background_colour)
{
    CRoom* room = RoomArg(args);
    if (!room) return;
    room->m_colour = uint32_t(Arg_GetInt32(args, 1));
    room->m_showColour = Arg_GetBool(args, 2);
}

BUILTIN(room_set_background)
{
    RoomBackground* b = BackgroundArg(RoomArg(args), args);
    if (!b) return;
    b->visible = Arg_GetBool(args, 2);
    b->foreground = Arg_GetBool(args, 3);
    b->index = Arg_GetInt32(args, 4);
    b->x = Arg_GetFloat(args, 5);
    b->y = Arg_GetFloat(args, 6);
    b->htiled = Arg_GetBool(args, 7);
    b->vtiled = Arg_GetBool(args, 8);
    b->xscale = 1;
    b->yscale = 1;
    b->hspeed = Arg_GetFloat(args, 9);
    b->vspeed = Arg_GetFloat(args, 10);
    b->alpha = Arg_GetFloat(args, 11);
}

BUILTIN(room_set_view_enabled)
{
    if (CRoom* room = RoomArg(args)) room->m_viewsEnabled = Arg_GetBool(args, 1);
}

BUILTIN(room_set_view)
{
    RoomView* v = ViewArg(RoomArg(args), args);
    if (!v) return;
    v->visible = Arg_GetBool(args, 2);
    v->xview = Arg_GetFloat(args, 3);
    v->yview = Arg_GetFloat(args, 4);
    v->wview = Arg_GetFloat(args, 5);
    v->hview = Arg_GetFloat(args, 6);
    v->xport = Arg_GetInt32(args, 7);
    v->yport = Arg_GetInt32(args, 8);
    v->wport = Arg_GetInt32(args, 9);
    v->hport = Arg_GetInt32(args, 10);
    v->hborder = Arg_GetInt32(args, 11);
    v->vborder = Arg_GetInt32(args, 12);
    v->hspeed = Arg_GetInt32(args, 13);
    v->vspeed = Arg_GetInt32(args, 14);
    v->object = Arg_GetInt32(args, 15);
}

BUILTIN(room_set_viewport)
{
    RoomView* v = ViewArg(RoomArg(args), args);
    if (!v) return;
    v->visible = Arg_GetBool(args, 2);
    v->xport = Arg_GetInt32(args, 3);
    v->yport = Arg_GetInt32(args, 4);
    v->wport = Arg_GetInt32(args, 5);
    v->hport = Arg_GetInt32(args, 6);
}

BUILTIN(room_get_viewport)
{
    const RoomView* v = ViewArg(RoomArg(args), args);
    if (!v) return Graphics_ReturnRealArray(result, {0, 0, 0, 0, 0});
    Graphics_ReturnRealArray(result, {v->visible ? 1.0 : 0.0, double(v->xport), double(v->yport), double(v->wport),
                                      double(v->hport)});
}

BUILTIN(room_get_camera)
{
    const RoomView* v = ViewArg(RoomArg(args), args);
    ScriptValue_SetReal(result, v ? v->cameraId : -1);
}

BUILTIN(room_set_camera)
{
    if (RoomView* v = ViewArg(RoomArg(args), args)) v->cameraId = Arg_GetInt32(args, 2);
}

void F_room_add(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, Room_Add());
}

BUILTIN(room_duplicate) { ScriptValue_SetReal(result, Room_Duplicate(Arg_GetInt32(args, 0))); }

BUILTIN(room_assign)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t source = Arg_GetInt32(args, 1);
    if (!Room_Assign(index, source)) Error_ReportWithCallStack("Error assigning a room.", false);
}

BUILTIN(room_instance_add)
{
    CRoom* room = RoomArg(args);
    if (!room) return ScriptValue_SetReal(result, -1);
    const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2);
    ScriptValue_SetReal(result, room->AddInstanceRecord(x, y, Arg_GetInt32(args, 3)));
}

BUILTIN(room_instance_clear)
{
    if (CRoom* room = RoomArg(args)) room->ClearInstanceRecords();
}

BUILTIN(room_tile_add) { AddTile(result, args, 1, 1, 0xFFFFFFFF); }

BUILTIN(room_tile_add_ext)
{
    // Into 0..1, NaN to 0.
    const float alpha = Arg_GetFloat(args, 11);
    const uint32_t alphaByte = alpha >= 1.0f ? 255 : alpha > 0.0f ? uint32_t(alpha * 255.0f) : 0;
    AddTile(result, args, Arg_GetFloat(args, 9), Arg_GetFloat(args, 10), alphaByte << 24 | 0xFFFFFF);
}

BUILTIN(room_tile_clear)
{
    if (CRoom* room = RoomArg(args)) room->ClearTileRecords();
}

#undef BUILTIN
