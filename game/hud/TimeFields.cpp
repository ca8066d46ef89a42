// The goal and start time fields: the time-field ring drawn large (radius 128 to 130);
// the goal field, just below the line that ends a level, also starts the level end's
// wind when the player touches it.
#include "GameNames.h"

namespace game::time_fields {

constexpr int32_t kFirstWindSound = 349;

// The ring is the parent's, at this radius.
void MakeLargeField()
{
    image_xscale = 2;
    image_yscale = 2;
    self.radiusMin = 128;
    self.radiusMax = 130;
    self.radius = random_range(self.radiusMin, self.radiusMax);
}

GAME_EVENT_INHERITED(goalTimeField, PreCreate, 0)

GAME_EVENT(goalTimeField, Create, 0) { MakeLargeField(); }

GAME_EVENT_INHERITED(goalTimeField, Draw, 0)

// One wind at a time: a new one starts only once the last has ended or been stopped.
GAME_EVENT(goalTimeField, Collision, objPlayer_n)
{
    if (audio_is_playing(global.voidWind)) return;
    self.windsnd = choose(kFirstWindSound, kFirstWindSound + 1, kFirstWindSound + 2, kFirstWindSound + 3,
                          kFirstWindSound + 4, kFirstWindSound + 5, kFirstWindSound + 6);
    global.voidWind = soundPlayOL(self.windsnd, 90, 0, 1, "UI");
    audio_sound_gain(global.voidWind, 0.5, 0);
}

GAME_EVENT_INHERITED(startTimeField, PreCreate, 0)

// The first level of a run has no start field.
GAME_EVENT(startTimeField, Create, 0)
{
    MakeLargeField();
    if (global.area == 1 && global.level == 1) instance_destroy();
}

GAME_EVENT_INHERITED(startTimeField, Draw, 0)

} // namespace game::time_fields
