// The global variables in a saved game, and the global-variable flags saved with them.
#include "Files/Variable/VariableSave.h"

#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/VariableInternal.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
const char* const kSource = "Files\\Variable\\Variable_Save";
uint8_t* g_globalFlags = nullptr;
int32_t g_globalFlagCount = 0;

void WriteInt(IBuffer* buffer, int32_t number)
{
    ScriptValue_SetReal(&buffer->m_scratch, number);
    buffer->Write(buffer_s32, &buffer->m_scratch);
}

bool ReadInt(IBuffer* buffer, int32_t* out)
{
    ScriptValue* scratch = &buffer->m_scratch;
    if (buffer->Read(buffer_s32, scratch) != 0) return false;
    switch (ScriptValue_Kind(scratch)) {
    case VALUE_INT32: *out = scratch->i32; return true;
    case VALUE_INT64: *out = int32_t(scratch->i64); return true;
    default: return false;
    }
}

// A count of items that take at least four bytes each: no more than the buffer holds.
bool ReadCount(IBuffer* buffer, int32_t* out)
{
    if (!ReadInt(buffer, out)) return false;
    return *out >= 0 && *out <= (buffer->m_size - buffer->m_position) / 4;
}

} // namespace

// Makes a loaded value safe to keep. A saved pointer or object reference meant
// something only in the process that wrote it: pointers load as null pointers, object
// references as undefined. Kind words that no value has make the record damaged.
bool Variable_SanitiseLoaded(ScriptValue* value)
{
    uint32_t kind = value->kind & VALUE_KIND_MASK;
    uint32_t marks = value->kind & ~VALUE_KIND_MASK;
    if (marks && (kind != VALUE_REAL || (marks & ~(VALUE_MARK_LIST | VALUE_MARK_MAP)))) return false;
    switch (kind) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_UNDEFINED:
    case VALUE_NULL:
    case VALUE_UNSET: return true;
    case VALUE_PTR:
        value->ptr = nullptr;
        value->flags &= ~VALUE_FLAG_OWNED;
        return true;
    case VALUE_ARRAY: {
        CountedArray* array = value->arr;
        for (int32_t r = 0; array && r < array->rowCount; r++)
            for (int32_t i = 0; i < array->rows[r].length; i++)
                if (!Variable_SanitiseLoaded(&array->rows[r].items[i])) return false;
        return true;
    }
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
    case VALUE_ITERATOR:
        value->i64 = 0;
        value->kind = VALUE_UNDEFINED;
        return true;
    default: return false;
    }
}

namespace {
// A globals record read whole, waiting for its step; what the step did not take is
// released with it.
struct SavedGlobals {
    std::vector<ScriptValue> values;
    uint8_t* flags = nullptr;
    int32_t flagCount = 0;

    SavedGlobals() = default;
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;
    ~SavedGlobals()
    {
        for (ScriptValue& v : values) ScriptValue_Release(&v);
        Memory_Free(flags);
    }

    void Commit()
    {
        for (size_t i = 0; i < values.size(); i++) {
            ScriptValue* slot = Variable_SlotFor(g_pGlobal, int32_t(i), ScriptValue_Kind(&values[i]) != VALUE_UNSET);
            if (!slot) continue;
            ScriptValue_SetIndexed(slot, &values[i], ARRAY_NO_INDEX);
            // The loaded array's owner was the staged value; the slot takes its place.
            if (ScriptValue_Kind(slot) == VALUE_ARRAY && slot->arr && slot->arr->owner == &values[i])
                slot->arr->owner = slot;
        }
        Memory_Free(g_globalFlags);
        g_globalFlags = flags;
        g_globalFlagCount = flagCount;
        flags = nullptr;
    }
};

SaveStep Refused(IBuffer* buffer)
{
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    DebugConsole->Output("Save game format has changed\n");
    return {};
}
} // namespace

int32_t Variable_IsGlobalVar(int32_t id)
{
    int32_t index = id - VARIABLE_SLOT_BASE;
    return index >= 0 && index < g_globalFlagCount ? g_globalFlags[index] : 0;
}

void Variable_InitGlobalVarFlags()
{
    Memory_Free(g_globalFlags);
    g_globalFlags = static_cast<uint8_t*>(Memory_Alloc(GLOBAL_VAR_FLAG_COUNT, kSource, __LINE__, true));
    g_globalFlagCount = GLOBAL_VAR_FLAG_COUNT;
}

void Variable_SaveGlobals(IBuffer* buffer)
{
    int32_t count = Variable_GlobalCount();
    WriteInt(buffer, count);
    ScriptValue unset{};
    unset.kind = VALUE_UNSET;
    for (int32_t i = 0; i < count; i++) {
        const ScriptValue* slot = Variable_SlotFor(g_pGlobal, i, false);
        ScriptValue_WriteToBuffer(slot ? slot : &unset, buffer);
    }
    WriteInt(buffer, g_globalFlagCount);
    // A loaded game has a flag for each of its 10000 possible globals.
    std::vector<int32_t> flags(g_globalFlags, g_globalFlags + g_globalFlagCount);
    buffer->WriteInt32s(flags.data(), int32_t(flags.size()));
}

SaveStep Variable_ReadGlobals(IBuffer* buffer)
{
    int32_t count = Variable_GlobalCount();
    int32_t saved;
    if (!ReadInt(buffer, &saved) || saved != count) return Refused(buffer);
    auto staged = std::make_shared<SavedGlobals>();
    // Read in place: a loaded array names its value as owner.
    staged->values.assign(size_t(count), ScriptValue{{0}, 0, VALUE_UNDEFINED});
    for (ScriptValue& value : staged->values)
        if (!ScriptValue_ReadFromBuffer(&value, buffer) || !Variable_SanitiseLoaded(&value)) return Refused(buffer);
    if (!ReadCount(buffer, &staged->flagCount)) return Refused(buffer);
    if (staged->flagCount > 0) {
        staged->flags = static_cast<uint8_t*>(Memory_Alloc(uint32_t(staged->flagCount), kSource, __LINE__, true));
        std::vector<int32_t> flags(size_t(staged->flagCount));
        if (buffer->ReadInt32s(flags.data(), staged->flagCount) != 0) return Refused(buffer);
        for (int32_t i = 0; i < staged->flagCount; i++) staged->flags[i] = uint8_t(flags[i]);
    }
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    return [staged] { staged->Commit(); };
}

void Variable_Shutdown() {}
