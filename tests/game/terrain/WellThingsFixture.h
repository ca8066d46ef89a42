// The tests of the well's small things: the terrain's fixture with the instances the game
// creates while a step is watched, walls laid cell by cell, and the watched scripts' calls.
#pragma once

#include "game/levels/LevelsFixture.h"
#include "game/terrain/TerrainFixture.h"

#include <vector>

// Boxes_test.cpp and SurfaceScene_test.cpp watch these.
extern std::vector<std::vector<double>> g_scrCurrencySpawnCalls, g_emitMovingFxCalls;

// The instances of `object` among those created.
inline std::vector<Created> Of(const std::vector<Created>& made, int32_t object)
{
    std::vector<Created> found;
    for (const Created& c : made)
        if (c.object == object) found.push_back(c);
    return found;
}

class WellThingsFixture : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        game::global.oxygen = 100;
        game::global.playStyle = 0;
        game::global.pugExplodingKnees = 0;
        g_scrCurrencySpawnCalls.clear();
        g_emitMovingFxCalls.clear();
    }
    // An instance of `object` at (px, py); its id.
    static int32_t Put(int32_t object, double px, double py)
    {
        return int32_t(RealOf(game::instance_create(px, py, object)));
    }
    // The test wall filling cell (column, row).
    static int32_t WallAt(double column, double row)
    {
        return int32_t(RealOf(game::instance_create(16 * column, 16 * row, TestObjects::Get().wall)));
    }
    // The instances the game created in `frames` steps.
    std::vector<Created> WatchedStep(int frames = 1)
    {
        g_created.clear();
        g_watching = true;
        Step(frames);
        g_watching = false;
        return g_created;
    }
};

#include "game/player/PlayerFixture.h"

// The real player held still in room 11 (no builder there), so that the things put on it
// meet it at a speed of the test's choosing.
class WellPlayerFixture : public PlayerFixture {
protected:
    static constexpr double kPlayerX = 240, kPlayerY = 1000;

    void SetUp() override
    {
        StartGame(GameWithControllerKeys, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        EnterRoom(game::room11);
        game::self.goalStop = 1;
        game::global.playStyle = 0;
        game::global.pugExplodingKnees = 0;
        game::global.pTimeStop = 0;
        // The blood drops read it, as SharedScriptsFixture gives it.
        game::global.fallspeed = 0;
        g_scrCurrencySpawnCalls.clear();
        HoldPlayer(0);
    }
    // The player in the air at its spot, moving down at `vsp` (up when negative) before
    // this step's gravity.
    void HoldPlayer(double vsp) { PlacePlayer(kPlayerX, kPlayerY, 0, vsp); }
    // The instances the game created in one step.
    std::vector<Created> WatchedStep()
    {
        g_created.clear();
        g_watching = true;
        Step();
        g_watching = false;
        return g_created;
    }
    // A time field on the player, which stops time in the rest of the strip from the next
    // step on, until the field goes; its id.
    static int32_t StopTime() { return Put(TestObjects::Get().timeField, kPlayerX - 8, kPlayerY - 8); }
    // A thing whose 16-pixel cell the player's feet reach into.
    static int32_t PutUnderPlayer(int32_t object) { return Put(object, kPlayerX, kPlayerY + 8); }
};
