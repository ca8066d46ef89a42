// The stand-in built from the game's lists and tools/standin inside a test or benchmark,
// for those that change it before they run it, and one such change: objects of the
// tests' own.
#pragma once

#include "GameNames.h"
#include "tools/standin/StandIn.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The stand-in as the build makes it; with `art`, with the sprites and sounds of its
// tables, else with one clear pixel and a short blip in every slot. False with the faults.
inline bool BuildStandIn(bool art, datafile::DataFile* out, std::string* errors)
{
    gamelist::GameList list;
    standin::Description description;
    if (!gamelist::Read(QV_GAME_LIST_DIR, &list, errors) || !standin::ReadFolder(QV_STANDIN_DIR, &description, errors))
        return false;
    if (!art) {
        description.sprites.clear();
        description.sounds.clear();
    }
    return standin::Build(list, description, out, errors);
}

// Writes `df` as folder/data.win; its path, empty when it could not be written.
inline std::string WriteDataFile(const datafile::DataFile& df, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "data.win";
    return df.WriteToFile(path.string()) ? path.string() : std::string();
}

// The stand-in with objects after the game's, each with a box sprite of its own with its
// origin at the top left: a 16 x 16 wall under subparentSolidWall (so a parentWall and a
// solid wall), a 16 x 16 platform under parentThinwall, a 16 x 16 time field under
// parentTimeField, an 8 x 8 mover of no family, and 16 x 16 blocks of water (parentWater),
// a box (objBox_n), a goal time field (goalTimeField), a camera locker (camLocker), a
// sign (parentInteractable), and the bullets' targets: an enemy (subparentEnemy), a
// breakable wall (subparentShootableWall) and a shootable thing (parentShootableThing),
// with a 2 x 2 bullet sprite centred on its origin; then a camera that stands still
// (parentCamera). Building it is most of a short suite's time, so the game tests' build
// writes it once (QV_TEST_OBJECTS_DIR, tests/game/TestObjects.cpp) and every process reads
// it from there; elsewhere it is written once per process and removed at its end.
struct TestObjects {
    int32_t wall, platform, timeField, mover, water, box, goalField, locker, sign;
    int32_t enemy, breakable, thing, bulletSprite, camera;
    std::string path;

    static const TestObjects& Get()
    {
#ifdef QV_TEST_OBJECTS_DIR
        static const TestObjects made = Read(QV_TEST_OBJECTS_DIR);
#else
        static const Folder folder;
        static const TestObjects made = Write(folder.path);
#endif
        return made;
    }

    // Writes folder/data.win, and the indexes beside it in folder/indexes.txt.
    static TestObjects Write(const std::filesystem::path& folder)
    {
        datafile::DataFile df;
        std::string errors;
        if (!BuildStandIn(true, &df, &errors)) Fail(errors);
        const auto addSprite = [&df](int32_t size, int32_t origin = 0) {
            datafile::Sprite s;
            s.name = "sprTest" + std::to_string(df.sprites.size());
            s.width = s.height = size;
            s.right = s.bottom = size - 1;
            s.xOrigin = s.yOrigin = origin;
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
        t.water = addObject("testWater", game::parentWater, tile);
        t.box = addObject("testBox", game::objBox_n, tile);
        t.goalField = addObject("testGoalField", game::goalTimeField, tile);
        t.locker = addObject("testLocker", game::camLocker, tile);
        t.sign = addObject("testSign", game::parentInteractable, tile);
        t.enemy = addObject("testEnemy", game::subparentEnemy, tile);
        t.breakable = addObject("testBreakable", game::subparentShootableWall, tile);
        t.thing = addObject("testThing", game::parentShootableThing, tile);
        t.bulletSprite = addSprite(2, 1);
        t.camera = addObject("testCamera", game::parentCamera, tile);
        t.path = WriteDataFile(df, folder);
        if (t.path.empty()) Fail("cannot write " + folder.string());
        std::ofstream indexes(folder / "indexes.txt");
        for (int32_t TestObjects::*index : kIndexes) indexes << t.*index << '\n';
        if (!indexes.flush()) Fail("cannot write " + (folder / "indexes.txt").string());
        return t;
    }

private:
    static constexpr int32_t TestObjects::*kIndexes[] = {
        &TestObjects::wall,  &TestObjects::platform, &TestObjects::timeField, &TestObjects::mover,
        &TestObjects::water, &TestObjects::box,      &TestObjects::goalField, &TestObjects::locker,
        &TestObjects::sign,  &TestObjects::enemy,    &TestObjects::breakable, &TestObjects::thing,
        &TestObjects::bulletSprite, &TestObjects::camera};

    // What Write left in `folder`.
    static TestObjects Read(const std::filesystem::path& folder)
    {
        TestObjects t;
        std::ifstream indexes(folder / "indexes.txt");
        for (int32_t TestObjects::*index : kIndexes) indexes >> t.*index;
        if (!indexes) Fail("cannot read " + (folder / "indexes.txt").string());
        t.path = (folder / "data.win").string();
        return t;
    }
    [[noreturn]] static void Fail(const std::string& why)
    {
        std::fprintf(stderr, "the stand-in with the test objects: %s\n", why.c_str());
        std::abort();
    }
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qv_test_objects_" + std::to_string(getpid()));
        ~Folder() { std::filesystem::remove_all(path); }
    };
};
