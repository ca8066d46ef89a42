// The enemies' tests: the stand-in with the tests' objects (walls, water) in the start-up
// room, whose view shows (0, 0) to (160, 284), a fixed seed, gravity, and a log of the
// death-sequence calls in the order they came.
#pragma once

#include "game/terrain/TerrainFixture.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// Each death-sequence call by name, with the caller's `stomped` and object when it was made
// (EnemiesFixture.cpp), the gem drop and the channel sound among them in order. A channel
// sound's args are as the channel player applied them: the sound, priority and loop, the
// cut flag it kept, the channel's number and 1 when the view rule kept it silent.
struct LoggedCall {
    std::string name;
    std::vector<double> args;
    double stomped;
    double object;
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

    // A test wall with its top left corner at (px, py).
    static void Wall(double px, double py) { game::instance_create(px, py, TestObjects::Get().wall); }
    // A row of test walls whose tops lie at `top`, from x0 up to (not including) x1.
    static void Floor(double x0, double x1, double top)
    {
        for (double px = x0; px < x1; px += 16) Wall(px, top);
    }
    // An enemy at (px, py) exactly, off the 16-pixel grid its parent snaps it to.
    static kit::Value Put(int32_t object, double px, double py)
    {
        const kit::Value id = game::instance_create(px, py, object);
        game::of.x(id) = game::of.xx(id) = px;
        game::of.y(id) = game::of.yy(id) = py;
        return id;
    }
    static bool Exists(const kit::Value& id) { return bool(game::instance_exists(id)); }
    // The player with its collision mask, its exact position where it is placed.
    static kit::Value Player(double px, double py)
    {
        const kit::Value player = game::instance_create(px, py, game::objPlayer_n);
        game::of.sprite_index(player) = 31;
        return player;
    }
    // A falling player just above `enemy`, as a stomp finds it.
    static kit::Value PlayerAbove(const kit::Value& enemy)
    {
        const kit::Value player = Player(RealOf(game::of.x(enemy)), RealOf(game::of.y(enemy)) - 12);
        game::of.ysp(player) = 2;
        return player;
    }
    // A player touching an enemy at (240, 1104): where it is, how fast it rises or falls,
    // whether it stands on a ledge to the enemy's left, and whether it stomps and is hurt.
    struct Touch {
        const char* what;
        double px, py, ysp;
        bool ledge, stomps, hurts;
    };
    // Each touch in turn on a fresh enemy of `object` that `ready` prepares.
    void ExpectTouches(int32_t object, std::initializer_list<Touch> touches,
                       const std::function<void(const kit::Value&)>& ready)
    {
        using namespace game;
        for (const Touch& c : touches) {
            if (c.ledge) Wall(208, 1106);
            const kit::Value enemy = Put(object, 240, 1104);
            ready(enemy);
            const kit::Value player = Player(c.px, c.py);
            of.ysp(player) = c.ysp;
            of.grounded(player) = c.ledge ? 1 : 0;
            global.playerDamaged = 0;
            g_scrEnemyStompedCalls.clear();
            g_scrTypicalDamageCalls.clear();
            Step();
            EXPECT_EQ(!g_scrEnemyStompedCalls.empty(), c.stomps) << c.what;
            EXPECT_EQ(!g_scrTypicalDamageCalls.empty(), c.hurts) << c.what;
            instance_destroy(enemy);
            instance_destroy(player);
            WITH(TestObjects::Get().wall) instance_destroy();
            Step();
        }
    }

    // The logged calls that instances of `object` made, by name.
    static std::vector<std::string> CallNamesOf(int32_t object)
    {
        EnemyCallsFlush();
        std::vector<std::string> names;
        for (const LoggedCall& c : g_enemyCalls)
            if (c.object == object) names.push_back(c.name);
        return names;
    }
};

// The well room as play has it, 480 pixels wide, where the culls and the time stop's
// strip act: its builder, its player and its walls removed, and a still camera whose view
// top the test sets (kTop at first). A test places the player it needs (Player).
class WellTest : public EnemiesTest {
protected:
    static constexpr double kTop = 1000;

    void SetUp() override
    {
        EnemiesTest::SetUp();
        using namespace game;
        GoToRoom(rmMain);
        ASSERT_EQ(RealOf(room_width), 480);
        WITH(objBuilder) instance_destroy();
        WITH(objPlayer_n) instance_destroy();
        WITH(parentCamera) instance_destroy();
        WITH(objWall_n) instance_destroy();
        camera_ = instance_create(240, 0, TestObjects::Get().camera);
        ViewTop(kTop);
        global.plx = global.eplx = 240;
        global.ply = global.eply = kTop - 1000;
        global.easter = 0;
        EnemyCallsReset();
    }

    // Moves the view's top edge to `top` (the view follows the camera at the step's end).
    void ViewTop(double top)
    {
        game::of.y(camera_) = top + 142;
        Step();
        ASSERT_EQ(RealOf(game::__view_get(1, 0)), top);
    }

    static double Var(const kit::Ref& ref) { return RealOf(ref); }

private:
    kit::Value camera_;
};
