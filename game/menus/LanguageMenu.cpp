// LanguageMenu, the language menu: each language listed under its own name in its own
// script; a choice is in force and saved at once, and the menu closes into a fresh option
// menu of the platform, on its language item.
#include "MenuPanel.h"

namespace game::language_menu {

struct Language {
    const char* label;
    const char* code;
};
constexpr Language kLanguages[] = {
    {"ENGLISH", "english"},     {"にほんご", "japanese"}, {"FRANÇAIS", "french"},
    {"DEUTSCH", "german"},      {"ITALIANO", "italian"}, {"ESPAÑOL", "spanish"},
    {"TÜRKÇE", "turkish"},      {"PORTUGUÊS", "portuguese"}, {"РУССКИЙ", "russian"},
};

void CloseIntoOptionMenu()
{
    self.myReturningMenu = instance_create(0, 0, self.returningMenu);
    of.cursorAt(self.myReturningMenu) = self.returningCursor;
    instance_destroy();
}

GAME_EVENT_INHERITED(LanguageMenu, PreCreate, 0)

GAME_EVENT(LanguageMenu, Create, 0)
{
    panel::Create();
    self.pauseText = langString("menuLanguage");
    self.pauseMenu[0] = langString("menuBack");
    for (int32_t i = 0; i < 9; i++) self.pauseMenu[i + 1] = kLanguages[i].label;
    self.maxMenu = 9;
    self.returningMenu = OptionMenu;
    self.returningCursor = 4;
    if (global.isTablet) {
        self.returningMenu = OptionMenuIpad;
        self.returningCursor = 5;
    }
    if (global.isAndroid) {
        self.returningMenu = OptionMenuAndroid;
        self.returningCursor = 5;
    } else if (global.isPC) {
        self.returningMenu = OptionMenuPC;
        self.returningCursor = 5;
    }
}

GAME_EVENT(LanguageMenu, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == 0) {
            panel::PlaySound(panel::kBackSound);
        } else {
            global.globalLanguage = kLanguages[Value(self.cursorAt).Int() - 1].code;
            ini_open("save.ini");
            ini_write_string("option", "globalLanguage", global.globalLanguage);
            ini_close();
            panel::PlaySound(panel::kConfirmSound);
        }
        CloseIntoOptionMenu();
        // A cancel in the same step would open a second option menu.
        global.padCancel = 0;
    }
    if (global.padCancel) {
        panel::PlaySound(panel::kBackSound);
        CloseIntoOptionMenu();
    }
    panel::CloseWhenUnpaused();
}

GAME_EVENT(LanguageMenu, Draw, 0) { panel::Draw(); }

} // namespace game::language_menu
