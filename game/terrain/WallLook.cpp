// The neighbour mask, the pillar frames and the light corners of the joined-up tiles.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

namespace game {

namespace {
// A real whose whole kind word says so: the kit's sums and the builtins' conversions
// take it as it is, and refuse nothing.
bool PlainReal(const Value& v) { return v.Raw()->kind == VALUE_REAL; }

// A coordinate moved by a whole offset as the kit's sum or difference moves it; by 0 it
// is the coordinate itself.
Value Moved(const Value& v, int32_t by) { return by > 0 ? v + by : by < 0 ? v - -by : v; }
double Moved(double v, int32_t by) { return by == 0 ? v : v + by; }

// Bit k: whether the query meets `kind` at the caller's place moved by by[k]. A query
// moves the tile and puts it back, and runs no code: the place is read once. Of plain
// reals the places and the kind convert without a refusal, so they are converted first
// and the four queries asked at once; else each is asked as the builtin is.
uint32_t MeetsAround(kit::Meeting query, const Value& kind, const int32_t (&by)[4][2])
{
    const Value atX = x, atY = y;
    uint32_t met = 0;
    if (PlainReal(atX) && PlainReal(atY) && PlainReal(kind)) {
        float xs[4], ys[4];
        for (int32_t k = 0; k < 4; k++) {
            xs[k] = float(Moved(atX.Raw()->real, by[k][0]));
            ys[k] = float(Moved(atY.Raw()->real, by[k][1]));
        }
        return kit::MeetsAt(query, xs, ys, 4, kind);
    }
    for (int32_t k = 0; k < 4; k++)
        if (kit::Meets(query, Moved(atX, by[k][0]), Moved(atY, by[k][1]), kind)) met |= 1u << k;
    return met;
}
} // namespace

void TakeWallSheet()
{
    sprite_index = global.wallTile;
    if (global.glitchMode) sprite_index = choose(51, 52, 53, 55, 57);
}

// Above, to the right, below, to the left: the mask's bits in order.
Value NeighbourMask(const Value& kind)
{
    constexpr int32_t kSides[4][2] = {{0, -16}, {16, 0}, {0, 16}, {-16, 0}};
    return MeetsAround(kit::Meeting::Place, kind, kSides);
}

Value PillarFrame(const Value& mask, const Value& isPillar)
{
    const int32_t m = mask.Int();
    if (isPillar == 1) {
        if (m == 0 || (m >= 8 && m <= 14)) return 15;
        if (m == 1 || m == 3 || m == 4 || m == 5) return 7;
    } else if (isPillar == -1) {
        if (m == 0 || m == 2 || m == 3 || m == 6 || m == 7 || m == 10 || m == 11 || m == 14) return 15;
        if (m == 1 || m == 4 || m == 5 || m == 9) return 13;
    }
    return mask;
}

// i is written once, with the frame: the bare mask it held before was read only here.
Value TakeJoinedFrame(int32_t kind)
{
    const Value thing = kind;
    self.checkThing = thing;
    const Value mask = NeighbourMask(thing);
    const Value frame = PillarFrame(mask, self.isPillar);
    self.i = frame;
    return frame;
}

// The queries read no variable and run no code: each corner is worked out first and
// written once, in the order the corners are lit.
bool SetLightCorners(const Value& kind)
{
    constexpr int32_t kCorners[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};
    const uint32_t filled = MeetsAround(kit::Meeting::Position, kind, kCorners);
    const bool upLeft = !(filled & 1), upRight = !(filled & 2), downLeft = !(filled & 4), downRight = !(filled & 8);
    self.lightUpLeft = upLeft;
    self.lightUpRight = upRight;
    self.lightDownLeft = downLeft;
    self.lightDownRight = downRight;
    self.chkdist = 16;
    return upLeft || upRight || downLeft || downRight;
}

bool ExposedTop(const Value& frame)
{
    constexpr int32_t kOpenTops[] = {0, 2, 6, 8, 10, 12, 14};
    for (int32_t open : kOpenTops)
        if (frame == open) return true;
    return false;
}

void DrawWithLightCorners()
{
    draw_self();
    if (image_index != 15) return;
    if (self.lightUpLeft) draw_sprite(sprite_index, 25, x, y);
    if (self.lightUpRight) draw_sprite(sprite_index, 24, x, y);
    if (self.lightDownLeft) draw_sprite(sprite_index, 21, x, y);
    if (self.lightDownRight) draw_sprite(sprite_index, 20, x, y);
}

} // namespace game
