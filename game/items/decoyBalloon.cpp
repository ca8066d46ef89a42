// The decoy balloon of HEART BALLOON: free it rises until a wall stops it; once the
// player touches its string it floats on the string above the player and draws the
// homing enemies; an enemy bursts it into explosions.
#include "game/items/Decoy.h"

#include "GameNames.h"

namespace game::decoy_balloon {

constexpr int32_t kHangingSprite = 700;
constexpr int32_t kSwingingSprite = 699;
constexpr double kWhite = 16777215;

// The string's top: straight above the player, or just under a ceiling.
void FindStringTop()
{
    self.pointx = global.plx;
    self.pointy = global.ply;
    while (collision_point(self.pointx, self.pointy - 4, parentWall, 0, 0) == noone) {
        self.pointy -= 1;
        if (self.pointy < global.ply - self.stringLength) break;
    }
}

void Look()
{
    if (abs(self.xMove) > 0.2) {
        Value frame = 2;
        if (self.xMove > 1.2) frame = 1;
        else if (self.xMove > 0) frame = 0;
        else if (self.xMove < -1.2) frame = 3;
        if (sprite_index != kSwingingSprite) sprite_index = kSwingingSprite;
        if (image_speed != 0) image_speed = 0;
        if (image_index != frame) image_index = frame;
    } else {
        if (sprite_index != kHangingSprite) sprite_index = kHangingSprite;
        if (image_speed != self.imgSp) image_speed = self.imgSp;
    }
}

void Held()
{
    // Another balloon's burst cleared the flag.
    if (global.ballooning == 0) global.ballooning = id;
    self.stringLength = global.spinJumping ? 10 : 20;
    FindStringTop();
    // Off to the side the point hangs lower, as on a swinging string.
    self.pointy += abs(self.pointx - self.xx) * 0.5;
    self.xMove = (self.pointx - self.xx) / (self.stringLength / 2);
    self.xx += self.xMove;
    if (self.yy < global.ply - self.stringLength) self.yy += (self.pointy - self.yy) / 4;
    else self.yy += (self.pointy - self.yy) / 10;
    Look();
}

void Free()
{
    if (collision_line(x, y, x, y + self.stringLength + 4, objPlayer_n, 0, 0) != noone && self.noHold == 0) {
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

// Whatever removes the balloon lets go of the player: a flag left set would keep
// lowering the player's fall cap and point the enemies at a missing instance.
void LetGo()
{
    if (global.ballooning == id) global.ballooning = 0;
    instance_destroy();
}

GAME_EVENT_INHERITED(decoyBalloon, PreCreate, 0)

GAME_EVENT(decoyBalloon, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.held = 0;
    self.noHold = 0;
    self.stringLength = 20;
    self.xMove = 0;
    self.imgSp = 0.08;
    image_speed = self.imgSp;
    image_index = 0;
}

GAME_EVENT(decoyBalloon, Alarm, 0) { self.noHold = 0; }

GAME_EVENT(decoyBalloon, Step, 0)
{
    if (self.held == 1) Held();
    else Free();
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(decoyBalloon, Step, 2)
{
    if (!global.pugDecoy) LetGo();
}

GAME_EVENT(decoyBalloon, Collision, subparentEnemy) { Balloon_Burst(); }

GAME_EVENT(decoyBalloon, Collision, sParentSolid) {}

GAME_EVENT(decoyBalloon, Draw, 0) { Balloon_Draw(); }

} // namespace game::decoy_balloon

namespace game {

// An instance id, never an object index, and the instance still there.
bool Decoy_Held()
{
    const Value decoy = global.ballooning;
    return kit::IsInstanceId(decoy) && instance_exists(decoy);
}

void Balloon_Burst()
{
    for (int32_t n = 0; n < 3; n++) instance_create(x, y, bulletExplosion1);
    for (int32_t n = 0; n < 3; n++) instance_create(x, y, explosionSmall);
    instance_destroy();
    global.ballooning = 0;
}

void Balloon_Draw()
{
    using namespace decoy_balloon;
    draw_set_colour(kWhite);
    if (self.held) draw_line(x, y, global.plx, global.ply);
    else draw_line(x, y, x, y + self.stringLength + 4);
    draw_self();
}

} // namespace game
