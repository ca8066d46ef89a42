// The game's 23 achievements by name, the one hook every earning site calls, which also
// feeds the trophy tracker, and the trophy tracker's banner, which the controller's GUI
// drawing draws.
#include "GameNames.h"

namespace game::achievements {

constexpr const char* kAchievementNames[] = {
    "allTrophies", "levelNoDamage", "levelNoSideroom", "levelNoShot", "combo10", "combo30",
    "areaNoDamage", "beatCavern", "beatCatacombs", "beatAquifer", "beatLimbo", "beatAbyss",
    "levelNoKill", "levelNoLand", "combo100", "save3000gem", "areaNoLand", "beatCavernH",
    "beatCatacombsH", "beatAquiferH", "beatLimboH", "beatAbyssH", "save5000gem"};

constexpr double kPanelSprite = 697;
constexpr double kIconSprite = 696;
constexpr double kNoIconFrame = 23;
constexpr double kFlashFirstFrame = 24;
constexpr double kWideScale = 1.775;

// A sprite at the panel's place: as it is in the 4:3 and portrait layouts, else scaled
// and turned by `angle` onto the landscape screen's side.
void DrawAtPanel(double sprite, const Value& frame, double angle)
{
    if (global.disp4x3 || global.tateRotation == 1) {
        draw_sprite(sprite, frame, 80, self.m_notificationY - 4);
    } else if (global.tateRotation == 3) {
        draw_sprite_ext(sprite, frame, 338.1 - kWideScale * self.m_notificationY, 142, kWideScale, kWideScale,
                        angle, c_white, 1);
    } else {
        draw_sprite_ext(sprite, frame, kWideScale * self.m_notificationY - 0.1 - 178, 142, kWideScale, kWideScale,
                        angle, c_white, 1);
    }
}

GAME_SCRIPT(steamAchInit)
{
    global.achievementNames = NewArray();
    int32_t index = 0;
    for (const char* name : kAchievementNames) global.achievementNames[index++] = name;
    return 0;
}

// The trophy's bit in the unlocked mask, with a save asked of the tracker when it is new;
// where the platform has an achievement service, the service is handed the name too.
GAME_SCRIPT(steamAchGet)
{
    const Value index = arg(0);
    if (index < 0 || index >= array_length_1d(global.achievementNames)) return 0;
    const Value bit = int64(double(int64_t(1) << int32_t(index.Real())));
    if ((int64(global.g_trophyUnlocked) & bit) == 0) {
        global.g_trophyUnlocked = global.g_trophyUnlocked | bit;
        global.g_saveDuringGameplayThisFrame = 1;
    }
    if (global.isPC && achievement_available()) achievement_post(global.achievementNames[index], 100);
    return 0;
}

GAME_SCRIPT(scrDrawTrophyNotification)
{
    WITH(objTrophy)
    {
        if (self.m_showingTrophy < 0) continue;
        const Value t = alarm[0];
        Value frame = kNoIconFrame;
        if (t < 120) frame = self.m_showingTrophy;
        const double angle = global.tateRotation == 3 ? -90 : 90;
        DrawAtPanel(kPanelSprite, 0, angle);
        DrawAtPanel(kIconSprite, frame, angle);
        // The flash keeps its own angles in every layout.
        if (t >= 120 && t < 126) DrawAtPanel(kIconSprite, (125 - t) + kFlashFirstFrame, 90);
        else if (t >= 114 && t < 120) DrawAtPanel(kIconSprite, (t - 114) + kFlashFirstFrame, 0);
    }
    return 0;
}

} // namespace game::achievements
