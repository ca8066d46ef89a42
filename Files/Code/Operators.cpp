// Value operators and the comparison of compiled code. Number paths decide with one or
// two kind tests and never allocate; string paths allocate the joined text once.
#include "Files/Code/Operators.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstring>

// Does the arithmetic and comparison of script values whose kinds are known only at run time. The
// in-place operators hold the rules: each switches on the left operand's kind, converts the right
// to suit and overwrites the left. The value-producing forms wrap a plain number as a temporary
// value where needed and run the same rules on a copy of the left operand, so a change to an
// in-place operator changes them too. Operand pairs without a rule mostly end in
// Op_ReportBadOperands. ScriptValue_Compare stands apart from these: it changes neither operand
// and takes its epsilon as an argument rather than reading the global one below.
double g_MathEpsilon = 1e-05;

namespace {
// Signed overflow is undefined in C++, so these helpers compute in unsigned, where it wraps, and
// convert back: 2147483647 + 1 gives -2147483648.
int32_t WrapAdd32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapSub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t WrapMul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
int64_t WrapAdd64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t WrapSub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t WrapMul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

// A real is read straight from the value; only the other kinds pay for the conversion call.
double RightReal(const ScriptValue* right)
{
    return ScriptValue_Kind(right) == VALUE_REAL ? right->real : ScriptValue_ToReal(right);
}

// Writes the number and the kind only. It releases nothing and leaves the flags alone, so a caller
// whose value held a string must release it and clear the flags first.
void MakeReal(ScriptValue* value, double real)
{
    value->real = real;
    value->kind = VALUE_REAL;
}

void MakeInt64(ScriptValue* value, int64_t integer)
{
    value->i64 = integer;
    value->kind = VALUE_INT64;
}

// Sets all three fields, since a local value starts with none of them. A temporary made from a
// number holds no reference and needs no release.
ScriptValue Temporary(uint32_t kind)
{
    ScriptValue value;
    value.i64 = 0;
    value.flags = 0;
    value.kind = kind;
    return value;
}

// Also takes int32 operands, which a double holds exactly. The operand then counts as a real, so
// an int32 or int64 on the other side gives a real result.
ScriptValue RealTemporary(double real)
{
    ScriptValue value = Temporary(VALUE_REAL);
    value.real = real;
    return value;
}

// Keeps all 64 bits, where a double is exact only up to 2^53, and lets the operators follow their
// integer paths.
ScriptValue Int64Temporary(int64_t integer)
{
    ScriptValue value = Temporary(VALUE_INT64);
    value.i64 = integer;
    return value;
}

// Unlike the number temporaries, this one must be released by whoever asked for it.
ScriptValue StringTemporary(const char* text)
{
    ScriptValue value = Temporary(VALUE_STRING);
    ScriptValue_InitString(&value, text);
    return value;
}

// A left operand whose kind word is exactly that of a plain number.
bool IsPlainNumberWord(uint32_t kind)
{
    // Takes the whole kind word, not the result of ScriptValue_Kind, so a number that carries a
    // mark fails the test.
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

// A text the operators build must fit a counted string, as the string builtins'
// texts must; a longer one is reported, not made, and the left operand is kept.
bool FitsText(int64_t length, const char* refusal)
{
    // The length leaves out the terminator and may equal the limit. It is 64-bit so that a sum or
    // product of lengths is tested before it is narrowed for the allocation.
    if (length <= STRING_MAX_LENGTH) return true;
    Error_ReportWithCallStack(refusal, false);
    return false;
}

void JoinStrings(ScriptValue* left, const char* a, const char* b)
{
    // Two missing texts give a missing text, not an empty one. When only one is missing it counts
    // as empty, and the result is a copy of the other.
    if (!a && !b) {
        ScriptValue_AssignString(left, nullptr);
        return;
    }
    int64_t lengthA = a ? int64_t(std::strlen(a)) : 0;
    int64_t lengthB = b ? int64_t(std::strlen(b)) : 0;
    if (!FitsText(lengthA + lengthB, "operator + : result too long")) return;
    // The old text is read before the left lets it go: it may be the right operand too.
    auto* joined = static_cast<char*>(Memory_Alloc(uint32_t(lengthA + lengthB + 1), __FILE__, __LINE__, false));
    // The length tests also keep a null pointer away from memcpy, which does not allow one even
    // for zero bytes.
    if (lengthA) std::memcpy(joined, a, size_t(lengthA));
    if (lengthB) std::memcpy(joined + lengthA, b, size_t(lengthB));
    joined[lengthA + lengthB] = '\0';
    // The left operand takes over the buffer, so it is not freed here.
    ScriptValue_AdoptString(left, joined, int32_t(lengthA + lengthB));
}

// The count copies of the text, or an empty text.
void RepeatString(ScriptValue* left, int32_t count, const char* text)
{
    if (!text) text = "";
    int64_t length = int64_t(std::strlen(text));
    // A zero or negative count gives total 0 and so an empty text. For "ab" and 3 the length is 2
    // and the total 6, and the loop copies at 0, 2 and 4. An empty text also has total 0, so the
    // loop, whose step would then be 0, is never entered.
    int64_t total = count > 0 ? length * count : 0;
    if (!FitsText(total, "operator * : result too long")) return;
    auto* repeated = static_cast<char*>(Memory_Alloc(uint32_t(total + 1), __FILE__, __LINE__, false));
    for (int64_t at = 0; at < total; at += length) std::memcpy(repeated + at, text, size_t(length));
    repeated[total] = '\0';
    ScriptValue_AdoptString(left, repeated, int32_t(total));
}

using InPlace = ScriptValue* (*)(ScriptValue*, const ScriptValue*);

// out = left op right, through a temporary copy of the left operand.
ScriptValue* Produce(ScriptValue* out, const ScriptValue* left, const ScriptValue* right, InPlace op)
{
    // Since out is written last, it may be the same value as either operand. Its old content is
    // overwritten without a release, so it must not hold a reference that still counts.
    ScriptValue work;
    Op_CopyValue(&work, left);
    op(&work, right);
    *out = work; // the temporary's references move into out
    return out;
}
} // namespace

// ---- in place ----

ScriptValue* Op_AddValueToValue(ScriptValue* left, const ScriptValue* right)
{
    // The left kind picks the result kind. Reals and bools both keep their number in the real
    // field, so they share a path and the left keeps its kind word.
    switch (ScriptValue_Kind(left)) {
    case VALUE_REAL:
    case VALUE_BOOL: left->real += RightReal(right); break;
    case VALUE_STRING:
        if (ScriptValue_Kind(right) == VALUE_STRING)
            JoinStrings(left, ScriptValue_GetStringPtr(left), ScriptValue_GetStringPtr(right));
        else
            Error_Raise("unable to add a number to string");
        break;
    // An int32 left turns real only for a real right; any other right is converted to int32 and
    // the sum wraps. Multiplication differs, widening to int64 for an int64 right.
    case VALUE_INT32:
        if (ScriptValue_Kind(right) == VALUE_REAL) MakeReal(left, double(left->i32) + right->real);
        else left->i32 = WrapAdd32(left->i32, ScriptValue_ToInt32(right));
        break;
    case VALUE_INT64:
        if (ScriptValue_Kind(right) == VALUE_REAL) MakeReal(left, double(left->i64) + right->real);
        else left->i64 = WrapAdd64(left->i64, ScriptValue_ToInt64(right));
        break;
    default: Op_ReportBadOperands("+=", left, right); break;
    }
    return left;
}

// A string on the left is read as a number and the result is a real. Addition has no such
// conversion: there a string accepts only another string.
ScriptValue* Op_SubtractValueFromValue(ScriptValue* left, const ScriptValue* right)
{
    switch (ScriptValue_Kind(left)) {
    case VALUE_STRING: {
        // Both read before the text goes: the right operand may be the left itself.
        double number = ScriptValue_ToReal(left);
        double subtrahend = RightReal(right);
        // The release must come before MakeReal, which would overwrite the text reference, and the
        // flags are cleared because MakeReal does not touch them.
        ScriptValue_Release(left);
        left->flags = 0;
        MakeReal(left, number - subtrahend);
        break;
    }
    case VALUE_REAL:
    case VALUE_BOOL: left->real -= RightReal(right); break;
    case VALUE_INT32:
        if (ScriptValue_Kind(right) == VALUE_REAL) MakeReal(left, double(left->i32) - right->real);
        else left->i32 = WrapSub32(left->i32, ScriptValue_ToInt32(right));
        break;
    case VALUE_INT64:
        if (ScriptValue_Kind(right) == VALUE_REAL) MakeReal(left, double(left->i64) - right->real);
        else left->i64 = WrapSub64(left->i64, ScriptValue_ToInt64(right));
        break;
    default: Op_ReportBadOperands("-=", left, right); break;
    }
    return left;
}

ScriptValue* Op_MultiplyValueByValue(ScriptValue* left, const ScriptValue* right)
{
    // A number times a string repeats the string, so 3 * "ab" gives "ababab". Only this order
    // works: a string on the left falls through to the bad operand report.
    if (IsPlainNumberWord(left->kind) && ScriptValue_Kind(right) == VALUE_STRING) {
        // The count is taken out first because RepeatString replaces the left operand with the
        // text.
        int32_t count = ScriptValue_ToInt32(left);
        RepeatString(left, count, ScriptValue_GetStringPtr(right));
        return left;
    }
    uint32_t rightKind = ScriptValue_Kind(right);
    switch (ScriptValue_Kind(left)) {
    case VALUE_REAL:
    case VALUE_BOOL: left->real *= RightReal(right); break;
    case VALUE_INT32:
        // Two int32 stay int32 and wrap, so 65536 * 65536 gives 0, while an int64 right widens the
        // product to int64. Any other right kind, a bool included, makes the result real.
        if (rightKind == VALUE_INT64) MakeInt64(left, WrapMul64(left->i32, right->i64));
        else if (rightKind == VALUE_INT32) left->i32 = WrapMul32(left->i32, right->i32);
        else MakeReal(left, double(left->i32) * RightReal(right));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_INT64) left->i64 = WrapMul64(left->i64, right->i64);
        else if (rightKind == VALUE_INT32) left->i64 = WrapMul64(left->i64, right->i32);
        else MakeReal(left, double(left->i64) * RightReal(right));
        break;
    default: Op_ReportBadOperands("*=", left, right); break;
    }
    return left;
}

ScriptValue* Op_DivideValueByValue(ScriptValue* left, const ScriptValue* right)
{
    // Read once up front: when the right operand is the left itself, turning the left into a real
    // below would change its kind too.
    uint32_t rightKind = ScriptValue_Kind(right);
    switch (ScriptValue_Kind(left)) {
    case VALUE_STRING: {
        // Both read before the text goes: the right operand may be the left itself.
        double number = ScriptValue_ToReal(left);
        // A pointer is not converted to a number; the 0 is only a filler, as that case reports an
        // error instead of dividing.
        double divisor = rightKind == VALUE_PTR ? 0 : RightReal(right);
        ScriptValue_Release(left);
        left->flags = 0;
        // The left becomes its number before the kind test, so the bad operand report shows the
        // left as a real, not as the former text.
        MakeReal(left, number);
        if (rightKind == VALUE_PTR) Op_ReportBadOperands("/=", left, right);
        else left->real /= divisor;
        break;
    }
    case VALUE_REAL:
    case VALUE_BOOL:
        if (rightKind == VALUE_PTR) Op_ReportBadOperands("/=", left, right);
        else left->real /= RightReal(right);
        break;
    case VALUE_INT32:
        // Integer by integer stays integer: 7 / 2 gives 3, and a zero divisor gives 0 through the
        // helpers. With a real right, 7 / 2.0 gives 3.5, and a zero divisor follows floating-point
        // rules, giving an infinity or NaN.
        if (rightKind == VALUE_INT64) MakeInt64(left, Int64_Divide(left->i32, right->i64));
        else if (rightKind == VALUE_INT32) left->i32 = Int32_Divide(left->i32, right->i32);
        else MakeReal(left, double(left->i32) / RightReal(right));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_PTR) Op_ReportBadOperands("/=", left, right);
        else if (rightKind == VALUE_INT64) left->i64 = Int64_Divide(left->i64, right->i64);
        else if (rightKind == VALUE_INT32) left->i64 = Int64_Divide(left->i64, right->i32);
        else MakeReal(left, double(left->i64) / RightReal(right));
        break;
    default: Op_ReportBadOperands("/=", left, right); break;
    }
    return left;
}

// These decide by the whole kind word: a number with a ds_list or ds_map mark is bad.
ScriptValue* Op_AddIntToValue(ScriptValue* left, int32_t right)
{
    // An int32 right keeps the left's kind, so int32 5 plus 3 is still an int32.
    switch (left->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: left->real += right; break;
    case VALUE_STRING: Error_Raise("unable to add a number to string"); break;
    case VALUE_INT32: left->i32 = WrapAdd32(left->i32, right); break;
    case VALUE_INT64: left->i64 = WrapAdd64(left->i64, right); break;
    default: {
        // Built only so that the report has a value to print; the int32 is therefore shown as a
        // real.
        ScriptValue temporary = RealTemporary(right);
        Op_ReportBadOperands("+=", left, &temporary);
        break;
    }
    }
    return left;
}

ScriptValue* Op_AddNumberToValue(ScriptValue* left, double right)
{
    switch (left->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: left->real += right; break;
    case VALUE_STRING: Error_Raise("unable to add a number to string"); break;
    // A double right always turns an integer left into a real, even when the right is whole: int32
    // 1 plus 2.0 gives the real 3.
    case VALUE_INT32: MakeReal(left, double(left->i32) + right); break;
    case VALUE_INT64: MakeReal(left, double(left->i64) + right); break;
    default: {
        ScriptValue temporary = RealTemporary(right);
        Op_ReportBadOperands("+=", left, &temporary);
        break;
    }
    }
    return left;
}

ScriptValue* Op_AddInt64ToValue(ScriptValue* left, int64_t right)
{
    switch (left->kind) {
    case VALUE_REAL:
    // The int64 is rounded to a double here, so beyond 2^53 its low digits may be lost.
    case VALUE_BOOL: left->real += double(right); break;
    case VALUE_STRING: Error_Raise("unable to add a number to string"); break;
    // The left keeps its int32 kind, so only the low 32 bits of the right take part.
    case VALUE_INT32: left->i32 = WrapAdd32(left->i32, int32_t(right)); break;
    case VALUE_INT64: left->i64 = WrapAdd64(left->i64, right); break;
    default: {
        ScriptValue temporary = Int64Temporary(right);
        Op_ReportBadOperands("+=", left, &temporary);
        break;
    }
    }
    return left;
}

ScriptValue* Op_AddStringToValue(ScriptValue* left, const char* right)
{
    // Made whatever the left kind is, for the number path and the report, and released once after
    // the switch. Every case must therefore break rather than return.
    ScriptValue temporary = StringTemporary(right);
    switch (left->kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    // A number on the left does not join: the text goes through the general addition, which
    // converts it to the left's kind of number.
    case VALUE_INT64: Op_AddValueToValue(left, &temporary); break;
    case VALUE_STRING: JoinStrings(left, ScriptValue_GetStringPtr(left), right); break;
    default: Op_ReportBadOperands("+=", left, &temporary); break;
    }
    ScriptValue_Release(&temporary);
    return left;
}

// ---- value-producing ----

ScriptValue* Op_AddValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right)
{
    // Goes through Produce because the right operand may be the very value that out names.
    return Produce(out, left, right, Op_AddValueToValue);
}

ScriptValue* Op_AddValueInt(ScriptValue* out, const ScriptValue* left, int32_t right)
{
    // The left can be copied straight into out here, since the right is a plain number that
    // writing out cannot disturb.
    Op_CopyValue(out, left);
    return Op_AddIntToValue(out, right);
}

ScriptValue* Op_AddValueNumber(ScriptValue* out, const ScriptValue* left, double right)
{
    Op_CopyValue(out, left);
    return Op_AddNumberToValue(out, right);
}

ScriptValue* Op_AddValueFloat(ScriptValue* out, const ScriptValue* left, float right)
{
    return Op_AddValueNumber(out, left, double(right));
}

ScriptValue* Op_AddValueInt64(ScriptValue* out, const ScriptValue* left, int64_t right)
{
    Op_CopyValue(out, left);
    return Op_AddInt64ToValue(out, right);
}

ScriptValue* Op_AddIntValue(ScriptValue* out, int32_t left, const ScriptValue* right)
{
    // The left enters as a real, so the sum is a real even when the right is an integer: 2 plus
    // int32 3 gives the real 5.
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_AddValueToValue);
}

ScriptValue* Op_AddNumberValue(ScriptValue* out, double left, const ScriptValue* right)
{
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_AddValueToValue);
}

ScriptValue* Op_AddFloatValue(ScriptValue* out, float left, const ScriptValue* right)
{
    return Op_AddNumberValue(out, double(left), right);
}

ScriptValue* Op_SubtractValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right)
{
    return Produce(out, left, right, Op_SubtractValueFromValue);
}

ScriptValue* Op_SubtractValueInt(ScriptValue* out, const ScriptValue* left, int32_t right)
{
    // Unlike Op_AddValueInt, the int32 goes in as a real: int32 5 minus 3 gives the real 2, not an
    // int32.
    ScriptValue number = RealTemporary(right);
    return Produce(out, left, &number, Op_SubtractValueFromValue);
}

ScriptValue* Op_SubtractValueNumber(ScriptValue* out, const ScriptValue* left, double right)
{
    ScriptValue number = RealTemporary(right);
    return Produce(out, left, &number, Op_SubtractValueFromValue);
}

ScriptValue* Op_SubtractValueInt64(ScriptValue* out, const ScriptValue* left, int64_t right)
{
    // Kept as an int64 so that an int64 left is subtracted exactly and stays an int64.
    ScriptValue number = Int64Temporary(right);
    return Produce(out, left, &number, Op_SubtractValueFromValue);
}

ScriptValue* Op_SubtractIntValue(ScriptValue* out, int32_t left, const ScriptValue* right)
{
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_SubtractValueFromValue);
}

ScriptValue* Op_SubtractNumberValue(ScriptValue* out, double left, const ScriptValue* right)
{
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_SubtractValueFromValue);
}

ScriptValue* Op_MultiplyValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right)
{
    return Produce(out, left, right, Op_MultiplyValueByValue);
}

ScriptValue* Op_MultiplyValueInt(ScriptValue* out, const ScriptValue* left, int32_t right)
{
    // As a real, the right operand makes every product real: int32 6 times 7 gives the real 42. A
    // string left is reported, since a text repeats only when it stands on the right.
    ScriptValue number = RealTemporary(right);
    return Produce(out, left, &number, Op_MultiplyValueByValue);
}

ScriptValue* Op_MultiplyValueNumber(ScriptValue* out, const ScriptValue* left, double right)
{
    ScriptValue number = RealTemporary(right);
    return Produce(out, left, &number, Op_MultiplyValueByValue);
}

ScriptValue* Op_MultiplyIntValue(ScriptValue* out, int32_t left, const ScriptValue* right)
{
    // The real temporary passes the plain number test, so a string on the right is repeated here
    // as well.
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_MultiplyValueByValue);
}

ScriptValue* Op_MultiplyNumberValue(ScriptValue* out, double left, const ScriptValue* right)
{
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_MultiplyValueByValue);
}

ScriptValue* Op_MultiplyInt64Value(ScriptValue* out, int64_t left, const ScriptValue* right)
{
    // With an int64 left, an int32 or int64 right gives a wrapped int64 product instead of a
    // rounded real.
    ScriptValue number = Int64Temporary(left);
    return Produce(out, &number, right, Op_MultiplyValueByValue);
}

ScriptValue* Op_DivideValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right)
{
    return Produce(out, left, right, Op_DivideValueByValue);
}

ScriptValue* Op_DivideValueNumber(ScriptValue* out, const ScriptValue* left, double right)
{
    // A real divisor rules out integer division: int32 7 divided by 2 gives 3.5 here.
    ScriptValue number = RealTemporary(right);
    return Produce(out, left, &number, Op_DivideValueByValue);
}

ScriptValue* Op_DivideNumberValue(ScriptValue* out, double left, const ScriptValue* right)
{
    // The left is a real, so dividing by an integer zero follows floating-point rules instead of
    // giving 0.
    ScriptValue number = RealTemporary(left);
    return Produce(out, &number, right, Op_DivideValueByValue);
}

void Op_ReportBadOperands(const char* op, const ScriptValue* left, const ScriptValue* right)
{
    // Both operands are rendered to text first, and a builder left without text prints as empty.
    // The type numbers come from ScriptValue_Kind, so a marked number shows the same type as a
    // plain one.
    CStringBuilder leftText;
    CStringBuilder rightText;
    leftText.AppendValue(left);
    rightText.AppendValue(right);
    Error_Raise("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op ? op : "",
                leftText.text ? leftText.text : "", int(ScriptValue_Kind(left)), rightText.text ? rightText.text : "",
                int(ScriptValue_Kind(right)));
}

// ---- comparison ----

namespace {
// Both arguments must have one type, so callers cast an int32 to int64 before comparing it with
// one.
template <typename T> int32_t Sign(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

int32_t SignWithin(double d, double epsilon)
{
    // The bound is inclusive: a difference of exactly epsilon counts as equal.
    if (std::fabs(d) <= epsilon) return 0;
    return d < 0 ? -1 : 1; // a NaN difference counts as greater
}

// Holds for the two kinds that keep their number in the real field; the integer kinds are left out
// because reading that field would misread them.
bool IsNumberKind(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_BOOL; }

int32_t CompareTexts(const char* a, const char* b)
{
    bool emptyA = !a || !*a;
    bool emptyB = !b || !*b;
    // A missing text equals an empty one but never a non-empty one, on either side.
    if ((!a && !emptyB) || (!b && !emptyA)) return 1;
    // Null against "" gives 0, "" against "a" gives -1 and "a" against "" gives 1, while null
    // against "a" gives 1 in either order. All empty and null texts have returned by the end of
    // this line, so strcmp never sees a null.
    if (emptyA || emptyB) return emptyA && emptyB ? 0 : (emptyA ? -1 : 1);
    int result = std::strcmp(a, b); // strcmp compares as unsigned bytes
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Compares exactly, without the epsilon. realFirst tells which side the real stood on, so that the
// sign fits the caller's order: real 2 against "10" gives -1, and "10" against real 2 gives 1.
int32_t CompareRealText(double real, const char* text, bool ordering, bool realFirst)
{
    double number;
    if (!Text_ParseReal(text, &number)) {
        if (ordering) Error_Raise("unable to convert string \"%s\" to float", text ? text : "");
        // For == and != an unreadable text simply counts as unequal.
        return 1;
    }
    if (std::isinf(real) && std::isinf(number) && std::signbit(real) == std::signbit(number)) return 0;
    return realFirst ? Sign(real, number) : Sign(number, real);
}

// On false the out value must not be used; the callers then return 1, meaning unequal.
bool ReadInt64(const char* text, bool ordering, int64_t* out)
{
    if (Text_ParseInt64(text, out)) return true;
    if (ordering) Error_Raise("unable to convert string \"%s\" to int64", text ? text : "");
    return false;
}

// Gives 0 or 1 as an int32, so the caller can compare it with the bool's number cut to an int32.
bool ReadBool(const char* text, bool ordering, int32_t* out)
{
    bool truth;
    if (Text_ParseBool(text, &truth)) {
        *out = truth ? 1 : 0;
        return true;
    }
    if (ordering) Error_Raise("unable to convert string \"%s\" to bool", text ? text : "");
    return false;
}
} // namespace

int32_t ScriptValue_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon, bool ordering)
{
    uint32_t ka = ScriptValue_Kind(a);
    uint32_t kb = ScriptValue_Kind(b);

    // Settles real and bool in any mix before the switch, so the cases below need not handle those
    // pairs. With an epsilon of 1e-05, 0.000005 and 0 are equal.
    if (IsNumberKind(ka) && IsNumberKind(kb)) return Real_Compare(a->real, b->real, epsilon);
    // Integers are compared by value, never through a difference that could wrap.
    switch (ka) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (kb == VALUE_INT32 && ka == VALUE_REAL)
            return SignWithin(double(float(a->real) - float(b->i32)), epsilon);
        // Only a bool reaches this line, since the test above has taken the reals. It is compared
        // as an integer, without the epsilon.
        if (kb == VALUE_INT32) return Sign(Real_TruncInt32(a->real), b->i32);
        // The real loses its fraction and the epsilon plays no part, so 2.7 equals int64 2.
        // Against an int32 the fraction counts.
        if (kb == VALUE_INT64) return Sign(Real_TruncInt64(a->real), b->i64);
        if (kb == VALUE_STRING) {
            const char* text = ScriptValue_GetStringPtr(b);
            // A real reads the text as a number, while a bool reads it as a truth value.
            if (ka == VALUE_REAL) return CompareRealText(a->real, text, ordering, true);
            int32_t truth;
            if (!ReadBool(text, ordering, &truth)) return 1;
            return Sign(Real_TruncInt32(a->real), truth);
        }
        break;
    case VALUE_INT32:
        // Both sides are narrowed to float before the difference is taken, as in the mirrored case
        // above. A float holds whole numbers exactly only up to 2^24, so 16777217 becomes 16777216
        // before it is compared.
        if (kb == VALUE_REAL) return SignWithin(double(float(a->i32) - float(b->real)), epsilon);
        if (kb == VALUE_BOOL) return Sign(a->i32, Real_TruncInt32(b->real));
        if (kb == VALUE_INT32) return Sign(a->i32, b->i32);
        // The int32 is widened rather than the int64 cut, so no digits are lost.
        if (kb == VALUE_INT64) return Sign(int64_t(a->i32), b->i64);
        if (kb == VALUE_STRING) {
            int64_t number;
            if (!ReadInt64(ScriptValue_GetStringPtr(b), ordering, &number)) return 1;
            return Sign(a->i32, int32_t(number));
        }
        break;
    case VALUE_INT64:
        if (IsNumberKind(kb)) return Sign(a->i64, Real_TruncInt64(b->real));
        if (kb == VALUE_INT32) return Sign(a->i64, int64_t(b->i32));
        if (kb == VALUE_INT64) return Sign(a->i64, b->i64);
        if (kb == VALUE_STRING) {
            int64_t number;
            if (!ReadInt64(ScriptValue_GetStringPtr(b), ordering, &number)) return 1;
            return Sign(a->i64, number);
        }
        break;
    // Mirrors the cases with the string on the right; the arguments keep the order of a and b, so
    // the sign still speaks of a against b.
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(a);
        if (kb == VALUE_STRING) return CompareTexts(text, ScriptValue_GetStringPtr(b));
        if (kb == VALUE_REAL) return CompareRealText(b->real, text, ordering, false);
        if (kb == VALUE_INT32 || kb == VALUE_INT64) {
            int64_t number;
            if (!ReadInt64(text, ordering, &number)) return 1;
            if (kb == VALUE_INT32) return Sign(int32_t(number), b->i32);
            return Sign(number, b->i64);
        }
        if (kb == VALUE_BOOL) {
            int32_t truth;
            if (!ReadBool(text, ordering, &truth)) return 1;
            return Sign(truth, Real_TruncInt32(b->real));
        }
        break;
    }
    case VALUE_PTR:
        if (kb == VALUE_PTR) {
            if (a->ptr == b->ptr) return 0;
            // The addresses are compared as integers because < on unrelated pointers has no
            // specified result. The lower address counts as the greater value.
            return uintptr_t(a->ptr) < uintptr_t(b->ptr) ? 1 : -1;
        }
        break;
    case VALUE_ARRAY:
        // Arrays are compared by identity, not by content. Different arrays give 1 in either
        // order, so the sign carries no ordering, and two null arrays count as unequal.
        if (kb == VALUE_ARRAY) return a->arr && a->arr == b->arr ? 0 : 1;
        break;
    case VALUE_UNDEFINED:
        if (kb == VALUE_UNDEFINED) return 0;
        break;
    default: break;
    }
    // Pairs without a rule end here and are never equal. A real on the left gives -1 and any other
    // kind 1, so a real against undefined gives -1 and undefined against a real gives 1.
    return ka == VALUE_REAL ? -1 : 1;
}
