// The resource builtins of legacy sounds: adding a sound from a file, replacing,
// deleting, discarding and restoring it, and its name, kind and preload flag. Under the
// new audio system those that change the legacy table do nothing, and the existence and
// name queries answer from the audio front end.
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"

#define BUILTIN(name) RESOURCE_BUILTIN(name)

BUILTIN(sound_add)
{
    if (g_Options.newAudio) return;
    const char* fileName = Arg_GetString(args, 0);
    const int32_t kind = Arg_GetInt32(args, 1);
    const bool preload = Arg_GetBool(args, 2);
    ScriptValue_SetReal(result, Sound_Add(fileName, kind, preload));
}

BUILTIN(sound_replace)
{
    if (g_Options.newAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const char* fileName = Arg_GetString(args, 1);
    const int32_t kind = Arg_GetInt32(args, 2);
    const bool preload = Arg_GetBool(args, 3);
    ScriptValue_SetReal(result, Sound_Get(index) && Sound_Replace(index, fileName, kind, preload));
}

BUILTIN(sound_delete)
{
    if (g_Options.newAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Sound_Get(index)) {
        Error_ReportWithCallStack("Trying to delete non-existing sound.", false);
        ScriptValue_SetReal(result, 0);
        return;
    }
    ScriptValue_SetReal(result, Sound_Delete(index));
}

BUILTIN(sound_discard)
{
    if (g_Options.newAudio) return;
    if (CSound* record = Sound_Get(Arg_GetInt32(args, 0))) record->Discard();
}

BUILTIN(sound_restore)
{
    if (g_Options.newAudio) return;
    if (CSound* record = Sound_Get(Arg_GetInt32(args, 0))) record->Restore();
}

BUILTIN(sound_exists)
{
    const int32_t index = Arg_GetInt32(args, 0);
    ScriptValue_SetReal(result, g_Options.newAudio ? Audio_SoundExists(index) : Sound_Exists(index));
}

BUILTIN(sound_get_name)
{
    const int32_t index = Arg_GetInt32(args, 0);
    ScriptValue_AssignString(result, g_Options.newAudio ? Audio_GetName(index) : Sound_GetName(index));
}

BUILTIN(sound_get_kind)
{
    const CSound* record = Sound_Get(Arg_GetInt32(args, 0));
    ScriptValue_SetReal(result, record ? record->kind : -1);
}

BUILTIN(sound_get_preload)
{
    const CSound* record = Sound_Get(Arg_GetInt32(args, 0));
    ScriptValue_SetReal(result, record && record->preload);
}

#undef BUILTIN
