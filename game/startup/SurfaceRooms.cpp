// The surface rooms 13 to 17, and where and how the player naps in each of them.
#include "GameNames.h"

namespace game::surface_rooms {

// A sleeping pose: the player's sprite, its image speed, its place and facing.
struct Nap {
    int32_t room;
    int32_t pick;
    int32_t sprite;
    double imageSpeed;
    int32_t x, y;
    int32_t xscale;
};
constexpr Nap kNaps[] = {
    {rmMenu, 0, 11, 0.015, 112, 506, 1},        {rmMenu, 1, 12, 0.15, 112, 512, 1},
    {rmMenu, 2, 14, 0, 290, 496, 1},            {rmMenu, 3, 13, 0, 80, 512, 1},
    {rmMenu, 4, 15, 0.25, 295, 496, 1},         {rmMenu, 5, 14, 0, 290, 496, 1},
    {rmGroundRuin, 0, 15, 0.25, 96, 424, 1},    {rmGroundRuin, 1, 16, 0.25, 89, 464, 1},
    {rmGroundRuin, 2, 12, 0.15, 88, 485, 1},    {rmGroundRuin, 3, 15, 0.25, 295, 496, 1},
    {rmGroundGrave, 0, 17, 0.25, 96, 512, 1},   {rmGroundGrave, 1, 13, 0.25, 92, 512, 1},
    {rmGroundGrave, 2, 14, 0, 290, 496, 1},     {rmGroundMeteor, 0, 15, 0.25, 184, 440, 1},
    {rmGroundMeteor, 1, 18, 0.25, 131, 480, 1}, {rmGroundMeteor, 2, 18, 0.25, 390, 496, -1},
    {rmGroundDouble, 0, 19, 0.3, 130, 520, 1},
};

// The highest pick of each surface room: room 13's six rows, two of them the same pose.
struct Picks {
    int32_t room;
    int32_t highest;
};
constexpr Picks kPicks[] = {{rmMenu, 5}, {rmGroundRuin, 3}, {rmGroundGrave, 2}, {rmGroundMeteor, 2},
                            {rmGroundDouble, 0}};

GAME_SCRIPT(groundRoom)
{
    const Value r = room;
    for (const Picks& p : kPicks)
        if (r == p.room) return 1;
    return 0;
}

GAME_SCRIPT(groundPlayerSet)
{
    const Value r = room;
    for (const Picks& p : kPicks) {
        if (r != p.room) continue;
        self.napRand = p.highest > 0 ? irandom(p.highest) : Value(0);
        for (const Nap& nap : kNaps) {
            if (nap.room != p.room || self.napRand != nap.pick) continue;
            self.napSprite = nap.sprite;
            self.napImgSp = nap.imageSpeed;
            self.napx = nap.x;
            self.napy = nap.y;
            self.napXscale = nap.xscale;
        }
    }
    return 0;
}

// An older form of room 13's table that nothing calls: its first four poses in the
// caller's napSprite, one row each, and a pick among them.
GAME_SCRIPT(script117)
{
    if (room != rmMenu) return 0;
    self.i = 0;
    for (int32_t row = 0; row < 4; row++) {
        const Nap& nap = kNaps[row];
        self.napSprite(self.i, 0) = nap.sprite;
        self.napSprite(self.i, 1) = nap.imageSpeed;
        self.napSprite(self.i, 2) = nap.x;
        self.napSprite(self.i, 3) = nap.y;
        self.napSprite(self.i, 4) = nap.xscale;
        if (row < 3) self.i += 1;
    }
    self.napRand = irandom(self.i);
    return 0;
}

} // namespace game::surface_rooms
