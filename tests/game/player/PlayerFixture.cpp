// The player's tests' stand-ins: the controller's arrow and shift key events, and the
// watched scripts.
#include "game/player/PlayerFixture.h"

#include "Files/Code/Code.h"
#include "game/ScriptWatch.h"

#include <string_view>

using namespace game;

WATCH_GAME_SCRIPT(comboDone)
WATCH_GAME_SCRIPT(scrRecharge)
WATCH_GAME_SCRIPT(styleUpdate)
WATCH_GAME_SCRIPT(soundPlay)
// The channel player's calls as given, and beside each what it made of them (the channel's
// number, the cut flag it applied, whether the view rule kept the sound silent) and the
// caller's object and `stomped`.
std::vector<std::vector<double>> g_soundPlayOLCalls, g_soundPlayOLApplied;
WRAP_GAME_SCRIPT(soundPlayOL)
{
    g_soundPlayOLCalls.push_back(WatchedArgs(args));
    const size_t at = g_soundPlayOLApplied.size();
    g_soundPlayOLApplied.emplace_back();
    const kit::Value result = REAL_GAME_SCRIPT(soundPlayOL)(args);
    g_soundPlayOLApplied[at] = {RealOf(self.chanNum), RealOf(self.cutPrv), RealOf(self.doNotPlay),
                                RealOf(object_index), RealOf(self.stomped)};
    return result;
}
WATCH_GAME_SCRIPT(bgmDuck)
WATCH_GAME_SCRIPT(saveStats)
WATCH_GAME_SCRIPT(soundLand)
WATCH_GAME_SCRIPT(soundFootstep)
WATCH_GAME_SCRIPT(levelBeginCue)
WATCH_GAME_SCRIPT(scrFjump)
WATCH_GAME_SCRIPT(scrPlayerShootN)
WATCH_GAME_SCRIPT(scrDmgCalcFxPlayer)
WATCH_GAME_SCRIPT(steamAchGet)
WATCH_GAME_SCRIPT(scrFxNol)
WATCH_GAME_SCRIPT(scrNextLevel)
WATCH_GAME_SCRIPT(drawComboNumber)

// The rising texts: the position as watched, and the text.
std::vector<std::vector<double>> g_scrRisingTextCalls;
std::vector<std::string> g_risingTexts;
WRAP_GAME_SCRIPT(scrRisingText)
{
    g_scrRisingTextCalls.push_back({RealOf(args.items[0]), RealOf(args.items[1])});
    g_risingTexts.push_back(TextOf(args.items[2]));
    return REAL_GAME_SCRIPT(scrRisingText)(args);
}

// The one-shot effect, kept in the caller's myFx, while the terrain's script makes none.
std::vector<std::vector<double>> g_scrEffectSpawnCalls;
WRAP_GAME_SCRIPT(scrEffectSpawn)
{
    std::vector<double>& call = g_scrEffectSpawnCalls.emplace_back();
    for (int32_t i = 0; i < args.count; i++) call.push_back(RealOf(args.items[i]));
    const Value before = instance_number(parentNoloopFx);
    Value result = REAL_GAME_SCRIPT(scrEffectSpawn)(args);
    if (instance_number(parentNoloopFx) == before) {
        self.myFx = instance_create(args.items[0], args.items[1], parentNoloopFx);
        of.sprite_index(self.myFx) = args.items[2];
        of.image_speed(self.myFx) = args.items[3];
        of.image_angle(self.myFx) = args.items[4];
        of.depth(self.myFx) = args.items[5];
    }
    return result;
}

namespace {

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
    {"lum_Object_objControlerN_KeyPress_37", LeftPress},   {"lum_Object_objControlerN_KeyRelease_37", LeftRelease},
    {"lum_Object_objControlerN_KeyPress_39", RightPress},  {"lum_Object_objControlerN_KeyRelease_39", RightRelease},
    {"lum_Object_objControlerN_KeyPress_16", ShiftPress},  {"lum_Object_objControlerN_KeyRelease_16", ShiftRelease},
};

std::vector<CompiledFunction> g_table;

} // namespace

void GameWithControllerKeys(CompiledCodeLink* link)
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
