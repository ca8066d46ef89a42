// The x of the builder's column t: the well's cells lie between the walls at 160 and
// 320, mirrored chunks run from the right, and a wrapping well shifts every column by one.
#include "GameNames.h"

namespace game::builder_columns {

GAME_SCRIPT(scrSetBuildx)
{
    const bool wrap = bool(global.wrapMode);
    const Value left = wrap ? 144 : 160;
    const Value right = wrap ? 336 : 320;
    self.buildx = self.reverseBuild ? right - 16 * self.t : left + 16 * self.t;
    return 0;
}

} // namespace game::builder_columns
