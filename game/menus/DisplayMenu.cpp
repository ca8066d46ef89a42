// DisplayMenu, the desktop display menu: the border picture, the window scale, full
// screen, the layout and rotation and vertical sync, each requested and saved at once.
#include "MenuPanel.h"

namespace game::display_menu {

enum Item { kBack, kBorder, kScale, kFullScreen, kLayout, kVsync };

// Opens and closes the save file on each call, so a setting is on disk as soon as ini_close
// returns. It must not be called while another ini file is open.
void SaveReal(const char* key, const Value& value)
{
    ini_open("save.ini");
    ini_write_real("option", key, value);
    ini_close();
}

// Full screen shows a dash in place of the scale, so this label has to be rebuilt whenever full
// screen is switched, not only when the scale changes.
void ShowScale()
{
    self.pauseMenu[kScale] = self.scaleText + (window_get_fullscreen() ? Value("-") : string(global.pcDispScale));
}
void ShowFullScreen()
{
    self.pauseMenu[kFullScreen] = self.fullscreenText + ": " + (window_get_fullscreen() ? self.onText : self.offText);
}
void ShowBorder() { self.pauseMenu[kBorder] = self.borderText + string(global.pcbgNum); }
void ShowLayout() { self.pauseMenu[kLayout] = self.tateText + ": " + string(global.tateRotation); }
void ShowVsync() { self.pauseMenu[kVsync] = Value("VSYNC: ") + (global.pcVsync ? self.onText : self.offText); }

// Centred as a window of the vertical layout would be, whatever the layout.
void CentreAsVertical()
{
    // At scale 2 on a 1920 by 1080 display this gives x = 960 - 160 = 800 and y = 540 - 284 = 256.
    window_set_position(display_get_width() / 2 - 160 * global.pcDispScale / 2,
                        display_get_height() / 2 - 284 * global.pcDispScale / 2);
}

void NextScale()
{
    if (!window_get_fullscreen()) {
        global.pcDispScale += 0.5;
        // The scale runs 1, 1.5, 2 and so on to 3.5; the next step reaches 4 and starts again at
        // 1.
        if (global.pcDispScale >= 4) global.pcDispScale = 1;
        double width = 284, height = 160;
        // These sizes have to agree with kLayouts in NextLayout. Rotations 2 and 3 store -1 in
        // disp4x3, which must test as false here for them to keep 284 by 160.
        if (global.disp4x3) {
            width = 380;
            height = 284;
        } else if (global.tateRotation == 1) {
            width = 160;
            height = 284;
        }
        global.windowWidth = width * global.pcDispScale;
        global.windowHeight = height * global.pcDispScale;
        window_set_size(global.windowWidth, global.windowHeight);
        window_set_position(display_get_width() / 2 - global.windowWidth / 2,
                            display_get_height() / 2 - global.windowHeight / 2);
        ShowScale();
    }
    // Runs in full screen too, where it writes back the unchanged scale.
    SaveReal("pcDispScale", global.pcDispScale);
}

void NextLayout()
{
    global.tateRotation += 1;
    if (global.tateRotation > 3) global.tateRotation = 0;
    struct Layout {
        double disp4x3, width, height;
    };
    // Indexed by rotation, with sizes at scale 1. Rotation 1 at scale 2, for example, gives a
    // window of 320 by 568.
    constexpr Layout kLayouts[] = {{1, 380, 284}, {0, 160, 284}, {-1, 284, 160}, {-1, 284, 160}};
    for (int32_t rotation = 0; rotation < 4; rotation++) {
        if (global.tateRotation != rotation) continue;
        global.disp4x3 = kLayouts[rotation].disp4x3;
        global.windowWidth = kLayouts[rotation].width * global.pcDispScale;
        global.windowHeight = kLayouts[rotation].height * global.pcDispScale;
    }
    ShowLayout();
    // The size was computed in the loop above from the new rotation, so the window must not be
    // resized before it.
    window_set_size(global.windowWidth, global.windowHeight);
    CentreAsVertical();
    // The controller centres the window in the next step, once the new size is in.
    of.alarm(objControlerN)[8] = 2;
    SaveReal("taterotation", global.tateRotation);
}

void BackToOptionMenu()
{
    const Value menu = instance_create(0, 0, OptionMenuPC);
    of.cursorAt(menu) = 4;
    instance_destroy();
    panel::PlaySound(panel::kBackSound);
}

GAME_EVENT(DisplayMenu, Create, 0)
{
    panel::Create();
    self.pauseText = langString("menuDisplay");
    self.pauseMenu[kBack] = langString("menuBack");
    self.borderText = langString("menuBorder") + ": ";
    self.fullscreenText = langString("menuFullScreen");
    self.tateText = langString("menuTate");
    self.scaleText = langString("menuScale") + " x";
    self.onText = langString("menuOn");
    self.offText = langString("menuOff");
    // The Show functions join the labels loaded above with the current settings, so they have to
    // come after them.
    ShowBorder();
    ShowScale();
    ShowFullScreen();
    ShowLayout();
    ShowVsync();
    self.maxMenu = kVsync;
}

GAME_EVENT(DisplayMenu, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        // The else covers the sound alone. After Back the tests below still run on the destroyed
        // menu, but cursorAt is still kBack and none of them matches.
        if (self.cursorAt == kBack) BackToOptionMenu();
        else panel::PlaySound(panel::kConfirmSound);
        if (self.cursorAt == kBorder) {
            global.pcbgNum += 1;
            // pcbgMax is itself a valid number: with a maximum of 3 the border goes 0, 1, 2, 3 and
            // back to 0.
            if (global.pcbgNum > global.pcbgMax) global.pcbgNum = 0;
            ShowBorder();
            SaveReal("pcbgNum", global.pcbgNum);
        }
        if (self.cursorAt == kScale) NextScale();
        if (self.cursorAt == kFullScreen) {
            window_set_fullscreen(!window_get_fullscreen());
            CentreAsVertical();
            // Both labels and the saved value ask the window for its state, so they follow the
            // switch and not precede it.
            ShowFullScreen();
            ShowScale();
            SaveReal("fullscreenSet", window_get_fullscreen());
        }
        if (self.cursorAt == kLayout) NextLayout();
        if (self.cursorAt == kVsync) {
            // The setting flips by its sign, between 1 and -1, so it has to be nonzero to change.
            global.pcVsync = global.pcVsync * -1;
            SaveReal("vsync", global.pcVsync);
            display_reset(0, global.pcVsync);
            ShowVsync();
            window_set_size(global.windowWidth, global.windowHeight);
            CentreAsVertical();
        }
        // A cancel in the same step would open a second option menu.
        global.padCancel = 0;
    }
    if (global.padCancel) BackToOptionMenu();
    panel::CloseWhenUnpaused();
}

GAME_EVENT(DisplayMenu, Draw, 0) { panel::Draw(8); }

} // namespace game::display_menu
