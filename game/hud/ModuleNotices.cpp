// moduleText and itemNotif: the name of a gun module just picked up, spelt out over the
// pickup with a tick per letter, each letter popping up and settling, followed by a small
// rising "+ amount" notice with its icon; the controller also raises the item notice for
// bought items.
#include "LetterLine.h"

namespace game::module_notices {

constexpr int32_t kLetterTick = 334;
constexpr int32_t kAmmoPickupSound = 105;
constexpr int32_t kHpPickupSound = 106;
constexpr int32_t kItemIcons = 712;
// The letter's rise by its animation frame 0 to 8, before doubling.
constexpr int32_t kLetterRise[] = {5, 3, 1, -1, -3, -2, -1, 1, 0};

// Keeps a line `width` wide around x 10 pixels inside view 0: overXview and underXview
// are how far it reaches past the right and the left edge.
void MeasureOverhang(const Value& width)
{
    const Value vx = __view_get(0, 0);
    self.overXview = x + width / 2 - (vx + __view_get(2, 0));
    self.underXview = x - width / 2 - vx;
}

GAME_EVENT_INHERITED(moduleText, PreCreate, 0)

GAME_EVENT(moduleText, Create, 0)
{
    self.moduleTxt = "SHOTGUN";
    self.allSet = 0;
    self.stepSpeed = 2;
    alarm[3] = self.stepSpeed;
    self.txtFrameMax = 8;
    self.allShown = 0;
}

// The creator sets the text after the Create event: the letters are built at the first step.
GAME_EVENT(moduleText, Step, 0)
{
    if (self.allSet) return;
    letters::Build(self.moduleTxt, 0);
    self.txtApInterval = 5;
    alarm[0] = 5;
    self.txtExInterval = 4;
    self.txtRemainTime = 120;
    self.txtExit = 0;
    self.allSet = 1;
}

GAME_EVENT(moduleText, Alarm, 0)
{
    if (letters::Reveal()) soundPlay(kLetterTick, 80, 0, 1);
}

GAME_EVENT(moduleText, Alarm, 1) { letters::StartExit(); }

GAME_EVENT(moduleText, Alarm, 2) { letters::Exit(); }

GAME_EVENT(moduleText, Alarm, 3)
{
    for (self.i = 1; self.i <= self.txtLength; self.i += 1)
        if (self.i <= self.txtShown && self.txtAt(self.i, 2) < self.txtFrameMax) self.txtAt(self.i, 2) += 1;
    alarm[3] = self.stepSpeed;
}

// Two notices that overlap part: the older one moves down.
GAME_EVENT(moduleText, Collision, moduleText)
{
    if (id < other.id) y += 1;
}

GAME_EVENT(moduleText, Draw, 0)
{
    if (!self.allSet) return;
    self.txtx = x - self.txtWidth / 2;
    MeasureOverhang(self.txtWidth);
    if (self.overXview > -10) self.txtx = self.txtx - self.overXview - 10;
    if (self.underXview < 10) self.txtx = self.txtx - self.underXview + 10;
    self.txty = y - 32;
    if (self.txtExit != 0) {
        letters::DrawExit();
        return;
    }
    for (self.i = 1; self.i <= self.txtLength; self.i += 1) {
        if (!(self.i <= self.txtShown)) continue;
        for (int32_t frame = 0; frame <= 8; frame++)
            if (self.txtAt(self.i, 2) == frame) self.stepy = kLetterRise[frame];
        self.stepy = self.stepy * 2;
        letters::DrawLetter(self.i, self.stepy);
    }
    if (!self.allShown && self.txtAt(self.txtLength, 2) >= 8) {
        self.allShown = 1;
        self.myNotif = instance_create(x, y + 4, itemNotif);
        of.notifType(self.myNotif) = self.moduleType;
        of.notifAmount(self.myNotif) = self.itemAmount;
        if (self.moduleType == 0) soundPlay(kAmmoPickupSound, 100, 0, 1);
        if (self.moduleType == 1) soundPlay(kHpPickupSound, 100, 0, 1);
    }
}

GAME_EVENT_INHERITED(itemNotif, PreCreate, 0)

GAME_EVENT(itemNotif, Create, 0)
{
    self.ysp = -3;
    self.text = "+ 1";
    alarm[0] = 90;
    alarm[1] = 60;
    self.flashing = 0;
    self.drawing = 1;
    self.decreaseBy = 0.85;
    self.notifType = 0;
}

GAME_EVENT(itemNotif, Alarm, 0) { action_kill_object(); }

GAME_EVENT(itemNotif, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(itemNotif, Step, 0)
{
    y += self.ysp;
    self.ysp = self.ysp * self.decreaseBy;
    if (self.flashing) self.drawing = self.drawing * -1;
}

// The width is measured on "+ 1", whatever the amount; each correction starts from x.
GAME_EVENT(itemNotif, Draw, 0)
{
    self.stWidth = string_width(string_hash_to_newline(self.text));
    self.xxx = x;
    MeasureOverhang(self.stWidth);
    if (self.overXview > -10) self.xxx = x - self.overXview - 10;
    if (self.underXview < 10) self.xxx = x - self.underXview + 10;
    draw_set_valign(fa_middle);
    draw_set_halign(fa_center);
    if (self.drawing == 1) {
        scrDrawBorderTextBlack(self.xxx, y, Value("+ ") + string(self.notifAmount));
        draw_sprite(kItemIcons, self.notifType, self.xxx, y);
    }
    draw_set_halign(fa_left);
}

} // namespace game::module_notices
