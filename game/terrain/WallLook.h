// The look of a tile that joins up with its neighbours: walls, ghost walls, gates and
// auto-tiled boxes pick their frame from the same four-bit mask.
#pragma once

#include "game/kit/Kit.h"

namespace game {

// sprite_index := the area's wall sheet, or in glitch mode one of the glitch sheets at random.
void TakeWallSheet();

// 1 when an instance of `kind` lies 16 pixels above the caller's mask, 2 to the right,
// 4 below, 8 to the left: the sum.
kit::Value NeighbourMask(const kit::Value& kind);

// A pillar of the shaft's right edge (1) shows only its left face, one of the left edge
// (-1) only its right face; any other value leaves the mask as it is.
kit::Value PillarFrame(const kit::Value& mask, const kit::Value& isPillar);

// checkThing := kind, then i := the frame of the tile's neighbour mask of `kind` for its
// pillar side (isPillar); the frame.
kit::Value TakeJoinedFrame(int32_t kind);

// A tile enclosed on four sides: each light corner on where no instance of `kind` fills
// that diagonal, off where one does (and chkdist 16); true when a corner is on.
bool SetLightCorners(const kit::Value& kind);

// A frame with no neighbour above, where the limbo shards and the seaweed grow.
bool ExposedTop(const kit::Value& frame);

// draw_self, and on an enclosed tile the light corners that are on.
void DrawWithLightCorners();

} // namespace game
