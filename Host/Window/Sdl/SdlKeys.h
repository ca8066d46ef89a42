// SDL key to Windows virtual-key translation. Pure functions on SDL's numbers, so
// tests can call them without a display.
#pragma once

#include <cstdint>

namespace Host {

struct KeyTranslation {
    uint8_t vk;    // 0 when the key has no virtual key; Shift, Control and Alt give the generic one
    uint8_t scan;  // the PC scan code that Windows puts in lParam bits 16-23
    bool extended; // lParam bit 24: the right-hand Control and Alt, arrows, the navigation block
    uint8_t side;  // Shift, Control and Alt: the side key (VK_LSHIFT ... VK_RMENU); else 0
};

// scancode: SDL_Scancode; keycode: SDL_Keycode for the active layout (0 when unknown);
// numLock: whether the numeric pad types digits. Letters and punctuation follow the
// layout, as Windows virtual keys do; every other key follows its position.
KeyTranslation SdlKeys_Translate(int scancode, int keycode, bool numLock);

} // namespace Host
