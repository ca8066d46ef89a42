// A crumbling block: shows its place in its row, starts to crumble when the player stands
// on it, sets its row off block by block, and is gone at the end of the animation.
#include "GameNames.h"

namespace game::crumble_block {

constexpr int32_t kCrumblingSprite = 714;

// The block that lies `dx` pixels beside the caller starts crumbling, unless it already is.
void SetOff(int32_t dx)
{
    self.neighborBlock = instance_place(x + dx, y, crumbleBlock);
    if (self.neighborBlock == noone || of.active(self.neighborBlock) != 0) return;
    WITH(self.neighborBlock)
    {
        self.active = 1;
        image_speed = self.disapSpeed;
        self.touched = 1;
        sprite_index = kCrumblingSprite;
        image_index = 0;
    }
}

GAME_EVENT_INHERITED(crumbleBlock, PreCreate, 0)

GAME_EVENT(crumbleBlock, Create, 0)
{
    self.material = "breakable";
    self.touched = 0;
    self.active = 0;
    self.checked = 0;
    self.disapSpeed = 0.4;
    image_speed = 0;
    image_index = 0;
}

GAME_EVENT(crumbleBlock, Step, 0)
{
    if (!self.checked) {
        const Value left = place_meeting(x - 8, y, crumbleBlock);
        const Value right = place_meeting(x + 8, y, crumbleBlock);
        if (left && right) image_index = 1;
        else if (left) image_index = 2;
        else if (right) image_index = 0;
        else sprite_index = kCrumblingSprite;
        self.checked = 1;
    }
    if (place_meeting(x, y - 1, objPlayer_n) && of.grounded(objPlayer_n)) self.touched = 1;
    if (self.touched && self.active == 0) {
        self.active = 1;
        image_speed = self.disapSpeed;
        image_index = 0;
        sprite_index = kCrumblingSprite;
    }
    if (self.active == 1) {
        self.active = 2;
        SetOff(-8);
        SetOff(8);
    }
}

GAME_EVENT(crumbleBlock, Step, 2) { scrOutofview(); }

GAME_EVENT(crumbleBlock, Other, 7) { instance_destroy(); }

GAME_EVENT(crumbleBlock, Alarm, 0)
{
    scrSmokefx(x, y, 2, 0);
    instance_destroy();
}

} // namespace game::crumble_block
