// The red jelly: zig-zags through the water in one stroke per animation cycle, upwards
// until it has drifted out of the top of the view, downwards from then on, kept to the
// well between x 160 and 320; landing on it kills it and hurts all the same. While the
// run's hidden flag is 1, the first one turns into a jellofish.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/RedJellyDrift.h"

namespace game::enm_red_jelly {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0, .hitSound = {147, kWaterEnemy}, .hitKeepsFrame = true};
constexpr EnemyDeath kDeath = {.sound = {146, kWaterEnemy}};

// Once above the view it turns over and sinks from then on.
void Drift()
{
    RedJellyBand();
    if (image_yscale == 1 && y < __view_get(1, 0) - 8) {
        image_yscale = -1;
        self.ysp = self.movesp * -image_yscale;
    }
    RedJellyGlide(self.decclRate, self.decclRate);
}

// Frame 1 arms the stroke, frame 6 makes it: the other way, and up or down by its turn.
void Stroke()
{
    const Value frame = floor(image_index);
    if (frame == 1) {
        self.boost = 0;
    } else if (frame == 6 && !self.boost) {
        self.xsp = -sign(self.xsp) * self.movesp;
        self.ysp = self.movesp * -image_yscale;
        xscaleXsp();
        self.boost = 1;
    }
}

GAME_EVENT_INHERITED(enmRedJelly, PreCreate, 0)

GAME_EVENT(enmRedJelly, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    self.normalSpr = 343;
    self.stunSpr = 344;
    mask_index = sprite_index;
    if (global.area == 5) image_yscale = 1;
    self.decclRate = random_range(0.975, 0.99);
    self.boost = 0;
    image_index = irandom(image_number - 1);
    self.ehp = 25;
    self.movesp = 0.7;
    self.xsp = self.movesp * choose(1, -1);
    self.ysp = self.movesp * -image_yscale;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = random_range(0.1, 0.2);
    image_speed = self.imgSp;
    xscaleXsp();
    if (global.easter == 1) {
        global.easter = 2;
        instance_create(x, y, enmJellofish);
        instance_destroy();
    }
}

GAME_EVENT(enmRedJelly, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmRedJelly, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        Drift();
        EnemyHitBlock(kFrame, [] {
            self.xsp = self.xsp * self.decclRate;
            self.ysp = self.ysp * self.decclRate;
        });
        Stroke();
    }
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmRedJelly, Step, 2) { outOfView(64, 640); }

GAME_EVENT(enmRedJelly, Collision, objPlayer_n) { EnemyStompAndHarm(); }

GAME_EVENT(enmRedJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_red_jelly
