// Code entries bound to compiled functions, the table of entries by position and the
// code-entry runner.
#include "Files/Code/Code.h"

#include "Files/Code/VM.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

bool g_CodeCompiled = true;
bool g_CodeRunEnabled = true;

namespace {
const CompiledFunction* g_compiled = nullptr;
int32_t g_compiledCount = 0;

CCode* g_listHead = nullptr;
int32_t g_listCount = 0;

struct EntryTable {
    CCode** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
EntryTable g_entries;
} // namespace

void Code_SetCompiledFunctions(const CompiledFunction* table, int32_t count)
{
    g_compiled = table;
    // A null table or a negative count becomes 0, so the range checks on the index also keep a
    // null table from being read.
    g_compiledCount = table && count > 0 ? count : 0;
}

int32_t Code_CompiledFunctionCount() { return g_compiledCount; }

const CompiledFunction* Code_CompiledFunctionAt(int32_t index)
{
    return index >= 0 && index < g_compiledCount ? &g_compiled[index] : nullptr;
}

CCode::CCode(int32_t index, int32_t flag) : m_kind(flag == 1 ? CODE_KIND_CODE2 : CODE_KIND_CODE), m_index(index)
{
    CodeRecordInfo record;
    if (g_CodeCompiled) {
        // An index outside the table binds neither function nor name.
        if (index >= 0 && index < g_compiledCount) {
            m_compiled = &g_compiled[index];
            m_name = m_compiled->name;
        }
    } else if (Code_GetRecord(index, &record)) {
        m_name = record.name;
        m_code = new VMBuffer(record.size, record.localsCount, record.argumentWord, record.code);
        m_startOffset = record.startOffset;
        m_localsCount = record.localsCount;
        // The argument word packs two values: the low 13 bits are the argument count, the rest
        // flags. 0x4002 gives 2 arguments and flags 2.
        m_argumentCount = record.argumentWord & 0x1FFF;
        m_codeFlags = record.argumentWord >> 13;
        if (DebugInfo_IsLoaded()) {
            m_sourceText = DebugInfo_SourceText(uint32_t(index));
            const uint8_t* words = nullptr;
            uint32_t count = 0;
            if (DebugInfo_LineTable(uint32_t(index), &words, &count))
                m_lineInfo = new VMBuffer(count * 4, 0, 0, words);
        }
    }
    m_sourceForLines = m_sourceText;
    // A negative index stays off the list. The destructor must know this: with no m_prev it would
    // take the entry for the head and overwrite g_listHead.
    if (index >= 0) {
        m_next = g_listHead;
        if (g_listHead) g_listHead->m_prev = this;
        g_listHead = this;
        g_listCount++;
    } else {
        m_unlisted = true;
    }
}

CCode::~CCode()
{
    delete m_code;
    delete m_lineInfo;
    ScriptValue_Release(&m_constant);
    if (m_unlisted) return;
    if (m_prev) m_prev->m_next = m_next;
    else g_listHead = m_next;
    if (m_next) m_next->m_prev = m_prev;
    g_listCount--;
}

bool Code_EntriesBind() { return g_CodeCompiled || g_compiledCount > 0 || GameFile_HasCode(); }

CCode* Code_ListHead() { return g_listHead; }
int32_t Code_ListCount() { return g_listCount; }

int32_t Code_AddEntry(int32_t codeIndex, int32_t flag)
{
    EntryTable& t = g_entries;
    if (t.count + 1 > t.capacity) {
        // Grows by half, rounded up: 1 becomes 2, 10 becomes 15. The first allocation takes the
        // compiled-function count, and the next check raises it to 1 when that is 0.
        int32_t capacity = (t.capacity * 3 + 1) / 2;
        if (capacity == 0) capacity = g_compiledCount;
        if (capacity < t.count + 1) capacity = t.count + 1;
        t.items = static_cast<CCode**>(Memory_Realloc(t.items, uint32_t(capacity) * uint32_t(sizeof(CCode*)),
                                                      "Platform/MemoryManager", 74));
        if (!t.items) {
            t.capacity = 0;
            t.count = 0;
            return 0;
        }
        t.capacity = capacity;
    }
    // An index of -1, or no code to bind to, still takes up a position, with a null entry, so
    // later positions do not shift.
    CCode* code = nullptr;
    if (Code_EntriesBind() && codeIndex != -1) code = new CCode(codeIndex, flag);
    t.items[t.count] = code;
    return t.count++;
}

CCode* Code_GetByIndex(int32_t position)
{
    return position >= 0 && position < g_entries.count ? g_entries.items[position] : nullptr;
}

int32_t Code_EntryCount() { return g_entries.count; }

void Code_FreeEntryTable()
{
    // Each delete also unlinks the entry from the list; null entries are harmless to delete.
    for (int32_t i = 0; i < g_entries.count; i++) delete g_entries.items[i];
    Memory_Free(g_entries.items);
    g_entries = EntryTable{};
}

bool Code_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ZBObjectBase* boundObject)
{
    // Disabled running and a null entry both count as success.
    if (!g_CodeRunEnabled || !code) return true;
    g_ErrorPending = false;
    switch (code->m_kind) {
    case CODE_KIND_CODE:
    case CODE_KIND_CODE2: {
        ProfileScope marker(PROFILE_CODE, uint32_t(code->m_index));
        if (code->m_compiled) {
            // A compiled function receives only self and other, so result and boundObject stay
            // untouched on this path.
            if (code->m_compiled->function) code->m_compiled->function(self, other);
        } else if (code->m_code && code->m_code->size > 0) {
            VM_ExecScript(code, self, other, result, nullptr, 0, nullptr, boundObject);
        }
        break;
    }
    case CODE_KIND_CONSTANT:
        if (!result) break;
        ScriptValue_SetUndefined(result);
        Op_CopyValue(result, &code->m_constant);
        break;
    default: break;
    }
    return true;
}

void Code_RunDiscarding(CInstance* self, CInstance* other, CCode* code)
{
    // Bytecode and constants may write a value here; it is released after the run because nobody
    // else will own it.
    ScriptValue scratch{};
    scratch.kind = VALUE_UNDEFINED;
    Code_Run(self, other, code, &scratch, nullptr);
    ScriptValue_Release(&scratch);
}

bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* code, ScriptValue* result,
                          ZBObjectBase* boundObject)
{
    // Code_Run answers true on every path, so the answer does not tell whether any code ran.
    return Code_Run(self, other, code, result, boundObject);
}

bool Script_RunWithErrorResult(CInstance* self, CInstance* other, CCode* code, ScriptValue* result,
                               ZBObjectBase* boundObject)
{
    return Code_Run(self, other, code, result, boundObject);
}
