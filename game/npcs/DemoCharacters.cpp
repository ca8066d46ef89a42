// The language switch, the release notes and the end of the demo: three characters whose
// conversations end outside the dialogue, in save.ini and a restart, in the notes, and in a
// restart once the closing message has been read.
#include "game/npcs/Conversation.h"

namespace game::demo_characters {

constexpr const char* kDemoEndEnglish = "Wow you're really\r\ngood at this game!\\\r\n"
                                        "Unfortunately\r\nthis is the end\r\nof the demo.\\\r\n"
                                        "Thank you very\r\nmuch for playing!\\\r\n"
                                        "restarting game...";
constexpr const char* kDemoEndJapanese = "ここまで これるなんて すごい！\\\r\n"
                                         "たいけんばんは ここまでです\\\r\n"
                                         "プレイしてくれて ありがとう！\\\r\n"
                                         "リセットします...";

// Start-up reads the choice back into `global.languageJp`; only `jp` is written.
void SaveLanguage()
{
    ini_open("save.ini");
    ini_write_real("stats", "jp", self.choice[0] == 0 ? 0 : 1);
    ini_close();
    game_restart();
}

void NotesOrGoodbye()
{
    if (self.choice[0] == 0) {
        scrTextBoxNormal(self.npcDialogue2);
    } else {
        EndConversation();
    }
}

void NotesRead()
{
    EndConversation();
    self.textOver = 0;
    global.interactable = 1;
}

void Restart() { game_restart(); }

constexpr Asker kLanguage{.answered = SaveLanguage};
constexpr Asker kReleaseNotes{.answered = NotesOrGoodbye, .boxClosed = NotesRead};
constexpr Speaker kDemoEnd{.heedsTimeStop = false, .waitsForDelay = false, .opensBox = true, .action = Restart};

void CharacterCreate(const Value& dialogue)
{
    event_inherited();
    image_speed = 0.1;
    self.speaking = 0;
    PlaceCharacter();
    self.npcDialogue = dialogue;
}

GAME_EVENT_INHERITED(langNpc, PreCreate, 0)
GAME_EVENT(langNpc, Create, 0)
{
    CharacterCreate("language select#(game restarts)");
    self.answer[0] = "English";
    self.answer[1] = "ニホンゴ";
    self.choice[0] = -1;
}
GAME_EVENT(langNpc, Step, 0) { AskerStep(kLanguage); }

GAME_EVENT_INHERITED(releaseNotes, PreCreate, 0)
GAME_EVENT(releaseNotes, Create, 0)
{
    CharacterCreate(global.languageJp ? Value("へんこうてん きく?") : Value("hear about changes?"));
    self.answer[0] = "yes";
    self.answer[1] = "no";
    self.npcDialogue2 = releasenoteText();
    self.textOver = 0;
    self.choice[0] = -1;
}
GAME_EVENT(releaseNotes, Step, 0) { AskerStep(kReleaseNotes); }

GAME_EVENT_INHERITED(endOfDemoNpc, PreCreate, 0)
GAME_EVENT(endOfDemoNpc, Create, 0)
{
    CharacterCreate(global.languageJp ? kDemoEndJapanese : kDemoEndEnglish);
    self.textOver = 0;
    self.checkThis = 0;
}
GAME_EVENT(endOfDemoNpc, Alarm, 0) { mask_index = sprite_index; }
GAME_EVENT(endOfDemoNpc, Step, 0) { SpeakerStep(kDemoEnd); }
GAME_EVENT(endOfDemoNpc, Draw, 0) { SpeakerDraw(); }

} // namespace game::demo_characters
