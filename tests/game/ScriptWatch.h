// Watching a game script that other game code calls: the test binary is linked with the
// linker's --wrap for each watched script (tests/game/CMakeLists.txt), which sends the
// calls of every other game file to __wrap_lum_Script_<name> (compiled functions have C
// linkage, so the symbol is the function's name). The watch records the arguments and
// calls the script on, the same while it is a placeholder and once it is built.
#pragma once

#include "Files/Graphics/Graphics_Text.h"
#include "game/kit/Kit.h"

#include <limits>
#include <string>
#include <vector>

// The script itself, for a watch or a test's own version: REAL_GAME_SCRIPT(scrHit)(args).
#define REAL_GAME_SCRIPT(name) __real_lum_Script_##name

// WRAP_GAME_SCRIPT(scrHit) { ... }: the body every other game file's call of scrHit
// reaches, with the call's arguments in `args`.
#define WRAP_GAME_SCRIPT(name)                                                                                         \
    extern "C" kit::Value REAL_GAME_SCRIPT(name)(kit::Args args);                                                      \
    extern "C" kit::Value __wrap_lum_Script_##name(kit::Args args)

// A call's arguments as a watch records them: reals as they are and anything else as NaN.
inline std::vector<double> WatchedArgs(const kit::Args& args)
{
    std::vector<double> call;
    for (int32_t i = 0; i < args.count; i++) {
        const kit::Value& item = args.items[i];
        call.push_back(item.Kind() == VALUE_REAL ? item.Real() : std::numeric_limits<double>::quiet_NaN());
    }
    return call;
}

// WATCH_GAME_SCRIPT(scrHit) defines g_scrHitCalls: the arguments of each call.
#define WATCH_GAME_SCRIPT(name)                                                                                        \
    std::vector<std::vector<double>> g_##name##Calls;                                                                  \
    WRAP_GAME_SCRIPT(name)                                                                                             \
    {                                                                                                                  \
        g_##name##Calls.push_back(WatchedArgs(args));                                                                  \
        return REAL_GAME_SCRIPT(name)(args);                                                                           \
    }

// Watching a text-drawing script called as (x, y, text): where and what it was asked to
// draw, and the horizontal alignment it was asked under.
struct WatchedText {
    double x, y;
    std::string text;
    int32_t halign;
};

// WATCH_GAME_TEXT_SCRIPT(scrGemmyText) defines g_scrGemmyTextTexts.
#define WATCH_GAME_TEXT_SCRIPT(name)                                                                                   \
    std::vector<WatchedText> g_##name##Texts;                                                                          \
    WRAP_GAME_SCRIPT(name)                                                                                             \
    {                                                                                                                  \
        const kit::Value& text = args.items[2];                                                                        \
        g_##name##Texts.push_back({args.items[0].Real(), args.items[1].Real(),                                         \
                                   text.Kind() == VALUE_STRING ? ScriptValue_GetStringText(text.Raw()) : "<not text>", \
                                   Graphics_GetTextHAlign()});                                                         \
        return REAL_GAME_SCRIPT(name)(args);                                                                           \
    }
