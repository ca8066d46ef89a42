// The set instruction (typed comparisons with the epsilon, object-runtime relations
// and equalities) and conv (typed conversions between data types).
#include "Files/Code/Conversion.h"
#include "Files/Code/Operators.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable.h"

#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>

namespace {
using namespace vm;

// set's type for a variable holding undefined.
constexpr uint32_t kUndefined = 100;

// The numbers matter: VM_CompareRealsOther tests them as bare 1 to 6, and DoSet sends a mode of 7
// or more to the object runtime.
enum Kind { LESS = 1, LESS_EQUAL, EQUAL, NOT_EQUAL, GREATER_EQUAL, GREATER };

// One operand of a typed comparison: a variable counts by its whole kind word.
bool SetOperand(const uint8_t* p, uint32_t type, Operand* out)
{
    *out = ReadOperand(p, type);
    // An immediate is compared as an int32, so IsInteger accepts it.
    if (type == VM_IMMEDIATE) out->type = VM_INT32;
    if (type != VM_VARIABLE) return true;
    ScriptValue v = Load<ScriptValue>(p);
    switch (v.kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_STRING:
    case VALUE_INT64: return true; // resolved by ReadOperand
    case VALUE_INT32: return true;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
        // Compared by the low 32 bits of the pointer.
        out->type = VM_INT32;
        // IntegerOf sign-extends this later, so a pointer whose low half is 0x80000000 compares as
        // -2147483648.
        out->i = int32_t(uint32_t(uintptr_t(v.ptr)));
        return true;
    // A type of its own keeps undefined out of the numeric and text branches of CompareTyped: it
    // equals another undefined and nothing else.
    case VALUE_UNDEFINED: out->type = kUndefined; return true;
    // Null and unset land here too, and SetTyped then raises an error instead of comparing.
    default: return false;
    }
}

bool IsInteger(uint32_t t) { return t == VM_INT32 || t == VM_INT64 || t == VM_BOOL; }
bool IsNumeric(uint32_t t) { return IsInteger(t) || t == VM_DOUBLE || t == VM_FLOAT; }
// A bool and an int32 both lie in i; only an int64 is read from l.
int64_t IntegerOf(const Operand& o) { return o.type == VM_INT64 ? o.l : int64_t(o.i); }
// A type other than double or float falls through to IntegerOf, so the caller has to check
// IsNumeric first. An int64 beyond 2^53 may be rounded here; CompareTyped therefore subtracts
// integer pairs before it converts them.
double DoubleOf(const Operand& o) { return o.type == VM_DOUBLE ? o.d : o.type == VM_FLOAT ? double(o.f) : double(IntegerOf(o)); }

// A byte-wise comparison in which a missing text equals an empty one, and a missing
// text against a non-empty one leaves the left greater.
int32_t CompareTexts(const CountedString* a, const CountedString* b)
{
    const char* ta = a ? a->text : nullptr;
    const char* tb = b ? b->text : nullptr;
    if (!ta || !tb) {
        const char* present = ta ? ta : tb;
        // Two missing texts, or a missing and an empty one, give 0. Null against "a" and "a"
        // against null both give 1, so swapping the sides does not change the sign.
        return present && *present ? 1 : 0;
    }
    int c = std::strcmp(ta, tb); // strcmp compares as unsigned bytes
    // strcmp promises no more than a sign; the fixed -1, 0 and 1 become the difference that
    // CompareTyped holds against zero.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}


// The string side of a mixed pair read as the number side's type; the difference
// left - right. False with *quiet set when a failed parse decides equality.
bool MixedDifference(const Operand& l, const Operand& r, uint32_t kind, double* d, bool* unequal)
{
    bool leftIsString = l.type == VM_STRING;
    const Operand& s = leftIsString ? l : r;
    const Operand& n = leftIsString ? r : l;
    // For the two equalities a text that does not parse is an answer in itself: unequal. The
    // orderings have no such answer and go on to a difference.
    bool quiet = kind == EQUAL || kind == NOT_EQUAL;
    double text = 0, number = 0;
    bool parsed;
    if (n.type == VM_DOUBLE || n.type == VM_FLOAT) {
        parsed = ParseReal(s.s, &text, !quiet);
        number = DoubleOf(n);
    } else if (n.type == VM_BOOL) {
        bool truth;
        parsed = ParseBool(s.s, &truth, !quiet);
        text = truth ? 1 : 0;
        // Both sides shrink to 0 or 1, so a bool stored as 5 equals a text that reads as true.
        number = n.i != 0 ? 1 : 0;
    } else {
        int64_t integer;
        // Integers are subtracted as 64-bit values, so large neighbours stay apart:
        // 9007199254740993 less 9007199254740992 is 1, while as doubles both would be the same
        // number. The unsigned arithmetic makes an overflow wrap instead of being undefined.
        parsed = ParseInt64(s.s, &integer, !quiet);
        *d = leftIsString ? double(int64_t(uint64_t(integer) - uint64_t(IntegerOf(n))))
                          : double(int64_t(uint64_t(IntegerOf(n)) - uint64_t(integer)));
        if (!parsed && quiet) *unequal = true;
        return parsed || !quiet;
    }
    if (!parsed && quiet) {
        *unequal = true;
        return false;
    }
    *d = leftIsString ? text - number : number - text;
    return true;
}

// Apart from a pair with a real number in it, two comparable operands come down to one difference
// that is tested against zero: 5 against 7 gives -2, so LESS holds.
bool CompareTyped(uint32_t kind, const Operand& l, const Operand& r)
{
    double d;
    if (IsNumeric(l.type) && IsNumeric(r.type)) {
        if (IsInteger(l.type) && IsInteger(r.type)) {
            d = double(int64_t(uint64_t(IntegerOf(l)) - uint64_t(IntegerOf(r))));
        } else {
            // The two values go over unsubtracted: infinity minus infinity is NaN, and the
            // receiver could no longer tell that both sides were infinite.
            return VM_CompareReals(kind, DoubleOf(l), DoubleOf(r));
        }
    } else if ((l.type == VM_STRING && IsNumeric(r.type)) || (r.type == VM_STRING && IsNumeric(l.type))) {
        bool unequal = false;
        // A false return means a failed parse under an equality, so the answer is true for
        // NOT_EQUAL and false for EQUAL.
        if (!MixedDifference(l, r, kind, &d, &unequal)) return unequal && kind == NOT_EQUAL;
    } else if (l.type == VM_STRING && r.type == VM_STRING) {
        d = CompareTexts(l.s, r.s);
    } else if (l.type == kUndefined && r.type == kUndefined) {
        d = 0;
    } else {
        // Operands of unlike types, such as undefined against a number, are simply unequal: no
        // ordering holds between them, and no error is raised.
        return kind == NOT_EQUAL;
    }
    return VM_CompareReals(kind, d, 0);
}

// The right operand is on top of the stack and the left lies r.size bytes further on, so the right
// has to be read first. After an error false is still pushed, and the stack keeps its usual shape.
uint8_t* SetTyped(uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    Operand r, l;
    bool rightOk = SetOperand(sp, t1, &r);
    bool leftOk = SetOperand(sp + r.size, t2, &l);
    uint8_t* base = sp + r.size + l.size;
    bool result = false;
    if (!rightOk) VM_Error(frame, "DoSet :1: Malformed variable");
    else if (!leftOk) VM_Error(frame, "DoSet :2: Malformed variable");
    else result = CompareTyped(VM_Mode(word), l, r);
    // The operands borrow their texts from the stack items, so neither item is released before the
    // comparison is over.
    ReleaseItem(sp, t1);
    ReleaseItem(sp + r.size, t2);
    return vm::Push(base, int32_t(result));
}

// The object-runtime kinds 7-15; false when an exception is pending.
bool SetObjectRuntime(uint32_t kind, const ScriptValue* left, const ScriptValue* right, bool* result)
{
    bool leftUnset = ScriptValue_Kind(left) == VALUE_UNSET, rightUnset = ScriptValue_Kind(right) == VALUE_UNSET;
    ScriptValue out = RealValue(0.0);
    if (kind <= 10) {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError("could not find lhs variable on assignment");
            return false;
        }
        // One "less than" serves four kinds. With left 3 and right 5, kind 7 asks 3 < 5, kind 8
        // (greater) asks 5 < 3, kind 9 (less or equal) negates 5 < 3, and kind 10 (greater or
        // equal) negates 3 < 5.
        bool swap = kind == 8 || kind == 9;
        if (JS_AbstractCompare(&out, swap ? right : left, swap ? left : right, !swap) != 0) return false;
        bool less = ScriptValue_Kind(&out) == VALUE_REAL && out.real != 0;
        // Undefined means that the two have no order, as with NaN. It has to be picked out before
        // the negation for 9 and 10, or NaN <= 1 would come out true.
        bool undefined = ScriptValue_Kind(&out) == VALUE_UNDEFINED;
        *result = undefined ? false : (kind == 9 || kind == 10 ? !less : less);
        return true;
    }
    if (kind == 11) {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(leftUnset ? "could not find variable before 'in'" : "could not find variable after 'in'");
            return false;
        }
        // Tested before the left side is converted, so a bad right side throws without running
        // that conversion.
        if (ScriptValue_Kind(right) != VALUE_OBJECT || !right->obj) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
            return false;
        }
        ScriptValue name;
        int32_t converted = JS_ToString(&name, left);
        if (converted != 0) {
            // Code 1 gets its exception here. Any other non-zero code goes back without a new
            // throw, and the caller treats the exception as pending.
            if (converted == 1) JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
            return false;
        }
        int32_t id = Variable_FindSlotIdForName(right->obj, ScriptValue_GetStringText(&name));
        *result = id >= 0 && JS_FindSlotInChain(right->obj, id, nullptr) != nullptr;
        // The converted name belongs to this function, and the lookup reads its text, so it is
        // released last.
        ScriptValue_Release(&name);
        return true;
    }
    if (leftUnset || rightUnset) {
        const char* before = kind <= 13 ? "could not find variable before comparison" : "could not find variable before '==='/'!=='";
        const char* after = kind <= 13 ? "could not find variable after comparison" : "could not find variable after '==='/'!=='";
        JS_ThrowReferenceError(leftUnset ? before : after);
        return false;
    }
    bool equal;
    if (kind <= 13) {
        if (JS_AbstractEquals(&out, left, right) != 0) return false;
        // The loose equality can fail and leaves its answer as a real in out; the strict one below
        // returns a plain bool and has no failing path here.
        equal = out.real != 0;
    } else {
        equal = JS_StrictEquals(left, right);
    }
    *result = kind == 13 || kind == 15 ? !equal : equal;
    return true;
}

uint8_t* SetByObjectRuntime(uint32_t word, uint8_t* sp)
{
    uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    ScriptValue right = NewValue(VALUE_UNDEFINED), left = NewValue(VALUE_UNDEFINED);
    const uint8_t* below = VM_ReadTypedValue(&right, t1, sp);
    uint8_t* base = const_cast<uint8_t*>(VM_ReadTypedValue(&left, t2, below));
    bool result = false;
    bool ok = SetObjectRuntime(VM_Mode(word), &left, &right, &result);
    // The values read above share the references of the stack items, so the items alone are
    // released, and only after the comparison.
    ReleaseItem(sp, t1);
    ReleaseItem(below, t2);
    // With an exception pending, both operands are popped and no result is pushed.
    return ok ? vm::Push(base, int32_t(result)) : base;
}

// ---- conv ----

// The number's text in a new string record.
CountedString* Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
CountedString* Formatted(const char* format, ...)
{
    char text[64];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, or a negative number on failure.
    // A return of 80 is thus cut to the 63 characters that fit, and a failure gives an empty
    // string.
    return NewString(text, n < 0 ? 0 : n >= int(sizeof text) ? int(sizeof text) - 1 : n);
}

// Resolves a variable source; false after its error.
bool ConvSource(const uint8_t* p, uint32_t destination, Operand* src, VMExecFrame* frame)
{
    *src = ReadOperand(p, VM_VARIABLE);
    ScriptValue v = Load<ScriptValue>(p);
    switch (v.kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64: return true;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        if (destination == VM_BOOL) {
            src->type = VM_BOOL;
            // The payload decides the truth: ConvTyped takes a non-zero value as true.
            src->i = v.i32;
            return true;
        }
        VM_Error(frame, "DoConv :1: illegal undefined/null use");
        return false;
    case VALUE_ARRAY: VM_Error(frame, "DoConv :1: illegal array use"); return false;
    case VALUE_PTR: VM_Error(frame, "DoConv :1: illegal pointer use"); return false;
    case VALUE_UNSET: VM_Error(frame, "DoConv :1: Could not find variable"); return false;
    default: VM_Error(frame, "DoConv :1: Malformed variable"); return false;
    }
}

uint8_t* ConvTyped(uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    uint32_t from = VM_Type1(word), to = VM_Type2(word);
    Operand s = ReadOperand(sp, from);
    uint8_t* base = sp + s.size;
    if (from == VM_VARIABLE && !ConvSource(sp, to, &s, frame)) {
        // On an error the source is released and popped, and nothing is pushed in its place.
        ReleaseItem(sp, from);
        return base;
    }
    bool known = to <= VM_STRING && (s.type <= VM_BOOL || s.type == VM_STRING);
    if (!known) {
        VM_Error(frame, "DoConv :: Execution Error");
        ReleaseItem(sp, from);
        return base;
    }
    // Nothing is released on this path: the reference passes from the old item to the new one,
    // also when the text came out of a variable.
    if (to == VM_STRING && s.type == VM_STRING) return vm::Push(base, s.s); // the same item
    if (to == VM_VARIABLE && s.type == VM_STRING) {
        // The item's reference moves into the value.
        ScriptValue v = NewValue(VALUE_STRING);
        v.str = s.s;
        return vm::Push(base, v);
    }

    // Every source as the numbers the destinations take.
    double d = 0;
    int64_t l = 0;
    bool b = false;
    switch (s.type) {
    // A real is true above 0.5, so 0.5 itself and negatives give false. Integers are true above 0,
    // so -3 gives false, while a bool is true for any non-zero value.
    case VM_DOUBLE: d = s.d; l = Real_TruncInt64(d); b = d > 0.5; break;
    case VM_FLOAT: d = s.f; l = Real_TruncInt64(d); b = d > 0.5; break;
    case VM_INT32: d = s.i; l = s.i; b = s.i > 0; break;
    case VM_INT64: d = double(s.l); l = s.l; b = s.l > 0; break;
    case VM_BOOL: b = s.i != 0; d = b; l = b; break;
    case VM_STRING:
        if (to == VM_DOUBLE || to == VM_FLOAT) ParseReal(s.s, &d, true);
        else if (to == VM_BOOL) ParseBool(s.s, &b, true);
        else ParseInt64(s.s, &l, true);
        break;
    default: break;
    }
    // This has to follow the parsing, which still reads the item's text.
    if (from == VM_VARIABLE || from == VM_STRING) ReleaseItem(sp, from);

    switch (to) {
    case VM_DOUBLE: return vm::Push(base, d);
    // An int64 goes straight to float; by way of d it could be rounded twice.
    case VM_FLOAT: return vm::Push(base, s.type == VM_INT64 ? float(s.l) : float(d));
    // The low 32 bits of l are kept, so an int64 of 4294967298 gives 2. A float source has its own
    // 32-bit routine instead.
    case VM_INT32: return vm::Push(base, int32_t(uint32_t(uint64_t(s.type == VM_FLOAT ? Real_TruncInt32(s.f) : l))));
    case VM_INT64: return vm::Push(base, l);
    case VM_BOOL: return vm::Push(base, int32_t(b));
    case VM_VARIABLE: {
        // An int32 or a float becomes a real. An int64 keeps its kind and all its bits, and a bool
        // keeps its kind over the 1 or 0 already stored as a real.
        ScriptValue v = RealValue(d);
        if (s.type == VM_INT64) {
            v.kind = VALUE_INT64;
            v.i64 = s.l;
        } else if (s.type == VM_BOOL) {
            v.kind = VALUE_BOOL;
        }
        return vm::Push(base, v);
    }
    default: {
        CountedString* text;
        switch (s.type) {
        case VM_INT32: text = Formatted("%d", s.i); break;
        case VM_INT64: text = Formatted("%" PRId64, s.l); break;
        case VM_BOOL: text = Formatted("%s", b ? "true" : "false"); break;
        // %g keeps six significant digits: 1234567.0 becomes 1.23457e+06, and 2.0 becomes 2.
        default: text = Formatted("%g", d); break;
        }
        return vm::Push(base, text);
    }
    }
}

uint8_t* ConvByObjectRuntime(uint32_t word, uint8_t* sp)
{
    uint32_t type = VM_Type1(word);
    ScriptValue v = NewValue(VALUE_UNDEFINED);
    uint8_t* base = const_cast<uint8_t*>(VM_ReadTypedValue(&v, type, sp));
    if (ScriptValue_Kind(&v) == VALUE_UNSET) {
        JS_ThrowReferenceError("could not find lhs variable on conv");
        ReleaseItem(sp, type);
        return base;
    }
    // This bit asks for a truth value, which cannot fail here; without it the item is converted to
    // a number, which can.
    if (word & 0x100) {
        bool truth = JS_ToBoolean(&v);
        ReleaseItem(sp, type);
        return vm::Push(base, int32_t(truth));
    }
    ScriptValue n;
    int32_t result = JS_ToNumber(&n, &v);
    // Released before the outcome is looked at, so the item goes exactly once whether or not the
    // conversion worked.
    ReleaseItem(sp, type);
    if (result != 0) {
        if (result == 1) JS_ThrowTypeError("DoConv - could not convert expr to a number");
        return base;
    }
    return vm::Push(base, n);
}
} // namespace

bool VM_CompareRealsOther(uint32_t kind, double left, double right)
{
    // With an epsilon of 0.01, 1.005 against 1 gives d = 0.005: kinds 2, 3 and 5 hold, while 1, 4
    // and 6 do not.
    double d = left - right;
    const double e = g_MathEpsilon;
    // Two infinities of the same sign subtract to NaN and are made equal here. A NaN operand
    // leaves d as NaN, and then each test below is false, the one for kind 4 included.
    if (std::isnan(d) && std::isinf(left) && std::isinf(right)) d = 0;
    switch (kind) {
    case 1: return d < -e;
    case 2: return d <= e;
    case 3: return d >= -e && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    case 6: return d > e;
    default: return false;
    }
}

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    return VM_Mode(word) >= 7 ? SetByObjectRuntime(word, sp) : SetTyped(word, sp, frame);
}

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    // Either of these two bits selects the object runtime's rules, and ConvByObjectRuntime then
    // tells them apart.
    return (word & 0x300) ? ConvByObjectRuntime(word, sp) : ConvTyped(word, sp, frame);
}
