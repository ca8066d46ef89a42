// The game kit's out-of-line half: operators, variables off the fast path, builtin and
// script calls, with-blocks.
#include "game/kit/Kit.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Object/Instance.h"

#include <cmath>

namespace kit {

// One pair serves all running code, so whatever changes it has to put the old pair back:
// EventFrame, RunScriptEntry and WithBlock do. Either may be null, and then a variable read
// through it looks unset and a write does nothing.
CInstance* g_Self = nullptr;
CInstance* g_Other = nullptr;
Args g_Args;
// arg() hands out a reference to this value, so it has to outlive the scripts that read past their
// arguments.
const Value g_NoArgument;

namespace {
bool IsInteger(uint32_t kind) { return kind == VALUE_INT32 || kind == VALUE_INT64; }

// The instance a target names directly: -1 self, -2 other, -5 the global object.
bool DirectTarget(int32_t target, CInstance** instance)
{
    // True says that the target is settled, even if the instance found is null. False leaves the
    // target to the runtime's lookup, as for an object index, an instance id or -3 (all).
    switch (target) {
    case TARGET_SELF: *instance = g_Self; return true;
    case TARGET_OTHER: *instance = g_Other; return true;
    case TARGET_GLOBAL: *instance = g_pGlobal; return true;
    default: return false;
    }
}

// Copies element `index` of an array value into `out`, which is unset and stays so (after
// the runtime's errors) when there is no such element.
void CopyElement(ScriptValue* whole, int32_t index, ScriptValue* out)
{
    if (ScriptValue* element = Op_GetArrayElement(whole, index)) Op_CopyValue(out, element);
}

// The element is copied into a value of its own, so a caller may assign the result over the very
// value that held the array: the copy exists before the array is released.
Value ElementOf(ScriptValue* whole, int32_t index)
{
    Value out = Value::Unset();
    CopyElement(whole, index, out.Raw());
    return out;
}
} // namespace

// ---- values ----

Value& Value::operator=(Value&& other) noexcept
{
    // Moving a value onto itself would otherwise release its content and then clear it.
    if (this == &other) return *this;
    ScriptValue_Release(&raw_);
    raw_ = other.raw_;
    // Besides re-pointing an owned array, this leaves the source undefined, so its destructor does
    // not release the same content again.
    Adopt(&other.raw_);
    return *this;
}

Value Value::Take(ScriptValue* raw)
{
    // A new value is undefined and holds nothing, so its word can be overwritten without a
    // release.
    Value v;
    v.raw_ = *raw;
    v.Adopt(raw);
    return v;
}

// The destination must already hold a valid value, since it is released before it is overwritten.
void Value::MoveTo(ScriptValue* destination)
{
    ScriptValue_Release(destination);
    *destination = raw_;
    // An array records the address of the word that owns it. Without this step it would go on
    // naming this value, which is about to be cleared.
    if (ScriptValue_Kind(&raw_) == VALUE_ARRAY && raw_.arr && raw_.arr->owner == &raw_)
        raw_.arr->owner = destination;
    // Cleared, not released: the content now belongs to the destination.
    Clear(VALUE_UNDEFINED);
}

double Value::RealOther() const { return ScriptValue_ToReal(&raw_); }
// Reals come here too when they are NaN or outside the int32 range, because casting such a double
// to int32_t is undefined in C++.
int32_t Value::IntOther() const { return ScriptValue_ToInt32(&raw_); }
bool Value::BoolOther() const { return ScriptValue_ToBool(&raw_); }

// Two reals are worked out here: the result is the left operand's value word (its flags
// and marks, as the runtime's operators keep them) with the new real.
namespace {
bool BothReal(const Value& a, const Value& b) { return a.Kind() == VALUE_REAL && b.Kind() == VALUE_REAL; }
ScriptValue RealFrom(const Value& left, double real)
{
    ScriptValue out = *left.Raw();
    out.real = real;
    return out;
}
} // namespace

// With two reals just the number is replaced, so the flags and marks of the left word stay. Any
// other pairing is handed to the runtime, which works on the same word in place.
Value& Value::operator+=(const Value& right)
{
    if (BothReal(*this, right)) raw_.real += right.raw_.real;
    else Op_AddValueToValue(&raw_, right.Raw());
    return *this;
}
Value& Value::operator-=(const Value& right)
{
    if (BothReal(*this, right)) raw_.real -= right.raw_.real;
    else Op_SubtractValueFromValue(&raw_, right.Raw());
    return *this;
}
Value& Value::operator*=(const Value& right)
{
    if (BothReal(*this, right)) raw_.real *= right.raw_.real;
    else Op_MultiplyValueByValue(&raw_, right.Raw());
    return *this;
}
Value& Value::operator/=(const Value& right)
{
    if (BothReal(*this, right)) raw_.real /= right.raw_.real;
    else Op_DivideValueByValue(&raw_, right.Raw());
    return *this;
}
// The bitwise forms have no in-place path: a new value is produced and moved in, so the result's
// kind can differ from the old one.
Value& Value::operator&=(const Value& right) { return *this = *this & right; }
Value& Value::operator|=(const Value& right) { return *this = *this | right; }
Value& Value::operator^=(const Value& right) { return *this = *this ^ right; }

// The Ref points at this value's own storage and must not outlive it.
Ref Value::operator[](const Value& index) { return Ref::Element(this, Ref::FlatIndex(index)); }
Ref Value::operator()(const Value& row, const Value& column) { return Ref::Element(this, Ref::FlatIndex(row, column)); }

// The producing operators write into raw storage: a fresh undefined value is that. The
// other kinds go to the runtime's operator in a function of their own, so that the path
// of two reals keeps no frame.
namespace {
// The value is first built as a plain real, which owns nothing, so putting the left operand's word
// over it loses nothing.
Value RealLike(const Value& left, double real)
{
    const ScriptValue word = RealFrom(left, real);
    Value out(real);
    *out.Raw() = word;
    return out;
}

using ValueValueOp = ScriptValue* (*)(ScriptValue*, const ScriptValue*, const ScriptValue*);
using ValueNumberOp = ScriptValue* (*)(ScriptValue*, const ScriptValue*, double);
using NumberValueOp = ScriptValue* (*)(ScriptValue*, double, const ScriptValue*);

// The operator is a template argument, so each instance calls its runtime function directly and
// not through a pointer.
template <ValueValueOp Op>
[[gnu::noinline]] Value ByRuntime(const Value& a, const Value& b)
{
    Value out;
    Op(out.Raw(), a.Raw(), b.Raw());
    return out;
}
template <ValueNumberOp Op>
[[gnu::noinline]] Value ByRuntime(const Value& a, double b)
{
    Value out;
    Op(out.Raw(), a.Raw(), b);
    return out;
}
template <NumberValueOp Op>
[[gnu::noinline]] Value ByRuntime(double a, const Value& b)
{
    Value out;
    Op(out.Raw(), a, b.Raw());
    return out;
}
} // namespace

Value operator+(const Value& a, const Value& b)
{
    if (BothReal(a, b)) return RealLike(a, a.Raw()->real + b.Raw()->real);
    return ByRuntime<Op_AddValueValue>(a, b);
}
Value operator+(const Value& a, double b)
{
    // Adding a number decides by the whole kind word: a marked real is refused there.
    if (a.Raw()->kind == VALUE_REAL) return RealLike(a, a.Raw()->real + b);
    return ByRuntime<Op_AddValueNumber>(a, b);
}
// With a plain number on the left there are no flags or marks to carry over, so the result is a
// fresh real.
Value operator+(double a, const Value& b)
{
    if (b.Kind() == VALUE_REAL) return Value(a + b.Raw()->real);
    return ByRuntime<Op_AddNumberValue>(a, b);
}
Value operator-(const Value& a, const Value& b)
{
    if (BothReal(a, b)) return RealLike(a, a.Raw()->real - b.Raw()->real);
    return ByRuntime<Op_SubtractValueValue>(a, b);
}
// The test here is on Kind(), not on the whole kind word as in adding a number, so a marked real
// is worked out here.
Value operator-(const Value& a, double b)
{
    if (a.Kind() == VALUE_REAL) return RealLike(a, a.Raw()->real - b);
    return ByRuntime<Op_SubtractValueNumber>(a, b);
}
Value operator-(double a, const Value& b)
{
    if (b.Kind() == VALUE_REAL) return Value(a - b.Raw()->real);
    return ByRuntime<Op_SubtractNumberValue>(a, b);
}
Value operator*(const Value& a, const Value& b)
{
    if (BothReal(a, b)) return RealLike(a, a.Raw()->real * b.Raw()->real);
    return ByRuntime<Op_MultiplyValueValue>(a, b);
}
Value operator*(const Value& a, double b)
{
    if (a.Kind() == VALUE_REAL) return RealLike(a, a.Raw()->real * b);
    return ByRuntime<Op_MultiplyValueNumber>(a, b);
}
Value operator*(double a, const Value& b)
{
    if (b.Kind() == VALUE_REAL) return Value(a * b.Raw()->real);
    return ByRuntime<Op_MultiplyNumberValue>(a, b);
}
// Two reals divide as doubles do: 1 / 0 gives infinity without an error, unlike % and div, which
// raise.
Value operator/(const Value& a, const Value& b)
{
    if (BothReal(a, b)) return RealLike(a, a.Raw()->real / b.Raw()->real);
    return ByRuntime<Op_DivideValueValue>(a, b);
}
Value operator/(const Value& a, double b)
{
    if (a.Kind() == VALUE_REAL) return RealLike(a, a.Raw()->real / b);
    return ByRuntime<Op_DivideValueNumber>(a, b);
}
Value operator/(double a, const Value& b)
{
    if (b.Kind() == VALUE_REAL) return Value(a / b.Raw()->real);
    return ByRuntime<Op_DivideNumberValue>(a, b);
}

Value operator%(const Value& a, const Value& b)
{
    // Two integers are divided as 64-bit integers, since a double cannot hold all of them exactly
    // beyond 2^53. An integer paired with a real takes the path below.
    if (IsInteger(a.Kind()) && IsInteger(b.Kind())) {
        int64_t divisor = ScriptValue_ToInt64(b.Raw());
        if (divisor == 0) {
            Error_Raise("DoMod :: Divide by zero");
            return Value(0);
        }
        // The remainder is computed as an integer but stored as a real, as Value's constructor
        // does with any C++ number.
        return Value(Int64_Remainder(ScriptValue_ToInt64(a.Raw()), divisor));
    }
    double divisor = b.Real();
    // The real path refuses a divisor close to zero as well: 5 % 1e-11 raises, while the integer
    // path tests for exactly 0.
    if (std::fabs(divisor) < 1e-10) {
        Error_Raise("DoMod :: Divide by zero");
        return Value(0);
    }
    return Value(std::fmod(a.Real(), divisor));
}

// Both operands are cut before the division and the quotient after it: 7.9 div 2.9 is 7 / 2 = 3.5,
// hence 3, where dividing first would give 2.
Value div(const Value& a, const Value& b)
{
    // A divisor between -1 and 1 is cut to 0 and raises, so div by 0.5 is an error.
    double divisor = std::trunc(b.Real());
    if (divisor == 0) {
        Error_Raise("DoRem :: Divide by zero");
        return Value(0);
    }
    return Value(std::trunc(std::trunc(a.Real()) / divisor));
}

// ---- bitwise operators ----

namespace {
// The kind an operand asks of the result; ByWidth settles it for a pair.
enum class Width { Real, Int32, Int64 };

// A bitwise operand: its integer and the width its kind gives the result. A text is read
// as a number, as the language's bitwise instructions read it; `place` names the operand
// in the messages (":1:" the right one, ":2:" the left one).
struct Bits {
    int64_t value;
    Width width;
};
// Raises for a kind that has no integer, with a message such as "DoAnd :1: undefined value".
// Should the raise return, the operand counts as a real 0.
Bits BitsOf(const Value& v, const char* label, const char* place)
{
    switch (v.Kind()) {
    case VALUE_INT32: return {v.Raw()->i32, Width::Int32};
    case VALUE_INT64: return {v.Raw()->i64, Width::Int64};
    case VALUE_REAL:
    case VALUE_BOOL: return {Real_TruncInt64(v.Raw()->real), Width::Real};
    case VALUE_STRING: return {Real_TruncInt64(v.Real()), Width::Real};
    default: break;
    }
    const uint32_t kind = v.Kind();
    Error_Raise("%s %s %s", label, place,
                kind == VALUE_ARRAY       ? "illegal array use"
                : kind == VALUE_PTR       ? "illegal pointer use"
                : kind == VALUE_UNDEFINED ? "undefined value"
                                          : "Malformed variable");
    return {0, Width::Real};
}

// Expects Int32 or Int64: callers turn a Real width into a real themselves, and here it would be
// stored as an int64.
Value IntegerValue(int64_t value, Width width)
{
    Value out;
    ScriptValue* raw = out.Raw();
    if (width == Width::Int32) {
        // The int32 fills just part of the value word, so the whole word is zeroed first to leave
        // no stale bytes.
        raw->i64 = 0;
        // Going through unsigned keeps the low 32 bits: 4294967301 (2^32 + 5) becomes 5.
        raw->i32 = int32_t(uint32_t(uint64_t(value)));
        raw->kind = VALUE_INT32;
    } else {
        raw->i64 = value;
        raw->kind = VALUE_INT64;
    }
    return out;
}

// The result of two operands' integer value: a real when either is one, an int32 for
// two int32s, an int64 otherwise.
Value ByWidth(Bits a, Bits b, int64_t value)
{
    // An int32 with a real gives a real, and an int32 with an int64 gives an int64. As a real, a
    // result beyond 2^53 may be rounded.
    if (a.width == Width::Real || b.width == Width::Real) return Value(double(value));
    return IntegerValue(value, a.width == Width::Int32 && b.width == Width::Int32 ? Width::Int32 : Width::Int64);
}

Value Shift(const Value& left, const Value& right, bool toTheLeft)
{
    // The left shift words its right operand's messages with "::".
    const Bits r = toTheLeft ? BitsOf(right, "DoShl", "::") : BitsOf(right, "DoShr", ":1:");
    // Read after the right operand, so when both are refused the right one's error comes first.
    const Bits l = BitsOf(left, toTheLeft ? "DoShl" : "DoShr", ":2:");
    // The 32-bit case. The count wraps at 32, so 1 << 33 shifts by 1 and gives 2. A real or text
    // count keeps the 32-bit arithmetic but makes the result a real.
    if (l.width == Width::Int32 && r.width != Width::Int64) {
        const int32_t n = int32_t(r.value) & 31;
        const int32_t v = int32_t(l.value);
        // The left shift runs on unsigned bits, so 1 << 31 wraps to -2147483648 without signed
        // overflow. The right shift keeps the sign: -8 >> 1 is -4.
        const int32_t shifted = toTheLeft ? int32_t(uint32_t(v) << n) : v >> n;
        return r.width == Width::Int32 ? IntegerValue(shifted, Width::Int32) : Value(double(shifted));
    }
    // Counts of 64 to 255 shift everything out, while 256 wraps to 0 and changes nothing. A count
    // of -1 reads as 255. C++ leaves a 64-bit shift by 64 or more undefined, so those results are
    // spelled out below: 0, or -1 for a negative value shifted right.
    const uint32_t n = uint32_t(r.value) & 0xFF;
    int64_t v = l.value;
    if (toTheLeft) v = n >= 64 ? 0 : int64_t(uint64_t(v) << n);
    else v = n >= 64 ? (v < 0 ? -1 : 0) : v >> n;
    return ByWidth(l, r, v);
}
} // namespace

Value operator&(const Value& a, const Value& b)
{
    // Declarators are evaluated in the order written, so the right operand's error is raised
    // before the left one's. The | and ^ operators keep the same order.
    const Bits r = BitsOf(b, "DoAnd", ":1:"), l = BitsOf(a, "DoAnd", ":2:");
    return ByWidth(l, r, l.value & r.value);
}
Value operator|(const Value& a, const Value& b)
{
    const Bits r = BitsOf(b, "DoOr", ":1:"), l = BitsOf(a, "DoOr", ":2:");
    return ByWidth(l, r, l.value | r.value);
}
Value operator^(const Value& a, const Value& b)
{
    const Bits r = BitsOf(b, "DoXor", ":1:"), l = BitsOf(a, "DoXor", ":2:");
    return ByWidth(l, r, l.value ^ r.value);
}
Value operator<<(const Value& a, const Value& b) { return Shift(a, b, true); }
Value operator>>(const Value& a, const Value& b) { return Shift(a, b, false); }
// A real is cut first and stays a real: ~5.7 is ~5, that is -6. Integers keep their width.
Value operator~(const Value& a)
{
    const Bits bits = BitsOf(a, "DoNot", "::");
    return bits.width == Width::Real ? Value(double(~bits.value)) : IntegerValue(~bits.value, bits.width);
}

Value operator-(const Value& a)
{
    switch (a.Kind()) {
    // Widened before negating, since the negative of the lowest int32 does not fit in 32 bits. The
    // result is a real, as it is for the other kinds.
    case VALUE_INT32: return Value(-int64_t(a.Raw()->i32));
    // Converted to double before negating, because the lowest int64 has no positive counterpart in
    // 64 bits.
    case VALUE_INT64: return Value(-double(a.Raw()->i64));
    default: return Value(-a.Real());
    }
}

int32_t CompareOther(const Value& a, const Value& b, bool ordering)
{
    return ScriptValue_Compare(a.Raw(), b.Raw(), g_MathEpsilon, ordering);
}
// The number is wrapped in a temporary value that lives until the comparison is done, so all mixed
// comparisons end in the one runtime call above.
int32_t CompareOther(const Value& a, double b, bool ordering) { return CompareOther(a, Value(b), ordering); }
int32_t CompareOther(double a, const Value& b, bool ordering) { return CompareOther(Value(a), b, ordering); }

Value NewArray()
{
    Value v;
    ScriptValue* raw = v.Raw();
    raw->kind = VALUE_ARRAY;
    // The array is created with the address of this word. If returning v moves it, Adopt re-points
    // an array that the word owns.
    raw->arr = CountedArray_New(raw);
    return v;
}

// ---- variables ----

int32_t Ref::FlatIndex(const Value& index) { return index.Int(); }

// Row and column fold into one index: a(2, 5) is 2 * ARRAY_INDEX_STRIDE + 5, and a(0, i) is the
// same element as a[i].
int32_t Ref::FlatIndex(const Value& row, const Value& column)
{
    // The runtime's flat index wraps as its 32-bit arithmetic does.
    return int32_t(uint32_t(row.Int()) * uint32_t(ARRAY_INDEX_STRIDE) + uint32_t(column.Int()));
}

// Self and other are looked up at the time of the access, not when the Ref is made, so a Ref used
// inside a with-block follows the current turn's instances. True can come with a null instance,
// which callers must test.
bool Ref::Direct(CInstance** instance) const
{
    if (place_ != Place::Target) {
        *instance = PlaceInstance();
        return true;
    }
    return DirectTarget(target_, instance);
}

Value Ref::GetSlow() const
{
    // Every path returns `out`, so that the read lands in the caller's value.
    Value out = Value::Unset();
    // This has to come first: a Ref to an element of a local value has no entry, so entry_->id
    // below would read through null.
    if (local_) {
        CopyElement(local_, index_, out.Raw());
        return out;
    }
    const int32_t id = entry_->id;
    CInstance* instance = nullptr;
    if (Direct(&instance)) {
        // Without an instance the read gives an unset value and raises nothing here.
        if (!instance) return out;
        // Built-in arrays (alarm[n]) read their element themselves.
        if (id < VARIABLE_BUILTIN_LIMIT || index_ == ARRAY_NO_INDEX) {
            Variable_GetByIndex(instance, id, index_, out.Raw());
            return out;
        }
        // The element is read where it lies, without a copy of the whole array.
        if (ScriptValue* slot = Variable_FindNamedSlot(instance, entry_)) CopyElement(slot, index_, out.Raw());
        else out = ElementOf(out.Raw(), index_);
        return out;
    }
    if (id < VARIABLE_BUILTIN_LIMIT) {
        Variable_GetFromTargetOrError(target_, id, index_, out.Raw());
        return out;
    }
    // A variable of the game's own reads as undefined when no instance has it.
    if (!Variable_GetSlotFromTarget(target_, id - VARIABLE_SLOT_BASE, ARRAY_NO_INDEX, out.Raw())) out = Value();
    else if (index_ != ARRAY_NO_INDEX) out = ElementOf(out.Raw(), index_);
    return out;
}

// Takes the cases in the same order as GetSlow: a local element, a directly named instance, then
// the instances that the runtime finds for the target.
void Ref::SetSlow(const Value& value) const
{
    if (local_) {
        ScriptValue_SetIndexed(local_, value.Raw(), index_);
        return;
    }
    const int32_t id = entry_->id;
    CInstance* instance = nullptr;
    if (Direct(&instance)) {
        // A null instance drops the write silently.
        if (instance) Variable_SetNamed(instance, entry_, index_, value.Raw());
    } else if (id < VARIABLE_BUILTIN_LIMIT) {
        Variable_SetOnTargetOrError(target_, id, index_, value.Raw());
    } else {
        // Nothing to write to is no error for a variable of the game's own.
        Variable_SetSlotOnTarget(target_, id - VARIABLE_SLOT_BASE, index_, value.Raw());
    }
}

// The target is turned into an integer here, once; changing the variable it came from later does
// not redirect the Ref.
Ref TargetVar::operator()(const Value& target) const { return Ref(entry_, Place::Target, target.Int()); }

// The constness is cast away because fetching an element may record the slot as the owner of an
// array that nobody owns yet.
Value ValueInPlace::Element(int32_t index) const { return ElementOf(const_cast<ScriptValue*>(at_), index); }

// ---- builtins and scripts ----

ScriptValue* RunScriptEntry(ScriptFunction script, CInstance* self, CInstance* other, ScriptValue* result,
                            int32_t argc, ScriptValue** args)
{
    ScriptValue_SetReal(result, 0.0);
    // Saved here and put back at the end, so the caller's self and other survive whatever the
    // script runs.
    CInstance* savedSelf = g_Self;
    CInstance* savedOther = g_Other;
    g_Self = self;
    g_Other = other;
    if (argc < 0) argc = 0;
    constexpr int32_t kInline = 16;
    // Up to 16 arguments live on the stack; a 17th moves them all to the heap. Slots that are not
    // filled stay undefined and cost nothing to release.
    Value inlineValues[kInline];
    Value* values = argc <= kInline ? inlineValues : new Value[size_t(argc)];
    // Taking an argument leaves the runtime's own word undefined, so the content is released once,
    // with these values.
    for (int32_t i = 0; i < argc; i++) values[i] = Value::Take(args[i]);
    // The script's value is moved out before the arguments are destroyed; MoveTo releases the 0
    // set above.
    script(Args{values, argc}).MoveTo(result);
    if (values != inlineValues) delete[] values;
    g_Self = savedSelf;
    g_Other = savedOther;
    return result;
}

void PlaceholderEvent(CInstance*, CInstance*) {}

// ---- with-blocks and instance lists ----

WithBlock::WithBlock(const Value& target) : self_(g_Self), other_(g_Other)
{
    // The iterator works on the members, so g_Self and g_Other stay as they are until Next()
    // begins a turn. The target is therefore still resolved against the caller's pair.
    count_ = WithIterator_Begin(&it_, &self_, &other_, target.Int());
}

WithBlock::~WithBlock()
{
    // The members hold the last turn's instances by now. The caller's pair comes back through this
    // call, so it must run before the two assignments. As a destructor it also covers a body left
    // by break or return.
    WithIterator_End(&it_, &self_, &other_);
    g_Self = self_;
    g_Other = other_;
}

bool WithBlock::Next()
{
    if (count_ <= 0) return false;
    // Begin already stands on the first instance, so the first call must not advance, or that
    // instance would be skipped.
    if (started_ && !WithIterator_Next(&it_, &self_)) return false;
    started_ = true;
    g_Self = self_;
    g_Other = other_;
    return true;
}

// Unlike a with-block, this gives the iterator local copies of self and other, so the loop body
// keeps running as the caller's instance. With no instance found, current_ stays null and the loop
// ends at once.
InstancesOf::InstancesOf(const Value& target)
{
    CInstance* self = g_Self;
    CInstance* other = g_Other;
    if (WithIterator_Begin(&it_, &self, &other, target.Int()) > 0) current_ = self;
}

InstancesOf::~InstancesOf()
{
    // The iterator's end call needs two words to write to; what it leaves there is dropped, since
    // the globals were not changed.
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    WithIterator_End(&it_, &self, &other);
}

void InstancesOf::Advance()
{
    CInstance* next = nullptr;
    // Null is the end mark that the iterator's != tests.
    current_ = WithIterator_Next(&it_, &next) ? next : nullptr;
}

// Gives the instance's id, not its pointer, so the result can serve directly as a target.
Value InstancesOf::Iterator::operator*() const { return Value(list_->current_->m_id); }

} // namespace kit
