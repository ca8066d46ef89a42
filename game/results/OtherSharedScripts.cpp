// Small scripts that single objects call, or nothing: the play menu's wobbling caption,
// the air bubble's oxygen, the release notes, limbo debris sounds, the wall crawler's
// probe, a neighbour-mask tile picker and a test of the well's middle passage.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

#include <iterator>

namespace game::other_shared_scripts {

// Lines joined by CR LF; a backslash ends a page of the text box.
constexpr const char* kReleaseNotesEnglish = "-cleaner pause menu\\\r\n"
                                             "-important things\r\n"
                                             "(like hazards)\r\n"
                                             "will make lesser\r\n"
                                             "things fade out\\\r\n"
                                             "-redone 1st & 2nd\r\n"
                                             "area's level set\r\n"
                                             "and enemy pattern\\\r\n"
                                             "-3rd and 4th area\r\n"
                                             "unchanged\r\n"
                                             "(will get to it)\\\r\n"
                                             "-level 2 upgrades\r\n"
                                             "(experimental)\\\r\n"
                                             "-doing combos\r\n"
                                             "will now give \r\n"
                                             "reward\\\r\n"
                                             "-merchant has\r\n"
                                             "cute animations";
constexpr const char* kReleaseNotesJapanese = "-ポーズメニューをきれいに\\\r\n"
                                              "-じゅうようなものがみえやすいように\\\r\n"
                                              "-エリア1と2のレベルデザインと\r\n"
                                              "てきしゅつげんパターンをへんこう\\\r\n"
                                              "-それいこうはまだへんかなし\r\n"
                                              "(へんこうします)\\\r\n"
                                              "-いくつかのアップグレードに\r\n"
                                              "レベル2を\r\n"
                                              "(じっけんてき)\\\r\n"
                                              "-コンボにたいしてほうしゅうを\\\r\n"
                                              "-テンシュにかわいいうごきを";

// The limbo debris sounds of each group, a run of sound indexes; 247 to 251 belong to none.
struct SoundRun {
    int32_t first, last;
};
constexpr SoundRun kLimboSoundGroups[] = {{225, 233}, {234, 242}, {243, 246}, {252, 260}, {261, 269},
                                          {270, 278}, {279, 287}, {288, 296}, {297, 305}};

GAME_SCRIPT(whompCreate)
{
    self.time = 0;
    return 0;
}

// A white caption on a red extrusion towards the lower right whose depth pulses with the
// sine of the phase; the draw colour stays white.
GAME_SCRIPT(drawWhompText)
{
    self.whompx = arg(0);
    self.whompy = arg(1);
    self.whompTxt = arg(2);
    self.whompAmt = arg(3);
    self.whompSp = arg(4);
    self.time += self.whompSp;
    self.sineTime = abs(sin(self.time));
    draw_set_colour(c_red);
    for (self.i = 0; self.i <= self.whompAmt; self.i += 1) {
        draw_text(self.whompx - round(self.sineTime * self.i), self.whompy - round(self.sineTime * self.i),
                  string_hash_to_newline(self.whompTxt));
    }
    draw_set_colour(c_white);
    draw_text(self.whompx - round(self.sineTime * self.i), self.whompy - round(self.sineTime * self.i),
              string_hash_to_newline(self.whompTxt));
    return 0;
}

// Restarting the player's oxygen tick gives it 30 frames before the next loss.
GAME_SCRIPT(gainOxygen)
{
    global.oxygen += arg(0);
    if (global.oxygen > 100) global.oxygen = 100;
    WITH(objPlayer_n)
    {
        alarm[9] = 30;
        alarm[8] = 5;
        self.oxyGetStun = 7;
    }
    return 0;
}

GAME_SCRIPT(releasenoteText)
{
    if (global.languageJp) return kReleaseNotesJapanese;
    return kReleaseNotesEnglish;
}

// Group 9 picks a group first, so each group, not each sound, is equally likely.
GAME_SCRIPT(limboBreakSound)
{
    self.limboSndType = arg(0);
    self.limbobSound = 225;
    if (self.limboSndType == 9) self.limboSndType = choose(0, 1, 2, 3, 4, 5, 6, 7, 8);
    for (int32_t group = 0; group < int32_t(std::size(kLimboSoundGroups)); group++) {
        if (self.limboSndType != group) continue;
        self.limbobSound = irandom_range(kLimboSoundGroups[group].first, kLimboSoundGroups[group].last);
        break;
    }
    soundPlay(self.limbobSound, 50, 0, 1);
    audio_sound_gain(self.sndsnd, 0.7, 0);
    return 0;
}

// The square of side `size` centred on the point, pushed one pixel towards the crawler's
// right-hand side (90 degrees clockwise on screen from its direction).
GAME_SCRIPT(crawlCheck)
{
    self.posx = arg(0);
    self.posy = arg(1);
    self.bcx = lengthdir_x(1, direction - 90);
    self.bcy = lengthdir_y(1, direction - 90);
    self.boxSize = arg(2) / 2;
    const Value wall = collision_rectangle(self.posx - self.boxSize + self.bcx, self.posy - self.boxSize + self.bcy,
                                           self.posx + self.boxSize + self.bcx, self.posy + self.boxSize + self.bcy,
                                           parentWall, false, false);
    return wall != noone ? 1 : 0;
}

// A 4-bit mask of the neighbours on the 16-pixel grid picks one of 16 wall images.
GAME_SCRIPT(autoTileImage)
{
    self.checkTarget = arg(0);
    self.i = NeighbourMask(self.checkTarget);
    image_index = self.i;
    return 0;
}

GAME_SCRIPT(inMainPassage) { return x > 160 && x < room_width - 160 ? 1 : 0; }

} // namespace game::other_shared_scripts
