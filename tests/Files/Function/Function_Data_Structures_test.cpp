// The ds builtins: per-family results and errors on a missing id, the script-facing rules
// of each family, the grid accessor swap and the 130 registrations in order.
#include "Files/Function/Function_Data_Structures.h"

#include "Files/Code/Function.h"
#include "Files/Support/DataStructures.h"
#include "support/DsValues.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace function_data_structures_test {
const char* const kMissing = "Data structure with index does not exist.";

Val Call(const char* name, std::initializer_list<Val> arguments)
{
    BuiltinFunction f = DS_FindBuiltin(name);
    EXPECT_NE(f, nullptr) << name;
    std::vector<ScriptValue> args;
    for (const Val& a : arguments) args.push_back(a.v);
    Val result;
    if (f) f(&result.v, nullptr, nullptr, int32_t(args.size()), args.data());
    return result;
}

double Number(const Val& v) { return v.v.real; }

class DsBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override { DS_FreeAll(); }
    void TearDown() override
    {
        DS_FreeAll();
        Function_SwapGridAccessors(true);
    }
    CapturedErrors errors;
};

TEST_F(DsBuiltinsTest, MissingIdsGiveEachFamilysDefaultAndError)
{
    struct Case {
        const char* name;
        int32_t argc;
        const char* expected; // "undefined", or a number
        bool reported;
    };
    // Argument lists: id 99 (never created), then 1s.
    const Case cases[] = {
        {"ds_list_size", 1, "0", true},         {"ds_list_empty", 1, "undefined", true},
        {"ds_list_find_value", 2, "undefined", true}, {"ds_list_mark_as_map", 2, "-1", true},
        {"ds_list_destroy", 1, "undefined", true}, {"ds_list_add", 1, "undefined", true},
        {"ds_map_size", 1, "undefined", true},  {"ds_map_add", 3, "0", true},
        {"ds_map_replace_list", 3, "0", true},  {"ds_map_set_pre", 3, "1", true},
        {"ds_map_destroy", 1, "undefined", true}, {"ds_map_find_first", 1, "undefined", true},
        {"ds_stack_size", 1, "undefined", true}, {"ds_stack_push", 1, "undefined", true},
        {"ds_stack_destroy", 1, "undefined", true}, {"ds_queue_size", 1, "undefined", true},
        {"ds_queue_enqueue", 1, "undefined", false}, {"ds_queue_dequeue", 1, "undefined", true},
        {"ds_priority_size", 1, "undefined", true}, {"ds_priority_delete_max", 1, "undefined", true},
        {"ds_grid_width", 1, "0", true},        {"ds_grid_get", 3, "undefined", true},
        {"ds_grid_get_sum", 5, "undefined", true}, {"ds_grid_value_x", 6, "undefined", true},
        {"ds_exists", 2, "0", false},
    };
    for (const Case& c : cases) {
        errors.Clear();
        BuiltinFunction f = DS_FindBuiltin(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        std::vector<ScriptValue> args(8);
        for (ScriptValue& a : args) a.real = 1, a.kind = VALUE_REAL, a.flags = 0;
        args[0].real = 99;
        Val result;
        f(&result.v, nullptr, nullptr, c.argc, args.data());
        std::string got = result.IsUndefined() ? "undefined" : std::to_string(int(result.v.real));
        EXPECT_EQ(got, c.expected) << c.name;
        if (c.reported) {
            ASSERT_EQ(errors.Reports().size(), 1u) << c.name;
            EXPECT_EQ(errors.Reports()[0], kMissing) << c.name;
        } else {
            EXPECT_TRUE(errors.Reports().empty()) << c.name;
        }
    }
}

TEST_F(DsBuiltinsTest, DestroyingAFreedSlotIsSilentOnlyForListsAndMaps)
{
    Val list = Call("ds_list_create", {});
    Val map = Call("ds_map_create", {});
    Val queue = Call("ds_queue_create", {});
    for (const char* name : {"ds_list_destroy", "ds_map_destroy"}) {
        Val id = std::string(name) == "ds_list_destroy" ? list : map;
        Call(name, {id});
        Call(name, {id});
    }
    EXPECT_TRUE(errors.Reports().empty());
    Call("ds_queue_destroy", {queue});
    Call("ds_queue_destroy", {queue});
    EXPECT_EQ(errors.Reports(), std::vector<std::string>{kMissing});
    EXPECT_EQ(Number(Call("ds_exists", {list, Val::Real(DS_TYPE_LIST)})), 0);
    EXPECT_EQ(Number(Call("ds_exists", {list, Val::Real(7)})), 0);
}

TEST_F(DsBuiltinsTest, ListBuiltins)
{
    Val id = Call("ds_list_create", {});
    Call("ds_list_add", {id, Val::Real(1), Val::Str("two"), Val::Real(3)});
    EXPECT_EQ(Number(Call("ds_list_size", {id})), 3);
    EXPECT_EQ(Call("ds_list_find_value", {id, Val::Real(1)}).Text(), "two");
    EXPECT_TRUE(Call("ds_list_find_value", {id, Val::Real(3)}).IsUndefined());
    EXPECT_TRUE(Call("ds_list_find_value", {id, Val::Real(-1)}).IsUndefined());
    EXPECT_EQ(Number(Call("ds_list_find_index", {id, Val::Str("two")})), 1);

    CapturedConsole console(DebugConsole);
    Call("ds_list_set", {id, Val::Real(-1), Val::Real(0)});
    EXPECT_EQ(console.text, "LIST " + std::to_string(int(id.v.real)) + " index is negative (-1)\n");
    EXPECT_TRUE(errors.raised.empty());
    Call("ds_list_set_post", {id, Val::Real(-1), Val::Real(0)});
    EXPECT_EQ(errors.raised, std::vector<std::string>{"DS_LIST index is negative (-1)\n"});

    Call("ds_list_set", {id, Val::Real(5), Val::Real(6)});
    EXPECT_EQ(Number(Call("ds_list_size", {id})), 6);
    EXPECT_EQ(Number(Call("ds_list_set_post", {id, Val::Real(5), Val::Real(7)})), 6);
    EXPECT_EQ(Number(Call("ds_list_set_pre", {id, Val::Real(5), Val::Real(8)})), 8);

    Val nested = Call("ds_map_create", {});
    Call("ds_list_replace", {id, Val::Real(0), nested});
    Val marked = Call("ds_list_mark_as_map", {id, Val::Real(0)});
    EXPECT_EQ(marked.v.kind, VALUE_REAL); // the result carries no mark
    EXPECT_EQ(Call("ds_list_find_value", {id, Val::Real(0)}).v.kind, VALUE_REAL);
    EXPECT_EQ(Number(Call("ds_list_mark_as_list", {id, Val::Real(40)})), -1);
    Call("ds_list_destroy", {id});
    EXPECT_EQ(Number(Call("ds_exists", {nested, Val::Real(DS_TYPE_MAP)})), 0);

    Val sorted = Call("ds_list_create", {});
    Call("ds_list_add", {sorted, Val::Real(2), Val::Real(1), Val::Real(3)});
    Call("ds_list_sort", {sorted, Val::Real(0)});
    EXPECT_EQ(Number(Call("ds_list_find_value", {sorted, Val::Real(0)})), 3);
    Val text = Call("ds_list_write", {sorted});
    Val copy = Call("ds_list_create", {});
    Call("ds_list_read", {copy, text});
    EXPECT_EQ(Number(Call("ds_list_size", {copy})), 3);
    EXPECT_TRUE(errors.Reports().empty());
}

TEST_F(DsBuiltinsTest, MapBuiltins)
{
    Val id = Call("ds_map_create", {});
    EXPECT_EQ(Number(Call("ds_map_add", {id, Val::Str("k"), Val::Real(1)})), 1);
    EXPECT_EQ(Number(Call("ds_map_add", {id, Val::Str("k"), Val::Real(2)})), 0);
    EXPECT_EQ(Number(Call("ds_map_find_value", {id, Val::Str("k")})), 1);
    EXPECT_EQ(Number(Call("ds_map_replace", {id, Val::Str("new"), Val::Real(3)})), 0);
    EXPECT_EQ(Number(Call("ds_map_exists", {id, Val::Str("new")})), 1);
    EXPECT_EQ(Number(Call("ds_map_set_post", {id, Val::Str("k"), Val::Real(5)})), 1);
    EXPECT_EQ(Number(Call("ds_map_set_post", {id, Val::Str("fresh"), Val::Real(6)})), 6);

    Val list = Call("ds_list_create", {});
    Val listAsInt = Val::Int32(int32_t(list.v.real));
    EXPECT_EQ(Number(Call("ds_map_add_list", {id, Val::Str("l"), listAsInt})), 0);
    EXPECT_EQ(errors.Reports(), std::vector<std::string>{"Invalid list index for value"});
    EXPECT_EQ(Number(Call("ds_map_replace_list", {id, Val::Str("l"), listAsInt})), 0); // added, not replaced
    Val plain = Call("ds_map_find_value", {id, Val::Str("l")});
    EXPECT_EQ(plain.v.kind, VALUE_INT32);
    errors.Clear();
    EXPECT_EQ(Number(Call("ds_map_replace_map", {id, Val::Str("m"), id})), 0);
    EXPECT_EQ(errors.Reports(), std::vector<std::string>{"Unable to use same map for replace"});
    errors.Clear();
    EXPECT_EQ(Number(Call("ds_map_add_map", {id, Val::Str("self"), id})), 1); // not refused

    Val first = Call("ds_map_find_first", {id});
    EXPECT_FALSE(first.IsUndefined());
    Val last = Call("ds_map_find_last", {id});
    EXPECT_TRUE(Call("ds_map_find_next", {id, last}).IsUndefined());
    EXPECT_TRUE(Call("ds_map_find_next", {id, Val::Str("absent")}).IsUndefined());
    EXPECT_TRUE(Call("ds_map_find_previous", {id, first}).IsUndefined());

    Val text = Call("ds_map_write", {id});
    Val other = Call("ds_map_create", {});
    Call("ds_map_read", {other, text});
    EXPECT_EQ(Number(Call("ds_map_size", {other})), Number(Call("ds_map_size", {id})));

    // destroying the map destroys the list it holds with a mark, and itself only once
    Call("ds_map_destroy", {id});
    EXPECT_EQ(Number(Call("ds_exists", {list, Val::Real(DS_TYPE_LIST)})), 0);
    EXPECT_TRUE(errors.Reports().empty());

    Val sized = Call("ds_map_create", {Val::Real(100)});
    EXPECT_EQ(static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), int32_t(sized.v.real)))->GetBucketCount(),
              128);
}

TEST_F(DsBuiltinsTest, StackQueueAndPriorityBuiltins)
{
    Val stack = Call("ds_stack_create", {});
    Call("ds_stack_push", {stack, Val::Real(1), Val::Real(2), Val::Real(3)});
    EXPECT_EQ(Number(Call("ds_stack_pop", {stack})), 3);
    EXPECT_EQ(Number(Call("ds_stack_pop", {stack})), 2);
    EXPECT_EQ(Number(Call("ds_stack_pop", {stack})), 1);
    EXPECT_TRUE(Call("ds_stack_pop", {stack}).IsUndefined());

    Val queue = Call("ds_queue_create", {});
    Call("ds_queue_enqueue", {queue, Val::Real(1), Val::Real(2)});
    EXPECT_EQ(Number(Call("ds_queue_head", {queue})), 1);
    EXPECT_EQ(Number(Call("ds_queue_tail", {queue})), 2);
    EXPECT_EQ(DS_QueueSize(int32_t(queue.v.real)), 2);
    Val out;
    DS_QueueDequeue(int32_t(queue.v.real), &out.v);
    EXPECT_EQ(Number(out), 1);
    Call("ds_queue_dequeue", {queue});
    EXPECT_TRUE(Call("ds_queue_head", {queue}).IsUndefined());

    Val priority = Call("ds_priority_create", {});
    Val empty = Call("ds_priority_delete_max", {priority});
    EXPECT_EQ(empty.v.kind, VALUE_REAL);
    EXPECT_EQ(Number(empty), 0);
    EXPECT_TRUE(Call("ds_priority_find_max", {priority}).IsUndefined());
    Call("ds_priority_add", {priority, Val::Str("low"), Val::Real(1)});
    Call("ds_priority_add", {priority, Val::Str("high"), Val::Real(9)});
    EXPECT_EQ(Call("ds_priority_find_max", {priority}).Text(), "high");
    EXPECT_EQ(Number(Call("ds_priority_find_priority", {priority, Val::Str("low")})), 1);
    Val text = Call("ds_priority_write", {priority});
    Val copy = Call("ds_priority_create", {});
    Call("ds_priority_read", {copy, text, Val::Real(0)});
    EXPECT_EQ(Call("ds_priority_delete_min", {copy}).Text(), "low");
    EXPECT_TRUE(errors.Reports().empty());
}

TEST_F(DsBuiltinsTest, GridBuiltins)
{
    Val grid = Call("ds_grid_create", {Val::Real(3), Val::Real(2)});
    Call("ds_grid_set", {grid, Val::Real(1), Val::Real(1), Val::Real(4)});
    EXPECT_EQ(Number(Call("ds_grid_set_post", {grid, Val::Real(1), Val::Real(1), Val::Real(5)})), 4);
    EXPECT_EQ(Number(Call("ds_grid_set_pre", {grid, Val::Real(1), Val::Real(1), Val::Real(6)})), 6);
    EXPECT_EQ(Number(Call("ds_grid_get", {grid, Val::Real(1), Val::Real(1)})), 6);

    {
        CapturedConsole console(OutputConsole);
        std::string id = std::to_string(int(grid.v.real));
        EXPECT_TRUE(Call("ds_grid_get", {grid, Val::Real(3), Val::Real(0)}).IsUndefined());
        EXPECT_EQ(console.text, "Grid " + id + ", index out of bounds writing [3,0] - size is [3,2]\n");
    }
    EXPECT_TRUE(errors.Reports().empty());

    Function_SwapGridAccessors(false);
    EXPECT_EQ(Number(Call("ds_grid_get", {grid, Val::Real(1), Val::Real(1)})), 6);
    if (BuiltinFunction unchecked = F_DsGridGetUnchecked) {
        Val args[3] = {grid, Val::Real(99), Val::Real(0)};
        Val result;
        ScriptValue raw[3] = {args[0].v, args[1].v, args[2].v};
        unchecked(&result.v, nullptr, nullptr, 3, raw); // outside: nothing, no report
        EXPECT_TRUE(result.IsUndefined());
    }
    Function_SwapGridAccessors(true);

    Call("ds_grid_set", {grid, Val::Real(0), Val::Real(0), Val::Real(9)});
    Call("ds_grid_sort", {grid, Val::Real(0), Val::Real(0)});
    EXPECT_EQ(Number(Call("ds_grid_get", {grid, Val::Real(0), Val::Real(0)})), 9);
    EXPECT_EQ(Number(Call("ds_grid_get_max", {grid, Val::Real(0), Val::Real(0), Val::Real(2), Val::Real(1)})), 9);
    EXPECT_EQ(Number(Call("ds_grid_value_exists", {grid, Val::Real(0), Val::Real(0), Val::Real(2), Val::Real(1), Val::Real(6)})), 1);

    Val text = Call("ds_grid_write", {grid});
    Val other = Call("ds_grid_create", {Val::Real(1), Val::Real(1)});
    Call("ds_grid_read", {other, text});
    EXPECT_EQ(Number(Call("ds_grid_width", {other})), 3);
    Call("ds_grid_destroy", {grid});
    EXPECT_EQ(Number(Call("ds_grid_width", {grid})), 0);
    EXPECT_EQ(errors.Reports(), std::vector<std::string>{kMissing});
}

TEST_F(DsBuiltinsTest, PrecisionIsKeptAsItsAbsoluteValue)
{
    Call("ds_set_precision", {Val::Real(-0.01)});
    EXPECT_EQ(DS_Precision, 0.01);
    DS_SetPrecision(0.00000001);
}

TEST(DsRegistrationTest, TheFamilyHasOneHundredAndThirtyBuiltinsInOrder)
{
    int32_t count;
    const DS_BuiltinEntry* entries = DS_GetBuiltins(&count);
    ASSERT_EQ(count, 130);
    EXPECT_STREQ(entries[0].name, "ds_set_precision");
    EXPECT_STREQ(entries[2].name, "ds_stack_create");
    EXPECT_STREQ(entries[46].name, "ds_map_create");
    EXPECT_STREQ(entries[129].name, "ds_grid_sort");
    EXPECT_EQ(entries[8].argumentCount, -1);
}

TEST(DsRegistrationTest, RegistersEveryBuiltinThroughTheRegistryInOrder)
{
    int32_t before = Function_Count();
    Function_RegisterDS();
    int32_t count;
    const DS_BuiltinEntry* entries = DS_GetBuiltins(&count);
    ASSERT_EQ(Function_Count() - before, 130);
    for (int32_t i = 0; i < count; i++) {
        const char* name;
        BuiltinFunction implementation;
        int32_t argumentCount;
        Function_GetByIndex(before + i, &name, &implementation, &argumentCount);
        EXPECT_STREQ(name, entries[i].name);
        EXPECT_EQ(implementation, entries[i].implementation);
        EXPECT_EQ(argumentCount, entries[i].argumentCount);
    }
    Function_SwapGridAccessors(false);
    int32_t index;
    ASSERT_TRUE(Function_Find("ds_grid_get", &index));
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
    Function_GetByIndex(index, &name, &implementation, &argumentCount);
    EXPECT_EQ(implementation, F_DsGridGetUnchecked);
    Function_SwapGridAccessors(true);
}

}  // namespace function_data_structures_test
