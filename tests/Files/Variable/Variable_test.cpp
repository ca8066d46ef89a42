// Variables by id on instances, targets and the global object; the built-in variable
// registry; the name registry.
#include "Files/Variable/Variable.h"

#include "Files/Code/CodeLink.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Host/Dialog/Dialog.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace variable_test {
// Exercises the variable layer through a fixture that gives each test a small world of three
// objects and a fresh global object, then reads and writes variables by id, by name, by target and
// along the scope chain. Ids from VARIABLE_SLOT_BASE up stand for slots held on an object, while
// the small ids below it index the built-in registry. Raised errors reach g_errors through a hook
// set in SetUp, so tests can compare message texts or check that none was raised. File-scope state
// such as g_speed is not reset between tests, so a test that reads it gives it a value first.
std::vector<std::string> g_errors;
// Copies the text into a string, so the message need not outlive the call.
void CaptureError(const char* message) { g_errors.push_back(message); }

// Value-initialised first, so the fields not set here, flags among them, start at zero.
ScriptValue Real(double number)
{
    ScriptValue value{};
    value.real = number;
    value.kind = VALUE_REAL;
    return value;
}

// Backs the "speed" built-in. The getter and setter ignore the instance they are given, so the
// value is shared by all instances.
double g_speed = 0;
bool GetSpeed(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, g_speed);
    return true;
}
bool SetSpeed(CInstance*, int32_t, const ScriptValue* value)
{
    g_speed = value->real;
    return true;
}
// Registered with a null setter, which makes the variable read-only.
bool GetConstant(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, 42);
    return true;
}

// world is a member, so it exists before SetUp runs and is destroyed after TearDown has freed the
// registries.
class VariableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        Error_SetRaiseHook(CaptureError);
        // Room for eight names in each of the two lists, and no local slots. The registry tests
        // depend on the size: slots 50 and 99 lie past it, and twelve global names must make the
        // list grow.
        Variable_InitNameTables(8, 8, 0);
        global = new CInstance(8, 0, 0);
        g_pGlobal = global;
        // An object's index is its place in this list: objEnemy 0, objBat 1 with parent 0, objDoor
        // 2. Tests use these bare numbers as targets, so changing the order changes what they
        // match.
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objEnemy"), ObjectWorld::Obj("objBat", 0), ObjectWorld::Obj("objDoor")}));
    }
    void TearDown() override
    {
        delete global;
        g_pGlobal = nullptr;
        // Empties the registry so that the next test's first built-in gets index 0 again.
        Variable_BuiltIn_FreeAll();
        Variable_InitNameTables(0, 0, 0);
        // Unhooked last, so an error raised during the steps above still goes to g_errors.
        Error_SetRaiseHook(nullptr);
    }

    // Expects the read to succeed, so it suits only variables known to be there. The number is
    // copied out before the value is released.
    double Read(CInstance* instance, int32_t id)
    {
        ScriptValue out = Real(0);
        EXPECT_TRUE(Variable_GetByIndex(instance, id, ARRAY_NO_INDEX, &out));
        double number = out.real;
        ScriptValue_Release(&out);
        return number;
    }

    // An instance whose object becomes `object` during the pass (see Instance_ChangeObject).
    CInstance* Pending(int32_t object)
    {
        // Created as objDoor, which is unrelated to objects 0 and 1, so a match on either of them
        // can come only from the pending change.
        CInstance* instance = world.Create(2);
        Instance_ChangeObject(instance, object);
        return instance;
    }

    ObjectWorld world;
    CInstance* global = nullptr;
};

// The id form of slot 5. Calls that take an id get kHp, while FindVariableInMap and the raw slot
// calls get 5 for the same variable.
constexpr int32_t kHp = VARIABLE_SLOT_BASE + 5;

TEST_F(VariableTest, MissingSlotReadsUnsetWithoutCreatingIt)
{
    CInstance* self = world.Create(0);
    // Starts as a real number, so finding the value unset afterwards proves that the failed read
    // cleared it.
    ScriptValue out = Real(3);
    EXPECT_FALSE(Variable_GetByIndex(self, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(ScriptValue_Kind(&out), VALUE_UNSET);
    // A read must not add the slot as a side effect; the write below does add it.
    EXPECT_EQ(self->FindVariableInMap(5), nullptr);

    ScriptValue ten = Real(10);
    EXPECT_TRUE(Variable_SetByIndex(self, kHp, ARRAY_NO_INDEX, &ten));
    EXPECT_NE(self->FindVariableInMap(5), nullptr);
    EXPECT_EQ(Read(self, kHp), 10.0);
}

TEST_F(VariableTest, SelfOtherAndGlobalKeepTheirOwnSlots)
{
    CInstance* self = world.Create(0);
    CInstance* other = world.Create(1);
    ScriptValue one = Real(1), two = Real(2), three = Real(3);
    Variable_SetByIndex(self, kHp, ARRAY_NO_INDEX, &one);
    Variable_SetByIndex(other, kHp, ARRAY_NO_INDEX, &two);
    Variable_SetByIndex(g_pGlobal, kHp, ARRAY_NO_INDEX, &three);
    EXPECT_EQ(Read(self, kHp), 1.0);
    EXPECT_EQ(Read(other, kHp), 2.0);
    EXPECT_EQ(Read(g_pGlobal, kHp), 3.0);

    // Elements of an array variable by flat index.
    ScriptValue seven = Real(7);
    // A flat index packs row and column: 1 * ARRAY_INDEX_STRIDE + 2 is element [1,2]. The slot
    // does not exist yet, so this write also creates the array.
    EXPECT_TRUE(Variable_SetByIndex(self, kHp + 1, 1 * ARRAY_INDEX_STRIDE + 2, &seven));
    ScriptValue out = Real(0);
    EXPECT_TRUE(Variable_GetByIndex(self, kHp + 1, 1 * ARRAY_INDEX_STRIDE + 2, &out));
    EXPECT_EQ(out.real, 7.0);
}

TEST_F(VariableTest, ObjectWithoutSlotsDropsWritesAndReadsNothing)
{
    // A slot count of 0 leaves m_slotMap null. The write still returns true although the value is
    // dropped, so success from Variable_SetByIndex does not prove that something was stored.
    CInstance empty(0, 100999, 0);
    ScriptValue one = Real(1), out = Real(0);
    EXPECT_TRUE(Variable_SetByIndex(&empty, kHp, ARRAY_NO_INDEX, &one));
    EXPECT_FALSE(Variable_GetByIndex(&empty, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(empty.m_slotMap, nullptr);
}

TEST_F(VariableTest, BuiltInVariablesUseTheirGetterAndSetter)
{
    Variable_BuiltIn_Add("speed", GetSpeed, SetSpeed);
    Variable_BuiltIn_Add("answer", GetConstant, nullptr);
    int32_t speed = Variable_BuiltIn_Find("speed");
    int32_t answer = Variable_BuiltIn_Find("answer");
    ASSERT_EQ(speed, 0);
    ASSERT_EQ(answer, 1);
    // Names match whole; a prefix of a registered name is not found.
    EXPECT_EQ(Variable_BuiltIn_Find("spee"), -1);
    EXPECT_STREQ(Variable_BuiltIn_GetName(answer), "answer");
    // Two built-ins are registered, so 2 is the first index past the end. It and -1 get
    // placeholder text instead of a null pointer.
    EXPECT_STREQ(Variable_BuiltIn_GetName(2), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_BuiltIn_GetName(-1), "<unknown built-in variable>");

    CInstance* self = world.Create(0);
    ScriptValue five = Real(5);
    EXPECT_TRUE(Variable_SetByIndex(self, speed, ARRAY_NO_INDEX, &five));
    EXPECT_EQ(Read(self, speed), 5.0);
    // With no setter the write is refused, and the read below still gives the getter's 42.
    EXPECT_FALSE(Variable_SetByIndex(self, answer, ARRAY_NO_INDEX, &five));
    EXPECT_EQ(Read(self, answer), 42.0);
    EXPECT_FALSE(Variable_SetByIndex(self, 77, ARRAY_NO_INDEX, &five)); // no such record
}

// Compiled code's read of a built-in by name: into a plain value, into one that holds a
// text (released first), and of an id past the registry (unset, nothing read).
TEST_F(VariableTest, BuiltInVariablesReadByName)
{
    Variable_BuiltIn_Add("speed", GetSpeed, SetSpeed);
    g_speed = 3;
    CInstance* self = world.Create(0);
    const CompiledVariableName speed{"speed", Variable_BuiltIn_Find("speed")};
    // Id 7 is past the single registered built-in, so the read has no record to use.
    const CompiledVariableName missing{"missing", 7};

    ScriptValue plain = Real(0);
    EXPECT_TRUE(Variable_GetNamed(self, &speed, &plain));
    EXPECT_EQ(ScriptValue_Kind(&plain), VALUE_REAL);
    EXPECT_EQ(plain.real, 3.0);

    ScriptValue text{};
    ScriptValue_InitString(&text, "held");
    EXPECT_TRUE(Variable_GetNamed(self, &speed, &text));
    EXPECT_EQ(ScriptValue_Kind(&text), VALUE_REAL);
    EXPECT_EQ(text.real, 3.0);

    ScriptValue none = Real(1);
    EXPECT_FALSE(Variable_GetNamed(self, &missing, &none));
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNSET);
}

// Compiled reads and writes by name where the name's remembered slot cannot answer: the
// game's own variable on instances it has not met (unset until written, each instance's
// own slot), built-in names (their getter and setter, even where the instance holds a
// slot under the same id, which a find gives but the name never remembers), and an
// instance made where a deleted one was.
TEST_F(VariableTest, NamesReadAndWrittenOnInstancesTheyHaveNotMet)
{
    Variable_BuiltIn_Add("speed", GetSpeed, SetSpeed);
    Variable_BuiltIn_Add("answer", GetConstant, nullptr);
    const CompiledVariableName hp{"hp", kHp};
    const CompiledVariableName speed{"speed", Variable_BuiltIn_Find("speed")};
    const CompiledVariableName answer{"answer", Variable_BuiltIn_Find("answer")};
    const CompiledVariableName missing{"missing", 7};
    // The number read, or -1 for nothing read (which leaves the value unset).
    auto read = [](CInstance* instance, const CompiledVariableName* name) {
        ScriptValue out = Real(-1);
        bool found = Variable_ReadNamed(instance, name, &out);
        // Checks both directions: a found value must be a real, and a miss must leave the value
        // unset, not at the initial -1.
        EXPECT_EQ(ScriptValue_Kind(&out), found ? VALUE_REAL : VALUE_UNSET);
        return found ? out.real : -1.0;
    };
    CInstance* a = world.Create(0);
    CInstance* b = world.Create(0);
    const ScriptValue one = Real(1), two = Real(2), nine = Real(9);

    EXPECT_EQ(read(a, &hp), -1);
    EXPECT_TRUE(Variable_SetNamed(a, &hp, ARRAY_NO_INDEX, &one));
    EXPECT_EQ(read(b, &hp), -1) << "b has no hp of its own";
    EXPECT_TRUE(Variable_SetNamed(b, &hp, ARRAY_NO_INDEX, &two));
    // Reads alternate between the two instances through the same name. A slot remembered from one
    // and used for the other would give b the 1.0 of a, or the reverse, and the second turn
    // repeats this once both have been met.
    for (int turn = 0; turn < 2; turn++) {
        EXPECT_EQ(read(a, &hp), 1.0);
        EXPECT_EQ(read(b, &hp), 2.0);
    }

    // Plants a 9 in a slot of the instance under the built-in's own id, bypassing the setter. From
    // here on, 9 in a read means that the slot was used in place of the getter.
    EXPECT_TRUE(Variable_SetObjectSlot(a, speed.id, ARRAY_NO_INDEX, &nine));
    ASSERT_NE(Variable_FindNamedSlot(a, &speed), nullptr);
    g_speed = 3;
    // The second turn would catch a slot remembered during the first.
    for (int turn = 0; turn < 2; turn++) EXPECT_EQ(read(a, &speed), 3.0) << "the getter, not the slot";
    EXPECT_TRUE(Variable_SetNamed(a, &speed, ARRAY_NO_INDEX, &two));
    EXPECT_EQ(g_speed, 2.0);
    // The named write went to the setter, which put 2 in g_speed, and left the planted slot at 9.
    EXPECT_EQ(Variable_FindObjectSlot(a, speed.id)->real, 9.0);
    EXPECT_FALSE(Variable_SetNamed(a, &answer, ARRAY_NO_INDEX, &one)) << "read-only";
    EXPECT_EQ(read(a, &answer), 42.0);
    EXPECT_FALSE(Variable_SetNamed(a, &missing, ARRAY_NO_INDEX, &one));
    EXPECT_EQ(read(a, &missing), -1);

    auto* gone = new CInstance(8, 0, 0);
    EXPECT_TRUE(Variable_SetNamed(gone, &hp, ARRAY_NO_INDEX, &nine));
    // A new instance of the same size often gets the freed address. If the name recognised its
    // instance by address alone, it could return the 9 stored here or touch freed memory.
    delete gone;
    auto* made = new CInstance(8, 0, 0); // mostly where `gone` was
    EXPECT_EQ(read(made, &hp), -1);
    delete made;
}

TEST_F(VariableTest, TheFiveHundredAndFirstBuiltInIsRefused)
{
    Host::Dialog_ResetScripted();
    // Dialogs go to the scripted host, so the refusal can be counted and its text read instead of
    // stopping the run.
    Host::Dialog_UseScripted({});
    // Each add takes the next index, so v0 gets 0 and v499 gets 499, which fills the registry
    // exactly without a dialog.
    for (int i = 0; i < BUILTIN_VARIABLE_MAX; i++)
        Variable_BuiltIn_Add(std::string("v").append(std::to_string(i)).c_str(), GetConstant, nullptr);
    EXPECT_EQ(Variable_BuiltIn_Count(), 500);
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 0);
    Variable_BuiltIn_Add("one_too_many", GetConstant, nullptr);
    EXPECT_EQ(Variable_BuiltIn_Count(), 500);
    EXPECT_EQ(Variable_BuiltIn_Find("one_too_many"), -1);
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1);
    EXPECT_STREQ(Host::Dialog_LastText(), "INTERNAL ERROR: Adding too many variables");
    EXPECT_EQ(Variable_BuiltIn_Find("v499"), 499);
}

TEST_F(VariableTest, ObjectTargetReadsFirstInstanceAndWritesAllDescendants)
{
    CInstance* enemy = world.Create(0);
    CInstance* bat1 = world.Create(1);
    // Gets no hp of its own before the write to the parent object, so reading 9 from it later
    // shows that a target write creates missing slots.
    CInstance* bat2 = world.Create(1);
    CInstance* door = world.Create(2);
    ScriptValue one = Real(1), two = Real(2);
    Variable_SetByIndex(enemy, kHp, ARRAY_NO_INDEX, &one);
    Variable_SetByIndex(bat1, kHp, ARRAY_NO_INDEX, &two);

    ScriptValue out = Real(0);
    // Target 0 also covers the two bats, but a read takes one instance: the enemy, created first,
    // with 1. Target 1 narrows the match to the bats and gives the 2 of bat1.
    EXPECT_TRUE(Variable_GetFromTarget(0, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 1.0);
    EXPECT_TRUE(Variable_GetFromTarget(1, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 2.0);

    ScriptValue nine = Real(9);
    EXPECT_TRUE(Variable_SetOnTargetOrError(0, kHp, ARRAY_NO_INDEX, &nine));
    EXPECT_EQ(Read(enemy, kHp), 9.0);
    EXPECT_EQ(Read(bat1, kHp), 9.0);
    EXPECT_EQ(Read(bat2, kHp), 9.0);
    // objDoor does not descend from object 0, so the write must not even create the slot there.
    EXPECT_EQ(door->FindVariableInMap(5), nullptr);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(VariableTest, InstanceAndAllTargets)
{
    CInstance* first = world.Create(2);
    CInstance* second = world.Create(0);
    // The deactivated instance comes first and holds no hp, so a TARGET_ALL read that failed to
    // skip it would find nothing.
    first->m_instanceFlags |= INSTANCE_DEACTIVATED;
    ScriptValue four = Real(4), out = Real(0);
    EXPECT_TRUE(Variable_SetOnTargetOrError(second->m_id, kHp, ARRAY_NO_INDEX, &four));
    EXPECT_TRUE(Variable_GetFromTarget(TARGET_ALL, kHp, ARRAY_NO_INDEX, &out)); // skips the deactivated one
    EXPECT_EQ(out.real, 4.0);
    // A deactivated instance is still read by its id; a destroyed one is not.
    Variable_SetByIndex(first, kHp, ARRAY_NO_INDEX, &four);
    EXPECT_TRUE(Variable_GetFromTarget(first->m_id, kHp, ARRAY_NO_INDEX, &out));
    // Sets the flag alone, without a flush, so the instance is still in memory and the lookup has
    // to reject it by the flag.
    first->m_instanceFlags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(Variable_GetFromTarget(first->m_id, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_TRUE(g_VariableNotFound);
    EXPECT_FALSE(Variable_GetFromTarget(TARGET_NOONE, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_FALSE(Variable_SetOnTargetOrError(TARGET_NOONE, kHp, ARRAY_NO_INDEX, &four));
    // TARGET_NOONE fails quietly: even the OrError write returns false without raising a message.
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(VariableTest, TargetErrorsCarryTheirMessages)
{
    CInstance* door = world.Create(2);
    // Leaves object 2 defined but without an active instance. Its errors can therefore give the
    // name objDoor, while index 7, which has no object, prints '(null)'.
    door->m_instanceFlags |= INSTANCE_DEACTIVATED;
    CInstance* enemy = world.Create(0);
    ScriptValue out = Real(0), one = Real(1);
    // Writing at index 0 makes hp an array of length one, which the out-of-range case needs.
    Variable_SetByIndex(enemy, kHp, 0, &one); // hp is an array of one element

    struct Case {
        int32_t target;
        int32_t arrayIndex;
        bool write;
        const char* message;
    };
    // In the range case, flat index 5 is row 0, column 5, hence [0,5], against an array of one row
    // and one element, hence [1,1]. The 100005 is kHp, which puts VARIABLE_SLOT_BASE at 100000.
    // Target 123456 gets a message with no name part.
    const Case cases[] = {
        {7, ARRAY_NO_INDEX, false, "Unable to find any instance for object index '7' name '(null)'"},
        {2, ARRAY_NO_INDEX, false, "Unable to find any instance for object index '2' name 'objDoor'"},
        {0, 5, false, "Variable Index [0,5] out of range [1,1] - 0.100005(100005,5)"},
        {2, ARRAY_NO_INDEX, true, "Unable to find any instance for object index '2' name 'objDoor'"},
        {7, ARRAY_NO_INDEX, true, "Unable to find any instance for object index '7' name '(null)'"},
        {123456, ARRAY_NO_INDEX, true, "Unable to find any instance for object index '123456'"},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        if (c.write) Variable_SetOnTargetOrError(c.target, kHp, c.arrayIndex, &one);
        else Variable_GetFromTargetOrError(c.target, kHp, c.arrayIndex, &out);
        // Asserted rather than expected, because the next line reads g_errors[0]. It also checks
        // that a failure raises one message, not several.
        ASSERT_EQ(g_errors.size(), 1u) << c.message;
        EXPECT_EQ(g_errors[0], c.message);
    }

    // With the instances destroyed and flushed, TARGET_ALL has nothing to match. Its own value,
    // -3, is then printed as the object index.
    for (CInstance* at : world.RoomOrder()) Instance_Destroy(at);
    Run_FlushInstances();
    g_errors.clear();
    Variable_SetOnTargetOrError(TARGET_ALL, kHp, ARRAY_NO_INDEX, &one);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "Unable to find any instance for object index '-3'");
}

TEST_F(VariableTest, PendingInstancesMatchByAncestorOrByOwnObject)
{
    CInstance* bat = Pending(1);
    ScriptValue six = Real(6), out = Real(0);
    Variable_SetByIndex(bat, kHp, ARRAY_NO_INDEX, &six);
    // Reads by id find pending instances of descendants; raw slot reads only their own object's.
    EXPECT_TRUE(Variable_GetFromTarget(0, kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 6.0);
    // The pending object is 1, whose parent is 0. The id read above accepts the ancestor, while
    // the raw slot read wants the pending object itself, so 0 fails and 1 succeeds.
    EXPECT_FALSE(Variable_GetSlotFromTarget(0, 5, ARRAY_NO_INDEX, &out));
    EXPECT_TRUE(Variable_GetSlotFromTarget(1, 5, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 6.0);

    ScriptValue eight = Real(8);
    // Returns true although nothing matched, as the unchanged 6 below shows. The result of a raw
    // slot write does not tell whether an instance was written.
    EXPECT_TRUE(Variable_SetSlotOnTarget(0, 5, ARRAY_NO_INDEX, &eight));
    EXPECT_EQ(Read(bat, kHp), 6.0);
    EXPECT_TRUE(Variable_SetSlotOnTarget(1, 5, ARRAY_NO_INDEX, &eight));
    EXPECT_EQ(Read(bat, kHp), 8.0);
    EXPECT_TRUE(Variable_SetSlotOnTarget(999999, 5, ARRAY_NO_INDEX, &eight)); // a missing id is accepted
    EXPECT_FALSE(Variable_SetSlotOnTarget(TARGET_NOONE, 5, ARRAY_NO_INDEX, &eight));
}

TEST_F(VariableTest, TargetObjectNames)
{
    CInstance* bat = world.Create(1);
    // TARGET_ALL takes its name from an instance, here the lone bat. An object index such as 2 is
    // named without having any instance.
    EXPECT_STREQ(Variable_TargetObjectName(TARGET_ALL), "objBat");
    EXPECT_STREQ(Variable_TargetObjectName(2), "objDoor");
    EXPECT_STREQ(Variable_TargetObjectName(bat->m_id), "objBat");
    EXPECT_STREQ(Variable_TargetObjectName(9), "<unknown_object>");
    EXPECT_STREQ(Variable_TargetObjectName(TARGET_NOONE), "<unknown_object>");
}

TEST_F(VariableTest, NameRegistryByScope)
{
    EXPECT_EQ(Variable_RegisterName("score", TARGET_GLOBAL, 2), VARIABLE_SLOT_BASE + 2);
    EXPECT_EQ(Variable_RegisterName("hp", TARGET_SELF, 5), VARIABLE_SLOT_BASE + 5);
    EXPECT_EQ(Variable_RegisterName("far", TARGET_SELF, 50), VARIABLE_SLOT_BASE + 50); // past the list: map only
    EXPECT_EQ(Variable_RegisterName("tmp", TARGET_LOCAL, 1), VARIABLE_SLOT_BASE + 1);
    // Slot 99 does not fit the global list of eight. The id is still returned, but the name is not
    // kept where Variable_FindGlobalName looks, so that lookup gives -1 below.
    EXPECT_EQ(Variable_RegisterName("outside", TARGET_GLOBAL, 99), VARIABLE_SLOT_BASE + 99);

    // A lookup ignores the slot passed with it: score comes back as slot 2 although 0 was given.
    EXPECT_EQ(Variable_RegisterName("score", TARGET_LOOKUP, 0), VARIABLE_SLOT_BASE + 2);
    EXPECT_EQ(Variable_RegisterName("far", TARGET_LOOKUP, 0), VARIABLE_SLOT_BASE + 50);
    EXPECT_EQ(Variable_RegisterName("nothing", TARGET_LOOKUP, 0), -1);
    EXPECT_EQ(Variable_FindGlobalName("outside"), -1);

    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_GLOBAL, VARIABLE_SLOT_BASE + 2), "score");
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_GLOBAL, VARIABLE_SLOT_BASE + 3), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, VARIABLE_SLOT_BASE + 5), "hp");
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, VARIABLE_SLOT_BASE + 50), "far");
    EXPECT_STREQ(Variable_GetName(nullptr, -8, VARIABLE_SLOT_BASE + 5), "<unknown variable>");

    // The second argument decides where the name is sought: hp, an instance name, is found with 1
    // but not with 0, and score, a global one, is found with 3.
    EXPECT_EQ(Variable_FindIdForName("hp", 1), VARIABLE_SLOT_BASE + 5);
    EXPECT_EQ(Variable_FindIdForName("hp", 0), -1);
    EXPECT_EQ(Variable_FindIdForName("score", 3), VARIABLE_SLOT_BASE + 2);
    Variable_BuiltIn_Add("x", GetConstant, nullptr);
    // A built-in's id is its bare registry index, without VARIABLE_SLOT_BASE.
    EXPECT_EQ(Variable_FindIdForName("x", 1), 0);
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, 0), "x");
}

TEST_F(VariableTest, SlotIdsForNamesOnTheGlobalObjectAndOnInstances)
{
    Variable_RegisterName("hp", TARGET_SELF, 0);
    CInstance* self = world.Create(0);
    // The result is a bare slot number, unlike the based id that Variable_RegisterName returns.
    EXPECT_EQ(Variable_GetSlotIdForName(self, "hp"), 0);
    // The Get form adds an unknown name, whereas the Find form only looks. Slot 0 belongs to hp,
    // so mana gets 1.
    int32_t fresh = Variable_GetSlotIdForName(self, "mana");
    EXPECT_EQ(fresh, 1); // the first free entry of the instance list
    EXPECT_EQ(Variable_FindSlotIdForName(self, "mana"), 1);
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, VARIABLE_SLOT_BASE + 1), "mana");

    // The global object uses the global list while the collector is off.
    EXPECT_EQ(Variable_FindSlotIdForName(g_pGlobal, "hp"), -1);
    EXPECT_EQ(Variable_GetSlotIdForName(g_pGlobal, "lives"), 0);
    EXPECT_EQ(Variable_FindGlobalName("lives"), 0);
    // With lives at 0, g1 to g7 fill the list of eight, and g8 is the first name that makes it
    // grow. Numbers must run on without a gap.
    for (int i = 1; i < 12; i++) // past the list's capacity it grows
        EXPECT_EQ(Variable_GetSlotIdForName(g_pGlobal, std::string("g").append(std::to_string(i)).c_str()), i);
}

// A name looked up again from the same text is found from what the lookup before it left:
// that answer holds only while the text there is the same, the map has taken no name and
// the tables were not made anew.
TEST_F(VariableTest, ANameAskedAgainFromTheSameTextAnswersAsTheMapDoes)
{
    Variable_RegisterName("alpha", TARGET_SELF, 3);
    Variable_RegisterName("beta", TARGET_SELF, 5);
    // One writable buffer keeps the address fixed while the text changes, so an answer kept by
    // address alone would be wrong. Sixteen bytes hold the longest text used, "alphabet", with its
    // terminator.
    char asked[16] = "alpha";
    EXPECT_EQ(Variable_LookupNameMap(asked), 3);
    EXPECT_EQ(Variable_LookupNameMap(asked), 3);
    std::strcpy(asked, "beta");
    EXPECT_EQ(Variable_LookupNameMap(asked), 5) << "another text at the same address";
    std::strcpy(asked, "alphabet");
    EXPECT_EQ(Variable_LookupNameMap(asked), -1) << "a longer text that begins alike";
    std::strcpy(asked, "alp");
    EXPECT_EQ(Variable_LookupNameMap(asked), -1) << "a shorter one";
    std::strcpy(asked, "gamma");
    // A miss on the text that is registered next. A remembered -1 must give way once the map takes
    // the name.
    EXPECT_EQ(Variable_LookupNameMap(asked), -1);
    Variable_RegisterName("gamma", TARGET_SELF, 7);
    EXPECT_EQ(Variable_LookupNameMap(asked), 7) << "a name the map took after a miss";
    // The slot 7 remembered for this same text and address must be dropped with the old tables.
    // Registering at 2 afterwards makes a stale answer visible.
    Variable_InitNameTables(8, 8, 0);
    EXPECT_EQ(Variable_LookupNameMap(asked), -1) << "the tables made anew";
    Variable_RegisterName("gamma", TARGET_SELF, 2);
    EXPECT_EQ(Variable_LookupNameMap(asked), 2);
}

TEST_F(VariableTest, OldFormatAndLocalNames)
{
    // A global switch that TearDown does not restore, so the test has to turn it off itself before
    // it ends.
    g_VariableOldFormat = true;
    // In this mode ids are handed out in order of first use, and asking for a name again returns
    // the id it already has.
    EXPECT_EQ(Variable_FindOrAddByName("alpha"), VARIABLE_SLOT_BASE);
    EXPECT_EQ(Variable_FindOrAddByName("beta"), VARIABLE_SLOT_BASE + 1);
    EXPECT_EQ(Variable_FindOrAddByName("alpha"), VARIABLE_SLOT_BASE);
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, VARIABLE_SLOT_BASE + 1), "beta");
    EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, VARIABLE_SLOT_BASE + 2), "<unknown variable>");
    g_VariableOldFormat = false;

    const char* names[] = {"i", "j"};
    VariableLocalNames record{"lum_Script_scrMove", 2, names};
    Variable_LoadLocalNames(&record, 1);
    EXPECT_STREQ(Variable_GetName("lum_Script_scrMove", TARGET_LOCAL, VARIABLE_SLOT_BASE + 1), "j");
    // The record holds two names, so slot 2 is one past its end. The last check asks about a
    // script for which no record was loaded.
    EXPECT_STREQ(Variable_GetName("lum_Script_scrMove", -12, VARIABLE_SLOT_BASE + 2), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName("lum_Script_other", TARGET_LOCAL, VARIABLE_SLOT_BASE), "<unknown variable>");
}

TEST_F(VariableTest, ScopeChainFindsSetsAndDeletes)
{
    ScriptValue one = Real(1), two = Real(2), out = Real(0);
    EXPECT_FALSE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    // No object in the chain holds the variable yet, so the write creates it on the global object.
    Variable_SetInScopeChain(kHp, ARRAY_NO_INDEX, &one);
    ScriptValue* slot = global->FindVariableInMap(5);
    ASSERT_NE(slot, nullptr);
    // The flags come from the store itself, since Real leaves them at zero. They let the variable
    // be deleted further down, while the slot whose flags are cleared is kept.
    EXPECT_EQ(slot->flags, 7u);
    EXPECT_TRUE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 1.0);

    Variable_SetGlobal(kHp + 1, ARRAY_NO_INDEX, &two);
    slot = global->FindVariableInMap(6);
    slot->flags = 0; // not deletable
    EXPECT_FALSE(Variable_DeleteInScopeChain(kHp + 1));
    EXPECT_TRUE(Variable_DeleteInScopeChain(kHp));
    EXPECT_FALSE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    EXPECT_TRUE(Variable_DeleteInScopeChain(kHp + 2)); // nothing holds it
}

// The accessor's getter and setter natives, and what they saw.
ZBObjectBase* g_accessorSelf = nullptr;
double g_accessorStored = 0;
// Returns a fixed 42 and records which object it was called on.
void AccessorGet(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    // The pointer may be a plain script object passed as CInstance, so it is kept for comparison
    // and never used as an instance.
    g_accessorSelf = reinterpret_cast<ZBObjectBase*>(self);
    ScriptValue_SetReal(result, 42);
}
// An argument count other than one stores -1, so a wrong call fails the comparison with 9.
void AccessorSet(ScriptValue*, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    g_accessorSelf = reinterpret_cast<ZBObjectBase*>(self);
    g_accessorStored = argc == 1 ? args[0].real : -1;
}
// Has the signature of a built-in getter rather than of a native function, for the last accessor
// case. Its 7 differs from the 42 of AccessorGet, which shows which of them ran.
bool SpeedGetterAsBuiltin(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, 7);
    return true;
}

// An accessor object whose getter and setter are the given function values (null: unset).
ZBObjectBase* MakeAccessor(const ScriptValue* getter, const ScriptValue* setter)
{
    // Slot 0 is the getter and slot 1 the setter, in the order of the functions array below.
    ZBObjectBase* accessor = GC_AllocObject(2, VALUE_UNSET, false);
    accessor->m_kind = OBJECT_KIND_ACCESSOR;
    const ScriptValue* functions[2] = {getter, setter};
    for (int32_t i = 0; i < 2; i++) {
        // An unset function gets no slot at all, rather than a slot holding null.
        if (!functions[i]) continue;
        ScriptValue* slot = accessor->GetOrAddVariableInMap(i);
        // Points at the caller's function object without making another, so several accessors can
        // share one function and the test disposes of it separately.
        slot->ptr = functions[i]->obj;
        slot->kind = VALUE_ACCESSOR;
    }
    return accessor;
}

TEST_F(VariableTest, ScopeChainReadsAndWritesAccessorsThroughTheirFunctions)
{
    ScriptValue getter{}, setter{};
    ScriptValue_NewScriptRef(&getter);
    static_cast<CScriptRef*>(getter.obj)->m_native = &AccessorGet;
    ScriptValue_NewScriptRef(&setter);
    static_cast<CScriptRef*>(setter.obj)->m_native = &AccessorSet;
    ZBObjectBase* accessor = MakeAccessor(&getter, &setter);
    // The accessor lives on the second object of the chain.
    ZBObjectBase* scope = GC_AllocObject(8, VALUE_UNSET, false);
    // Links a second object behind the global one, so the lookup has to go past global to find
    // slot 5.
    global->m_scopeLink = scope;
    ScriptValue* property = scope->GetOrAddVariableInMap(5);
    property->obj = accessor;
    property->kind = VALUE_OBJECT;

    ScriptValue out = Real(0), nine = Real(9);
    EXPECT_TRUE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 42.0);
    // The getter runs on the object that holds the property, not on the global object where the
    // search began or on the accessor.
    EXPECT_EQ(g_accessorSelf, scope);
    g_accessorSelf = nullptr;
    Variable_SetInScopeChain(kHp, ARRAY_NO_INDEX, &nine);
    EXPECT_EQ(g_accessorStored, 9.0);
    EXPECT_EQ(g_accessorSelf, scope);
    EXPECT_EQ(scope->FindVariableInMap(5)->obj, accessor); // the property is still the accessor

    // An accessor without a setter ignores writes; one without a getter reads undefined.
    ZBObjectBase* readOnly = MakeAccessor(&getter, nullptr);
    property->obj = readOnly;
    // Cleared because the earlier write left 9 here, the same number that is written next.
    g_accessorStored = 0;
    Variable_SetInScopeChain(kHp, ARRAY_NO_INDEX, &nine);
    EXPECT_EQ(g_accessorStored, 0.0);
    ZBObjectBase* writeOnly = MakeAccessor(nullptr, &setter);
    property->obj = writeOnly;
    // The read counts as found although the accessor has no getter; the value is undefined rather
    // than unset.
    EXPECT_TRUE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(ScriptValue_Kind(&out), uint32_t(VALUE_UNDEFINED));

    // A function object that carries a built-in variable's getter.
    ScriptValue builtin{};
    ScriptValue_NewScriptRef(&builtin);
    Variable_RegisterName("[[Call_Cpp_Builtin]]", TARGET_SELF, 7);
    // Stores the getter's address as a property of the function object, which has no m_native set
    // here. Reading through the accessor then calls it.
    builtin.obj->AddPtrProperty("[[Call_Cpp_Builtin]]", reinterpret_cast<void*>(&SpeedGetterAsBuiltin), 0);
    ZBObjectBase* wrapped = MakeAccessor(&builtin, nullptr);
    property->obj = wrapped;
    EXPECT_TRUE(Variable_GetInScopeChain(kHp, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 7.0);

    // Unlinked before scope is disposed of, so that global does not keep a pointer to a dead
    // object until TearDown deletes it.
    global->m_scopeLink = nullptr;
    // The getter and the setter are each held by two accessors, so the functions, accessors and
    // scope are listed once apiece.
    for (ZBObjectBase* object : {getter.obj, setter.obj, builtin.obj, accessor, readOnly, writeOnly, wrapped, scope})
        GC_DisposeObject(object, false);
}

TEST_F(VariableTest, SettingAGlobalLeavesTheContextStackAsItWas)
{
    // The collector switch is global, so its state is saved here and put back before the test
    // ends.
    bool wasEnabled = g_GCEnabled;
    g_GCEnabled = false;
    ContextStack_Push(global);
    EXPECT_EQ(ContextStack_Top(), nullptr); // the collector is off: nothing is kept
    g_GCEnabled = true;
    ZBObjectBase* outer = GC_AllocObject(0, VALUE_UNSET, false);
    ContextStack_Push(outer);
    ScriptValue one = Real(1);
    Variable_SetGlobal(kHp, ARRAY_NO_INDEX, &one);
    // Whatever Variable_SetGlobal does with the stack during the write, the caller's own context
    // must be on top again afterwards.
    EXPECT_EQ(ContextStack_Top(), outer);
    // A single pop empties the stack, which shows that no extra entry was left beneath or above
    // outer.
    EXPECT_EQ(ContextStack_Pop(), 0);
    EXPECT_EQ(ContextStack_Top(), nullptr);
    g_GCEnabled = wasEnabled;
    GC_DisposeObject(outer, false);
    EXPECT_EQ(Read(global, kHp), 1.0);
}

TEST_F(VariableTest, TheLocalCountIsKeptForTheLocalsOfBytecodeCalls)
{
    Variable_InitNameTables(8, 8, 12);
    EXPECT_EQ(Variable_LocalSlotCount(), 12);
    // A negative count is taken as zero.
    Variable_InitNameTables(8, 8, -1);
    EXPECT_EQ(Variable_LocalSlotCount(), 0);
}
} // namespace
