// The player's smaller landing dust, played once: emitTo picks the halves drawn, 0 both,
// 1 only the mirrored one, -1 only the plain one. Its own sprite only paces the animation.
#include "GameNames.h"

namespace game::obj_jump_smaller_fx {

constexpr int32_t kDustSprite = 94;

GAME_EVENT_INHERITED(objJumpSmallerFx, PreCreate, 0)

GAME_EVENT(objJumpSmallerFx, Create, 0)
{
    image_index = 0;
    image_speed = 0.5;
    self.emitTo = 0;
}

GAME_EVENT(objJumpSmallerFx, Other, 7) { action_kill_object(); }

GAME_EVENT(objJumpSmallerFx, Draw, 0)
{
    if (self.emitTo != 1) draw_sprite_ext(kDustSprite, image_index, x, y, 1, 1, 0, c_white, 1);
    if (self.emitTo != -1) draw_sprite_ext(kDustSprite, image_index, x, y, -1, 1, 0, c_white, 1);
}

} // namespace game::obj_jump_smaller_fx
