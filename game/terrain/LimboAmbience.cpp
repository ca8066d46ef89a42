// The limbo's ambience emitters sit at a side of the room and are heard only during the
// player's time stop once the player has come near; only the Abyss's hidden variant gives
// them a sound. The well's background object only draws its sprite.
#include "GameNames.h"

namespace game::limbo_ambience {

constexpr double kWakeDistance = 160;

GAME_EVENT_INHERITED(voidAmbience, PreCreate, 0)

GAME_EVENT(voidAmbience, Create, 0)
{
    self.voidAmb = 0;
    self.ambCycle = 191;
    self.tomato = 0;
    if (global.area == 5 && global.easter) self.tomato = 1;
    if (self.tomato) {
        self.ambCycle = 200;
        self.amb = audio_play_sound(self.ambCycle, 100, true);
        audio_sound_gain(self.amb, 0, 0);
        audio_pause_sound(self.amb);
    } else {
        // No sound: the gain changes below then address none.
        self.amb = -1;
        audio_sound_gain(self.amb, 0, 0);
    }
    if (x > room_width / 2) x = room_width - 80;
    else x = 80;
}

GAME_EVENT(voidAmbience, Step, 0)
{
    if (global.pTimeStop) {
        if (global.death) return;
        if (!self.voidAmb && point_distance(x, y, global.plx, global.ply) < kWakeDistance) self.voidAmb = 1;
        if (self.voidAmb) audio_sound_gain(self.amb, scrInView(0, 0, 0) ? 1 : 0.3, 100);
        if (self.tomato) {
            if (audio_is_paused(self.amb)) audio_resume_sound(self.amb);
            if (global.noBgm) audio_sound_gain(self.amb, 0, 100);
        }
    } else if (self.voidAmb) {
        audio_sound_gain(self.amb, 0, 0);
        self.voidAmb = 0;
    }
}

GAME_EVENT(voidAmbience, Step, 2)
{
    if (room != rmMain) return;
    const Value top = __view_get(1, 0);
    if (y < top - 320 || y > top + 3000) {
        instance_destroy();
        audio_stop_sound(self.amb);
    }
}

GAME_EVENT(voidAmbience, Other, 5) { audio_stop_sound(self.amb); }

GAME_EVENT_INHERITED(wellBg, PreCreate, 0)

GAME_EVENT(wellBg, Step, 0) {}

} // namespace game::limbo_ambience
