// The whole-game save on a writer-made game: a round trip brings back the rooms (a
// parked persistent one too), instances with their variables, alarms and paths, the
// globals and the run state, while data structures stay as they are; a damaged or cut
// snapshot is refused and leaves the running game as it was; the file forms write
// through a temporary file and queue one load at a time.
#include "Files/Run/GameSave.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_Game.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Host/System/System.h"
#include "Platform/MemoryManager.h"
#include "support/BuiltinCalls.h"
#include "support/ObjectWorld.h"
#include "support/SaveAreaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace game_save_test {
using Bytes = std::vector<uint8_t>;

class GameSaveTest : public SaveAreaFixture {
protected:
    void SetUp() override
    {
        SaveAreaFixture::SetUp();
        world = std::make_unique<ObjectWorld>();
        ASSERT_TRUE(world->Load({ObjectWorld::Obj("objA"), ObjectWorld::Obj("objB")}, 17,
                                {ObjectWorld::RoomWith({{0, 100001}, {0, 100002}}, true),
                                 ObjectWorld::RoomWith({{1, 100003}}, false)}));
        // The test's globals stand in for the world's until the world goes.
        worldGlobal = g_pGlobal;
        g_pGlobal = &global;
        // As the data file's header would: past the ids its rooms give.
        Instance_SetLastId(100003);
        map = DS_MapCreateWithEntries(1, "kept", 3.0, nullptr);
        SetGlobal(0, 12.5);
        SetGlobal(2, map);
        ScriptValue_InitString(global.GetVariableSlot(1), "level 3");

        CInstance* a = Instance_FindById(100001);
        ScriptValue_SetReal(a->GetVariableSlot(0), 7);
        a->m_alarm[3] = 20;
        a->m_x = 33;
        a->PathTimelineForWrite()->pathIndex = 2;
        a->PathTimelineForWrite()->pathPosition = 0.25f;
        a->PathTimelineForWrite()->pathSpeed = 1.5f;
        g_Score = 1234;
        g_CaptionScore = "";
        g_CaptionLives = "L";
        g_CaptionHealth = "H";
        // Room 0 is persistent: leaving it parks its instances in its record.
        Run_SwitchRoom(1);
        ScriptValue_InitString(Instance_FindById(100003)->GetVariableSlot(3), "in room 1");
        buffer = Buffer_Create(64, buffer_grow, 1);
        int32_t index;
        if (!Function_Find("game_save", &index)) Function_RegisterGame();
    }

    void TearDown() override
    {
        Buffer_Delete(buffer);
        Game_ForgetPendingLoad();
        DS_DestroySlot(DS_TYPE_MAP, map);
        g_pGlobal = worldGlobal;
        world.reset();
        SaveAreaFixture::TearDown();
    }

    void SetGlobal(int32_t slot, double number) { ScriptValue_SetReal(global.GetVariableSlot(slot), number); }

    // The whole state as a snapshot writes it: equal bytes, equal games.
    static Bytes State()
    {
        Buffer_Standard out(64, buffer_grow, 1);
        EXPECT_TRUE(Game_WriteSnapshot(&out));
        return Bytes(out.m_data, out.m_data + out.m_usedSize);
    }

    Bytes Snapshot()
    {
        IBuffer* b = Buffer_Get(buffer);
        b->Seek(buffer_seek_start, 0);
        EXPECT_TRUE(Game_SaveToBuffer(buffer));
        Bytes bytes(b->m_data, b->m_data + b->m_usedSize);
        b->Seek(buffer_seek_start, 0);
        return bytes;
    }

    // Changes something of every section.
    void Play()
    {
        SetGlobal(0, -1);
        ScriptValue_SetReal(Instance_FindById(100003)->GetVariableSlot(3), 0);
        Instance_Destroy(Instance_FindById(100003));
        world->Create(0, 5, 5);
        Run_FlushInstances();
        g_Score = 0;
        g_CaptionScore = "Score: ";
        g_StepCounter += 100;
        Run_SwitchRoom(0);
        Instance_FindById(100001)->m_alarm[3] = -1;
    }

    std::unique_ptr<ObjectWorld> world;
    CInstance global{4, 0, 0};
    CInstance* worldGlobal = nullptr;
    int32_t map = -1;
    int32_t buffer = -1;
};

TEST_F(GameSaveTest, RoundTripBringsTheGameBack)
{
    const Bytes saved = Snapshot();
    Play();
    ASSERT_NE(State(), saved);
    ASSERT_TRUE(Game_LoadFromBuffer(buffer));
    EXPECT_EQ(g_Score, 0) << "a load waits for the next step";
    Game_ProcessPendingLoad();
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(State(), saved);

    EXPECT_EQ(g_CurrentRoomIndex, 1);
    EXPECT_EQ(g_Score, 1234);
    EXPECT_EQ(g_CaptionScore, "") << "an empty caption comes back empty";
    EXPECT_EQ(global.GetVariableSlot(0)->real, 12.5);
    EXPECT_STREQ(ScriptValue_GetStringPtr(global.GetVariableSlot(1)), "level 3");
    CInstance* c = Instance_FindById(100003);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(ScriptValue_GetStringPtr(c->GetVariableSlot(3)), "in room 1");
    EXPECT_EQ(Object_Get(1)->m_instances.count, 1);
    EXPECT_EQ(world->Active().count, 1);
    // The data structure a global names is the one there was, untouched.
    ASSERT_NE(DS_GetMap(int32_t(global.GetVariableSlot(2)->real)), nullptr);
    EXPECT_EQ(int32_t(global.GetVariableSlot(2)->real), map);

    // The parked room comes back with its record.
    Run_SwitchRoom(0);
    CInstance* a = Instance_FindById(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(Instance_FindById(100002), nullptr);
    EXPECT_EQ(Instance_FindById(100003), nullptr);
    EXPECT_EQ(a->GetVariableSlot(0)->real, 7);
    EXPECT_EQ(a->m_alarm[3], 20);
    EXPECT_FLOAT_EQ(a->m_x, 33);
    EXPECT_EQ(a->PathTimeline().pathIndex, 2);
    EXPECT_FLOAT_EQ(a->PathTimeline().pathPosition, 0.25f);
    EXPECT_FLOAT_EQ(a->PathTimeline().pathSpeed, 1.5f);
    EXPECT_EQ(Object_Get(0)->m_instances.count, 2);
    // New instances continue from the saved last id.
    EXPECT_EQ(world->Create(1)->m_id, 100004);
}

TEST_F(GameSaveTest, DamagedOrCutSnapshotsLeaveTheGameRunning)
{
    const Bytes saved = Snapshot();
    Play();
    const Bytes playing = State();
    auto refused = [&](const Bytes& bytes, const std::string& what) {
        console.text.clear();
        void* memory = Memory_Alloc(uint32_t(bytes.size() + 1), __FILE__, __LINE__, false);
        if (!bytes.empty()) std::memcpy(memory, bytes.data(), bytes.size());
        IBuffer exact(memory, int(bytes.size()), buffer_fixed, 1, true);
        EXPECT_FALSE(Game_ReadSnapshot(&exact)) << what;
        // The section that refused it may say why first.
        const std::string refusal = "WARNING: Game load failed, the saved game is damaged\n";
        EXPECT_EQ(console.text.substr(console.text.size() - std::min(console.text.size(), refusal.size())), refusal)
            << what;
        EXPECT_EQ(State(), playing) << what;
    };
    for (size_t cut = 0; cut < saved.size(); cut += 11) refused(Bytes(saved.begin(), saved.begin() + long(cut)), "cut");
    refused(Bytes(saved.begin(), saved.end() - 1), "last byte cut");

    Bytes marker = saved;
    marker[0] = 0;
    refused(marker, "not a snapshot");
    // The globals' count follows the run state, 69 bytes here: a program with another count.
    Bytes globals = saved;
    int32_t count;
    std::memcpy(&count, globals.data() + 69, 4);
    ASSERT_EQ(count, 4);
    count = 5;
    std::memcpy(globals.data() + 69, &count, 4);
    refused(globals, "globals of another program");
}

TEST_F(GameSaveTest, FilesAndQueuedLoads)
{
    const Bytes first = Snapshot();
    EXPECT_EQ(CallBuiltin("game_save", {Str("slot.sav")}).real, 1);
    const std::filesystem::path file = SaveFolder() / "slot.sav";
    EXPECT_EQ(ReadFile(file), std::string(first.begin(), first.end()));

    // A save that cannot be completed leaves the old file whole.
    Play();
    const Bytes second = State();
    Host::Files_InjectRenameFailures(1);
    EXPECT_EQ(CallBuiltin("game_save", {Str("slot.sav")}).real, 0);
    EXPECT_EQ(ReadFile(file), std::string(first.begin(), first.end()));
    EXPECT_EQ(Names(SaveFolder()), std::vector<std::string>{"slot.sav"});

    // One file load at a time; it wins over a buffer queued before it. The save area's
    // copy is the one read, not the program folder's.
    WriteFile(root / "prog" / "slot.sav", "not a saved game");
    EXPECT_EQ(CallBuiltin("game_load_buffer", {Real(buffer)}).real, 1);
    EXPECT_EQ(CallBuiltin("game_load", {Str("slot.sav")}).real, 1);
    console.text.clear();
    EXPECT_EQ(CallBuiltin("game_load", {Str("slot.sav")}).real, 0);
    EXPECT_EQ(console.text, "WARNING: Load game being ignored due to load game already queued\n");
    Game_ProcessPendingLoad();
    EXPECT_EQ(State(), first);
    Game_ProcessPendingLoad(); // nothing queued any more
    EXPECT_EQ(State(), first);
    // A file only the program folder has is read from there.
    WriteFile(root / "prog" / "shipped.sav", std::string(second.begin(), second.end()));
    EXPECT_EQ(CallBuiltin("game_load", {Str("shipped.sav")}).real, 1);
    Game_ProcessPendingLoad();
    EXPECT_EQ(State(), second);

    console.text.clear();
    EXPECT_EQ(CallBuiltin("game_load", {Str("missing.sav")}).real, 0);
    EXPECT_NE(console.text.find("WARNING: Game load failed, "), std::string::npos);
    EXPECT_NE(console.text.find("missing.sav not found\n"), std::string::npos);
    console.text.clear();
    EXPECT_EQ(CallBuiltin("game_load_buffer", {Real(999)}).real, 0);
    EXPECT_EQ(console.text, "WARNING: No buffer available for 999\n");
}

TEST_F(GameSaveTest, TheLastQueuedBufferIsTheOneLoaded)
{
    const Bytes first = Snapshot();
    Play();
    const int32_t other = Buffer_Create(64, buffer_grow, 1);
    ASSERT_TRUE(Game_SaveToBuffer(other));
    Buffer_Get(other)->Seek(buffer_seek_start, 0);
    const Bytes played = State();
    EXPECT_TRUE(Game_LoadFromBuffer(other));
    EXPECT_TRUE(Game_LoadFromBuffer(buffer));
    Game_ProcessPendingLoad();
    EXPECT_EQ(State(), first);
    EXPECT_NE(State(), played);
    Buffer_Delete(other);
}

TEST_F(GameSaveTest, APendingRoomChangeResumesAfterTheLoad)
{
    Room_Goto(0);
    Snapshot();
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    ASSERT_TRUE(Game_LoadFromBuffer(buffer));
    Game_ProcessPendingLoad();
    EXPECT_EQ(g_RoomChangeCode, 0);
    g_RoomChangeCode = ROOM_CHANGE_NONE;
}
} // namespace
