// The shoe maker speaks without a box or a button: its warning shows while the player stands
// beside it, and the player answers once, the first time it walks away.
#include "GameNames.h"

namespace game::obj_shoe_maker {

// A box 64 pixels wide and 32 high standing on its origin.
bool PlayerBeside() { return bool(collision_rectangle(x - 32, y - 32, x + 32, y, objPlayer_n, 0, 0)); }

void Reply()
{
    if (global.languageJp) {
        scrRisingTextJp(global.plx, global.ply, choose("うん", "はーい", "わかった！", "はい"));
    } else {
        scrRisingText(global.plx, global.ply, choose("OK!", "K", "YEP", "SURE"));
    }
}

GAME_EVENT_INHERITED(objShoeMaker, PreCreate, 0)

GAME_EVENT(objShoeMaker, Create, 0)
{
    if (global.languageJp) {
        self.speechText = "ガンブーツは まだまだ 不安定じゃ##ダメージを 受けると おかしくなるかも#"
                          "じゃから##気を付けるんじゃ ぞい";
    } else {
        self.speechText = "YOUR GUNBOOTS ARE#VERY UNSTABLE##PROPERTIES MAY#CHANGE FROM DAMAGE##WATCH OUT OK";
    }
    self.showText = 0;
    self.answered = 0;
    image_speed = 0.1;
}

GAME_EVENT(objShoeMaker, Step, 0)
{
    if (PlayerBeside()) {
        if (self.showText == 0) self.showText = 1;
    } else if (self.showText == 1) {
        self.showText = 0;
        if (self.answered == 0) {
            Reply();
            self.answered = 1;
        }
    }
    image_xscale = global.plx <= x ? 1 : -1;
}

GAME_EVENT(objShoeMaker, Draw, 0)
{
    draw_self();
    if (self.showText != 1) return;
    draw_set_halign(fa_left);
    draw_set_valign(fa_bottom);
    if (global.languageJp) {
        scrDrawBorderTextJp(__view_get(0, 0) + 10, y - 32, self.speechText);
    } else {
        scrDrawBorderTextBlack(__view_get(0, 0) + 10, y - 32, self.speechText);
    }
}

} // namespace game::obj_shoe_maker
