// How the talking characters talk: the player near, both turned to face each other, the
// player's input off while the character speaks, and the boxes' hand-shakes: the text box
// sets the speaker's `textOver` when it closes, the choice box writes the answer into its
// `choice`[0], which stays -1 while none is pending.
#pragma once

#include "GameNames.h"

namespace game {

// On the character's spot, with the player in a state to interact.
inline bool PlayerNear() { return place_meeting(self.xx, self.yy, objPlayer_n) && global.interactable; }

// 1 while the player stands at or left of the character, else -1.
inline Value TowardsPlayer() { return global.plx <= self.xx ? 1 : -1; }

inline void FaceThePlayer() { image_xscale = TowardsPlayer(); }

inline void StartConversation()
{
    self.speaking = 1;
    global.noControl = 1;
    of.image_xscale(objPlayer_n) = TowardsPlayer();
}

inline void EndConversation()
{
    self.speaking = 0;
    global.noControl = 0;
}

inline void PlaceCharacter()
{
    self.xx = x;
    self.yy = y;
}

// A character that speaks through the text box, or (without a box) ends its conversation,
// and runs its action, in the step after the press.
struct Speaker {
    bool heedsTimeStop;
    bool waitsForDelay; // the press counts only while `speakDelay` is 0
    bool opensBox;
    void (*action)() = nullptr; // at the end of the conversation
};

inline void SpeakerStep(const Speaker& speaker)
{
    if (speaker.heedsTimeStop) {
        if (!TimeStopBound()) {
            image_speed = 0;
            return;
        }
        image_speed = self.imgSp;
    }
    FaceThePlayer();
    if (self.speaking == 1) {
        if (self.textOver == 1) {
            EndConversation();
            self.textOver = 0;
            if (speaker.action) speaker.action();
        }
    } else if (PlayerNear() && (!speaker.waitsForDelay || self.speakDelay == 0) && global.dUp) {
        StartConversation();
        if (speaker.opensBox) {
            scrTextBoxNormal(self.npcDialogue);
        } else {
            self.textOver = 1;
        }
    }
    event_inherited();
}

// A character that asks through the choice box and acts on the answer; `boxClosed` runs
// when a text box it opened after the answer has closed.
struct Asker {
    void (*beforeAsking)() = nullptr;
    void (*answered)() = nullptr; // with the answer in `choice`[0], set back to -1 after
    void (*boxClosed)() = nullptr;
};

inline void AskerStep(const Asker& asker)
{
    event_inherited();
    FaceThePlayer();
    if (self.speaking == 0 && PlayerNear() && global.dUp) {
        if (asker.beforeAsking) asker.beforeAsking();
        StartConversation();
        scrTextBoxChoice(self.npcDialogue, self.answer[0], self.answer[1], 0, 0);
    }
    if (self.speaking != 1) return;
    if (self.choice[0] != -1) {
        asker.answered();
        self.choice[0] = -1;
    } else if (asker.boxClosed && self.textOver == 1) {
        asker.boxClosed();
    }
}

// The speaker's own sprite, then the parent's drawing, which draws it again under the hint.
inline void SpeakerDraw()
{
    draw_self();
    event_inherited();
}

} // namespace game
