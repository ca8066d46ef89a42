// The enemies' tests' log of the death sequence: the calls of the effect, body, kill, gem
// and ink scripts and of the channel sound, in the order they came, each with its caller.
#include "game/enemies/EnemiesFixture.h"

#include "game/ScriptWatch.h"

using namespace game;

std::vector<LoggedCall> g_enemyCalls;
std::vector<std::vector<double>> g_scrCurrencySpawnCalls, g_emitMovingFxCalls;
extern std::vector<std::vector<double>> g_soundPlayOLCalls, g_soundPlayOLApplied;

namespace {

size_t g_soundSeen = 0;
int g_depth = 0;

// A call made by the game, logged unless a logged call made it: what the scripts of the
// death sequence call in turn (the blood's moving effects, the kill's music cue) is theirs.
kit::Value Log(const char* name, kit::Args args, kit::Value (*script)(kit::Args))
{
    if (g_depth == 0) {
        EnemyCallsFlush();
        g_enemyCalls.push_back({name, WatchedArgs(args), RealOf(self.stomped), RealOf(object_index)});
    }
    ++g_depth;
    const kit::Value result = script(args);
    if (--g_depth == 0) g_soundSeen = g_soundPlayOLCalls.size();
    return result;
}

} // namespace

void EnemyCallsReset()
{
    g_enemyCalls.clear();
    g_soundSeen = g_soundPlayOLCalls.size();
}

// The channel sounds made since the last entry, as the channel player applied them; a test
// that clears the calls leaves the applied values, whose last entries still match them.
void EnemyCallsFlush()
{
    const std::vector<std::vector<double>>& calls = g_soundPlayOLCalls;
    if (calls.size() < g_soundSeen) g_soundSeen = 0;
    const size_t skew = g_soundPlayOLApplied.size() - calls.size();
    for (; g_soundSeen < calls.size(); ++g_soundSeen) {
        const std::vector<double>& given = calls[g_soundSeen];
        const std::vector<double>& applied = g_soundPlayOLApplied[g_soundSeen + skew];
        g_enemyCalls.push_back({"soundPlayOL",
                                {given[0], given[1], given[2], applied[1], applied[0], applied[2]},
                                applied[4],
                                applied[3]});
    }
}

#define LOG_GAME_SCRIPT(name)                                                                                          \
    WRAP_GAME_SCRIPT(name) { return Log(#name, args, REAL_GAME_SCRIPT(name)); }

LOG_GAME_SCRIPT(scrEnemyDeath)
LOG_GAME_SCRIPT(scrBloodfx)
LOG_GAME_SCRIPT(scrSmokefx)
LOG_GAME_SCRIPT(scrFlashballfx)
LOG_GAME_SCRIPT(scrDeadBody)
LOG_GAME_SCRIPT(emitSquidInk)

// Logged, and watched for the other suites as well.
#define LOG_AND_WATCH_GAME_SCRIPT(name)                                                                                \
    WRAP_GAME_SCRIPT(name)                                                                                             \
    {                                                                                                                  \
        g_##name##Calls.push_back(WatchedArgs(args));                                                                  \
        return Log(#name, args, REAL_GAME_SCRIPT(name));                                                               \
    }

LOG_AND_WATCH_GAME_SCRIPT(scrCurrencySpawn)
LOG_AND_WATCH_GAME_SCRIPT(emitMovingFx)
