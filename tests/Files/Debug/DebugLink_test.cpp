// The debugger link against a writer-made bytecode game, with a tool of the test's own
// on 127.0.0.1: the handshake, the structure packet, breakpoints with conditions, stepping,
// evaluation, the data replies' windows and a hostile tool's addresses. The frame
// driver's run flag stays off, so a break's loop services the tool once and returns,
// leaving the game paused: what paused shows is where the game stopped.
#include "Files/Debug/DebugLink.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/VM.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Networking/Handshake.h"
#include "Files/Run/Run.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Runner/GameFileFixture.h"
#include "Files/Script/Script.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Host/Dialog/Dialog.h"
#include "support/CapturedConsole.h"
#include "support/RecordingDevice.h"
#include "support/TestPeer.h"
#include "tools/datafile/Assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace debuglink_test {
using gamefile_test::GameFileTest;

std::vector<bool> g_pausedAtMark;
void TestMark(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_pausedAtMark.push_back(Debug_IsPaused());
}
void TestFail(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { Error_Raise("test failure"); }
// Its argument as an int32 value, a kind no bytecode conversion makes.
void TestInt32(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    result->kind = VALUE_INT32;
    result->i32 = Arg_GetInt32(args, 0);
}

// A request packet: the header, the command and the payload words.
class Packet {
public:
    explicit Packet(uint32_t command) { U32(0xBE11C0DE).U32(44).U32(0).U32(command); }
    Packet& U32(uint32_t v) { return Raw(&v, 4); }
    Packet& S32(int32_t v) { return Raw(&v, 4); }
    Packet& U64(uint64_t v) { return Raw(&v, 8); }
    Packet& Raw(const void* p, size_t n)
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return *this;
    }
    Packet& Str(const std::string& text)
    {
        U32(uint32_t(text.size() + 1));
        return Raw(text.c_str(), text.size() + 1);
    }
    // The expression packet of assembled code: its function and variable patches.
    Packet& Expression(const std::string& text)
    {
        datafile::Assembled code = datafile::Assemble(text);
        Str("expr").U32(uint32_t(code.bytecode.size())).Raw(code.bytecode.data(), code.bytecode.size());
        U32(uint32_t(code.variables.size()));
        // The tool names a scope as the name search takes it: 0 global, 1 instance, 2 local.
        for (const auto& v : code.variables)
            Str(v.name).U32(1).S32(v.instanceKind == -5 ? 0 : v.instanceKind == -7 ? 2 : 1).U32(v.offset);
        U32(uint32_t(code.functions.size()));
        for (const auto& f : code.functions) Str(f.name).U32(1).U32(f.offset);
        return U32(0).U32(0);
    }
    std::vector<uint8_t> Done() const
    {
        std::vector<uint8_t> out = bytes;
        const uint32_t size = uint32_t(out.size());
        std::memcpy(out.data() + 8, &size, 4);
        return out;
    }
    std::vector<uint8_t> bytes;
};

// Reads a reply's fields in order.
struct Reply {
    std::vector<uint8_t> bytes;
    size_t at = 12;
    template <typename T> T Get()
    {
        T v{};
        if (at + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    uint32_t U32() { return Get<uint32_t>(); }
    std::string Str()
    {
        const uint32_t n = U32();
        std::string text(reinterpret_cast<const char*>(bytes.data() + at), n ? n - 1 : 0);
        at += n;
        return text;
    }
    uint32_t Command() const
    {
        uint32_t v = 0;
        if (bytes.size() >= 12) std::memcpy(&v, bytes.data() + 8, 4);
        return v;
    }
};

// A line table and source for bytecode: each listed offset starts the next source line.
std::vector<uint32_t> LineTable(const std::vector<uint32_t>& offsets, const std::string& source)
{
    std::vector<uint32_t> words;
    size_t position = 0;
    for (uint32_t offset : offsets) {
        words.push_back(offset);
        words.push_back(uint32_t(position));
        position = source.find('\n', position) + 1;
    }
    return words;
}

class DebugLinkTest : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        Function_Add("test_mark", TestMark, 0);
        Function_Add("test_fail", TestFail, 0);
        Function_Add("test_int32", TestInt32, 1);
        Variable_RegisterBuiltIns();
        g_pausedAtMark.clear();
        df = datafile::DataFile::Minimal();
        g_RunFlag = false;
    }
    void TearDown() override
    {
        peer.Close();
        Debug_DestroyServer();
        for (auto& entry : codes) delete entry.second;
        codes.clear();
        Script_FreeAll();
        DS_FreeAll();
        Buffer_FreeAll();
        DebugInfo_Free();
        g_VMCurrentFrame = nullptr;
        Variable_BuiltIn_FreeAll();
        GameFileTest::TearDown();
    }

    uint32_t Add(const std::string& name, const std::string& text) { return datafile::AddAssembledCode(df, name, text); }
    // A script whose lines start at the given offsets of its code.
    uint32_t AddScript(const std::string& name, const std::string& text, const std::vector<uint32_t>& lines,
                       const std::string& source)
    {
        const uint32_t index = Add("lum_Script_" + name, text);
        df.scripts.push_back(datafile::Script{name, index, std::nullopt});
        if (df.debugInfo.lineTables.size() <= index) df.debugInfo.lineTables.resize(index + 1);
        if (df.debugInfo.sources.size() <= index) df.debugInfo.sources.resize(index + 1);
        df.debugInfo.lineTables[index] = LineTable(lines, source);
        df.debugInfo.sources[index] = source;
        return index;
    }
    void LoadFile()
    {
        Link(NoTable);
        std::vector<uint8_t> info = df.WriteDebugInfoToBytes();
        auto* copy = static_cast<uint8_t*>(std::malloc(info.size()));
        std::memcpy(copy, info.data(), info.size());
        ASSERT_TRUE(DebugInfo_ReadFile(copy, uint32_t(info.size())));
        ASSERT_TRUE(Load(df));
        ASSERT_TRUE(Script_Prepare());
    }
    static void NoTable(CompiledCodeLink* link) { link->functionCount = 0; }
    CCode* Code(uint32_t index)
    {
        CCode*& code = codes[index];
        if (!code) code = new CCode(int32_t(index), 0);
        return code;
    }
    const uint8_t* CodeBytes(uint32_t index) { return Code(index)->m_code->code; }
    void Run(uint32_t index)
    {
        ScriptValue result{};
        result.kind = VALUE_UNDEFINED;
        Code_Run(nullptr, nullptr, Code(index), &result, nullptr);
        ScriptValue_Release(&result);
    }

    void Connect()
    {
        ASSERT_TRUE(Debug_StartServer(0, false));
        Handshake();
    }
    // A tool connecting to the running server; its answer in two pieces when asked.
    void Handshake(bool inPieces = false)
    {
        ASSERT_TRUE(peer.Connect(Debug_ServerPort()));
        for (int i = 0; i < 200 && peer.BytesWaiting() < NET_GREETING_SIZE; i++) Service();
        ASSERT_EQ(peer.Receive(NET_GREETING_SIZE).size(), size_t(NET_GREETING_SIZE));
        const std::vector<uint8_t> answer = Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_2, 16, 0});
        if (inPieces) {
            peer.Send(std::vector<uint8_t>(answer.begin(), answer.begin() + 8));
            for (int i = 0; i < 5; i++) Service();
            peer.Send(std::vector<uint8_t>(answer.begin() + 8, answer.end()));
        } else {
            peer.Send(answer);
        }
        for (int i = 0; i < 200 && !Debug_IsConnected(); i++) Service();
        ASSERT_TRUE(Debug_IsConnected());
        ASSERT_EQ(peer.Receive(NET_CONFIRMATION_SIZE).size(), size_t(NET_CONFIRMATION_SIZE));
    }
    // One service, then a bounded wait for the program's answer to reach the peer.
    void Service()
    {
        Debug_Service();
        Host::NetPollItem item;
        item.handle = peer.handle;
        item.wantRead = true;
        peer.net->Poll(&item, 1, 5);
    }
    void Send(const Packet& packet) { peer.Send(packet.Done()); }
    // Sends the packet and services the link until the reply has come whole; `service`
    // false leaves the servicing to the link's own thread.
    Reply Ask(const Packet& packet, bool service = true)
    {
        Send(packet);
        Reply reply;
        for (int i = 0; i < 400 && peer.BytesWaiting() < 12; i++) {
            if (service) {
                Service();
            } else {
                Host::NetPollItem item;
                item.handle = peer.handle;
                item.wantRead = true;
                peer.net->Poll(&item, 1, 10);
            }
        }
        reply.bytes = peer.Receive(12);
        if (reply.bytes.size() < 12) return reply;
        uint32_t size = 0;
        std::memcpy(&size, reply.bytes.data() + 4, 4);
        std::vector<uint8_t> rest = peer.Receive(size - 12);
        reply.bytes.insert(reply.bytes.end(), rest.begin(), rest.end());
        return reply;
    }
public:
    Reply AskWithoutService(const Packet& packet) { return Ask(packet, false); }

protected:
    // A packet without a reply, serviced until the link has read it.
    void Tell(const Packet& packet, const std::function<bool()>& done)
    {
        Send(packet);
        for (int i = 0; i < 400 && !done(); i++) Service();
    }
    void SetBreakpoints(const std::vector<std::pair<const uint8_t*, std::string>>& points)
    {
        Packet packet(9);
        packet.U32(uint32_t(points.size()));
        for (const auto& [address, condition] : points) {
            packet.U64(reinterpret_cast<uintptr_t>(address)).U32(1);
            if (condition.empty()) {
                packet.U32(0);
            } else {
                Packet expression(0);
                expression.bytes.clear();
                expression.Expression(condition);
                packet.U32(uint32_t(expression.bytes.size())).Raw(expression.bytes.data(), expression.bytes.size());
            }
        }
        Tell(packet, [] { return Debug_BreakpointListReceived(); });
        ASSERT_TRUE(Debug_BreakpointListReceived());
    }
    static uint32_t WordAt(const uint8_t* at)
    {
        uint32_t word;
        std::memcpy(&word, at, 4);
        return word;
    }
    // Sub-command 13 for one structure.
    Reply AskStructure(uint32_t kind, int32_t id, int32_t first)
    {
        return Ask(Packet(13).U32(1).U32(kind).S32(id).S32(first));
    }
    int32_t AddList(int32_t items)
    {
        DS_SlotTable* table = DS_GetTable(DS_TYPE_LIST);
        const int32_t id = DS_TakeSlot(table);
        auto* list = new CDS_List();
        for (int32_t i = 0; i < items; i++) {
            ScriptValue v{};
            v.kind = VALUE_REAL;
            v.real = i;
            list->Add(&v);
        }
        table->entries[id] = list;
        return id;
    }
    int32_t AddGrid(int32_t width, int32_t height)
    {
        DS_SlotTable* table = DS_GetTable(DS_TYPE_GRID);
        const int32_t id = DS_TakeSlot(table);
        table->entries[id] = new CDS_Grid(width, height);
        return id;
    }

    datafile::DataFile df;
    std::map<uint32_t, CCode*> codes;
    TestPeer peer;
};

TEST_F(DebugLinkTest, TheStructurePacketCarriesItsTagsInOrder)
{
    Add("lum_Object_objA_Create_0", "push.i.e 1\npopz.i\nexit.i");
    df.codeLocals.push_back({"scrLocal", {"alpha", "beta"}});
    LoadFile();
    Connect();
    Reply reply = Ask(Packet(2));
    ASSERT_EQ(reply.Command(), 2u);
    EXPECT_EQ(reply.U32(), 0x5645525Fu);
    EXPECT_EQ(reply.U32(), 9u) << "layout version";
    reply.U32();
    EXPECT_EQ(reply.U32(), 0x434F4445u);
    // The other tags follow in their order.
    size_t from = reply.at;
    for (uint32_t tag : {0x4F424A5Fu, 0x53435254u, 0x46554E43u, 0x43434F44u, 0x544D4C4Eu}) {
        const uint8_t* bytes = reply.bytes.data();
        size_t found = from;
        while (found + 4 <= reply.bytes.size() && WordAt(bytes + found) != tag) found++;
        ASSERT_LT(found + 4, reply.bytes.size() + 1) << std::hex << tag;
        from = found + 4;
    }
    // A script's local-variable names, each by its number.
    Packet locals(0);
    locals.bytes.clear();
    locals.Str("scrLocal").U32(2).S32(200000).Str("alpha").S32(200001).Str("beta");
    EXPECT_NE(std::search(reply.bytes.begin(), reply.bytes.end(), locals.bytes.begin(), locals.bytes.end()),
              reply.bytes.end());
}

TEST_F(DebugLinkTest, AToolsAnswerInPiecesIsWaitedForWhole)
{
    LoadFile();
    ASSERT_TRUE(Debug_StartServer(0, false));
    // Mended: the answer's first piece was taken for the whole, and the login failed.
    Handshake(true);
    EXPECT_TRUE(Debug_IsConnected());
}

TEST_F(DebugLinkTest, A256thBreakpointIsIgnored)
{
    std::string many;
    for (int i = 0; i < 300; i++) many += "push.i.e 1\npopz.i\n";
    const uint32_t big = Add("lum_Object_objA_Create_0", many + "exit.i");
    LoadFile();
    Connect();
    const uint8_t* code = CodeBytes(big);
    std::vector<std::pair<const uint8_t*, std::string>> points;
    for (int i = 0; i < 256; i++) points.push_back({code + 4 * i, ""});
    SetBreakpoints(points);
    EXPECT_EQ(WordAt(code + 4 * 254), DEBUG_BREAK_WORD) << "the 255th is armed";
    EXPECT_NE(WordAt(code + 4 * 255), DEBUG_BREAK_WORD) << "the 256th is ignored";
    // The connection's end takes the breakpoints away.
    peer.Close();
    for (int i = 0; i < 200 && Debug_IsConnected(); i++) Service();
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_NE(WordAt(code), DEBUG_BREAK_WORD);
}

TEST_F(DebugLinkTest, ABreakpointSetTwiceKeepsItsFirstCondition)
{
    const uint32_t marked = Add("lum_Object_objA_Step_0", "call.i test_mark 0\npopz.v\nexit.i");
    LoadFile();
    Connect();
    const uint8_t* at = CodeBytes(marked);
    SetBreakpoints({{at, "push.d 0\nconv.d.v\nret.v"}});
    SetBreakpoints({{at, "push.d 1\nconv.d.v\nret.v"}});
    Run(marked);
    ASSERT_EQ(g_pausedAtMark.size(), 1u);
    EXPECT_FALSE(g_pausedAtMark[0]) << "no break";
    EXPECT_FALSE(Debug_IsPaused());
}

TEST_F(DebugLinkTest, ABreakpointStopsTheGameBeforeItsInstructionRuns)
{
    const uint32_t marked = Add("lum_Object_objA_Step_0", "call.i test_mark 0\npopz.v\nexit.i");
    LoadFile();
    Connect();
    SetBreakpoints({{CodeBytes(marked), "push.d 1\nconv.d.v\nret.v"}});
    Run(marked);
    ASSERT_EQ(g_pausedAtMark.size(), 1u);
    EXPECT_TRUE(g_pausedAtMark[0]) << "the condition held";
    EXPECT_EQ(WordAt(CodeBytes(marked)), DEBUG_BREAK_WORD) << "armed again after the break";
    Tell(Packet(4), [] { return !Debug_IsPaused(); });
    EXPECT_FALSE(Debug_IsPaused());
}

TEST_F(DebugLinkTest, AConditionBreaksOnAValueAboveAHalfOfEveryNumberKind)
{
    const uint32_t setHits = Add("lum_Script_setHits", "push.d 2\nconv.d.v\npop.v.v global.$hits$\nexit.i");
    const struct {
        const char* name;
        const char* condition;
        bool breaks;
    } cases[] = {
        {"hits > 1", "push.v global.$hits$\npush.d 1\nset.d.v gt\nconv.b.v\nret.v", true},
        {"hits == 3", "push.v global.$hits$\npush.d 3\nset.d.v eq\nconv.b.v\nret.v", false},
        {"int32 1", "push.i.e 1\nconv.i.v\ncall.i test_int32 1\nret.v", true},
        {"int32 0", "push.i.e 0\nconv.i.v\ncall.i test_int32 1\nret.v", false},
        {"int64 2", "push.l 2\nconv.l.v\nret.v", true},
        {"real 0.5", "push.d 0.5\nconv.d.v\nret.v", false},
    };
    std::vector<uint32_t> marked;
    for (size_t i = 0; i < std::size(cases); i++)
        marked.push_back(Add("lum_Object_objA_Step_" + std::to_string(i), "call.i test_mark 0\npopz.v\nexit.i"));
    LoadFile();
    Connect();
    Run(setHits);
    std::vector<std::pair<const uint8_t*, std::string>> points;
    for (size_t i = 0; i < std::size(cases); i++) points.push_back({CodeBytes(marked[i]), cases[i].condition});
    SetBreakpoints(points);
    for (size_t i = 0; i < std::size(cases); i++) {
        g_pausedAtMark.clear();
        Run(marked[i]);
        ASSERT_EQ(g_pausedAtMark.size(), 1u) << cases[i].name;
        EXPECT_EQ(g_pausedAtMark[0], cases[i].breaks) << cases[i].name;
        if (Debug_IsPaused()) Tell(Packet(4), [] { return !Debug_IsPaused(); });
        ASSERT_FALSE(Debug_IsPaused());
    }
}

TEST_F(DebugLinkTest, AToolsConnectionClosesThePingSocket)
{
    Add("lum_Object_objA_Create_0", "exit.i");
    LoadFile();
    CapturedConsole output(OutputConsole);
    Connect();
    EXPECT_EQ(output.Count("DebuggerDestroyIPSocket -1\n"), 1) << output.text;
}

TEST_F(DebugLinkTest, ANewToolsBreakpointsArmAfterAnEarlierToolDisarmed)
{
    const uint32_t marked = Add("lum_Object_objA_Step_0", "call.i test_mark 0\npopz.v\nexit.i");
    LoadFile();
    Connect();
    SetBreakpoints({{CodeBytes(marked), ""}});
    Tell(Packet(14), [&] { return WordAt(CodeBytes(marked)) != DEBUG_BREAK_WORD; });
    Debug_Service();
    EXPECT_NE(WordAt(CodeBytes(marked)), DEBUG_BREAK_WORD) << "disarmed for this tool";
    peer.Close();
    for (int i = 0; i < 200 && Debug_IsConnected(); i++) Debug_Service();
    ASSERT_FALSE(Debug_IsConnected());

    peer.handle = peer.net->Open(Host::NetProtocol::Tcp);
    peer.net->SetOption(peer.handle, Host::NetOption::NoDelay, 1);
    Handshake();
    Tell(Packet(9).U32(1).U64(reinterpret_cast<uintptr_t>(CodeBytes(marked))).U32(1).U32(0),
         [&] { return WordAt(CodeBytes(marked)) == DEBUG_BREAK_WORD; });
    EXPECT_EQ(WordAt(CodeBytes(marked)), DEBUG_BREAK_WORD);
    Run(marked);
    ASSERT_EQ(g_pausedAtMark.size(), 1u);
    EXPECT_TRUE(g_pausedAtMark[0]);
}

TEST_F(DebugLinkTest, AConditionThatRaisesAnErrorIsUnableToEvaluateAndDoesNotBreak)
{
    const uint32_t marked = Add("lum_Object_objA_Step_0", "call.i test_mark 0\npopz.v\nexit.i");
    LoadFile();
    Connect();
    const std::string failing = "call.i test_fail 0\nret.v";
    Reply reply = Ask(Packet(10).U32(1).U32(77).Expression(failing));
    ASSERT_EQ(reply.Command(), 10u);
    EXPECT_EQ(reply.U32(), 1u);
    EXPECT_EQ(reply.U32(), 77u);
    EXPECT_EQ(reply.U32(), uint32_t(VALUE_STRING));
    EXPECT_EQ(reply.Str(), "Unable to evaluate");

    SetBreakpoints({{CodeBytes(marked), failing}});
    Run(marked);
    ASSERT_EQ(g_pausedAtMark.size(), 1u);
    EXPECT_FALSE(g_pausedAtMark[0]);
}

TEST_F(DebugLinkTest, StepOverInACalleeStopsAtTheCallersNextLine)
{
    // The callee's two lines each mark; so does the caller's second line.
    AddScript("scrCallee", "call.i test_mark 0\npopz.v\ncall.i test_mark 0\npopz.v\npush.d 0\nconv.d.v\nret.v", {0, 12},
              "mark();\nmark();\n");
    const uint32_t caller = AddScript("scrCaller", "call.i scrCallee 0\npopz.v\ncall.i test_mark 0\npopz.v\nexit.i",
                                      {0, 12}, "scrCallee();\nmark();\n");
    LoadFile();
    Connect();
    SetBreakpoints({{CodeBytes(caller), ""}});
    // Read at the break: step over.
    Send(Packet(6).U32(1));
    Run(caller);
    ASSERT_EQ(g_pausedAtMark.size(), 3u);
    EXPECT_FALSE(g_pausedAtMark[0]) << "the callee ran on";
    EXPECT_FALSE(g_pausedAtMark[1]);
    EXPECT_TRUE(g_pausedAtMark[2]) << "stopped at the caller's next line";
    EXPECT_EQ(g_DebugStepMode, -1);
}

TEST_F(DebugLinkTest, WindowsOfListsGridsAndBufferPages)
{
    LoadFile();
    Connect();
    const int32_t list = AddList(120);
    struct ListCase {
        int32_t first;
        uint32_t n;
    };
    for (const ListCase& c : {ListCase{100, 20}, ListCase{-1, 0}, ListCase{130, 0}}) {
        Reply reply = AskStructure(0, list, c.first);
        EXPECT_EQ(reply.U32(), 1u);
        reply.U32();
        reply.U32();
        reply.U32();
        EXPECT_EQ(reply.U32(), 120u) << c.first;
        ASSERT_EQ(reply.U32(), c.n) << c.first;
        if (c.n) {
            EXPECT_EQ(reply.U32(), uint32_t(VALUE_REAL));
            EXPECT_EQ(reply.Get<double>(), 100.0);
        }
    }
    for (auto [height, columns] : {std::pair{10, 30u}, std::pair{20, 0u}}) {
        Reply reply = AskStructure(5, AddGrid(30, height), -1);
        reply.at += 16;
        EXPECT_EQ(reply.U32(), 30u);
        EXPECT_EQ(reply.U32(), uint32_t(height));
        EXPECT_EQ(reply.U32(), columns) << height;
    }
    Reply missing = AskStructure(1, 12345, 0);
    missing.at += 16;
    EXPECT_EQ(missing.U32(), 0xFFFFFFFFu) << "a missing map";

    const int32_t buffer = Buffer_Create(4000, buffer_fixed, 1);
    Reply page = Ask(Packet(16).S32(1).S32(buffer).U32(9));
    EXPECT_EQ(page.U32(), 1u);
    EXPECT_EQ(page.U32(), uint32_t(buffer));
    EXPECT_EQ(page.U32(), 4000u);
    page.at += 12;
    EXPECT_EQ(page.U32(), 3072u) << "the page that holds the last byte";
    EXPECT_EQ(page.U32(), 928u);
}

TEST_F(DebugLinkTest, AGlobalsNameIsSentOnce)
{
    const uint32_t setter = Add("lum_Object_objA_Create_0", "push.d 5\nconv.d.v\npop.v.v global.$shown$\nexit.i");
    LoadFile();
    Run(setter);
    Connect();
    // Running state: globals, data-structure counts and the room's instances.
    Reply first = Ask(Packet(11).S32(8));
    EXPECT_EQ(first.U32(), 0u) << "not paused";
    ASSERT_EQ(first.U32(), 1u);
    first.U32();
    EXPECT_EQ(first.Str(), "shown");
    Reply second = Ask(Packet(11).S32(8));
    second.at += 4;
    ASSERT_EQ(second.U32(), 1u);
    second.U32();
    EXPECT_EQ(second.U32(), 0u) << "the name went with the first reply";
    EXPECT_EQ(second.U32(), uint32_t(VALUE_REAL));
    EXPECT_EQ(second.Get<double>(), 5.0);
}

TEST_F(DebugLinkTest, TheCallStackCarriesTheDrawingStateAndSurfacesAndImagesTheirPixels)
{
    LoadFile();
    ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
    g_GPUState.SetRenderState(RS_ALPHAREF, 77);
    Direct_draw_set_colour(0x123456);
    Graphics_SetAlpha(0.5);
    const uint8_t pagePixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const int32_t page = Texture_CreateFromPixels(2, 2, pagePixels, sizeof pagePixels);
    const int32_t surface = Surface_Create(8, 4, -1);
    ASSERT_GE(surface, 0);
    std::vector<uint8_t> surfacePixels(8 * 4 * 4, 0xAB);
    ASSERT_TRUE(Surface_WritePixels(surface, surfacePixels.data()));
    Connect();
    Tell(Packet(3), [] { return Debug_IsPaused(); });

    Reply stack = Ask(Packet(11).S32(2 | 4));
    EXPECT_EQ(stack.U32(), 1u) << "paused";
    stack.at += 12;
    EXPECT_EQ(stack.Get<uint64_t>(), ~uint64_t(0)) << "no bytecode runs";
    EXPECT_EQ(stack.U32(), 0u) << "no globals asked for";
    stack.Str();
    stack.at += 6 * 4;
    EXPECT_EQ(stack.U32(), 0u) << "no room instances asked for";
    ASSERT_EQ(stack.U32(), 38u);
    std::vector<uint32_t> states;
    for (int i = 0; i < 35; i++) states.push_back(stack.U32());
    EXPECT_EQ(states[RS_ALPHAREF - 1], 77u);
    EXPECT_EQ(stack.U32(), Graphics_GetColour());
    EXPECT_EQ(stack.U32(), 127u) << "the alpha byte";
    stack.U32();
    EXPECT_EQ(stack.Get<int32_t>(), 1) << "one surface";
    EXPECT_EQ(stack.Get<int32_t>(), g_ApplicationSurface);
    ASSERT_EQ(stack.U32(), 1u);
    EXPECT_EQ(stack.U32(), uint32_t(surface));
    EXPECT_EQ(stack.Str(), "") << "no pending text";
    EXPECT_EQ(stack.at, stack.bytes.size());

    Reply images = Ask(Packet(18).S32(3).S32(page).U32(1).S32(surface).U32(0).S32(999).U32(0));
    ASSERT_EQ(images.U32(), 3u);
    EXPECT_EQ(images.Get<int32_t>(), page);
    EXPECT_EQ(images.Get<int32_t>(), -1) << "a texture page has no surface";
    EXPECT_EQ(images.U32(), 2u);
    EXPECT_EQ(images.U32(), 2u);
    ASSERT_EQ(images.U32(), 16u);
    EXPECT_TRUE(std::equal(pagePixels, pagePixels + 16, images.bytes.begin() + long(images.at)));
    images.at += 16;
    EXPECT_EQ(images.Get<int32_t>(), Surface_GetTexture(surface));
    EXPECT_EQ(images.Get<int32_t>(), surface);
    EXPECT_EQ(images.U32(), 8u);
    EXPECT_EQ(images.U32(), 4u);
    ASSERT_EQ(images.U32(), 128u);
    EXPECT_EQ(images.bytes[images.at], 0xAB);
    images.at += 128;
    EXPECT_EQ(images.Get<int32_t>(), -1) << "a missing surface";
    EXPECT_EQ(images.at, images.bytes.size());

    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
    Recording_Clear();
}

TEST_F(DebugLinkTest, AHostileToolsAddressesAreRefused)
{
    const uint32_t entry = Add("lum_Object_objA_Step_0", "push.d 1\npopz.d\nexit.i");
    LoadFile();
    Connect();
    uint8_t outside[16] = {};
    const uint8_t* code = CodeBytes(entry);
    const uint32_t first = WordAt(code), before = WordAt(code + 4);
    // Outside every code buffer, and inside an instruction's operand.
    SetBreakpoints({{outside, ""}, {code + 4, ""}, {code + 2, ""}});
    EXPECT_EQ(WordAt(outside), 0u);
    EXPECT_EQ(WordAt(code + 4), before);
    EXPECT_EQ(WordAt(code), first) << "the instruction itself is untouched";

    // Objects and arrays the link never sent are not read.
    ZBObjectBase* object = g_pGlobal;
    Reply objects = Ask(Packet(8).U32(1).U64(reinterpret_cast<uintptr_t>(object)));
    EXPECT_EQ(objects.U32(), 1u);
    objects.Get<uint64_t>();
    EXPECT_EQ(objects.U32(), 0u);
    Reply arrays = Ask(Packet(12).U32(1).U64(reinterpret_cast<uintptr_t>(outside)).S32(0));
    EXPECT_EQ(arrays.U32(), 1u);
    arrays.Get<uint64_t>();
    EXPECT_EQ(arrays.U32(), 0u) << "no rows";
    // Counts larger than the packet stop at its end.
    Reply counted = Ask(Packet(7).S32(0x7FFFFFFF));
    EXPECT_EQ(counted.U32(), 0u);
}

// The executor's own calls of builtins and scripts are marked, and only while the
// profiler records.
TEST_F(DebugLinkTest, TheExecutorsBuiltinAndScriptCallsAreMarkedWhileProfiling)
{
    const uint32_t callee = AddScript("scrCallee", "call.i test_mark 0\npopz.v\npush.d 0\nconv.d.v\nret.v", {0}, "mark();\n");
    const uint32_t caller = AddScript("scrCaller", "call.i scrCallee 0\npopz.v\nexit.i", {0}, "scrCallee();\n");
    LoadFile();
    int32_t mark = -1;
    ASSERT_TRUE(Function_Find("test_mark", &mark));
    const std::string path = ::testing::TempDir() + "qv_executor_profile.txt";
    Profiler_Start(path.c_str(), 0);
    auto frameIds = [&](bool paused) {
        Profiler_SetPaused(paused);
        Profiler_StartFrame();
        Run(caller);
        Profiler_EndFrame();
        Profiler_SetPaused(false);
        Buffer_Standard data(256, buffer_grow, 1);
        Profiler_WriteFrameData(&data);
        std::vector<int32_t> ids;
        int32_t frames = 0, nodes = 0;
        std::memcpy(&frames, data.m_data, 4);
        std::memcpy(&nodes, data.m_data + 16, 4);
        for (int32_t n = 0; frames > 0 && nodes > 1 && n < nodes; n++) {
            int32_t id = 0;
            std::memcpy(&id, data.m_data + 20 + 20 * size_t(n), 4);
            ids.push_back(id);
        }
        return ids;
    };
    // The root, the entry run, the script it calls and the builtin that calls.
    EXPECT_EQ(frameIds(false), (std::vector<int32_t>{0, 100000 + int32_t(caller), 100000 + int32_t(callee), mark}));
    EXPECT_TRUE(frameIds(true).empty()) << "no frame and no node while paused";
    Profiler_Stop();
}

DebugLinkTest* g_dialogTest = nullptr;
std::vector<uint32_t> g_repliesDuringDialog;
void AskDuringDialog()
{
    g_repliesDuringDialog.push_back(g_dialogTest->AskWithoutService(Packet(2)).Command());
}

TEST_F(DebugLinkTest, TheToolIsAnsweredWhileAModalDialogIsUp)
{
    Function_RegisterInteraction();
    LoadFile();
    Connect();
    g_dialogTest = this;
    g_repliesDuringDialog.clear();
    Host::Dialog_UseScripted({});
    Host::Dialog_SetScriptedWhileOpen(AskDuringDialog);
    for (const char* name : {"show_message", "show_question", "get_integer", "get_string"}) {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(name, &index)) << name;
        ScriptValue args[2] = {};
        args[0].kind = args[1].kind = VALUE_REAL;
        ScriptValue* pointers[2] = {&args[0], &args[1]};
        ScriptValue result{};
        Function_CallByIndex(nullptr, nullptr, &result, name[0] == 'g' ? 2 : 1, index, pointers);
        ScriptValue_Release(&result);
    }
    Host::Dialog_ResetScripted();
    EXPECT_EQ(g_repliesDuringDialog, (std::vector<uint32_t>{2, 2, 2, 2}));
    // Once the dialog is closed the main thread services the link again.
    EXPECT_EQ(Ask(Packet(2)).Command(), 2u);
}

TEST_F(DebugLinkTest, TheMessageQueueDropsWhatPassesItsLimit)
{
    Debug_TakeMessages();
    for (size_t i = 0; i <= DEBUG_MESSAGE_LIMIT; i++) Debug_AddMessage(1, "message %zu", i);
    EXPECT_TRUE(Debug_MessagesOverflowed());
    std::vector<DebugMessage> messages = Debug_TakeMessages();
    ASSERT_EQ(messages.size(), DEBUG_MESSAGE_LIMIT);
    EXPECT_EQ(messages.front().text, "message 0") << "the oldest stays";
    EXPECT_FALSE(Debug_MessagesOverflowed());
}

} // namespace debuglink_test
