// The runtime's tables read at build time, so the game's lists are checked against what
// the runtime really registers and the generated names follow its own tables.
#include "tools/gamelist/Registry.h"

#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Room/Camera.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Variable/Variable.h"

namespace gamelist {

RuntimeNames Registry_Read()
{
    RuntimeNames names;

    // The game's data files are of the second generation, which some families register
    // differently; start-up registers the camera builtins first and every family after.
    g_Version2 = true;
    Function_FreeAll();
    // Registering also loads the platform's files (the high scores, the achievement
    // cache); a build tool has no save area, so the refusals to read them stay quiet.
    static DummyConsole quiet;
    tagIConsole* const debug = DebugConsole;
    DebugConsole = &quiet;
    Function_RegisterCameras();
    InitLUMFunctions();
    DebugConsole = debug;
    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t argumentCount = 0;
        Function_GetByIndex(i, &name, &implementation, &argumentCount);
        if (name) names.builtins.push_back(name);
    }
    Function_FreeAll();

    Variable_RegisterBuiltIns();
    for (int32_t i = 0; i < Variable_BuiltIn_Count(); i++)
        names.variables.push_back({Variable_BuiltIn_GetName(i), i >= Variable_BuiltIn_InstanceCount()});
    Variable_BuiltIn_FreeAll();

    Code_Constant_InitTable();
    for (int32_t i = 0; i < Code_Constant_Count(); i++) {
        const char* name = Code_Constant_GetName(i);
        ScriptValue value{};
        value.kind = VALUE_UNDEFINED;
        if (Code_Constant_CopyValue(name, &value) && ScriptValue_Kind(&value) == VALUE_REAL)
            names.constants.push_back({name, value.real});
        ScriptValue_Release(&value);
    }
    Code_Constant_FreeAll();
    return names;
}

} // namespace gamelist
