// The scattered ornament of the Cavern: one shot or the player landing on it breaks it into
// gems and debris, and it stays as its broken look.
#include "GameNames.h"

namespace game::scattered16 {

// Breaks the ornament once, in its Step event, when objHp has run out. A landing player does not
// break it directly: the collision sets objHp to 0 and marks it stomped, and Step then pays out,
// with a gem flagged as attracted. Clearing active shuts off both the break and the landing, so
// the remains neither pay again nor bounce the player.
constexpr int32_t kOrnamentSprite = 550, kBrokenSprite = 551;

GAME_EVENT_INHERITED(Scattered16, PreCreate, 0)

GAME_EVENT(Scattered16, Create, 0)
{
    event_inherited();
    self.objHp = 1;
    self.hitStun = 0;
    self.hitEffect = 1;
    self.stomped = 0;
    self.active = 1;
    image_index = 0;
    image_speed = 0;
    image_xscale = choose(1, -1);
    sprite_index = kOrnamentSprite;
    mask_index = sprite_index;
    // The last frame is kept out of the ordinary draw and comes up about once in 300: with 8
    // frames the draw gives 0 to 6, and the rare case 7.
    self.scatterType = irandom(image_number - 2);
    if (random(300) < 1) self.scatterType = image_number - 1;
    image_index = self.scatterType;
    image_speed = 0;
}

GAME_EVENT(Scattered16, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(Scattered16, Step, 0)
{
    scrOutofview();
    if (self.objHp <= 0 && self.active) {
        scrCurrencySpawn(2);
        if (self.stomped) of.attracted(self.myGem) = 1;
        for (int32_t n = 0; n < 2; n++) {
            const Value debris = instance_create(x, y, breakablesDebris);
            of.ysp(debris) = -0.5;
        }
        self.breakSound = choose(171, 172, 173, 174);
        soundPlay(self.breakSound, 50, false, true);
        sprite_index = kBrokenSprite;
        self.active = 0;
    }
}

GAME_EVENT(Scattered16, Collision, objPlayer_n)
{
    if (!(self.active && of.ysp(objPlayer_n) > 0)) return;
    self.objHp = 0;
    self.stomped = 1;
    if (global.playStyle == 2) scrFjump(0, 1.5);
    else scrFjump(0, 2.5);
    scrSShake(2, 4);
    if (global.pugExplodingKnees) {
        instance_create(x, y, bulletBlast);
        soundPlay(choose(91, 92, 93), 60, false, true);
    }
}

} // namespace game::scattered16
