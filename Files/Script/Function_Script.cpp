// Script builtins: existence, name and text of a script by index, and script_execute,
// which calls a script (or, where the game enables them, a function object) chosen at
// run time.
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"

#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

bool IsFunctionObject(const ScriptValue* value)
{
    return (g_GameHeader.infoFlags & GAME_INFO_OBJECT_RUNTIME) && ScriptValue_Kind(value) == VALUE_OBJECT &&
           value->obj && JS_IsFunctionObject(value->obj);
}

} // namespace

BUILTIN(script_exists) { ScriptValue_SetReal(result, Script_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }

BUILTIN(script_get_name) { ScriptValue_AssignString(result, Script_GetName(Arg_GetInt32(args, 0))); }

BUILTIN(script_get_text)
{
    CScript* script = Script_GetByIndex(Arg_GetInt32(args, 0));
    ScriptValue_AssignString(result, script ? script->GetText() : "");
}

BUILTIN(script_execute)
{
    // Without an argument there is no script to read.
    if (argc < 1 || !(IsFunctionObject(&args[0]) || Script_Exists(Arg_GetInt32(args, 0))))
        return Error_ReportWithCallStack("Trying to execute non-existing script.", false);
    if (IsFunctionObject(&args[0])) {
        JS_CallIfFunctionObject(self, result, &args[0], argc - 1, args + 1);
        return;
    }
    Script_Execute(Arg_GetInt32(args, 0), self, other, argc - 1, args + 1, result);
}

#undef BUILTIN
