// The enemies' tests' log of the death sequence: the calls of the effect, body and kill
// scripts, and of the watched gem drop and channel sound, in the order they came.
#include "game/enemies/EnemiesFixture.h"

#include "game/ScriptWatch.h"

using namespace game;

std::vector<LoggedCall> g_enemyCalls;
extern std::vector<std::vector<double>> g_scrCurrencySpawnCalls, g_soundPlayOLCalls;

namespace {

size_t g_currencySeen = 0, g_soundSeen = 0;

// The watched calls made since the last entry, with their args and the caller's stomped.
void CatchUp(const char* name, const std::vector<std::vector<double>>& calls, size_t* seen)
{
    if (calls.size() < *seen) *seen = 0;
    for (; *seen < calls.size(); ++*seen) g_enemyCalls.push_back({name, calls[*seen], RealOf(self.stomped)});
}

void Log(const char* name, const kit::Args& args)
{
    EnemyCallsFlush();
    std::vector<double> values;
    for (int32_t i = 0; i < args.count; i++) values.push_back(RealOf(args.items[i]));
    g_enemyCalls.push_back({name, values, RealOf(self.stomped)});
}

} // namespace

void EnemyCallsReset()
{
    g_enemyCalls.clear();
    g_currencySeen = g_scrCurrencySpawnCalls.size();
    g_soundSeen = g_soundPlayOLCalls.size();
}

void EnemyCallsFlush()
{
    CatchUp("scrCurrencySpawn", g_scrCurrencySpawnCalls, &g_currencySeen);
    CatchUp("soundPlayOL", g_soundPlayOLCalls, &g_soundSeen);
}

#define LOG_GAME_SCRIPT(name)                                                                                  \
    WRAP_GAME_SCRIPT(name)                                                                                     \
    {                                                                                                                  \
        Log(#name, args);                                                                                              \
        return REAL_GAME_SCRIPT(name)(args);                                                                   \
    }

LOG_GAME_SCRIPT(scrEnemyDeath)
LOG_GAME_SCRIPT(scrBloodfx)
LOG_GAME_SCRIPT(scrSmokefx)
LOG_GAME_SCRIPT(scrFlashballfx)
LOG_GAME_SCRIPT(scrDeadBody)
