// The effect objects' tests: the shared scripts' fixture with steps that keep the caller
// as self, an effect's lifetime in steps, an instance's Draw event run on its own, and
// walls of the tests' own.
#pragma once

#include "game/GameFixture.h"

class EffectsTest : public SharedScriptsFixture {
protected:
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
    static constexpr double kPlayerIdle = 31;
};
