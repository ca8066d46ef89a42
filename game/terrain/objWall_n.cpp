// The well's wall tile: works out its frame from its neighbours in its first End Step,
// then either gives way to a background tile when buried on all eight sides or stays,
// switched off when the builder asked for it.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

namespace game::obj_wall_n {

constexpr int32_t kBuriedTileSet = 738;

// The surface shows only a top edge, the two top corners or the plain inside.
Value SurfaceFrame(const Value& frame)
{
    Value out = frame;
    if (out == 0 || out == 2 || out == 8 || out == 10 || out == 14) out = 14;
    if (out != 14 && out != 6 && out != 12) out = 15;
    return out;
}

// Every wall holds this one text: a level build makes hundreds of walls, and a text of
// each wall's own cost two allocations and a copy. It is never released.
const Value& Foliage()
{
    static const Value* const text = new Value("foliage");
    return *text;
}

GAME_EVENT_INHERITED(objWall_n, PreCreate, 0)

GAME_EVENT(objWall_n, Create, 0)
{
    self.material = Foliage();
    self.checked = 0;
    self.deactivate = 0;
    self.isPillar = 0;
    self.surrounded = 0;
    self.i = 0;
    self.lightUpLeft = 0;
    self.lightUpRight = 0;
    self.lightDownLeft = 0;
    self.lightDownRight = 0;
    TakeWallSheet();
    image_speed = 0;
}

GAME_EVENT(objWall_n, Step, 2)
{
    if (global.area == 5) scrOutofview();
    // Every wall passes here each frame: checked is read again only where the block may
    // have changed it.
    Value checked = self.checked;
    if (checked == 1) {
        if (self.surrounded) {
            tile_add(kBuriedTileSet, 48, 48, 16, 16, x - 8, y - 8, 100);
            instance_destroy();
        } else {
            self.checked = 2;
        }
        if (self.deactivate) instance_deactivate_object(self.id);
        checked = self.checked;
    }
    if (checked != 0) return;

    const Value frame = TakeJoinedFrame(objWall_n);
    if (frame == 15 && !self.surrounded && !SetLightCorners(objWall_n)) {
        self.surrounded = 1;
        self.checked = 1;
    }
    image_index = frame;
    if (global.area == 4 && ExposedTop(image_index)) {
        if (choose(0, 0, 1) == 1) instance_create(x, y - 16, limboShard);
    }
    if (global.area == 0) image_index = SurfaceFrame(image_index);
    self.checked = 1;
}

GAME_EVENT(objWall_n, Draw, 0) { DrawWithLightCorners(); }

} // namespace game::obj_wall_n
