// The effect objects' tests: the shared scripts' fixture kept in the start-up room, with
// steps that keep the caller as self, an effect's lifetime in steps, an instance's Draw
// event run on its own, walls of the tests' own, and the player placed where it stands
// still or stops time.
#pragma once

#include "game/GameFixture.h"

class EffectsTest : public SharedScriptsFixture {
protected:
    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        // The tests stay in the start-up room: its splash pages would take the game on to
        // the surface room after 730 steps, ending the effects with the room.
        WITH(game::objInitRm) game::instance_destroy();
    }
    static bool Exists(const kit::Value& id) { return bool(game::instance_exists(id)); }
    // Steps until the instance is gone: how many it took, or -1 when it outlived `limit`.
    int32_t Lifetime(const kit::Value& id, int32_t limit = 400)
    {
        for (int32_t step = 1; step <= limit; step++) {
            EXPECT_TRUE(harness->Step(1));
            kit::g_Self = caller;
            if (!Exists(id)) return step;
        }
        return -1;
    }
    // Steps until the frame index, which the runtime keeps in single precision, passes the
    // last frame.
    static int32_t Life(float start, float speed, float frames)
    {
        int32_t steps = 0;
        for (float index = start; index < frames; index += speed) steps++;
        return steps;
    }
    void Step(int32_t frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        kit::g_Self = caller;
    }
    // Runs the instance's Draw event now, outside the draw pass.
    void Draw(const kit::Value& id)
    {
        kit::g_Self = Instance_FindById(id.Int());
        CallNamed("event_perform", {game::ev_draw, 0});
        kit::g_Self = caller;
    }
    // A 16 x 16 solid wall with its top left corner at the point.
    static kit::Value Wall(double x, double y) { return game::instance_create(x, y, TestObjects::Get().wall); }
    // A player with the idle sprite's mask, so that touches reach the effects.
    static kit::Value Player(double x, double y)
    {
        const kit::Value player = game::instance_create(x, y, game::objPlayer_n);
        game::of.sprite_index(player) = kPlayerIdle;
        return player;
    }
    // The player moved to (x, y), at rest; it falls from there unless it stands on something.
    static void Move(const kit::Value& player, double x, double y)
    {
        game::of.xx(player) = x;
        game::of.yy(player) = y;
        game::of.x(player) = x;
        game::of.y(player) = y;
        game::of.xsp(player) = 0;
        game::of.ysp(player) = 0;
    }
    // Three walls under a player standing at (x, y): its idle mask's foot is 7 pixels below
    // its origin.
    static void FloorUnder(double x, double y)
    {
        for (double wx = x - 24; wx < x + 24; wx += 16) Wall(wx, y + 8);
    }
    // The well's player stops time by stepping out of the strip and starts it again by
    // stepping back in; its next frame makes the change, before the other instances step.
    static void StopTimeInTheWell(bool stop)
    {
        game::of.xx(game::instance_find(game::objPlayer_n, 0)) = stop ? 100 : 240;
    }
    static constexpr double kPlayerIdle = 31;
};
