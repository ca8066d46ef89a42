// Bytecode of one code entry from arbitrary bytes: the preparation must refuse what is
// unsafe, and what it accepts must run (under a branch budget) without touching memory
// it does not own and release what it made.
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/Exit.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstring>

namespace {
void IgnoreError(const char*) {}
void IgnoreExit(int32_t) {}

void Sum(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; i++)
        if (ScriptValue_Kind(&args[i]) == VALUE_REAL) sum += args[i].real;
    result->kind = VALUE_REAL;
    result->real = sum;
}
void Text(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_AssignString(result, "fuzz");
}

void SetUpOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    Error_SetRaiseHook(IgnoreError);
    Runner_SetExitHook(IgnoreExit);
    g_ErrorCapture = true;
    Function_Add("fuzz_sum", Sum, -1);
    Function_Add("fuzz_text", Text, 0);
    static CInstance global(4, 0, 0);
    g_pGlobal = &global;
    Variable_InitGlobalVarFlags();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    SetUpOnce();
    // An exact-size copy, so that any read past the code is caught.
    auto* code = static_cast<uint8_t*>(Memory_Alloc(uint32_t(size ? size : 1), __FILE__, __LINE__, false));
    if (size) std::memcpy(code, data, size);

    CCode entry(-1, 0);
    entry.m_name = "fuzz";
    entry.m_code = new VMBuffer(uint32_t(size), 0, 0, code);
    CInstance self(4, 0, 0);
    g_VMBranchCount = 0;
    g_VMBranchLimit = 20000;
    g_ErrorPending = false;
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    if (VMBuffer_Prepare(entry.m_code, 0)) VM_ExecScript(&entry, &self, &self, &result, nullptr, 0, nullptr, nullptr);
    ScriptValue_Release(&result);
    if (JS_ExceptionPending()) {
        ScriptValue thrown;
        JS_TakeException(&thrown);
    }
    g_VMBranchLimit = 0;
    delete entry.m_code;
    entry.m_code = nullptr;
    Memory_Free(code);
    return 0;
}
