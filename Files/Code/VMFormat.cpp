// Bytecode format: typed items into values, the handler table, the shared operand
// reading and text parses of the instruction handlers, and the break instruction.
#include "Files/Code/VM.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMInternal.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

// Turns the bytes of stack items and typed data into values, and names the handler for each opcode
// slot. ReadOperand folds a variable item to the plain type of its content, the parses turn a text
// operand into a number or bool, and ReleaseItem gives up what a popped item owns. Reading adds no
// reference to a string: the pointer is still the item's own, so it is good only until that item
// is released.
ScriptValue* g_VMArguments = nullptr;
int32_t g_VMArgumentCount = 0;
const char* const* g_VMDebugStrings = nullptr;
int32_t g_VMDebugStringCount = 0;
bool g_VMBadRefsIgnore = false;

// The position is the slot, the low five bits of an opcode as the checker in VMPrepare.cpp numbers
// them: 7 is conv, 21 set, 25 call. Moving an entry would run a handler on a stack checked for
// another instruction.
const VMHandler g_VMHandlers[32] = {
    Push,         PushLocal, PushGlobal, PushBuiltin, PushImmediate, Pop,       DoDup,     DoConv,
    DoMul,        DoDiv,     DoRem,      DoMod,       DoAdd,         DoSub,     DoAnd,     DoOr,
    DoXor,        DoNeg,     DoNot,      DoShl,       DoShr,         DoSet,     DoBranch,  DoBranchTrue,
    DoBranchFalse, DoCall,   DoPushEnv,  DoPopEnv,    DoRet,         DoExit,    DoPopNull, DoPopNull,
};

// Returns the position after the item, so items can be read in a row; undefined takes no bytes. An
// unlisted type changes neither the value nor the position.
const uint8_t* VM_ReadTypedValue(ScriptValue* out, uint32_t type, const uint8_t* in)
{
    switch (type) {
    case VM_DOUBLE: out->real = vm::Load<double>(in); out->kind = VALUE_REAL; return in + 8;
    case VM_FLOAT: out->real = vm::Load<float>(in); out->kind = VALUE_REAL; return in + 4;
    case VM_INT32: out->real = vm::Load<int32_t>(in); out->kind = VALUE_REAL; return in + 4;
    // A double holds whole numbers exactly only up to 2^53: 9007199254740993 arrives as
    // 9007199254740992.
    case VM_INT64: out->real = double(vm::Load<int64_t>(in)); out->kind = VALUE_REAL; return in + 8;
    case VM_BOOL: out->real = vm::Load<int32_t>(in); out->kind = VALUE_BOOL; return in + 4;
    case VM_VARIABLE: *out = vm::Load<ScriptValue>(in); return in + 16;
    case VM_STRING:
        out->str = vm::Load<CountedString*>(in);
        out->kind = VALUE_STRING;
        return in + sizeof(CountedString*);
    case VM_UNDEFINED: out->real = 0.0; out->kind = VALUE_UNDEFINED; return in;
    default: return in;
    }
}

uint8_t* VM_Break(uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    // 0 is a breakpoint: the debugger link's, which is not there.
    if ((word & 0xFFFF) != 0xFFFF) return sp;
    // The index is looked at, not popped, so it is still on top for the next instruction.
    int32_t index = vm::Load<int32_t>(sp);
    if (index < 0) VM_Error(frame, "Array index must be positive");
    else if (index >= ARRAY_INDEX_STRIDE) VM_Error(frame, "Array index must be < %d", ARRAY_INDEX_STRIDE);
    return sp;
}

namespace vm {

void ReleaseItem(const uint8_t* item, uint32_t type)
{
    if (type == VM_STRING || type == VM_DEBUG_STRING) {
        if (CountedString* s = Load<CountedString*>(item)) s->DecRef();
    } else if (type == VM_VARIABLE) {
        // The release works on a local copy and the stack bytes keep the old pointer, so the same
        // item must not be released twice.
        ScriptValue value = Load<ScriptValue>(item);
        ScriptValue_Release(&value);
    }
}

CountedString* NewString(const char* text, int32_t length) { return CountedString_Create(text, length); }

CountedString* JoinStrings(const CountedString* left, const CountedString* right)
{
    // Summed in 64 bits, so two long strings cannot overflow before the limit is tested.
    const int64_t ll = left ? left->length : 0;
    const int64_t rl = right ? right->length : 0;
    if (ll + rl > STRING_MAX_LENGTH) return nullptr;
    // One byte more for the NUL: lengths 3 and 2 take 6 bytes, with text[5] the end. AdoptText
    // takes the buffer over, so nothing is freed here.
    char* text = static_cast<char*>(Memory_Alloc(uint32_t(ll + rl + 1), "Files\\Code\\VM_Exec", __LINE__, false));
    if (ll) std::memcpy(text, left->text, size_t(ll));
    if (rl) std::memcpy(text + ll, right->text, size_t(rl));
    text[ll + rl] = 0;
    return AdoptText(text, int32_t(ll + rl));
}

CountedString* AdoptText(char* text, int32_t length)
{
    // The value only carries the new record out; it is not released here, so the reference passes
    // to the caller.
    ScriptValue value = NewValue(VALUE_UNDEFINED);
    ScriptValue_AdoptString(&value, text, length);
    return value.str;
}

Operand ReadOperand(const uint8_t* p, uint32_t type)
{
    Operand op{};
    op.type = type;
    // Taken from the item's own type, before a variable is resolved: one holding an int32 ends
    // with type VM_INT32 but still fills 16 bytes. Pop by size, not by type.
    op.size = VM_ItemSize(type);
    switch (type) {
    case VM_DOUBLE: op.d = Load<double>(p); break;
    case VM_FLOAT: op.f = Load<float>(p); break;
    case VM_INT32:
    case VM_BOOL:
    case VM_IMMEDIATE: op.i = Load<int32_t>(p); break;
    case VM_INT64: op.l = Load<int64_t>(p); break;
    case VM_STRING:
    case VM_DEBUG_STRING: op.s = Load<CountedString*>(p); break;
    case VM_VARIABLE: {
        ScriptValue value = Load<ScriptValue>(p);
        op.variable = true;
        op.valueKind = ScriptValue_Kind(&value);
        switch (op.valueKind) {
        case VALUE_REAL:
        // A bool inside a variable is kept in its real, so it computes as a double, while a plain
        // VM_BOOL item stays in i.
        case VALUE_BOOL: op.type = VM_DOUBLE; op.d = value.real; break;
        case VALUE_STRING: op.type = VM_STRING; op.s = value.str; break;
        case VALUE_INT32: op.type = VM_INT32; op.i = value.i32; break;
        case VALUE_INT64: op.type = VM_INT64; op.l = value.i64; break;
        default: break;
        }
        break;
    }
    default: break;
    }
    return op;
}

bool ParseReal(const CountedString* s, double* out, bool report)
{
    *out = 0.0;
    // StringText covers a null record. A failed parse may have written to the result, so it is set
    // back to 0 before anything is reported.
    if (Text_ParseReal(StringText(s), out)) return true;
    *out = 0.0;
    if (report) Error_Raise("unable to convert string \"%s\" to float", StringText(s));
    return false;
}

bool ParseInt64(const CountedString* s, int64_t* out, bool report)
{
    *out = 0;
    if (Text_ParseInt64(StringText(s), out)) return true;
    *out = 0;
    if (report) Error_Raise("unable to convert string \"%s\" to int64", StringText(s));
    return false;
}

bool ParseBool(const CountedString* s, bool* out, bool report)
{
    *out = false;
    if (Text_ParseBool(StringText(s), out)) return true;
    *out = false;
    if (report) Error_Raise("unable to convert string \"%s\" to bool", StringText(s));
    return false;
}

} // namespace vm
