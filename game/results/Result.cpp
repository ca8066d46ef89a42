// Result: the screen between levels. It awards the level's challenges, shows the player
// falling down an endless shaft under the cleared level's number, offers the upgrades
// (ResultOffer.cpp) and then starts the next level.
#include "GameNames.h"

namespace game::result {

// Runs the screen as a chain of alarms around the state number self.next. Create gives the
// achievements, resets the screen and sets alarm 4, which raises next from 0 to 4 after 60 steps.
// From then on scrResult, called every step, handles the upgrade picks and finally sets next to 7
// and starts alarm 0, which opens the closing transition; alarm 1 then calls scrNextLevel. Draw
// shows the positions that scrResult eases, and itself scrolls the shaft and advances the pulse.
constexpr int32_t kWhoosh = 186;
constexpr int32_t kWindFirst = 349;
constexpr int32_t kQuietArea = 3;
constexpr int32_t kLeftWallFrame = 13;
constexpr int32_t kRightWallFrame = 7;
// Colours keep red in the lowest byte, so 255 is pure red.
constexpr double kRed = 255;
constexpr double kWhite = 16777215;

// The level's challenge flags and their achievements, in the order they are given.
struct Challenge {
    kit::Ref flag;
    int32_t achievement;
};

void GiveChallenges()
{
    const Challenge challenges[] = {
        {global.achNoDamage, 1}, {global.achNoLand, 13}, {global.achNoSideroom, 2},
        {global.achNoKill, 12},  {global.achNoShot, 3},
    };
    for (const Challenge& challenge : challenges)
        if (challenge.flag == 1) steamAchGet(challenge.achievement);
}

// After an area's third level: the area beaten, in the mode played.
void GiveAreaBeaten()
{
    const int32_t normal[] = {7, 8, 9, 10};
    const int32_t hard[] = {17, 18, 19, 20};
    // An area outside 1 to 4 gives nothing. Area 2 in hard mode reads hard[1], achievement 18.
    for (int32_t area = 1; area <= 4; area++) {
        if (global.area != area) continue;
        steamAchGet(global.hardMode ? hard[area - 1] : normal[area - 1]);
    }
}

// A text with a red stack behind it whose depth swings with `circle`.
void DrawPulsingText(const Value& tx, const Value& ty, const Value& text)
{
    draw_set_colour(kRed);
    // Counts on self.i, so this must not be called from inside a loop that also counts on self.i.
    // The offsets go up and left: at a cirx of 1 the red copies lie 0 to 5 pixels away and the
    // white face 6, at 0 they all coincide.
    for (self.i = 0; self.i < 6; self.i += 1) {
        const Value d = abs(self.cirx * self.i);
        draw_text(tx - d, ty - d, text);
    }
    draw_set_colour(kWhite);
    const Value d = abs(self.cirx * 6);
    draw_text(tx - d, ty - d, text);
}

GAME_EVENT_INHERITED(Result, PreCreate, 0)

GAME_EVENT(Result, Create, 0)
{
    self.yPlace = 142;
    if (audio_is_playing(global.bgm)) audio_pause_sound(global.bgm);
    GiveChallenges();
    if (global.level == 3) GiveAreaBeaten();
    alarm[4] = 60;
    global.gemStreakTimer = global.gemStreakTimerStart;
    // In the quiet area the handle stays -1, which is why the later uses first ask whether it is
    // playing.
    self.whoosh = global.area != kQuietArea ? soundPlayOL(kWhoosh, 80, 1, 1, "UI") : Value(-1);
    if (audio_is_playing(self.whoosh)) {
        audio_sound_gain(self.whoosh, 0, 0);
        audio_sound_gain(self.whoosh, 1, 1000);
    }
    if (global.level == 3) self.loadingGroup = loadForArea(global.area + 1);
    self.yy = self.yPlace;
    y = round(self.yy);

    self.tiley = 0;
    global.pTimeStop = 1;
    global.plx = 80;
    global.ply = 0;
    self.plPos = 160;
    global.stammo = global.ammo;

    self.next = 0;
    self.plPosAccl = 0;
    self.plScrollSp = 20;
    self.yyScrollSp = 10;
    self.showLevelUp = 0;
    self.inputWait = 1;
    self.waitTime = 30;
    global.levelUp = 1;
    // With no pick to spend, scrResult goes from state 4 straight to leaving, so style 4 gets no
    // offer.
    if (global.playStyle == 4) global.levelUp = 0;
    global.gemGet = 0;

    self.bordery = 36;
    self.tileMaxy = 36;
    self.time = 0;
    self.bonusx = 80;
    self.bonusy = 96;
    self.levelx = 80;
    self.levely = 270;
    self.ugdescy = self.levely + 40;
    self.circle = 0;

    for (int32_t k = 0; k <= 3; k++) self.levelUg[k] = 0;
    // The last slot's index, not a count: 2 means three upgrades on offer. The arrays are preset
    // for indexes 0 to 3.
    self.levelUgMax = 2 + global.pugYouth;
    if (global.playStyle == 2) self.levelUgMax -= 1;
    self.ugSprSpace = 38;
    self.levelUgX = 80;
    self.levelUgSmooth = 80;
    self.cursorAt = floor(self.levelUgMax / 2);
    // Places slot 0 so that the chosen slot stands at x 80. With levelUgMax 2 the cursor starts at
    // 1, slot 0 at 80 - 38 = 42 and slot 1 at 42 + 38 = 80.
    self.levelUgX = 80 - self.ugSprSpace * self.cursorAt;
    self.levelUgSmooth = self.levelUgX;
    for (int32_t k = 0; k <= 3; k++) {
        self.ugNameText[k] = "-";
        self.ugDescText[k] = "-";
    }
    self.cleartext = langString("transitionCleared");
    self.chooseText = langString("transitionChoose");
}

GAME_EVENT(Result, Alarm, 4)
{
    // The test keeps a screen that is already leaving, with next at 7, from being pulled back to
    // the choice.
    if (self.next <= 4) self.next = 4;
}

GAME_EVENT(Result, Alarm, 3) { self.inputWait = 0; }

// Reached 30 steps after the last pick is settled; the whoosh fades during the 90 steps before
// alarm 1 stops it.
GAME_EVENT(Result, Alarm, 0)
{
    instance_create(0, 0, objTransDither);
    alarm[1] = 90;
    if (audio_is_playing(self.whoosh)) audio_sound_gain(self.whoosh, 0, 1500);
}

GAME_EVENT(Result, Alarm, 1)
{
    if (audio_is_playing(self.whoosh)) audio_stop_sound(self.whoosh);
    scrNextLevel(0);
}

GAME_EVENT(Result, Step, 0)
{
    scrResult();
    // The handle is global, so a wind that is already playing is kept; once it ends, the next step
    // draws another of the seven sounds.
    if (!audio_is_playing(global.voidWind)) {
        self.windsnd = choose(kWindFirst, kWindFirst + 1, kWindFirst + 2, kWindFirst + 3, kWindFirst + 4,
                              kWindFirst + 5, kWindFirst + 6);
        global.voidWind = soundPlayOL(self.windsnd, 90, 0, 1, "UI");
        audio_sound_gain(global.voidWind, 0.5, 0);
    }
}

// Each press adds a pick, which Pick in ResultOffer.cpp takes off again. It has no effect on the
// offer once next is 7, because Choose no longer runs.
GAME_EVENT(Result, KeyPress, 89) { global.levelUp += 1; }

GAME_EVENT(Result, Draw, 0)
{
    const Value wall = global.levelTile[global.area];
    for (self.i = 0; self.i <= self.bordery; self.i += 1) {
        draw_sprite(wall, kLeftWallFrame, 0, self.tiley + 16 * self.i);
        draw_sprite(wall, kRightWallFrame, 160, self.tiley + 16 * self.i);
    }
    // Row 36 is drawn from this wall from the first frame, so levelTile needs an entry for area +
    // 1 on every level, not just an area's third.
    const Value nextWall = global.levelTile[global.area + 1];
    for (self.i = self.bordery; self.i <= self.tileMaxy; self.i += 1) {
        draw_sprite(nextWall, kLeftWallFrame, 8, self.tiley + 16 * self.i);
        draw_sprite(nextWall, kRightWallFrame, 152, self.tiley + 16 * self.i);
    }
    self.tiley -= global.area != kQuietArea ? 6 : 3;
    if (self.tiley <= -16) {
        self.tiley += 16;
        // Taking one row off just as tiley jumps back by 16 keeps the seam between the walls
        // moving evenly: tiley + 16 * bordery is the same before and after. The next area's wall
        // thus rises from below.
        if (self.next > 2 && global.level == 3 && self.bordery > 0) self.bordery -= 1;
    }

    global.playerImageIndex += global.playerImageSpeed;
    draw_sprite_ext(global.playerSprite, global.playerImageIndex, global.plx, global.ply, global.plxDir, 1, 0, kWhite,
                    1);

    self.circle += 3;
    self.cirx = lengthdir_x(1, self.circle);
    draw_set_halign(fa_center);
    const Value cleared = string(global.area) + "-" + string(global.level) + "#" + self.cleartext;
    DrawPulsingText(self.bonusx, self.bonusy, string_hash_to_newline(cleared));

    if (!self.showLevelUp) return;
    self.levelTxt = self.chooseText;
    DrawPulsingText(self.levelx, self.levely + 8, string_hash_to_newline(self.levelTxt));
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    // scrResult puts this back to 0 when the cursor moves, so the bounce starts anew from its
    // lowest point.
    self.time += 1;
    for (self.i = 0; self.i <= self.levelUgMax; self.i += 1) {
        self.ugSprX = self.levelUgSmooth + self.ugSprSpace * self.i;
        self.ugSprY = self.ugdescy + 36 + 0.5 * abs(self.ugSprX - 80) - 6 * abs(sin(self.time / 20)) + 8;
        // Keeps the bounce to the icon near x 80. There it moves between ugdescy + 38 and + 44; a
        // neighbour 38 pixels away would get at least 44 + 19 - 6 = 57 and is held at 44.
        if (self.ugSprY > self.ugdescy + 44) self.ugSprY = self.ugdescy + 44;
        draw_sprite(global.ug(self.levelUg[self.i], 2), 0, self.ugSprX, self.ugSprY);
    }
    draw_set_valign(fa_top);
    self.textUgName = self.ugNameText[self.cursorAt];
    self.textUgDesc = self.ugDescText[self.cursorAt];
    const Value owned = global.ug(self.levelUg[self.cursorAt], 1);
    // Names the level the pick would lead to: one already owned shows 2, a first one shows no
    // number.
    if (owned > 0) self.textUgName = self.textUgName + " " + string(owned + 1);
    draw_set_halign(fa_center);
    scrDrawBorderTextJp(80, self.ugdescy + 10, string(self.textUgName));
    draw_set_halign(fa_center);
    scrDrawBorderTextJp(80, self.ugdescy + 72, self.textUgDesc);
    draw_set_valign(fa_middle);
}

} // namespace game::result
