// SDL key translation: virtual keys, scan codes and extended bits as Windows reports them.
#include "Host/Window/Sdl/SdlKeys.h"

#include "Host/Window/Messages.h"

#include <gtest/gtest.h>

using namespace Host;

namespace sdl_keys_test {
// SDL scancodes are the USB usage numbers; written out so no SDL header is needed here.
enum {
    // The tests reach the keys between the named ones by adding to the first of a run: SC_1 + 5 is
    // 35, the key of digit 6. The digit 0 comes after 9 in this numbering, not before 1.
    SC_A = 4, SC_M = 16, SC_Q = 20, SC_Z = 29, SC_1 = 30, SC_0 = 39, SC_MINUS = 45,
    SC_SEMICOLON = 51, SC_GRAVE = 53, SC_SLASH = 56, SC_F1 = 58, SC_F12 = 69,
    SC_HOME = 74, SC_RIGHT = 79, SC_LEFT = 80, SC_DOWN = 81, SC_UP = 82, SC_KP_DIVIDE = 84, SC_KP_ENTER = 88,
    SC_KP_1 = 89, SC_KP_5 = 93, SC_KP_0 = 98, SC_KP_PERIOD = 99, SC_NONUSBACKSLASH = 100,
    // F13 to F24 form a run of their own, since 104 does not follow on from F12 at 69.
    SC_F13 = 104, SC_F24 = 115, SC_LCTRL = 224, SC_LSHIFT = 225, SC_LALT = 226, SC_LGUI = 227,
    SC_RCTRL = 228, SC_RSHIFT = 229, SC_RALT = 230,
};

// One key press and the translation expected for it. The scancode says where the key sits and the
// keycode what the layout makes of it, with 0 for no character. The scan code and the extended bit
// belong together: 0x1D is left Control without the bit and right Control with it.
struct Case {
    const char* what;
    int scancode;
    int keycode;
    bool numLock;
    uint8_t vk;
    uint8_t scan;
    bool extended;
};

// Num Lock changes only the virtual key of a numpad digit: numpad 1 turns from VK_NUMPAD0 + 1 into
// VK_END and keeps scan 0x4F without the extended bit. The separate arrow and Home keys do carry
// the bit. Right Shift is told from left Shift by its own scan code, 0x36 against 0x2A, and not by
// the bit. A scancode outside the known range gives zeros even when a keycode comes with it.
const Case kCases[] = {
    {"letter A", SC_A, 'a', true, 'A', 0x1E, false},
    {"letter Z", SC_Z, 'z', true, 'Z', 0x2C, false},
    {"letter without a layout key", SC_Q, 0, true, 'Q', 0x10, false},
    {"digit 1", SC_1, '1', true, '1', 0x02, false},
    {"digit 0", SC_0, '0', true, '0', 0x0B, false},
    {"F1", SC_F1, 0, true, VK_F1, 0x3B, false},
    {"F12", SC_F12, 0, true, VK_F1 + 11, 0x58, false},
    {"F13", SC_F13, 0, true, VK_F1 + 12, 0x64, false},
    {"F24", SC_F24, 0, true, VK_F24, 0x76, false},
    {"numpad 1", SC_KP_1, 0, true, VK_NUMPAD0 + 1, 0x4F, false},
    {"numpad 0", SC_KP_0, 0, true, VK_NUMPAD0, 0x52, false},
    {"numpad point", SC_KP_PERIOD, 0, true, VK_DECIMAL, 0x53, false},
    {"numpad 1, Num Lock off", SC_KP_1, 0, false, VK_END, 0x4F, false},
    {"numpad 5, Num Lock off", SC_KP_5, 0, false, VK_CLEAR, 0x4C, false},
    {"numpad point, Num Lock off", SC_KP_PERIOD, 0, false, VK_DELETE, 0x53, false},
    {"numpad divide", SC_KP_DIVIDE, 0, true, VK_DIVIDE, 0x35, true},
    {"numpad Enter", SC_KP_ENTER, 0, true, VK_RETURN, 0x1C, true},
    {"left Shift", SC_LSHIFT, 0, true, VK_SHIFT, 0x2A, false},
    {"right Shift", SC_RSHIFT, 0, true, VK_SHIFT, 0x36, false},
    {"left Control", SC_LCTRL, 0, true, VK_CONTROL, 0x1D, false},
    {"right Control", SC_RCTRL, 0, true, VK_CONTROL, 0x1D, true},
    {"left Alt", SC_LALT, 0, true, VK_MENU, 0x38, false},
    {"right Alt", SC_RALT, 0, true, VK_MENU, 0x38, true},
    {"left Windows key", SC_LGUI, 0, true, VK_LWIN, 0x5B, true},
    {"up", SC_UP, 0, true, VK_UP, 0x48, true},
    {"down", SC_DOWN, 0, true, VK_DOWN, 0x50, true},
    {"left", SC_LEFT, 0, true, VK_LEFT, 0x4B, true},
    {"right", SC_RIGHT, 0, true, VK_RIGHT, 0x4D, true},
    {"home", SC_HOME, 0, true, VK_HOME, 0x47, true},
    {"semicolon", SC_SEMICOLON, ';', true, VK_OEM_1, 0x27, false},
    {"slash", SC_SLASH, '/', true, VK_OEM_2, 0x35, false},
    {"grave", SC_GRAVE, '`', true, VK_OEM_3, 0x29, false},
    {"minus", SC_MINUS, '-', true, VK_OEM_MINUS, 0x0C, false},
    {"extra ISO key", SC_NONUSBACKSLASH, '\\', true, VK_OEM_5, 0x56, false},
    {"extra ISO key, no layout key", SC_NONUSBACKSLASH, 0, true, VK_OEM_102, 0x56, false},
    // Letters and punctuation follow the layout; the digit row keeps its digits.
    {"A where Q sits", SC_Q, 'a', true, 'A', 0x10, false},
    {"M where semicolon sits", SC_SEMICOLON, 'm', true, 'M', 0x27, false},
    {"comma where M sits", SC_M, ',', true, VK_OEM_COMMA, 0x32, false},
    {"digit row typing a symbol", SC_1, '&', true, '1', 0x02, false},
    {"digit row typing a minus", SC_1 + 5, '-', true, '6', 0x07, false},
    {"unknown key", 0, 0, true, 0, 0, false},
    {"out of range", 100000, 'a', true, 0, 0, false},
};

TEST(SdlKeys, TranslatesToWindowsVirtualKeys)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        KeyTranslation t = SdlKeys_Translate(c.scancode, c.keycode, c.numLock);
        EXPECT_EQ(t.vk, c.vk);
        EXPECT_EQ(t.scan, c.scan);
        EXPECT_EQ(t.extended, c.extended);
    }
}

TEST(SdlKeys, EveryLetterDigitAndFunctionKeyIsMapped)
{
    // Keycode 0 leaves the translation nothing but the key's position, so each letter must come
    // from the scancode alone.
    for (int i = 0; i < 26; i++) EXPECT_EQ(SdlKeys_Translate(SC_A + i, 0, true).vk, 'A' + i);
    // Nine keys, not ten: one step further is SC_0, but '1' + 9 is ':' and not '0'. The table
    // above covers the 0 key.
    for (int i = 0; i < 9; i++) EXPECT_EQ(SdlKeys_Translate(SC_1 + i, 0, true).vk, '1' + i);
    for (int i = 0; i < 12; i++) EXPECT_EQ(SdlKeys_Translate(SC_F1 + i, 0, true).vk, VK_F1 + i);
    // The virtual keys run on without the gap the scancodes have, so F13 is VK_F1 + 12.
    for (int i = 0; i < 12; i++) EXPECT_EQ(SdlKeys_Translate(SC_F13 + i, 0, true).vk, VK_F1 + 12 + i);
    // Stops at nine for the same reason: numpad 0 follows numpad 9 in the scancodes, while
    // VK_NUMPAD0 comes before VK_NUMPAD0 + 1.
    for (int i = 0; i < 9; i++) EXPECT_EQ(SdlKeys_Translate(SC_KP_1 + i, 0, true).vk, VK_NUMPAD0 + 1 + i);
}

TEST(SdlKeys, ShiftControlAndAltNameTheirSideKey)
{
    const struct {
        int scancode;
        // The sided virtual key, given beside the general one: left Shift has VK_SHIFT in vk and
        // VK_LSHIFT here. It is 0 for other keys, the left Windows key among them.
        uint8_t side;
    } cases[] = {
        {SC_LSHIFT, VK_LSHIFT}, {SC_RSHIFT, VK_RSHIFT}, {SC_LCTRL, VK_LCONTROL},
        {SC_RCTRL, VK_RCONTROL}, {SC_LALT, VK_LMENU},   {SC_RALT, VK_RMENU},
        {SC_A, 0},              {SC_LGUI, 0},           {SC_UP, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlKeys_Translate(c.scancode, 0, true).side, c.side) << c.scancode;
}

}  // namespace sdl_keys_test
