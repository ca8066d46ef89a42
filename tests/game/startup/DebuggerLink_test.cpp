// The stand-in game run with "-debugger 0": a tool on 127.0.0.1 reads the game's structure,
// whose objects stand at their indexes, and pausing holds the steps until it resumes.
#include "game/GameFixture.h"

#include "Files/Debug/DebugLink.h"
#include "Files/Networking/Handshake.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run.h"
#include "support/TestPeer.h"

#include <cstring>

namespace debugger_link_game_test {

class DebuggerLinkGameTest : public GameFixture {
protected:
    // The port is not chosen by the test; Connect asks Debug_ServerPort for the one in use.
    void SetUp() override { StartGame(Game_FillLink, QV_STANDIN_PATH, {"-debugger", "0"}); }
    void TearDown() override
    {
        peer.Close();
        GameFixture::TearDown();
    }
    // Goes through the handshake from the tool's side: wait for the greeting, answer with the two
    // magic words, then take the confirmation. All of it has to be read here, or its bytes would
    // be mistaken for the start of the first reply.
    void Connect()
    {
        ASSERT_GT(Debug_ServerPort(), 0);
        ASSERT_TRUE(peer.Connect(Debug_ServerPort()));
        // The game answers while it is being stepped, so waiting means stepping. The limit of 50
        // turns a silent server into a failed assertion instead of an endless loop.
        for (int i = 0; i < 50 && peer.BytesWaiting() < NET_GREETING_SIZE; i++) harness->Step(1);
        ASSERT_EQ(peer.Receive(NET_GREETING_SIZE).size(), size_t(NET_GREETING_SIZE));
        peer.Send(Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_2, 16, 0}));
        for (int i = 0; i < 50 && !Debug_IsConnected(); i++) harness->Step(1);
        ASSERT_TRUE(Debug_IsConnected());
        ASSERT_EQ(peer.Receive(NET_CONFIRMATION_SIZE).size(), size_t(NET_CONFIRMATION_SIZE));
    }
    void Send(uint32_t command) { peer.Send(Words({0xBE11C0DE, 44, 16, command})); }
    // Reads one whole packet. The word at offset 4 is the total size with the 12 header bytes
    // included, so a size of 100 leaves 88 to fetch. If no header arrives, the short result is
    // returned for the caller to reject.
    std::vector<uint8_t> Reply()
    {
        for (int i = 0; i < 50 && peer.BytesWaiting() < 12; i++) harness->Step(1);
        std::vector<uint8_t> bytes = peer.Receive(12);
        if (bytes.size() < 12) return bytes;
        const uint32_t size = Net_ReadWord(bytes.data() + 4);
        std::vector<uint8_t> rest = peer.Receive(size - 12);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    }
    TestPeer peer;
};

// Reads the structure packet's fields in order.
struct Fields {
    const std::vector<uint8_t>& bytes;
    size_t at;
    uint32_t U32()
    {
        // Past the end this gives 0 instead of reading out of range, so in a truncated packet the
        // counts become 0 and the marker checks fail.
        const uint32_t v = at + 4 <= bytes.size() ? Net_ReadWord(bytes.data() + at) : 0;
        at += 4;
        return v;
    }
    void Skip(size_t n) { at += n; }
    // The length word comes first and is consumed before the skip: a length of 5 moves at by 9 in
    // all.
    void String() { Skip(U32()); }
};

TEST_F(DebuggerLinkGameTest, TheStructureListsTheObjectsAtTheirIndexesAndAPauseHoldsTheSteps)
{
    Connect();
    Send(2);
    const std::vector<uint8_t> reply = Reply();
    ASSERT_GT(reply.size(), 24u);
    Fields f{reply, 12};
    EXPECT_EQ(f.U32(), 0x5645525Fu);
    EXPECT_EQ(f.U32(), 9u);
    f.U32();
    ASSERT_EQ(f.U32(), 0x434F4445u);
    for (uint32_t n = f.U32(), i = 0; i < n; i++) {
        f.U32();
        f.String();
        const uint32_t size = f.U32();
        // The data is padded to whole words: a size of 5 occupies 8 bytes, and a size of 8 stays
        // 8.
        f.Skip((size + 3) / 4 * 4);
    }
    ASSERT_EQ(f.U32(), 0x4F424A5Fu);
    const uint32_t objects = f.U32();
    EXPECT_EQ(objects, uint32_t(Object_Count()));
    EXPECT_EQ(objects, 343u) << "indexes 0 to 342";
    for (uint32_t i = 0; i < objects && f.at < reply.size(); i++) {
        ASSERT_EQ(f.U32(), i) << "object " << i;
        f.Skip(20);
        f.String();
        // Each object has 15 event lists, empty ones included, and each list begins with its
        // count. Every entry must be stepped over exactly for the next object's index to be read
        // from the right place.
        for (int type = 0; type < 15; type++)
            for (uint32_t events = f.U32(), e = 0; e < events; e++) {
                f.Skip(16);
                f.String();
            }
    }
    // Reaching this marker also proves that the walk above consumed the object records to the
    // byte.
    EXPECT_EQ(f.U32(), 0x53435254u) << "the scripts follow the objects";

    Send(3);
    for (int i = 0; i < 50 && !Debug_IsPaused(); i++) harness->Step(1);
    ASSERT_TRUE(Debug_IsPaused());
    // Read once the pause is confirmed, because steps still run while the command is on its way.
    // The link is served during the pause as well, which is how the resume command gets through.
    const int32_t steps = g_StepCounter;
    harness->Step(5);
    EXPECT_EQ(g_StepCounter, steps) << "paused: no step runs";
    Send(4);
    harness->Step(5);
    EXPECT_FALSE(Debug_IsPaused());
    EXPECT_GT(g_StepCounter, steps);
}

} // namespace debugger_link_game_test
