// The bullets' tests: the bullets' world (BulletWorld.h) in its first room, a fixed seed, the
// tests' gun, and helpers that make targets and bullets.
#pragma once

#include "game/GameFixture.h"
#include "game/bullets/BulletWorld.h"

#include <utility>
#include <vector>

// The enemies that scrDamageEnemy was called on, with the damage (BulletsFixture.cpp),
// and the watched calls of other game files.
extern std::vector<std::pair<int32_t, double>> g_enemyDamage;
extern std::vector<std::vector<double>> g_scrFxNolCalls, g_scrTypicalDamageCalls, g_soundPlayCalls,
    g_scrEffectSpawnCalls;

class BulletsTest : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(Game_FillLink, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        CallNamed("random_set_seed", {42});
        BulletWorld::ArmGun();
        using namespace game;
        global.pugLasersight = 0;
        global.pugLeak = 0;
        global.pTimeStop = 0;
        global.death = 0;
        global.lowSpec = 0;
        global.surfaceFx = -1;
        for (auto* calls : {&g_scrFxNolCalls, &g_scrTypicalDamageCalls, &g_soundPlayCalls, &g_scrEffectSpawnCalls})
            calls->clear();
        g_enemyDamage.clear();
    }

    void Step(int frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        kit::g_Self = caller;
    }

    // Runs one event of the instance now, outside the frame's passes.
    void Perform(const kit::Value& id, double event, double number)
    {
        kit::g_Self = Instance_FindById(id.Int());
        CallNamed("event_perform", {event, number});
        kit::g_Self = caller;
    }

    // A bullet made as the emitter makes it: created, then given its direction.
    static kit::Value Fire(int32_t object, double px, double py, double dir)
    {
        const kit::Value id = game::instance_create(px, py, object);
        game::of.bDir(id) = dir;
        return id;
    }

    // Targets with their top left corner at the point; the enemy with its health, moved
    // there from the 16-pixel grid its parent's Create snaps it to, as a moving enemy may be.
    static kit::Value Enemy(double px, double py, double hp = 100)
    {
        const kit::Value id = game::instance_create(px, py, TestObjects::Get().enemy);
        game::of.x(id) = px;
        game::of.y(id) = py;
        game::of.ehp(id) = hp;
        return id;
    }
    static kit::Value Wall(double px, double py) { return game::instance_create(px, py, TestObjects::Get().wall); }
    static kit::Value Breakable(double px, double py)
    {
        return game::instance_create(px, py, TestObjects::Get().breakable);
    }
    static kit::Value Thing(double px, double py) { return game::instance_create(px, py, TestObjects::Get().thing); }

    static bool Exists(const kit::Value& id) { return bool(game::instance_exists(id)); }
    static double Count(int32_t object) { return RealOf(game::instance_number(object)); }
    // The damage that scrDamageEnemy dealt to the instance, one entry per call.
    static std::vector<double> DamageTo(const kit::Value& id)
    {
        std::vector<double> hits;
        for (const auto& [who, amount] : g_enemyDamage)
            if (who == id.Int()) hits.push_back(amount);
        return hits;
    }
};
