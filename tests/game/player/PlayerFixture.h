// The player's tests: the game on the stand-in with the tests' objects, the run
// controller doing what the player relies on of it wherever its own events are not built
// yet (its creation runs the game's initialisation, its begin step reads the controls,
// its key events set the arrow and shift flags), and the well room entered with its
// player as self.
#pragma once

#include "Files/Debug/Error.h"
#include "game/GameFixture.h"

#include <vector>

// The calls that the player's code makes to these scripts: the arguments of each, reals
// as they are and anything else as NaN (PlayerFixture.cpp).
extern std::vector<std::vector<double>> g_comboDoneCalls, g_scrRechargeCalls, g_styleUpdateCalls, g_soundPlayCalls,
    g_soundPlayOLCalls, g_bgmDuckCalls;

// The game's table with the controller's stand-ins in place of its placeholders.
void GameWithController(CompiledCodeLink* link);

class PlayerFixture : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(GameWithController, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        ASSERT_EQ(RealOf(game::global.initTimes), 1) << "the controller's creation initialised the game";
        // The upgrades owned at a run's start, which the upgrade set-up gives.
        game::global.pugDecoy = 0;
        game::global.pugDrone = 0;
        game::global.pugRocket = 0;
        game::global.pugLasersight = 0;
        EnterRoom(game::rmMain);
    }

    // The room started with a fixed seed, its player as self; no error so far.
    void EnterRoom(int32_t room)
    {
        kit::g_Self = caller;
        CallNamed("random_set_seed", {42});
        game::room_goto(room);
        ASSERT_TRUE(harness->Step(1));
        ASSERT_EQ(harness->Room(), room);
        const std::vector<int32_t> players = harness->Instances("objPlayer_n");
        ASSERT_EQ(players.size(), 1u);
        playerId = players[0];
        player = Instance_FindById(playerId);
        kit::g_Self = player;
        ClearCalls();
        ExpectNoError();
    }

    // Frames run, self is the player again.
    void Step(int frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        kit::g_Self = player;
    }

    // The player at rest at (px, py): speeds 0, in the air.
    void PlacePlayer(double px, double py)
    {
        game::self.xx = px;
        game::self.yy = py;
        game::x = px;
        game::y = py;
        game::self.xsp = 0;
        game::self.ysp = 0;
        game::self.grounded = 0;
    }

    static int32_t Count(int32_t object) { return RealOf(game::instance_number(object)); }

    static void ClearCalls()
    {
        for (auto* calls : {&g_comboDoneCalls, &g_scrRechargeCalls, &g_styleUpdateCalls, &g_soundPlayCalls,
                            &g_soundPlayOLCalls, &g_bgmDuckCalls})
            calls->clear();
    }

    static void ExpectNoError()
    {
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }

    int32_t playerId = -1;
    CInstance* player = nullptr;
};
