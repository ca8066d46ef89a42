// Clams and bottles of the water levels: a hit shows the hit look and may let a micro
// bubble go; broken by shots or by the player's touch they release air bubbles, more the
// less air the player has, and lie open.
#include "GameNames.h"

namespace game::clam_and_bottle {

// Clam and Bottle share one cycle in Step: HitReaction answers a pending `hit`, the break branch
// runs once `objHp` is used up, OpenUp plays the opening, and the sprite is picked last. `active`
// is 1 while they are closed and 0 once broken. A touch only empties `objHp`, so shots and touches
// end in the same break branch on a later Step. bubbleDome uses none of these helpers.
constexpr int32_t kBottleSprite = 541, kBottleHitSprite = 542;

void HitReaction()
{
    if (!(self.hit && self.active)) return;
    self.hitStun = 1;
    alarm[0] = 3;
    // Cleared here so that one hit gives one reaction; the look lasts until alarm 0 ends `hitStun`
    // 3 steps later.
    self.hit = 0;
    if (choose(0, 1) == 1) {
        self.myBubble = instance_create(x, y, airBubbleMicro);
        of.xsp(self.myBubble) = random_range(-1, 1);
    }
}

void MicroBubbles()
{
    for (int32_t n = 0; n < 3; n++) {
        self.myBubble = instance_create(x, y, airBubbleMicro);
        of.xsp(self.myBubble) = random_range(-1.5, 1.5);
        of.ysp(self.myBubble) = random_range(-2, -1);
    }
}

// `first` is the count drawn before the player's air is looked at.
void AirBubbles(const Value& first)
{
    self.bubbleAmt = first;
    // At 40 air the count is 2 or 3; at 20 both tests pass and the second makes it 3; at 60
    // `first` stands.
    if (global.oxygen < 50) self.bubbleAmt = choose(2, 3);
    if (global.oxygen < 30) self.bubbleAmt = 3;
    for (Value n = 0; n < self.bubbleAmt; n += 1) instance_create(x, y, airBubbleS);
}

void OpenUp()
{
    if (self.active) return;
    // Holding the last frame keeps the animation from wrapping round to frame 0: with 4 frames it
    // halts at index 3.
    if (image_index >= image_number - 1) {
        image_speed = 0;
        image_index = image_number - 1;
    } else {
        image_speed = 0.5;
    }
}

void Touched()
{
    self.objHp = 0;
    if (global.playStyle == 2) scrFjump(0, 1.5);
    else scrFjump(0, 2.5);
    scrSShake(2, 10);
}

GAME_EVENT_INHERITED(Clam, PreCreate, 0)

GAME_EVENT(Clam, Create, 0)
{
    event_inherited();
    self.objHp = 30;
    self.hitStun = 0;
    self.hitEffect = 1;
    self.active = 1;
    image_index = 0;
    image_speed = 0;
    self.tankType = irandom(3);
    // A `tankType` of 0 to 3 gives 539, 541, 543 or 545, each followed by its hit sprite; type 1
    // gives 541 and 542, the Bottle's pair.
    self.normalSprite = 539 + 2 * self.tankType;
    self.hitSprite = self.normalSprite + 1;
    // Pinned to the normal sprite, so the collision shape stays the same while the hit sprite
    // shows.
    mask_index = self.normalSprite;
    sprite_index = self.normalSprite;
    if (x > room_width / 2) image_xscale = -1;
}

GAME_EVENT(Clam, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(Clam, Step, 0)
{
    scrOutofview();
    HitReaction();
    if (self.objHp <= 0 && self.active) {
        MicroBubbles();
        gunshotStop();
        scrSmokefx(x, y, 2, 1);
        scrFlashballfx(x, y, 2, 1, 3);
        soundPlay(183, 85, false, true);
        soundPlayOL(309, 85, false, true, "waterThings");
        scrCurrencySpawn(2);
        emitSmoke(x + 8, y, 10, 3);
        emitSmoke(x - 8, y, 170, 3);
        AirBubbles(choose(2, 2, 3));
        // `objHp` stays at or below 0, so this is what keeps the break from repeating; OpenUp
        // below starts in the same step.
        self.active = 0;
    }
    OpenUp();
    if (self.hitStun) sprite_index = self.hitSprite;
    else sprite_index = self.normalSprite;
}

GAME_EVENT(Clam, Collision, objPlayer_n)
{
    if (!self.active) return;
    Touched();
    if (global.pugExplodingKnees) {
        instance_create(x, y, bulletBlast);
        soundPlay(choose(91, 92, 93), 60, false, true);
    }
}

GAME_EVENT_INHERITED(Bottle, PreCreate, 0)

GAME_EVENT(Bottle, Create, 0)
{
    event_inherited();
    self.hitEffect = 1;
    self.objHp = 30;
    self.hitStun = 0;
    self.active = 1;
    image_index = 0;
    image_speed = 0;
}

GAME_EVENT(Bottle, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(Bottle, Step, 0)
{
    scrOutofview();
    HitReaction();
    if (self.objHp <= 0 && self.active) {
        MicroBubbles();
        scrSmokefx(x, y, 2, 1);
        scrFlashballfx(x, y, 2, 1, 3);
        soundPlay(183, 85, false, true);
        emitSmoke(x + 8, y, 10, 3);
        emitSmoke(x - 8, y, 170, 3);
        AirBubbles(choose(1, 2, 2, 3));
        self.active = 0;
    }
    OpenUp();
    if (self.hitStun) sprite_index = kBottleHitSprite;
    else sprite_index = kBottleSprite;
}

GAME_EVENT(Bottle, Collision, objPlayer_n)
{
    if (self.active) Touched();
}

GAME_EVENT_INHERITED(bubbleDome, PreCreate, 0)

GAME_EVENT(bubbleDome, Create, 0)
{
    event_inherited();
    self.objHp = 1;
    self.active = 0;
    image_speed = 0;
}

// Here `active` means opened.
GAME_EVENT(bubbleDome, Step, 0)
{
    scrOutofview();
    if (self.objHp <= 0 && !self.active) {
        scrBloodfx(10, 3);
        scrSmokefx(x, y, 2, 1);
        scrFlashballfx(x, y, 2, 1, 3);
        audio_play_sound(6, 0, false);
        self.active = 1;
        image_index = 1;
    }
    // Refills on every step the player is within 24 pixels, for as long as the dome is open.
    if (self.active && collision_circle(x, y, 24, objPlayer_n, true, false) != noone) global.oxygen = 100;
}

} // namespace game::clam_and_bottle
