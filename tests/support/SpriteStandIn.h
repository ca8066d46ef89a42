// Test helper: sprites as the instance code sees them through its service hooks: a box,
// an origin, a frame count and a collision kind; a precise mask is the box's inner
// disc, so a per-pixel test differs visibly from the box test.
#pragma once

#include "Files/Object/Instance.h"

#include <map>

struct StandInSprite {
    InstanceSpriteBox box;
    int32_t frames = 1;
    int32_t kind = INSTANCE_COLLISION_BOX;
};

class SpriteStandIn {
public:
    SpriteStandIn()
    {
        Sprites().clear();
        g_InstanceServices.spriteExists = [](int32_t s) { return Sprites().count(s) > 0; };
        g_InstanceServices.spriteFrameCount = [](int32_t s) { return Sprites().count(s) ? Sprites()[s].frames : 0; };
        g_InstanceServices.spriteBox = [](int32_t s, InstanceSpriteBox* b) {
            if (!Sprites().count(s)) return false;
            *b = Sprites()[s].box;
            return true;
        };
        g_InstanceServices.spriteCollisionKind = [](int32_t s) {
            return Sprites().count(s) ? Sprites()[s].kind : int32_t(INSTANCE_COLLISION_BOX);
        };
        // Masks: the disc inscribed in the placed box.
        g_InstanceServices.maskHitsShape = [](const InstanceMaskPlacement& m, int32_t, const int32_t c[4]) {
            return InDisc(m, c[0], c[1]);
        };
        g_InstanceServices.maskHitsMask = [](const InstanceMaskPlacement& a, const InstanceMaskPlacement& b) {
            double ax = (a.box[0] + a.box[2] + 1) / 2.0, ay = (a.box[1] + a.box[3] + 1) / 2.0;
            double bx = (b.box[0] + b.box[2] + 1) / 2.0, by = (b.box[1] + b.box[3] + 1) / 2.0;
            double ra = (a.box[2] - a.box[0] + 1) / 2.0, rb = (b.box[2] - b.box[0] + 1) / 2.0;
            return (ax - bx) * (ax - bx) + (ay - by) * (ay - by) < (ra + rb) * (ra + rb);
        };
    }
    ~SpriteStandIn() { Sprites().clear(); }
    SpriteStandIn(const SpriteStandIn&) = delete;
    SpriteStandIn& operator=(const SpriteStandIn&) = delete;

    // A w x h sprite with its box over the whole frame.
    void Add(int32_t index, int32_t w, int32_t h, int32_t xo = 0, int32_t yo = 0, int32_t kind = INSTANCE_COLLISION_BOX,
             int32_t frames = 1)
    {
        Sprites()[index] = StandInSprite{InstanceSpriteBox{0, 0, w - 1, h - 1, xo, yo}, frames, kind};
    }

private:
    static std::map<int32_t, StandInSprite>& Sprites()
    {
        static std::map<int32_t, StandInSprite> sprites;
        return sprites;
    }
    static bool InDisc(const InstanceMaskPlacement& m, int32_t x, int32_t y)
    {
        double cx = (m.box[0] + m.box[2] + 1) / 2.0, cy = (m.box[1] + m.box[3] + 1) / 2.0;
        double r = (m.box[2] - m.box[0] + 1) / 2.0;
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy <= r * r;
    }
};
