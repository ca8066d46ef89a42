// The action game: objects whose events are bytecode calls of the legacy action
// builtins, in one 640 x 480 room, for runs of the runtime without a compiled table.
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <string>

namespace datafile {

DataFile DataFile::Actions(uint8_t formatVersion)
{
    DataFile df;
    df.header.formatVersion = formatVersion;
    // Sent right at 4 pixels a step, stopped once it reaches x = 120.
    const std::string sendToPoint = R"(
        conv.d.v
        push.d 100
        conv.d.v
        push.d 120
        conv.d.v
        call.i action_move_point 3
        popz.v
    )";
    const uint32_t senderCreate =
        AddAssembledCode(df, "lum_Object_objSender_Create_0", "push.d 4" + sendToPoint + "exit.i");
    const uint32_t senderStep = AddAssembledCode(df, "lum_Object_objSender_Step_0", R"(
        push.v builtin.$x$
        push.d 120
        set.d.v ge
        bf done
        push.d 0
    )" + sendToPoint + R"(
        done:
        exit.i
    )");
    // An objMoving 100 pixels below the spawner, at 3 pixels a step to the right.
    const uint32_t spawnerCreate = AddAssembledCode(df, "lum_Object_objSpawner_Create_0", R"(
        push.d 1
        conv.d.v
        call.i action_set_relative 1
        popz.v
        push.d 0
        conv.d.v
        push.d 3
        conv.d.v
        push.d 100
        conv.d.v
        push.d 0
        conv.d.v
        push.d 2
        conv.d.v
        call.i action_create_object_motion 5
        popz.v
        exit.i
    )");
    const uint32_t spawnerDraw = AddAssembledCode(df, "lum_Object_objSpawner_Draw_0", R"(
        push.d 255
        conv.d.v
        call.i action_color 1
        popz.v
        push.d 10
        conv.d.v
        push.d 10
        conv.d.v
        push.s "Actions#at work"
        conv.s.v
        call.i action_draw_text 3
        popz.v
        exit.i
    )");

    Object sender;
    sender.name = "objSender";
    sender.events = {{0, 0, int32_t(senderCreate)}, {3, 0, int32_t(senderStep)}};
    Object spawner;
    spawner.name = "objSpawner";
    spawner.events = {{0, 0, int32_t(spawnerCreate)}, {8, 0, int32_t(spawnerDraw)}};
    Object moving;
    moving.name = "objMoving";
    df.objects = {sender, spawner, moving};

    Room room;
    room.name = "room0";
    room.speed = 60;
    for (int32_t object : {0, 1}) {
        RoomInstance placed;
        placed.object = object;
        placed.id = 100001 + object;
        placed.y = 100;
        room.instances.push_back(placed);
    }
    df.rooms = {room};
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
    return df;
}

} // namespace datafile
