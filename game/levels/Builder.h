// The level builder's set-up and step, run with the builder as self. The builder's scripts
// call them once the well room's tests hold with a builder that lays the level.
#pragma once

namespace game {

// Starting values, the area's pattern set and objects, and the side rooms' chunk numbers.
void LevelBuilder_Create();
// At most one chunk, taken and walked while the builder lies near the view.
void LevelBuilder_Step();

} // namespace game
