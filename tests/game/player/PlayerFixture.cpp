// The player's tests' stand-ins: the run controller's events as far as the player relies
// on them, the room camera that the level objects' script makes, the surface-room test
// of the controller's scripts, and the watched scripts.
#include "game/player/PlayerFixture.h"

#include "Files/Code/Code.h"
#include "game/ScriptWatch.h"

#include <string_view>

using namespace game;

WATCH_GAME_SCRIPT(comboDone, 20)
WATCH_GAME_SCRIPT(scrRecharge, 22)
WATCH_GAME_SCRIPT(styleUpdate, 22)
WATCH_GAME_SCRIPT(soundPlay, 20)
WATCH_GAME_SCRIPT(soundPlayOL, 22)
WATCH_GAME_SCRIPT(bgmDuck, 18)

// The room's camera at the caller, kept in myCam, where the script makes none yet.
WRAP_GAME_SCRIPT(scrSpawnCamera, 25)
{
    Value result = REAL_GAME_SCRIPT(scrSpawnCamera, 25)(args);
    if (!instance_exists(parentCamera)) self.myCam = instance_create(x, y, camMain);
    return result;
}

// The surface rooms are rooms 13 to 17.
WRAP_GAME_SCRIPT(groundRoom, 21)
{
    Value result = REAL_GAME_SCRIPT(groundRoom, 21)(args);
    if (!result && room >= 13 && room <= 17) result = 1;
    return result;
}

namespace {

void ControllerCreate(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_Create_0", self, other);
    global.initTimes = 0;
    scrInitialize();
    game::self.slown = 0;
    game::self.vkLeftHeld = 0;
    game::self.vkLeftPressed = 0;
    game::self.vkRightHeld = 0;
    game::self.vkRightPressed = 0;
    game::self.vkUpHeld = 0;
    game::self.vkUpPressed = 0;
    game::self.vkUpReleased = 0;
}

void ControllerBeginStep(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_Step_1", self, other);
    if (global.isPC) scrControlInput();
    global.pauseInput = 0;
}

// The arrow and shift keys' flags, which each control read clears.
void LeftPress(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyPress_37", self, other);
    game::self.vkLeftHeld = 1;
    game::self.vkLeftPressed = 1;
}

void LeftRelease(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyRelease_37", self, other);
    game::self.vkLeftHeld = 0;
}

void RightPress(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyPress_39", self, other);
    game::self.vkRightHeld = 1;
    game::self.vkRightPressed = 1;
}

void RightRelease(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyRelease_39", self, other);
    game::self.vkRightHeld = 0;
}

void ShiftPress(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyPress_16", self, other);
    game::self.vkUpHeld = 1;
    game::self.vkUpPressed = 1;
}

void ShiftRelease(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_KeyRelease_16", self, other);
    game::self.vkUpHeld = 0;
    game::self.vkUpReleased = 1;
}

struct StandIn {
    const char* entry;
    CompiledEventFunction function;
};
constexpr StandIn kStandIns[] = {
    {"lum_Object_objControlerN_Create_0", ControllerCreate},
    {"lum_Object_objControlerN_Step_1", ControllerBeginStep},
    {"lum_Object_objControlerN_KeyPress_37", LeftPress},
    {"lum_Object_objControlerN_KeyRelease_37", LeftRelease},
    {"lum_Object_objControlerN_KeyPress_39", RightPress},
    {"lum_Object_objControlerN_KeyRelease_39", RightRelease},
    {"lum_Object_objControlerN_KeyPress_16", ShiftPress},
    {"lum_Object_objControlerN_KeyRelease_16", ShiftRelease},
};

std::vector<CompiledFunction> g_table;

} // namespace

void GameWithController(CompiledCodeLink* link)
{
    Game_FillLink(link);
    g_table.assign(link->functions, link->functions + link->functionCount);
    for (CompiledFunction& f : g_table) {
        if (f.function != kit::PlaceholderEvent) continue;
        for (const StandIn& s : kStandIns)
            if (std::string_view(f.name) == s.entry) f.function = s.function;
    }
    link->functions = g_table.data();
}
