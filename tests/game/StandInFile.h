// The stand-in built inside a test from the game's lists and tools/standin, for tests that
// change it before they run it, and one such change: objects of the tests' own.
#pragma once

#include "GameNames.h"
#include "tools/standin/StandIn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// The stand-in as the build makes it; with `art`, with the sprites and sounds of its
// tables, else with one clear pixel and a short blip in every slot.
inline datafile::DataFile BuildStandIn(bool art)
{
    gamelist::GameList list;
    standin::Description description;
    std::string errors;
    EXPECT_TRUE(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors)) << errors;
    EXPECT_TRUE(standin::ReadFolder(QV_STANDIN_DIR, &description, &errors)) << errors;
    if (!art) {
        description.sprites.clear();
        description.sounds.clear();
    }
    datafile::DataFile df;
    EXPECT_TRUE(standin::Build(list, description, &df, &errors)) << errors;
    return df;
}

// Writes `df` as folder/data.win; its path.
inline std::string WriteDataFile(const datafile::DataFile& df, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "data.win";
    EXPECT_TRUE(df.WriteToFile(path.string()));
    return path.string();
}

// The stand-in with four objects after the game's, each with a box sprite of its own with
// its origin at the top left: a 16 x 16 wall under subparentSolidWall (so a parentWall and
// a solid wall), a 16 x 16 platform under parentThinwall, a 16 x 16 time field under
// parentTimeField and an 8 x 8 mover of no family. Written once per process.
struct TestObjects {
    int32_t wall, platform, timeField, mover;
    std::string path;

    static const TestObjects& Get()
    {
        static const TestObjects built = Build();
        return built;
    }

private:
    static TestObjects Build()
    {
        datafile::DataFile df = BuildStandIn(true);
        const auto addSprite = [&df](int32_t size) {
            datafile::Sprite s;
            s.name = "sprTest" + std::to_string(df.sprites.size());
            s.width = s.height = size;
            s.right = s.bottom = size - 1;
            s.frames = {-1};
            df.sprites.push_back(s);
            return int32_t(df.sprites.size() - 1);
        };
        const auto addObject = [&df](const char* name, int32_t parent, int32_t sprite) {
            datafile::Object o;
            o.name = name;
            o.parent = parent;
            o.sprite = sprite;
            df.objects.push_back(o);
            return int32_t(df.objects.size() - 1);
        };
        const int32_t tile = addSprite(16), small = addSprite(8);
        TestObjects t;
        t.wall = addObject("testWall", game::subparentSolidWall, tile);
        t.platform = addObject("testPlatform", game::parentThinwall, tile);
        t.timeField = addObject("testTimeField", game::parentTimeField, tile);
        t.mover = addObject("testMover", -1, small);
        static const Folder folder;
        t.path = WriteDataFile(df, folder.path);
        return t;
    }
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qv_test_objects_" + std::to_string(getpid()));
        ~Folder() { std::filesystem::remove_all(path); }
    };
};
