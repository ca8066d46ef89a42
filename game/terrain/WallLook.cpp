// The neighbour mask, the pillar frames and the light corners of the joined-up tiles.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_Game.h"

namespace game {

namespace {
// place_meeting and position_meeting through their direct entries: every tile asks eight
// of them in its first End Step. The arguments are read as the builtin reads its own,
// under its name, so a refused one is reported as the builtin would report it.
using MeetingEntry = bool (*)(CInstance*, CInstance*, float, float, int32_t);

bool Meets(MeetingEntry entry, const char* name, const Value& atX, const Value& atY, const Value& kind)
{
    const ScriptValue args[] = {*atX.Raw(), *atY.Raw(), *kind.Raw()};
    const BuiltinNameScope named(name);
    return entry(kit::g_Self, kit::g_Other, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
}

bool PlaceMeets(const Value& atX, const Value& atY, const Value& kind)
{
    return Meets(Direct_place_meeting, "place_meeting", atX, atY, kind);
}

bool PositionMeets(const Value& atX, const Value& atY, const Value& kind)
{
    return Meets(Direct_position_meeting, "position_meeting", atX, atY, kind);
}
} // namespace

void TakeWallSheet()
{
    sprite_index = global.wallTile;
    if (global.glitchMode) sprite_index = choose(51, 52, 53, 55, 57);
}

// A query moves the tile and puts it back, and runs no code: its place is read once.
Value NeighbourMask(const Value& kind)
{
    const Value atX = x, atY = y;
    Value mask = 0;
    if (PlaceMeets(atX, atY - 16, kind)) mask += 1;
    if (PlaceMeets(atX + 16, atY, kind)) mask += 2;
    if (PlaceMeets(atX, atY + 16, kind)) mask += 4;
    if (PlaceMeets(atX - 16, atY, kind)) mask += 8;
    return mask;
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
    const Value atX = x, atY = y;
    const bool upLeft = !PositionMeets(atX - 16, atY - 16, kind);
    const bool upRight = !PositionMeets(atX + 16, atY - 16, kind);
    const bool downLeft = !PositionMeets(atX - 16, atY + 16, kind);
    const bool downRight = !PositionMeets(atX + 16, atY + 16, kind);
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
