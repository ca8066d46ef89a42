// The bouncing pieces' shared rule: spent shells and casings, glass shards, poison-pot
// pieces and the debris of broken blocks fly, bounce on solid ground, blink and vanish;
// the time shard uses their probe and push-out.
#include "BouncingDebris.h"

namespace game {

// Runs a loose piece's life on the calling instance's own fields. Debris_Start sets the gravities,
// alarms and flags that Debris_Step reads, so it comes first; a kick sets new speeds and rearms
// the alarms through Debris_Kicked.
bool Debris_SolidAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, sParentSolid)); }

void Debris_PushOut(const kit::Ref& px, const kit::Ref& py, double range)
{
    if (!Debris_SolidAt(px, py)) return;
    if (!Debris_SolidAt(px + range, py)) px += range;
    else if (!Debris_SolidAt(px - range, py)) px -= range;
    // Runs even when the sideways step has already freed the piece, and tests from the shifted px:
    // with range 4 a piece can end 4 aside and 4 up.
    if (!Debris_SolidAt(px, py - range)) py -= range;
    else if (!Debris_SolidAt(px, py + range)) py += range;
    if (Debris_SolidAt(px, py)) instance_destroy();
}

void Debris_Start(double ugravhard, int32_t life, int32_t blinkAt, int32_t untouchable)
{
    self.ugrav = 0.08;
    self.ugravhard = ugravhard;
    alarm[0] = life;
    alarm[1] = blinkAt;
    alarm[2] = untouchable;
    self.dissapearing = 0;
    self.dflash = -1;
    self.noTouch = 1;
}

void Debris_Step(const DebrisRule& rule)
{
    // A fast rise is braked harder: a shell starting at -3 gains 0.2 a step until it nears -1,
    // then 0.08.
    if (self.ysp < -1) self.ysp += self.ugravhard;
    else self.ysp += self.ugrav;
    if (Debris_SolidAt(x + self.xsp, y)) self.xsp = -self.xsp * 0.7;
    if (Debris_SolidAt(x, y + self.ysp)) {
        if (self.ysp <= 0) self.ysp = 0;
        else self.ysp = rule.hops ? irandom_range(-1, 0) : Value(0);
        self.xsp *= 0.7;
        image_speed = choose(-0.3, -0.1, 0, 0.1, 0.3);
    }
    // Keeps damped pieces creeping: 0.03 becomes 0.05, while exactly 0 stays 0 because sign gives
    // 0.
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    x += self.xsp;
    y += self.ysp;
    self.chkrange = rule.chkrange;
    Debris_PushOut(x, y, rule.chkrange);
    // Alternates between 1 and -1 while dissapearing is set; a kick clears that flag, so the next
    // step returns dflash to -1.
    if (self.dissapearing) self.dflash = -self.dflash;
    else self.dflash = -1;
}

void Debris_Kicked()
{
    self.noTouch = 1;
    alarm[2] = 30;
    self.dissapearing = 0;
    alarm[1] = 60;
    alarm[0] = 120;
}

void Shell_Create()
{
    self.xsp = irandom_range(-3, -1) * sign(of.image_xscale(objPlayer_n));
    self.ysp = choose(0, -1, -2, -3);
    image_speed = choose(-0.5, -0.3, 0, 0.3, 0.5);
    image_index = 0;
    Debris_Start(0.2, 120, 60, 30);
}

void Shell_Kick()
{
    if (self.noTouch) return;
    self.xsp = irandom_range(-2, 2);
    self.ysp = choose(-2, -3);
    Debris_Kicked();
}

void Shard_Kick()
{
    if (self.noTouch) return;
    self.xsp = irandom_range(-1, 1);
    self.ysp = choose(-1, -2);
    Debris_Kicked();
}

} // namespace game
