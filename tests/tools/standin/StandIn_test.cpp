// The stand-in builder: the data file it makes from the lists, the description and the
// tables of sprites and sounds, and the descriptions and tables it refuses.
#include "tools/standin/StandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

namespace stand_in_test {

// Small lists of the tests' own, so that the indexes the tests expect can be counted off by hand:
// objects 0 to 2, rooms 0 and 1, code entries 0 to 5. A change to a line here moves the numbers
// checked below. The parse is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
gamelist::GameList List()
{
    gamelist::Texts t;
    // Each line gives the index, name, depth and parent, with a dash for no parent, and then the
    // options. The key on objPlayer is what the Collision line of the code list names it by.
    t.objects = "0 objPlayer -50 - key=4859914a_2f6a_451c_bb16_857a8b1bf8bf\n"
                "1 objController -300 - persistent\n"
                "2 objBat -10 objPlayer sprite=5\n";
    t.rooms = "0 rmStart\n1 rmWell\n";
    // Code entries are numbered by the order of these lines: 0 the global code, 1 the script, 2
    // and 3 the bat's events, 4 the room's creation code and 5 the creation code of an instance in
    // rmWell.
    t.code = "global 0 startup placeholder\n"
             "script scrHit player placeholder\n"
             "event objBat Create 0 enemies placeholder\n"
             "event objBat Collision 4859914a_2f6a_451c_bb16_857a8b1bf8bf enemies placeholder\n"
             "room rmWell startup placeholder\n"
             "roomcc rmWell 0 startup placeholder\n";
    gamelist::GameList list;
    std::string errors;
    EXPECT_TRUE(gamelist::Parse(t, &list, &errors)) << errors;
    return list;
}

const char* const kDescription = "window 640 480\n"
                                 "room rmStart 160 284\n"
                                 "instance objController 0 0\n"
                                 "room rmWell 480 4096\n"
                                 "instance objPlayer 240 64\n"
                                 "instance objBat 100 200 cc=0\n";

// Reads the description and both tables from text, then builds from them and a fresh List(). The
// chain stops at the first step that fails, so the errors come from that step and a refused table
// never reaches the builder.
bool Build(const std::string& description, datafile::DataFile* out, std::string* errors,
           const std::string& sprites = "", const std::string& sounds = "")
{
    standin::Description d;
    return standin::ReadDescription(description, &d, errors) && standin::ReadSpriteTable(sprites, &d.sprites, errors) &&
           standin::ReadSoundTable(sounds, &d.sounds, errors) && standin::Build(List(), d, out, errors);
}

// The samples of a 16-bit mono WAVE image as the writer lays it out: 44 bytes of header.
std::vector<int16_t> Samples(const std::vector<uint8_t>& wave)
{
    std::vector<int16_t> out;
    // Samples are stored low byte first, so the bytes 0x34 0x12 give 0x1234. The bound on i + 1
    // drops an odd last byte, and an image with nothing after its header gives no samples.
    for (size_t i = 44; i + 1 < wave.size(); i += 2) out.push_back(int16_t(wave[i] | wave[i + 1] << 8));
    return out;
}

// With one channel, the count of samples divided by the rate is the length; for stereo it would be
// twice too long.
double Seconds(const std::vector<uint8_t>& wave) { return double(Samples(wave).size()) / standin::kSampleRate; }

// Follows each kind of line in the lists and the description to its place in the data file, mostly
// by checking that names have become the right indexes.
TEST(StandIn, BuildsFromTheSameListAsTheTable)
{
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors)) << errors;

    ASSERT_EQ(df.code.size(), 6u);
    // The entry's name keeps the key from the code list, while the event checked below holds the
    // object's index in its place.
    EXPECT_EQ(df.code[3].name, "lum_Object_objBat_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf");
    ASSERT_EQ(df.scripts.size(), 1u);
    EXPECT_EQ(df.scripts[0]->name, "scrHit");
    EXPECT_EQ(df.scripts[0]->codeIndex, 1u);
    EXPECT_EQ(df.globalInit, std::vector<uint32_t>{0});

    ASSERT_EQ(df.objects.size(), 3u);
    const datafile::Object& bat = *df.objects[2];
    EXPECT_EQ(bat.parent, 0);
    EXPECT_EQ(bat.sprite, 5);
    // An object whose line names no sprite gets -1, since 0 would be a real sprite.
    EXPECT_EQ(df.objects[0]->sprite, -1);
    EXPECT_EQ(bat.depth, -10);
    ASSERT_EQ(bat.events.size(), 2u);
    // Events keep the order of the code list, so the collision is the second. Type 4 is the
    // collision event, and its subtype is the index of the other object.
    EXPECT_EQ(bat.events[1].type, 4u);
    EXPECT_EQ(bat.events[1].subtype, 0) << "collision with the object that has the key";
    EXPECT_EQ(bat.events[1].codeIndex, 3);
    EXPECT_TRUE(df.objects[1]->persistent);

    ASSERT_EQ(df.rooms.size(), 2u);
    const datafile::Room& well = *df.rooms[1];
    EXPECT_EQ(well.creationCode, 4);
    EXPECT_EQ(well.speed, standin::kRoomSpeed);
    ASSERT_EQ(well.views.size(), 1u);
    EXPECT_EQ(well.views[0].viewW, standin::kViewWidth);
    EXPECT_EQ(well.views[0].viewH, standin::kViewHeight);
    // The port is the desktop's scale of the view, whatever the window; the window keeps
    // the game image at its aspect.
    EXPECT_EQ(well.views[0].portW, 320);
    EXPECT_EQ(well.views[0].portH, 568);
    EXPECT_TRUE(df.header.infoFlags & (1u << 4));
    ASSERT_EQ(well.instances.size(), 2u);
    // The bat's cc=0 is a number within its room. The builder turns it into the index of the
    // matching roomcc line, which is code entry 5.
    EXPECT_EQ(well.instances[1].creationCode, 5);
    EXPECT_EQ(well.instances[1].object, 2);
    EXPECT_EQ(df.rooms[0]->instances[0].object, 1);
    EXPECT_EQ(df.header.roomOrder, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(well.views[0].object, -1) << "no camera family in these lists";
    // The last instance of the last room must hold the highest id that the header records, so that
    // instances created at run time can be numbered after it.
    EXPECT_EQ(df.header.lastInstanceId, uint32_t(well.instances[1].id)) << "ids run on from the header's";
    EXPECT_TRUE(df.options.flags & datafile::kOptNewAudio);
    EXPECT_EQ(df.header.featureMask, 4u) << "the game's gamepads are polled";
    ASSERT_EQ(df.shaders.size(), size_t(standin::kLastShader + 1));
    // Reading the variable with at() makes a shader without uniforms fail the test by an exception
    // instead of reading past the end.
    EXPECT_EQ(df.shaders[3]->pixel->variables.at(0).name, "vy") << "the after-images' uniform";
    ASSERT_EQ(df.sprites.size(), size_t(standin::kLastSprite + 1));
    EXPECT_EQ(df.sprites[409]->name, "spr409") << "global.pcbg's border pictures";
    // No row was given for this sprite, so its slot is filled with the shared page entry 0.
    EXPECT_EQ(df.sprites[409]->frames, std::vector<int32_t>{0});
    EXPECT_FALSE(df.WriteToBytes().empty());
}

// A room may have view 0 follow an object of its own instead of the camera family.
TEST(StandIn, ARoomsViewFollowsTheObjectItNames)
{
    datafile::DataFile df;
    std::string errors;
    std::string description = kDescription;
    // The 20 is the length of the text being replaced. The line is changed in place, so the room
    // still comes first and keeps its instance of objController.
    description.replace(description.find("room rmStart 160 284"), 20, "room rmStart 160 576 follow=objController");
    ASSERT_TRUE(Build(description, &df, &errors)) << errors;
    const datafile::RoomView& view = df.rooms[0]->views[0];
    EXPECT_EQ(view.object, 1);
    EXPECT_EQ(df.rooms[0]->height, 576);
    // The view scrolls when the followed object comes nearer to its edge than the border. With
    // borders of half the view there is no room left to move in, so the object stays in the centre
    // until the view meets the room's edge.
    EXPECT_EQ(view.hborder, standin::kViewWidth / 2);
    EXPECT_EQ(view.vborder, standin::kViewHeight / 2);
}

// A sound's audoIndex counts within the place where its recording lies, either the main file or
// its group's file. The same number can therefore mean different recordings, and the group has to
// be read along with it.
TEST(StandIn, MusicLiesInItsAudioGroups)
{
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors)) << errors;
    ASSERT_EQ(df.audioGroups.size(), size_t(standin::kLastAudioGroup + 1));
    ASSERT_EQ(df.sounds.size(), size_t(standin::kLastSound + 1));
    for (const standin::GroupedSound& grouped : standin::kGroupedSounds) {
        EXPECT_EQ(df.sounds[size_t(grouped.sound)]->group, grouped.group) << grouped.sound;
        EXPECT_EQ(df.sounds[size_t(grouped.sound)]->audoIndex, 0u) << "the first entry of its group's file";
        const std::vector<uint8_t> file = standin::AudioGroupFile(df, grouped.group);
        // Makes sure the bytes read below exist. The FORM tag is at 0, the AUDO tag at 8 after the
        // file's length, and the count of recordings at 16 after the chunk's length.
        ASSERT_GT(file.size(), 24u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "AUDO");
        // This is the low byte of the 32-bit count, which is enough to tell one recording from
        // several.
        EXPECT_EQ(file[16], 1) << "one recording in group " << grouped.group;
    }
    const size_t grouped = std::size(standin::kGroupedSounds);
    EXPECT_EQ(df.audioData.size(), size_t(standin::kLastSound + 1) - grouped) << "the rest lie in the file";
    EXPECT_EQ(df.sounds[199]->group, 0);
    // Sounds in groups take no place in the main file, so the index falls behind the sound's
    // number: 199 - 193 leaves six lower-numbered sounds that lie in groups.
    EXPECT_EQ(df.sounds[199]->audoIndex, 193u);
}

// Each case breaks one rule, and its fault is looked for as a part of the error text, so the words
// around it may change without breaking the test.
TEST(StandIn, RefusesDescriptionsThatDoNotFitTheLists)
{
    struct Case {
        std::string description;
        const char* fault;
    };
    // Cases that add to kDescription put their line in rmWell, which is 480 pixels wide. Tiles at
    // x = 8 are off the 16-pixel grid, and two columns from 464 would end at 496, past the room's
    // edge. The cases that start afresh test what is missing or comes too early, or the room line
    // itself.
    const Case cases[] = {
        {"room rmStart 160 284\n", "room rmWell has no layout"},
        {std::string(kDescription) + "room rmCellar 10 10\n", "room rmCellar is not in rooms.list"},
        {std::string(kDescription) + "instance objGhost 0 0\n", "standin.desc:7: object objGhost is not in objects.list"},
        {std::string(kDescription) + "instance objBat 0 0 cc=0\n", "roomcc rmWell 0 is placed twice"},
        {std::string(kDescription) + "instance objBat 0 0 cc=3\n", "code.list has no roomcc rmWell 3"},
        {"room rmStart 160 284\nroom rmWell 480 4096\n", "no instance carries roomcc rmWell 0"},
        {"instance objBat 0 0\n", "an instance before the first room"},
        {"room rmStart wide 284\n", "standin.desc:1: expected"},
        {std::string(kDescription) + "tiles 99 0 0 1 1\n", "tile set 99 is not drawn"},
        {std::string(kDescription) + "tiles 76 8 0 1 1\n", "the tiles lie off the room's 16-pixel cells"},
        {std::string(kDescription) + "tiles 76 464 0 2 1\n", "the tiles lie off the room's 16-pixel cells"},
        {std::string(kDescription) + "tiles 76 32 32 1 1\n", "a lone tile lit on all sides"},
        {std::string(kDescription) + "tiles 76 0 0 0 1\n", "expected: tiles SET X Y COLUMNS ROWS"},
        {"tiles 76 0 0 1 1\n", "tiles before the first room"},
        {"room rmStart 160 284 follow=objGhost\nroom rmWell 480 4096\n", "object objGhost is not in objects.list"},
        {"room rmStart 160 284 objBat\n", "expected: room NAME WIDTH HEIGHT [follow=OBJECT]"},
    };
    for (const Case& c : cases) {
        // The file and the errors are new for each case, so a message left by an earlier case
        // cannot satisfy a later one.
        datafile::DataFile df;
        std::string errors;
        EXPECT_FALSE(Build(c.description, &df, &errors)) << c.description;
        EXPECT_NE(errors.find(c.fault), std::string::npos) << c.description << "\n" << errors;
    }
}

// A block of instances naming an object the lists lack is refused once, with its line.
TEST(StandIn, AWallsLineOfAnUnknownObjectIsRefusedOnceWithItsLine)
{
    datafile::DataFile df;
    std::string errors;
    EXPECT_FALSE(Build(std::string(kDescription) + "walls objGhost 0 0 3 2\n", &df, &errors));
    // The line stands for a block of 3 by 2 walls, so reporting per instance would repeat the
    // message six times. Comparing the whole text, not a part of it, is what catches a repeat.
    EXPECT_EQ(errors, "standin.desc:7: object objGhost is not in objects.list\n");
}

// A block's tiles light the sides where it ends inside the room; the room's edges count
// as wall. A room with tiles is laid out in layers: its instances by their objects'
// depths, and a tilemap per tile set behind them.
TEST(StandIn, TileBlocksLightTheirOpenSidesOnALayerBehindTheInstances)
{
    datafile::DataFile df;
    std::string errors;
    // The first block covers columns 1 to 3 and rows 2 and 3 of rmWell. The second covers column 0
    // and rows 254 and 255, the last of the room's 4096 / 16 = 256 rows, so it touches both the
    // left edge and the floor.
    ASSERT_TRUE(Build(std::string(kDescription) + "instance objBat 0 0\ntiles 76 16 32 3 2\ntiles 51 0 4064 1 2\n",
                      &df, &errors))
        << errors;
    EXPECT_TRUE(df.rooms[0]->layers.empty()) << "a room without tiles keeps none";
    const std::vector<datafile::RoomLayer>& layers = df.rooms[1]->layers;
    // Two layers for the two depths among the instances and two for the tile sets.
    ASSERT_EQ(layers.size(), 4u);
    const std::vector<datafile::RoomInstance>& placed = df.rooms[1]->instances;
    EXPECT_EQ(layers[0].depth, -50);
    EXPECT_EQ(layers[0].instances, std::vector<int32_t>{placed[0].id}) << "the player";
    EXPECT_EQ(layers[1].depth, -10);
    // Both bats share one layer because they share a depth, and they keep the order in which they
    // were placed.
    EXPECT_EQ(layers[1].instances, (std::vector<int32_t>{placed[1].id, placed[2].id})) << "the bats";

    constexpr int32_t kWide = 480 / 16;
    // A tile's number adds up its closed sides: 1 above, 2 right, 4 below, 8 left. The block's top
    // left tile has neighbours to the right and below, so it is 2 + 4 = 6. On the floor at the
    // left edge, the tile above and the two room edges give 1 + 4 + 8 = 13. A tile open on all
    // sides would be 0, the same as an empty cell, which fits the refusal of lone tiles.
    const struct {
        size_t layer;
        int32_t column, row, tile;
    } cases[] = {
        {3, 1, 2, 2 | 4},        // open above and to the left
        {3, 2, 2, 2 | 4 | 8},    // open above
        {3, 3, 3, 1 | 8},        // open to the right and below
        {3, 4, 3, 0},            // beside the block
        {2, 0, 254, 4 | 8},      // on the room's left edge: open above and to the right
        {2, 0, 255, 1 | 4 | 8},  // on the room's floor: open to the right
    };
    for (const auto& c : cases) {
        const datafile::RoomLayer& tiles = layers[c.layer];
        EXPECT_EQ(tiles.type, 4);
        EXPECT_EQ(tiles.depth, standin::kTileDepth);
        EXPECT_EQ(tiles.cellsWide, kWide);
        EXPECT_EQ(tiles.cellsHigh, 4096 / 16);
        // Cells are stored row by row, 30 to a row, so column 3 of row 3 is cell 93.
        EXPECT_EQ(tiles.cells.at(size_t(c.row * kWide + c.column)), uint32_t(c.tile)) << c.column << ", " << c.row;
    }
    // The layer of set 51 comes before that of set 76, although the description names 76 first.
    EXPECT_EQ(layers[2].tileset, 51);
    EXPECT_EQ(layers[3].tileset, 76);
    // A set drops duplicates, so a size of 4 shows that no two layers share an id.
    EXPECT_EQ(std::set<int32_t>({layers[0].id, layers[1].id, layers[2].id, layers[3].id}).size(), 4u);
}

TEST(StandIn, SpriteTableGivesEachRowItsSprite)
{
    // The fields are the index, the family with an optional style, the frame size, the origin, the
    // frame count, the mask with an optional box, the look and a note. Rows 153 and 163 agree in
    // all that is drawn and differ only in their words, which the check on shared frames relies
    // on.
    const std::string sprites = "31 | player | 16x16 | 8,8 | 4 | precise@3,2,12,15 | player idle | the mask\n"
                                "153 | enemies | 16x16 | 8,8 | 4 | box | bat | a tile\n"
                                "163 | enemies | 16x16 | 8,8 | 4 | box | snake | looks like the bat\n"
                                "51 | cavern/sheet | 16x16 | 8,8 | 26 | box | wall sheet | frames by neighbours\n";
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors, sprites)) << errors;

    const datafile::Sprite& player = *df.sprites[31];
    EXPECT_EQ(player.width, 16);
    EXPECT_EQ(player.xOrigin, 8);
    EXPECT_EQ((std::vector<int32_t>{player.left, player.top, player.right, player.bottom}),
              (std::vector<int32_t>{3, 2, 12, 15}))
        << "the box follows the drawn shape";
    EXPECT_EQ(player.collisionKind, 1);
    // One mask serves all four frames.
    ASSERT_EQ(player.masks.size(), 1u);
    // The mask has one value per pixel, row by row, so column 3 of row 2 is 2 * 16 + 3 = 35. That
    // is the corner of the box and must be set, while the pixels to its left, 34, and above it,
    // 19, must be clear.
    EXPECT_TRUE(player.masks[0][2 * 16 + 3] && !player.masks[0][2 * 16 + 2] && !player.masks[0][1 * 16 + 3])
        << "the precise mask is the shape";
    EXPECT_EQ(std::set<int32_t>(player.frames.begin(), player.frames.end()).size(), 4u) << "each frame its own mark";

    const datafile::Sprite& bat = *df.sprites[153];
    EXPECT_EQ(bat.collisionKind, 0);
    EXPECT_TRUE(bat.masks.empty());
    EXPECT_EQ(bat.frames, df.sprites[163]->frames) << "equal looks share their page entries";
    EXPECT_EQ(df.sprites[51]->frames.size(), size_t(standin::kWallSheetFrames));
    EXPECT_EQ(df.sprites[30]->width, 1) << "a slot the table lacks stays one pixel";
    EXPECT_EQ(df.sprites[30]->frames, std::vector<int32_t>{0});

    // Every frame lies on a page, inside it.
    for (const std::optional<datafile::Sprite>& sprite : df.sprites)
        for (int32_t frame : sprite->frames) {
            // Both lookups go through at(), so a frame or page number out of range ends the test
            // with an exception.
            const datafile::TexturePageEntry& e = df.texturePageEntries.at(size_t(frame));
            const datafile::TexturePage& page = df.texturePages.at(size_t(e.page));
            EXPECT_EQ(e.width, sprite->width);
            EXPECT_LE(uint32_t(e.x + e.width), page.width);
            EXPECT_LE(uint32_t(e.y + e.height), page.height);
        }
    for (int32_t index : {51, 55, 70, 72, 74, 76, 738}) {
        ASSERT_TRUE(df.backgrounds.at(size_t(index))) << index;
        const size_t entry = size_t(df.backgrounds[size_t(index)]->pageEntry);
        const datafile::TexturePageEntry& e = df.texturePageEntries.at(entry);
        EXPECT_EQ(e.width, standin::kTileColumns * 16);
        // A 16-pixel tile whose top is at 48 ends at 64, so a lower picture would cut it off.
        EXPECT_GE(e.height, 64) << "tile 51 at (48, 48) of set 738 is a buried wall";
    }
    ASSERT_EQ(df.fonts.size(), 1u);
    EXPECT_EQ(df.fonts[0]->glyphs.size(), 96u);
}

TEST(StandIn, SoundsAreGeneratedTonesByFamily)
{
    // A row may name a single sound or a run with both ends included, so 18-19 is two sounds.
    // Sound 0 is left out on purpose of the check below, which expects it to be heard without a
    // row.
    const std::string sounds = "18-19 | shot | gun shots\n27 | pickup | recharge\n193-199 | music | music\n";
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors, "", sounds)) << errors;
    // Looks only in the main file's recordings, so it is right just for sounds outside the groups.
    // A grouped sound's index counts within its own file and would fetch some other sound here.
    auto recording = [&](int32_t sound) { return *df.audioData.at(df.sounds[size_t(sound)]->audoIndex); };
    for (int32_t sound : {0, 18, 27, 199}) {
        const std::vector<int16_t> samples = Samples(recording(sound));
        // Samples reach 32767, so a peak above 1000 is about 3 percent of full scale: enough to
        // tell a tone from silence or rounding noise.
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 1000; }))
            << "sound " << sound << " is heard";
    }
    EXPECT_NE(recording(18), recording(19)) << "neighbours of a family differ in pitch";
    EXPECT_LT(Seconds(recording(18)), 0.2) << "a shot is short";
    EXPECT_GE(Seconds(recording(199)), 3.0) << "the ending music is a few seconds of tune";

    const std::vector<uint8_t> group = standin::AudioGroupFile(df, 1);
    // Three seconds at two bytes a sample. The size includes the file's headers, so this is a
    // rough floor and not an exact length.
    EXPECT_GT(group.size(), size_t(3 * standin::kSampleRate * 2)) << "the surface music fills its group's file";
}

TEST(StandIn, PaletteShadersMapToTheirNamedColours)
{
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors)) << errors;
    // Serves as the baseline: a shader that leaves colours unchanged, which each palette's
    // bytecode must differ from.
    const datafile::Shader& passThrough = *df.shaders[26];
    for (const standin::PaletteShader& palette : standin::kPaletteShaders) {
        const datafile::Shader& shader = *df.shaders[size_t(palette.shader)];
        // Looks for the end of the colour mix in the shader's text. With step(0.5, l) the weight
        // is 0 or 1, so the picture falls into two flat colours; with l alone the two colours
        // blend gradually.
        EXPECT_NE(shader.pixelText->find(palette.halves ? ", step(0.5, l)), c.a)" : ", l), c.a)"), std::string::npos)
            << palette.shader;
        // The text and the bytecode are separate forms of the shader, so a right text does not
        // prove that the bytecode was made to match.
        EXPECT_NE(shader.pixel->bytecode, passThrough.pixel->bytecode) << palette.shader << ": its bytecode is its own";
    }
    // In mix the first colour is the one for l = 0 and the second the one for l = 1, so swapping
    // them would turn dark into light.
    EXPECT_NE(df.shaders[30]->pixelText->find("mix(vec3(0.27, 0.16, 0.06), vec3(1, 0.92, 0.75)"), std::string::npos);
    EXPECT_NE(passThrough.pixelText->find("gl_FragColor = v_vColour * texture2D"), std::string::npos)
        << "a palette named only by a name draws its colours unchanged";
}

TEST(StandIn, TablesRefuseWhatTheyCannotDraw)
{
    struct Case {
        std::string sprites, sounds;
        const char* fault;
    };
    // Each case fills one table and leaves the other without rows, so the fault can come only from
    // the filled one. A box edge of 16 is refused because edges are inclusive and the last column
    // of a 16-pixel frame is 15. The run 9-3 goes backwards, and 1-4 includes the sound 3 that
    // already has a row.
    const Case cases[] = {
        {"1 | player | 16x16 | 8,8 | 4 | box\n", "", "sprites.table:1: expected"},
        {"1 | ghosts | 16x16 | 8,8 | 4 | box | a | b\n", "", "unknown family ghosts"},
        {"1 | player/shiny | 16x16 | 8,8 | 4 | box | a | b\n", "", "unknown style shiny"},
        {"1 | player | 16x16 | 8,8 | 4 | round | a | b\n", "", "sprites.table:1: expected"},
        {"1 | player | 16x16 | 8,8 | 4 | box@3,2,16,15 | a | b\n", "", "outside the frame"},
        {"1 | player | 16x16 | 8,8 | 0 | box | a | b\n", "", "out of range"},
        {"735 | player | 16x16 | 8,8 | 1 | box | a | b\n", "", "outside 0..734"},
        {"1 | player | 8x8 | 4,4 | 1 | box | a | b\n1 | player | 8x8 | 4,4 | 1 | box | a | b\n", "", "sprite 1 twice"},
        {"51 | cavern/sheet | 16x16 | 8,8 | 4 | box | a | b\n", "", "a wall sheet is 16x16"},
        {"", "5 | chime | x\n", "unknown family chime"},
        {"", "5 shot x\n", "sounds.table:1: expected"},
        {"", "9-3 | shot | x\n", "not a run"},
        {"", "3 | hit | x\n1-4 | shot | x\n", "sound 3 twice"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df;
        std::string errors;
        EXPECT_FALSE(Build(kDescription, &df, &errors, c.sprites, c.sounds)) << c.sprites << c.sounds;
        // The failed build alone would not show that the intended rule was the one that refused
        // the table, so the message is checked as well.
        EXPECT_NE(errors.find(c.fault), std::string::npos) << c.sprites << c.sounds << "\n" << errors;
    }
}

}  // namespace stand_in_test
