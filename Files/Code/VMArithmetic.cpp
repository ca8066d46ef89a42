// The computing instructions: mul, div, rem, mod, add, sub, and, or, xor, shl, shr
// (two operands) and neg, not (in place), under typed and object-runtime semantics.
#include "Files/Code/CodeString.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Operators.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Error.h"
#include "Files/Function/StringCore.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {
using namespace vm;

// Every Do handler takes an instruction word and the stack pointer and returns the new stack top;
// the stack grows downward. The word's mode picks one of two paths. The typed path reads Operands,
// lets Compute pick a rule from their types, and PushResult writes the Result. The object path
// reads ScriptValues, converts them by JavaScript rules and throws script exceptions on failure.
// With two operands, both items are released after the computation and before the result
// overwrites their memory. VM_ComputedType predicts the type a handler will leave, so it has to
// change along with both paths.
enum Op { MUL, DIV, REM, MOD, ADD, SUB, AND, OR, XOR, SHL, SHR, NEG, NOT };
// Indexed by Op, so the two lists must keep the same order. The labels appear only in error
// messages.
const char* const kLabel[] = {"DoMul", "DoDiv", "DoRem", "DoMod", "DoAdd", "DoSub", "DoAnd",
                              "DoOr",  "DoXor", "DoShl", "DoShr", "DoNeg", "DoNot"};

// A computed value before it goes back on the stack. The type tag says which field counts; a bool
// travels in i as 0 or 1, and a string result carries one reference that the receiver must push or
// drop.
struct Result {
    uint32_t type;
    double d;
    int32_t i;
    int64_t l;
    CountedString* s;
};
Result RealResult(double d) { return {VM_DOUBLE, d, 0, 0, nullptr}; }
Result IntResult(int32_t i) { return {VM_INT32, 0, i, 0, nullptr}; }
Result LongResult(int64_t l) { return {VM_INT64, 0, 0, l, nullptr}; }
Result BoolResult(bool b) { return {VM_BOOL, 0, b ? 1 : 0, 0, nullptr}; }
Result StringResult(CountedString* s) { return {VM_STRING, 0, 0, 0, s}; }

// BAD_PAIR means no rule fits the two types and nothing has been reported yet, so the caller
// raises the error. FAILED means the message is already out and must not be followed by a second
// one.
enum Outcome { DONE, BAD_PAIR, FAILED };

bool IsNumber(uint32_t type) { return type == VM_DOUBLE || type == VM_INT32 || type == VM_INT64; }
bool IsDouble(const Operand& o) { return o.type == VM_DOUBLE; }
// Any type other than double and int32 is read from the int64 field, so callers check IsNumber
// first. An int64 beyond 2^53 may lose its low digits here.
double AsDouble(const Operand& o) { return o.type == VM_DOUBLE ? o.d : o.type == VM_INT32 ? double(o.i) : double(o.l); }
int64_t AsInt64(const Operand& o)
{
    if (o.type == VM_DOUBLE) return Real_TruncInt64(o.d);
    return o.type == VM_INT64 ? o.l : int64_t(o.i);
}
// Keeps the low 32 bits, which gives two's complement wraparound: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The result of a numeric pair from its 64-bit integer value: a double when either
// operand is one, int32 for two int32s, int64 otherwise.
Result ByWidth(const Operand& a, const Operand& b, int64_t value)
{
    // A double operand decides first, so int64 with double yields a double; only a pair of int32s
    // is cut back to 32 bits.
    if (IsDouble(a) || IsDouble(b)) return RealResult(double(value));
    if (a.type == VM_INT32 && b.type == VM_INT32) return IntResult(Wrap32(value));
    return LongResult(value);
}

// The message of a variable operand whose kind has no plain type; which: 1 right, 2 left.
void KindError(Op op, int which, uint32_t kind, VMExecFrame* frame)
{
    const char* what = kind == VALUE_ARRAY       ? "illegal array use"
                       : kind == VALUE_PTR       ? "illegal pointer use"
                       : kind == VALUE_UNDEFINED ? "undefined value"
                                                 : "Malformed variable";
    if (op == MUL) {
        // For mul an array counts as malformed only on the left; on the right it keeps the array
        // text. Unset and unlisted kinds are malformed on both sides.
        bool malformed = (kind == VALUE_ARRAY && which == 2) || kind == VALUE_UNSET ||
                         (kind != VALUE_ARRAY && kind != VALUE_PTR && kind != VALUE_UNDEFINED);
        VM_Error(frame, "%s", malformed ? "Variable is malformed" : what);
    } else if (op == SHL && which == 1) {
        VM_Error(frame, "%s :: %s", kLabel[op], what);
    } else {
        VM_Error(frame, "%s :%d: %s", kLabel[op], which, what);
    }
}

// A string operand read as a double for every instruction but add and mul.
bool CoerceString(Op op, Operand* o, bool right, VMExecFrame* frame)
{
    // Only the local Operand is rewritten, not the stack item. The item is later released by the
    // type in the instruction word, so the string reference is still dropped after the operand has
    // turned into a double.
    if (o->type != VM_STRING) return true;
    double d;
    if (!ParseReal(o->s, &d, true)) {
        // The numbered form of the message is kept for a right operand of div or rem that came
        // from a variable item; the other cases share the plain form.
        if ((op == DIV || op == REM) && right && o->variable)
            VM_Error(frame, "%s :1: Execution Engine - Cannot operate on string type", kLabel[op]);
        else
            VM_Error(frame, "%s :: Execution Engine - Cannot operate on string type", kLabel[op]);
        return false;
    }
    o->type = VM_DOUBLE;
    o->d = d;
    return true;
}

Outcome Concatenate(const Operand& l, const Operand& r, Result* out, VMExecFrame* frame)
{
    // The join makes a new string, so both operands keep their own references and are released
    // later by Typed.
    CountedString* s = JoinStrings(l.s, r.s);
    if (!s) {
        VM_Error(frame, "DoAdd :: result too long");
        return FAILED;
    }
    *out = StringResult(s);
    return DONE;
}

Outcome Repeat(const Operand& l, const Operand& r, Result* out, VMExecFrame* frame)
{
    // The count is the left operand and the text the right one. A fraction is dropped, so 2.9
    // repeats twice.
    double count = l.type == VM_DOUBLE ? std::trunc(l.d) : double(l.i);
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 together with
    // negative counts. The result is then an empty repeat and not an error.
    if (!(count > 0)) count = 0;
    int32_t length = 0;
    // The cap is applied before the cast because converting a double outside the int32 range is
    // undefined in C++.
    char* text = String_Repeat(StringText(r.s), count > INT32_MAX ? INT32_MAX : int32_t(count), &length);
    if (!text) {
        VM_Error(frame, "DoMul :: result too long");
        return FAILED;
    }
    *out = StringResult(AdoptText(text, length));
    return DONE;
}

Outcome Add(const Operand& l, const Operand& r, Result* out, VMExecFrame* frame)
{
    // Integers are added as unsigned 64-bit values because signed overflow is undefined. ByWidth
    // then narrows two int32s, so 2147483647 + 1 gives -2147483648.
    if (IsNumber(l.type) && IsNumber(r.type)) {
        if (IsDouble(l) || IsDouble(r)) *out = RealResult(AsDouble(l) + AsDouble(r));
        else *out = ByWidth(l, r, int64_t(uint64_t(AsInt64(l)) + uint64_t(AsInt64(r))));
        return DONE;
    }
    // From here the right operand must be a string. The rule is one-sided: number + string is
    // computed, string + number is a bad pair.
    if (r.type != VM_STRING) return BAD_PAIR;
    if (l.type == VM_STRING) return Concatenate(l, r, out, frame);
    // A number on the left turns the text on the right into a number of the same type, so 2.5 +
    // "4" is the double 6.5 and not a joined text.
    if (l.type == VM_DOUBLE) {
        double d;
        ParseReal(r.s, &d, true);
        *out = RealResult(l.d + d);
        return DONE;
    }
    if (l.type != VM_INT32 && l.type != VM_INT64) return BAD_PAIR;
    int64_t n;
    ParseInt64(r.s, &n, true);
    // The sign extension of l.i to 64 bits keeps negative values right: -1 + "3" wraps round to 2.
    // The int32 type of the left operand is kept, whatever the size of the parsed number.
    if (l.type == VM_INT32) *out = IntResult(Wrap32(int64_t(uint64_t(l.i) + uint64_t(n))));
    else *out = LongResult(int64_t(uint64_t(l.l) + uint64_t(n)));
    return DONE;
}

Outcome Divide(Op op, const Operand& l, const Operand& r, Result* out, VMExecFrame* frame)
{
    // Floating division needs no zero check: it follows the IEEE rules and gives an infinity or
    // NaN. Only the integer paths below report a zero divisor.
    if (op == DIV && (IsDouble(l) || IsDouble(r))) {
        *out = RealResult(AsDouble(l) / AsDouble(r));
        return DONE;
    }
    if (op == MOD && (IsDouble(l) || IsDouble(r))) {
        // Any divisor closer to zero than 1e-10 counts as zero. A NaN divisor fails this
        // comparison and goes on to fmod, which returns NaN.
        if (std::fabs(AsDouble(r)) < 1e-10) {
            VM_Error(frame, "DoMod :: Divide by zero");
            return FAILED;
        }
        *out = RealResult(std::fmod(AsDouble(l), AsDouble(r)));
        return DONE;
    }
    // rem truncates a double divisor first; (i, d) divides in 32 bits.
    int64_t divisor = r.type == VM_DOUBLE && l.type == VM_INT32 ? Real_TruncInt32(r.d) : AsInt64(r);
    // The test comes after truncation, so 7 rem 0.5 has the divisor 0 and is reported as a
    // division by zero.
    if (divisor == 0) {
        VM_Error(frame, "%s :: Divide by zero", kLabel[op]);
        return FAILED;
    }
    // Double pairs have already returned above, so both operands are integers here. The result is
    // int32 only when both are int32.
    if (op == MOD) {
        *out = l.type == VM_INT32 && r.type == VM_INT32 ? IntResult(Int32_Remainder(l.i, r.i))
                                                        : LongResult(Int64_Remainder(AsInt64(l), divisor));
        return DONE;
    }
    // Div and rem share the rest, and both return the quotient: 7 rem 2.5 truncates the divisor to
    // 2 and gives 3.0. The cast of divisor loses nothing, since it came from an int32 or from a
    // 32-bit truncation.
    if (l.type == VM_INT32 && (r.type == VM_INT32 || r.type == VM_DOUBLE)) {
        int32_t q = Int32_Divide(l.i, int32_t(divisor));
        *out = r.type == VM_DOUBLE ? RealResult(q) : IntResult(q);
        return DONE;
    }
    int64_t q = Int64_Divide(AsInt64(l), divisor);
    // Only rem can still have a double operand here. A double divisor gives a double, and so does
    // a double divided by an int32, but a double divided by an int64 stays int64: 9.7 rem 2 is 4.0
    // with an int32 divisor and int64 4 with an int64 one.
    bool real = r.type == VM_DOUBLE || (l.type == VM_DOUBLE && r.type == VM_INT32);
    *out = real ? RealResult(double(q)) : LongResult(q);
    return DONE;
}

Outcome Bitwise(Op op, const Operand& l, const Operand& r, Result* out)
{
    auto apply = [op](int64_t a, int64_t b) { return op == AND ? a & b : op == OR ? a | b : a ^ b; };
    // Numbers are combined in 64 bits after doubles are truncated, and ByWidth restores the type:
    // 6.9 and 3 under and give 2.0.
    if (IsNumber(l.type) && IsNumber(r.type)) {
        *out = ByWidth(l, r, apply(AsInt64(l), AsInt64(r)));
        return DONE;
    }
    if (l.type == VM_BOOL && r.type == VM_BOOL) {
        bool a = l.i != 0, b = r.i != 0;
        *out = BoolResult(op == AND ? a && b : op == OR ? a || b : a != b);
        return DONE;
    }
    // What remains is a bool paired with a double, in either order, for and and or only. A bool
    // with an int32 or int64 is a bad pair.
    if (op == XOR) return BAD_PAIR;
    const Operand* boolean = l.type == VM_BOOL ? &l : &r;
    const Operand* number = l.type == VM_BOOL ? &r : &l;
    if (boolean->type != VM_BOOL || number->type != VM_DOUBLE) return BAD_PAIR;
    // And uses the stored integer of the bool as it is, while or counts it as 1 only when it is
    // exactly 1. For example, true or 6.9 becomes 1 | 6, giving 7.0.
    int64_t b = op == AND ? int64_t(boolean->i) : (boolean->i == 1 ? 1 : 0);
    *out = RealResult(double(apply(b, Real_TruncInt64(number->d))));
    return DONE;
}

Outcome Shift(Op op, uint32_t word, const Operand& l, const Operand& r, Result* out)
{
    if (!IsNumber(l.type) || !IsNumber(r.type)) return BAD_PAIR;
    // Bit 0x8000 of the instruction word asks for the unsigned form, and it matters for shr alone.
    bool unsignedShift = op == SHR && (word & 0x8000);
    int32_t count = r.type == VM_DOUBLE ? int32_t(Real_TruncInt64(r.d)) : int32_t(AsInt64(r));
    // An int32 shifted by an int32 or double count stays in 32 bits. An int64 count moves the work
    // to the 64-bit path below, even when the left operand is int32.
    if (l.type == VM_INT32 && r.type != VM_INT64) {
        // The mask keeps the C++ shift in its defined range and makes counts repeat every 32, so a
        // count of 33 shifts by 1.
        int32_t n = count & 31;
        int32_t v = op == SHL ? int32_t(uint32_t(l.i) << n) : l.i >> n;
        if (unsignedShift) v &= INT32_MAX;
        if (r.type == VM_INT32) *out = IntResult(v);
        else *out = RealResult(op == SHR ? double(uint32_t(v)) : double(v));
        return DONE;
    }
    int64_t v = AsInt64(l);
    // The 64-bit path uses the low eight bits of the count and does not wrap at 64: 256 shifts by
    // 0, while 64 to 255 push out every bit.
    uint32_t n = uint32_t(count) & 0xFF;
    // Counts of 64 and more are answered by hand, because such a shift is undefined in C++. A left
    // shift leaves 0, and a right shift leaves copies of the sign: -5 shifted right by 70 is -1.
    if (op == SHL) v = n >= 64 ? 0 : int64_t(uint64_t(v) << n);
    else v = n >= 64 ? (v < 0 ? -1 : 0) : v >> n;
    if (unsignedShift) v &= INT64_MAX;
    if (IsDouble(l) || IsDouble(r)) *out = RealResult(op == SHR ? double(uint64_t(v)) : double(v));
    else *out = LongResult(v);
    return DONE;
}

// Must stay independent of the stack, because VM_ComputedType also calls it with sample operands
// and a null frame. Reporting BAD_PAIR by return value instead of raising it here is part of that.
Outcome Compute(Op op, uint32_t word, const Operand& l, const Operand& r, Result* out, VMExecFrame* frame)
{
    switch (op) {
    case ADD: return Add(l, r, out, frame);
    case MUL:
        // Repetition accepts only number * string with a double or int32 count. Other pairs with a
        // string fall through to the numeric check and become BAD_PAIR.
        if ((l.type == VM_DOUBLE || l.type == VM_INT32) && r.type == VM_STRING) return Repeat(l, r, out, frame);
        break;
    case DIV:
    case REM:
    case MOD:
        if (!IsNumber(l.type) || !IsNumber(r.type)) return BAD_PAIR;
        return Divide(op, l, r, out, frame);
    case AND:
    case OR:
    case XOR: return Bitwise(op, l, r, out);
    case SHL:
    case SHR: return Shift(op, word, l, r, out);
    default: break;
    }
    // Mul and sub arrive here by leaving the switch and share the arithmetic below.
    if (!IsNumber(l.type) || !IsNumber(r.type)) return BAD_PAIR;
    if (IsDouble(l) || IsDouble(r)) {
        *out = RealResult(op == MUL ? AsDouble(l) * AsDouble(r) : AsDouble(l) - AsDouble(r));
        return DONE;
    }
    // Unsigned arithmetic wraps without undefined behaviour. For int32s 65536 * 65536 is
    // 4294967296 in 64 bits, and its low 32 bits give 0.
    uint64_t a = uint64_t(AsInt64(l)), b = uint64_t(AsInt64(r));
    *out = ByWidth(l, r, int64_t(op == MUL ? a * b : a - b));
    return DONE;
}

// Expects sp to be past the popped operands already. With variable set it writes a 16-byte item,
// value first and kind at offset 12; otherwise a plain item of the result's own type.
uint8_t* PushResult(uint8_t* sp, const Result& r, bool variable)
{
    if (variable) {
        // The flags word of the item underneath stays as it was.
        static const uint32_t kKinds[] = {VALUE_REAL, VALUE_REAL, VALUE_INT32, VALUE_INT64, VALUE_BOOL, 0, VALUE_STRING};
        sp -= 16;
        switch (r.type) {
        // Inside a variable item an int32 is widened to fill the 64-bit value slot, and a bool is
        // stored as a double, which is how UnaryVariable reads it back.
        case VM_INT32: Put(sp, int64_t(r.i)); break;
        case VM_INT64: Put(sp, r.l); break;
        case VM_BOOL: Put(sp, double(r.i)); break;
        case VM_STRING: Put(sp, uint64_t(uintptr_t(r.s))); break;
        default: Put(sp, r.d); break;
        }
        // The table is indexed by the VM_ type code, so its order has to follow those constants.
        Put(sp + 12, kKinds[r.type]);
        return sp;
    }
    switch (r.type) {
    case VM_INT32:
    case VM_BOOL: return vm::Push(sp, r.i);
    case VM_INT64: return vm::Push(sp, r.l);
    case VM_STRING: return vm::Push(sp, r.s);
    default: return vm::Push(sp, r.d);
    }
}

// Both operands are popped on success and on failure, so the stack stays balanced; after an error
// nothing is pushed in their place.
uint8_t* Typed(Op op, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    // The right operand was pushed last and lies on top; the left one starts right after it.
    Operand r = ReadOperand(sp, t1);
    Operand l = ReadOperand(sp + r.size, t2);
    uint8_t* base = sp + r.size + l.size;
    Result result{};
    Outcome outcome = FAILED;
    // A variable item whose type is still VM_VARIABLE holds a kind with no plain value. The right
    // side is checked first, and the else chain makes sure that one message at most is raised
    // before Compute runs.
    if (r.variable && r.type == VM_VARIABLE) KindError(op, 1, r.valueKind, frame);
    else if (l.variable && l.type == VM_VARIABLE) KindError(op, 2, l.valueKind, frame);
    else if (op == ADD || op == MUL || (CoerceString(op, &r, true, frame) && CoerceString(op, &l, false, frame)))
        outcome = Compute(op, word, l, r, &result, frame);
    if (outcome == BAD_PAIR) VM_Error(frame, op == SUB ? "DoSub:: Execution Error" : "%s :: Execution Error", kLabel[op]);
    // The operands' items own their strings and values; the result owns its own.
    ReleaseItem(sp, t1);
    ReleaseItem(sp + r.size, t2);
    // One variable operand is enough to make the result a variable item. The push has to follow
    // the releases, because it writes into the memory the operands occupied.
    return outcome == DONE ? PushResult(base, result, t1 == VM_VARIABLE || t2 == VM_VARIABLE) : base;
}

// ---- object-runtime semantics ----

struct JsMessages {
    const char* unsetLeft;
    const char* unsetRight;
    const char* badLeft;
    const char* badRight;
};

// The mode makes a difference only for add, which the default case serves; rem never takes the
// object path, so it has no texts of its own.
JsMessages Messages(Op op, uint32_t mode)
{
    switch (op) {
    case OR: return {"could not find variable before '|'", "could not find variable after '|'",
                     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"};
    case XOR: return {"could not find variable before '^'", "could not find variable after '^'",
                      "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"};
    case AND: return {"could not find variable before '&'", "could not find variable after '&'",
                      "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"};
    case SHL: return {"could not find variable before '<<'", "could not find variable after '<<'",
                      "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"};
    case SHR: return {"could not find variable before '>>'", "could not find variable after '>>'",
                      "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"};
    case SUB: return {"could not find variable before '-'", "could not find variable after '-'",
                      "Could not convert left-hand-side of subtraction operator to a number",
                      "Could not convert right-hand-side of subtraction operator to a number"};
    case MUL: return {"could not find lhs variable on multiply", "could not find lhs variable on multiply",
                      "Could not convert left-hand-side of '*' operator to a number",
                      "Could not convert right-hand-side of '*' operator to a number"};
    case DIV: return {"could not find lhs variable on div", "could not find lhs variable on div",
                      "Could not convert left-hand-side of '/' operator to a number",
                      "Could not convert right-hand-side of '/' operator to a number"};
    case MOD: return {"could not find lhs variable on mod", "could not find lhs variable on mod",
                      "Could not convert left-hand-side of '%' operator to a number",
                      "Could not convert right-hand-side of '%' operator to a number"};
    default:
        if (mode == 2)
            return {"could not find variable before '+'", "could not find variable after '+'",
                    "Could not convert left-hand-side of add operator to a number # 2",
                    "Could not convert right-hand-side of add operator to a number # 2"};
        return {"could not find variable before '+' operator", "could not find variable after '+' operator",
                "Could not convert left-hand-side of add operator to a primitive",
                "Could not convert right-hand-side of add operator to a primitive"};
    }
}

using JsConversion = int32_t (*)(ScriptValue* out, const ScriptValue* in);

// Fixes the hint argument so that the conversion fits the JsConversion signature and can be passed
// to Convert.
int32_t ToPrimitive(ScriptValue* out, const ScriptValue* in) { return F_JS_ToPrimitive(out, in, JS_HINT_NONE); }

// Converts with the TypeError message on failure; false when the instruction stops.
bool Convert(JsConversion convert, ScriptValue* out, const ScriptValue* in, const char* message)
{
    *out = NewValue(VALUE_UNDEFINED);
    // A return of 0 is success. Only 1 gets a TypeError here; any other value stops the
    // instruction without throwing again.
    int32_t result = convert(out, in);
    if (result == 1) JS_ThrowTypeError(message);
    return result == 0;
}

double JsMod(double a, double b)
{
    // These are the JavaScript remainder rules: an infinite dividend or a zero divisor gives NaN,
    // not an error as on the typed path.
    if (std::isnan(a) || std::isnan(b) || std::isinf(a) || b == 0) return JS_NaN();
    // An infinite divisor leaves the dividend unchanged, and a zero dividend comes back as it is,
    // so -0 keeps its sign. Otherwise the sign follows the dividend: -7 and 3 give -1.
    if (std::isinf(b) || a == 0) return a;
    return std::fmod(a, b);
}

// add under mode 1: texts concatenate when either primitive is one, numbers add.
bool JsAdd(ScriptValue* out, const ScriptValue* left, const ScriptValue* right, const JsMessages& m)
{
    ScriptValue lp, rp;
    // Both sides become primitives before the choice between joining and adding, since an object
    // may turn into either a text or a number. Each primitive is owned here and released on every
    // way out.
    if (!Convert(ToPrimitive, &lp, left, m.badLeft)) return false;
    if (!Convert(ToPrimitive, &rp, right, m.badRight)) {
        ScriptValue_Release(&lp);
        return false;
    }
    bool ok;
    // One text is enough: 1 + "2" joins to "12", while 1 + 2 adds to 3.
    if (ScriptValue_Kind(&lp) == VALUE_STRING || ScriptValue_Kind(&rp) == VALUE_STRING) {
        ScriptValue ls, rs;
        // The right conversion runs only if the left one succeeded, so rs may never be set; that
        // is why it is released inside the success branch and ls outside it.
        ok = Convert(JS_ToString, &ls, &lp, m.badLeft) && Convert(JS_ToString, &rs, &rp, m.badRight);
        if (ok) {
            char* joined = String_Concat(ScriptValue_GetStringText(&ls), ScriptValue_GetStringText(&rs));
            *out = NewValue(VALUE_STRING);
            ScriptValue_AdoptString(out, joined, int32_t(std::strlen(joined)));
            ScriptValue_Release(&rs);
        }
        ScriptValue_Release(&ls);
    } else {
        ScriptValue ln, rn;
        ok = Convert(JS_ToNumber, &ln, &lp, "Could not convert left-hand-side of add operator to a number") &&
             Convert(JS_ToNumber, &rn, &rp, "Could not convert right-hand-side of add operator to a number");
        if (ok) *out = RealValue(ln.real + rn.real);
    }
    ScriptValue_Release(&lp);
    ScriptValue_Release(&rp);
    return ok;
}

// Writes out only when it returns true. On false the caller must not read the result.
bool JsCompute(Op op, uint32_t word, const ScriptValue* left, const ScriptValue* right, ScriptValue* out)
{
    uint32_t mode = VM_Mode(word);
    JsMessages m = Messages(op, mode);
    // Add under mode 2 skips the text rule and ends in the default case below as a plain numeric
    // sum.
    if (op == ADD && mode == 1) return JsAdd(out, left, right, m);
    JsConversion convertLeft = JS_ToNumber, convertRight = JS_ToNumber;
    if (op == AND || op == OR || op == XOR || op == SHL || op == SHR) convertLeft = convertRight = JS_ToInt32;
    // The shift count is converted as unsigned, and the left side too when the word asks for the
    // unsigned shift. All other bit operations use signed 32-bit values.
    if (op == SHR) {
        convertRight = JS_ToUint32;
        if (word & 0x8000) convertLeft = JS_ToUint32;
    }
    ScriptValue a, b;
    // Left is converted before right, and a failure on the left skips the right, so script code
    // run by a conversion is seen in source order.
    if (!Convert(convertLeft, &a, left, m.badLeft) || !Convert(convertRight, &b, right, m.badRight)) return false;
    int32_t ia = Real_TruncInt32(a.real), ib = Real_TruncInt32(b.real);
    double result = 0;
    switch (op) {
    case OR: result = ia | ib; break;
    case XOR: result = ia ^ ib; break;
    case AND: result = ia & ib; break;
    // The count is the right operand's low five bits, whatever its sign.
    case SHL: result = int32_t(uint32_t(ia) << (Real_TruncInt64(b.real) & 31)); break;
    case SHR:
        // The unsigned left value can exceed the int32 range, so it is truncated through 64 bits
        // rather than taken from ia. For -8 it is 4294967288, and shifting by 1 gives 2147483644.
        if (word & 0x8000) result = double(uint32_t(Real_TruncInt64(a.real)) >> (Real_TruncInt64(b.real) & 31));
        else result = ia >> (Real_TruncInt64(b.real) & 31);
        break;
    case SUB: result = a.real - b.real; break;
    case MUL: result = a.real * b.real; break;
    case DIV: result = a.real / b.real; break;
    case MOD: result = JsMod(a.real, b.real); break;
    default: result = a.real + b.real; break;
    }
    *out = RealValue(result);
    return true;
}

uint8_t* ObjectRuntime(Op op, uint32_t word, uint8_t* sp)
{
    uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    ScriptValue right = NewValue(VALUE_UNDEFINED), left = NewValue(VALUE_UNDEFINED);
    // Each read returns the address just past its item, so below is the left item and base the
    // stack with both popped.
    const uint8_t* below = VM_ReadTypedValue(&right, t1, sp);
    uint8_t* base = const_cast<uint8_t*>(VM_ReadTypedValue(&left, t2, below));
    JsMessages m = Messages(op, VM_Mode(word));
    ScriptValue result;
    bool ok = false;
    // The left side is checked first here, the reverse of Typed, so the left variable is named
    // when both are unset.
    if (ScriptValue_Kind(&left) == VALUE_UNSET) JS_ThrowReferenceError(m.unsetLeft);
    else if (ScriptValue_Kind(&right) == VALUE_UNSET) JS_ThrowReferenceError(m.unsetRight);
    else ok = JsCompute(op, word, &left, &right, &result);
    // The ScriptValues are still in use during JsCompute, so the items are released only now, and
    // before the result is written.
    ReleaseItem(sp, t1);
    ReleaseItem(below, t2);
    if (!ok) return base;
    // The result is always a 16-byte value item, even when both operands were plain.
    base -= 16;
    Put(base, result);
    return base;
}

// Decides the path for two-operand instructions. Rem is typed in every mode, and mode 2 is an
// object mode for add but not for sub, mul, div or mod. The bit operations are typed only in mode
// 0.
bool IsTyped(Op op, uint32_t mode)
{
    switch (op) {
    case REM: return true;
    case SUB:
    case MUL:
    case DIV:
    case MOD: return mode != 1;
    case ADD: return mode != 1 && mode != 2;
    default: return mode == 0;
    }
}

uint8_t* Binary(Op op, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    return IsTyped(op, VM_Mode(word)) ? Typed(op, word, sp, frame) : ObjectRuntime(op, word, sp);
}

// A plain operand of the type holding 1 (or the text "1"), for the result-type probe.
Operand ProbeOperand(uint32_t type, CountedString* one)
{
    Operand o{};
    o.type = type;
    o.size = VM_ItemSize(type);
    o.d = 1;
    o.f = 1;
    o.i = 1;
    o.l = 1;
    o.s = one;
    return o;
}

// ---- neg and not ----

// A string item or value read as a number for neg and not; false after the errors.
bool StringNumber(Op op, const CountedString* s, double* out, VMExecFrame* frame)
{
    if (ParseReal(s, out, true)) return true;
    VM_Error(frame, "%s :: Execution Engine - Cannot operate on string type", kLabel[op]);
    return false;
}

// Truncates before inverting: 5.7 becomes 5, and the result is -6.0.
double NotDouble(double d) { return double(~Real_TruncInt64(d)); }
double NegDouble(double d) { return -d; }

// The variable item on top, changed in place.
void UnaryVariable(Op op, uint8_t* sp, VMExecFrame* frame)
{
    // Works on a copy and stores it at the end, so an operand that cannot be used leaves the item
    // on the stack unchanged.
    ScriptValue v = Load<ScriptValue>(sp);
    switch (ScriptValue_Kind(&v)) {
    case VALUE_REAL:
    case VALUE_BOOL: v.real = op == NEG ? NegDouble(v.real) : NotDouble(v.real); break;
    // Negating as unsigned avoids signed overflow; the smallest int32 wraps back to itself.
    case VALUE_INT32: v.i32 = op == NEG ? int32_t(0u - uint32_t(v.i32)) : ~v.i32; break;
    case VALUE_INT64: v.i64 = op == NEG ? int64_t(0ull - uint64_t(v.i64)) : ~v.i64; break;
    case VALUE_STRING: {
        double d;
        if (!StringNumber(op, v.str, &d, frame)) return;
        // The reference is dropped by hand, after the text has been parsed, because the final
        // store simply overwrites the pointer.
        if (v.str) v.str->DecRef();
        v.real = op == NEG ? -d : NotDouble(d);
        v.kind = VALUE_REAL;
        break;
    }
    default: {
        uint32_t kind = ScriptValue_Kind(&v);
        // Not distinguishes only arrays from the rest, while neg uses the shared texts and reports
        // itself as operand 1.
        if (op == NOT) VM_Error(frame, kind == VALUE_ARRAY ? "DoNot :: illegal array use" : "DoNot :: Malformed variable");
        else KindError(NEG, 1, kind, frame);
        return;
    }
    }
    Put(sp, v);
}

// Fixed-size operands are rewritten where they lie, so sp stays the same. Only a string changes
// the item size and moves the stack top.
uint8_t* Unary(Op op, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    switch (VM_Type1(word)) {
    case VM_DOUBLE: {
        double d = Load<double>(sp);
        Put(sp, op == NEG ? NegDouble(d) : NotDouble(d));
        break;
    }
    case VM_FLOAT: {
        float f = Load<float>(sp);
        Put(sp, op == NEG ? -f : float(~Real_TruncInt32(f)));
        break;
    }
    case VM_INT32: {
        int32_t i = Load<int32_t>(sp);
        Put(sp, op == NEG ? int32_t(0u - uint32_t(i)) : ~i);
        break;
    }
    case VM_BOOL: {
        int32_t i = Load<int32_t>(sp);
        // For a plain bool, not is logical and gives 0 or 1, unlike the bitwise inversion of the
        // integer types.
        Put(sp, op == NEG ? int32_t(0u - uint32_t(i)) : int32_t(i == 0));
        break;
    }
    case VM_INT64: {
        int64_t l = Load<int64_t>(sp);
        Put(sp, op == NEG ? int64_t(0ull - uint64_t(l)) : ~l);
        break;
    }
    case VM_VARIABLE: UnaryVariable(op, sp, frame); break;
    case VM_STRING: {
        // The string item becomes a real value item, 16 bytes in place of a pointer.
        CountedString* s = Load<CountedString*>(sp);
        double d;
        // If the text is not a number, the string item stays on the stack with its reference
        // intact.
        if (!StringNumber(op, s, &d, frame)) break;
        if (s) s->DecRef();
        sp += sizeof s;
        return vm::Push(sp, RealValue(op == NEG ? -d : NotDouble(d)));
    }
    default: break;
    }
    return sp;
}

uint8_t* JsUnary(Op op, uint32_t word, uint8_t* sp)
{
    uint32_t type = VM_Type1(word), mode = VM_Mode(word);
    ScriptValue v = NewValue(VALUE_UNDEFINED);
    uint8_t* base = const_cast<uint8_t*>(VM_ReadTypedValue(&v, type, sp));
    const char* unset = op == NEG ? (mode == 1 ? "could not find lhs variable in unary-" : "could not find lhs variable in unary - #2")
                                  : (mode == 1 ? "could not find lhs variable in logical not"
                                               : "could not find lhs variable in binary not");
    if (ScriptValue_Kind(&v) == VALUE_UNSET) {
        JS_ThrowReferenceError(unset);
        ReleaseItem(sp, type);
        return base;
    }
    // Mode 1 of not is the logical one: it pushes a plain int32 of 0 or 1, not a value item.
    // VM_ComputedType relies on this.
    if (op == NOT && mode == 1) {
        bool truth = JS_ToBoolean(&v);
        ReleaseItem(sp, type);
        return vm::Push(base, int32_t(!truth));
    }
    ScriptValue n;
    bool ok = op == NEG ? Convert(JS_ToNumber, &n, &v, "Unary - could not convert expr to a number")
                        : Convert(JS_ToInt32, &n, &v, "Unary ~ could not convert expr to a number");
    // The item is released on success and failure alike, but only after the conversion has read
    // it.
    ReleaseItem(sp, type);
    if (!ok) return base;
    double result = n.real;
    if (op == NOT) result = ~Real_TruncInt32(n.real);
    else if (mode == 1) result = std::isnan(n.real) ? JS_NaN() : -n.real;
    return vm::Push(base, RealValue(result));
}

uint8_t* UnaryByMode(Op op, uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    uint32_t mode = VM_Mode(word);
    // Unlike the two-operand rule in IsTyped, modes 1 and 2 both mean the object path for neg and
    // not, and every other mode is typed.
    return mode == 1 || mode == 2 ? JsUnary(op, word, sp) : Unary(op, word, sp, frame);
}
} // namespace

// Answers with the type code of the item the instruction will push, or VM_NO_RESULT when the word
// is no computing instruction or the operand types do not fit.
uint32_t VM_ComputedType(uint32_t word)
{
    uint32_t slot = VM_Opcode(word) & 0x1F;
    if (slot < OP_MUL || slot > OP_SHR) return VM_NO_RESULT;
    // The opcodes run mul to xor, neg, not, shl, shr; the operations order the shifts first.
    static const Op kBySlot[] = {MUL, DIV, REM, MOD, ADD, SUB, AND, OR, XOR, NEG, NOT, SHL, SHR};
    // The range check above keeps this index inside the table.
    Op op = kBySlot[slot - OP_MUL];
    uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word), mode = VM_Mode(word);
    // The second type field is ignored for neg and not, which have one operand.
    if (t1 > VM_STRING || (op != NEG && op != NOT && t2 > VM_STRING)) return VM_NO_RESULT;
    if (op == NEG || op == NOT) {
        // Mirrors JsUnary: logical not leaves an int32, the others a value item.
        if (mode == 1 || mode == 2) return op == NOT && mode == 1 ? VM_INT32 : VM_VARIABLE;
        // Mirrors Unary: a string turns into a value item, and everything else keeps its type.
        return t1 == VM_STRING ? VM_VARIABLE : t1;
    }
    // The object path and any variable operand both end in a 16-byte value item, so no probe is
    // needed.
    if (!IsTyped(op, mode) || t1 == VM_VARIABLE || t2 == VM_VARIABLE) return VM_VARIABLE;
    // Plain operands: what the computation gives follows from their types alone, so one
    // run on sample operands tells it; "1" parses wherever a text is read as a number.
    CountedString* one = NewString("1", 1);
    Operand r = ProbeOperand(t1, one), l = ProbeOperand(t2, one);
    // Stands in for CoerceString, which Typed runs before Compute for every instruction but add
    // and mul.
    if (op != ADD && op != MUL) {
        for (Operand* o : {&r, &l})
            if (o->type == VM_STRING) o->type = VM_DOUBLE;
    }
    Result result{};
    // The null frame is acceptable only because the sample values reach no error message: the
    // divisor is 1 and the texts are one character long. New rules in Compute must keep this true.
    Outcome outcome = Compute(op, word, l, r, &result, nullptr);
    one->DecRef();
    if (outcome != DONE) return VM_NO_RESULT;
    // A probe that joined or repeated text has made a real string, which is dropped here since
    // only its type is wanted.
    if (result.type == VM_STRING && result.s) result.s->DecRef();
    return result.type;
}

// These handlers share one signature; the unnamed third argument is not used by any of them.
uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(MUL, word, sp, frame); }
uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(DIV, word, sp, frame); }
uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(REM, word, sp, frame); }
uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(MOD, word, sp, frame); }
uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(ADD, word, sp, frame); }
uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(SUB, word, sp, frame); }
uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(AND, word, sp, frame); }
uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(OR, word, sp, frame); }
uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(XOR, word, sp, frame); }
uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(SHL, word, sp, frame); }
uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return Binary(SHR, word, sp, frame); }
// Neg and not choose their path by UnaryByMode, because IsTyped covers only instructions with two
// operands.
uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return UnaryByMode(NEG, word, sp, frame); }
uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame) { return UnaryByMode(NOT, word, sp, frame); }
