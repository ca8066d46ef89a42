// The stand-in builder: the data file it makes from the lists and the description, and
// the descriptions it refuses.
#include "tools/standin/StandIn.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

gamelist::GameList List()
{
    gamelist::Texts t;
    t.objects = "0 objPlayer -50 - key=4859914a_2f6a_451c_bb16_857a8b1bf8bf\n"
                "1 objController -300 - persistent\n"
                "2 objBat -10 objPlayer\n";
    t.rooms = "0 rmStart\n1 rmWell\n";
    t.code = "global 0 8.103 placeholder\n"
             "script scrHit 9.122 placeholder\n"
             "event objBat Create 0 12.131 placeholder\n"
             "event objBat Collision 4859914a_2f6a_451c_bb16_857a8b1bf8bf 12.131 placeholder\n"
             "room rmWell 8.170 placeholder\n"
             "roomcc rmWell 0 8.171 placeholder\n";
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

bool Build(const std::string& description, datafile::DataFile* out, std::string* errors)
{
    standin::Description d;
    return standin::ReadDescription(description, &d, errors) && standin::Build(List(), d, out, errors);
}

} // namespace

TEST(StandIn, BuildsFromTheSameListAsTheTable)
{
    datafile::DataFile df;
    std::string errors;
    ASSERT_TRUE(Build(kDescription, &df, &errors)) << errors;

    ASSERT_EQ(df.code.size(), 6u);
    EXPECT_EQ(df.code[3].name, "lum_Object_objBat_Collision_4859914a_2f6a_451c_bb16_857a8b1bf8bf");
    ASSERT_EQ(df.scripts.size(), 1u);
    EXPECT_EQ(df.scripts[0]->name, "scrHit");
    EXPECT_EQ(df.scripts[0]->codeIndex, 1u);
    EXPECT_EQ(df.globalInit, std::vector<uint32_t>{0});

    ASSERT_EQ(df.objects.size(), 3u);
    const datafile::Object& bat = *df.objects[2];
    EXPECT_EQ(bat.parent, 0);
    EXPECT_EQ(bat.depth, -10);
    ASSERT_EQ(bat.events.size(), 2u);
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
    EXPECT_EQ(well.views[0].portW, 640);
    ASSERT_EQ(well.instances.size(), 2u);
    EXPECT_EQ(well.instances[1].creationCode, 5);
    EXPECT_EQ(well.instances[1].object, 2);
    EXPECT_EQ(df.rooms[0]->instances[0].object, 1);
    EXPECT_EQ(df.header.roomOrder, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(df.header.lastInstanceId, uint32_t(well.instances[1].id)) << "ids run on from the header's";
    EXPECT_TRUE(df.options.flags & datafile::kOptNewAudio);
    EXPECT_EQ(df.header.featureMask, 4u) << "the game's gamepads are polled";
    ASSERT_EQ(df.shaders.size(), size_t(standin::kLastShader + 1));
    EXPECT_EQ(df.shaders[3]->pixel->variables.at(0).name, "vy") << "the after-images' uniform";
    ASSERT_EQ(df.sprites.size(), size_t(standin::kLastSprite + 1));
    EXPECT_EQ(df.sprites[409]->name, "spr409") << "global.pcbg's border pictures";
    EXPECT_EQ(df.sprites[409]->frames, std::vector<int32_t>{0});
    EXPECT_FALSE(df.WriteToBytes().empty());
}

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
        ASSERT_GT(file.size(), 24u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "AUDO");
        EXPECT_EQ(file[16], 1) << "one recording in group " << grouped.group;
    }
    const size_t grouped = std::size(standin::kGroupedSounds);
    EXPECT_EQ(df.audioData.size(), size_t(standin::kLastSound + 1) - grouped) << "the rest lie in the file";
    EXPECT_EQ(df.sounds[199]->group, 0);
    EXPECT_EQ(df.sounds[199]->audoIndex, 193u);
}

TEST(StandIn, RefusesDescriptionsThatDoNotFitTheLists)
{
    struct Case {
        std::string description;
        const char* fault;
    };
    const Case cases[] = {
        {"room rmStart 160 284\n", "room rmWell has no layout"},
        {std::string(kDescription) + "room rmCellar 10 10\n", "room rmCellar is not in rooms.list"},
        {std::string(kDescription) + "instance objGhost 0 0\n", "object objGhost is not in objects.list"},
        {std::string(kDescription) + "instance objBat 0 0 cc=0\n", "roomcc rmWell 0 is placed twice"},
        {std::string(kDescription) + "instance objBat 0 0 cc=3\n", "code.list has no roomcc rmWell 3"},
        {"room rmStart 160 284\nroom rmWell 480 4096\n", "no instance carries roomcc rmWell 0"},
        {"instance objBat 0 0\n", "an instance before the first room"},
        {"room rmStart wide 284\n", "standin.desc:1: expected"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df;
        std::string errors;
        EXPECT_FALSE(Build(c.description, &df, &errors)) << c.description;
        EXPECT_NE(errors.find(c.fault), std::string::npos) << c.description << "\n" << errors;
    }
}
