// The control readers: keyboard, gamepad, touch and the controller's key flags folded
// once a step into the control globals that the player, menus and characters read; on
// phones and tablets the touch buttons and one gamepad; their start values; and an
// uncalled older reader that reads two gamepads.
#include "GameNames.h"

namespace game::control_input {

// The gamepad slots a reader takes together, `count` from `first`: a button counts when
// it holds on any of them, an axis is off centre when any of them is, and positive when
// any is.
struct Pads {
    int32_t first;
    int32_t count;

    bool Pressed(double button) const { return AnySlot(gamepad_button_check_pressed, button); }
    bool Held(double button) const { return AnySlot(gamepad_button_check, button); }
    bool Released(double button) const { return AnySlot(gamepad_button_check_released, button); }
    bool OffCentre(double axis) const
    {
        for (int32_t slot = first; slot < first + count; slot++)
            if (gamepad_axis_value(slot, axis) != 0) return true;
        return false;
    }
    bool Positive(double axis) const
    {
        for (int32_t slot = first; slot < first + count; slot++)
            if (gamepad_axis_value(slot, axis) > 0) return true;
        return false;
    }

private:
    bool AnySlot(const kit::Builtin& check, double button) const
    {
        for (int32_t slot = first; slot < first + count; slot++)
            if (check(slot, button)) return true;
        return false;
    }
};

constexpr double kKeyA = 65;
constexpr double kKeyD = 68;
constexpr double kKeyQ = 81;

// The stick's direction: held on its side, and pressed once until it is back at centre.
void StickTowards(bool right)
{
    if (right) {
        global.padRight = 1;
        if (!self.analogPressed) {
            self.padRightPressed = 1;
            self.analogPressed = 1;
        }
    } else {
        global.padLeft = 1;
        if (!self.analogPressed) {
            self.padLeftPressed = 1;
            self.analogPressed = 1;
        }
    }
}

// The gamepad's buttons, its d-pad and its stick into the pad globals.
void ReadPads(const Pads& pads)
{
    global.padUp = pads.Pressed(gp_face1);
    global.padUpHeld = pads.Held(gp_face1);
    global.padUpRel = pads.Released(gp_face1);
    global.padCancel = pads.Pressed(gp_face2);

    if (global.isPaused || global.death) {
        // Menus: the d-pad's up and down and the vertical stick count as left and right.
        if (global.padLeft || global.padRight) {
            self.padLeftPressed = 0;
            self.padRightPressed = 0;
        } else {
            self.padLeftPressed = pads.Pressed(gp_padl) || pads.Pressed(gp_padu);
            self.padRightPressed = pads.Pressed(gp_padr) || pads.Pressed(gp_padd);
        }
        global.padLeft = pads.Held(gp_padl) || pads.Held(gp_padu);
        global.padRight = pads.Held(gp_padr) || pads.Held(gp_padd);
        if (pads.OffCentre(gp_axislh)) StickTowards(pads.Positive(gp_axislh));
        else if (pads.OffCentre(gp_axislv)) StickTowards(pads.Positive(gp_axislv));
        else self.analogPressed = 0;
    } else {
        global.padLeft = pads.Held(gp_padl);
        self.padLeftPressed = pads.Pressed(gp_padl);
        global.padRight = pads.Held(gp_padr);
        self.padRightPressed = pads.Pressed(gp_padr);
        if (pads.OffCentre(gp_axislh)) StickTowards(pads.Positive(gp_axislh));
        else self.analogPressed = 0;
    }
}

// Each key event of the controller counts in one read only.
void ClearKeyFlags()
{
    self.vkLeftPressed = 0;
    self.vkRightPressed = 0;
    self.vkUpPressed = 0;
    self.vkUpReleased = 0;
}

void ReadControls(const Pads& pads)
{
    ReadPads(pads);
    global.dUp = keyboard_check_pressed(vk_space) || global.padUp || global.dTouchUp || self.vkUpPressed;
    global.dUpHeld = keyboard_check(vk_space) || global.padUpHeld || global.dTouchUpHeld || self.vkUpHeld;
    global.dUpRel = keyboard_check_released(vk_space) || global.padUpRel || global.dTouchUpRel || self.vkUpReleased;
    global.dLeft = keyboard_check(kKeyA) || keyboard_check(kKeyQ) || global.padLeft || global.dTouchLeft ||
                   self.vkLeftHeld;
    global.dLeftPressed = keyboard_check_pressed(kKeyA) || keyboard_check_pressed(kKeyQ) || self.padLeftPressed ||
                          global.dTouchLeftPressed || self.vkLeftPressed;
    global.dRight = keyboard_check(kKeyD) || global.padRight || global.dTouchRight || self.vkRightHeld;
    global.dRightPressed = keyboard_check_pressed(kKeyD) || self.padRightPressed || global.dTouchRightPressed ||
                           self.vkRightPressed;
    global.anyInput = global.dUp || global.dLeftPressed || global.dRightPressed;
    ClearKeyFlags();
}

// The mobile reader's gamepad: the first connected one of slots 0 and 1, or none.
Value MobilePad()
{
    for (int32_t slot = 0; slot <= 1; slot++)
        if (gamepad_is_connected(slot)) return slot;
    return -1;
}

GAME_SCRIPT(scrControlInit)
{
    global.dLeft = 0;
    global.padCancel = 0;
    global.dTouchLeft = 0;
    global.dTouchLeftPressed = 0;
    global.dTouchRight = 0;
    global.dTouchRightPressed = 0;
    global.dTouchUp = 0;
    global.dTouchUpRel = 0;
    global.dTouchUpHeld = 0;
    global.pauseInput = 0;
    global.anyInput = 0;
    self.analogPressed = 0;
    return 0;
}

GAME_SCRIPT(scrControlInput)
{
    ReadControls(Pads{0, 1});
    return 0;
}

GAME_SCRIPT(scrControlInputMobile)
{
    const Value pad = MobilePad();
    self.iosGamepad = pad;
    if (pad >= 0) ReadPads(Pads{pad.Int(), 1});
    global.dUp = global.dTouchUp || global.padUp;
    global.dUpHeld = global.dTouchUpHeld || global.padUpHeld;
    global.dUpRel = global.dTouchUpRel || global.padUpRel;
    global.dLeft = global.dTouchLeft || global.padLeft;
    global.dLeftPressed = global.dTouchLeftPressed || self.padLeftPressed;
    global.dRight = global.dTouchRight || global.padRight;
    global.dRightPressed = global.dTouchRightPressed || self.padRightPressed;
    global.anyInput = global.dUp || global.dLeftPressed || global.dRightPressed;
    ClearKeyFlags();
    return 0;
}

GAME_SCRIPT(script127)
{
    self.iosGamepad = -1;
    ReadControls(Pads{0, 2});
    return 0;
}

} // namespace game::control_input
