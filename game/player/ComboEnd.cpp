// Two moments of the fall: the end of a combo on the ground, with its reward, records
// and achievements, and the level's real start with its title and music.
#include "GameNames.h"

namespace game::combo_end {

// A finished combo is rewarded by its length, folded into the run's best and the saved record, and
// then cleared. The level cue is held back by a flag it sets itself, so later calls do nothing
// while that flag stands. It swaps the surface music for the area's own track.
constexpr int32_t kCombo10 = 4;
constexpr int32_t kCombo30 = 5;
constexpr int32_t kCombo100 = 14;
constexpr int32_t kBossArea = 5;
constexpr int32_t kSurfaceMusic = 186;

void StopIfPlaying(const Value& sound)
{
    if (audio_is_playing(sound)) audio_stop_sound(sound);
}

GAME_SCRIPT(comboDone)
{
    // The tiers are nested, so a combo of 35 gets the reward text and the achievements for 10 and
    // 30, but not the one for 100.
    if (global.comboCount >= 5) {
        instance_create(self.xx, __view_get(1, 0) + 128, comboRewardText);
        momentDelay();
        if (global.comboCount >= 10) {
            steamAchGet(kCombo10);
            if (global.comboCount >= 30) {
                steamAchGet(kCombo30);
                if (global.comboCount >= 100) steamAchGet(kCombo100);
            }
        }
    }
    if (global.comboCount > global.highCombo) global.highCombo = global.comboCount;
    // The save file is opened only when the record is beaten: 12 against a best of 9 and a record
    // of 20 changes the best alone.
    if (global.highCombo > global.recordMaxCombo) {
        global.recordMaxCombo = global.highCombo;
        ini_open("save.ini");
        ini_write_real("stats", "recordMaxCombo", global.recordMaxCombo);
        ini_close();
    }
    global.comboCount = 0;
    return 0;
}

GAME_SCRIPT(levelBeginCue)
{
    // During a time stop the flag stays clear, so a later call can still start the level.
    if (global.firstLand || global.pTimeStop) return 0;
    if (global.area != kBossArea) {
        instance_create(x, y, levelNumber);
        global.firstLand = 1;
        StopIfPlaying(kSurfaceMusic);
        if (global.bgm != global.areaBgm[global.area]) global.bgm = global.areaBgm[global.area];
        // A track that is already playing runs on without a restart.
        if (!audio_is_playing(global.bgm)) {
            audio_sound_gain(global.bgm, 1, 0);
            soundPlayOL(global.bgm, 100, 1, 1, "music");
        }
    } else {
        global.firstLand = 1;
        StopIfPlaying(kSurfaceMusic);
        StopIfPlaying(global.bgm);
        if (global.bgm != global.areaBgm[kBossArea]) global.bgm = global.areaBgm[kBossArea];
    }
    return 0;
}

} // namespace game::combo_end
