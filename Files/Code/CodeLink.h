// The compiled-code link record: what binds the compiled game to the data file. The
// compiled game (or a test) supplies it through a provider; start-up fills the record
// once and every code entry i then runs compiled function i.
#pragma once

#include <cstdint>

class CInstance;
struct CompiledFunction;
struct ScriptValue;
struct StackTraceFrame;

// {name, id}: id -1 marks a built-in variable whose id is filled at load; the list ends
// with a null name.
struct CompiledVariableName {
    const char* name;
    int32_t id;
    // The slot that the last read or write of the name met, on the object whose slot
    // stamp this is (0 for none): a loop over one instance's variables then skips the
    // map.
    mutable uint64_t slotStamp = 0;
    mutable ScriptValue* slot = nullptr;
};
// {name, index}: the builtin's index is filled at load; the list ends with a null name.
struct CompiledBuiltinId {
    const char* name;
    int32_t index;
};

// The nine words of the record.
struct CompiledCodeLink {
    const uint8_t* builtInData = nullptr; // a data file built into the executable; null: read from disk
    uint32_t builtInDataLength = 0;
    uint32_t globalCount = 0;   // global variables of the compiled game
    uint32_t instanceCount = 0; // instance variables of the compiled game
    uint32_t functionCount = 0;
    CompiledVariableName* variables = nullptr;
    CompiledBuiltinId* builtins = nullptr;
    const CompiledFunction* functions = nullptr; // in code-entry order
    StackTraceFrame** stackTraceHead = nullptr;
};

// The compiled game registers the function that fills the record; a test hands in its
// own small table the same way. Null: no compiled game (an empty record).
using CompiledCodeProvider = void (*)(CompiledCodeLink* link);
void Code_SetCompiledCodeProvider(CompiledCodeProvider provider);

// Fills the record from the provider and installs the compiled-function table.
void Code_LinkCompiled(CompiledCodeLink* link);
// The record start-up filled, or null before RunnerLoadGame (and after shutdown).
const CompiledCodeLink* Code_GetLink();
void Code_SetLink(const CompiledCodeLink* link); // null forgets it

// The compiled game marks each event function whose whole body is event_inherited(),
// before start-up links it: an event that comes down to such functions alone, up to an
// object without the event, is not run at all.
void Code_MarkOnlyInherits(void (*function)(CInstance* self, CInstance* other));
