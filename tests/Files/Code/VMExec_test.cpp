// The bytecode executor on assembled code in a loaded data file without a compiled
// table: calls, returns, branches, with-blocks, stack growth, thrown values, the checks
// that refuse unsafe code, the source lines and the listing.
#include "Files/Code/Code.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/Value.h"
#include "Files/Extension/Extension.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run.h"
#include "Files/Script/Script.h"
#include "Files/Support/Support_DLLM.h"
#include "Files/Variable/Variable.h"
#include "Host/System/System.h"
#include "Host/Window/Headless/HeadlessWindow.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"
#include "support/BytecodeFixture.h"
#include "support/CapturedConsole.h"
#include "support/ProfiledFrame.h"
#include "tools/datafile/Assembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vm_exec_test {

int g_marks = 0;
std::vector<CInstance*> g_markSelves;
CCode* g_nestedCode = nullptr;

void TestSum(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; i++) sum += args[i].real;
    result->kind = VALUE_REAL;
    result->real = sum;
}
void TestMark(ScriptValue*, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    g_marks++;
    g_markSelves.push_back(self);
}
// Runs another code entry: a second executor inside the first.
void TestNested(ScriptValue* result, CInstance* self, CInstance* other, int32_t, ScriptValue*)
{
    VM_ExecScript(g_nestedCode, self, other, result, nullptr, 0, nullptr, nullptr);
}
void TestThrow(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { JS_ThrowTypeError("thrown two entries in"); }

// A string value whose references the stack takes; the test reads their count back.
ScriptValue g_held{};
void TestHeld(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*) { Op_CopyValue(result, &g_held); }

// The id of the local name "counter" as the running script sees it.
int32_t g_localId = 0;
void TestLocalId(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_localId = Variable_FindIdForName("counter", 2);
}

// Declares one argument: answers how many it was given.
std::vector<int32_t> g_oneCalls;
void TestOne(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue*)
{
    g_oneCalls.push_back(argc);
    result->kind = VALUE_REAL;
    result->real = argc;
}

// Whether the arguments it was given lie on the running entry's stack page.
void TestArgumentsOnThePage(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const VMExecFrame* frame = g_VMCurrentFrame;
    const auto* first = reinterpret_cast<const uint8_t*>(args);
    const bool inside = first >= frame->stackPage && first + 16 * size_t(argc) <= frame->stackPage + frame->stackSize;
    result->kind = VALUE_REAL;
    result->real = inside ? argc : -1;
}

// The sizes the running entry's stack page had where it was called.
std::set<uint32_t> g_stackSizes;
void TestStackSize(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_stackSizes.insert(g_VMCurrentFrame->stackSize);
}

class VMExecTest : public BytecodeTest {
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        Function_Add("test_sum", TestSum, -1);
        Function_Add("test_mark", TestMark, 0);
        Function_Add("test_nested", TestNested, 0);
        Function_Add("test_throw", TestThrow, 0);
        Function_Add("test_local_id", TestLocalId, 0);
        Function_Add("test_held", TestHeld, 0);
        Function_Add("test_one", TestOne, 1);
        Function_Add("test_stack_size", TestStackSize, 0);
        g_marks = 0;
        g_markSelves.clear();
        g_oneCalls.clear();
        g_stackSizes.clear();
    }
};

// A loop that counts a local i down from n with one bt per round, the body first in
// each round and the tail after the last.
std::string CountDown(int n, const std::string& body = "", const std::string& tail = "exit.i")
{
    return "push.i.e " + std::to_string(n) + R"(
        conv.i.v
        pop.v.v local.$i$
        loop:
    )" + body + R"(
        push.l.v $i$
        push.d 1
        sub.d.v
        dup.v 0
        pop.v.v local.$i$
        push.d 0
        set.d.v gt
        bt loop
    )" + tail;
}

TEST_F(VMExecTest, ResettingTheFileLeavesTheNextFilesCodeCompiled)
{
    LoadFile();
    GameFile_Reset();
    EXPECT_TRUE(g_CodeCompiled) << "the next file's entries bind to the compiled game again";
}

TEST_F(VMExecTest, ScriptCallsTakeArgumentsAndReturn)
{
    AddScript("scrSub", R"(
        push.b.v $argument0$
        push.b.v $argument1$
        sub.v.v
        ret.v
    )");
    AddScript("scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    AddScript("scrNoReturn", "push.d 1\npopz.d");
    AddScript("scrExit", "push.d 1\npopz.d\nexit.i\npush.d 2\nconv.d.v\nret.v");
    AddScript("scrUndefined", "ret.e");
    AddScript("scrString", "push.s \"text\"\nret.s");
    // A script that names a code entry the file does not have: the first call of an
    // entry, with nothing entered before it.
    df.scripts.push_back(datafile::Script{"scrMissing", 999, std::nullopt});
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        // The first argument is on top: pushed last.
        {"push.d 3.5\nconv.d.v\npush.d 2\nconv.d.v\ncall.i scrSub 2", "real -1.5"},
        // Arguments that are not both reals are taken one by one.
        {"push.s \"b\"\nconv.s.v\npush.s \"a\"\nconv.s.v\ncall.i scrAdd 2", "string ab"},
        {"push.l 2\nconv.l.v\npush.d 0.5\nconv.d.v\ncall.i scrAdd 2", "real 2.5"},
        {"call.i scrNoReturn 0", "real 0"},
        {"call.i scrExit 0", "real 0"},
        {"call.i scrUndefined 0", "undefined"},
        {"call.i scrString 0", "string text"},
        {"call.i scrMissing 0", "real 0"},
        // script_execute consumes the script's index; the rest are the arguments.
        {"push.d 1\nconv.d.v\npush.d 4\nconv.d.v\npush.i.e 1\nconv.i.v\ncall.i script_execute 3", "real 3"},
    };
    std::vector<uint32_t> mains;
    for (const Case& c : cases) mains.push_back(Add("main", std::string(c.call) + "\nret.v"));
    LoadFile();
    for (size_t i = 0; i < mains.size(); i++) EXPECT_EQ(Run(mains[i]), cases[i].expected) << cases[i].call;
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

// Extension function 0 is index 500000: the executor hands it the arguments in order, and
// its result takes their place.
TEST_F(VMExecTest, CallsReachExtensionFunctionsFromIdZero)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "qv_vm_extension";
    fs::create_directories(folder);
    fs::copy_file(QV_TEST_EXTERNAL_LIBRARY, folder / "libqvtestext.so", fs::copy_options::overwrite_existing);
    Platform_SetGameFile((folder / "data.win").c_str());
    datafile::ExtensionFile file{"qvtestext.dll", "", "", 1, {{"ext_sub", 0, 12, 2, "sig_111", {2, 2}}}};
    df.extensions = {datafile::ExtensionPackage{"Tools", "", "", {file}}};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "EXTN");
    const uint32_t entry = Add("lum_ext", "push.d 4\nconv.d.v\npush.d 3\nconv.d.v\ncall.i ext_sub 2\nret.v");
    LoadFile();
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Refusal(entry), "");
    EXPECT_EQ(Run(entry), "real 11") << "3 + 2 * 4";
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    DLL_Free("qvtestext.dll");
    DLL_FreeAll();
    Platform_SetGameFile(nullptr);
    fs::remove_all(folder);
}

TEST_F(VMExecTest, EachCallHasItsOwnLocals)
{
    // Both scripts use the local x; the outer one makes its locals only after its first
    // call has returned, and its x survives the second call.
    AddScript("scrInner", "push.d 100\nconv.d.v\npop.v.v local.$x$\npush.l.v $x$\nret.v");
    AddScript("scrOuter", R"(
        call.i scrInner 0
        pop.v.v local.$r$
        push.b.v $argument0$
        pop.v.v local.$x$
        call.i scrInner 0
        push.l.v $x$
        add.v.v
        push.l.v $r$
        add.v.v
        ret.v
    )");
    uint32_t main = Add("main", "push.d 7\nconv.d.v\ncall.i scrOuter 1\nret.v");
    LoadFile();
    EXPECT_EQ(Run(main), "real 207");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

// Calls from several sites, some the callee's first (by the handler) and some not: each
// return goes on after its own call, whichever call or return came just before it.
TEST_F(VMExecTest, ReturnsGoOnAfterTheirOwnCalls)
{
    AddScript("scrId", "push.b.v $argument0$\nret.v");
    AddScript("scrTwice", "push.b.v $argument0$\npush.b.v $argument0$\nadd.v.v\nret.v");
    AddScript("scrPlusOne", "push.b.v $argument0$\ncall.i scrId 1\npush.d 1\nconv.d.v\nadd.v.v\nret.v");
    uint32_t main = Add("main", R"(
        push.d 5
        conv.d.v
        call.i scrId 1
        push.d 3
        conv.d.v
        call.i scrId 1
        sub.v.v
        push.d 20
        conv.d.v
        call.i scrTwice 1
        add.v.v
        push.d 1
        conv.d.v
        call.i scrPlusOne 1
        add.v.v
        ret.v
    )");
    LoadFile();
    EXPECT_EQ(Run(main), "real 44") << "5 - 3 + 2 * 20 + (1 + 1)";
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

#if QV_PROFILER_MARKERS
// Under the profiler each call of a script is one more call of the script's one node
// below the entry's.
TEST_F(VMExecTest, ProfiledScriptCallsEndTheirMarkers)
{
    AddScript("scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    uint32_t main = Add("main", "push.d 0\nconv.d.v\npop.v.v local.$s$\n" +
                                    CountDown(3, "push.l.v $i$\npush.l.v $s$\ncall.i scrAdd 2\npop.v.v local.$s$",
                                              "push.l.v $s$\nret.v"));
    LoadFile();
    const std::vector<int32_t> words = ProfiledFrameWords(20, [&] { EXPECT_EQ(Run(main), "real 6"); });
    EXPECT_EQ(words[4], 3) << "the root, the entry's node and the script's below it";
    EXPECT_EQ(words[5 + 2 * 5 + 1], 3) << "the script's calls";
}
#endif

TEST_F(VMExecTest, BuiltinCallReplacesItsArgumentsByTheResult)
{
    uint32_t main = Add("main", "push.d 2\nconv.d.v\npush.d 5\nconv.d.v\ncall.i test_sum 2\nret.v");
    LoadFile();
    EXPECT_EQ(Run(main), "real 7");

    // Two arguments in, one result out: the stack pointer moves up by 16.
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("test_sum", &index));
    alignas(16) uint8_t stack[128];
    uint8_t* sp = stack + sizeof stack;
    for (double d : {1.0, 2.0}) {
        sp -= 16;
        ScriptValue v{};
        v.kind = VALUE_REAL;
        v.real = d;
        std::memcpy(sp, &v, 16);
    }
    VMExecFrame frame;
    uint32_t word = uint32_t(OP_CALL) << 24 | VM_INT32 << 16 | 2;
    uint8_t* after = DoCall(word, sp, reinterpret_cast<const uint8_t*>(&index), &frame);
    EXPECT_EQ(after - sp, 16);
    ScriptValue top;
    std::memcpy(&top, after, 16);
    EXPECT_EQ(Describe(top), "real 3");
    g_VMCurrentFrame = nullptr;
}

TEST_F(VMExecTest, StringsBuildUpInALocal)
{
    uint32_t main = Add("main", R"(
        push.s ""
        conv.s.v
        pop.v.v local.$t$
        push.i.e 3
        conv.i.v
        pop.v.v local.$i$
        loop:
        push.l.v $t$
        push.s "x"
        add.s.v
        pop.v.v local.$t$
        push.l.v $i$
        push.d 1
        sub.d.v
        dup.v 0
        pop.v.v local.$i$
        push.d 0
        set.d.v gt
        bt loop
        push.l.v $t$
        ret.v
    )");
    LoadFile();
    EXPECT_EQ(Run(main), "string xxx");
    EXPECT_EQ(Run(main), "string xxx");
}

// The executor takes common pairs of instructions in one step; operands it does not take
// that way run the two instructions one by one, with the same result.
TEST_F(VMExecTest, PairedInstructionsFallBackForOtherOperands)
{
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"push.d 2\nconv.d.v\npush.d 3\nmul.d.v\nret.v", "real 6"},
        {"push.l 5\nconv.l.v\npush.d 1\nadd.d.v\npush.d 6\nset.d.v eq\nbt yes\npush.s \"no\"\nret.s\nyes:\n"
         "push.s \"yes\"\nret.s",
         "string yes"},
        {"push.l 5\nconv.l.v\npush.d 5\nset.d.v lt\nbf yes\npush.s \"no\"\nret.s\nyes:\npush.s \"yes\"\nret.s",
         "string yes"},
        {"push.s \"ab\"\nconv.s.v\ndup.v 0\npop.v.v local.$s$\npopz.v\npush.l.v $s$\nret.v", "string ab"},
        {"push.s \"ab\"\nconv.s.v\npush.d 1\nset.d.v eq\nbt yes\npush.s \"no\"\nret.s\nyes:\npush.s \"yes\"\nret.s",
         "string no"},
        // Two locals, arithmetic and a pop to a local: reals at once, strings one by one.
        {"push.d 2\nconv.d.v\npop.v.v local.$a$\npush.d 5\nconv.d.v\npop.v.v local.$b$\n"
         "push.l.v $a$\npush.l.v $b$\nsub.v.v\npop.v.v local.$a$\npush.l.v $a$\nret.v",
         "real -3"},
        {"push.s \"x\"\nconv.s.v\npop.v.v local.$a$\npush.s \"y\"\nconv.s.v\npop.v.v local.$b$\n"
         "push.l.v $a$\npush.l.v $b$\nadd.v.v\npop.v.v local.$c$\npush.l.v $c$\nret.v",
         "string xy"},
        // A local, a constant and a pop to a local, with and without the copy left on top.
        {"push.d 4\nconv.d.v\npop.v.v local.$i$\npush.l.v $i$\npush.d 3\nmul.d.v\ndup.v 0\npop.v.v local.$i$\n"
         "push.l.v $i$\nadd.v.v\nret.v",
         "real 24"},
        {"push.d 4\nconv.d.v\npop.v.v local.$i$\npush.l.v $i$\npush.d 1\nsub.d.v\npop.v.v local.$j$\n"
         "push.l.v $j$\nret.v",
         "real 3"},
        // A branch into the middle of a run takes the rest of it one by one.
        {"push.d 0\nconv.d.v\npop.v.v local.$i$\npush.d 10\nconv.d.v\nb mid\ntop:\npush.l.v $i$\nmid:\npush.d 1\n"
         "add.d.v\ndup.v 0\npop.v.v local.$i$\npush.d 14\nset.d.v lt\nbt top\npush.l.v $i$\nret.v",
         "real 14"},
        // An unset local stops the code (its error captured), as the single push does.
        {"push.l.v $u$\npush.d 1\nadd.d.v\npop.v.v local.$j$\npush.s \"ran on\"\nret.s", "undefined"},
        // Integer constants of the immediate forms, and a loop that passes the message pumps.
        {"push.i.e 4\nconv.i.v\npop.v.v local.$i$\npush.l.v $i$\npush.i.e 3\nmul.i.v\ndup.v 0\npop.v.v local.$i$\n"
         "push.l.v $i$\nadd.v.v\nret.v",
         "real 24"},
        {"push.i.e 0\nconv.i.v\npop.v.v local.$i$\ntop:\npush.l.v $i$\npush.i.e 1\nadd.i.v\ndup.v 0\n"
         "pop.v.v local.$i$\npush.i 70000\nset.i.v lt\nbt top\npush.l.v $i$\nret.v",
         "real 70000"},
        {"push.s \"5\"\nconv.s.v\npush.i.e 2\nsub.i.v\nret.v", "real 3"},
        // Globals read with push.g and push.v, and written: reals at once, strings one by one.
        {"push.d 2\nconv.d.v\npop.v.v global.$ga$\npush.d 5\nconv.d.v\npop.v.v global.$gb$\n"
         "push.g.v $ga$\npush.g.v $gb$\nsub.v.v\npop.v.v global.$ga$\npush.g.v $ga$\nret.v",
         "real -3"},
        {"push.d 3\nconv.d.v\npop.v.v global.$gc$\npush.v global.$gc$\npush.d 2\nmul.d.v\ndup.v 0\n"
         "pop.v.v global.$gc$\npush.v global.$gc$\nadd.v.v\nret.v",
         "real 12"},
        {"push.s \"x\"\nconv.s.v\npop.v.v global.$gs$\npush.g.v $gs$\npush.s \"y\"\nconv.s.v\nadd.v.v\n"
         "pop.v.v global.$gs$\npush.g.v $gs$\nret.v",
         "string xy"},
        // A local and a global of one name: a shape that reads one stores into the other.
        {"push.d 5\nconv.d.v\npop.v.v local.$x$\npush.d 1\nconv.d.v\npop.v.v global.$x$\n"
         "push.l.v $x$\npush.d 1\nadd.d.v\npop.v.v global.$x$\n"
         "push.g.v $x$\npush.l.v $x$\nadd.v.v\npop.v.v local.$x$\n"
         "push.g.v $x$\npush.d 10\nmul.d.v\npush.l.v $x$\nadd.v.v\nret.v",
         "real 71"},
        // Locals read with push.v.
        {"push.d 4\nconv.d.v\npop.v.v local.$v$\npush.v local.$v$\npush.v local.$v$\nmul.v.v\npop.v.v local.$w$\n"
         "push.l.v $w$\nret.v",
         "real 16"},
        // A string constant added to a value: joined to a string at once, twice from one
        // constant; read as a number for a real, one by one.
        {"push.s \"a\"\nconv.s.v\npush.s \"b\"\nadd.s.v\npush.s \"\"\nadd.s.v\npush.s \"cd\"\nadd.s.v\nret.v",
         "string abcd"},
        {"push.d 0\nconv.d.v\npop.v.v local.$n$\npush.s \"\"\nconv.s.v\ntop:\npush.s \"ab\"\nadd.s.v\npush.l.v $n$\n"
         "push.d 1\nadd.d.v\ndup.v 0\npop.v.v local.$n$\npush.d 3\nset.d.v lt\nbt top\nret.v",
         "string ababab"},
        {"push.d 2\nconv.d.v\npush.s \"3\"\nadd.s.v\nret.v", "real 5"},
    };
    std::vector<uint32_t> mains;
    for (const Case& c : cases) mains.push_back(Add("main", c.code));
    LoadFile();
    g_ErrorCapture = true;
    for (size_t i = 0; i < mains.size(); i++) EXPECT_EQ(Run(mains[i]), cases[i].expected) << cases[i].code;
    g_ErrorCapture = false;
    g_ErrorPending = false;
    EXPECT_TRUE(s_errors.empty());
}

TEST_F(VMExecTest, BranchesTestTheirBooleans)
{
    uint32_t main = Add("main", R"(
        push.i.e 2
        bt two
        push.s "bt did not jump"
        ret.s
        two:
        push.i.e 0
        bf zero
        push.s "bf did not jump"
        ret.s
        zero:
        push.i.e 0
        bt wrong
        push.s "fell through"
        ret.s
        wrong:
        push.s "bt jumped on 0"
        ret.s
    )");
    LoadFile();
    EXPECT_EQ(Run(main), "string fell through");
}

TEST_F(VMExecTest, DeepCallsGrowTheStackAndKeepWhatLiesBelow)
{
    // scrSum(n) = n + scrSum(n - 1): 400 nested calls need more than one 32 KB page.
    AddScript("scrSum", R"(
        push.b.v $argument0$
        push.d 0
        set.d.v le
        bf deeper
        push.d 0
        conv.d.v
        ret.v
        deeper:
        push.b.v $argument0$
        push.b.v $argument0$
        push.d 1
        sub.d.v
        call.i scrSum 1
        add.v.v
        ret.v
    )");
    uint32_t main = Add("main", R"(
        push.s "below"
        push.i.e 400
        conv.i.v
        call.i scrSum 1
        popz.v
        ret.s
    )");
    uint32_t sum = Add("sum", "push.i.e 400\nconv.i.v\ncall.i scrSum 1\nret.v");
    LoadFile();
    EXPECT_EQ(Run(sum), "real 80200");
    EXPECT_EQ(Run(main), "string below");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
}

// Each move of the stack doubles its page, so a deepening recursion copies it a few
// times, not once per 16 KB.
TEST_F(VMExecTest, DeepRecursionDoublesTheStack)
{
    AddScript("scrDeep", R"(
        call.i test_stack_size 0
        popz.v
        push.b.v $argument0$
        push.d 0
        set.d.v le
        bt done
        push.b.v $argument0$
        push.d 1
        sub.d.v
        call.i scrDeep 1
        popz.v
        done:
        exit.i
    )");
    uint32_t main = Add("main", "push.i.e 1500\nconv.i.v\ncall.i scrDeep 1\nret.v");
    LoadFile();
    EXPECT_EQ(Run(main), "real 0");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    ASSERT_GE(g_stackSizes.size(), 3u); // it grew more than once
    for (uint32_t size : g_stackSizes) EXPECT_EQ(size & (size - 1), 0u) << size << " is not 32 KB doubled";
}

// A script that calls itself without end is the runtime's stack overflow, and what its
// calls held on the stack is given back.
TEST_F(VMExecTest, RecursionWithoutEndIsAStackOverflow)
{
    AddScript("scrForever", "call.i test_held 0\ncall.i scrForever 0\nadd.v.v\nret.v");
    uint32_t main = Add("main", "call.i scrForever 0\nret.v");
    LoadFile();
    ScriptValue_AssignString(&g_held, "held");
    Run(main);
    ASSERT_FALSE(s_errors.empty());
    EXPECT_EQ(s_errors[0], "Stack overflow detected - lum_Script_scrForever");
    ASSERT_FALSE(gamefile_test::g_exitCodes.empty());
    EXPECT_EQ(gamefile_test::g_exitCodes[0], 1);
    EXPECT_EQ(g_held.str->refCount, 1);
    ScriptValue_Release(&g_held);
}

// A builtin reads the arguments it declares: code calling it with fewer is refused when
// it is prepared, and a method value of the builtin called with fewer is an error.
TEST_F(VMExecTest, BuiltinCallsGiveTheArgumentsTheBuiltinDeclares)
{
    uint32_t fewer = Add("fewer", "push.l 1\npush.l 2\ncall.i test_one 0\npopz.v\nexit.i");
    uint32_t more = Add("more", "push.d 1\nconv.d.v\npush.d 2\nconv.d.v\ncall.i test_one 2\nret.v");
    // Both the callee and its this: the method value an unset global named like the builtin reads as.
    uint32_t method = Add("method", "push.v global.$test_one$\npush.v global.$test_one$\ncallv.v 0\nret.v");
    uint32_t methodOne =
        Add("methodOne", "push.d 4\nconv.d.v\npush.v global.$test_one$\npush.v global.$test_one$\ncallv.v 1\nret.v");
    LoadFile();
    EXPECT_NE(Refusal(fewer).find("calls test_one with 0 arguments, which takes 1"), std::string::npos)
        << Refusal(fewer);
    EXPECT_EQ(Run(more), "real 2");
    EXPECT_EQ(Run(methodOne), "real 1");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    Run(method);
    ASSERT_FALSE(s_errors.empty());
    EXPECT_EQ(s_errors[0], "call to test_one with 0 arguments, which takes 1");
    EXPECT_EQ(g_oneCalls, (std::vector<int32_t>{2, 1}));
}

TEST_F(VMExecTest, ArrayIndexCheckOfTheBreakInstruction)
{
    struct Case {
        int index;
        const char* error;
    } cases[] = {{31999, ""}, {32000, "Array index must be < 32000"}, {-1, "Array index must be positive"}};
    std::vector<uint32_t> mains;
    for (const Case& c : cases) mains.push_back(Add("main", "push.i.e " + std::to_string(c.index) + "\nbreak -1\npopz.i\nexit.i"));
    LoadFile();
    for (size_t i = 0; i < mains.size(); i++) {
        s_errors.clear();
        Run(mains[i]);
        EXPECT_EQ(s_errors.empty() ? "" : s_errors[0], cases[i].error);
    }
}

TEST_F(VMExecTest, WithBlocksVisitTheirTargetsAndRestoreSelf)
{
    uint32_t none = Add("none", R"(
        push.i.e -4
        pushenv done
        call.i test_mark 0
        popz.v
        done:
        popenv done
        exit.i
    )");
    uint32_t self = Add("self", R"(
        push.i.e -1
        pushenv end
        start:
        call.i test_mark 0
        popz.v
        end:
        popenv start
        exit.i
    )");
    uint32_t leave = Add("leave", R"(
        push.i.e -1
        pushenv end
        start:
        popenv.d.e 0
        b out
        end:
        popenv start
        out:
        call.i test_mark 0
        popz.v
        exit.i
    )");
    uint32_t global = Add("global", "push.i.e -5\npushenv end\nend:\npopenv end\nexit.i");
    LoadFile();
    CInstance instance(0, 0, -5);
    CInstance* me = &instance;
    Run(none, me);
    EXPECT_EQ(g_marks, 0);
    Run(self, me);
    EXPECT_EQ(g_marks, 1);
    g_markSelves.clear();
    Run(leave, me);
    ASSERT_EQ(g_markSelves.size(), 1u);
    EXPECT_EQ(g_markSelves[0], me); // restored by the early leave
    Run(global, me);
    ASSERT_FALSE(s_errors.empty());
    EXPECT_EQ(s_errors[0], "Cannot use global in with statement");
}

// A with-block over a script object makes it self: its own variables are its slots, and
// to the built-in variables and the builtins it is no instance.
TEST_F(VMExecTest, AWithBlockOverAnObjectIsNoInstance)
{
    uint32_t main = Add("main", R"(
        push.v global.$thing$
        pushenv.d.~ end
        start:
        push.d 5
        conv.d.v
        pop.v.v builtin.$x$
        push.d 7
        conv.d.v
        pop.v.v self.$mine$
        push.v self.$mine$
        pop.v.v global.$seenMine$
        push.v builtin.$x$
        pop.v.v global.$seenX$
        call.i instance_destroy 0
        popz.v
        call.i draw_self 0
        popz.v
        call.i test_mark 0
        popz.v
        end:
        popenv start
        call.i test_mark 0
        popz.v
        exit.i
    )");
    LoadFile();
    CInstance instance(0, 0, -5);
    ScriptValue thing{};
    ScriptValue_NewObject(&thing);
    Variable_SetGlobal(Variable_FindIdForName("thing", 0), ARRAY_NO_INDEX, &thing);
    Run(main, &instance);
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    EXPECT_EQ(g_markSelves, (std::vector<CInstance*>{nullptr, &instance}));
    ScriptValue seen{};
    Variable_GetGlobal(Variable_FindIdForName("seenMine", 0), ARRAY_NO_INDEX, &seen);
    EXPECT_EQ(Describe(seen), "real 7");
    Variable_GetGlobal(Variable_FindIdForName("seenX", 0), ARRAY_NO_INDEX, &seen);
    EXPECT_EQ(Describe(seen), "undefined");
    ScriptValue_Release(&seen);
    EXPECT_FALSE(instance.m_instanceFlags & INSTANCE_DESTROYED);
    ScriptValue_Release(&thing);
}

TEST_F(VMExecTest, AThrowIsCaughtTwoEntriesOut)
{
    uint32_t inner = Add("inner", "call.i test_throw 0\npopz.v\ncall.i test_mark 0\npopz.v\nexit.i");
    uint32_t outer = Add("outer", R"(
        push.i -1
        conv.i.v
        push.i @caught
        conv.i.v
        call.i @@try_hook@@ 2
        popz.v
        call.i test_nested 0
        popz.v
        call.i @@try_unhook@@ 0
        popz.v
        exit.i
        caught:
        ret.v
    )");
    LoadFile();
    g_nestedCode = Code(inner);
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Code_Run(nullptr, nullptr, Code(outer), &result, nullptr);
    EXPECT_EQ(g_marks, 0); // the inner entry stopped at the throw
    EXPECT_FALSE(JS_Unwinding());
    ASSERT_EQ(ScriptValue_Kind(&result), VALUE_OBJECT);
    ScriptValue* message = result.obj->FindProperty("message");
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(ScriptValue_GetStringText(message), "thrown two entries in");
}

// The checked stack follows each instruction's own operation: neg, not, shl and shr
// push what the executor pushes.
TEST_F(VMExecTest, OneOperandAndShiftResultsKeepTheirTypes)
{
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"push.d 1\npush.i 3\nshl.i.d\nconv.d.v", "real 8"},
        {"push.d 32\npush.i 2\nshr.i.d\nconv.d.v", "real 8"},
        {"push.i 5\nneg.i.d\nconv.i.v", "real -5"},
        {"push.i 0\nconv.i.b\nnot.b.d\nconv.b.i\nconv.i.v", "real 1"},
    };
    std::vector<uint32_t> mains;
    for (const Case& c : cases) mains.push_back(Add("main", std::string(c.code) + "\nret.v"));
    LoadFile();
    for (size_t i = 0; i < mains.size(); i++) {
        EXPECT_EQ(Refusal(mains[i]), "") << cases[i].code;
        EXPECT_EQ(Run(mains[i]), cases[i].expected) << cases[i].code;
    }
}

// Values left on the stack when code stops early are released at every level.
TEST_F(VMExecTest, StoppedCodeReleasesWhatItsStackHeld)
{
    AddScript("scrFails", "call.i test_held 0\npush.s \"s\"\npush.l.v $missing$\nret.v");
    AddScript("scrRetInBlock", "call.i test_held 0\ncall.i test_held 0\nret.v");
    AddScript("scrExitInBlock", "call.i test_held 0\nexit.i");
    const char* cases[] = {
        // an error under capture, in the entry and two calls deep
        "call.i test_held 0\npush.s \"s\"\ncall.i test_held 0\npush.l.v $missing$\nret.v",
        "call.i test_held 0\ncall.i test_held 0\ncall.i scrFails 1\nret.v",
        // a ret or exit with values still below, in the entry and in a called script
        "call.i test_held 0\ncall.i test_held 0\nret.v",
        "call.i test_held 0\nexit.i",
        "call.i test_held 0\ncall.i scrRetInBlock 0\npopz.v\ncall.i scrExitInBlock 0\nret.v",
    };
    std::vector<uint32_t> mains;
    for (const char* text : cases) mains.push_back(Add("main", text));
    LoadFile();
    ScriptValue_AssignString(&g_held, "held");
    g_ErrorCapture = true;
    for (size_t i = 0; i < mains.size(); i++) {
        ScriptValue result{};
        result.kind = VALUE_UNDEFINED;
        Code_Run(nullptr, nullptr, Code(mains[i]), &result, nullptr);
        // The result may hold one reference itself.
        ScriptValue_Release(&result);
        EXPECT_EQ(g_held.str->refCount, 1) << cases[i];
    }
    g_ErrorCapture = false;
    g_ErrorPending = false;
    ScriptValue_Release(&g_held);
}

TEST_F(VMExecTest, CallOfAMethodValuePadsToItsLength)
{
    AddScript("scrCount", "push.b.v $argument_count$\nret.v");
    uint32_t main = Add("main", R"(
        push.d 1
        conv.d.v
        push.i.e 0
        conv.i.v
        push.v global.$method$
        callv.v 1
        ret.v
    )");
    uint32_t throughLocal = Add("throughLocal", R"(
        push.v global.$method$
        pop.v.v local.$f$
        push.d 1
        conv.d.v
        push.i.e 0
        conv.i.v
        push.v local.$f$
        callv.v 1
        ret.v
    )");
    LoadFile();
    ScriptValue method{};
    ScriptValue_NewScriptRef(&method);
    auto* ref = static_cast<CScriptRef*>(method.obj);
    ref->m_script = Script_GetByIndex(Script_FindByName("scrCount"));
    ScriptValue_NewObject(&ref->m_boundThis);
    ref->AddIntProperty("length", 3, 0);
    Variable_SetGlobal(Variable_FindIdForName("method", 0), ARRAY_NO_INDEX, &method);
    EXPECT_EQ(Run(main), "real 3");
    // Read whole from a local, as the inline push reads an object: the same call.
    EXPECT_EQ(Run(throughLocal), "real 3");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    ScriptValue_Release(&method);
}

// A method value called with an object for this: the callee's self is the bound this
// where the method has one, else the object passed, and short arguments are padded to
// the method's length.
TEST_F(VMExecTest, CallOfAMethodValueWithAnObjectForThis)
{
    AddScript("scrSelf", "push.v self.$mine$\npush.b.v $argument_count$\nadd.v.v\nret.v");
    uint32_t main = Add("main", R"(
        push.d 1
        conv.d.v
        push.v global.$thing$
        push.v global.$method$
        callv.v 1
        ret.v
    )");
    LoadFile();
    ScriptValue thing{}, bound{}, method{};
    ScriptValue_NewObject(&thing);
    ScriptValue_NewObject(&bound);
    thing.obj->AddRealProperty("mine", 10, 0);
    bound.obj->AddRealProperty("mine", 100, 0);
    Variable_SetGlobal(Variable_FindIdForName("thing", 0), ARRAY_NO_INDEX, &thing);
    struct Case {
        bool bindThis;
        int length;
        const char* expected; // the callee's mine and argument count
    } cases[] = {{false, 0, "real 11"}, {true, 0, "real 101"}, {false, 3, "real 13"}, {true, 2, "real 102"}};
    for (const Case& c : cases) {
        ScriptValue_NewScriptRef(&method);
        auto* ref = static_cast<CScriptRef*>(method.obj);
        ref->m_script = Script_GetByIndex(Script_FindByName("scrSelf"));
        if (c.bindThis) Op_AssignValue(&ref->m_boundThis, &bound);
        if (c.length) ref->AddIntProperty("length", c.length, 0);
        Variable_SetGlobal(Variable_FindIdForName("method", 0), ARRAY_NO_INDEX, &method);
        EXPECT_EQ(Run(main), c.expected) << c.bindThis << " " << c.length;
        ScriptValue_Release(&method);
    }
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    ScriptValue_Release(&thing);
    ScriptValue_Release(&bound);
}

// Keyed stores of the object runtime's objects: a plain object names its property by the
// key's text, an Array stores the element, and a store past the elements' bound is refused.
TEST_F(VMExecTest, KeyedStoresOfTheObjectRuntime)
{
    df = datafile::DataFile::ObjectRuntime();
    auto store = [](const std::string& value, const std::string& key, const char* target) {
        return value + "\n" + key + "\npush.v global.$" + target + "$\npop.v.v container.$k$\n";
    };
    auto load = [](const std::string& key, const char* target) {
        return key + "\npush.v global.$" + target + "$\npush.v container.$k$\n";
    };
    const std::string one = "push.d 1\nconv.d.v", hundred = "push.d 100\nconv.d.v";
    uint32_t plain = Add("plain", store(one, hundred, "s") + load(hundred, "s") + "ret.v");
    uint32_t array = Add("array", store("push.s \"seven\"\nconv.s.v", "push.d 5\nconv.d.v", "a") +
                                      load("push.s \"length\"\nconv.s.v", "a") + "ret.v");
    uint32_t beyond = Add("beyond", store(one, "push.d 4e9\nconv.d.v", "a") + "push.d 2\nconv.d.v\nret.v");
    uint32_t removal = Add("removal", hundred + "\npush.v global.$s$\npop.v.~ container.$k$\nret.v");
    // A member store is an assignment: refused on an object that takes no new property.
    uint32_t member = Add("member", one + "\npush.v global.$s$\npop.v.v target.$x$\npush.v global.$s$\npush.v target.$x$\nret.v");
    LoadFile();
    ASSERT_TRUE(g_GCEnabled);
    ScriptValue s{}, a{};
    JS_NewPlainObject(&s);
    JS_NewArrayObject(&a, 8);
    Variable_SetGlobal(Variable_FindIdForName("s", 0), ARRAY_NO_INDEX, &s);
    Variable_SetGlobal(Variable_FindIdForName("a", 0), ARRAY_NO_INDEX, &a);

    EXPECT_EQ(Run(plain), "real 1");
    EXPECT_GE(Variable_FindSlotIdForName(s.obj, "100"), 0);
    EXPECT_EQ(Variable_FindSlotIdForName(s.obj, "1e+02"), -1);
    EXPECT_EQ(Run(array), "real 6");
    EXPECT_EQ(JS_ArrayElements(a.obj)->m_slotCount, 6u);
    EXPECT_EQ(Run(beyond), "undefined") << "the RangeError leaves the code";
    EXPECT_EQ(s_errors, std::vector<std::string>{"Unable to find a handler for exception RangeError: NoMessage\n\n"});
    s_errors.clear();
    EXPECT_EQ(JS_ArrayElements(a.obj)->m_slotCount, 6u);
    EXPECT_EQ(Run(removal), "kind 13");
    ScriptValue left{};
    left.kind = VALUE_UNDEFINED;
    JS_GetPropertyValue(s.obj, &left, "100");
    EXPECT_EQ(ScriptValue_Kind(&left), VALUE_UNSET) << "deleted";
    EXPECT_EQ(Run(member), "real 1");
    s.obj->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    JS_DeleteProperty(s.obj, &left, "x", false);
    EXPECT_EQ(Run(member), "undefined");
    EXPECT_EQ(s_errors, std::vector<std::string>{"Unable to find a handler for exception TypeError: NoMessage\n\n"});
    GC_StopThread();
}

// A method's bound arguments go above the call's own: the stack grows for them first.
TEST_F(VMExecTest, BoundArgumentsOfAMethodGetRoomOnTheStack)
{
    uint32_t main = Add("main", "push.v global.$method$\npush.v global.$method$\ncallv.v 0\nret.v");
    LoadFile();
    ScriptValue method{};
    ScriptValue_NewScriptRef(&method);
    auto* ref = static_cast<CScriptRef*>(method.obj);
    ref->m_native = TestArgumentsOnThePage;
    // More than one 32 KB page holds.
    ScriptValue bound{}, undefined{};
    undefined.kind = VALUE_UNDEFINED;
    JS_NewArrayObject(&bound, 0);
    JS_ArraySetElement(JS_ArrayElements(bound.obj), 2999, &undefined);
    ref->AddValueProperty("[[BoundArgs]]", &bound, 0);
    Variable_SetGlobal(Variable_FindIdForName("method", 0), ARRAY_NO_INDEX, &method);
    EXPECT_EQ(Run(main), "real 3000");
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    ScriptValue_Release(&method);
}

TEST_F(VMExecTest, LocalNamesAreTheRunningScripts)
{
    uint32_t main = Add("lum_Script_scrLocals", "call.i test_local_id 0\npopz.v\nexit.i");
    df.codeLocals.push_back({"lum_Script_scrLocals", {"first", "counter"}});
    LoadFile();
    Run(main);
    EXPECT_EQ(g_localId, VARIABLE_SLOT_BASE + 1);
    EXPECT_EQ(Variable_FindIdForName("counter", 2), -1); // no bytecode runs now
}

TEST_F(VMExecTest, PrepareRefusesUnsafeCode)
{
    struct Case {
        const char* text;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"push.d 1\npopz.d\nexit.i", ""},
        {"b 1000", "branches off the code's instructions"},
        {"push.d 1\nb -2\nexit.i", "branches off the code's instructions"}, // into the operand
        {"add.b.b", "computes with types no handler takes"},
        {"popz.v", "pops below the stack's base"},
        {"push.d 1\npopz.v", "reads an item as a kind it was not pushed as"},
        {"push.s \"x\"\npop.v.v self.$y$", "reads an item as a kind it was not pushed as"},
        {"push.i.e 1\nbt skip\npush.d 1\nskip:\nexit.i", "is reached with two different stacks"},
        {"call.i 99999 0", "calls function 99999, which no table has"},
        {"call.i 400000 0", "calls function 400000, which no table has"},
        {"push.d 1\nconv.d.v\npushenv.d.~ end\nend:\npopenv end\nexit.i", ""},
        {"push.i.e 1\npopenv 0", "reads an item as a kind it was not pushed as"},
    };
    std::vector<uint32_t> entries;
    for (const Case& c : cases) entries.push_back(Add("entry", c.text));
    // Raw words: an operand past the end, and a string index past the table.
    datafile::CodeEntry shortEntry{"short", {0x00, 0x00, 0x00, 0xC0}};
    df.code.push_back(shortEntry);
    datafile::CodeEntry badString{"badstring", {0x00, 0x00, 0x06, 0xC0, 0xFF, 0xFF, 0x00, 0x00}};
    df.code.push_back(badString);
    uint32_t shortIndex = uint32_t(df.code.size() - 2), badStringIndex = uint32_t(df.code.size() - 1);
    LoadFile();
    for (size_t i = 0; i < entries.size(); i++) {
        std::string why = Refusal(entries[i]);
        if (!*cases[i].refusal) EXPECT_EQ(why, "") << cases[i].text;
        else EXPECT_NE(why.find(cases[i].refusal), std::string::npos) << cases[i].text << " -> " << why;
    }
    EXPECT_NE(Refusal(shortIndex).find("runs past the end of the code"), std::string::npos);
    EXPECT_NE(Refusal(badStringIndex).find("pushes string 65535"), std::string::npos);
    // Running refused code is an error, and nothing of it runs.
    Run(entries[4]);
    ASSERT_FALSE(s_errors.empty());
    EXPECT_NE(s_errors[0].find("cannot run"), std::string::npos);
}

TEST_F(VMExecTest, SourceLinesFollowTheLineTable)
{
    // Records {offset, source position}: from offset 8 on.
    const int32_t records[] = {8, 3, 16, 9, 24, 100};
    VMBuffer table(sizeof records, 0, 0, reinterpret_cast<const uint8_t*>(records));
    const char* source = "ab\ncd\nX#line other 40\nef\ngh";
    EXPECT_EQ(VM_FindLineEntry(&table, 7), nullptr);
    EXPECT_EQ(VM_LineOfEntry(VM_FindLineEntry(&table, 7), source, nullptr), -1);
    EXPECT_STREQ(VM_SourceLineText(VM_FindLineEntry(&table, 7), source), "<unknown source line>");
    EXPECT_EQ(VM_LineOfEntry(VM_FindLineEntry(&table, 12), source, nullptr), 2);
    EXPECT_STREQ(VM_SourceLineText(VM_FindLineEntry(&table, 12), source), "cd");
    // Past the directive: its number counts on from the two line ends before it.
    char* name = nullptr;
    EXPECT_EQ(VM_LineOfEntry(VM_FindLineEntry(&table, 20), source, &name), 41);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "other");
    Memory_Free(name);
    // A position past the end counts up to the last character.
    EXPECT_EQ(VM_LineOfEntry(VM_FindLineEntry(&table, 99), source, nullptr), 41);
    EXPECT_STREQ(VM_SourceLineText(VM_FindLineEntry(&table, 99), source), "gh");
}

TEST_F(VMExecTest, ListingShowsColumnsAndReadsBackAsTheText)
{
    const std::string text = "push.d 2.500000\n"
                              "conv.d.v\n"
                              "push.i.e -3\n"
                              "push.v $score$\n"
                              "push.s \"Hello\"\n"
                              "popz.s\n"
                              "push.b true\n"
                              "call.i show_debug_message\n"
                              "call.i 100000\n"
                              "exit.i\n";
    uint32_t index = Add("listed", text);
    LoadFile();
    CapturedConsole console(DebugConsole);
    VM_ListCode("listed", Code(index)->m_code, DebugConsole);
    std::istringstream lines(console.text);
    std::string line, readBack;
    // Offset, word, the bytes in file order, the mnemonic at character 47, the value at 57.
    EXPECT_EQ(console.text.substr(0, console.text.find('\n')),
              "[00000000] c0000000 : 000000c00000000000000440 push.d    2.500000");
    while (std::getline(lines, line)) {
        std::string rest = line.substr(47);
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        // The mnemonic and its suffixes, then the operand after the padding.
        size_t gap = rest.find(' ');
        if (gap != std::string::npos) rest = rest.substr(0, gap) + " " + rest.substr(rest.find_first_not_of(' ', gap));
        readBack += rest + "\n";
    }
    EXPECT_EQ(readBack, text);
    EXPECT_EQ(datafile::Assemble(readBack).bytecode.size(), datafile::Assemble(text).bytecode.size());
    EXPECT_STREQ(VM_Mnemonic(0x20), "unknown");
    EXPECT_STREQ(VM_TypeSuffix(12), "");
}

// A headless main window, so that the branch counter's pump has messages to take.
class VMPumpTest : public VMExecTest {
protected:
    void SetUp() override
    {
        VMExecTest::SetUp();
        Host::System_MarkMainThread(); // the pump serves the main thread only
        window = static_cast<Host::HeadlessWindow*>(Host::Window_Host());
        window->Reset();
        Window_ResetState();
        MainWindowSettings settings;
        settings.width = 64;
        settings.height = 64;
        settings.title = "Game";
        ASSERT_TRUE(Window_Create(settings));
        window->PumpMessages();
        g_RunFlag = true;
    }
    void TearDown() override
    {
        Window_Destroy();
        window->PumpMessages();
        window->Reset();
        Window_ResetState();
        g_RunFlag = false;
        VMExecTest::TearDown();
    }
    Host::HeadlessWindow* window = nullptr;
};

TEST_F(VMPumpTest, TenThousandBranchesPumpTwice)
{
    uint32_t first = Add("first", CountDown(4095));
    uint32_t one = Add("one", CountDown(1));
    uint32_t rest = Add("rest", CountDown(10000 - 8192));
    LoadFile();
    g_VMBranchCount = 0;
    // A close waits in the queue until a pump takes it.
    window->InjectClose();
    Run(first);
    EXPECT_TRUE(g_RunFlag);
    Run(one); // the 4,096th branch
    EXPECT_FALSE(g_RunFlag);
    g_RunFlag = true;
    window->InjectClose();
    Run(first);
    EXPECT_TRUE(g_RunFlag);
    Run(one); // the 8,192nd
    EXPECT_FALSE(g_RunFlag);
    g_RunFlag = true;
    window->InjectClose();
    Run(rest);
    EXPECT_EQ(g_VMBranchCount, 10000u);
    EXPECT_TRUE(g_RunFlag);
}

}  // namespace vm_exec_test
