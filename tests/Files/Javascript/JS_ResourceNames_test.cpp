// The "resource" global: built from the loaded tables when the collector is on, absent
// otherwise.
#include "Files/Javascript/JS_ResourceNames.h"

#include "Files/Javascript/JS_Array.h"
#include "support/JSCalls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Loads a game's tables and checks the script global built from them, which maps each resource
// name to its index. A second fixture loads a file without the object runtime setup and expects no
// such global.
class JSResourceNamesTest : public JSCallsTest {
protected:
    void SetUp() override
    {
        // The qualified call picks this setup directly, passing over any override in between. The
        // data file must be chosen before LoadFile reads it.
        ObjectRuntimeBytecodeTest::SetUp();
        df = datafile::DataFile::ObjectRuntimeGame();
        LoadFile();
    }
};

TEST_F(JSResourceNamesTest, EveryResourceOnceTheLaterKindWinning)
{
    const TestValue resources = Lookup("resource");
    ASSERT_EQ(ScriptValue_Kind(&resources), VALUE_OBJECT);
    EXPECT_EQ(Get(resources, "objMain").real, 0);
    EXPECT_EQ(Get(resources, "objFourth").real, 3);
    // Several kinds use this name, and the later kind's index is the one kept.
    EXPECT_EQ(Get(resources, "shared").real, 2);
    EXPECT_EQ(Get(resources, "scrDispose").real, 4);
    EXPECT_EQ(Get(resources, "room0").real, 0);
    EXPECT_EQ(Get(resources, "shared").flags & JS_ATTRIBUTES, JS_ENUMERABLE);

    // A multiset keeps repeats, so a name walked twice would fail here where a set would hide it.
    std::multiset<std::string> names;
    JS_PropertyIterator walk;
    JS_EnumerableIteratorInit(&walk, resources.obj);
    for (TestValue name; JS_PropertyIteratorNext(&walk, &name); name = TestValue()) names.insert(Text(name));
    EXPECT_EQ(names, (std::multiset<std::string>{"objMain", "objFourth", "shared", "scrHello", "scrThrow", "scrPoint", "scrAdd",
                                                 "scrDispose", "room0"}));
}

class JSResourceNamesOffTest : public BytecodeTest {};

TEST_F(JSResourceNamesOffTest, NoResourceGlobalWithoutTheCollector)
{
    LoadFile();
    // Null means the property does not exist, which differs from one holding undefined.
    EXPECT_EQ(g_pGlobal->FindProperty("resource"), nullptr);
}

} // namespace
