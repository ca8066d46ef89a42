// JSON.parse over arbitrary text on a writer-made game with the object runtime on: the
// text parses or throws one of its two SyntaxErrors; what it parses to stringifies, and
// that text parses again without an error.
#include "GameFuzz.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The JSON function of the name on the argument; false when it threw.
bool CallJson(const char* name, const ScriptValue& argument, ScriptValue* result)
{
    ScriptValue json = JS_Value(VALUE_UNSET), function = JS_Value(VALUE_UNSET);
    JS_GetPropertyValue(g_pGlobal, &json, "JSON");
    JS_GetPropertyValue(json.obj, &function, name);
    ScriptValue args[1] = {argument};
    *result = JS_Value(VALUE_UNDEFINED);
    JS_CallIfFunctionObject(json.obj, result, &function, 1, args);
    ScriptValue_Release(&function);
    ScriptValue_Release(&json);
    if (!JS_ExceptionPending()) return true;
    ScriptValue thrown;
    JS_TakeException(&thrown);
    ScriptValue_Release(&thrown);
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (game_fuzz::SetupBytecodeRuns(), true);
    (void)ready;
    if (size > 65536) return 0;
    static std::vector<uint8_t> game = datafile::DataFile::ObjectRuntime().WriteToBytes();
    std::vector<uint8_t> file = game;
    const std::set<ZBObjectBase*> before = game_fuzz::LiveObjects();
    g_ErrorCapture = true;
    if (!game_fuzz::Load(file)) std::abort();
    g_ErrorCapture = false;

    ScriptValue text;
    ScriptValue_InitString(&text, std::string(reinterpret_cast<const char*>(data), size).c_str());
    ScriptValue parsed, written, again;
    if (CallJson("parse", text, &parsed)) {
        if (!CallJson("stringify", parsed, &written) || ScriptValue_Kind(&written) != VALUE_STRING) std::abort();
        if (!CallJson("parse", written, &again)) std::abort();
        ScriptValue_Release(&again);
        ScriptValue_Release(&written);
    }
    ScriptValue_Release(&parsed);
    ScriptValue_Release(&text);
    game_fuzz::FreeObjects(before);
    game_fuzz::Unload();
    return 0;
}
