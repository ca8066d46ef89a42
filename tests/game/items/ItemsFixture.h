// The items' tests: the enemies' room (the tests' objects, the view from (0, 0) to
// (160, 284), a fixed seed), a fresh upgrade table, a player of 3 of 4 HP with 8 charges
// far away, and a still player to touch where a test needs one.
#pragma once

#include "game/enemies/EnemiesFixture.h"
#include "game/player/PlayerFixture.h"

class ItemsTest : public EnemiesTest {
protected:
    void SetUp() override
    {
        EnemiesTest::SetUp();
        game::global.languageJp = 0;
        game::scrUpgrades();
        game::global.currency = 0;
        game::global.gameGem = 0;
        game::global.playerHp = 3;
        game::global.playerHpMax = 4;
        game::global.heartPiece = 0;
        game::global.heartPieceMax = 3;
        game::global.ammo = 8;
        game::global.stammo = 8;
        game::global.pFired = 0;
        game::global.pGunType = 0;
        game::global.pGunLevel = 0;
        FarPlayer();
        g_soundPlayCalls.clear();
    }

    // No player: its position far below the room.
    static void FarPlayer()
    {
        game::global.plx = 80;
        game::global.ply = 5000;
    }

    // The player asleep at (px, py) (its `napx`, `napy`), with its collision mask; its
    // position is published every step.
    static kit::Value Player(double px, double py)
    {
        const kit::Value player = game::instance_create(px, py, game::objPlayer_n);
        game::of.sprite_index(player) = 31;
        game::of.napping(player) = 1;
        game::of.napSprite(player) = 31;
        game::of.napImgSp(player) = 0;
        game::of.napXscale(player) = 1;
        game::of.napx(player) = px;
        game::of.napy(player) = py;
        game::of.xx(player) = px;
        game::of.yy(player) = py;
        game::global.plx = px;
        game::global.ply = py;
        return player;
    }

    static double Owned(int32_t id) { return RealOf(game::global.ug(id, 1)); }
};
