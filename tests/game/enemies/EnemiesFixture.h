// The enemies' tests: the stand-in with the tests' objects (walls, water) in the start-up
// room, whose view shows (0, 0) to (160, 284), a fixed seed, gravity, and a log of the
// death-sequence calls in the order they came.
#pragma once

#include "game/terrain/TerrainFixture.h"

#include <limits>
#include <string>
#include <vector>

// Each death-sequence call by name, with the caller's `stomped` when it was made
// (EnemiesFixture.cpp); the watched gem drop and channel sound join it in order.
struct LoggedCall {
    std::string name;
    std::vector<double> args;
    double stomped;
};
extern std::vector<LoggedCall> g_enemyCalls;
void EnemyCallsReset();
void EnemyCallsFlush();

extern std::vector<std::vector<double>> g_scrTypicalDamageCalls, g_scrEnemyStompedCalls;

class EnemiesTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        game::global.maxgrav = 4;
        game::global.bossDead = 0;
        game::global.gInWater = 0;
        // The level has begun: a kill starts no music.
        game::global.firstLand = 1;
        EnemyCallsReset();
        g_scrTypicalDamageCalls.clear();
        g_scrEnemyStompedCalls.clear();
    }

    // The death-sequence calls so far, the watched ones included.
    static std::vector<std::string> CallNames()
    {
        EnemyCallsFlush();
        std::vector<std::string> names;
        for (const LoggedCall& c : g_enemyCalls) names.push_back(c.name);
        return names;
    }
    // The first call of that name, or null.
    static const LoggedCall* FindLogged(const std::string& name)
    {
        EnemyCallsFlush();
        for (const LoggedCall& c : g_enemyCalls)
            if (c.name == name) return &c;
        return nullptr;
    }
    // The first call of that name; when there is none the test fails, and what is read
    // instead is a call whose every argument is NaN, so that no comparison holds.
    static const LoggedCall& Logged(const std::string& name)
    {
        if (const LoggedCall* call = FindLogged(name)) return *call;
        ADD_FAILURE() << name << " was not called";
        static const double nan = std::numeric_limits<double>::quiet_NaN();
        static const LoggedCall missing{"", std::vector<double>(8, nan), nan};
        return missing;
    }

    // The last channel sound's id, -1 when none came.
    static double LastSound()
    {
        EnemyCallsFlush();
        for (auto c = g_enemyCalls.rbegin(); c != g_enemyCalls.rend(); ++c)
            if (c->name == "soundPlayOL") return c->args[0];
        return -1;
    }

    // A row of test walls whose tops lie at `top`, from x0 up to (not including) x1.
    static void Floor(double x0, double x1, double top)
    {
        for (double px = x0; px < x1; px += 16) game::instance_create(px, top, TestObjects::Get().wall);
    }
    static bool Exists(const kit::Value& id) { return bool(game::instance_exists(id)); }
};
