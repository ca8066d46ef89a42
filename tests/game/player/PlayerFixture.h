// The player's tests: the game on the stand-in with the tests' objects, the controller's
// arrow and shift key flags wherever its own key events are placeholders, and the well
// room entered with its player as self.
#pragma once

#include "Files/Debug/Error.h"
#include "game/GameFixture.h"

#include <string>
#include <vector>

// The calls that the player's code makes to these scripts: the arguments of each, reals
// as they are and anything else as NaN (PlayerFixture.cpp).
extern std::vector<std::vector<double>> g_comboDoneCalls, g_scrRechargeCalls, g_styleUpdateCalls, g_soundPlayCalls,
    g_soundPlayOLCalls, g_bgmDuckCalls, g_scrEffectSpawnCalls, g_saveStatsCalls, g_soundLandCalls, g_soundFootstepCalls,
    g_levelBeginCueCalls, g_scrFjumpCalls, g_scrPlayerShootNCalls, g_scrRisingTextCalls, g_scrDmgCalcFxPlayerCalls,
    g_steamAchGetCalls, g_scrFxNolCalls, g_scrNextLevelCalls, g_drawComboNumberCalls;
// The texts of the scrRisingText calls.
extern std::vector<std::string> g_risingTexts;

// The game's table with the controller's key-flag events in place of its placeholders.
void GameWithControllerKeys(CompiledCodeLink* link);

class PlayerFixture : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(GameWithControllerKeys, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        EnterRoom(game::rmMain);
    }

    // The room started with a fixed seed, its player as self; no error so far. The calls
    // watched start with the room.
    void EnterRoom(int32_t room)
    {
        kit::g_Self = caller;
        CallNamed("random_set_seed", {42});
        ClearCalls();
        GoToRoom(room);
        const std::vector<int32_t> players = harness->Instances("objPlayer_n");
        ASSERT_EQ(players.size(), 1u);
        playerId = players[0];
        player = Instance_FindById(playerId);
        kit::g_Self = player;
        ExpectNoError();
    }

    // Frames run, self is the player again.
    void Step(int frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        kit::g_Self = player;
    }

    // The player at (px, py) with speeds (hsp, vsp), standing or in the air since the
    // last landing.
    void PlacePlayer(double px, double py, double hsp = 0, double vsp = 0, bool standing = false)
    {
        game::self.xx = px;
        game::self.yy = py;
        game::x = px;
        game::y = py;
        game::self.xsp = hsp;
        game::self.ysp = vsp;
        game::self.grounded = standing ? 1 : 0;
        game::self.airstatus = standing ? 0 : 1;
    }

    // A test object's instance at (px, py); its id.
    static int32_t Put(int32_t object, double px, double py) { return RealOf(game::instance_create(px, py, object)); }
    static int32_t Count(int32_t object) { return RealOf(game::instance_number(object)); }

    static void ClearCalls()
    {
        for (auto* calls : {&g_comboDoneCalls, &g_scrRechargeCalls, &g_styleUpdateCalls, &g_soundPlayCalls,
                            &g_soundPlayOLCalls, &g_bgmDuckCalls, &g_scrEffectSpawnCalls, &g_saveStatsCalls,
                            &g_soundLandCalls, &g_soundFootstepCalls, &g_levelBeginCueCalls, &g_scrFjumpCalls,
                            &g_scrPlayerShootNCalls, &g_scrRisingTextCalls, &g_scrDmgCalcFxPlayerCalls,
                            &g_steamAchGetCalls, &g_scrFxNolCalls, &g_scrNextLevelCalls, &g_drawComboNumberCalls})
            calls->clear();
        g_risingTexts.clear();
    }

    // The first arguments of the calls of a watched script, one per call.
    static std::vector<double> FirstArguments(const std::vector<std::vector<double>>& calls)
    {
        std::vector<double> firsts;
        for (const std::vector<double>& call : calls) firsts.push_back(call.empty() ? -1 : call[0]);
        return firsts;
    }

    static void ExpectNoError()
    {
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }

    int32_t playerId = -1;
    CInstance* player = nullptr;
};
