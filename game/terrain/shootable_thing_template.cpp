// The model of the shootable family: it breaks once its hit points are gone, with
// splashes, smoke, flash balls and a sound, and goes.
#include "GameNames.h"

namespace game::shootable_thing_template_file {

GAME_EVENT_INHERITED(shootable_thing_template, PreCreate, 0)

GAME_EVENT(shootable_thing_template, Create, 0)
{
    event_inherited();
    self.objHp = 50;
    // Its step reads the flag once the hit points are gone; unset it would raise there.
    self.active = 1;
}

GAME_EVENT(shootable_thing_template, Step, 0)
{
    scrOutofview();
    if (self.objHp <= 0 && self.active) {
        scrBloodfx(10, 3);
        scrSmokefx(x, y, 2, 1);
        scrFlashballfx(x, y, 2, 1, 3);
        audio_play_sound(6, 0, false);
        instance_destroy();
    }
}

} // namespace game::shootable_thing_template_file
