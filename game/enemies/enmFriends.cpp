// The friends: the twin robot's group form. A room-placed leader makes one or two followers
// on its first step and never moves by itself; members link slot by slot when they touch,
// two slots each, every link a beam that hurts; the followers hunt the player on leashes of
// 64 pixels.
#include "game/enemies/HeadingSteering.h"
#include "game/enemies/LinkedPartners.h"

namespace game::enm_friends {

constexpr HeadingSteerer kSteer = {.rotsp = 1, .enmsp = 1, .maxsp = 0.4, .accl = 0.05, .dccl = 0.02, .viewcone = 25};
constexpr double kLeash = 64;

GAME_EVENT_INHERITED(enmFriends, PreCreate, 0)

GAME_EVENT(enmFriends, Create, 0)
{
    event_inherited();
    self.leader = 1;
    for (const PartnerLink& link : kFriendLinks) {
        link(self.brother) = -1;
        link(self.elderBro) = 0;
        link(self.broAlive) = 0;
        link(self.broDistance) = 0;
        link(self.broDir) = 0;
    }
    RobotCreate(20, kSteer);
}

GAME_EVENT(enmFriends, Alarm, 0) { self.hitStun = 0; }

// Nothing is linked here: the group overlaps from the start, and the contacts of the
// collision pass that follows link it.
GAME_EVENT(enmFriends, Step, 0)
{
    if (!self.allSet) {
        if (self.leader) {
            const Value followers = choose(1, 2);
            for (Value n = 0; n < followers; n += 1) {
                self.sibling = LinkMakeBeside(enmFriends);
                of.leader(self.sibling) = 0;
            }
        }
        self.allSet = 1;
    }
    LinksBeamAndTrack(kFriendLinks);
    if (TimeStopBound()) {
        self.pldir = point_direction(self.xx, self.yy, global.plx, global.ply);
        HeadingSteer();
        LinksLeash(kFriendLinks, kLeash);
        HeadingVelocity();
        HeadingWalls();
        // The leader's exact position changes only at a wall contact.
        if (!self.leader) {
            self.xx += self.xsp;
            self.yy += self.ysp;
        }
        x = round(self.xx);
        y = round(self.yy);
    }
    LinksHitAndDeath(kFriendLinks);
}

GAME_EVENT(enmFriends, Step, 2) { LinksCull(kFriendLinks); }

GAME_EVENT(enmFriends, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmFriends, Collision, subparentEnemy) { self.enmdir = EnemyRepelHeading(); }

// Each free slot links when the other's same slot is free too and the other is not already
// this one's partner in the other slot; the member whose contact runs first is the elder.
GAME_EVENT(enmFriends, Collision, enmFriends)
{
    for (const PartnerLink& link : kFriendLinks) {
        self.noGo = other.id == link.Other()(self.brother);
        if (!self.noGo && !link(self.broAlive) && !link(other.broAlive)) LinkJoin(link, other.id);
    }
    self.enmdir = EnemyRepelHeading();
    self.enmsp = 2;
}

GAME_EVENT(enmFriends, Draw, 0) { LinksDraw(kFriendLinks); }

} // namespace game::enm_friends
