// The hint above the characters and signs the player can talk to: it bobs while the player
// is away and swells while the player stands on it.
#include "GameNames.h"

namespace game::interaction_hint {

constexpr int32_t kHintSprite = 706;

GAME_SCRIPT(scrCheckThisSignStep)
{
    if (place_meeting(self.xx, self.yy, objPlayer_n) && global.interactable) {
        if (self.checkThis < 2) self.checkThis = 2;
        if (self.checkThis < 5) self.checkThis += 0.3;
    } else {
        self.checkThis += 0.1;
        while (self.checkThis >= 2) self.checkThis -= 2;
    }
    return 0;
}

GAME_SCRIPT(scrCheckThisDraw)
{
    if (self.speaking == 0) draw_sprite(kHintSprite, ceil(self.checkThis), self.xx, self.yy - 20);
    return 0;
}

} // namespace game::interaction_hint
