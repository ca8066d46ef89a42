// Assembled code in a loaded writer-made data file without a compiled table: the code
// entries and scripts a test adds, loaded through the reader, run by the executor, with
// every raised error kept.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Object/Instance.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Runner/GameFileFixture.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"
#include "tools/datafile/Assembler.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class BytecodeTest : public gamefile_test::GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        Variable_RegisterBuiltIns();
        s_errors.clear();
        Error_SetRaiseHook([](const char* message) { s_errors.push_back(message); });
        df = datafile::DataFile::Minimal();
        for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
            if (ZBObjectBase* object = ObjectTable_Get(i)) before.insert(object);
    }
    void TearDown() override
    {
        // The game's objects go with it, as at a game's end: none of them may call into the
        // next test's scripts.
        if (g_GCEnabled) GC_Shutdown();
        std::vector<ZBObjectBase*> made;
        for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
            if (ZBObjectBase* object = ObjectTable_Get(i);
                object && !before.count(object) && object->m_kind != OBJECT_KIND_INSTANCE)
                made.push_back(object);
        for (ZBObjectBase* object : made) GC_DisposeObject(object, false);
        JS_ShutdownBuiltinClasses();
        for (auto& entry : codes) delete entry.second;
        codes.clear();
        Script_FreeAll();
        g_VMCurrentFrame = nullptr;
        Error_SetRaiseHook(nullptr);
        Variable_BuiltIn_FreeAll();
        GameFileTest::TearDown();
    }

    uint32_t Add(const std::string& name, const std::string& text) { return datafile::AddAssembledCode(df, name, text); }
    // A script of that name; its code entry's index.
    uint32_t AddScript(const std::string& name, const std::string& text, uint16_t argumentWord = 0)
    {
        uint32_t code = Add("lum_Script_" + name, text);
        df.code[code].argumentWord = argumentWord;
        df.scripts.push_back(datafile::Script{name, code, std::nullopt});
        return code;
    }
    void LoadFile()
    {
        Link([](CompiledCodeLink* link) { link->functionCount = 0; });
        ASSERT_TRUE(Load(df));
        ASSERT_FALSE(g_CodeCompiled);
        ASSERT_TRUE(Script_Prepare());
    }
    CCode* Code(uint32_t index)
    {
        CCode*& code = codes[index];
        if (!code) code = new CCode(int32_t(index), 0);
        return code;
    }
    // Runs the entry; what it returned, as text.
    std::string Run(uint32_t index, CInstance* self = nullptr)
    {
        ScriptValue result{};
        result.kind = VALUE_UNDEFINED;
        Code_Run(self, self, Code(index), &result, nullptr);
        std::string text = Describe(result);
        ScriptValue_Release(&result);
        return text;
    }
    static std::string Describe(const ScriptValue& v)
    {
        std::ostringstream out;
        switch (ScriptValue_Kind(&v)) {
        case VALUE_REAL: out << "real " << v.real; break;
        case VALUE_STRING: out << "string " << ScriptValue_GetStringText(&v); break;
        case VALUE_UNDEFINED: out << "undefined"; break;
        case VALUE_OBJECT: out << "object"; break;
        default: out << "kind " << ScriptValue_Kind(&v); break;
        }
        return out.str();
    }
    std::string Refusal(uint32_t index)
    {
        CCode* code = Code(index);
        VMBuffer_Prepare(code->m_code, code->m_startOffset);
        const char* why = VMBuffer_Refusal(code->m_code);
        return why ? why : "";
    }
    // A global of the loaded game, as text.
    static std::string Global(const char* name)
    {
        ScriptValue value{};
        value.kind = VALUE_UNDEFINED;
        Variable_GetGlobal(Variable_FindIdForName(name, 0), ARRAY_NO_INDEX, &value);
        std::string text = Describe(value);
        ScriptValue_Release(&value);
        return text;
    }

    datafile::DataFile df;
    std::map<uint32_t, CCode*> codes;
    std::set<ZBObjectBase*> before;
    // The run-time errors raised.
    static inline std::vector<std::string> s_errors;
};

// The same on a game with the collector and the object runtime on, its classes built.
class ObjectRuntimeBytecodeTest : public BytecodeTest {
protected:
    void SetUp() override
    {
        BytecodeTest::SetUp();
        df = datafile::DataFile::ObjectRuntime();
    }
    // With the collector on, a script's own statements run once at start: what they
    // raised then is not the test's.
    void LoadFile()
    {
        BytecodeTest::LoadFile();
        s_errors.clear();
    }
};
