// The hazards' and the water's tests: the terrain's room with walls of the well's own tile,
// a player held where a test puts it, and the watched calls the hazards make.
#pragma once

#include "game/terrain/TerrainFixture.h"

#include <vector>

extern std::vector<std::vector<double>> g_scrTypicalDamageCalls, g_soundPlayCalls, g_soundPlayOLCalls, g_bgmDuckCalls,
    g_emitMovingFxCalls;

class HazardsFixture : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        game::global.playerDamaged = 0;
        game::global.spikeDmg = 1;
        game::global.hardSpikeActivate = 0;
        game::global.level = 1;
        game::global.oxygen = 100;
        game::global.playerHp = 99;
        ClearCalls();
    }
    static void ClearCalls()
    {
        for (auto* calls :
             {&g_scrTypicalDamageCalls, &g_soundPlayCalls, &g_soundPlayOLCalls, &g_bgmDuckCalls, &g_emitMovingFxCalls})
            calls->clear();
    }

    // The player with its collision mask, standing still at (px, py) until Hold moves it.
    int32_t Player(double px, double py)
    {
        game::global.grav = 0;
        player = int32_t(RealOf(game::instance_create(px, py, game::objPlayer_n)));
        game::of.sprite_index(player) = 31;
        Hold(px, py);
        return player;
    }
    void Hold(double px, double py) const
    {
        game::of.x(player) = px;
        game::of.y(player) = py;
        game::of.xx(player) = px;
        game::of.yy(player) = py;
        game::of.xsp(player) = 0;
        game::of.ysp(player) = 0;
    }
    // A wall of the well on cell (column, row).
    static int32_t WallAt(double column, double row) { return PutAt(game::objWall_n, column, row); }
    // The calls of a watched script with `first` as their first argument.
    static size_t CallsWith(const std::vector<std::vector<double>>& calls, double first)
    {
        size_t n = 0;
        for (const std::vector<double>& call : calls) n += !call.empty() && call[0] == first;
        return n;
    }

    int32_t player = -1;
};
