// Code entries: every event, script, creation code and game-end code is reached through
// a CCode, bound to a compiled function of the game. The code-entry table by position
// and the runner that executes an entry.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"

#include <cstdint>

class CCode;
class CInstance;
class ZBObjectBase;

// The event signature of compiled code.
using CompiledEventFunction = void (*)(CInstance* self, CInstance* other);

// The script signature of compiled code: it writes its result and consumes its arguments.
using CompiledScriptFunction = ScriptValue* (*)(CInstance* self, CInstance* other, ScriptValue* result,
                                                int32_t argc, ScriptValue** args);

// One pair of the compiled-function table, in code-entry order. A script's entry holds
// its script function as well, which the script call uses.
struct CompiledFunction {
    const char* name;
    CompiledEventFunction function;
    CompiledScriptFunction script = nullptr;
};

// The compiled game's function table; start-up links it before any entry is made.
void Code_SetCompiledFunctions(const CompiledFunction* table, int32_t count);
int32_t Code_CompiledFunctionCount();
// The table's pair for a code index, or null outside the table.
const CompiledFunction* Code_CompiledFunctionAt(int32_t index);

// Whether the entry is bound to a compiled function marked as only calling
// event_inherited (Code_MarkOnlyInherits).
bool Code_OnlyInherits(const CCode* code);

// Whether entries bind compiled functions (set when start-up links a compiled table) or
// the data file's bytecode (clear when none is linked and the file has code); fixed for
// the run. Also decides whether "script_execute" is found as a function index.
extern bool g_CodeCompiled;

// Whether the loaders make code entries: a compiled table is linked, or the data file
// carries bytecode.
bool Code_EntriesBind();

// Off (from the command line): no code entry runs.
extern bool g_CodeRunEnabled;

enum : int32_t {
    CODE_KIND_CODE = 1,
    CODE_KIND_CODE2 = 2,
    CODE_KIND_CONSTANT = 3,
};

struct VMPrepared;
struct VMRunTables;

// An entry's bytecode (bytecode binding): its size in bytes, the locals count and the
// argument word of its record, and the first instruction word, inside the loaded file.
// A line table is a VMBuffer too, of 8-byte records. The executor's tables are made
// and the code checked on first run (VMBuffer_Prepare).
struct VMBuffer {
    VMBuffer(uint32_t size_, uint32_t localsCount_, uint32_t argumentWord_, const uint8_t* code_)
        : size(size_), localsCount(localsCount_), argumentWord(argumentWord_), code(code_)
    {
    }
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    uint32_t size;
    uint32_t localsCount;
    uint32_t argumentWord; // argument count in the low 13 bits, code flags above
    const uint8_t* code;
    VMPrepared* prepared = nullptr; // owned
    const VMRunTables* run = nullptr; // inside `prepared`, once the code was accepted
};

class CCode {
public:
    // Binds entry `index`: the compiled-function table's while code is compiled, else
    // the CODE chunk's record. A non-negative index puts the entry in the global list of
    // code entries.
    CCode(int32_t index, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* m_next = nullptr;
    CCode* m_prev = nullptr; // so an entry leaves the list without a walk
    int32_t m_kind = CODE_KIND_CODE;
    uint8_t m_flag = 1;
    const char* m_sourceText = "";
    ScriptValue m_constant{};
    const char* m_name = nullptr;
    int32_t m_index;
    const CompiledFunction* m_compiled = nullptr;
    bool m_unlisted = false;
    // The bytecode binding: the code (owned record, null for an entry outside the CODE
    // chunk), its line table from the debug information, and where the entry starts in
    // a code it shares with the entry that defines it.
    VMBuffer* m_code = nullptr;
    VMBuffer* m_lineInfo = nullptr;
    const char* m_sourceForLines = nullptr;
    uint32_t m_startOffset = 0;
    uint32_t m_localsCount = 0;
    uint32_t m_argumentCount = 0;
    uint32_t m_codeFlags = 0;
};

// The CODE chunk's record of a code index, for the bytecode binding; false outside the
// chunk the pre-scan kept (or with no CODE chunk).
struct CodeRecordInfo {
    const char* name;
    const uint8_t* code;
    uint32_t size;
    uint32_t localsCount;
    uint32_t argumentWord;
    uint32_t startOffset; // format 15 and above; 0 before
};
bool Code_GetRecord(int32_t index, CodeRecordInfo* out);

// The global list of code entries.
CCode* Code_ListHead();
int32_t Code_ListCount();

// ---- the code-entry table ----

// Appends an entry for the code index; its position.
int32_t Code_AddEntry(int32_t codeIndex, int32_t flag);
CCode* Code_GetByIndex(int32_t position);
int32_t Code_EntryCount();
// Deletes every entry and the table.
void Code_FreeEntryTable();

// ---- running ----

bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ZBObjectBase* boundObject);

// The compiled function that running `code` comes down to when Code_Run would do nothing
// else: code runs, the entry is compiled code, and no profiler marker is to be set.
// Null otherwise.
inline CompiledEventFunction Code_PlainFunction(const CCode* code)
{
#if QV_PROFILER_MARKERS
    if (g_ProfilingActive) return nullptr;
#endif
    if (!g_CodeRunEnabled || (code->m_kind != CODE_KIND_CODE && code->m_kind != CODE_KIND_CODE2) ||
        !code->m_compiled)
        return nullptr;
    return code->m_compiled->function;
}

// Runs an entry for its effects alone, as an event does: whatever it gives is let go.
// Every event of every step comes here, and nearly all of them are compiled code, which
// is called straight.
void Code_RunDiscarding(CInstance* self, CInstance* other, CCode* code);
inline void Code_RunForEffect(CInstance* self, CInstance* other, CCode* code)
{
    if (CompiledEventFunction plain = Code_PlainFunction(code)) {
        g_ErrorPending = false;
        plain(self, other);
    } else {
        Code_RunDiscarding(self, other, code);
    }
}
bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* code, ScriptValue* result,
                          ZBObjectBase* boundObject);
bool Script_RunWithErrorResult(CInstance* self, CInstance* other, CCode* code, ScriptValue* result,
                               ZBObjectBase* boundObject);
