// The text box and the choice box typing, turning pages and answering; the hint above a
// character; and the characters' conversations, run frame by frame with a still player
// standing on them, the presses set for each step.
#include "game/ScriptWatch.h"
#include "game/items/ItemsFixture.h"
#include "game/player/DrawTrace.h"

#include "Files/IO/Win32/SaveArea.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace game;

WATCH_GAME_SCRIPT(scrShaderToggle);
extern std::vector<WatchedText> g_scrDrawBorderTextBlackTexts;

namespace dialogue_test {

constexpr double kFloor = 208, kPlayerX = 40, kPlayerY = 200;
// A character in the tile of the player standing at (40, 200).
constexpr double kCellX = 40, kCellY = 200;

struct Keys {
    bool up = false, left = false, right = false;
};

class DialogueTest : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        Quiet();
        global.interactable = 0;
        global.globalAmbience = 0;
        Press({});
        g_scrShaderToggleCalls.clear();
    }
    // The controller reads the controls each step; the tests set the presses instead. A
    // plain instance is the scripts' caller in its place. The start-up room stays.
    void Quiet()
    {
        WITH(objControlerN) instance_destroy();
        WITH(objInitRm) instance_destroy();
        caller = Instance_FindById(instance_create(0, 0, TestObjects::Get().mover).Int());
        kit::g_Self = caller;
        Floor(0, 160, kFloor);
        global.noControl = 0;
    }
    void TearDown() override
    {
        ExpectNoError();
        ItemsTest::TearDown();
    }

    // One step with these presses, let go after it.
    void Press(const Keys& keys)
    {
        global.dUp = keys.up;
        global.dLeftPressed = keys.left;
        global.dRightPressed = keys.right;
        Step();
        global.dUp = global.dLeftPressed = global.dRightPressed = 0;
    }
    void Confirm() { Press({.up = true}); }

    // The box `speaker` opens with the script run as the speaker.
    Value Open(const Value& speaker, const std::function<void()>& script)
    {
        kit::g_Self = Instance_FindById(speaker.Int());
        script();
        const Value box = of.myTextBox(speaker);
        kit::g_Self = caller;
        return box;
    }
    Value OpenText(const Value& speaker, const char* text)
    {
        return Open(speaker, [&] { scrTextBoxNormal(text); });
    }
    Value Speaker() const { return instance_create(0, 0, TestObjects::Get().mover); }

    // Steps until the page is complete, at most 100.
    void TypePage(const Value& box)
    {
        for (int i = 0; i < 100 && Exists(box) && RealOf(of.nextPageOk(box)) != 1; i++) Step();
    }
    // Each page as shown once typed, a press after each, until the box closes.
    std::vector<std::string> ReadAll(const Value& box)
    {
        std::vector<std::string> pages;
        for (int i = 0; i < 20 && Exists(box); i++) {
            TypePage(box);
            pages.push_back(Shown(box));
            Confirm();
        }
        return pages;
    }
    static std::string Shown(const Value& box) { return TextOf(of.drawText(box)); }

    // The still player standing on the floor at (40, 200), and a character of `object` in its
    // cell.
    Value Character(int32_t object, double playerX = kPlayerX)
    {
        Player(playerX, kPlayerY);
        const Value npc = instance_create(kCellX, kCellY, object);
        Step();
        return npc;
    }
    static Value Box(int32_t object)
    {
        const std::vector<Value> boxes = Instances(object);
        return boxes.empty() ? Value(-4) : boxes[0];
    }
    static std::vector<Value> Instances(int32_t object)
    {
        std::vector<Value> ids;
        for (Value id : InstancesOf(object)) ids.push_back(id);
        return ids;
    }
    // Confirms the answer at `cursor` of the open choice box once its answers show.
    void Answer(double cursor)
    {
        const Value box = Box(TextBoxChoice);
        for (int i = 0; i < 100 && RealOf(of.showChoice(box)) != 1; i++) Step();
        if (cursor == 1) Press({.right = true});
        Confirm();
    }
};

// Each text's pages as they show; the last press tells the speaker.
TEST_F(DialogueTest, TheTextBoxPagesFollowItsPageRule)
{
    const struct {
        const char* text;
        std::vector<std::string> pages;
    } cases[] = {
        {"abc\\\r\ndef", {"abc", "def"}},
        {"ab\\defg", {"ab", "fg"}},
        {"ab\\cd", {"ab", ""}},
        {"ab\r\ncd", {"ab#cd"}},
        {"", {""}},
        {"abc\\", {"abc", ""}},
        {"a#b", {"a#b"}},
    };
    for (const auto& c : cases) {
        const Value speaker = Speaker();
        const Value box = OpenText(speaker, c.text);
        EXPECT_EQ(ReadAll(box), c.pages) << c.text;
        EXPECT_FALSE(Exists(box)) << c.text;
        EXPECT_EQ(RealOf(of.textOver(speaker)), 1) << c.text;
    }
}

// One character a step; a press while typing shows the page whole and only a later press
// turns it.
TEST_F(DialogueTest, TheTextBoxTypesOneCharacterAStepAndAPressCompletesThePage)
{
    const Value box = OpenText(Speaker(), "abcdefghijklmnopqrst\\uv");
    Step(19);
    EXPECT_EQ(Shown(box), "abcdefghijklmnopqrs");
    Step();
    EXPECT_EQ(Shown(box), "abcdefghijklmnopqrst");
    EXPECT_EQ(RealOf(of.nextPageOk(box)), 0);
    Step();
    EXPECT_EQ(RealOf(of.nextPageOk(box)), 1);

    const Value second = OpenText(Speaker(), "abcdef\\\r\ngh");
    Step(2);
    Confirm();
    EXPECT_EQ(Shown(second), "abcdef");
    EXPECT_EQ(RealOf(of.nextPageOk(second)), 0);
    Step();
    EXPECT_EQ(RealOf(of.nextPageOk(second)), 1);
    Confirm();
    EXPECT_EQ(Shown(second), "");
    Step(2);
    EXPECT_EQ(Shown(second), "gh");
}

// With nobody to tell, or a speaker gone before the end, the box closes all the same.
TEST_F(DialogueTest, ABoxWithoutItsSpeakerClosesQuietly)
{
    const Value nobody = OpenText(Speaker(), "ab");
    of.returnToSender(nobody) = -1;
    EXPECT_EQ(ReadAll(nobody), std::vector<std::string>{"ab"});
    EXPECT_FALSE(Exists(nobody));

    const Value gone = Speaker();
    const Value box = OpenText(gone, "ab\\\r\ncd");
    instance_destroy(gone);
    EXPECT_EQ(ReadAll(box), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_FALSE(Exists(box));

    const Value asker = Speaker();
    const Value choice = Open(asker, [] { scrTextBoxChoice("q", "a", "b", 0, 0); });
    instance_destroy(asker);
    Step(2);
    Confirm();
    EXPECT_FALSE(Exists(choice));
}

// The answers show in the step the last character is typed; the press that completes a page
// selects nothing; right and left in one step end on the left; after "\" the next character
// starts page 2.
TEST_F(DialogueTest, TheChoiceBoxShowsItsAnswersOnceTheQuestionIsRead)
{
    const Value speaker = Speaker();
    Value box = Open(speaker, [] { scrTextBoxChoice("ab?", "yes", "no", 0, 0); });
    Step(2);
    EXPECT_EQ(RealOf(of.showChoice(box)), 0);
    Step();
    EXPECT_EQ(RealOf(of.showChoice(box)), 1) << "without a press";
    Press({.right = true});
    EXPECT_EQ(RealOf(of.cursorAt(box)), 1);
    Press({.right = true});
    EXPECT_EQ(RealOf(of.cursorAt(box)), 1);
    Press({.left = true, .right = true});
    EXPECT_EQ(RealOf(of.cursorAt(box)), 0);
    Press({.left = true});
    EXPECT_EQ(RealOf(of.cursorAt(box)), 0);
    Confirm();
    EXPECT_FALSE(Exists(box));
    EXPECT_EQ(ElementOf(of.choice(speaker), 0), 0) << "the left answer";

    const Value other = Speaker();
    box = Open(speaker, [&] { scrTextBoxChoice("ab\\cd", "yes", "no", 0, other); });
    Step(2);
    EXPECT_EQ(Shown(box), "ab");
    Step();
    Confirm();
    Step(2);
    EXPECT_EQ(Shown(box), "cd");
    EXPECT_EQ(RealOf(of.showChoice(box)), 1);
    Press({.right = true});
    Confirm();
    EXPECT_EQ(ElementOf(of.choice(other), 0), 1) << "the speaker given";

    box = Open(speaker, [] { scrTextBoxChoice("abcd", "yes", "no", 0, 0); });
    of.choice(speaker)[0] = -1;
    Step();
    Confirm();
    EXPECT_EQ(Shown(box), "abcd");
    EXPECT_EQ(RealOf(of.showChoice(box)), 1);
    EXPECT_EQ(ElementOf(of.choice(speaker), 0), -1) << "the completing press answers nothing";
    EXPECT_TRUE(Exists(box));
}

// The box's frame and text 58 pixels below the view's top; the answers and the cursor.
TEST_F(DialogueTest, TheChoiceBoxDrawsItsAnswersAndCursor)
{
    StartDrawTrace();
    const Value box = Open(Speaker(), [] { scrTextBoxChoice("q#r", "one", "two", 0, 0); });
    Step(3);
    Press({.right = true});
    const double left = RealOf(__view_get(0, 0)), top = RealOf(__view_get(1, 0)) + 58;
    std::vector<TracedCall> calls = TracedBy(box.Int());
    std::vector<TracedCall> frames = Named(calls, "draw_sprite");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().args, (std::vector<double>{705, 0, left, top}));
    const std::vector<TracedCall> drawn = Named(calls, "draw_text");
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(drawn[drawn.size() - 4].args[1], top + 6);
    EXPECT_EQ(drawn[drawn.size() - 4].text, "q\r\nr");
    EXPECT_EQ(drawn[drawn.size() - 3].args[0], left + 16);
    EXPECT_EQ(drawn[drawn.size() - 2].args[0], left + 96);
    EXPECT_EQ(drawn.back().args[0], left + 88);
    EXPECT_EQ(drawn.back().text, ">");
}

// Away the hint bobs between frames 1 and 2; stepped on it shows 3 at once, 4 from the fourth
// step, 5 from the seventh; not interactable counts as away; in a conversation it is hidden.
TEST_F(DialogueTest, TheHintBobsAwayAndSwellsOnIt)
{
    const Value npc = instance_create(kCellX, kCellY, npcTest);
    StartDrawTrace();
    const auto frames = [&](int steps) {
        draw_trace::g_calls.clear();
        Step(steps);
        std::vector<double> shown;
        for (const TracedCall& call : Named(TracedBy(npc.Int()), "draw_sprite"))
            if (call.args[0] == 706) shown.push_back(call.args[1]);
        return shown;
    };
    std::vector<double> away = frames(40);
    ASSERT_EQ(away.size(), 40u);
    std::vector<double> runs = {1};
    std::vector<int> lengths = {0};
    for (double frame : away) {
        if (frame != runs.back()) runs.push_back(frame), lengths.push_back(0);
        lengths.back()++;
    }
    EXPECT_EQ(runs, (std::vector<double>{1, 2, 1, 2, 1}));
    for (size_t i = 1; i + 1 < lengths.size(); i++) EXPECT_NEAR(lengths[i], 10, 1) << i;

    Player(kPlayerX, kPlayerY);
    EXPECT_EQ(frames(12), (std::vector<double>{3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5}));
    WITH(objPlayer_n) instance_destroy();
    EXPECT_EQ(frames(1), std::vector<double>{2}) << "back under 2 at once";

    of.interactOk(npc) = 0;
    Player(kPlayerX, kPlayerY);
    for (double frame : frames(12)) EXPECT_LE(frame, 2) << "not interactable";

    of.speaking(npc) = 1;
    EXPECT_TRUE(frames(3).empty());
}

// The shop's sign shows the hint at its own position, as the characters do.
TEST_F(DialogueTest, TheShopSignsHintStandsAtTheSign)
{
    const Value sign = instance_create(kCellX, kCellY, shopSign);
    Player(kPlayerX, kPlayerY);
    StartDrawTrace();
    Step(4);
    const std::vector<TracedCall> hints = Named(TracedBy(sign.Int()), "draw_sprite");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back().args, (std::vector<double>{706, 4, kCellX, kCellY - 20}));
}

// A press on the character opens its text; it and the player face each other and the player
// is held until the box closes. The press without the right to interact does nothing.
TEST_F(DialogueTest, ATalkHoldsThePlayerUntilTheTextBoxCloses)
{
    const Value npc = Character(npcTest, kCellX + 4);
    EXPECT_EQ(TextOf(of.npcDialogue(npc)), "pretty boring in#here");
    Confirm();
    EXPECT_EQ(RealOf(of.speaking(npc)), 1);
    EXPECT_EQ(RealOf(global.noControl), 1);
    EXPECT_EQ(RealOf(of.image_xscale(npc)), -1);
    EXPECT_EQ(RealOf(of.image_xscale(objPlayer_n)), -1);
    const Value box = Box(TextBox);
    ASSERT_TRUE(Exists(box));
    EXPECT_EQ(TextOf(of.textString(box)), "pretty boring in#here");
    Confirm();
    EXPECT_EQ(Instances(TextBox).size(), 1u) << "the character ignores the press while it speaks";
    TypePage(box);
    EXPECT_EQ(RealOf(global.noControl), 1);
    Confirm();
    EXPECT_FALSE(Exists(box));
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
    EXPECT_EQ(RealOf(of.textOver(npc)), 0);
    EXPECT_EQ(RealOf(global.noControl), 0);

    of.interactOk(npc) = 0;
    Step();
    Confirm();
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
    EXPECT_TRUE(Instances(TextBox).empty());
}

// The palette switches one step after each press, as often as it is pressed.
TEST_F(DialogueTest, ThePaletteSwitchActsAStepAfterEachPress)
{
    Character(shaderToggler);
    for (size_t press = 1; press <= 2; press++) {
        Confirm();
        EXPECT_EQ(g_scrShaderToggleCalls.size(), press - 1);
        EXPECT_EQ(RealOf(global.noControl), 1);
        Step();
        EXPECT_EQ(g_scrShaderToggleCalls.size(), press);
        EXPECT_EQ(RealOf(global.noControl), 0);
        EXPECT_TRUE(Instances(TextBox).empty());
    }
}

// In the surface's menu room the modes go 1, 2, 3, 0 with their labels; elsewhere nothing.
TEST_F(DialogueTest, TheAmbienceSwitchCountsModesOnlyInTheMenuRoom)
{
    Character(ambToggler);
    Confirm();
    Step();
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(global.globalAmbience), 0);
    EXPECT_TRUE(g_risingTexts.empty());

    room_goto(rmMenu);
    ASSERT_TRUE(harness->Step(1));
    ASSERT_EQ(harness->Room(), rmMenu);
    for (int32_t object : {objPlayer_n, parentInteractable}) WITH(object) instance_destroy();
    Quiet();
    Character(ambToggler);
    for (int press = 0; press < 4; press++) {
        Confirm();
        Step();
    }
    EXPECT_EQ(RealOf(global.globalAmbience), 0);
    EXPECT_EQ(g_risingTexts, (std::vector<std::string>{"amb:#constant#scary#sounds", "amb:#unplugged",
                                                       "amb:#randomizing#between#3 tracks", "amb:#many#sounds"}));
}

// Each "gimme" adds a point and asks again; "no" lets the player go.
TEST_F(DialogueTest, TheHpOfferAsksAgainAfterEachGimme)
{
    const Value npc = Character(npcChoiceTest);
    global.playerHp = 3;
    Confirm();
    EXPECT_EQ(TextOf(of.textString(Box(TextBoxChoice))), "want hp?");
    for (double hp : {4, 5, 6}) {
        Answer(0);
        Step();
        EXPECT_EQ(RealOf(global.playerHp), hp);
        ASSERT_EQ(Instances(TextBoxChoice).size(), 1u);
        EXPECT_EQ(TextOf(of.textString(Box(TextBoxChoice))), "more?");
        EXPECT_EQ(TextOf(of.choiceOption(Box(TextBoxChoice))[0]), "gimme");
        EXPECT_EQ(RealOf(global.noControl), 1);
    }
    Answer(1);
    Step();
    EXPECT_EQ(RealOf(global.playerHp), 6);
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
    EXPECT_EQ(ElementOf(of.choice(npc), 0), -1);
}

// "nope" frees the player and changes nothing; "yes!" starts area 2.
TEST_F(DialogueTest, TheTeleporterStartsAreaTwoOnYes)
{
    const Value npc = Character(Teleporter);
    global.area = 1;
    Confirm();
    EXPECT_EQ(TextOf(of.textString(Box(TextBoxChoice))), "(debug purposes)#teleport to area 2?");
    Answer(1);
    Step();
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
    EXPECT_TRUE(g_scrNextLevelCalls.empty());
    Confirm();
    caller = nullptr;
    Answer(0);
    EXPECT_EQ(g_scrNextLevelCalls, (std::vector<std::vector<double>>{{2}}));
    EXPECT_EQ(RealOf(global.area), 2);
    EXPECT_EQ(RealOf(global.noControl), 0);
}

// The language goes to save.ini beside every key already there, and the game restarts.
TEST_F(DialogueTest, TheLanguageChoiceIsSavedAndRestartsTheGame)
{
    const std::filesystem::path save = std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini";
    for (double answer : {1, 0}) {
        std::ofstream(save) << "[stats]\r\nshader=3\r\njp=5\r\n[trophy]\r\ntrophyFlag=7\r\n";
        const Value npc = Character(langNpc);
        Confirm();
        EXPECT_EQ(TextOf(of.textString(Box(TextBoxChoice))), "language select#(game restarts)");
        EXPECT_EQ(TextOf(of.choiceOption(Box(TextBoxChoice))[1]), "ニホンゴ");
        caller = nullptr;
        Answer(answer);
        EXPECT_FALSE(Exists(npc)) << "restarted";
        std::stringstream text;
        text << std::ifstream(save).rdbuf();
        const std::string written = text.str();
        EXPECT_NE(written.find(answer == 1 ? "jp=\"1" : "jp=\"0"), std::string::npos) << written;
        EXPECT_NE(written.find("shader=\"3"), std::string::npos) << written;
        EXPECT_NE(written.find("trophyFlag=\"7"), std::string::npos) << written;
        // The start-up room again, the tests' instances as before.
        ASSERT_TRUE(harness->Step(1));
        Quiet();
    }
}

// "no" gives control back in the step of the answer; "yes" holds it through the notes.
TEST_F(DialogueTest, TheReleaseNotesHoldThePlayerOnlyForYes)
{
    const Value npc = Character(releaseNotes);
    Confirm();
    EXPECT_EQ(TextOf(of.textString(Box(TextBoxChoice))), "hear about changes?");
    Answer(1);
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
    EXPECT_TRUE(Instances(TextBox).empty());

    Confirm();
    Answer(0);
    const Value notes = Box(TextBox);
    ASSERT_TRUE(Exists(notes));
    EXPECT_EQ(TextOf(of.textString(notes)), TextOf(releasenoteText()));
    for (int page = 0; page < 40 && Exists(notes); page++) {
        EXPECT_EQ(RealOf(global.noControl), 1) << page;
        TypePage(notes);
        Confirm();
    }
    EXPECT_FALSE(Exists(notes));
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(of.speaking(npc)), 0);
}

// The closing message restarts the game only after its last page.
TEST_F(DialogueTest, TheEndOfTheDemoRestartsAfterItsLastPage)
{
    const Value npc = Character(endOfDemoNpc);
    Confirm();
    const Value box = Box(TextBox);
    std::vector<std::string> pages;
    for (int page = 0; page < 4; page++) {
        TypePage(box);
        pages.push_back(Shown(box));
        EXPECT_EQ(harness->Room(), rmInit);
        EXPECT_TRUE(Exists(npc)) << page;
        if (page < 3) Confirm();
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Wow you're really#good at this game!",
                                               "Unfortunately#this is the end#of the demo.",
                                               "Thank you very#much for playing!", "restarting game..."}));
    caller = nullptr;
    Confirm();
    EXPECT_FALSE(Exists(npc)) << "restarted";
}

// The warning shows while the player is beside it, on both visits; the reply rises only the
// first time the player walks away. The warning's foot is 32 pixels above the shoe maker, 10
// from the view's left. A player standing on it has nothing to use.
TEST_F(DialogueTest, TheShoeMakerWarnsEachVisitAndIsAnsweredOnce)
{
    const Value maker = instance_create(120, kPlayerY, objShoeMaker);
    global.plx = 40;
    for (int visit = 0; visit < 2; visit++) {
        g_scrDrawBorderTextBlackTexts.clear();
        Player(100, kPlayerY);
        Step(2);
        EXPECT_EQ(RealOf(of.showText(maker)), 1) << visit;
        const auto shown = std::find_if(
            g_scrDrawBorderTextBlackTexts.begin(), g_scrDrawBorderTextBlackTexts.end(), [](const WatchedText& text) {
                return text.text == "YOUR GUNBOOTS ARE#VERY UNSTABLE##PROPERTIES MAY#CHANGE FROM DAMAGE##WATCH OUT OK";
            });
        ASSERT_NE(shown, g_scrDrawBorderTextBlackTexts.end()) << visit;
        EXPECT_EQ(shown->x, RealOf(__view_get(0, 0)) + 10);
        EXPECT_EQ(shown->y, kPlayerY - 32);
        WITH(objPlayer_n) instance_destroy();
        g_risingTexts.clear();
        global.plx = 40;
        Step(2);
        EXPECT_EQ(RealOf(of.showText(maker)), 0);
        EXPECT_EQ(g_risingTexts.size(), visit == 0 ? 1u : 0u) << visit;
        if (visit == 0) {
            const std::string reply = g_risingTexts[0];
            EXPECT_TRUE(reply == "OK!" || reply == "K" || reply == "YEP" || reply == "SURE") << reply;
        }
    }
    EXPECT_EQ(RealOf(of.image_xscale(maker)), 1) << "the player to its left";

    Player(120, kPlayerY);
    Step(2);
    EXPECT_EQ(RealOf(global.interactable), 0) << "nothing to use on it";
}

} // namespace dialogue_test
