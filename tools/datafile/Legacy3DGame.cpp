// The legacy 3D game: data without the version-2 flag, whose one object draws a block
// textured with a background in the legacy 3D mode, from bytecode.
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <string>

namespace datafile {

namespace {

// Pushes the numbers as arguments, the last first, as a call takes them.
std::string Arguments(std::initializer_list<int> numbers)
{
    std::string text;
    for (auto it = std::rbegin(numbers); it != std::rend(numbers); ++it)
        text += "push.d " + std::to_string(*it) + "\nconv.d.v\n";
    return text;
}

} // namespace

DataFile DataFile::Legacy3D(uint8_t formatVersion)
{
    DataFile df;
    df.header.formatVersion = formatVersion;
    df.header.majorVersion = 1;
    // The window is the room's size, so the frame shows room pixels one to one.
    df.header.windowWidth = 640;
    df.header.windowHeight = 480;

    // A yellow page for the background bgYellow.
    TexturePage page;
    page.width = page.height = 2;
    page.pixels = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
    df.texturePages = {page};
    df.texturePageEntries = {{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}};
    Background yellow;
    yellow.name = "bgYellow";
    yellow.pageEntry = 0;
    df.backgrounds = {yellow};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "BGND");
    df.AddTextureChunks();

    // In white (a legacy game starts drawing in black), with the room's own orthographic
    // projection, the block from (100, 100, -10) to (200, 150, 10).
    const std::string draw = Arguments({0xFFFFFF}) + R"(
        call.i draw_set_colour 1
        popz.v
        call.i d3d_start 0
        popz.v
    )" + Arguments({0, 0, 640, 480, 0}) + R"(
        call.i d3d_set_projection_ortho 5
        popz.v
    )" + Arguments({1, 1}) + Arguments({0}) + R"(
        call.i background_get_texture 1
    )" + Arguments({100, 100, -10, 200, 150, 10}) + R"(
        call.i d3d_draw_block 9
        popz.v
        call.i d3d_end 0
        popz.v
        exit.i
    )";
    const uint32_t blockDraw = AddAssembledCode(df, "lum_Object_objBlock_Draw_0", draw);

    Object block;
    block.name = "objBlock";
    block.events = {{8, 0, int32_t(blockDraw)}};
    df.objects = {block};

    Room room;
    room.name = "room0";
    room.entryVersion = 1;
    room.colour = 0x402000; // dark blue
    RoomInstance placed;
    placed.object = 0;
    placed.id = 100001;
    room.instances.push_back(placed);
    df.rooms = {room};
    df.header.roomOrder = {0};
    df.header.lastInstanceId = 100010;
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
    return df;
}

} // namespace datafile
