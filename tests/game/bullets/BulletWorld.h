// The bullets' world for tests and benchmarks: the stand-in with the tests' objects
// (StandInFile.h: an enemy, walls, a shootable thing, a bullet sprite), the game's table
// with the parents' defaults standing in while those events are placeholders, and a gun
// of the tests' own in the gun globals.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "GameNames.h"
#include "game/Game.h"
#include "support/StandInFile.h"

#include <string_view>
#include <vector>

struct BulletWorld {
    // The game's table with the stand-ins of the parents' Create events.
    static void Provide(CompiledCodeLink* link)
    {
        static std::vector<CompiledFunction> table;
        Game_FillLink(link);
        table.assign(link->functions, link->functions + link->functionCount);
        for (CompiledFunction& f : table) {
            if (f.function != kit::PlaceholderEvent) continue;
            for (const StandIn& s : kStandIns)
                if (std::string_view(f.name) == s.entry) f.function = s.function;
        }
        link->functions = table.data();
    }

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

private:
    static void BulletDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_parentPBullet_Create_0", s, o);
        using namespace game;
        self.allSet = 0;
        self.hitWallFx = 101;
        self.bdmg = 0;
        self.bSpeed = 0;
        self.bDir = 0;
        self.bBounce = 0;
        self.bConsistent = 0;
        self.bWave = 0;
        self.bRange = 0;
        self.bExplode = 0;
        self.hitMemCount = 0;
        self.hitMem[0] = -1;
        self.hitIgnore = 0;
        self.xsp = 0;
        self.ysp = 0;
    }
    static void EnemyDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_subparentEnemy_Create_0", s, o);
        using namespace game;
        event_inherited();
        self.ehp = 1;
        self.xsp = 0;
        self.ysp = 0;
        self.money = 1;
        self.takenImpact = 0;
        self.hitAngle = 0;
        self.timefieldImmune = 0;
        self.damageStun = 0;
        self.inWater = 0;
        self.bulletImmune = 0;
        self.bulletThrough = 0;
        self.hit = 0;
        self.stomped = 0;
        self.hitStun = 0;
        self.hitDir = 0;
        self.hitDmg = 0;
        self.grounded = 0;
        self.active = 0;
    }
    static void ThingDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_parentShootableThing_Create_0", s, o);
        game::self.objHp = 1;
    }
    static void BreakableDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_subparentShootableWall_Create_0", s, o);
        game::self.wallHp = 5;
    }

    struct StandIn {
        const char* entry;
        CompiledEventFunction function;
    };
    static constexpr StandIn kStandIns[] = {
        {"lum_Object_parentPBullet_Create_0", BulletDefaults},
        {"lum_Object_subparentEnemy_Create_0", EnemyDefaults},
        {"lum_Object_parentShootableThing_Create_0", ThingDefaults},
        {"lum_Object_subparentShootableWall_Create_0", BreakableDefaults},
    };
};
