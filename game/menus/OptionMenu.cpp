// OptionMenu, the option menu of the platforms without one of their own: music, touch
// buttons, timer and language; and the option menus' shared settings.
#include "OptionMenus.h"

namespace game::option_menu {

// Create builds the item texts, Step turns a confirm into a setting change or a move to another
// menu, and Draw leaves the picture to the shared panel. The item numbers serve both as cursor
// positions and as slots in pauseMenu, so the two must keep the same order. The second half holds
// the settings that the other option menus use too: a toggle flips its global flag and writes it
// to save.ini, and the calling menu then rebuilds its texts from the flags.
enum Item { kBack, kMusic, kButtons, kTimer, kLanguage };

void ShowValues()
{
    self.pauseMenu[kMusic] = options::MusicText();
    self.pauseMenu[kButtons] = options::TouchButtonsText();
    self.pauseMenu[kTimer] = options::TimerText();
}

GAME_EVENT_INHERITED(OptionMenu, PreCreate, 0)

GAME_EVENT(OptionMenu, Create, 0)
{
    options::CreateItems(kTimer, kLanguage);
    self.pauseMenu[kButtons] = langString("menuButtons");
    self.buttonsText = langString("menuButtons");
    // Comes last, because the texts are put together from the labels and the on and off words set
    // above.
    ShowValues();
}

GAME_EVENT(OptionMenu, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == kBack) {
            options::ConfirmBack();
        } else if (self.cursorAt == kMusic) {
            options::ToggleMusic();
            panel::PlaySound(panel::kConfirmSound);
        } else if (self.cursorAt == kButtons) {
            options::ToggleTouchButtons();
            panel::PlaySound(panel::kConfirmSound);
        } else if (self.cursorAt == kTimer) {
            options::ToggleTimer();
            panel::PlaySound(panel::kConfirmSound);
        } else if (self.cursorAt == kLanguage) {
            instance_create(0, 0, LanguageMenu);
            // The destroyed instance still finishes this event, so the lines below run for it too.
            instance_destroy();
            panel::PlaySound(panel::kConfirmSound);
        }
        ShowValues();
        // A cancel in the same step would open a second pause menu.
        global.padCancel = 0;
    }
    options::CancelOrClose();
}

GAME_EVENT(OptionMenu, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu

namespace game::options {

void BackToPauseMenu()
{
    const Value menu = instance_create(0, 0, objPauseMenu);
    // 5 is kOptions in objPauseMenu's item list and has to follow it. It is set after the
    // creation, because the new menu's Create puts the cursor on item 0.
    of.cursorAt(menu) = 5;
}

void ConfirmBack()
{
    BackToPauseMenu();
    instance_destroy();
    panel::PlaySound(panel::kBackSound);
}

void CreateItems(int32_t timer, int32_t language)
{
    panel::Create();
    self.pauseText = langString("menuOption");
    self.pauseMenu[0] = langString("menuBack");
    self.pauseMenu[1] = langString("menuBGM");
    self.pauseMenu[timer] = langString("menuTimer");
    self.pauseMenu[language] = langString("menuLanguage");
    self.bgmText = langString("menuBGM");
    self.timerText = langString("menuTimer");
    self.onText = langString("menuOn");
    self.offText = langString("menuOff");
    // The last item the cursor can reach, so language must be the highest number. The caller fills
    // the slots in between: the default menu passes 3 and 4 and adds slot 2 itself.
    self.maxMenu = language;
}

Value Labelled(const Value& label, const Value& word) { return label + ": " + word; }

Value MusicText() { return Labelled(self.bgmText, global.noBgm ? self.offText : self.onText); }

Value TimerText() { return Labelled(self.timerText, global.showTimer ? self.onText : self.offText); }

Value TouchButtonsText() { return Labelled(self.buttonsText, global.touchButtonShow ? self.onText : self.offText); }

Value LowSpecText() { return Labelled(self.lowSpecText, global.lowSpec ? self.onText : self.offText); }

void SaveReal(const char* section, const char* key, const Value& value)
{
    // Opened for this one write only: GameMaker holds a single ini file open at a time and writes
    // it out on closing.
    ini_open("save.ini");
    ini_write_real(section, key, value);
    ini_close();
}

void ToggleMusic()
{
    global.noBgm = global.noBgm * -1;
    if (global.noBgm == 1) {
        audio_stop_sound(global.bgm);
    } else if (global.area != 5 || global.fightStarted) {
        audio_play_sound(global.bgm, 100, true);
        // The pause menu's audio_resume_all sets it going when play resumes.
        audio_pause_sound(global.bgm);
    }
    SaveReal("stats", "nobgm", global.noBgm);
}

void ToggleTimer()
{
    global.showTimer = global.showTimer * -1;
    SaveReal("option", "showtimer", global.showTimer);
}

void ToggleLowSpec()
{
    global.lowSpec = global.lowSpec * -1;
    SaveReal("option", "lowSpec", global.lowSpec);
}

void ToggleTouchButtons()
{
    global.touchButtonShow = global.touchButtonShow * -1;
    surfaceClear(global.surfacePause);
    SaveReal("option", "touchShow", global.touchButtonShow);
}

void CancelOrClose()
{
    if (global.padCancel) {
        BackToPauseMenu();
        instance_destroy();
    }
    panel::CloseWhenUnpaused();
}

} // namespace game::options
