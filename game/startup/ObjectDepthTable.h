// The object name and depth table: every object of the game but objXboxLive.
#pragma once

#include <cstdint>

namespace game {

struct ObjectDepth {
    const char* name;
    int32_t depth;
};

inline constexpr int32_t kObjectDepthCount = 342;
extern const ObjectDepth kObjectDepths[kObjectDepthCount];

} // namespace game
