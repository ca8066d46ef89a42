// The ending's credits: after a wait they scroll up over the view by real time, nine
// presses of the jump button skip them; at their end they hand the camera its closing pan,
// and once that is done, after two distant meows, the level builder builds the bottom pit
// with the cat.
#include "game/npcs/EndingCamera.h"

namespace game::credit {

constexpr int32_t kMeowSound = 347, kSkippedSound = 199;

// The scroll's end: the text gone above the view.
Value ScrollEnd() { return -(self.creditHeight + 160); }

// Sixtieths of a second since the last step.
Value StepTime() { return delta_time * 60 / 1000000; }

void TellCameraCreditsEnded() { WITH(parentCamera) self.endingCamera = 2; }

// The skip prompt, spelt out a letter a press.
const char* SkipText(int32_t presses)
{
    static constexpr const char* kTexts[] = {"", "s", "sk", "ski", "skip", "Skip", "SKip", "SKIp", "SKIP"};
    return presses >= 1 && presses <= 8 ? kTexts[presses] : "";
}

void DistantMeow(double gain, double pitch)
{
    self.distantMeow = soundPlayOL(kMeowSound, 80, 0, 1, "UI");
    audio_sound_gain(self.distantMeow, gain, 0);
    audio_sound_pitch(self.distantMeow, pitch);
}

GAME_EVENT_INHERITED(Credit, PreCreate, 0)

// The text's height is measured as drawn, so that the end offset takes it out of the view
// whatever the font.
GAME_EVENT(Credit, Create, 0)
{
    self.creditText = scrCreditText();
    self.textLength = string_length(self.creditText);
    self.inputTextAt = 0;
    self.actualText = "";
    while (self.inputTextAt < self.textLength) {
        self.nexttxt = string_char_at(self.creditText, self.inputTextAt + 1);
        self.inputTextAt += 1;
        if (self.nexttxt == global.newline) {
            self.inputTextAt += 1;
            self.actualText += "#";
        } else {
            self.actualText += self.nexttxt;
        }
    }
    self.creditHeight = string_height(string_hash_to_newline(self.actualText));
    self.scrolly = -150;
    self.scrollAlarm = 456;
    self.startScroll = 0;
    self.stopScroll = 0;
    self.finalScroll = 0;
    self.skipInput = 0;
    self.showSkipText = 0;
    self.meowCount = 0;
    x = room_width / 2;
}

GAME_EVENT(Credit, Step, 0)
{
    const Value dt = StepTime();
    if (self.scrollAlarm > 0 || !self.startScroll) {
        self.scrollAlarm -= dt;
        if (self.scrollAlarm <= 0) self.startScroll = 1;
    }
    if (self.scrolly > ScrollEnd() && global.dUp) {
        self.skipInput += 1;
        self.showSkipText = 1;
        alarm[4] = 60;
        if (self.skipInput >= 9) {
            self.stopScroll = 1;
            TellCameraCreditsEnded();
            self.scrolly = ScrollEnd();
            self.meowCount = 5;
            if (audio_is_playing(kSkippedSound)) audio_stop_sound(kSkippedSound);
        }
    }
    if (self.scrolly > ScrollEnd()) {
        if (self.startScroll) self.scrolly -= 0.6 * dt;
    } else if (!self.stopScroll) {
        self.stopScroll = 1;
        TellCameraCreditsEnded();
    }
    if (self.finalScroll == 0 && EndingCameraState() == 3) {
        self.finalScroll = 1;
        alarm[0] = 60;
    }
    if (self.finalScroll == 2) {
        self.scrolly -= 0.6 * dt;
        if (self.scrolly < ScrollEnd()) {
            self.finalScroll = 3;
            alarm[3] = 270;
        }
    }
}

GAME_EVENT(Credit, Alarm, 0) { self.finalScroll = 2; }

// Two meows, then the pit; after a skip (`meowCount` 5) the pit at once.
GAME_EVENT(Credit, Alarm, 3)
{
    self.meowCount += 1;
    if (self.meowCount == 1) {
        DistantMeow(0.3, 0.85);
        alarm[3] = 210;
    } else if (self.meowCount == 2) {
        DistantMeow(0.6, 0.9);
        alarm[3] = 180;
    } else {
        WITH(objBuilder) scrBossPatPit();
        instance_destroy();
    }
}

GAME_EVENT(Credit, Alarm, 4) { self.showSkipText = 0; }

GAME_EVENT(Credit, Draw, 0)
{
    self.credity = __view_get(1, 0) + 284 + round(self.scrolly);
    self.creditx = __view_get(0, 0) + 80;
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    if (self.finalScroll != 3) scrDrawBorderTextBlack(self.creditx, self.credity, self.actualText);
    self.skipText = SkipText(self.skipInput.Get().Int());
    draw_set_halign(fa_left);
    if (self.showSkipText) {
        scrDrawBorderTextBlack(__view_get(0, 0) + 8, __view_get(1, 0) + __view_get(3, 0) - 21, self.skipText);
    }
}

} // namespace game::credit
