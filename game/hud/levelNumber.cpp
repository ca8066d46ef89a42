// levelNumber, the level title card: the area's name and the level number spelt out
// letter by letter on the effects surface, each letter dropping into place, held, then
// falling away letter by letter.
#include "LetterLine.h"

namespace game::level_number {

GAME_EVENT_INHERITED(levelNumber, PreCreate, 0)

GAME_EVENT(levelNumber, Create, 0)
{
    const Value name = langString(Value("area") + string(global.area));
    if (global.hardMode) self.levelTxt = name + "-H" + string(global.level);
    else self.levelTxt = name + "-" + string(global.level);
    letters::Build(self.levelTxt, -2);
    self.txtApInterval = 4;
    alarm[0] = 4;
    self.txtExInterval = 4;
    self.txtRemainTime = 120;
    self.txtExit = 0;
}

GAME_EVENT(levelNumber, Alarm, 0) { letters::Reveal(); }

GAME_EVENT(levelNumber, Alarm, 1) { letters::StartExit(); }

GAME_EVENT(levelNumber, Alarm, 2) { letters::Exit(); }

// The letters move only when drawn: without the effects surface the card stands still.
GAME_EVENT(levelNumber, Draw, 0)
{
    if (!surface_exists(global.surfaceFx)) return;
    surface_set_target(global.surfaceFx);
    const Value vx = __view_get(0, 0), vy = __view_get(1, 0);
    self.txtx = vx + 80 - round(self.txtWidth / 2) - vx;
    self.txty = vy + 84 - vy;
    if (self.txtExit != 0) {
        letters::DrawExit();
    } else {
        for (self.i = 1; self.i <= self.txtLength; self.i += 1) {
            if (!(self.i <= self.txtShown)) continue;
            letters::DrawLetter(self.i, self.txtAt(self.i, 2));
            if (self.txtAt(self.i, 2) <= 0) self.txtAt(self.i, 2) += 1;
        }
    }
    surface_reset_target();
}

} // namespace game::level_number
