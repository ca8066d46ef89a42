// Reading globals by id: stored values, and builtin names read as method references.
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/Variable.h"

#include <gtest/gtest.h>

namespace {
// Never called here. The test needs only its address, to recognise which native function a method
// reference points to.
void BuiltinTwice(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, 2);
}

TEST(VariableGlobalTest, UnsetGlobalNamedLikeABuiltinReadsAsAMethod)
{
    // The name tables must have room before names are registered.
    Variable_InitNameTables(4, 4, 0);
    CInstance global(4, 0, 0);
    g_pGlobal = &global;
    Function_Add("vars_test_twice", BuiltinTwice, 0);
    // Slot 1 shares its name with the function added above and is never given a value; that
    // pairing makes the read produce a method.
    Variable_RegisterName("vars_test_twice", TARGET_GLOBAL, 1);
    Variable_RegisterName("plain", TARGET_GLOBAL, 2);

    ScriptValue out{};
    EXPECT_TRUE(Variable_GetGlobal(VARIABLE_SLOT_BASE + 1, ARRAY_NO_INDEX, &out));
    ASSERT_EQ(ScriptValue_Kind(&out), VALUE_OBJECT);
    ASSERT_EQ(out.obj->m_kind, OBJECT_KIND_SCRIPTREF);
    EXPECT_EQ(static_cast<CScriptRef*>(out.obj)->m_native, &BuiltinTwice);
    // Disposed by hand, because out is overwritten below and the reference would be lost.
    GC_DisposeObject(out.obj, false);

    ScriptValue three{};
    three.real = 3;
    Variable_SetGlobal(VARIABLE_SLOT_BASE + 2, ARRAY_NO_INDEX, &three);
    out = ScriptValue{};
    EXPECT_TRUE(Variable_GetGlobal(VARIABLE_SLOT_BASE + 2, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(out.real, 3.0);
    // Slot 3 has neither a value nor a registered name, so the read fails and marks the result
    // unset.
    EXPECT_FALSE(Variable_GetGlobal(VARIABLE_SLOT_BASE + 3, ARRAY_NO_INDEX, &out));
    EXPECT_EQ(ScriptValue_Kind(&out), VALUE_UNSET);

    // The global instance is a local of this test, so the pointer is cleared before it goes out of
    // scope.
    g_pGlobal = nullptr;
    Variable_InitNameTables(0, 0, 0);
}
} // namespace
