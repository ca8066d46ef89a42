// The audio group of each area: at most one of the area groups 3 to 6 stays loaded.
#include "GameNames.h"

namespace game::audio_groups {

// The caller's loadingGroup becomes the group of area loadFor; other values leave it.
void GroupOfArea()
{
    for (int32_t area = 1; area <= 5; area++)
        if (self.loadFor == area) self.loadingGroup = area + 1;
}

GAME_SCRIPT(loadForArea)
{
    for (int32_t group = 3; group <= 6; group++)
        if (audio_group_is_loaded(group)) audio_group_unload(group);
    self.loadFor = arg(0);
    GroupOfArea();
    audio_group_load(self.loadingGroup);
    return self.loadingGroup;
}

GAME_SCRIPT(loadCheck)
{
    self.loadFor = global.area;
    GroupOfArea();
    if (!audio_group_is_loaded(self.loadingGroup)) loadForArea(global.area);
    return 0;
}

} // namespace game::audio_groups
