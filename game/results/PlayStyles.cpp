// The five play styles: their names and preview sprites for the play menu, the starting
// statistics each gives the player, and the player's sprites of each.
#include "GameNames.h"

namespace game::play_styles {

// Maps a style number from 0 to 4 to its menu texts, starting statistics and sprites through
// tables that share that index. styleInit fills the menu's arrays, styleUpdate writes the globals
// for the style passed to it, and styleSet gives the calling instance the sprites of
// global.playStyle. A number outside the range matches no pass of the latter two loops and changes
// no statistics or sprites.
constexpr int32_t kStyleCount = 5;
constexpr int32_t kPreviewSprite[kStyleCount] = {27, 25, 26, 28, 29};
constexpr int32_t kHpMax[kStyleCount] = {4, 4, 6, 4, 4};
constexpr int32_t kStartAmmo = 8;

struct StyleSprites {
    int32_t idle, run, air, spin, shoot, yay;
};
constexpr StyleSprites kSprites[kStyleCount] = {
    {31, 27, 37, 1, 3, 10}, {33, 25, 38, 1, 3, 10}, {34, 26, 40, 1, 3, 10},
    {35, 28, 28, 1, 3, 10}, {32, 29, 42, 1, 3, 10},
};
constexpr int32_t kStyleWithOwnSpeeds = 2;

GAME_SCRIPT(styleInit)
{
    for (int32_t s = 0; s < kStyleCount; s++) {
        self.s = s;
        self.styleName[s] = langString(Value("styleName") + string(s));
        self.styleDesc[s] = langString(Value("styleDesc") + string(s));
        // The same numbers as the run column of kSprites, so a changed run sprite has to be
        // entered in both tables.
        self.styleRun[s] = kPreviewSprite[s];
    }
    self.s = kStyleCount;
    return 0;
}

GAME_SCRIPT(styleUpdate)
{
    self.selectedNum = arg(0);
    for (int32_t style = 0; style < kStyleCount; style++) {
        if (self.selectedNum != style) continue;
        global.playerHpMax = kHpMax[style];
        global.playerHp = global.playerHpMax;
        global.ammo = kStartAmmo;
        global.stammo = global.ammo;
        global.pGunType = 0;
        // The gun type is reset before this call because it is passed in; pGunLevel goes in as it
        // stands.
        bStatUpdate(global.pGunType, global.pGunLevel);
        break;
    }
    return 0;
}

GAME_SCRIPT(styleSet)
{
    for (int32_t style = 0; style < kStyleCount; style++) {
        if (global.playStyle != style) continue;
        const StyleSprites& sprites = kSprites[style];
        self.spriteIdle = sprites.idle;
        self.spriteRun = sprites.run;
        self.spriteAir = sprites.air;
        self.spriteSpin = sprites.spin;
        self.spriteShoot = sprites.shoot;
        self.spriteYay = sprites.yay;
        // For the other styles both image speeds keep the values the instance already had.
        if (style == kStyleWithOwnSpeeds) {
            self.imgsprun = 0.25;
            self.imgspstand = 0.2;
        }
        break;
    }
    return 0;
}

} // namespace game::play_styles
