// A rising notice in Japanese: the plain notice's rise and life, drawn with the border of
// the Japanese texts.
#include "RisingText.h"

namespace game::fx_rising_text_jp {

GAME_EVENT_INHERITED(fxRisingTextJp, PreCreate, 0)

GAME_EVENT(fxRisingTextJp, Draw, 0) { RisingText_Draw(scrDrawBorderTextJp); }

} // namespace game::fx_rising_text_jp
