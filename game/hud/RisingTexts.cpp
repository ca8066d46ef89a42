// The rising-text scripts: each puts one notice at a point and hands it the text; the
// notice rises, blinks and goes by itself. The caller keeps the arguments and the last
// notice it made (basex, basey, drawText, myRisingText).
#include "GameNames.h"

namespace game::rising_texts {

void TakeArguments()
{
    self.basex = arg(0);
    self.basey = arg(1);
    self.drawText = arg(2);
}

Value Rise(int32_t object)
{
    self.myRisingText = instance_create(self.basex, self.basey, object);
    of.text(self.myRisingText) = self.drawText;
    return 0;
}

// Nothing rises in the trailer room.
Value RiseOutsideTrailer(int32_t object)
{
    if (room == rmTrailer) return 0;
    TakeArguments();
    return Rise(object);
}

GAME_SCRIPT(scrRisingText) { return RiseOutsideTrailer(fxRisingText); }

GAME_SCRIPT(scrRisingTextRed) { return RiseOutsideTrailer(fxRisingTextRed); }

GAME_SCRIPT(scrRisingGemmy) { return RiseOutsideTrailer(fxRisingGemmyText); }

GAME_SCRIPT(scrRisingTextJp) { return RiseOutsideTrailer(fxRisingTextJp); }

GAME_SCRIPT(scrRisingTextRed_new) { return RiseOutsideTrailer(fxRisingTextRed); }

// The shop shows one notice at a time: its last one goes before the next rises. A caller
// that has shown none yet has no myRisingText, which counts as no notice.
GAME_SCRIPT(scrRisingTextShop)
{
    TakeArguments();
    const Value last = self.myRisingText;
    if (last.Kind() != VALUE_UNSET) WITH(last) instance_destroy();
    return Rise(fxRisingText);
}

} // namespace game::rising_texts
