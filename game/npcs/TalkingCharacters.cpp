// The characters the player talks to by standing on them and pressing jump: five that speak
// (two of them only act: the palette switch and the ambience switch) and two that ask, the
// HP offer and the teleporter.
#include "game/npcs/Conversation.h"

namespace game::talking_characters {

// Each character's Create event fills the instance variables that the shared step functions read,
// and its Step event hands SpeakerStep or AskerStep a constant record saying how the talk runs.
// The functions named in those records are called back from there: a speaker's action after its
// conversation has ended, an asker's `answered` while it is still open, so that one must end it or
// ask again.
const char* const kAmbienceLabels[] = {"many#sounds", "constant#scary#sounds", "unplugged",
                                       "randomizing#between#3 tracks"};
constexpr const char* kToggleText = "TEXT\\TEXT TEXT?\\TEXT TEXT TEXT!\\YES it's working";

// The ambience modes exist only on the surface's menu room.
void NextAmbience()
{
    if (room != rmMenu) return;
    global.globalAmbience += 1;
    // Wraps after the last label: from 3 the step gives 4, which becomes 0 and shows
    // "many#sounds".
    if (global.globalAmbience > 3) global.globalAmbience = 0;
    const int32_t mode = Value(global.globalAmbience).Int();
    self.amtxt = Value("amb:#") + (mode >= 0 && mode <= 3 ? kAmbienceLabels[mode] : "");
    scrRisingText(global.plx, global.ply, self.amtxt);
}

void SwitchPalette() { scrShaderToggle(); }

constexpr Speaker kTalker{.heedsTimeStop = true, .waitsForDelay = true, .opensBox = true};
// Never goes through the branch that reads `imgSp`, which is why its Create can leave that unset.
constexpr Speaker kPolygonTalker{.heedsTimeStop = false, .waitsForDelay = true, .opensBox = true};
// With no box to wait for, the press sets `textOver` itself; the next step that time is not
// stopped ends the conversation and calls the action.
constexpr Speaker kPaletteSwitch{
    .heedsTimeStop = true, .waitsForDelay = true, .opensBox = false, .action = SwitchPalette};
constexpr Speaker kAmbienceSwitch{
    .heedsTimeStop = true, .waitsForDelay = true, .opensBox = false, .action = NextAmbience};

void SpeakerCreate(const Value& dialogue, bool animated = true)
{
    event_inherited();
    image_speed = 0.1;
    // SpeakerStep sets `image_speed` to 0 while time is stopped and restores it from here, so the
    // two speeds must match.
    if (animated) self.imgSp = 0.1;
    PlaceCharacter();
    self.speaking = 0;
    self.npcDialogue = dialogue;
    self.speakDelay = 0;
}

void AskerCreate(double imageSpeed, const char* yes, const char* no)
{
    event_inherited();
    image_speed = imageSpeed;
    PlaceCharacter();
    self.speaking = 0;
    self.answer[0] = yes;
    self.answer[1] = no;
}

// The offer goes on for as long as the player takes it, without a cap.
void OfferHp()
{
    // The index of the answer: 0 is the first one, "gimme" or "yeah".
    if (self.choice[0] == 0) {
        global.playerHp += 1;
        // The conversation stays open and the controls off. AskerStep sets `choice`[0] back to -1
        // on return, so the new box's answer is awaited like the first.
        scrTextBoxChoice("more?", "gimme", "no", 0, 0);
    } else {
        EndConversation();
    }
}

// Runs again before each question, so the text names the current `teleportTo`: 2 gives "teleport
// to area 2?".
void AskTeleport() { self.npcDialogue = Value("(debug purposes)#teleport to area ") + string(self.teleportTo) + "?"; }

void Teleport()
{
    // Either answer gives the controls back, and before the level change is asked for.
    EndConversation();
    if (self.choice[0] == 0) scrNextLevel(self.teleportTo);
}

constexpr Asker kHpOffer{.answered = OfferHp};
constexpr Asker kTeleporter{.beforeAsking = AskTeleport, .answered = Teleport};

GAME_EVENT_INHERITED(npcTest, PreCreate, 0)
GAME_EVENT(npcTest, Create, 0)
{
    if (global.languageJp) {
        SpeakerCreate("プレイヤーがじゃぶじゃぶ#カキンしたくなるような#"
                      "シャコウシンをあおりまくる#せつめいぶんしょう");
    } else {
        SpeakerCreate("pretty boring in#here");
    }
}
// PlayerNear tests overlap with this mask, so it sets where a press counts.
GAME_EVENT(npcTest, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(npcTest, Step, 0) { SpeakerStep(kTalker); }
GAME_EVENT(npcTest, Draw, 0) { SpeakerDraw(); }

GAME_EVENT_INHERITED(Tomato, PreCreate, 0)
GAME_EVENT(Tomato, Create, 0) { SpeakerCreate(global.languageJp ? Value("トマト") : Value("tomato")); }
GAME_EVENT(Tomato, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(Tomato, Step, 0) { SpeakerStep(kTalker); }
GAME_EVENT(Tomato, Draw, 0) { SpeakerDraw(); }

GAME_EVENT_INHERITED(shaderToggler, PreCreate, 0)
GAME_EVENT(shaderToggler, Create, 0) { SpeakerCreate(kToggleText); }
GAME_EVENT(shaderToggler, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(shaderToggler, Step, 0) { SpeakerStep(kPaletteSwitch); }
GAME_EVENT(shaderToggler, Draw, 0) { SpeakerDraw(); }

GAME_EVENT_INHERITED(ambToggler, PreCreate, 0)
GAME_EVENT(ambToggler, Create, 0) { SpeakerCreate(kToggleText); }
GAME_EVENT(ambToggler, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(ambToggler, Step, 0) { SpeakerStep(kAmbienceSwitch); }
GAME_EVENT(ambToggler, Draw, 0) { SpeakerDraw(); }

GAME_EVENT_INHERITED(polygonBuildNpc, PreCreate, 0)
GAME_EVENT(polygonBuildNpc, Create, 0)
{
    SpeakerCreate("Wow you're very#good at this#game!\\This is pretty#much the end#of content.\\"
                  "Thank you for#playing!#:)",
                  false);
}
GAME_EVENT(polygonBuildNpc, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(polygonBuildNpc, Step, 0) { SpeakerStep(kPolygonTalker); }
GAME_EVENT(polygonBuildNpc, Draw, 0) { SpeakerDraw(); }

GAME_EVENT_INHERITED(npcChoiceTest, PreCreate, 0)
GAME_EVENT(npcChoiceTest, Create, 0)
{
    AskerCreate(0.1, "yeah", "nope");
    self.npcDialogue = "want hp?";
}
GAME_EVENT(npcChoiceTest, Step, 0) { AskerStep(kHpOffer); }

GAME_EVENT_INHERITED(Teleporter, PreCreate, 0)
GAME_EVENT(Teleporter, Create, 0)
{
    AskerCreate(0.2, "yes!", "nope");
    // Must come before AskTeleport, which builds the question from it.
    self.teleportTo = 2;
    AskTeleport();
}
GAME_EVENT(Teleporter, Step, 0) { AskerStep(kTeleporter); }

} // namespace game::talking_characters
