// Statements of the object runtime from arbitrary bytes: each byte picks the next
// statement (throws of values and errors, try statements with a catch, a finally or both
// around further statements, calls of scripts that throw or catch, method values, new,
// instanceof, typeof, delete, for-in loops, endless loops and recursion, and stray ends of
// catch and finally blocks), assembled into the creation code of a writer-made game with
// the object runtime on and run when its room starts. Whatever is thrown, caught or left
// uncaught, the executor must touch no memory it does not own, release what it made and
// end: the branch limit stops a loop that does not.
#include "GameFuzz.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Variable/Variable.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kBranchLimit = 1u << 14;
constexpr int kMaxDepth = 4;

const char* const kUnhook = "call.i @@try_unhook@@ 0\npopz.v\n";
const char* const kFinishCatch = "call.i @@finish_catch@@ 0\npopz.v\n";
const char* const kFinishFinally = "call.i @@finish_finally@@ 0\npopz.v\n";
const char* const kValue = "push.d 0\nconv.d.v\n";

// The creation code, written from the input's bytes.
class Writer {
public:
    Writer(const uint8_t* data, size_t size) : m_at(data), m_end(data + size) {}

    std::string Program()
    {
        m_out = "push.v global.$scrPoint$\npop.v.v global.$Point$\n";
        Block(0);
        m_out += "exit.i\n";
        return m_out;
    }

private:
    bool More() const { return m_at < m_end; }
    uint8_t Next() { return More() ? *m_at++ : 0; }
    std::string Label() { return "l" + std::to_string(m_labels++); }
    std::string Number() { return "push.d " + std::to_string(int(Next()) - 128) + "\nconv.d.v\n"; }

    void Block(int depth)
    {
        for (int count = Next() % 5; count > 0 && More(); count--) Statement(depth);
    }

    // try { } with a catch, a finally or both, as the compiler lays them out.
    void Try(int depth)
    {
        const uint8_t form = Next() % 3;
        const bool hasCatch = form != 1, hasFinally = form != 0;
        const std::string catchLabel = Label(), finallyLabel = Label(), end = Label();
        m_out += "push.i " + (hasFinally ? "@" + finallyLabel : std::string("-1")) + "\nconv.i.v\n";
        m_out += "push.i " + (hasCatch ? "@" + catchLabel : std::string("-1")) + "\nconv.i.v\n";
        m_out += "call.i @@try_hook@@ 2\npopz.v\n";
        Block(depth + 1);
        m_out += kUnhook;
        if (hasFinally) m_out += kValue;
        m_out += "b " + (hasFinally ? finallyLabel : end) + "\n";
        if (hasCatch) {
            m_out += catchLabel + ":\npop.v.v global.$caught$\n";
            Block(depth + 1);
            m_out += std::string(kFinishCatch) + kUnhook;
            if (hasFinally) m_out += kValue;
        }
        if (hasFinally) {
            m_out += finallyLabel + ":\npopz.v\n";
            Block(depth + 1);
            m_out += kFinishFinally;
        }
        m_out += end + ":\n";
    }

    void ForIn(int depth)
    {
        const std::string next = Label(), done = Label();
        m_out += Number() + "push.s \"b\"\nconv.s.v\n" + Number() + "push.s \"a\"\nconv.s.v\n";
        m_out += "call.i @@NewObject@@ 4\ncall.i @@ForInIterator@@ 1\n";
        m_out += next + ":\ndup.v 0\ncall.i @@ForInIteratorGetNext@@ 1\ndup.v 0\ncall.i @@typeof@@ 1\n";
        m_out += "push.s \"undefined\"\nconv.s.v\nset.v.v ne\nbf " + done + "\npop.v.v global.$key$\n";
        Block(depth + 1);
        m_out += "b " + next + "\n" + done + ":\npopz.v\ncall.i @@ForInIteratorDelete@@ 1\npopz.v\n";
    }

    void Statement(int depth)
    {
        switch (Next() % 18) {
        case 0: m_out += Number() + "call.i @@throw@@ 1\npopz.v\n"; break;
        case 1: m_out += "push.s \"thrown\"\nconv.s.v\ncall.i @@throw@@ 1\npopz.v\n"; break;
        case 2: m_out += Number() + "call.i scrThrow 1\npopz.v\n"; break;
        case 3: m_out += "call.i scrCatching 0\npopz.v\n"; break;
        case 4:
            if (depth < kMaxDepth) Try(depth);
            break;
        case 5: m_out += Number() + Number() + "push.v global.$scrAdd$\npush.v global.$scrAdd$\ncallv.v 2\npopz.v\n"; break;
        case 6: m_out += Number() + "push.v global.$Point$\ncall.i @@new@@ 2\npop.v.v global.$made$\n"; break;
        case 7: m_out += "push.v global.$made$\npush.v global.$Point$\ncall.i @@instanceof@@ 2\npopz.v\n"; break;
        case 8: m_out += Number() + "push.v global.$Point$\ncall.i @@instanceof@@ 2\npopz.v\n"; break;
        case 9: m_out += "push.v global.$made$\ncall.i @@typeof@@ 1\npopz.v\n"; break;
        case 10: m_out += "push.v global.$made$\ncall.i @@delete@@ 1\npopz.v\n"; break;
        case 11:
            if (depth < kMaxDepth) ForIn(depth);
            break;
        case 12: {
            const std::string top = Label();
            m_out += top + ":\n";
            if (depth < kMaxDepth) Block(depth + 1);
            m_out += "b " + top + "\n";
            break;
        }
        case 13: m_out += "push.d 1\nconv.d.v\ncall.i scrForever 1\npopz.v\n"; break;
        case 14: m_out += kFinishCatch; break;
        case 15: m_out += kFinishFinally; break;
        case 16: m_out += kUnhook; break;
        // A call of what is not a function: a TypeError from the executor.
        default: m_out += "push.d 0\nconv.d.v\n" + Number() + Number() + "callv.v 1\npopz.v\n"; break;
        }
    }

    const uint8_t* m_at;
    const uint8_t* m_end;
    int m_labels = 0;
    std::string m_out;
};

// The scripts read their arguments only when given some: with the collector on, every
// script's own statements also run once at start, with none.
std::string WithArguments(const std::string& body)
{
    return "push.b.v $argument_count$\npush.d 0\nset.d.v gt\nbf bare\n" + body + "bare:\nexit.i\n";
}

datafile::DataFile Game(const std::string& creation)
{
    datafile::DataFile df = datafile::DataFile::ObjectRuntime();
    auto script = [&df](const char* name, const std::string& text) {
        uint32_t code = datafile::AddAssembledCode(df, std::string("lum_Script_") + name, text);
        df.scripts.push_back(datafile::Script{name, code, std::nullopt});
    };
    script("scrThrow", WithArguments("push.b.v $argument0$\ncall.i @@throw@@ 1\npopz.v\n"));
    script("scrPoint", WithArguments("push.b.v $argument0$\npop.v.v self.$px$\n"));
    script("scrAdd", WithArguments("push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v\n"));
    script("scrCatching", "push.i -1\nconv.i.v\npush.i @catch\nconv.i.v\ncall.i @@try_hook@@ 2\npopz.v\n"
                          "push.d 1\nconv.d.v\ncall.i scrThrow 1\npopz.v\n" +
                              std::string(kUnhook) + "exit.i\ncatch:\npopz.v\n" + kFinishCatch + kUnhook + "exit.i\n");
    script("scrForever", WithArguments("push.d 1\nconv.d.v\ncall.i scrForever 1\npopz.v\n"));
    df.AddFirstRoom();
    std::vector<datafile::RoomInstance>& instances = df.rooms[0]->instances;
    instances.push_back(instances[0]);
    instances.back().id += 1;
    df.rooms[0]->creationCode = int32_t(datafile::AddAssembledCode(df, "lum_RoomCC_room_fuzz", creation));
    return df;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (game_fuzz::SetupBytecodeRuns(), true);
    (void)ready;
    if (size > 4096) return 0;
    std::vector<uint8_t> file = Game(Writer(data, size).Program()).WriteToBytes();
    const std::set<ZBObjectBase*> before = game_fuzz::LiveObjects();
    g_VMBranchCount = 0;
    g_VMBranchLimit = kBranchLimit;
    g_ErrorCapture = true;
    if (!game_fuzz::LoadWithRoom(file)) std::abort();
    g_VMBranchLimit = 0;
    g_ErrorCapture = false;
    game_fuzz::FreeObjects(before);
    game_fuzz::Unload();
    return 0;
}
