// A piece of a burst balloon: shot out in a random direction, slowing fast, pointing
// along its flight, animating as fast as it flew off and gone at its animation's end.
#include "GameNames.h"

namespace game::fx_balloon_piece {

GAME_EVENT_INHERITED(fxBalloonPiece, PreCreate, 0)

GAME_EVENT(fxBalloonPiece, Create, 0)
{
    self.dir = random(359);
    self.sp = random_range(3, 6);
    self.xsp = lengthdir_x(self.sp, self.dir);
    self.ysp = lengthdir_y(self.sp, self.dir);
    self.xx = x;
    self.yy = y;
    image_speed = self.sp * 0.1;
    image_angle = self.dir;
}

GAME_EVENT(fxBalloonPiece, Step, 0)
{
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    self.xsp *= 0.85;
    self.ysp *= 0.85;
    self.dir = point_direction(self.xx, self.yy, self.xx + self.xsp, self.yy + self.ysp);
    image_angle = self.dir;
}

GAME_EVENT(fxBalloonPiece, Other, 7) { action_kill_object(); }

} // namespace game::fx_balloon_piece
