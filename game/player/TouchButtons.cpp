// The on-screen buttons of phones and tablets: their layout for the device and its
// orientation, and the hit tests of touch devices 0 to 8 that write the touch globals
// and turn a tap above the buttons into a pause request.
#include "GameNames.h"

namespace game::touch_buttons {

constexpr int32_t kTouchDevices = 9;
constexpr double kLeftRightLimit = 160;
constexpr double kAnyButton = -1;

void PhoneLayout()
{
    self.leftEnd = 47;
    self.rightEnd = 47;
    self.betweenRightAndUp = 0;
    self.ubs = 40;
    self.vtop = 160;
    self.vbottom = 345;
    self.pauseTapGap = 16;
    self.spriteLeft = 385;
    self.spriteRight = 387;
    self.spriteJump = 389;
}

// A tablet layout; every tablet shares the finger limit, the band's top and the side
// buttons' sprites.
void TabletLayout(const Value& leftEnd, const Value& rightEnd, const Value& between, double vbottom, double pauseTapGap,
                  const Value& leftButtonx, const Value& upButtonx, double buttonsy, double spriteJump)
{
    self.leftEnd = leftEnd;
    self.rightEnd = rightEnd;
    self.betweenRightAndUp = between;
    self.ubs = 32;
    self.vtop = 160;
    self.vbottom = vbottom;
    self.pauseTapGap = pauseTapGap;
    self.leftButtonx = leftButtonx;
    self.rightButtonx = self.leftEnd + 2;
    self.upButtonx = upButtonx;
    self.buttonsy = buttonsy;
    self.spriteLeft = 386;
    self.spriteRight = 388;
    self.spriteJump = spriteJump;
}

// The landscape layout takes no shift: its side buttons sit left of the GUI origin, and
// the up button begins at x 204.
void LandscapeLayout()
{
    constexpr double kLeftEnd = -78, kRightEnd = 64, kUpStart = 204;
    TabletLayout(kLeftEnd, kRightEnd, kUpStart - kLeftEnd - kRightEnd, 250, 48, -108, 216, 222, 391);
}

void PortraitLayout()
{
    const Value a = global.tabletButtonAdjustx;
    TabletLayout(8 + a, 64 - a, 68 - a, 265, 48, -22 + a, 146 - a, 250, 390);
}

void AndroidTabletLayout()
{
    const Value a = global.tabletButtonAdjustx;
    TabletLayout(8 + a, 64 - a, 36 - a, 280, 32, -22 + a, 146 - a, 256, 390);
}

// Other tablets follow the display, laid out again only in the step of a turn; portrait
// turned over keeps the last orientation.
void FollowOrientation()
{
    self.updateOrientation = 0;
    const Value o = display_get_orientation();
    if ((o == 0 || o == 2) && global.tabletOrientation != 0) {
        global.tabletOrientation = 0;
        self.updateOrientation = 1;
    } else if (o == 1 && global.tabletOrientation != 1) {
        global.tabletOrientation = 1;
        self.updateOrientation = 1;
    }
    if (self.updateOrientation == 1) {
        if (global.tabletOrientation == 0) LandscapeLayout();
        else if (global.tabletOrientation == 1) PortraitLayout();
    }
}

void TouchUp()
{
    global.dTouchUp = 1;
    self.upPressed += 1;
    self.upFinger = self.i;
}

// Device i held, went down and came up.
void TestDevice()
{
    self.mousex = device_mouse_x_to_gui(self.i);
    self.mousey = device_mouse_y_to_gui(self.i);
    const bool inBand = self.vtop < self.mousey && self.mousey < self.vbottom;
    if (device_mouse_check_button(self.i, kAnyButton) && self.mousex < kLeftRightLimit - self.ubs && inBand &&
        self.i != self.upFinger) {
        if (self.mousex < self.leftEnd) {
            global.dTouchLeft = 1;
            self.leftHeld += 1;
        } else if (self.mousex <= self.leftEnd + self.rightEnd && self.rightHeld == 0) {
            global.dTouchRight = 1;
            self.rightHeld += 1;
            self.rightFinger = self.i;
        }
    }
    if (device_mouse_check_button_pressed(self.i, kAnyButton)) {
        if (inBand) {
            if (self.mousex < self.leftEnd) {
                global.dTouchLeftPressed = 1;
                self.leftPressed += 1;
            } else if (self.mousex <= self.leftEnd + self.rightEnd) {
                if (self.rightPressed == 0) {
                    global.dTouchRightPressed = 1;
                    self.rightPressed += 1;
                }
                // A second finger on the right button while another holds it jumps.
                if (global.dTouchRight && self.i != self.rightFinger) TouchUp();
            } else if (self.mousex > self.leftEnd + self.rightEnd + self.betweenRightAndUp) {
                TouchUp();
            }
        } else if (self.mousey < self.vtop - self.pauseTapGap && !global.isPaused) {
            global.pauseInput = 1;
        }
    }
    if (device_mouse_check_button_released(self.i, kAnyButton)) {
        if (self.i == self.upFinger) {
            global.dTouchUpRel = 1;
            self.upReleased += 1;
            self.upFinger = -1;
        }
        if (self.i == self.rightFinger) self.rightFinger = -1;
    }
}

GAME_SCRIPT(scrTouchButtonsCreation)
{
    self.upPressed = 0;
    self.upHeldPressed = 0;
    self.upReleased = 0;
    self.leftPressed = 0;
    self.rightPressed = 0;
    PhoneLayout();
    if (global.isTablet && global.tabletOrientation == 0) LandscapeLayout();
    self.upFinger = -1;
    self.rightFinger = -1;
    global.playerSprite = 0;
    return 0;
}

GAME_SCRIPT(scrTouchButtonsBegin)
{
    if (global.isTablet) {
        if (global.isAndroidTablet) AndroidTabletLayout();
        else FollowOrientation();
    }
    self.leftHeld = 0;
    self.rightHeld = 0;
    self.leftPressed = 0;
    self.rightPressed = 0;
    self.upHeldPressed = 0;
    self.upPressed = 0;
    self.upReleased = 0;
    if (!global.isTablet) {
        self.rightEnd = 56;
        if (global.dLeft) self.rightEnd -= 10;
    }
    for (self.i = 0; self.i < kTouchDevices; self.i += 1) TestDevice();
    if (self.upFinger > -1) {
        global.dTouchUpHeld = 1;
        self.upHeldPressed += 1;
    }
    // Raised only in the loop, lowered here when nothing raised them this step.
    if (self.leftPressed == 0) global.dTouchLeftPressed = 0;
    if (self.rightPressed == 0) global.dTouchRightPressed = 0;
    if (self.leftHeld == 0) global.dTouchLeft = 0;
    if (self.rightHeld == 0) global.dTouchRight = 0;
    if (self.upHeldPressed == 0) global.dTouchUpHeld = 0;
    if (self.upPressed == 0) global.dTouchUp = 0;
    if (self.upReleased == 0) global.dTouchUpRel = 0;
    return 0;
}

} // namespace game::touch_buttons
