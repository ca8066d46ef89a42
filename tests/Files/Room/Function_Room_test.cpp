// The room builtins, called through the registry as compiled code calls them.
#include "Files/Function/Function_Resource.h"

#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "support/ScriptValues.h"
#include "tests/Files/Room/RoomFile.h"

#include <gtest/gtest.h>

namespace {

TestValue Call(const char* name, std::vector<TestValue> args)
{
    int32_t index = -1;
    if (!Function_Find(name, &index))
        Function_RegisterResource();
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    std::vector<ScriptValue*> pointers;
    for (TestValue& arg : args)
        pointers.push_back(&arg);
    TestValue result;
    Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
    return result;
}

TEST(RoomBuiltins, ExistNameAddDuplicateAssign)
{
    datafile::Room a;
    a.name = "rmStart";
    a.width = 123;
    RoomFile file(GameWithRooms({a, std::nullopt}));
    ASSERT_TRUE(file.LoadRooms());

    EXPECT_EQ(Call("room_exists", {Real(0)}).real, 1.0);
    EXPECT_EQ(Call("room_exists", {Real(1)}).real, 0.0);
    TestValue name = Call("room_get_name", {Real(0)});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "rmStart");
    name = Call("room_name", {Real(5)});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "<undefined>");

    EXPECT_EQ(Call("room_add", {}).real, 2.0);
    EXPECT_EQ(Call("room_duplicate", {Real(1)}).real, -1.0);
    EXPECT_EQ(Call("room_duplicate", {Real(0)}).real, 3.0);
    EXPECT_EQ(Room_Get(3)->m_width, 123);

    Error_SetLast(nullptr);
    TestValue r = Call("room_assign", {Real(2), Real(1)});
    EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED));
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("Error assigning a room."), std::string::npos);
    Call("room_assign", {Real(2), Real(0)});
    EXPECT_EQ(Room_Get(2)->m_width, 123);
}

} // namespace
