// The rising-text scripts: the notice each raises with its text, what the caller keeps,
// nothing in the trailer room, and the shop's one notice at a time.
#include "Files/Code/Code.h"
#include "game/GameFixture.h"

#include <string_view>

namespace rising_texts_test {

using namespace game;

std::vector<std::string> g_raised;

// The trailer room's end setter takes the room's first camera, which the room's
// instance code reads, while its own Create is a placeholder.
void TakeCamera(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_trailerEndsetter_Create_0", self, other);
    game::self.myCam = instance_find(parentCamera, 0);
}

std::vector<CompiledFunction> g_table;

void GameWithTrailerEndSetter(CompiledCodeLink* link)
{
    Game_FillLink(link);
    g_table.assign(link->functions, link->functions + link->functionCount);
    for (CompiledFunction& f : g_table)
        if (f.function == kit::PlaceholderEvent && std::string_view(f.name) == "lum_Object_trailerEndsetter_Create_0")
            f.function = TakeCamera;
    link->functions = g_table.data();
}

class RisingTextsTest : public SharedScriptsFixture {
protected:
    CompiledCodeProvider Provider() const override { return GameWithTrailerEndSetter; }
    std::vector<int32_t> Notices() const
    {
        std::vector<int32_t> ids = harness->Instances("fxRisingText");
        for (const char* name : {"fxRisingGemmyText", "fxRisingTextJp", "fxRisingTextRed"})
            for (int32_t id : harness->Instances(name)) ids.push_back(id);
        return ids;
    }
};

const struct {
    const char* name;
    kit::Script script;
    int32_t object;
} kScripts[] = {
    {"scrRisingText", scrRisingText, fxRisingText},
    {"scrRisingTextRed", scrRisingTextRed, fxRisingTextRed},
    {"scrRisingGemmy", scrRisingGemmy, fxRisingGemmyText},
    {"scrRisingTextJp", scrRisingTextJp, fxRisingTextJp},
    {"scrRisingTextRed_new", scrRisingTextRed_new, fxRisingTextRed},
    {"scrRisingTextShop", scrRisingTextShop, fxRisingText},
};

TEST_F(RisingTextsTest, EachScriptRaisesItsNoticeWithTheText)
{
    for (const auto& s : kScripts) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(RealOf(s.script(40, 60, "EMPTY!#max HP up!")), 0);
        const Value notice = self.myRisingText;
        ASSERT_TRUE(bool(instance_exists(notice)));
        EXPECT_EQ(RealOf(of.object_index(notice)), s.object);
        EXPECT_EQ(RealOf(of.x(notice)), 40);
        EXPECT_EQ(RealOf(of.y(notice)), 60);
        EXPECT_EQ(TextOf(of.text(notice)), "EMPTY!#max HP up!") << "the default replaced";
        EXPECT_EQ(RealOf(self.basex), 40);
        EXPECT_EQ(RealOf(self.basey), 60);
        EXPECT_EQ(TextOf(self.drawText), "EMPTY!#max HP up!");
    }
}

TEST_F(RisingTextsTest, OthersStackTheirNoticesButTheShopShowsOne)
{
    scrRisingText(40, 60, "ONE");
    scrRisingText(40, 60, "TWO");
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(TextOf(of.text(self.myRisingText)), "TWO");

    kit::g_Self = Instance_FindById(instance_create(80, 80, TestObjects::Get().mover).Int());
    scrRisingTextShop(80, 60, "THANKS");
    scrRisingTextShop(80, 60, "COME AGAIN");
    ASSERT_TRUE(harness->Step(1));
    const std::vector<int32_t> notices = Notices();
    ASSERT_EQ(notices.size(), 3u) << "the shop's first notice is gone";
    EXPECT_EQ(TextOf(of.text(notices.back())), "COME AGAIN");
}

// A caller that has raised no notice yet has never set myRisingText: the shop's script
// takes that as no notice to remove, where reading it as a target would raise an error.
TEST_F(RisingTextsTest, TheShopsFirstNoticeNeedsNoEarlierOne)
{
    kit::g_Self = Instance_FindById(instance_create(80, 80, TestObjects::Get().mover).Int());
    Error_SetRaiseHook([](const char* message) { g_raised.push_back(message); });
    EXPECT_EQ(RealOf(scrRisingTextShop(80, 60, "WELCOME")), 0);
    Error_SetRaiseHook(nullptr);
    EXPECT_TRUE(g_raised.empty()) << g_raised.front();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(TextOf(of.text(self.myRisingText)), "WELCOME");
}

TEST_F(RisingTextsTest, NothingRisesInTheTrailerRoomButTheShopsNotice)
{
    GoToRoom(rmTrailer);
    self.basex = 1;
    self.basey = 2;
    self.drawText = "BEFORE";
    self.myRisingText = noone;
    for (const auto& s : kScripts) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(RealOf(s.script(40, 60, "TRAILER")), 0);
        const bool shop = s.object == fxRisingText && std::string(s.name) == "scrRisingTextShop";
        EXPECT_EQ(Notices().size(), shop ? 1u : 0u);
        EXPECT_EQ(RealOf(self.basex), shop ? 40 : 1);
        EXPECT_EQ(TextOf(self.drawText), shop ? "TRAILER" : "BEFORE");
    }
}

} // namespace
