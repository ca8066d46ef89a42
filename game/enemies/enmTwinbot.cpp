// The twin robot: a room-placed robot makes its younger partner on its first step, and the
// pair closes on the player from both sides, 48 pixels left and right of it, joined by a
// beam that hurts; a robot drifting more than 48 pixels from its partner heads back to it.
// The survivor of a killed partner is thrown off for good at triple the top speed; two
// single robots that touch pair up again, the first to run its contact the elder.
#include "game/enemies/HeadingSteering.h"
#include "game/enemies/LinkedPartners.h"

namespace game::enm_twinbot {

constexpr HeadingSteerer kSteer = {.rotsp = 2, .enmsp = 1, .maxsp = 0.5, .accl = 0.05, .dccl = 0.02, .viewcone = 25};
constexpr double kLeash = 48;

GAME_EVENT_INHERITED(enmTwinbot, PreCreate, 0)

GAME_EVENT(enmTwinbot, Create, 0)
{
    event_inherited();
    self.elderBro = 1;
    self.broAlive = 1;
    RobotCreate(10, kSteer);
}

GAME_EVENT(enmTwinbot, Alarm, 0) { self.hitStun = 0; }

// The younger's role is written before its own first step, so it makes nobody.
GAME_EVENT(enmTwinbot, Step, 0)
{
    if (!self.allSet) {
        if (self.elderBro == 1) {
            self.brother = LinkMakeBeside(enmTwinbot);
            of.elderBro(self.brother) = -1;
            of.brother(self.brother) = id;
            self.broDistance = point_distance(x, y, of.x(self.brother), of.y(self.brother));
        }
        self.allSet = 1;
    }
    LinksBeamAndTrack(kTwinLinks);
    if (TimeStopBound()) {
        self.pldir = point_direction(self.xx, self.yy, global.plx + 48 * self.elderBro, global.ply);
        HeadingSteer();
        LinksLeash(kTwinLinks, kLeash);
        HeadingVelocity();
        HeadingWalls();
        HeadingGlide();
    }
    LinksHitAndDeath(kTwinLinks);
}

GAME_EVENT(enmTwinbot, Step, 2) { LinksCull(kTwinLinks); }

GAME_EVENT(enmTwinbot, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmTwinbot, Collision, subparentEnemy) { self.enmdir = EnemyRepelHeading(); }

// Two singles pair: this one, whose contact runs first, is the elder, and each learns where
// the other lies; the other's contact then finds itself paired and only turns away.
GAME_EVENT(enmTwinbot, Collision, enmTwinbot)
{
    if (!self.broAlive && !other.broAlive) {
        LinkJoin(kTwinLinks[0], other.id);
        LinkTrack(kTwinLinks[0]);
        WITH(other) LinkTrack(kTwinLinks[0]);
    }
    self.enmdir = EnemyRepelHeading();
}

GAME_EVENT(enmTwinbot, Draw, 0) { LinksDraw(kTwinLinks); }

} // namespace game::enm_twinbot
