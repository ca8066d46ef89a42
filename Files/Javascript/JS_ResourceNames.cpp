// The "resource" global: every resource's name mapped to its index, as the data file
// left them; resources made or deleted later are not reflected.
#include "Files/Javascript/JS_ResourceNames.h"

#include "Files/Background/Background.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Font/Font.h"
#include "Files/Graphics/Shader.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Path/Path.h"
#include "Files/Room/RoomTable.h"
#include "Files/Script/Script.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Timeline/Timeline.h"

namespace {
struct ResourceKind {
    int32_t (*count)();
    bool (*exists)(int32_t index);
    const char* (*name)(int32_t index);
};

const char* ShaderName(int32_t index) { return Shader_Get(index)->name.c_str(); }

// In this order: a name that two kinds share ends as the later kind's index.
constexpr ResourceKind kKinds[] = {
    {Object_Count, Object_Exists, Object_GetName},
    {Sprite_Count, Sprite_Exists, Sprite_GetName},
    {Sound_GetCount, Sound_Exists, Sound_GetName},
    {Audio_GetSoundCount, Audio_SoundExists, Audio_GetSoundNameAt},
    {Background_Count, Background_Exists, Background_GetName},
    {Path_GetCount, Path_Exists, Path_GetName},
    {Font_Count, Font_Exists, Font_GetName},
    {Timeline_GetCount, Timeline_Exists, Timeline_GetName},
    {Script_GetCount, Script_Exists, Script_GetName},
    {Room_GetCount, Room_Exists, Room_GetName},
    {Shader_Count, Shader_Exists, ShaderName},
};
} // namespace

void JS_BuildResourceNameObject()
{
    if (!g_pGlobal) return;
    ScriptValue resources;
    JS_NewPlainObject(&resources);
    ContextStack_Push(resources.obj);
    for (const ResourceKind& kind : kKinds)
        for (int32_t i = 0, count = kind.count(); i < count; i++)
            if (kind.exists(i))
                if (const char* name = kind.name(i)) resources.obj->AddRealProperty(name, double(i), JS_ENUMERABLE);
    g_pGlobal->AddValueProperty("resource", &resources, JS_ENUMERABLE);
    ContextStack_Pop();
}
