// The on-screen buttons drawn released or pressed as the merged controls show them: the
// phone's and the tablet's into the button surface, and the tablet's again into the GUI
// layer inside the 4:3 frame.
#include "GameNames.h"

namespace game::touch_button_drawing {

constexpr double kPhoneUpButtonX = 114;

void TabletButtons()
{
    draw_sprite(self.spriteLeft, global.dLeft, self.leftButtonx, self.buttonsy);
    draw_sprite(self.spriteRight, global.dRight, self.rightButtonx, self.buttonsy);
    draw_sprite(self.spriteJump, global.dUpHeld, self.upButtonx, self.buttonsy);
    draw_set_halign(1);
    draw_set_valign(0);
}

GAME_SCRIPT(drawTouchButtons)
{
    if (!global.touchButtonShow) return 0;
    surfaceSet(global.surfaceButton);
    self.buttonsy = __view_get(3, 0) - 24 + global.g_buttonYAdjustment;
    draw_sprite(self.spriteLeft, global.dLeft ? 1 : 0, 0, self.buttonsy);
    draw_sprite(self.spriteRight, global.dRight ? 1 : 0, self.leftEnd, self.buttonsy);
    draw_sprite(self.spriteJump, global.dUpHeld ? 1 : 0, kPhoneUpButtonX, self.buttonsy);
    draw_set_halign(1);
    draw_set_valign(0);
    surfaceReset();
    return 0;
}

GAME_SCRIPT(drawTouchButtonsTabletFront)
{
    if (!global.touchButtonShow) return 0;
    surfaceSet(global.surfaceButton);
    TabletButtons();
    surfaceReset();
    return 0;
}

GAME_SCRIPT(drawTouchButtonsTabletBack)
{
    if (global.touchButtonShow) TabletButtons();
    return 0;
}

} // namespace game::touch_button_drawing
