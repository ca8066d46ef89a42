// The bullets' world for tests and benchmarks: the stand-in with the tests' objects
// (StandInFile.h: an enemy, walls, a shootable thing, a bullet sprite) and a gun of the
// tests' own in the gun globals.
#pragma once

#include "GameNames.h"
#include "support/StandInFile.h"

struct BulletWorld {
    // A gun that fires still bullets of 4 damage with the tests' sprite: no spread, no
    // braking within a run, nothing piercing, waving or exploding.
    static void ArmGun()
    {
        using namespace game;
        global.pBulSprite = TestObjects::Get().bulletSprite;
        global.pBulDamage = 4;
        global.pBulSpeed = 0;
        global.pBulPierce = 0;
        global.pBulWave = 0;
        global.pBulExplode = 0;
        global.pBulMuzzle = 601;
        global.pBulAccuracy = 0;
        global.pBulSpecial[0] = 0;
        global.pBulSpecial[1] = 1000000;
    }
};
