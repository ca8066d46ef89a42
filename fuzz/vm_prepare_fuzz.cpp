// Bytecode of one code entry from arbitrary bytes, run in a loaded game: the real builtin
// table, the game's scripts and objects, and its room started with instances, self one of
// them. Preparation must refuse what is unsafe, and what it accepts must run without
// touching memory it does not own and release what it made. The branch limit stops an
// endless loop only at a message pump, so the executor takes every path a game takes.
//
// With QV_VM_FUZZ_SEEDS=<folder> the target writes the loaded examples below (bytecode
// with the game's variable ids and function indexes) there as seeds, and exits.
#include "DataFileFuzz.h"
#include "GameFuzz.h"
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run.h"
#include "Platform/MemoryManager.h"
#include "tests/support/FakeClock.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A loop of this many branches is stopped; every 4,096th branch pumps.
constexpr uint64_t kBranchLimit = 1u << 14;

void NoTable(CompiledCodeLink* link) { link->functionCount = 0; }

// The examples: each fused shape with locals, globals and the immediate forms, calls of
// builtins, scripts and a builtin's method value, with-blocks over instances and over an
// object, and a recursion without end.
const std::pair<const char*, const char*> kExamples[] = {
    {"locals-immediate", R"(
        push.i.e 0
        conv.i.v
        pop.v.v local.$i$
        push.d 0
        conv.d.v
        pop.v.v local.$sum$
        top:
        push.l.v $sum$
        push.l.v $i$
        add.v.v
        pop.v.v local.$sum$
        push.l.v $i$
        push.i.e 1
        add.i.v
        dup.v 0
        pop.v.v local.$i$
        push.i 5000
        set.i.v lt
        bt top
        push.l.v $sum$
        ret.v
    )"},
    {"globals", R"(
        push.d 0
        conv.d.v
        pop.v.v global.$gi$
        top:
        push.g.v $gi$
        push.d 2
        mul.d.v
        push.v global.$gi$
        sub.v.v
        pop.v.v global.$gj$
        push.v global.$gi$
        push.d 1
        add.d.v
        dup.v 0
        pop.v.v global.$gi$
        push.d 300
        set.d.v lt
        bf done
        b top
        done:
        exit.i
    )"},
    {"calls", R"(
        push.s "ab"
        conv.s.v
        call.i string_length 1
        push.d 2
        conv.d.v
        call.i scrAdd 2
        push.i.e 0
        conv.i.v
        call.i scrCount 1
        add.v.v
        ret.v
    )"},
    {"method", R"(
        push.s "abc"
        conv.s.v
        push.v global.$string_length$
        push.v global.$string_length$
        callv.v 1
        ret.v
    )"},
    {"with-all-and-object", R"(
        push.i.e -3
        pushenv done
        again:
        push.v self.$score$
        push.i.e 1
        add.i.v
        pop.v.v self.$score$
        done:
        popenv again
        push.v global.$string_length$
        pushenv.d.~ over
        inside:
        push.d 5
        conv.d.v
        pop.v.v builtin.$x$
        call.i instance_destroy 0
        popz.v
        over:
        popenv inside
        exit.i
    )"},
    {"forever", "call.i scrForever 0\nret.v"},
    // Fewer arguments than the builtin reads: refused.
    {"fewer", "push.l 1\npush.l 2\ncall.i string_length 0\npopz.v\nexit.i"},
};

datafile::DataFile Game()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    auto script = [&df](const char* name, const char* text) {
        uint32_t code = datafile::AddAssembledCode(df, std::string("lum_Script_") + name, text);
        df.scripts.push_back(datafile::Script{name, code, std::nullopt});
    };
    script("scrAdd", "push.b.v $argument0$\npush.b.v $argument1$\nadd.v.v\nret.v");
    script("scrCount", R"(
        push.b.v $argument0$
        push.d 20
        set.d.v ge
        bt done
        push.b.v $argument0$
        push.d 1
        add.d.v
        call.i scrCount 1
        ret.v
        done:
        push.b.v $argument0$
        ret.v
    )");
    script("scrForever", "call.i scrForever 0\nret.v");
    for (const auto& example : kExamples) datafile::AddAssembledCode(df, example.first, example.second);
    df.AddFirstRoom();
    std::vector<datafile::RoomInstance>& instances = df.rooms[0]->instances;
    instances.push_back(instances[0]);
    instances.back().id += 1;
    return df;
}

void Setup()
{
    datafile_fuzz::Setup(true);
    Error_SetHeadless(true);
    // Files the builtins write go to a folder of this run, removed at exit, and their waits
    // pass no time.
    static struct RunFolder {
        char path[32] = "/tmp/qv_vm_fuzz_XXXXXX";
        RunFolder()
        {
            if (mkdtemp(path)) setenv("XDG_DATA_HOME", path, 1);
        }
        ~RunFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    static FakeClock clock(1000);
    Host::System_SetClockBackEnd(&clock);
    Code_SetCompiledCodeProvider(NoTable);
}

void WriteSeeds(const char* folder)
{
    for (int32_t index = 0;; index++) {
        CodeRecordInfo record;
        if (!Code_GetRecord(index, &record)) break;
        for (const auto& example : kExamples)
            if (std::strcmp(record.name, example.first) == 0)
                std::ofstream(std::string(folder) + "/" + example.first, std::ios::binary)
                    .write(reinterpret_cast<const char*>(record.code), record.size);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> game = (Setup(), Game().WriteToBytes());
    if (size > (1u << 16)) return 0;
    // The loader patches the file it reads: each load reads a fresh copy.
    std::vector<uint8_t> file = game;
    if (!game_fuzz::LoadWithRoom(file)) std::abort();
    if (const char* folder = std::getenv("QV_VM_FUZZ_SEEDS")) {
        WriteSeeds(folder);
        game_fuzz::Unload();
        std::exit(0);
    }
    // An exact-size copy, so that any read past the code is caught.
    auto* code = static_cast<uint8_t*>(Memory_Alloc(uint32_t(size ? size : 1), __FILE__, __LINE__, false));
    if (size) std::memcpy(code, data, size);

    CCode entry(-1, 0);
    entry.m_name = "fuzz";
    entry.m_code = new VMBuffer(uint32_t(size), 0, 0, code);
    CInstance* self = Run_Room->m_active.head;
    g_VMBranchCount = 0;
    g_VMBranchLimit = kBranchLimit;
    g_ErrorCapture = true;
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    if (VMBuffer_Prepare(entry.m_code, 0))
        VM_ExecScript(&entry, self, self->m_roomNext, &result, nullptr, 0, nullptr, nullptr);
    ScriptValue_Release(&result);
    if (JS_ExceptionPending()) {
        ScriptValue thrown;
        JS_TakeException(&thrown);
    }
    g_VMBranchLimit = 0;
    g_ErrorCapture = false;
    delete entry.m_code;
    entry.m_code = nullptr;
    Memory_Free(code);
    game_fuzz::Unload();
    return 0;
}
