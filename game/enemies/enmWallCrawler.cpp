// The wall crawler: no gravity, a speed of its own from 1 to 16, its wall always on its
// right: it climbs a wall 9 pixels ahead without moving, steps on while the wall holds
// under its destination, or creeps to the wall's last pixel and turns round the edge; with
// no wall about it spins where it is. It shows its support and its heading beside it.
#include "game/enemies/EnemyFrame.h"

namespace game::enm_wall_crawler {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

bool Supported(const Value& px, const Value& py) { return bool(crawlCheck(px, py, 16)); }

// At most ceil(`movesp`) pixels: the step itself found no support within its speed.
void CreepToTheEdge()
{
    const Value dx = sign(self.xsp), dy = sign(self.ysp);
    for (double n = ceil(self.movesp).Real(); n > 0 && Supported(self.xx + dx, self.yy + dy); n--) {
        self.xx += dx;
        self.yy += dy;
    }
}

void Crawl()
{
    self.xsp = lengthdir_x(self.movesp, direction);
    self.ysp = lengthdir_y(self.movesp, direction);
    if (collision_point(self.xx + 9 * sign(self.xsp), self.yy + 9 * sign(self.ysp), parentWall, 0, 0) != noone) {
        direction += 90;
        return;
    }
    self.crawling = Supported(self.xx + self.xsp, self.yy + self.ysp) ? 1 : 0;
    if (self.crawling) {
        self.xx += self.xsp;
        self.yy += self.ysp;
    } else {
        CreepToTheEdge();
        direction -= 90;
    }
}

GAME_EVENT_INHERITED(enmWallCrawler, PreCreate, 0)

GAME_EVENT(enmWallCrawler, Create, 0)
{
    event_inherited();
    self.normalSpr = sprite_index;
    self.stunSpr = sprite_index;
    self.deadSpr = 291;
    mask_index = self.normalSpr;
    self.crawling = 0;
    self.ehp = 15;
    self.xsp = 0;
    self.ysp = 0;
    direction = 0;
    self.xx = x;
    self.yy = y;
    self.money = 1;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
    self.movesp = random_range(1, 16);
}

GAME_EVENT(enmWallCrawler, Alarm, 0) { self.hitStun = 0; }

// The sprite turns by the heading of the step before.
GAME_EVENT(enmWallCrawler, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        image_angle = direction;
        EnemyHitBlock(kFrame);
        EnemySpriteSwap();
        Crawl();
        roundPosition();
    }
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmWallCrawler, Step, 2) { scrOutofview(); }

GAME_EVENT(enmWallCrawler, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmWallCrawler, Draw, 0)
{
    draw_self();
    draw_text(x, y, string_hash_to_newline(string(self.crawling) + "#" + string(direction)));
}

} // namespace game::enm_wall_crawler
