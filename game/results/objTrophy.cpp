// objTrophy, the trophy tracker: announces each newly unlocked trophy with a banner that
// slides down, stays and slides back up, one at a time, and serves the save requests made
// during play. The controller makes it at the start and keeps it, and its GUI drawing
// draws the banner from the two values the tracker keeps.
#include "game/menus/MenuPanel.h"

namespace game::obj_trophy {

constexpr int32_t kTrophies = 23;
constexpr int32_t kShownSound = 17;
constexpr int32_t kUnlockSound = 336;
constexpr double kShownY = 24;
constexpr double kHiddenY = -20;

void SlideBanner()
{
    self.m_notificationY += self.m_notificationYSpeed;
    if (self.m_notificationYSpeed > 0) {
        if (self.m_notificationY >= kShownY) {
            self.m_notificationY = kShownY;
        } else if (self.m_notificationY > 0) {
            self.m_notificationYSpeed = 3;
        }
    } else if (self.m_notificationYSpeed < 0) {
        if (self.m_notificationY <= kHiddenY) {
            self.m_notificationY = kHiddenY;
            self.m_notificationYSpeed = 0;
            alarm[1] = 30;
        } else if (self.m_notificationY < 12) {
            self.m_notificationYSpeed = -6;
        }
    }
    if (alarm[0] == 120) panel::PlaySound(kShownSound);
}

// The lowest-numbered trophy unlocked but not yet announced starts its banner.
void AnnounceNext()
{
    const Value unlocked = int64(global.g_trophyUnlocked), notified = int64(global.g_trophyNotified);
    for (int32_t k = 0; k < kTrophies; k++) {
        const Value bit = int64(double(int64_t(1) << k));
        if ((notified & bit) != 0 || (unlocked & bit) == 0) continue;
        self.m_showingTrophy = k;
        // The mask keeps the kind it was stored with: a real stays a real.
        global.g_trophyNotified = global.g_trophyNotified | bit;
        self.m_notificationY = kHiddenY;
        self.m_notificationYSpeed = 2;
        alarm[0] = 180;
        panel::PlaySound(kUnlockSound);
        return;
    }
}

GAME_EVENT_INHERITED(objTrophy, PreCreate, 0)

GAME_EVENT(objTrophy, Create, 0)
{
    self.m_showingTrophy = -1;
    self.m_notificationY = kShownY;
    self.m_notificationYSpeed = 0;
}

GAME_EVENT(objTrophy, Alarm, 0) { self.m_notificationYSpeed = -2; }

GAME_EVENT(objTrophy, Alarm, 1) { self.m_showingTrophy = -1; }

GAME_EVENT(objTrophy, Step, 0)
{
    if (self.m_showingTrophy >= 0) {
        SlideBanner();
    } else if (global.g_trophyNotified != global.g_trophyUnlocked) {
        AnnounceNext();
    }
    if (global.g_saveDuringGameplayThisFrame) {
        ini_open("save.ini");
        ini_write_real("trophy", "trophyFlag", global.g_trophyUnlocked);
        ini_write_real("stats", "recordMaxCombo", global.recordMaxCombo);
        ini_close();
        global.g_saveDuringGameplayThisFrame = 0;
    }
}

} // namespace game::obj_trophy
