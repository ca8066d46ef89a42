// The game kit: what the compiled game's functions are written with. Script values with
// the runtime's operators, comparison tolerance and truth test; variables by id on self,
// other, global and targets; builtins by index; scripts as plain calls; stack-trace
// frames; with-blocks and iteration over a target's instances.
#pragma once

#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Code/Operators.h"
#include "Files/Code/Value.h"
#include "Files/Code/With.h"
#include "Files/Debug/Error.h"
#include "Files/Variable/Variable.h"

#include <cstdint>
#include <type_traits>

class CInstance;

namespace kit {

class Ref;

// One script value that releases what it holds.
class Value {
public:
    Value() { Clear(VALUE_UNDEFINED); }
    // Every number of the game is a real; true is 1 and false 0.
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    Value(T number)
    {
        raw_.real = static_cast<double>(number);
        raw_.flags = 0;
        raw_.kind = VALUE_REAL;
    }
    Value(const char* text)
    {
        raw_.flags = 0;
        ScriptValue_InitString(&raw_, text);
    }
    Value(const Value& other) { Op_CopyValue(&raw_, &other.raw_); }
    Value(Value&& other) noexcept : raw_(other.raw_) { Adopt(&other.raw_); }
    Value& operator=(const Value& other)
    {
        Op_AssignValue(&raw_, &other.raw_);
        return *this;
    }
    Value& operator=(Value&& other) noexcept;
    ~Value() { ScriptValue_Release(&raw_); }

    // Takes over what `raw` holds; `raw` is left undefined.
    static Value Take(ScriptValue* raw);
    // Moves what the value holds into `destination` (released first); this is left undefined.
    void MoveTo(ScriptValue* destination);
    // The value of a variable that was never assigned.
    static Value Unset()
    {
        Value v;
        v.raw_.kind = VALUE_UNSET;
        return v;
    }

    ScriptValue* Raw() { return &raw_; }
    const ScriptValue* Raw() const { return &raw_; }
    uint32_t Kind() const { return ScriptValue_Kind(&raw_); }

    // The runtime's conversions, raising its errors for kinds that do not convert; a real
    // is answered here.
    double Real() const { return Kind() == VALUE_REAL ? raw_.real : RealOther(); }
    int32_t Int() const
    {
        if (Kind() == VALUE_REAL && raw_.real > -2147483649.0 && raw_.real < 2147483648.0) return int32_t(raw_.real);
        return IntOther();
    }
    // The truth test: a real above 0.5.
    explicit operator bool() const { return Kind() == VALUE_REAL ? raw_.real > 0.5 : BoolOther(); }

    Value& operator+=(const Value& right);
    Value& operator-=(const Value& right);
    Value& operator*=(const Value& right);
    Value& operator/=(const Value& right);
    Value& operator&=(const Value& right);
    Value& operator|=(const Value& right);
    Value& operator^=(const Value& right);

    // Elements of an array value: a[i], and a(i, j) for element j of row i.
    Ref operator[](const Value& index);
    Ref operator()(const Value& row, const Value& column);

private:
    double RealOther() const;
    int32_t IntOther() const;
    bool BoolOther() const;
    void Clear(uint32_t kind)
    {
        raw_.i64 = 0;
        raw_.flags = 0;
        raw_.kind = kind;
    }
    // raw_ has just taken `from`'s bytes: an array that `from` owned is now owned here.
    // Every move of a value does this, so it stays inline.
    void Adopt(ScriptValue* from)
    {
        if (ScriptValue_Kind(&raw_) == VALUE_ARRAY && raw_.arr && raw_.arr->owner == from) raw_.arr->owner = &raw_;
        from->i64 = 0;
        from->flags = 0;
        from->kind = VALUE_UNDEFINED;
    }

    ScriptValue raw_;
};

Value operator+(const Value& a, const Value& b);
Value operator+(const Value& a, double b);
Value operator+(double a, const Value& b);
Value operator-(const Value& a, const Value& b);
Value operator-(const Value& a, double b);
Value operator-(double a, const Value& b);
Value operator*(const Value& a, const Value& b);
Value operator*(const Value& a, double b);
Value operator*(double a, const Value& b);
Value operator/(const Value& a, const Value& b);
Value operator/(const Value& a, double b);
Value operator/(double a, const Value& b);
// Remainder with the sign of the dividend; a divisor within 1e-10 of 0 raises.
Value operator%(const Value& a, const Value& b);
Value operator-(const Value& a);
// The quotient cut toward zero.
Value div(const Value& a, const Value& b);

// Bitwise operators on 64-bit integers: a real is cut toward zero first, and the result is
// a real when either operand is one (int32 for two int32s, int64 otherwise). A shift
// counts modulo 32 for an int32 shifted by a non-int64 count, else by its low 8 bits.
Value operator&(const Value& a, const Value& b);
Value operator|(const Value& a, const Value& b);
Value operator^(const Value& a, const Value& b);
Value operator<<(const Value& a, const Value& b);
Value operator>>(const Value& a, const Value& b);
Value operator~(const Value& a);

// Comparisons with the runtime's tolerance (math_set_epsilon): reals that differ by no
// more than it are equal, and ordering looks beyond it. Never the raw == of reals.
// The other kinds are compared out of line, a number as a value of its own, so that the
// test of two reals stays small enough to sit where it is used.
int32_t CompareOther(const Value& a, const Value& b, bool ordering);
int32_t CompareOther(const Value& a, double b, bool ordering);
int32_t CompareOther(double a, const Value& b, bool ordering);
inline int32_t Compare(const Value& a, const Value& b, bool ordering)
{
    if (a.Kind() != VALUE_REAL || b.Kind() != VALUE_REAL) return CompareOther(a, b, ordering);
    return Real_Compare(a.Raw()->real, b.Raw()->real, g_MathEpsilon);
}
inline int32_t Compare(const Value& a, double b, bool ordering)
{
    if (a.Kind() != VALUE_REAL) return CompareOther(a, b, ordering);
    return Real_Compare(a.Raw()->real, b, g_MathEpsilon);
}
inline int32_t Compare(double a, const Value& b, bool ordering)
{
    if (b.Kind() != VALUE_REAL) return CompareOther(a, b, ordering);
    return Real_Compare(a, b.Raw()->real, g_MathEpsilon);
}
inline bool operator==(const Value& a, const Value& b) { return Compare(a, b, false) == 0; }
inline bool operator!=(const Value& a, const Value& b) { return Compare(a, b, false) != 0; }
inline bool operator<(const Value& a, const Value& b) { return Compare(a, b, true) < 0; }
inline bool operator<=(const Value& a, const Value& b) { return Compare(a, b, true) <= 0; }
inline bool operator>(const Value& a, const Value& b) { return Compare(a, b, true) > 0; }
inline bool operator>=(const Value& a, const Value& b) { return Compare(a, b, true) >= 0; }
inline bool operator==(const Value& a, double b) { return Compare(a, b, false) == 0; }
inline bool operator!=(const Value& a, double b) { return Compare(a, b, false) != 0; }
inline bool operator<(const Value& a, double b) { return Compare(a, b, true) < 0; }
inline bool operator<=(const Value& a, double b) { return Compare(a, b, true) <= 0; }
inline bool operator>(const Value& a, double b) { return Compare(a, b, true) > 0; }
inline bool operator>=(const Value& a, double b) { return Compare(a, b, true) >= 0; }
inline bool operator==(double a, const Value& b) { return Compare(a, b, false) == 0; }
inline bool operator!=(double a, const Value& b) { return Compare(a, b, false) != 0; }
inline bool operator<(double a, const Value& b) { return Compare(a, b, true) < 0; }
inline bool operator<=(double a, const Value& b) { return Compare(a, b, true) <= 0; }
inline bool operator>(double a, const Value& b) { return Compare(a, b, true) > 0; }
inline bool operator>=(double a, const Value& b) { return Compare(a, b, true) >= 0; }

// A new array with no rows (the literal []).
Value NewArray();

// ---- where the running code is ----

// The arguments of the running script.
struct Args {
    Value* items = nullptr;
    int32_t count = 0;
};

// self and other of the running code, and the running script's arguments. Events set
// them from the runtime's call, with-blocks for each turn; scripts keep their caller's.
extern CInstance* g_Self;
extern CInstance* g_Other;
extern Args g_Args;

// argumentN of the running script; undefined past the arguments it was given.
extern const Value g_NoArgument;
inline const Value& arg(int32_t n) { return n >= 0 && n < g_Args.count ? g_Args.items[n] : g_NoArgument; }
inline int32_t arg_count() { return g_Args.count; }

// On every compiled event: its stack-trace frame and its self and other.
class EventFrame {
public:
    EventFrame(const char* name, CInstance* self, CInstance* other)
        : trace_(name), self_(g_Self), other_(g_Other), args_(g_Args)
    {
        trace_.line = -1;
        g_Self = self;
        g_Other = other;
        g_Args = Args{};
    }
    ~EventFrame()
    {
        g_Self = self_;
        g_Other = other_;
        g_Args = args_;
    }
    EventFrame(const EventFrame&) = delete;
    EventFrame& operator=(const EventFrame&) = delete;

private:
    StackTraceFrame trace_;
    CInstance* self_;
    CInstance* other_;
    Args args_;
};

// On every compiled script: its stack-trace frame and its arguments.
class ScriptFrame {
public:
    ScriptFrame(const char* name, Args args) : trace_(name), args_(g_Args)
    {
        trace_.line = -1;
        g_Args = args;
    }
    ~ScriptFrame() { g_Args = args_; }
    ScriptFrame(const ScriptFrame&) = delete;
    ScriptFrame& operator=(const ScriptFrame&) = delete;

private:
    StackTraceFrame trace_;
    Args args_;
};

// ---- variables ----

enum class Place : uint8_t { Self, Other, Global, Target };

// The instance self, other or global names now; null for a target.
inline CInstance* InstanceAt(Place place)
{
    switch (place) {
    case Place::Self: return g_Self;
    case Place::Other: return g_Other;
    case Place::Global: return g_pGlobal;
    case Place::Target: break;
    }
    return nullptr;
}

// A variable (or one element of it) where it lives: on self, on other, on the global
// object, or on the instances a target names (an object index, an instance id, or -1
// self, -2 other, -3 all). Reads and writes go through the runtime by the variable's id.
class Ref {
public:
    constexpr Ref(const CompiledVariableName* entry, Place place, int32_t target = 0,
                  int32_t index = ARRAY_NO_INDEX, ScriptValue* local = nullptr)
        : entry_(entry), local_(local), target_(target), index_(index), place_(place)
    {
    }
    constexpr Ref(const Ref&) = default;
    // An element of a local value.
    static Ref Element(Value* owner, int32_t index) { return Ref(nullptr, Place::Self, 0, index, owner->Raw()); }

    // Both branches build the caller's value in place: one named result on the fast
    // path, so that the read lands where the caller wants it without a move.
    Value Get() const { return index_ != ARRAY_NO_INDEX || place_ == Place::Target || local_ ? GetSlow() : GetPlain(); }
    void Set(const Value& value) const
    {
        if (index_ != ARRAY_NO_INDEX || place_ == Place::Target || local_) return SetSlow(value);
        SetWhole(PlaceInstance(), entry_, value);
    }

    operator Value() const { return Get(); }
    explicit operator bool() const { return bool(Get()); }

    const Ref& operator=(const Value& value) const
    {
        Set(value);
        return *this;
    }
    const Ref& operator=(const Ref& other) const
    {
        Set(other.Get());
        return *this;
    }
    const Ref& operator+=(const Value& right) const { return Update(&Value::operator+=, right); }
    const Ref& operator-=(const Value& right) const { return Update(&Value::operator-=, right); }
    const Ref& operator*=(const Value& right) const { return Update(&Value::operator*=, right); }
    const Ref& operator/=(const Value& right) const { return Update(&Value::operator/=, right); }
    const Ref& operator&=(const Value& right) const { return Update(&Value::operator&=, right); }
    const Ref& operator|=(const Value& right) const { return Update(&Value::operator|=, right); }
    const Ref& operator^=(const Value& right) const { return Update(&Value::operator^=, right); }
    const Ref& operator++() const { return *this += 1; }
    const Ref& operator--() const { return *this -= 1; }

    // a[i], and a(i, j) for element j of row i: writing one makes the variable an array.
    Ref operator[](const Value& index) const { return WithIndex(FlatIndex(index)); }
    Ref operator()(const Value& row, const Value& column) const { return WithIndex(FlatIndex(row, column)); }

    static int32_t FlatIndex(const Value& index);
    static int32_t FlatIndex(const Value& row, const Value& column);

private:
    CInstance* PlaceInstance() const { return InstanceAt(place_); }
    // The one instance a place names directly (self, other, global, or a target of -1,
    // -2 or -5), possibly null; false for targets that name instances by object or id.
    bool Direct(CInstance** instance) const;
    Ref WithIndex(int32_t index) const { return Ref(entry_, place_, target_, index, local_); }
    const Ref& Update(Value& (Value::*op)(const Value&), const Value& right) const
    {
        Value v = Get();
        (v.*op)(right);
        Set(v);
        return *this;
    }
    Value GetPlain() const { return Whole(PlaceInstance(), entry_); }
    Value GetSlow() const;
    void SetSlow(const Value& value) const;

protected:
    // The whole variable on `instance`; unset when there is no instance.
    [[gnu::always_inline]] static Value Whole(CInstance* instance, const CompiledVariableName* entry)
    {
        Value out = Value::Unset();
        if (instance) Variable_ReadNamed(instance, entry, out.Raw());
        return out;
    }
    // A write of the whole variable on `instance`; none when there is no instance.
    static void SetWhole(CInstance* instance, const CompiledVariableName* entry, const Value& value)
    {
        if (instance) Variable_SetNamed(instance, entry, ARRAY_NO_INDEX, value.Raw());
    }

    const CompiledVariableName* entry_;
    ScriptValue* local_;
    int32_t target_;
    int32_t index_;
    Place place_;
};

// A variable's whole value looked at where it lies, with no counted copy of a text or an
// array: for a look that ends before anything writes the variable. A built-in variable,
// which lives in no slot, is read into a value of its own; no instance or no such
// variable looks unset, as a read gives.
class ValueInPlace {
public:
    ValueInPlace(CInstance* instance, const CompiledVariableName* entry)
    {
        if (!instance) return;
        if (entry->id < VARIABLE_BUILTIN_LIMIT) Variable_ReadNamed(instance, entry, read_.Raw());
        else if (const ScriptValue* slot = Variable_FindNamedSlot(instance, entry)) at_ = slot;
    }
    ValueInPlace(const ValueInPlace&) = delete;
    ValueInPlace& operator=(const ValueInPlace&) = delete;

    const ScriptValue* Raw() const { return at_; }
    uint32_t Kind() const { return ScriptValue_Kind(at_); }
    // array_length_1d of the value: its first row's length, 0 when it is no array.
    int32_t ArrayLength() const;
    // Element `index`, read as a read of that element by name reads it: an array that no
    // value owns becomes its slot's; unset where there is none.
    Value Element(int32_t index) const;

private:
    Value read_ = Value::Unset();
    const ScriptValue* at_ = read_.Raw();
};

// The members of the variable scopes: self.x, other.x and global.x are Refs; of.x(t)
// is x on the instances that target t names (in script terms t.x).
template <Place P>
class Var : public Ref {
public:
    constexpr explicit Var(const CompiledVariableName* entry) : Ref(entry, P) {}
    using Ref::operator=;

    // Read and written where it is used: a member's place is known here, and it is never
    // an element, so none of Ref's other cases is left to test.
    Value Get() const { return Whole(InstanceAt(P), entry_); }
    void Set(const Value& value) const { SetWhole(InstanceAt(P), entry_, value); }
    ValueInPlace InPlace() const { return ValueInPlace(InstanceAt(P), entry_); }
    operator Value() const { return Get(); }
    explicit operator bool() const
    {
        CInstance* instance = InstanceAt(P);
        return instance ? Variable_TruthNamed(instance, entry_) : bool(Get());
    }
    const Var& operator=(const Value& value) const
    {
        Set(value);
        return *this;
    }
};

class TargetVar {
public:
    constexpr explicit TargetVar(const CompiledVariableName* entry) : entry_(entry) {}
    Ref operator()(const Value& target) const;

private:
    const CompiledVariableName* entry_;
};

// Each scope's target, for self, other and global used as values.
struct SelfScope {
    using Member = Var<Place::Self>;
    static constexpr int32_t target = TARGET_SELF;
};
struct OtherScope {
    using Member = Var<Place::Other>;
    static constexpr int32_t target = TARGET_OTHER;
};
struct GlobalScope {
    using Member = Var<Place::Global>;
    static constexpr int32_t target = TARGET_GLOBAL;
};
struct TargetScope {
    using Member = TargetVar;
};

// ---- builtins and scripts ----

static_assert(sizeof(Value) == sizeof(ScriptValue) && std::is_standard_layout_v<Value>,
              "an array of values is an array of script values");

// Calls builtin `index` with the arguments, self and other of the running code. The
// arguments are the caller's to release; the builtin reads them in place.
inline Value CallBuiltin(int32_t index, int32_t argc, Value* args)
{
    Value result;
    Function_CallOwned(g_Self, g_Other, result.Raw(), argc, index, reinterpret_cast<ScriptValue*>(args));
    return result;
}

// A builtin named in the link record; its index is filled at load.
class Builtin {
public:
    constexpr explicit Builtin(const CompiledBuiltinId* entry) : entry_(entry) {}
    template <class... A>
    Value operator()(A&&... a) const
    {
        Value args[sizeof...(A) ? sizeof...(A) : 1] = {Value(static_cast<A&&>(a))...};
        return CallBuiltin(entry_->index, int32_t(sizeof...(A)), args);
    }
    int32_t Index() const { return entry_->index; }

private:
    const CompiledBuiltinId* entry_;
};

using ScriptFunction = Value (*)(Args args);

// A game script called as a plain C++ call: scrNextLevel(1).
class Script {
public:
    constexpr explicit Script(ScriptFunction function) : function_(function) {}
    template <class... A>
    Value operator()(A&&... a) const
    {
        // A script given nothing has nothing to read: arg() answers past the count.
        if constexpr (sizeof...(A) == 0) {
            return function_(Args{});
        } else {
            Value args[sizeof...(A)] = {Value(static_cast<A&&>(a))...};
            return function_(Args{args, int32_t(sizeof...(A))});
        }
    }

private:
    ScriptFunction function_;
};

// The compiled-function table's entry for a script: the runtime's script signature,
// the result real 0 before the script runs, the arguments taken over.
ScriptValue* RunScriptEntry(ScriptFunction script, CInstance* self, CInstance* other, ScriptValue* result,
                            int32_t argc, ScriptValue** args);
template <ScriptFunction F>
ScriptValue* ScriptEntry(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc, ScriptValue** args)
{
    return RunScriptEntry(F, self, other, result, argc, args);
}

// The table's entry for an event, room or global code that has no function yet.
void PlaceholderEvent(CInstance* self, CInstance* other);

// ---- builtins through their typed direct entries ----
//
// For the hot paths of game code: the builtin's work without the call through its table.
// An entry given script values reads them as the builtin reads its arguments, under the
// builtin's name, so a refused one is reported as the builtin would report it
// (game/kit/Direct.cpp).

double abs(double x);
double sign(double x);
// To the nearest whole number, a half to the even neighbour.
double round(double x);
double ceil(double x);
double lengthdir_x(const Value& length, const Value& direction);
double lengthdir_y(const Value& length, const Value& direction);

// One of the options, drawn as the builtin draws it: choose(3, -3).
Value ChooseAmong(ScriptValue** options, int32_t count);
template <class... A>
Value choose(const A&... options)
{
    Value values[] = {Value(options)...};
    ScriptValue* raw[sizeof...(A)];
    for (int32_t i = 0; i < int32_t(sizeof...(A)); i++) raw[i] = values[i].Raw();
    return ChooseAmong(raw, int32_t(sizeof...(A)));
}

// place_meeting (self moved to the point overlaps an instance of `kind`) and
// position_meeting (the point lies in one), for the running code's self and other.
enum class Meeting : uint8_t { Place, Position };
bool Meets(Meeting query, const Value& x, const Value& y, const Value& kind);
// The query at `count` points at once: bit k answers point k.
uint32_t MeetsAt(Meeting query, const float x[], const float y[], int32_t count, const Value& kind);

// The view box of camera `camera`, -1 when there is no such camera, and the camera of view
// `view` (a view outside 0-7 reads view 0; no room reads 0).
double camera_get_view_x(int32_t camera);
double camera_get_view_y(int32_t camera);
double camera_get_view_width(int32_t camera);
double camera_get_view_height(int32_t camera);
double view_get_camera(int32_t view);

// A target that names an instance by its id: the object indexes lie below every id.
bool IsInstanceId(const Value& target);

// ---- with-blocks and instance lists ----

// Runs its loop body once for each instance the target names, with that instance as
// self and the old self as other. The instances are taken when the block starts:
// one created inside is not visited, one destroyed by an earlier turn still is.
class WithBlock {
public:
    explicit WithBlock(const Value& target);
    ~WithBlock();
    WithBlock(const WithBlock&) = delete;
    WithBlock& operator=(const WithBlock&) = delete;
    bool Next();

private:
    WithIterator it_;
    CInstance* self_;
    CInstance* other_;
    int32_t count_;
    bool started_ = false;
};

// The ids of the instances a target names, taken when the list is made (the with-block
// rule), for a range-for: for (Value id : InstancesOf(objEnemy)).
class InstancesOf {
public:
    explicit InstancesOf(const Value& target);
    ~InstancesOf();
    InstancesOf(const InstancesOf&) = delete;
    InstancesOf& operator=(const InstancesOf&) = delete;

    struct End {};
    class Iterator {
    public:
        explicit Iterator(InstancesOf* list) : list_(list) {}
        Value operator*() const;
        Iterator& operator++()
        {
            list_->Advance();
            return *this;
        }
        bool operator!=(End) const { return list_->current_ != nullptr; }

    private:
        InstancesOf* list_;
    };
    Iterator begin() { return Iterator(this); }
    End end() { return End{}; }

private:
    void Advance();
    WithIterator it_;
    CInstance* current_ = nullptr;
};

} // namespace kit

#if defined(__GNUC__) && !defined(__clang__)
#define KIT_BODY_APART [[gnu::no_icf]]
#else
#define KIT_BODY_APART
#endif

// One compiled function of the game each; the body follows the macro. The functions have
// C linkage: the table declares them in namespace game, and a game file defines them in
// the namespace of its own file (game::shop_fittings), beside its helpers. Bodies alike
// (the many that only call event_inherited) are kept apart: folded into one, each would
// be a call of its own instead of part of its function.
#define GAME_SCRIPT(name)                                                                                              \
    KIT_BODY_APART static ::kit::Value name##_body();                                                                  \
    extern "C" ::kit::Value lum_Script_##name(::kit::Args args)                                                        \
    {                                                                                                                  \
        ::kit::ScriptFrame frame("lum_Script_" #name, args);                                                           \
        return name##_body();                                                                                          \
    }                                                                                                                  \
    static ::kit::Value name##_body()

// An event, room or global code function, its stack-trace frame named as it is.
#define KIT_EVENT_FUNCTION(function)                                                                                   \
    KIT_BODY_APART static void function##_body();                                                                      \
    extern "C" void function(CInstance* self, CInstance* other)                                                        \
    {                                                                                                                  \
        ::kit::EventFrame frame(#function, self, other);                                                               \
        function##_body();                                                                                             \
    }                                                                                                                  \
    static void function##_body()

// An object event is lum_Object_<object>_<event>_<subtype>: the subtype is the event's
// number or, for a collision, the key of the partner object it names (GAME_EVENT(enmSnake,
// Collision, objPlayer_n)), which GameNames.h gives as GAME_KEY_<object>. Each step below
// expands what it is given before the next pastes it.
#define KIT_SUBTYPE_Collision(partner) GAME_KEY_##partner
#define KIT_SUBTYPE_PreCreate(number) number
#define KIT_SUBTYPE_Create(number) number
#define KIT_SUBTYPE_Destroy(number) number
#define KIT_SUBTYPE_Alarm(number) number
#define KIT_SUBTYPE_Step(number) number
#define KIT_SUBTYPE_Keyboard(number) number
#define KIT_SUBTYPE_Mouse(number) number
#define KIT_SUBTYPE_Other(number) number
#define KIT_SUBTYPE_Draw(number) number
#define KIT_SUBTYPE_KeyPress(number) number
#define KIT_SUBTYPE_KeyRelease(number) number
#define KIT_SUBTYPE_Trigger(number) number
#define KIT_SUBTYPE_CleanUp(number) number
#define KIT_SUBTYPE_Gesture(number) number
#define KIT_PASTE(a, b) a##b
#define KIT_PASTE_EXPANDED(a, b) KIT_PASTE(a, b)
#define KIT_OBJECT_EVENT(function) KIT_EVENT_FUNCTION(function)
#define KIT_INHERITED_EVENT(function)                                                                                  \
    KIT_EVENT_FUNCTION(function) { event_inherited(); }                                                                \
    [[maybe_unused]] static const bool KIT_PASTE(function, _marked) = (Code_MarkOnlyInherits(function), true);

#define GAME_EVENT(object, event, number)                                                                              \
    KIT_OBJECT_EVENT(KIT_PASTE_EXPANDED(lum_Object_##object##_##event##_, KIT_SUBTYPE_##event(number)))
// An event whose whole body is event_inherited(), marked so for the runtime: a chain of
// them that reaches no other code is then not run at all.
#define GAME_EVENT_INHERITED(object, event, number)                                                                    \
    KIT_INHERITED_EVENT(KIT_PASTE_EXPANDED(lum_Object_##object##_##event##_, KIT_SUBTYPE_##event(number)))
#define GAME_ROOM(room) KIT_EVENT_FUNCTION(lum_Room_##room##_Create)
#define GAME_ROOM_INSTANCE(room, n) KIT_EVENT_FUNCTION(lum_RoomCC_##room##_##n##_Create)
#define GAME_GLOBAL_SCRIPT(n) KIT_EVENT_FUNCTION(lum_GlobalScript_##n)

// with (target) { ... }
#define WITH(target) for (::kit::WithBlock with_block(target); with_block.Next();)
