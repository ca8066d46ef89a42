// The achievement cache's file, its load and its step against the stand-in service, and
// the queue of script calls that services post for the main thread.
#include "Files/IO/PlatformServices.h"

#include "Files/Code/Value.h"
#include "Files/Support/DataStructures.h"
#include "support/SaveAreaFixture.h"

#include <string>
#include <vector>

namespace {

class PlatformServicesTest : public SaveAreaFixture {
protected:
    void SetUp() override
    {
        SaveAreaFixture::SetUp();
        PlatformServices_Reset();
    }
    void TearDown() override
    {
        PlatformServices_Reset();
        SaveAreaFixture::TearDown();
    }
    std::filesystem::path CacheFile() const { return SaveFolder() / "playerachievementcache.dat"; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const AchievementCacheRecord& r : AchievementCache_Records()) names.push_back(r.name);
        return names;
    }
};

const std::string kTwoRecords = std::string("\x01\0\0\0a\0\x05\0\0\0\x02\0\0\0b\0\xff\xff\xff\xff", 20);

TEST_F(PlatformServicesTest, TheCacheFileHoldsItsRecordsBackToBack)
{
    AchievementCache_Add(ACHIEVEMENT_POST, "a", 5);
    AchievementCache_Add(SCORE_POST, "b", -1);
    EXPECT_EQ(ReadFile(CacheFile()), kTwoRecords);

    PlatformServices_Reset();
    AchievementCache_Load();
    const std::vector<AchievementCacheRecord> records = AchievementCache_Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, 1u);
    EXPECT_EQ(records[0].name, "a");
    EXPECT_EQ(records[0].value, 5);
    EXPECT_EQ(records[1].kind, 2u);
    EXPECT_EQ(records[1].value, -1);

    // Loading again keeps the list it has; shutting down writes it as it stands.
    WriteFile(CacheFile(), std::string("\x01\0\0\0z\0\0\0\0\0", 10));
    AchievementCache_Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    AchievementCache_Shutdown();
    EXPECT_EQ(ReadFile(CacheFile()), kTwoRecords);
}

TEST_F(PlatformServicesTest, ACutShortFileKeepsItsWholeRecords)
{
    for (size_t cut : {size_t(19), size_t(13), size_t(12)}) {
        PlatformServices_Reset();
        console.text.clear();
        WriteFile(CacheFile(), kTwoRecords.substr(0, cut));
        AchievementCache_Load();
        EXPECT_EQ(Names(), std::vector<std::string>{"a"}) << cut;
        EXPECT_NE(console.text.find("cut short: 1 whole records read"), std::string::npos) << cut;
        EXPECT_EQ(ReadFile(CacheFile()), kTwoRecords.substr(0, cut)) << "loading writes nothing";
    }
    PlatformServices_Reset();
    std::filesystem::remove(CacheFile());
    AchievementCache_Load();
    EXPECT_TRUE(AchievementCache_Records().empty());
    AchievementCache_Save();
    EXPECT_FALSE(std::filesystem::exists(CacheFile())) << "an empty list writes no file";
}

TEST_F(PlatformServicesTest, TheCacheHoldsAtMost2049Records)
{
    std::vector<AchievementCacheRecord> many;
    for (int32_t i = 0; i < 2050; i++) many.push_back({SCORE_POST, "s", i});
    WriteFile(CacheFile(), AchievementCache_Serialise(many));
    AchievementCache_Load();
    ASSERT_EQ(AchievementCache_Records().size(), 2049u);
    EXPECT_EQ(AchievementCache_Records().back().value, 2048);
    AchievementCache_Add(SCORE_POST, "late", 1);
    EXPECT_EQ(AchievementCache_Records().back().value, 2048);
}

// Unavailable, the step leaves the cache alone; signed in, each record is posted, taken
// and removed two steps later, and a kind the service does not know is dropped and backs
// the step off for 600 steps.
TEST_F(PlatformServicesTest, TheStepPostsEachRecordOnceTheServiceIsSignedIn)
{
    AchievementCache_Add(SCORE_POST, "board", 70);
    AchievementCache_Add(9, "odd", 0);
    AchievementCache_Add(ACHIEVEMENT_POST, "ach", 100);
    for (int i = 0; i < 5; i++) AchievementCache_Step();
    EXPECT_EQ(AchievementCache_Records().size(), 3u);
    EXPECT_TRUE(Platform_ServicePosts().empty());

    Platform_SetAchievementsAvailable(true);
    AchievementCache_Step();
    ASSERT_EQ(Platform_ServicePosts().size(), 1u);
    EXPECT_EQ(Platform_ServicePosts()[0].kind, ServicePostKind::Score);
    EXPECT_EQ(Platform_ServicePosts()[0].value, 70);
    EXPECT_EQ(Names(), (std::vector<std::string>{"board", "odd", "ach"}));
    AchievementCache_Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"odd", "ach"}));
    AchievementCache_Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"ach"});
    EXPECT_EQ(ReadFile(CacheFile()), std::string("\x01\0\0\0ach\0\x64\0\0\0", 12));
    for (int i = 0; i < 600; i++) AchievementCache_Step();
    EXPECT_EQ(Platform_ServicePosts().size(), 1u) << "backing off";
    AchievementCache_Step();
    ASSERT_EQ(Platform_ServicePosts().size(), 2u);
    EXPECT_TRUE(Platform_ServiceHasAchievement("ach"));
}

// A call is a script index, an argument count and the arguments; entries that are no
// script index are skipped, and a count past the queue's end takes what is there.
TEST_F(PlatformServicesTest, QueuedCallsDrainTheQueue)
{
    Callbacks_RunQueued();
    DS_SlotTable* table = DS_GetTable(DS_TYPE_QUEUE);
    const int32_t queue = DS_TakeSlot(table);
    auto* items = new CDS_Queue();
    table->entries[queue] = items;
    ScriptValue text{};
    ScriptValue_InitString(&text, "x");
    items->Enqueue(&text);
    ScriptValue_Release(&text);
    ScriptValue number{};
    for (double n : {-1.0, 999.0, 2.0, 7.0, 8.0, 999.0, 50.0, 1.0}) {
        number.real = n;
        items->Enqueue(&number);
    }
    Callbacks_SetQueue(queue);
    Callbacks_RunQueued();
    EXPECT_TRUE(items->IsEmpty());
    DS_FreeAll();
}

} // namespace
