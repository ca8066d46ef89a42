// Shared between the instruction handlers: unaligned stack access, operands resolved by
// type, and the string items.
#pragma once

#include "Files/Code/Operators.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"

#include <cmath>
#include <cstring>

// The running code's locals object. A script call that owns its locals makes them at
// their first use (until then they are null and not borrowed), so a call that never
// touches a local costs no object.
ZBObjectBase* VM_MakeLocals(VMExecFrame* frame);
inline ZBObjectBase* VM_FrameLocals(VMExecFrame* frame)
{
    return frame->locals || frame->localsBorrowed ? frame->locals : VM_MakeLocals(frame);
}

// Self and other are any script object: a with-block over an object makes it self.
inline ZBObjectBase* VM_Object(CInstance* object) { return reinterpret_cast<ZBObjectBase*>(object); }
// Self or other as code made for instances may take them: an object that is no instance
// is none to the built-in variables and the builtins.
inline CInstance* VM_Instance(CInstance* object)
{
    const ZBObjectBase* base = VM_Object(object);
    return base && base->m_kind == OBJECT_KIND_INSTANCE ? object : nullptr;
}

namespace vm {

// Items are 4, 8 or 16 bytes on a byte stack, so nothing on it is aligned.
template <typename T> T Load(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
template <typename T> void Put(uint8_t* p, const T& value) { std::memcpy(p, &value, sizeof value); }
template <typename T> uint8_t* Push(uint8_t* sp, const T& value)
{
    sp -= sizeof value;
    Put(sp, value);
    return sp;
}

inline ScriptValue NewValue(uint32_t kind)
{
    ScriptValue value;
    value.i64 = 0;
    value.flags = 0;
    value.kind = kind;
    return value;
}
inline ScriptValue RealValue(double real)
{
    ScriptValue value = NewValue(VALUE_REAL);
    value.real = real;
    return value;
}

// Releases what a popped item of the type owns (a string item's reference, a variable
// item's payload).
void ReleaseItem(const uint8_t* item, uint32_t type);

// A new string record (count 1) holding a copy of the text, or taking over a
// memory-manager text.
CountedString* NewString(const char* text, int32_t length);
CountedString* AdoptText(char* text, int32_t length);
inline const char* StringText(const CountedString* s) { return s && s->text ? s->text : ""; }
// A new string (count 1) of the two texts one after the other (an absent one is empty);
// null when it would be longer than a string may be.
CountedString* JoinStrings(const CountedString* left, const CountedString* right);

// One operand as the computing instructions see it: a variable item resolved to the
// plain type of its kind (its own kind kept for the messages).
struct Operand {
    uint32_t type;      // the plain type, or VM_VARIABLE for a kind with no plain type
    uint32_t valueKind; // the variable item's kind; unused for plain items
    bool variable;
    uint32_t size; // bytes on the stack
    double d;
    float f;
    int32_t i;
    int64_t l;
    CountedString* s;
};
// Reads the item at p of data type `type`.
Operand ReadOperand(const uint8_t* p, uint32_t type);

// Text parses of a string operand: "unable to convert string \"%s\" to ..." when asked.
bool ParseReal(const CountedString* s, double* out, bool report);
bool ParseInt64(const CountedString* s, int64_t* out, bool report);
bool ParseBool(const CountedString* s, bool* out, bool report);

} // namespace vm

// The comparisons other than < and >: VM_CompareReals's slow path (VMCompare.cpp).
bool VM_CompareRealsOther(uint32_t kind, double left, double right);

// A typed comparison (set's kinds 1 to 6: <, <=, ==, !=, >=, >) of two reals, within the
// epsilon; infinities of one sign are equal. Inlined into the executor's loops whatever
// their size, where < and > are most of the comparisons.
__attribute__((always_inline)) inline bool VM_CompareReals(uint32_t kind, double left, double right)
{
    const double d = left - right;
    // The epsilon is never 0 or less, so a difference of equal infinities (NaN, or 0 as
    // the slow path makes it) is neither below nor above: < and > need no more.
    if (kind == 1) return d < -g_MathEpsilon;
    if (kind == 6) return d > g_MathEpsilon;
    return VM_CompareRealsOther(kind, left, right);
}

// The data type a computing instruction (mul to shr, neg, not) pushes, VM_VARIABLE for a
// whole value, or VM_NO_RESULT when no operands of its types are taken.
constexpr uint32_t VM_NO_RESULT = 0xFF;
uint32_t VM_ComputedType(uint32_t word);

// The handlers of the opcode table, by family.
uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* Push(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* PushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* PushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* PushBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* PushImmediate(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* Pop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
