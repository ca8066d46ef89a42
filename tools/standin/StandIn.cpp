// Builds the stand-in data file from the game's lists and the stand-in description.
#include "tools/standin/StandIn.h"

#include "tools/datafile/Dxbc.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace standin {

namespace {

using gamelist::ParseInt;

// The exit instruction: a code entry that the compiled game replaces.
const std::vector<uint8_t> kExitBytecode = {0x00, 0x00, 0x02, 0x9D};

// Every sound the game plays is a generated tone of its family. The default group's
// data lies in the file; another group's in its own file, indexed within that file.
void AddSounds(const std::vector<SoundChoice>& table, datafile::DataFile* df)
{
    // A sound that kGroupedSounds does not name keeps group 0, the default group.
    std::vector<int32_t> groupOf(size_t(kLastSound) + 1, 0);
    for (const GroupedSound& grouped : kGroupedSounds) groupOf[size_t(grouped.sound)] = grouped.group;
    std::vector<uint32_t> groupCount(size_t(kLastAudioGroup) + 1, 0);
    for (int32_t i = 0; i <= kLastSound; i++) {
        datafile::Sound sound;
        sound.name = "snd" + std::to_string(i);
        sound.group = groupOf[size_t(i)];
        if (sound.group == 0) {
            // The size is taken before the push, so it is the index the new recording is about to
            // get in audioData.
            sound.audoIndex = uint32_t(df->audioData.size());
            df->audioData.push_back(Recording(SoundFamily(table, i), i));
        } else {
            // The count runs separately for each group from 0, and AudioGroupFile puts the
            // recording at this same index. With one sound to a group, as kGroupedSounds stands,
            // each gets index 0.
            sound.audoIndex = groupCount[size_t(sound.group)]++;
        }
        // Every slot is pushed, in order, so a sound's position in df->sounds is its number.
        // AudioGroupFile relies on that when it passes the position to Recording.
        df->sounds.push_back(sound);
    }
    for (int32_t i = 0; i <= kLastAudioGroup; i++) df->audioGroups.push_back("audiogroup" + std::to_string(i));
}

std::string Vec3(const float v[3])
{
    // The stream drops trailing zeros, so 1.0f is written as "1" and 0.27f as "0.27". The vec3
    // constructor in GLSL takes integers too, so "vec3(1, 1, 1)" is valid.
    std::ostringstream text;
    text << "vec3(" << v[0] << ", " << v[1] << ", " << v[2] << ")";
    return text.str();
}

// The drawn colour `c` (r0), its lightness `l` (r1.x) and the mix by it, in both forms.
void MakePalette(const PaletteShader& palette, datafile::Shader* shader)
{
    // step gives 0 below 0.5 and 1 from 0.5 upwards, so mix yields either the dark or the light
    // colour and nothing between. The bytecode's GE and AND must keep the same boundary.
    const std::string by = palette.halves ? "step(0.5, l)" : "l";
    shader->pixelText = "precision mediump float;\n"
                        "varying vec2 v_vTexcoord;\n"
                        "varying vec4 v_vColour;\n"
                        "uniform sampler2D lm_BaseTexture;\n"
                        "void main() {\n"
                        "    vec4 c = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord);\n"
                        "    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
                        "    gl_FragColor = vec4(mix(" +
                        Vec3(palette.dark) + ", " + Vec3(palette.light) + ", " + by + "), c.a);\n}\n";

    namespace dxbc = datafile::dxbc;
    dxbc::Shader code = dxbc::SampledPixel(2);
    std::vector<uint32_t>& b = code.body;
    // DP3 reads the first three components alone, so the fourth swizzle letter and the literal's
    // closing 0 are filler. The weights must match those in the GLSL text.
    dxbc::Emit(&b, dxbc::OP_DP3, {dxbc::Dst(dxbc::REG_TEMP, 1, "x"), dxbc::Src(dxbc::REG_TEMP, 0, "xyzx"),
                                  dxbc::Literal(0.299f, 0.587f, 0.114f, 0)});
    if (palette.halves) {
        // All ones where it is at least a half: the bits of 1.0 there.
        dxbc::Emit(&b, dxbc::OP_GE, {dxbc::Dst(dxbc::REG_TEMP, 1, "x"), dxbc::Src(dxbc::REG_TEMP, 1, "x"), dxbc::Literal(0.5f)});
        // GE leaves all bits set or none. ANDing with the bits of 1.0 turns that into the number
        // 1.0 or 0.0, which the multiply below can use as a mix factor.
        dxbc::Emit(&b, dxbc::OP_AND, {dxbc::Dst(dxbc::REG_TEMP, 1, "x"), dxbc::Src(dxbc::REG_TEMP, 1, "x"), dxbc::Literal(1.0f)});
    }
    const float* d = palette.dark;
    const float* l = palette.light;
    // This is mix(dark, light, l) written as l * (light - dark) + dark. For shader 30 at lightness
    // 0.5 the red is 0.5 * 0.73 + 0.27 = 0.635.
    dxbc::Emit(&b, dxbc::OP_MAD, {dxbc::Dst(dxbc::REG_OUTPUT, 0, "xyz"), dxbc::Src(dxbc::REG_TEMP, 1, "xxxx"),
                                  dxbc::Literal(l[0] - d[0], l[1] - d[1], l[2] - d[2], 0), dxbc::Literal(d[0], d[1], d[2], 0)});
    // The alpha bypasses the mix, like c.a in the text.
    dxbc::Emit(&b, dxbc::OP_MOV, {dxbc::Dst(dxbc::REG_OUTPUT, 0, "w"), dxbc::Src(dxbc::REG_TEMP, 0, "w")});
    shader->pixel = dxbc::Reflect(code);
}

// Every shader the game sets.
void AddShaders(datafile::DataFile* df)
{
    // Pushed in index order, so the position in df->shaders is the shader number the game uses.
    for (int32_t i = 0; i <= kLastShader; i++) df->shaders.push_back(Shader(i));
}

// The sheet's tile for a cell of a block: the one that lights the sides that are open,
// where the block ends inside the room.
int32_t SheetTile(const RoomLayout& layout, const TileBlock& block, int32_t column, int32_t row)
{
    // A side counts as wall when the block goes on there or the room's edge is reached. Other
    // blocks are not looked at, so two blocks that touch are both lit along their seam. The last
    // row of a room 284 high starts at 272, and 272 + 16 passes 284, so its lower side counts as
    // wall.
    const int32_t x = block.x + column * 16, y = block.y + row * 16;
    const bool wallAbove = row > 0 || y <= 0;
    const bool wallRight = column + 1 < block.columns || x + 16 >= layout.width;
    const bool wallBelow = row + 1 < block.rows || y + 16 >= layout.height;
    const bool wallLeft = column > 0 || x <= 0;
    // Wall above adds 1, right 2, below 4 and left 8. In a block of 2 by 1 cells clear of the
    // room's edges, the left cell gets 2 and the right cell 8; a cell enclosed on all sides gets
    // 15.
    return int32_t(wallAbove) | int32_t(wallRight) << 1 | int32_t(wallBelow) << 2 | int32_t(wallLeft) << 3;
}

// A room with tiles is laid out in layers, as the game's rooms are: its placed instances on
// one instance layer per object depth, so that each keeps its object's depth, and its
// tiles on a tilemap layer per tile set behind them.
void AddLayers(const gamelist::GameList& list, const RoomLayout& layout, datafile::Room* room, gamelist::FaultLog* f)
{
    // The map sorts by depth, so the layers come out from the lowest depth up. Instances of an
    // unknown object have a negative index that Build has already reported; they are skipped
    // because they cannot index list.objects.
    std::map<int32_t, std::vector<int32_t>> byDepth;
    for (const datafile::RoomInstance& placed : room->instances)
        if (placed.object >= 0) byDepth[list.objects[size_t(placed.object)].depth].push_back(placed.id);
    // One counter numbers the instance layers and then the tile layers, so no two layers of a room
    // share an id.
    int32_t id = 0;
    for (const auto& [depth, ids] : byDepth) {
        datafile::RoomLayer layer;
        layer.name = "Instances_" + std::to_string(depth);
        layer.id = ++id;
        layer.depth = depth;
        layer.instances = ids;
        room->layers.push_back(layer);
    }
    // Rounded up, so that a partly covered cell at the edge still exists: 160 x 284 gives 10 x 18
    // cells.
    const int32_t wide = (layout.width + 15) / 16, high = (layout.height + 15) / 16;
    std::map<int32_t, datafile::RoomLayer> bySet;
    for (const TileBlock& block : layout.tiles) {
        // This fault does not skip the block, so its position is checked as well and both faults
        // show in one run.
        if (!IsTileSet(block.tileSet)) f->Add(block.line, "tile set " + std::to_string(block.tileSet) + " is not drawn");
        // This check keeps the cell index below within layer.cells. Comparing the size with the
        // room left after x and y, rather than adding it to them, avoids overflow for huge counts.
        // With 10 cells across and x = 128, at most 2 columns fit.
        if (block.x < 0 || block.y < 0 || block.x % 16 || block.y % 16 || block.columns > wide - block.x / 16 ||
            block.rows > high - block.y / 16) {
            f->Add(block.line, "the tiles lie off the room's 16-pixel cells");
            continue;
        }
        datafile::RoomLayer& layer = bySet[block.tileSet];
        // Empty cells mean that the map has just created this layer. A block that passed the check
        // above has at least one cell inside the room, so after assign the grid is not empty and
        // later blocks of the set add to it.
        if (layer.cells.empty()) {
            layer.name = "Tiles_" + std::to_string(block.tileSet);
            layer.type = 4;
            layer.depth = kTileDepth;
            layer.tileset = block.tileSet;
            layer.cellsWide = wide;
            layer.cellsHigh = high;
            layer.cells.assign(size_t(wide) * size_t(high), 0);
        }
        for (int32_t row = 0; row < block.rows; row++) {
            for (int32_t column = 0; column < block.columns; column++) {
                // The result is 0 just for a 1 by 1 block that touches no edge of the room, since
                // in a larger block each cell has a neighbour on some side.
                const int32_t tile = SheetTile(layout, block, column, row);
                // Tile 0 is every tile set's empty cell.
                if (tile == 0) f->Add(block.line, "a lone tile lit on all sides would be the empty tile");
                // The grid is stored row by row. A block at (32, 16) in a room 10 cells wide
                // starts at 1 * 10 + 2 = 12. Where blocks of one tile set overlap, the later line
                // wins.
                const size_t cell = size_t(block.y / 16 + row) * size_t(wide) + size_t(block.x / 16 + column);
                layer.cells[cell] = uint32_t(tile);
            }
        }
    }
    for (auto& [set, layer] : bySet) {
        layer.id = ++id;
        room->layers.push_back(std::move(layer));
    }
}

std::string ReadText(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file makes this insertion fail on `text`, not on `in`. Since ok is taken from `in`,
    // an empty file counts as read and gives an empty string, while a file that did not open gives
    // false.
    text << in.rdbuf();
    *ok = bool(in);
    return text.str();
}

} // namespace

// The first word and the number of words together choose the branch, so a known word with the
// wrong count ends in the general fault at the bottom. Instance, walls and tiles lines belong to
// the room line last read, which makes the order of lines matter. A fault does not stop the
// reading, so one run reports them all.
bool ReadDescription(const std::string& text, Description* out, std::string* errors)
{
    *out = Description{};
    gamelist::FaultLog f(errors, "standin.desc");
    for (const gamelist::ListLine& line : gamelist::ListLines(text)) {
        const std::vector<std::string>& w = line.words;
        const int number = line.number;
        if (w[0] == "window" && w.size() == 3) {
            if (!ParseInt(w[1], &out->windowWidth) || !ParseInt(w[2], &out->windowHeight))
                f.Add(number, "expected: window WIDTH HEIGHT");
        } else if (w[0] == "room" && (w.size() == 4 || w.size() == 5)) {
            RoomLayout room;
            room.name = w[1];
            room.line = number;
            bool ok = ParseInt(w[2], &room.width) && ParseInt(w[3], &room.height);
            if (w.size() == 5) {
                // rfind with position 0 tests for the prefix. "follow=" is 7 characters long, so a
                // longer word is needed for the name not to be empty.
                ok = ok && w[4].rfind("follow=", 0) == 0 && w[4].size() > 7;
                if (ok) room.follow = w[4].substr(7);
            }
            if (!ok) f.Add(number, "expected: room NAME WIDTH HEIGHT [follow=OBJECT]");
            // A faulty room is still added, so that the lines after it have a room to join and do
            // not each report that they come before the first one.
            out->rooms.push_back(room);
        } else if (w[0] == "instance" && (w.size() == 4 || w.size() == 5)) {
            PlacedInstance placed;
            placed.object = w[1];
            placed.line = number;
            bool ok = ParseInt(w[2], &placed.x) && ParseInt(w[3], &placed.y);
            // Without cc= the creationCode stays -1, which Build takes as no creation code.
            if (w.size() == 5) ok = ok && w[4].rfind("cc=", 0) == 0 && ParseInt(w[4].substr(3), &placed.creationCode);
            if (!ok) f.Add(number, "expected: instance OBJECT X Y [cc=N]");
            else if (out->rooms.empty()) f.Add(number, "an instance before the first room");
            else out->rooms.back().instances.push_back(placed);
        } else if (w[0] == "walls" && w.size() == 6) {
            // A block of one object's instances on the room's 16-pixel cells, row by row.
            PlacedInstance placed;
            placed.object = w[1];
            placed.line = number;
            int32_t columns = 0, rows = 0;
            if (!ParseInt(w[2], &placed.x) || !ParseInt(w[3], &placed.y) || !ParseInt(w[4], &columns) ||
                !ParseInt(w[5], &rows) || columns < 1 || rows < 1)
                f.Add(number, "expected: walls OBJECT X Y COLUMNS ROWS");
            else if (out->rooms.empty()) f.Add(number, "walls before the first room");
            else
                for (int32_t row = 0; row < rows; ++row)
                    for (int32_t column = 0; column < columns; ++column) {
                        // Each cell keeps the line number of the walls line, by which Build
                        // reports an unknown object once for the line. A line with X Y COLUMNS
                        // ROWS of 32 48 3 2 gives x = 32, 48, 64 at y = 48 and then the same at y
                        // = 64.
                        PlacedInstance cell = placed;
                        cell.x += 16 * column;
                        cell.y += 16 * row;
                        out->rooms.back().instances.push_back(cell);
                    }
        } else if (w[0] == "tiles" && w.size() == 6) {
            // Just the numbers and a size of at least 1 by 1 are checked here. The tile set, the
            // 16-pixel alignment and the fit in the room are checked by AddLayers.
            TileBlock block;
            block.line = number;
            if (!ParseInt(w[1], &block.tileSet) || !ParseInt(w[2], &block.x) || !ParseInt(w[3], &block.y) ||
                !ParseInt(w[4], &block.columns) || !ParseInt(w[5], &block.rows) || block.columns < 1 || block.rows < 1)
                f.Add(number, "expected: tiles SET X Y COLUMNS ROWS");
            else if (out->rooms.empty()) f.Add(number, "tiles before the first room");
            else out->rooms.back().tiles.push_back(block);
        } else {
            f.Add(number, "expected: window W H | room NAME W H [follow=OBJECT] | instance OBJECT X Y [cc=N] | walls "
                          "OBJECT X Y COLUMNS ROWS | tiles SET X Y COLUMNS ROWS");
        }
    }
    return f.Count() == 0;
}

bool ReadFolder(const std::string& folder, Description* out, std::string* errors)
{
    bool read[3];
    const std::string desc = ReadText(folder + "/standin.desc", &read[0]);
    const std::string sprites = ReadText(folder + "/sprites.table", &read[1]);
    const std::string sounds = ReadText(folder + "/sounds.table", &read[2]);
    if (!read[0] || !read[1] || !read[2]) {
        *errors += "cannot read standin.desc, sprites.table and sounds.table in " + folder + "\n";
        return false;
    }
    // This must come before the two tables, because ReadDescription resets the whole of *out,
    // sprites and sounds included. Its result is kept until the end so that faults in
    // sprites.table are reported in the same run; sounds.table is read once sprites.table has
    // passed.
    const bool ok = ReadDescription(desc, out, errors);
    return ReadSpriteTable(sprites, &out->sprites, errors) && ReadSoundTable(sounds, &out->sounds, errors) && ok;
}

datafile::Shader Shader(int32_t index)
{
    // Each draws its vertices unchanged; a palette whose name gives its colours maps the
    // drawn colours' lightness to them.
    const std::vector<std::string> uniforms = index == 3 ? std::vector<std::string>{"vy"} : std::vector<std::string>{};
    datafile::Shader shader = datafile::PassThroughShader("shader" + std::to_string(index), uniforms);
    // MakePalette replaces the pixel text and pixel bytecode and leaves the rest of the
    // pass-through shader as it was. An index with no row in kPaletteShaders is returned
    // unchanged.
    for (const PaletteShader& palette : kPaletteShaders)
        if (palette.shader == index) MakePalette(palette, &shader);
    return shader;
}

// The file's parts refer to each other by position, so code, objects and rooms are added in the
// order of the lists. Faults are collected rather than ending the build, and *out is filled even
// then, so a caller must go by the return value.
bool Build(const gamelist::GameList& list, const Description& description, datafile::DataFile* out,
           std::string* errors)
{
    using gamelist::CodeKind;
    gamelist::FaultLog f(errors, "standin.desc");
    datafile::DataFile df;
    df.header.formatVersion = 17;
    df.header.majorVersion = 2;
    df.header.windowWidth = uint32_t(description.windowWidth);
    df.header.windowHeight = uint32_t(description.windowHeight);
    df.header.frameRate = float(kRoomSpeed);
    df.header.featureMask = 1u << 2; // the game reads XInput pads
    // The game image keeps its aspect in the wider window, letterboxed in the middle.
    df.header.infoFlags |= 1u << 4;
    df.options.flags |= datafile::kOptNewAudio;

    // Code entries in the list's order: the compiled game's table is the same list.
    std::map<std::pair<int32_t, int32_t>, int32_t> roomInstanceCode; // {room, n} -> code index
    std::map<int32_t, int32_t> roomCode;
    for (size_t i = 0; i < list.code.size(); i++) {
        const gamelist::CodeEntry& e = list.code[i];
        datafile::CodeEntry entry;
        entry.name = e.FunctionName();
        entry.bytecode = kExitBytecode;
        df.code.push_back(entry);
        // One entry is pushed for each entry of the list, so the position in list.code is also the
        // index in df.code. Scripts, events and rooms all refer to code by it.
        const uint32_t index = uint32_t(i);
        // Scripts and global scripts can be added at once. Room and instance codes wait in the
        // maps until the rooms are built, and events wait for the second pass, since the objects
        // that hold them do not exist yet.
        switch (e.kind) {
        case CodeKind::Script: df.scripts.push_back(datafile::Script{e.name, index, std::nullopt}); break;
        case CodeKind::GlobalScript: df.globalInit.push_back(index); break;
        case CodeKind::Room: roomCode[e.owner] = int32_t(index); break;
        case CodeKind::RoomInstance: roomInstanceCode[{e.owner, e.index}] = int32_t(index); break;
        case CodeKind::Event: break;
        }
    }

    for (const gamelist::Object& o : list.objects) {
        datafile::Object object;
        object.name = o.name;
        object.depth = o.depth;
        object.parent = o.parentIndex;
        object.sprite = o.sprite;
        if (o.sprite > kLastSprite)
            f.Add(0, "object " + o.name + " has sprite " + std::to_string(o.sprite) + ", past the last slot");
        object.persistent = o.persistent;
        object.solid = o.solid;
        object.visible = o.visible;
        df.objects.push_back(object);
    }
    // The second pass over the same list, now that df.objects is filled. An event without an owner
    // has no object to join and is passed over.
    for (size_t i = 0; i < list.code.size(); i++) {
        const gamelist::CodeEntry& e = list.code[i];
        if (e.kind == CodeKind::Event && e.owner >= 0)
            df.objects[size_t(e.owner)]->events.push_back({uint32_t(e.eventType), e.eventSubtype, int32_t(i)});
    }

    // The pointers refer into description.rooms, which does not change during the build. For a
    // repeated name emplace keeps the first layout, and the second is refused.
    std::map<std::string, const RoomLayout*> layouts;
    for (const RoomLayout& layout : description.rooms) {
        if (list.RoomIndex(layout.name) < 0) f.Add(layout.line, "room " + layout.name + " is not in rooms.list");
        else if (!layouts.emplace(layout.name, &layout).second) f.Add(layout.line, "room " + layout.name + " twice");
    }
    // The count runs on through all rooms, so instance ids are unique in the whole file. The
    // header gets the final value after the last room.
    int32_t nextId = int32_t(df.header.lastInstanceId);
    // The {room, n} codes that some instance already carries: used to refuse a second carrier, and
    // after the rooms to find codes that have none.
    std::set<std::pair<int32_t, int32_t>> placedCodes;
    for (size_t r = 0; r < list.rooms.size(); r++) {
        auto found = layouts.find(list.rooms[r]);
        if (found == layouts.end()) {
            // From here on, positions in df.rooms no longer match list.rooms, but the fault makes
            // Build return false and main then writes no file.
            f.Add(0, "room " + list.rooms[r] + " has no layout");
            continue;
        }
        const RoomLayout& layout = *found->second;
        datafile::Room room;
        room.name = layout.name;
        room.width = layout.width;
        room.height = layout.height;
        room.speed = kRoomSpeed;
        room.viewsEnabled = true;
        auto code = roomCode.find(int32_t(r));
        room.creationCode = code == roomCode.end() ? -1 : code->second;
        datafile::RoomView view;
        view.visible = true;
        view.viewW = kViewWidth;
        view.viewH = kViewHeight;
        view.portW = kViewWidth * kPortScale;
        view.portH = kViewHeight * kPortScale;
        // View 0 follows the room's camera, the first instance of the camera family (or the
        // object the room names), and keeps it centred: the camera eases itself, so the
        // view must not lag behind it.
        view.object = list.ObjectIndex(layout.follow.empty() ? "parentCamera" : layout.follow);
        // Just an object named by the layout is refused when unknown. The default keeps whatever
        // index the list gave.
        if (!layout.follow.empty() && view.object < 0)
            f.Add(layout.line, "object " + layout.follow + " is not in objects.list");
        // Borders of half the view, 80 and 142, meet in the middle and leave the followed object
        // no room to move before the view does.
        view.hborder = kViewWidth / 2;
        view.vborder = kViewHeight / 2;
        room.views.push_back(view);
        std::set<int> unknownLines; // a walls line is refused once, not once per cell
        for (const PlacedInstance& placed : layout.instances) {
            datafile::RoomInstance instance;
            instance.object = list.ObjectIndex(placed.object);
            // insert reports true the first time a line is seen, so a 10 by 2 walls line with an
            // unknown object gives one fault, not 20. The instance is still added, with its
            // negative index.
            if (instance.object < 0 && unknownLines.insert(placed.line).second)
                f.Add(placed.line, "object " + placed.object + " is not in objects.list");
            instance.x = placed.x;
            instance.y = placed.y;
            instance.id = ++nextId;
            if (placed.creationCode >= 0) {
                // The same n may occur in several rooms, so the key includes the room: cc=2 in
                // room 4 of the list looks up {4, 2}.
                auto cc = roomInstanceCode.find({int32_t(r), placed.creationCode});
                std::string code = "roomcc " + layout.name + " " + std::to_string(placed.creationCode);
                if (cc == roomInstanceCode.end()) f.Add(placed.line, "code.list has no " + code);
                else if (!placedCodes.insert(cc->first).second) f.Add(placed.line, code + " is placed twice");
                else instance.creationCode = cc->second;
            }
            room.instances.push_back(instance);
        }
        // This needs the finished instance list, because the layers refer to instances by id, and
        // it must precede the push, which copies the room.
        if (!layout.tiles.empty()) AddLayers(list, layout, &room, &f);
        df.rooms.push_back(room);
        df.header.roomOrder.push_back(uint32_t(r));
    }
    // The check in the other direction: each instance code in the list must have been placed. A
    // room without a layout is reported here again for each such code it has.
    for (const auto& [key, index] : roomInstanceCode)
        if (!placedCodes.count(key))
            f.Add(0, "no instance carries roomcc " + list.rooms[size_t(key.first)] + " " + std::to_string(key.second));
    df.header.lastInstanceId = uint32_t(nextId);

    AddSounds(description.sounds, &df);
    AddShaders(&df);
    AddArt(description.sprites, &df);

    df.chunkOrder = datafile::DataFile::DefaultChunkOrder();
    // The order of these inserts matters. ROOM goes in at 6 first, and the two names inserted at 2
    // then move it to 8; the other way round it would land two default chunks earlier.
    df.chunkOrder.insert(df.chunkOrder.begin() + 6, "ROOM");
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, {"SOND", "AGRP"});
    df.chunkOrder.insert(std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "CODE"), "SHDR");
    // Each insert lands directly before ROOM, so this one and the next give SPRT, BGND, FONT,
    // ROOM.
    df.chunkOrder.insert(std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "ROOM"), {"SPRT", "BGND"});
    df.chunkOrder.insert(std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "ROOM"), "FONT");
    df.AddTextureChunks();
    df.chunkOrder.push_back("AUDO");
    *out = std::move(df);
    return f.Count() == 0;
}

// Relies on AddSounds: the position in df.sounds is the sound's number, and audoIndex is its place
// within the group's own file. It records each sound as "music" whatever the table says, so it
// suits the groups from 1 up. Group 3 gives one entry, the recording of sound 195.
std::vector<uint8_t> AudioGroupFile(const datafile::DataFile& df, int32_t group)
{
    datafile::AudioData entries;
    for (size_t i = 0; i < df.sounds.size(); i++) {
        const std::optional<datafile::Sound>& sound = df.sounds[i];
        if (!sound || sound->group != group) continue;
        // Grows the list to reach the index, so the sounds could come in any order of audoIndex.
        if (entries.size() <= sound->audoIndex) entries.resize(size_t(sound->audoIndex) + 1);
        entries[sound->audoIndex] = Recording("music", int32_t(i));
    }
    return datafile::WriteAudioGroupFile(entries);
}

} // namespace standin
