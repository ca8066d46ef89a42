// The game kit on its own small table: variables by id on every target, builtins by
// index, script calls and their frames, the truth test and the comparison tolerance,
// arrays, with-blocks and instance lists, over real objects and instances.
#include "game/kit/Kit.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/Exit.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace kit_test {

using kit::Value;

// The test's link record: ids and indexes as the runtime fills them at load.
CompiledVariableName g_variables[] = {
    {"hp", VARIABLE_SLOT_BASE + 0}, {"score", VARIABLE_SLOT_BASE + 1}, {"list", VARIABLE_SLOT_BASE + 2},
    {"x", -1}, {nullptr, 0}};
// Each row starts at -1, and SetUp replaces that with the index the function table gives for the
// name. No function is registered as kit_missing, so its row stays at -1. The null name ends the
// loop that walks the table.
CompiledBuiltinId g_builtins[] = {
    {"kit_twice", -1}, {"kit_self_id", -1}, {"kit_missing", -1}, {"kit_sum", -1}, {nullptr, 0}};

// The same four members serve every scope, and each member only points at its row in g_variables.
// The scopes therefore share one record per name: the id SetUp writes into the row for x is seen
// through self, other, global and of alike. The pointers can be constant because the table has
// static storage, while the rows they point at stay writable.
template <class Scope>
struct Vars {
    static constexpr typename Scope::Member hp{&g_variables[0]};
    static constexpr typename Scope::Member score{&g_variables[1]};
    static constexpr typename Scope::Member list{&g_variables[2]};
    static constexpr typename Scope::Member x{&g_variables[3]};
};
constexpr Vars<kit::SelfScope> self{};
constexpr Vars<kit::OtherScope> other{};
constexpr Vars<kit::GlobalScope> global{};
constexpr Vars<kit::TargetScope> of{};

// As with the variables, a handle holds the address of its row and not the index, so it can be a
// constant although the index is only known after SetUp has run.
constexpr kit::Builtin kit_twice{&g_builtins[0]};
constexpr kit::Builtin kit_self_id{&g_builtins[1]};
constexpr kit::Builtin kit_missing{&g_builtins[2]};
constexpr kit::Builtin kit_sum{&g_builtins[3]};

// Called with no argument it answers -1. Given a text, Arg_GetReal raises and yields 0, so the
// result is 0; BuiltinsByIndex relies on both the message and that 0.
void Twice(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue_SetReal(result, argc > 0 ? 2 * Arg_GetReal(args, 0) : -1);
}
// The reals it is given, and the first element of each array (read as builtins read them).
void Sum(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; i++) {
        if (ScriptValue_Kind(&args[i]) != VALUE_ARRAY) sum += Arg_GetReal(args, i);
        else if (const ScriptValue* first = Op_GetArrayElement(&args[i], 0)) sum += first->real;
    }
    ScriptValue_SetReal(result, sum);
}
// Answers with the id of the self it is handed, which lets a test see which instance the kit
// passes to a builtin. Without a self it answers -1.
void SelfId(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, self ? self->m_id : -1);
}

// The value of x lives in the instance's own m_x and not in a variable slot, so reads and writes
// of the name must come through this pair. The array index is ignored.
bool GetX(CInstance* instance, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, instance->m_x);
    return true;
}
bool SetX(CInstance* instance, int32_t, const ScriptValue* value)
{
    // m_x is a float, so a written number is narrowed. The tests use whole numbers such as 64,
    // which a float holds exactly.
    instance->m_x = float(ScriptValue_ToReal(value));
    return true;
}

// Scripts as the game writes them.
extern "C" Value lum_Script_scrInner(kit::Args args);
// The scripts are declared before their bodies because the kit::Script constants below take the
// functions' addresses, and the bodies in turn call each other through those constants.
extern "C" Value lum_Script_scrOuter(kit::Args args);
extern "C" Value lum_Script_scrSum(kit::Args args);
constexpr kit::Script scrInner{lum_Script_scrInner};
constexpr kit::Script scrOuter{lum_Script_scrOuter};
constexpr kit::Script scrSum{lum_Script_scrSum};

GAME_SCRIPT(scrInner)
{
    // The deepest script raises: the trace must name it and its caller.
    Value bad = "text";
    // Adding a number to a text is what raises here. ErrorTwoScriptsDeepNamesBothFrames looks for
    // this operator's message, so the left side has to stay a text.
    return bad + 1;
}
GAME_SCRIPT(scrOuter)
{
    // The call is made while scrOuter's own frame is open, which puts scrOuter in the trace as the
    // caller of scrInner.
    self.score = scrInner();
    return 7;
}
// The total goes both into the return value and into self.score, so a caller can check the result
// and also which instance the script ran on.
GAME_SCRIPT(scrSum)
{
    Value sum = 0;
    for (int32_t i = 0; i < kit::arg_count(); i++) sum += kit::arg(i);
    self.score = sum;
    return sum;
}

// The position in the list is the object index the tests use: 0 is objEnemy, 1 is objBat with
// parent 0, and 2 is objDoor, of which the fixture creates no instance. Reordering the list would
// change the meaning of every literal index below.
std::vector<std::optional<datafile::Object>> Objects()
{
    return {ObjectWorld::Obj("objEnemy"), ObjectWorld::Obj("objBat", 0), ObjectWorld::Obj("objDoor")};
}

// Each test gets a fresh world with two instances of objEnemy and one of objBat, and runs as if a
// were executing with b as other. The variable table, the function table, the global instance and
// the kit's self and other are process-wide, so SetUp fills them anew and TearDown empties them.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Load(Objects()));
        // Both runtime tables are emptied before anything is added, so what an earlier test
        // registered cannot shift or shadow these entries.
        Variable_BuiltIn_FreeAll();
        Variable_BuiltIn_Add("x", GetX, SetX);
        // The id can only be looked up once x has been added. Until then the row holds the -1 it
        // was declared with, or the id from an earlier test.
        g_variables[3].id = Variable_BuiltIn_Find("x");
        Function_FreeAll();
        Function_Add("kit_twice", Twice, 1);
        Function_Add("kit_self_id", SelfId, 0);
        Function_Add("kit_sum", Sum, -1);
        // This must follow the Function_Add calls. A name that is not found is put back to -1
        // explicitly, so no row keeps an index from an earlier table.
        for (CompiledBuiltinId* b = g_builtins; b->name; b++)
            if (!Function_Find(b->name, &b->index)) b->index = -1;
        g_pGlobal = new CInstance(4, 0, TARGET_GLOBAL);
        // The arguments are the object index and then the position, so x is 10 for a, 20 for b and
        // 30 for bat. Tests that read x through other or through an object target expect these
        // numbers.
        a = world.Create(0, 10, 0);
        b = world.Create(0, 20, 0);
        bat = world.Create(1, 30, 0);
        kit::g_Self = a;
        kit::g_Other = b;
    }
    void TearDown() override
    {
        // The kit's pointers are dropped first, so they do not go on naming instances of this
        // test's world. The instances themselves are not deleted here: world is a member of the
        // fixture and is destroyed only after TearDown has returned.
        kit::g_Self = kit::g_Other = nullptr;
        delete g_pGlobal;
        g_pGlobal = nullptr;
        Function_FreeAll();
        Variable_BuiltIn_FreeAll();
    }

    ObjectWorld world;
    CInstance* a = nullptr;
    CInstance* b = nullptr;
    CInstance* bat = nullptr;
};

// The number is read only when the kind says there is one. Any other kind, int32 and unset
// included, becomes -12345, which no test expects, so a wrong kind fails the comparison instead of
// passing by chance.
double RealOf(const Value& v) { return v.Kind() == VALUE_REAL ? v.Raw()->real : -12345; }

TEST_F(KitTest, VariablesOnSelfOtherAndGlobal)
{
    self.hp = 5;
    other.hp = 7;
    global.score = 100;
    EXPECT_EQ(RealOf(self.hp), 5);
    EXPECT_EQ(RealOf(other.hp), 7);
    EXPECT_EQ(RealOf(global.score), 100);
    EXPECT_EQ(self.score.Get().Kind(), VALUE_UNSET) << "a variable never assigned reads unset";

    // The compound forms read the slot, compute and write back: hp goes from 5 to 7 and then 21,
    // other.hp from 7 to 6, and global.score becomes 100 + 21 = 121.
    self.hp += 2;
    self.hp *= 3;
    --other.hp;
    global.score = global.score + self.hp;
    EXPECT_EQ(RealOf(self.hp), 21);
    EXPECT_EQ(RealOf(other.hp), 6);
    EXPECT_EQ(RealOf(global.score), 121);

    self.x = 64;
    EXPECT_EQ(a->m_x, 64.0f) << "a built-in variable goes through its setter";
    EXPECT_EQ(RealOf(other.x), 20);

    // Other is left null for the rest of the test. Both a plain variable and a built-in one are
    // read, because a built-in goes through GetX, which would dereference a null instance if the
    // kit called it.
    kit::g_Other = nullptr;
    EXPECT_EQ(Value(other.hp).Kind(), VALUE_UNSET) << "no instance in the place: nothing is read";
    EXPECT_EQ(Value(other.x).Kind(), VALUE_UNSET);
}

// A look in place shows the variable's own value, held nowhere else: no counted copy of a
// text, and every case a read tells apart (unassigned, no instance, a built-in) as it reads.
TEST_F(KitTest, AVariableLookedAtInPlaceShowsWhatAReadGives)
{
    self.hp = "chunk";
    self.score = 3;
    {
        // The look points into the slot itself, so it is good only while the slot keeps this
        // value. The inner block ends its life before anything is written to hp again.
        const kit::ValueInPlace text = self.hp.InPlace();
        ASSERT_EQ(text.Kind(), VALUE_STRING);
        EXPECT_STREQ(text.Raw()->str->text, "chunk");
        EXPECT_EQ(text.Raw(), Variable_FindNamedSlot(a, &g_variables[0])) << "the slot itself, not a copy";
        // The slot is the text's one holder. A counted copy made by the look would show as 2.
        EXPECT_EQ(text.Raw()->str->refCount, 1);
    }
    struct Case {
        const char* what;
        // Each look is a function, so it runs inside the loop and not while the table is being
        // built. The lambdas capture nothing, which lets them convert to a plain function pointer;
        // self, other and global are namespace constants and need no capture.
        kit::ValueInPlace (*look)();
        uint32_t kind;
        double real;
    };
    const Case cases[] = {
        {"a number", [] { return self.score.InPlace(); }, VALUE_REAL, 3},
        {"never assigned", [] { return other.hp.InPlace(); }, VALUE_UNSET, 0},
        {"a built-in", [] { return other.x.InPlace(); }, VALUE_REAL, 20},
        {"on global", [] { return global.hp.InPlace(); }, VALUE_UNSET, 0},
    };
    for (const Case& c : cases) {
        const kit::ValueInPlace seen = c.look();
        EXPECT_EQ(seen.Kind(), c.kind) << c.what;
        // The number is compared only where a real is expected. The 0 in the unset rows is a
        // filler that is never looked at.
        if (c.kind == VALUE_REAL) {
            EXPECT_EQ(seen.Raw()->real, c.real) << c.what;
        }
    }
    kit::g_Other = nullptr;
    EXPECT_EQ(other.hp.InPlace().Kind(), VALUE_UNSET) << "no instance in the place";
    EXPECT_EQ(other.x.InPlace().Kind(), VALUE_UNSET);
    self.hp = 0;
}

// Reads and writes remember the slot they met; turns between instances, and slots
// released under the name, must not send one instance's value to another.
TEST_F(KitTest, AVariableReadInTurnsOnTwoInstancesKeepsEachOnesValue)
{
    self.hp = 5;
    other.hp = 7;
    // self.hp and other.hp go through the same name record, so in this loop each read comes right
    // after a read of that name on the other instance. A remembered slot that was not checked
    // against its instance would answer 7 for self or 5 for other.
    for (int turn = 0; turn < 3; turn++) {
        EXPECT_EQ(RealOf(self.hp), 5);
        EXPECT_EQ(RealOf(other.hp), 7);
    }
    // The last read was on other, so this write meets the slot just used for the same instance.
    // The value 5 must still be found on self afterwards.
    other.hp = 8;
    EXPECT_EQ(RealOf(self.hp), 5);
    EXPECT_EQ(RealOf(other.hp), 8);
    EXPECT_EQ(self.score.Get().Kind(), VALUE_UNSET);
    other.score = 1;
    EXPECT_EQ(self.score.Get().Kind(), VALUE_UNSET) << "other's new slot is not self's";

    // The slots go and the instance stays: the next write makes a slot of its own.
    ZBObjectBase::ReleaseSlots(a, true, nullptr, nullptr);
    // The instance keeps its address although its slots are gone, so comparing the instance alone
    // would not show that a remembered slot is stale. The read must notice and give unset.
    EXPECT_EQ(self.hp.Get().Kind(), VALUE_UNSET);
    self.hp = 3;
    // Reading by id does not go through the name record. It shows that the 3 landed in a slot the
    // instance really owns, and not merely in one the name still remembers.
    TestValue byId;
    ASSERT_TRUE(Variable_GetByIndex(a, g_variables[0].id, ARRAY_NO_INDEX, &byId));
    EXPECT_EQ(byId.real, 3);
    EXPECT_EQ(RealOf(other.hp), 8);
}

// A remembered slot in turns of values that copy as bytes and values that are counted or
// owned: each write releases what the slot held and each read leaves its own copy, also
// into a value that still holds a text.
TEST_F(KitTest, ARememberedSlotTakesEveryKindOfValueInTurn)
{
    // All writes go to one instance, and the order makes plain values and counted or owned ones
    // follow each other: number, text, number, array, text, int64, number. Every write but the
    // first therefore replaces a value of another kind.
    const CompiledVariableName* hp = &g_variables[0];
    const TestValue values[] = {Real(1), Str("first"), Real(2), RowOf({4, 5}), Str("second"), Int64(7), Real(3)};
    for (const TestValue& value : values) {
        ASSERT_TRUE(Variable_SetNamed(a, hp, ARRAY_NO_INDEX, &value));
        TestValue fresh, holding = Str("held");
        ASSERT_TRUE(Variable_GetNamed(a, hp, &fresh));
        ASSERT_TRUE(Variable_GetNamed(a, hp, &holding));
        for (const TestValue* read : {&fresh, &holding}) {
            ASSERT_EQ(ScriptValue_Kind(read), ScriptValue_Kind(&value));
            // Texts are compared by their characters. An array is checked through the variable,
            // where element 1 of the row {4, 5} must be 5. The remaining kinds are compared
            // through their i64 member.
            if (ScriptValue_Kind(read) == VALUE_STRING) EXPECT_STREQ(read->str->text, value.str->text);
            else if (ScriptValue_Kind(read) == VALUE_ARRAY) EXPECT_EQ(RealOf(self.hp[1]), 5);
            else EXPECT_EQ(read->i64, value.i64);
        }
    }
    self.hp = 0; // the row's copies go with the test's values
}

// Writes in turn on two instances miss the remembered slot every time: the slot each finds
// is new, or holds the value before last, which must be let go.
TEST_F(KitTest, WritesInTurnOnTwoInstancesTakeEveryKindOfValue)
{
    const CompiledVariableName* hp = &g_variables[0];
    const TestValue values[] = {Real(1), Str("first"), Str("second"), RowOf({4, 5}), Int64(7), Real(3), Real(4)};
    for (size_t n = 0; n < std::size(values); n++) {
        // Even turns write to a and odd turns to b. So a receives 1, "second", int64 7 and 4,
        // while b receives "first", the array and 3: each instance goes from counted or owned
        // values to plain ones, always with a write to the other instance in between.
        CInstance* on = n % 2 ? b : a;
        ASSERT_TRUE(Variable_SetNamed(on, hp, ARRAY_NO_INDEX, &values[n]));
        TestValue read;
        ASSERT_TRUE(Variable_GetNamed(on, hp, &read));
        ASSERT_EQ(ScriptValue_Kind(&read), ScriptValue_Kind(&values[n]));
        if (ScriptValue_Kind(&read) == VALUE_STRING) {
            EXPECT_STREQ(read.str->text, values[n].str->text);
        } else if (ScriptValue_Kind(&read) != VALUE_ARRAY) {
            EXPECT_EQ(read.i64, values[n].i64);
        }
    }
}

// A member's truth test, through the slot its name remembers or not (each instance is
// tested twice in a row after the other), answers as a test of the value read, and raises
// what that test raises.
TEST_F(KitTest, AMembersTruthTestAnswersAsTheValueRead)
{
    // RaisedErrors collects the messages raised while it lives, and Take hands them over and
    // empties the collection. That is why two Take calls can compare the messages of two separate
    // steps.
    RaisedErrors errors;
    const CompiledVariableName* hp = &g_variables[0];
    const TestValue values[] = {Real(0.5), Real(0.6), Str("true"), Str("false"), Int64(1), Int64(0), Real(-3)};
    for (size_t n = 0; n < std::size(values); n++) {
        // Both instances get the value before either is tested. The last write is on b, so the
        // first test on a cannot use the slot just met, while the second one can.
        for (CInstance* on : {a, b}) ASSERT_TRUE(Variable_SetNamed(on, hp, ARRAY_NO_INDEX, &values[n]));
        for (CInstance* on : {a, a, b, b}) {
            kit::g_Self = on;
            // Self is switched by hand, so the one member self.hp is tested on each instance in
            // turn. Converting the member directly and converting a Value read from it are the two
            // routes compared.
            const bool truth = bool(self.hp);
            EXPECT_EQ(truth, bool(Value(self.hp))) << n;
        }
    }
    EXPECT_EQ(errors.Take(), "");
    kit::g_Self = bat; // never written there
    EXPECT_FALSE(bool(self.hp));
    // The message from the member's own test is kept and then demanded of the test on the read
    // value. The two must agree whatever the wording is.
    const std::string raised = errors.Take();
    EXPECT_FALSE(bool(Value(self.hp)));
    EXPECT_EQ(errors.Take(), raised);
    kit::g_Self = a;
}

TEST_F(KitTest, VariablesOnObjectAndInstanceTargets)
{
    RaisedErrors errors;
    // A write to an object index reaches all its instances, those of child objects included, so a,
    // b and bat all read 3 afterwards.
    of.hp(0) = 3; // objEnemy and its child objBat
    EXPECT_EQ(RealOf(of.hp(a->m_id)), 3);
    EXPECT_EQ(RealOf(of.hp(b->m_id)), 3);
    EXPECT_EQ(RealOf(of.hp(bat->m_id)), 3);
    of.hp(b->m_id) = 9;
    EXPECT_EQ(RealOf(of.hp(b->m_id)), 9);
    EXPECT_EQ(RealOf(of.hp(0)), 3) << "a read takes the object's first instance";
    // The compound form reads and writes the same target: the 3 that the object write left on self
    // becomes 4, while the 9 on b is untouched until the next write through TARGET_OTHER.
    of.hp(TARGET_SELF) += 1;
    EXPECT_EQ(RealOf(self.hp), 4);
    of.hp(TARGET_OTHER) = 1;
    EXPECT_EQ(RealOf(of.hp(b->m_id)), 1);
    // Object 1 has bat as its only instance, so the x read here is the 30 it was created with.
    EXPECT_EQ(RealOf(of.x(1)), 30);
    EXPECT_EQ(errors.Take(), "");

    // objDoor has no instance: the game's own variable reads undefined and takes writes
    // silently; a built-in one raises either way.
    EXPECT_EQ(of.hp(2).Get().Kind(), VALUE_UNDEFINED);
    of.hp(2) = 1;
    EXPECT_EQ(errors.Take(), "");
    (void)of.x(2).Get();
    EXPECT_EQ(errors.Take(), "Unable to find any instance for object index '2' name 'objDoor'");
    of.x(2) = 1;
    EXPECT_EQ(errors.Take(), "Unable to find any instance for object index '2' name 'objDoor'");
}

TEST_F(KitTest, ArraysOneAndTwoDimensional)
{
    RaisedErrors errors;
    // Writing element 2 makes the first row three elements long, and writing (1, 3) adds a second
    // row. The out-of-bounds messages further down report exactly these sizes: 3 for the second
    // index in row 0, and 2 for the first index.
    self.list[2] = 8;
    self.list(1, 3) = "cell";
    EXPECT_EQ(RealOf(self.list[2]), 8);
    EXPECT_EQ(RealOf(self.list[0]), 0) << "new elements read as real 0";
    EXPECT_STREQ(ScriptValue_GetStringText(Value(self.list(1, 3)).Raw()), "cell");
    self.list[2] += 1;
    EXPECT_EQ(RealOf(self.list[2]), 9);

    // Copy on write: the other variable keeps the old contents.
    other.list = self.list;
    other.list[2] = 100;
    EXPECT_EQ(RealOf(self.list[2]), 9);
    EXPECT_EQ(RealOf(other.list[2]), 100);

    // An array held by a plain Value, with no instance or variable name behind it, grows and is
    // indexed in the same way.
    Value local = kit::NewArray();
    local[1] = 5;
    EXPECT_EQ(RealOf(local[1]), 5);

    (void)self.list[7].Get();
    EXPECT_EQ(errors.Take(), "second index out of bounds request 0,7 maximum size is 3");
    (void)self.list(5, 0).Get();
    EXPECT_EQ(errors.Take(), "first index out of bounds request 5 maximum size is 2");
    // A variable that holds a number and one that was never assigned give the same message when an
    // element is read.
    self.hp = 1;
    (void)self.hp[0].Get();
    EXPECT_EQ(errors.Take(), "trying to index variable that is not an array");
    // An element of a variable the instance never had.
    (void)other.hp[0].Get();
    EXPECT_EQ(errors.Take(), "trying to index variable that is not an array");
}

TEST_F(KitTest, BuiltinsByIndex)
{
    EXPECT_EQ(RealOf(kit_twice(21)), 42);
    // An assignment is itself an expression with a value, so it can be passed as an argument: hp
    // becomes 4 and the builtin sees 4.
    EXPECT_EQ(RealOf(kit_twice(self.hp = 4)), 8);
    EXPECT_EQ(RealOf(kit_self_id()), a->m_id) << "the builtin runs with the kit's self";
    EXPECT_EQ(kit_missing.Index(), -1);
    EXPECT_EQ(kit_missing(1).Kind(), VALUE_UNDEFINED) << "a builtin the runtime lacks does nothing";

    RaisedErrors errors;
    // The pointer is saved before a call that raises. The message needs the builtin's name to be
    // current during the call, and the check afterwards shows that the former name is back even
    // though an error was raised.
    const char* outside = g_pFunctionName;
    EXPECT_EQ(RealOf(kit_twice("text")), 0);
    EXPECT_EQ(errors.Take(), "kit_twice argument 1 incorrect type (string) expecting a Number (ZBGR)");
    EXPECT_EQ(g_pFunctionName, outside) << "the builtin's name is given back";
}

TEST_F(KitTest, ABuiltinGivenAnArrayWithoutAnOwnerMakesNoHolderOfItWriteInPlace)
{
    // The same check runs with a short and a long argument list: two arguments with the array
    // first, and eighteen with the array last. The sums are 1 + 2 = 3 and 17 + 1 = 18, which also
    // shows that the array arrived in its place.
    for (bool many : {false, true}) {
        Value first = kit::NewArray();
        first[0] = 1;
        // Three further Values share the one array. One of them is moved into the call, while kept
        // and watching still hold it afterwards.
        Value given = first, kept = first, watching = first;
        first = 0; // the owner lets go: the array has none while three hold it
        Value sum = many ? kit_sum(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, std::move(given))
                         : kit_sum(std::move(given), 2);
        EXPECT_EQ(RealOf(sum), many ? 18 : 3);
        (void)kept[0].Get();
        // If the call, or the element read just before, had made the array count as kept's own,
        // this write would change it in place and watching would see 5. It must make a copy first.
        kept[0] = 5;
        EXPECT_EQ(RealOf(watching[0]), 1) << "a write through one holder copies; many: " << many;
        EXPECT_EQ(RealOf(kept[0]), 5);
    }
}

TEST_F(KitTest, ScriptsArePlainCallsWithTheirArguments)
{
    EXPECT_EQ(RealOf(scrSum(1, 2, 3.5)), 6.5);
    EXPECT_EQ(RealOf(self.score), 6.5) << "a script works on its caller's self";
    EXPECT_EQ(kit::arg_count(), 0) << "the arguments are the script's only while it runs";

    // Through the table's entry: the runtime's signature, arguments taken over.
    ScriptValue result;
    // A plain ScriptValue starts with indeterminate contents, so it is given a valid kind before
    // the entry receives it as the place for the result.
    result.kind = VALUE_UNDEFINED;
    // The entry takes an array of pointers to values, unlike a builtin, which takes the values in
    // one contiguous array.
    TestValue first = Real(2), second = Real(5);
    ScriptValue* args[] = {&first, &second};
    // Self and other are passed the other way round from the kit's current pair. The total 2 + 5 =
    // 7 therefore lands on b, which the test sees as other.score, and a score on a would betray
    // the wrong self.
    kit::ScriptEntry<lum_Script_scrSum>(b, a, &result, 2, args);
    EXPECT_EQ(result.real, 7);
    EXPECT_EQ(RealOf(other.score), 7) << "the entry runs with the self it is given";
    EXPECT_EQ(kit::g_Self, a) << "and restores the caller's";
    EXPECT_EQ(first.kind, uint32_t(VALUE_UNDEFINED)) << "arguments are consumed";
}

TEST_F(KitTest, ErrorTwoScriptsDeepNamesBothFrames)
{
    // A static local can be used in a lambda without capturing it, which keeps the lambda
    // convertible to the plain function pointer of the hook.
    static int exits = 0;
    Runner_SetExitHook([](int32_t) { exits++; });
    Error_ResetState();
    {
        // The frame lives in its own block, so it is already gone when the trace head is checked
        // below. The two script frames come and go within scrOuter's call.
        kit::EventFrame frame("lum_Object_objEnemy_Step_0", a, b);
        scrOuter();
    }
    Runner_SetExitHook(nullptr);
    ASSERT_EQ(exits, 1);
    const CountedString* last = Error_GetLast();
    ASSERT_NE(last, nullptr);
    // The text is copied into a string of the test's own, so searching it does not depend on the
    // runtime's error record.
    std::string report = last->text;
    EXPECT_NE(report.find("unable to add a number to string"), std::string::npos) << report;
    size_t inner = report.find("called from - lum_Script_scrInner");
    size_t outer = report.find("called from - lum_Script_scrOuter");
    size_t event = report.find("called from - lum_Object_objEnemy_Step_0");
    EXPECT_NE(inner, std::string::npos) << report;
    // Positions in the report stand for depth: the frame found earlier in the text is the one
    // nearer to the error.
    EXPECT_LT(inner, outer) << "innermost first";
    EXPECT_LT(outer, event) << report;
    EXPECT_EQ(g_pStackTraceHead, nullptr) << "every frame is gone after the calls";
    // The error record, the exit hook and the exit code are process-wide, so all of them are put
    // back for the tests that follow.
    Error_ResetState();
    g_ExitCode = 0;
}

TEST(KitValue, TruthTest)
{
    RaisedErrors errors;
    struct Case {
        Value value;
        bool truth;
    };
    // The boundary is 0.5 itself: it counts as false and 0.50001 as true, so negative numbers are
    // false as well. Undefined is false without a message, unlike unset and arrays below, which
    // are also false but raise.
    Case cases[] = {{Value(0.5), false}, {Value(0.50001), true}, {Value(1), true},  {Value(-1), false},
                    {Value(0), false},   {Value(), false},       {Value("true"), true}, {Value("false"), false}};
    for (const Case& c : cases) EXPECT_EQ(bool(c.value), c.truth) << ScriptValue_KindName(c.value.Raw());
    EXPECT_EQ(errors.Take(), "");
    EXPECT_FALSE(bool(Value::Unset()));
    EXPECT_EQ(errors.Take(), "bool argument is unset");
    EXPECT_FALSE(bool(kit::NewArray()));
    EXPECT_EQ(errors.Take(), "bool argument is array");
}

TEST(KitValue, ConversionsAnswerAsTheRuntimes)
{
    RaisedErrors errors;
    const double inf = std::numeric_limits<double>::infinity();
    // The reals sit on both sides of the int32 limits: 2147483647.9 and -2147483648.9 still fit
    // once their fraction is cut, while 2147483648.0 and -2147483649.0 do not. 4294967297.0 is
    // 2^32 + 1, which would turn into 1 if only the low 32 bits were kept. The expected answers
    // come from the runtime's conversions and are not written out.
    const double reals[] = {0.5,          0.50001,       -0.0,          2147483647.9, 2147483648.0, -2147483648.9,
                            -2147483649.0, 4294967297.0, 1e300,         -inf,         inf,          std::nan("")};
    std::vector<Value> values(std::begin(reals), std::end(reals));
    for (TestValue other : {Int32(-7), Int64(0x100000009), Bool(1)}) values.push_back(Value::Take(&other));
    for (const Value& v : values) {
        const std::string kind = ScriptValue_KindName(v.Raw());
        EXPECT_EQ(v.Int(), ScriptValue_ToInt32(v.Raw())) << kind << " " << v.Raw()->real;
        EXPECT_EQ(bool(v), ScriptValue_ToBool(v.Raw())) << kind << " " << v.Raw()->real;
        double real = v.Real(), runtime = ScriptValue_ToReal(v.Raw());
        // The bytes are compared because == cannot tell -0.0 from 0.0 and is false for a NaN
        // compared with itself.
        EXPECT_EQ(std::memcmp(&real, &runtime, sizeof real), 0) << kind << " " << v.Raw()->real;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST(KitValue, ComparisonsUseTheTolerance)
{
    struct Case {
        double a, b;
        bool equal, less, greater;
    };
    // The pairs sit close to the tolerance: a difference of 0.00001 or less still counts as equal,
    // and one of 0.00002 does not, in either direction.
    const Case cases[] = {
        {1, 1.000009, true, false, false},   {1, 1.00002, false, true, false},
        {1.00002, 1, false, false, true},    {-3, -3.000001, true, false, false},
        {0, 0.00001, true, false, false},    {100, 99.99998, false, false, true},
    };
    for (const Case& c : cases) {
        Value a(c.a), b(c.b);
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(a == c.b, c.equal) << "the number overload agrees";
        EXPECT_EQ(c.a == b, c.equal);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        // Less-or-equal is expected to be "not greater" and greater-or-equal "not less". A pair
        // within the tolerance, such as -3 and -3.000001, therefore satisfies both.
        EXPECT_EQ(a <= b, !c.greater);
        EXPECT_EQ(a >= b, !c.less);
        EXPECT_EQ(c.a < b, c.less);
    }
    EXPECT_TRUE(Value("abc") == Value("abc"));
    EXPECT_TRUE(Value("abc") < Value("abd"));
}

TEST(KitValue, ComparisonsWithPlainNumbersAgreeWithTheRuntime)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double numbers[] = {0, 1, -1, 1.000001, 1e300, -1e300, inf, -inf, nan};
    for (double a : numbers)
        for (double b : numbers) {
            SCOPED_TRACE(std::to_string(a) + " vs " + std::to_string(b));
            const Value va(a), vb(b);
            for (bool ordering : {false, true}) {
                // The runtime's own comparison is the expected answer, asked once for equality and
                // once for ordering. Both kit overloads, with a plain number and with a Value on
                // the right, must return the same code.
                const int32_t runtime = ScriptValue_Compare(va.Raw(), vb.Raw(), g_MathEpsilon, ordering);
                EXPECT_EQ(kit::Compare(va, b, ordering), runtime);
                EXPECT_EQ(kit::Compare(va, vb, ordering), runtime);
            }
            EXPECT_EQ(va == b, vb == a);
            // The same question is asked with the plain number on the left and then on the right,
            // so the two overloads must not swap their operands.
            EXPECT_EQ(a < vb, va < b);
        }
    // Other kinds against a number: as the runtime compares them with the number as a value.
    TestValue int64 = Int64(3);
    const Value others[] = {Value("3"), Value(), Value::Take(&int64), kit::NewArray()};
    for (const Value& a : others)
        for (double b : {3.0, -1.0})
            for (bool ordering : {false, true}) {
                SCOPED_TRACE(std::string(ScriptValue_KindName(a.Raw())) + " vs " + std::to_string(b));
                const Value vb(b);
                EXPECT_EQ(kit::Compare(a, b, ordering), ScriptValue_Compare(a.Raw(), vb.Raw(), g_MathEpsilon, ordering));
                // The number is also put on the left, since an ordering answer depends on which
                // operand comes first.
                EXPECT_EQ(kit::Compare(b, a, ordering), ScriptValue_Compare(vb.Raw(), a.Raw(), g_MathEpsilon, ordering));
            }
    // Subtracting infinities of one sign gives NaN, so a tolerance test on the difference alone
    // could not find them equal. The comparison has to settle this case separately from a real NaN
    // operand, which the last two checks cover.
    EXPECT_TRUE(Value(inf) == inf) << "infinities of one sign are equal";
    EXPECT_TRUE(Value(-inf) <= -inf);
    EXPECT_FALSE(Value(inf) > inf);
    EXPECT_TRUE(Value(inf) > -inf);
    EXPECT_FALSE(Value(nan) == nan) << "a NaN difference counts as greater";
    EXPECT_TRUE(Value(nan) > 0);
}

TEST(KitValue, BitwiseOperatorsAsTheLanguage)
{
    RaisedErrors errors;
    // This local helper takes the place of the one from the test support within this test. It
    // returns a Value instead of a TestValue, so the operators can be applied to it directly.
    auto Int32 = [](int32_t n) {
        ScriptValue raw{};
        raw.i32 = n;
        raw.kind = VALUE_INT32;
        return Value::Take(&raw);
    };
    struct Case {
        const char* what;
        Value result;
        uint32_t kind;
        double real;
    };
    // Reals become integers before the bits are combined: 6.9 & 3.2 is 6 & 3 = 2, and -1.5 becomes
    // -1, whose bits are all set, so masking it with 255 leaves 255. For two int32s a count of 33
    // is taken modulo 32 and shifts by 1. An int32 shifted by the real 31 gives a real, yet its
    // value is the 32-bit pattern, -2147483648.
    const Case cases[] = {
        {"reals cut toward zero", Value(6.9) & Value(3.2), VALUE_REAL, 2},
        {"or", Value(4) | 1, VALUE_REAL, 5},
        {"xor", Value(6) ^ 3, VALUE_REAL, 5},
        {"a negative real", Value(-1.5) & Value(255), VALUE_REAL, 255},
        {"complement", ~Value(0), VALUE_REAL, -1},
        {"shift left", Value(1) << 40, VALUE_REAL, 1099511627776.0},
        {"shift right, arithmetic", Value(-16) >> 2, VALUE_REAL, -4},
        {"a shift of 64 or more", Value(5) << 70, VALUE_REAL, 0},
        {"a numeric text", Value("12") | 1, VALUE_REAL, 13},
        {"two int32s stay int32", Int32(12) & Int32(10), VALUE_INT32, 8},
        {"an int32 shifted modulo 32", Int32(1) << Int32(33), VALUE_INT32, 2},
        {"an int32 by a real count gives a real", Int32(1) << Value(31), VALUE_REAL, -2147483648.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.Kind(), c.kind) << c.what;
        EXPECT_EQ(c.result.Real(), c.real) << c.what;
    }
    // Traced through: 1 | 4 is 5, clearing bit 0 leaves 4, and 4 ^ 6 is 2.
    Value flags = 1;
    flags |= 4;
    flags &= ~Value(1);
    flags ^= 6;
    EXPECT_EQ(RealOf(flags), 2);
    EXPECT_EQ(errors.Take(), "");
    (void)(Value() & 1);
    EXPECT_EQ(errors.Take(), "DoAnd :2: undefined value");
    (void)(Value(1) << kit::NewArray());
    EXPECT_EQ(errors.Take(), "DoShl :: illegal array use");
}

TEST(KitValue, ArithmeticOnNumbersAgreesWithTheRuntime)
{
    RaisedErrors errors;
    const double inf = std::numeric_limits<double>::infinity();
    // Both zeros, an infinity, a NaN and a number large enough to overflow when multiplied by
    // itself are included, because the results are compared byte by byte.
    const double reals[] = {0, -0.0, 1.5, -3, 1e300, inf, std::nan("")};
    std::vector<Value> values(std::begin(reals), std::end(reals));
    TestValue marked = Real(2); // a real standing for a ds_list, flags kept by the operators
    marked.kind |= VALUE_MARK_LIST;
    marked.flags = 4;
    for (TestValue other : {marked, Int32(4), Int64(-5), Bool(1)}) values.push_back(Value::Take(&other));
    // The kinds that leave the reals' path: a text, undefined, an array.
    values.push_back(Value("7"));
    values.push_back(Value());
    values.push_back(kit::NewArray());

    using InPlaceOp = ScriptValue* (*)(ScriptValue*, const ScriptValue*);
    using ValueOp = ScriptValue* (*)(ScriptValue*, const ScriptValue*, const ScriptValue*);
    using NumberOp = ScriptValue* (*)(ScriptValue*, const ScriptValue*, double);
    using LeftNumberOp = ScriptValue* (*)(ScriptValue*, double, const ScriptValue*);
    // Each row pairs the four kit forms of one operator with the runtime calls they must match.
    // The same operator name is listed three times in a row, and the type of the field it
    // initialises picks the overload.
    const struct {
        const char* name;
        Value (*kit)(const Value&, const Value&);
        Value (*kitNumber)(const Value&, double);
        Value (*kitLeftNumber)(double, const Value&);
        Value& (Value::*kitInPlace)(const Value&);
        InPlaceOp runtimeInPlace;
        ValueOp runtime;
        NumberOp runtimeNumber;
        LeftNumberOp runtimeLeftNumber;
    } ops[] = {
        {"+", kit::operator+, kit::operator+, kit::operator+, &Value::operator+=, Op_AddValueToValue, Op_AddValueValue,
         Op_AddValueNumber, Op_AddNumberValue},
        {"-", kit::operator-, kit::operator-, kit::operator-, &Value::operator-=, Op_SubtractValueFromValue,
         Op_SubtractValueValue, Op_SubtractValueNumber, Op_SubtractNumberValue},
        {"*", kit::operator*, kit::operator*, kit::operator*, &Value::operator*=, Op_MultiplyValueByValue,
         Op_MultiplyValueValue, Op_MultiplyValueNumber, Op_MultiplyNumberValue},
        {"/", kit::operator/, kit::operator/, kit::operator/, &Value::operator/=, Op_DivideValueByValue,
         Op_DivideValueValue, Op_DivideValueNumber, Op_DivideNumberValue},
    };
    // Same bytes (a new text: the same kind and characters) and same messages.
    auto expectSame = [&](Value kitResult, auto runtime, const std::string& what) {
        // The kit's operation has already run when this body starts, because its result is an
        // argument. Its messages are taken first, and only then does the runtime run, so the two
        // sets are never mixed.
        const std::string kitErrors = errors.Take();
        Value runtimeResult;
        runtime(runtimeResult.Raw());
        // Two texts made separately have different addresses, so their bytes would differ even
        // when they are equal; the characters are compared instead. For any other result the whole
        // struct must match, kind and flags included.
        if (kitResult.Kind() == VALUE_STRING && runtimeResult.Kind() == VALUE_STRING)
            EXPECT_STREQ(ScriptValue_GetStringText(kitResult.Raw()), ScriptValue_GetStringText(runtimeResult.Raw()))
                << what;
        else
            EXPECT_EQ(std::memcmp(kitResult.Raw(), runtimeResult.Raw(), sizeof(ScriptValue)), 0) << what;
        EXPECT_EQ(kitErrors, errors.Take()) << what;
    };
    for (const auto& op : ops)
        for (const Value& a : values)
            for (const Value& b : values) {
                const std::string what = std::string(ScriptValue_KindName(a.Raw())) + " " + op.name + " " +
                                         ScriptValue_KindName(b.Raw()) + " " + std::to_string(a.Raw()->real) + " " +
                                         std::to_string(b.Raw()->real);
                expectSame(op.kit(a, b), [&](ScriptValue* out) { op.runtime(out, a.Raw(), b.Raw()); }, what);
                // The operator works on a copy because a is needed again for the runtime's side
                // and for the remaining pairs. The runtime's version starts from its own copy of a
                // for the same reason.
                Value inPlace = a;
                (inPlace.*op.kitInPlace)(b);
                expectSame(
                    std::move(inPlace),
                    [&](ScriptValue* out) {
                        Op_CopyValue(out, a.Raw());
                        op.runtimeInPlace(out, b.Raw());
                    },
                    what + " (in place)");
                const double number = b.Raw()->real;
                // The forms with a plain number only make sense when that operand is a real. The
                // number on the right needs b to be one, and the form with the number on the left,
                // further down, needs both to be.
                if (b.Kind() != VALUE_REAL) continue;
                expectSame(op.kitNumber(a, number), [&](ScriptValue* out) { op.runtimeNumber(out, a.Raw(), number); },
                           what + " (number right)");
                if (a.Kind() != VALUE_REAL) continue;
                const double left = a.Raw()->real;
                expectSame(op.kitLeftNumber(left, b),
                           [&](ScriptValue* out) { op.runtimeLeftNumber(out, left, b.Raw()); }, what + " (number left)");
            }
}

TEST(KitValue, Arithmetic)
{
    RaisedErrors errors;
    EXPECT_EQ(RealOf(Value(7) % Value(3)), 1);
    EXPECT_EQ(RealOf(Value(-7) % Value(3)), -1) << "the sign of the dividend";
    // The exact quotient is -3.75. The answer -3 lies toward zero, where rounding down would give
    // -4.
    EXPECT_EQ(RealOf(kit::div(Value(-7.5), Value(2))), -3);
    EXPECT_EQ(RealOf(-Value(4)), -4);
    EXPECT_EQ(RealOf(2 * Value(3) - 1), 5);
    EXPECT_EQ(RealOf(Value(1) / 4), 0.25);
    EXPECT_STREQ(ScriptValue_GetStringText((Value("ab") + Value("cd")).Raw()), "abcd");
    EXPECT_EQ(errors.Take(), "");
    (void)(Value(1) % Value(0));
    EXPECT_EQ(errors.Take(), "DoMod :: Divide by zero");
    Value text = "t";
    text += 1;
    EXPECT_EQ(errors.Take(), "unable to add a number to string");
    Value unset = Value::Unset();
    unset += 1;
    // Only the beginning of this message is looked for, since the rest describes the operands.
    EXPECT_NE(errors.Take().find("invalid type for += lhs="), std::string::npos);
}

TEST_F(KitTest, WithBlockTakesItsInstancesAtTheStart)
{
    // Three instances of objEnemy with objBat; the first turn destroys one that comes
    // later and creates one, which the block must not visit.
    std::vector<CInstance*> visited;
    CInstance* created = nullptr;
    CInstance* destroyed = nullptr;
    WITH(0)
    {
        visited.push_back(kit::g_Self);
        EXPECT_EQ(kit::g_Other, a) << "other is the block's self";
        if (visited.size() == 1) {
            // On the first turn nobody else has been visited, so any instance other than the
            // current one is still to come. The loop takes the first such one: b if the block
            // starts with a, and a otherwise.
            for (CInstance* i : {a, b, bat})
                if (i != kit::g_Self && !destroyed) destroyed = i;
            Instance_Destroy(destroyed);
            created = world.Create(0, 0, 0);
        }
    }
    // Three turns are the instances that existed at the start: the destroyed one is counted and
    // the created one is not.
    EXPECT_EQ(visited.size(), 3u);
    EXPECT_NE(std::find(visited.begin(), visited.end(), destroyed), visited.end())
        << "an instance destroyed by an earlier turn still gets its turn";
    EXPECT_EQ(std::find(visited.begin(), visited.end(), created), visited.end());
    EXPECT_EQ(kit::g_Self, a) << "self and other come back after the block";
    EXPECT_EQ(kit::g_Other, b);

    int turns = 0;
    // Three targets with nothing to visit: no one, an object without instances, and an id that
    // belongs to no instance. The body must not run for any of them.
    WITH(TARGET_NOONE) turns++;
    WITH(2) turns++;
    WITH(999999) turns++;
    EXPECT_EQ(turns, 0);
    WITH(bat->m_id)
    {
        EXPECT_EQ(kit::g_Self, bat);
        // The break leaves the block's own loop early, so self and other have to be restored on
        // this way out as well as at the normal end.
        break;
    }
    EXPECT_EQ(kit::g_Self, a) << "break leaves the block restored";
}

TEST_F(KitTest, InstancesOfAnObject)
{
    std::vector<double> ids;
    for (Value id : kit::InstancesOf(0)) {
        ids.push_back(RealOf(id));
        // One instance of the same object is created on each turn. If the loop followed the live
        // list, it would meet them and the ids collected would be more than three.
        world.Create(0, 0, 0); // not in the list taken at the start
    }
    // Sorting takes the visiting order out of the check. The expected list is written in creation
    // order, so it relies on ids rising as instances are created.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<double>{double(a->m_id), double(b->m_id), double(bat->m_id)}));
    EXPECT_EQ(kit::g_Self, a) << "iterating does not change self";
    int none = 0;
    for (Value id : kit::InstancesOf(2)) none += id.Kind() == VALUE_REAL;
    EXPECT_EQ(none, 0);
}

}  // namespace kit_test
