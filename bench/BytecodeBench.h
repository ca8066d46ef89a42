// Bytecode for the executor's benchmarks: a counting loop in assembler text, and a
// writer-made data file loaded without a compiled table.
#pragma once

#include "Files/Code/CodeLink.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Counts `i` from 0 to n with the body in between; leaves `result` on return.
inline std::string BytecodeBench_Loop(int n, const std::string& init, const std::string& body,
                                      const std::string& result)
{
    return init + R"(
        push.d 0
        conv.d.v
        pop.v.v local.$i$
        loop:
    )" + body + R"(
        push.l.v $i$
        push.d 1
        add.d.v
        dup.v 0
        pop.v.v local.$i$
        push.d )" + std::to_string(n) + R"(
        set.d.v lt
        bt loop
        push.l.v $)" + result + R"($
        ret.v
    )";
}

// Loads the file's bytes (kept by the caller for as long as the code runs), quietly;
// a file that does not load ends the benchmark program.
inline void BytecodeBench_Load(std::vector<uint8_t>& bytes)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    StartupConsole = &quiet;
    Variable_RegisterBuiltIns();
    static CompiledCodeLink link;
    Code_SetCompiledCodeProvider([](CompiledCodeLink* table) { table->functionCount = 0; });
    Code_LinkCompiled(&link);
    Code_SetLink(&link);
    if (!GameFile_PreScan(bytes.data(), uint32_t(bytes.size())) ||
        !GameFile_ProcessChunks(bytes.data(), uint32_t(bytes.size())) || !Script_Prepare())
        std::abort();
}
