// The final boss's tests: the enemies' room, 160 pixels wide, without its splash, with a
// still camera over the view and a builder far below it that lays nothing but hosts the
// boss's chunk scripts; every instance the game creates is recorded.
#pragma once

#include "game/enemies/EnemiesFixture.h"
#include "game/levels/LevelsFixture.h"

#include <array>
#include <map>
#include <vector>

class BossTest : public EnemiesTest {
protected:
    static constexpr double kBossX = 80, kBossY = 128;

    void SetUp() override
    {
        EnemiesTest::SetUp();
        using namespace game;
        global.area = 5;
        global.level = 1;
        global.firstBoot = 2;
        global.playStyle = 0;
        global.pugMember = 0;
        global.wrapMode = 0;
        global.hardMode = -1;
        global.debugMode = 0;
        global.isPC = 1;
        global.playerHp = 4;
        global.plx = kBossX;
        global.ply = 0;
        // The splash would leave the room before the fight is over.
        WITH(objInitRm) instance_destroy();
        camera = instance_create(80, 142, TestObjects::Get().camera);
        builder = instance_create(160, 20000, objBuilder);
        g_created.clear();
        g_watching = true;
    }
    void TearDown() override
    {
        g_watching = false;
        ExpectNoError();
        EnemiesTest::TearDown();
    }

    static kit::Value Boss() { return game::instance_create(kBossX, kBossY, game::FINALBOSS); }

    // A boss past its opening, fighting, its tentacle made by its own alarm.
    kit::Value FightingBoss()
    {
        const kit::Value boss = Boss();
        Step();
        game::global.fightStarted = 1;
        game::of.state(boss) = 0;
        game::of.alarm(boss)[10] = 1;
        Step();
        return boss;
    }

    // The alarms of `boss` that ran in each of the next `frames` steps, by the step (from 1):
    // an alarm that ends a step at 1 runs in the next step's alarm pass.
    std::map<int, std::vector<int>> Fired(const kit::Value& boss, int frames)
    {
        std::map<int, std::vector<int>> fired;
        for (int n = 1; n <= frames; n++) {
            std::array<double, 12> before;
            for (int a = 0; a < 12; a++) before[a] = RealOf(game::of.alarm(boss)[a]);
            Step();
            for (int a = 0; a < 12; a++)
                if (before[a] == 1) fired[a].push_back(n);
        }
        return fired;
    }

    static std::vector<Created> CreatedOf(int32_t object)
    {
        std::vector<Created> made;
        for (const Created& c : g_created)
            if (c.object == object) made.push_back(c);
        return made;
    }

    kit::Value camera, builder;
};
