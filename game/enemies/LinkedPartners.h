// The linked partners (the twin robot's one partner, the friends' two link slots): members
// of a kind joined in pairs, each pair by a beam that hurts the player. A link joins the same
// slot of both members; in it one is the elder (`elderBro` 1: it tests and draws the beam)
// and the other the younger (-1); a slot with no partner is single (0).
//
// While a slot's `broAlive` is 1 its `brother` names a living member whose same slot names
// this one back, also alive. Both ways out of play keep that in the event that leaves: the
// death (LinkThrow, inside the death sequence) and the cull (LinksCull). A partner taken out
// another way (destroyed by other code) is found gone where the slot is next read, and the
// slot is unlinked there (LinkHolds). A slot that lost its partner keeps its old role until
// its next Step's tracking makes it single.
//
//   Step       LinksBeamAndTrack(links)    each slot's beam and its partner's distance and direction
//              LinksLeash(links, reach)    after the turn: straight back to a partner beyond reach
//              LinksHitAndDeath(links)     the robots' hit, stun sprite and death, throwing the partners
//   End Step   LinksCull(links)
//   Collision  LinkJoin(link, other.id)    the robots' own pairing rules come first
//   Draw       LinksDraw(links)
#pragma once

#include "game/enemies/HeadingSteering.h"

#include <span>

namespace game {

// A link slot: the twin robot's plain pairing variables, or entry 0 or 1 of the friends'
// arrays. A pairing variable (`brother`, `elderBro`, `broAlive`, `broDistance`, `broDir`)
// of self or of another member is taken through it: link(self.broAlive),
// link(of.broAlive(partner)).
class PartnerLink {
public:
    constexpr explicit PartnerLink(int32_t slot) : slot_(slot) {}
    kit::Ref operator()(const kit::Ref& variable) const { return slot_ < 0 ? variable : variable[slot_]; }
    // The friends' other slot.
    PartnerLink Other() const { return PartnerLink(1 - slot_); }

private:
    int32_t slot_;
};
using PartnerLinks = std::span<const PartnerLink>;
constexpr PartnerLink kTwinLinks[] = {PartnerLink(-1)};
constexpr PartnerLink kFriendLinks[] = {PartnerLink(0), PartnerLink(1)};

// The robots' looks: the twin robot and the friends share them.
constexpr int32_t kRobotSprite = 625, kRobotStunSprite = 253, kRobotBody = 291, kBeamSprite = 624;

// The robots' values after the parent's, their pairing aside: not yet set up, so drawing
// nothing; at rest at their exact position; six gems' worth; then the heading.
inline void RobotCreate(double ehp, const HeadingSteerer& steer)
{
    self.normalSpr = kRobotSprite;
    self.stunSpr = kRobotStunSprite;
    self.deadSpr = kRobotBody;
    self.ehp = ehp;
    self.xsp = 0;
    self.ysp = 0;
    self.allSet = 0;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
    HeadingCreate(steer);
}

// A new member of `object` 1 pixel to the right of its creator. The enemy parent's snap
// would put it on its creator's point, where the two would take random headings instead of
// turning straight apart, so its position is written again.
inline Value LinkMakeBeside(int32_t object)
{
    const Value made = instance_create(x + 1, y, object);
    of.x(made) = x + 1;
    of.xx(made) = x + 1;
    return made;
}

// Whether the slot is linked to a partner that is still there; one that is gone unlinks it.
inline bool LinkHolds(const PartnerLink& link)
{
    if (!link(self.broAlive)) return false;
    if (instance_exists(link(self.brother))) return true;
    link(self.broAlive) = 0;
    return false;
}

// The beam from an elder to its living partner hurts a player it crosses (bounding boxes).
inline void LinkBeam(const PartnerLink& link)
{
    if (!link(self.elderBro) || !LinkHolds(link)) return;
    const Value partner = link(self.brother);
    if (collision_line(x, y, of.x(partner), of.y(partner), objPlayer_n, false, false)) scrTypicalDamage(1, 3, 2);
}

// The living partner's distance and direction; a slot whose partner is gone turns single.
inline void LinkTrack(const PartnerLink& link)
{
    if (LinkHolds(link)) {
        const Value partner = link(self.brother);
        link(self.broDistance) = point_distance(x, y, of.x(partner), of.y(partner));
        link(self.broDir) = point_direction(x, y, of.x(partner), of.y(partner));
    } else if (link(self.elderBro) != 0) {
        link(self.elderBro) = 0;
    }
}

inline void LinksBeamAndTrack(PartnerLinks links)
{
    for (const PartnerLink& link : links) {
        LinkBeam(link);
        LinkTrack(link);
    }
}

// In slot order, so that the last slot beyond reach wins.
inline void LinksLeash(PartnerLinks links, double reach)
{
    for (const PartnerLink& link : links)
        if (link(self.broAlive) && link(self.broDistance) > reach) self.enmdir = link(self.broDir);
}

// Links the slot of self and of `partner` (an instance id), self the elder.
inline void LinkJoin(const PartnerLink& link, const Value& partner)
{
    link(self.broAlive) = 1;
    link(self.brother) = partner;
    link(self.elderBro) = 1;
    link(of.elderBro(partner)) = -1;
    link(of.brother(partner)) = id;
    link(of.broAlive(partner)) = 1;
}

// A dying member throws each living partner straight away from it at 2, with a top speed
// of 1.5 for the rest of its life.
inline void LinkThrow(const PartnerLink& link)
{
    if (!LinkHolds(link)) return;
    const Value partner = link(self.brother);
    link(of.broAlive(partner)) = 0;
    of.enmdir(partner) = point_direction(x, y, of.x(partner), of.y(partner));
    of.enmsp(partner) = 2;
    of.maxsp(partner) = 1.5;
}

// The robots' hit (knocked along the shot at 2), their stun sprite, and their death with
// its throws.
inline void LinksHitAndDeath(PartnerLinks links)
{
    HeadingHitAndDeath(2, [] {}, [links] {
        for (const PartnerLink& link : links) LinkThrow(link);
    });
}

// In the well room only, 320 pixels above the view's top or 3000 below it: gone without a
// death, its partners left single where they are.
inline void LinksCull(PartnerLinks links)
{
    const Value top = __view_get(1, 0);
    if (!((y < top - 320 || y > top + 3000) && room == rmMain)) return;
    instance_destroy();
    for (const PartnerLink& link : links)
        if (LinkHolds(link)) link(of.broAlive(link(self.brother))) = 0;
}

// Nothing before the first Step's set-up. An elder of a living link draws the beam's frame 0
// under the pair and its frame 1 over it, stretched to the partner; every other slot draws
// the member alone, so a member is drawn once for each slot it is not the elder of.
inline void LinksDraw(PartnerLinks links)
{
    if (!self.allSet) return;
    for (const PartnerLink& link : links) {
        if (!(link(self.elderBro) && LinkHolds(link))) {
            draw_self();
            continue;
        }
        const Value partner = link(self.brother);
        const Value length = link(self.broDistance);
        const Value angle = point_direction(x, y, of.x(partner), of.y(partner));
        draw_sprite_ext(kBeamSprite, 0, x, y, length, 1, angle, c_white, 1);
        draw_self();
        WITH(partner) draw_self();
        draw_sprite_ext(kBeamSprite, 1, x, y, length, 1, angle, c_white, 1);
    }
}

} // namespace game
