// The rich game: every chunk the writer knows, each with entries of the forms its reader
// tells apart, for the seeds of the fuzz targets that read whole data files.
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/WaveImage.h"

namespace datafile {

namespace {

// The five code entries keep the minimal game's names and order, which the compiled
// tables of tests and fuzz targets list; their bytecode reaches the global, instance,
// local and other scopes (no built-in variable: the fuzz targets have no table of them),
// builtins and scripts, branches and a with-block.
void AddCode(DataFile& df)
{
    // The result hangs on global.name. The initialisation code sets it to "text", whose length 4
    // is above 3, so the script returns global.level; a name of three characters or fewer branches
    // to done and returns 0.
    AddAssembledCode(df, "lum_Script_scrHello", R"(
        push.s "Hello"
        conv.s.v
        call.i show_debug_message 1
        popz.v
        push.d 2
        conv.d.v
        pop.v.v local.$count$
        push.v local.$count$
        push.d 2
        add.d.v
        pop.v.v local.$count$
        push.v global.$name$
        call.i string_length 1
        pop.v.v local.$i$
        push.v local.$i$
        push.d 3
        set.d.v gt
        bf done
        push.v global.$level$
        ret.v
        done:
        push.i.e 0
        conv.i.v
        ret.v
    )");
    // Leaves score at 5 and target at 5 + 16 = 21. What scrHello returns is global.level itself,
    // so storing it back leaves the level at 1.
    AddAssembledCode(df, "lum_Object_objMain_Create_0", R"(
        push.i.e 5
        conv.i.v
        pop.v.v self.$score$
        push.v self.$score$
        push.d 16
        add.d.v
        pop.v.v self.$target$
        push.s "level"
        conv.s.v
        call.i scrHello 1
        pop.v.v global.$level$
        push.v other.$score$
        pop.v.v self.$seen$
        exit.i
    )");
    // The with-block runs over all instances (-3): popenv goes back to all_start for each further
    // instance, so one run of this event adds 1 to the score of each.
    AddAssembledCode(df, "lum_Object_objMain_Step_0", R"(
        push.v self.$score$
        popz.v
        push.i.e -3
        pushenv all_end
        all_start:
        push.v self.$score$
        push.d 1
        add.d.v
        pop.v.v self.$score$
        all_end:
        popenv all_start
        push.v global.$level$
        call.i ds_list_create 0
        pop.v.v self.$list$
        exit.i
    )");
    // Sets the two globals that scrHello reads, so it has to run before Create calls that script;
    // globalInit names this entry, index 3.
    AddAssembledCode(df, "lum_GlobalScript_init", R"(
        push.d 1
        conv.d.v
        pop.v.v global.$level$
        push.s "text"
        conv.s.v
        pop.v.v global.$name$
        exit.i
    )");
    AddAssembledCode(df, "lum_GameEnd_0", "exit.i");
    df.scripts = {Script{"scrHello", 0, std::nullopt}, std::nullopt};
    // The names listed for scrHello are the two locals its bytecode uses, in the order of their
    // first use.
    df.codeLocals = {{"scrHello", {"count", "i"}}, {"objMain_Create", {}}};
    df.globalInit = {3};
    df.gameEnd = {4};
    // Gives each code entry one line table and one source, so the loop has to come after the last
    // entry is added.
    for (size_t i = 0; i < df.code.size(); i++) {
        df.debugInfo.lineTables.push_back(std::vector<uint32_t>{2, 0, 1, 8, 2});
        df.debugInfo.sources.push_back("line one;\nline two;\n");
    }
    df.debugInfo.instanceNames = {"inst_first", "inst_second"};
}

// The slot order matters, since other tables name objects by index: 0 is objMain, 1 is empty, 2 is
// objChild and 3 is objSolid. The child's parent, the collision event and the room instances all
// rely on it.
void AddObjects(DataFile& df)
{
    Object main;
    main.name = "objMain";
    main.sprite = 0;
    // Create, Step, Alarm 0, Draw, Room Start and a collision with object 2.
    main.events = {{0, 0, 1}, {3, 0, 2}, {2, 0, 2}, {8, 0, 2}, {7, 4, 2}, {4, 2, 2}};
    Object child;
    child.name = "objChild";
    child.parent = 0;
    child.persistent = true;
    child.depth = -10;
    child.usesPhysics = true;
    child.points = {{0, 0}, {8, 0}, {8, 8}};
    child.events = {{3, 1, 2}};
    Object solid;
    solid.name = "objSolid";
    solid.solid = true;
    solid.mask = 1;
    solid.visible = false;
    // objChild is object 2, which the collision event names.
    df.objects = {main, std::nullopt, child, solid};
}

void AddRooms(DataFile& df)
{
    Room first;
    first.name = "rmFirst";
    first.caption = "first";
    first.viewsEnabled = true;
    first.views = {RoomView{true}, RoomView{}};
    first.views[0].object = 0;
    first.backgrounds = {RoomBackground{true, false, 0}};
    for (int32_t i = 0; i < 3; i++) {
        RoomInstance instance;
        instance.x = 16 * i;
        instance.y = 8;
        // Object 1 is the empty slot, so the middle instance takes object 2. The loop gives
        // objects 0, 2, 0 at x 0, 16 and 32.
        instance.object = i == 1 ? 2 : 0;
        instance.id = 100001 + i;
        instance.imageIndex = i;
        first.instances.push_back(instance);
    }
    first.tiles = {RoomTile{}, RoomTile{32, 0, 0, 0, 0, 1, 1, 5, 10000002}};

    RoomLayer back;
    back.name = "Background";
    back.id = 1;
    back.type = 1;
    back.depth = 100;
    back.background.sprite = 0;
    back.background.htiled = true;
    RoomLayer instances;
    instances.name = "Instances";
    instances.id = 2;
    instances.depth = 0;
    // These are the ids the loop above gave out; the layer refers to its instances by id, so both
    // have to change together.
    instances.instances = {100001, 100002, 100003};
    RoomLayer assets;
    assets.name = "Assets";
    assets.id = 3;
    assets.type = 3;
    assets.depth = 50;
    assets.assetTiles = {RoomTile{}};
    assets.sprites = {RoomSpriteElement{"spr_element", 0, 4, 4}};
    RoomLayer tiles;
    tiles.name = "Tiles";
    tiles.id = 4;
    tiles.type = 4;
    tiles.depth = 60;
    tiles.tileset = 1;
    tiles.cellsWide = 3;
    tiles.cellsHigh = 2;
    // Six cells for 3 by 2. Three of them hold tile 1: plain, with bit 28 set (0x10000001) and
    // with bit 30 set (0x40000001).
    tiles.cells = {1, 0, 1u | (1u << 28), 0, 1u | (1u << 30), 0};
    first.layers = {back, instances, assets, tiles};

    Room second;
    second.name = "rmPhysics";
    second.persistent = true;
    second.physics = true;
    second.entryVersion = 1;
    second.instances = {RoomInstance{0, 0, 3, 100004}};
    df.rooms = {first, std::nullopt, second};
    // Room 1 is an empty slot, so the order goes from 0 to 2.
    df.header.roomOrder = {0, 2};
    // Stays above the highest instance id used in the rooms, 100004.
    df.header.lastInstanceId = 100010;
}

void AddResources(DataFile& df)
{
    Sprite classic;
    classic.name = "sprMain";
    classic.width = 11;
    classic.height = 3;
    classic.right = 10;
    classic.bottom = 2;
    classic.collisionKind = 1;
    classic.frames = {0, -1, 2};
    // 33 is width times height, 11 * 3, so a change of the sprite's size has to change it too. One
    // mask is all ones, the other all zeros.
    classic.masks = {std::vector<uint8_t>(33, 1), std::vector<uint8_t>(33, 0)};
    Sprite extended = classic;
    extended.name = "sprMask";
    extended.extended = true;
    extended.collisionKind = 2;
    df.sprites = {classic, extended, std::nullopt};

    Background plain;
    plain.name = "bgPlain";
    plain.pageEntry = 0;
    plain.tileSetVersion = 1;
    // Copied after pageEntry is set, so both backgrounds use the same page entry.
    Background tiles = plain;
    tiles.name = "bgTiles";
    tiles.tileSetVersion = 2;
    tiles.tileWidth = tiles.tileHeight = 1;
    tiles.columns = 2;
    tiles.framesPerTile = 2;
    tiles.tileCount = 2;
    tiles.frameTime = 100000;
    // Four entries for two tiles of two frames each: the first tile shows 0 then 1, the second 1
    // then 0.
    tiles.tileTable = {0, 1, 1, 0};
    df.backgrounds = {plain, tiles, std::nullopt};

    Font font;
    font.name = "fntMain";
    font.size = 10.5f;
    font.antialias = 2;
    font.page = 0;
    font.verticalOffset = 2;
    font.glyphs = {{'a', 0, 0, 1, 1, 2, 1, {}}, {'b', 1, 0, 1, 2, 3, 0, {{'a', -1}}}};
    df.fonts = {font, std::nullopt};

    Sound wave;
    wave.name = "sndWave";
    Sound streamed;
    streamed.name = "sndMusic";
    streamed.kind = 100;
    streamed.type = ".ogg";
    streamed.fileName = "music.ogg";
    streamed.group = 1;
    // Starts as a copy of the streamed sound and keeps its ".ogg" type, but drops the file name.
    // Its audoIndex of 1 names the second slot of audioData, which is empty, and its group goes
    // from 1, "music", to 0, the default group.
    Sound compressed = streamed;
    compressed.name = "sndCompressed";
    compressed.kind = 102;
    compressed.fileName.reset();
    compressed.group = 0;
    compressed.audoIndex = 1;
    df.sounds = {wave, std::nullopt, streamed, compressed};
    df.audioGroups = {"audiogroup_default", "music"};
    df.audioData = {WaveImage::Pcm16(1, 22050, {0, 1000, -1000, 0}).Write(), std::nullopt};

    Shader shader = PassThroughShader("shPass", {"vy"});
    shader.extensionVersion = 2;
    df.shaders = {shader, std::nullopt};

    df.paths = {Path{"pthCurve", 1, true, 4, {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}}}, std::nullopt,
                Path{"pthLine", 0, false, 4, {{0, 0, 100}, {100, 0, 50}}}};
    // Each moment is a time and a code index: at 0 the timeline runs objMain's Create code, at 10
    // its Step code.
    df.timelines = {Timeline{"tlIntro", {{0, 1}, {10, 2}}}, std::nullopt};
}

} // namespace

DataFile DataFile::Rich(uint8_t formatVersion)
{
    DataFile df = Textured(formatVersion);
    // The helpers name code by fixed indices 0 to 4, and AddAssembledCode adds to what is there,
    // so the base game's entries, functions and variables have to go first. Scripts, objects,
    // rooms and the start and end lists need no clearing, because the helpers assign them whole.
    df.code.clear();
    df.functions.clear();
    df.variables.clear();
    df.instanceCount = 0;
    df.debugInfo = DebugInfo{};
    // Constant values are text even when they are numbers; 4294967295 is 0xFFFFFFFF, which does
    // not fit a signed 32-bit integer.
    df.options.constants = {{"@@SleepMargin", "10"}, {"@@DrawColour", "4294967295"}, {"VersionMajor", "1"}};
    AddCode(df);
    AddObjects(df);
    AddRooms(df);
    AddResources(df);
    // The chunks in the order a real file has them.
    df.chunkOrder = {"GEN8", "OPTN", "SOND", "AGRP", "SPRT", "BGND", "PATH", "SCPT", "GLOB", "GMEN", "SHDR",
                     "FONT", "TMLN", "OBJT", "ROOM", "TPAG", "TXTR", "AUDO", "EMBI", "TGIN", "CODE", "VARI",
                     "FUNC", "STRG"};
    return df;
}

} // namespace datafile
