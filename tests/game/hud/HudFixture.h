// The heads-up display's tests: the game on the stand-in with the controller as the
// scripts' caller, and its traced draw calls as the lines of golden lists.
#pragma once

#include "Files/Debug/Error.h"
#include "game/GameFixture.h"
#include "game/player/DrawTrace.h"

#include <functional>
#include <string>
#include <vector>

class HudFixture : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartDrawTrace();
        target = game::surface_create(480, 480);
    }
    void TearDown() override
    {
        game::surface_free(target);
        GameFixture::TearDown();
    }

    // What the controller draws while `draw` runs, drawn into a surface of the test's.
    std::vector<TracedCall> Calls(const std::function<void()>& draw)
    {
        game::surface_set_target(target);
        draw_trace::g_calls.clear();
        draw();
        std::vector<TracedCall> calls = TracedBy(caller->m_id);
        game::surface_reset_target();
        return calls;
    }
    std::vector<std::string> Drawn(const std::function<void()>& draw) { return Lines(Calls(draw)); }
    // The lines of one builtin.
    std::vector<std::string> Drawn(const std::string& name, const std::function<void()>& draw)
    {
        return Lines(Named(Calls(draw), name));
    }

    static void ExpectNoError()
    {
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }

    kit::Value target;
};
