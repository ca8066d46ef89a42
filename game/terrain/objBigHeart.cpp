// The heart balloon on its string: free it rises until a ceiling stops it; once the player
// touches its string it follows the player on the string; an enemy bursts it.
#include "GameNames.h"
#include "game/items/Decoy.h"

namespace game::obj_big_heart {

constexpr int32_t kUprightSprite = 700, kLeaningSprite = 699;

// The string's top: above the player, or just under a ceiling.
void FindAnchor()
{
    self.pointx = global.plx;
    self.pointy = global.ply;
    while (collision_point(self.pointx, self.pointy - 4, parentWall, false, false) == noone) {
        self.pointy -= 1;
        if (self.pointy < global.ply - self.stringLength) break;
    }
}

void Lean()
{
    if (abs(self.xMove) > 0.2) {
        sprite_index = kLeaningSprite;
        image_speed = 0;
        if (self.xMove > 1.2) image_index = 1;
        else if (self.xMove > 0) image_index = 0;
        else if (self.xMove >= -1.2) image_index = 2;
        else image_index = 3;
    } else {
        sprite_index = kUprightSprite;
        image_speed = self.imgSp;
    }
}

void Held()
{
    // The player's fall and the enemies read the flag as the balloon held, so it names
    // this one, as a grab does.
    if (!global.ballooning) global.ballooning = id;
    self.stringLength = global.spinJumping ? 10 : 20;
    FindAnchor();
    self.pointy += abs(self.pointx - self.xx) * 0.5;
    self.xMove = (self.pointx - self.xx) / (self.stringLength / 2);
    self.xx += self.xMove;
    if (self.yy < global.ply - self.stringLength) self.yy += (self.pointy - self.yy) / 4;
    else self.yy += (self.pointy - self.yy) / 10;
    Lean();
}

void Free()
{
    if (collision_line(x, y, x, y + self.stringLength + 4, objPlayer_n, false, false) != noone) {
        self.held = 1;
        global.ballooning = id;
    }
    if (place_meeting(self.xx, self.yy + self.ysp, parentWall)) {
        self.ysp = 0;
    } else {
        self.maxAscSp = -0.8;
        if (self.ysp > self.maxAscSp) self.ysp -= 0.02;
        else self.ysp = self.maxAscSp;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT_INHERITED(objBigHeart, PreCreate, 0)

GAME_EVENT(objBigHeart, Create, 0)
{
    self.held = 0;
    self.stringLength = 20;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.xMove = 0;
    self.imgSp = 0.08;
    image_speed = self.imgSp;
    image_index = 0;
}

GAME_EVENT(objBigHeart, Step, 0)
{
    // Once taken hold of the balloon never comes free.
    if (self.held) Held();
    else Free();
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(objBigHeart, Step, 2) { scrOutofview(); }

GAME_EVENT(objBigHeart, Collision, subparentEnemy) { Balloon_Burst(); }

GAME_EVENT(objBigHeart, Collision, sParentSolid) {}

GAME_EVENT(objBigHeart, Draw, 0) { Balloon_Draw(); }

} // namespace game::obj_big_heart
