// asset_get_index and asset_get_type: a resource's index or kind from its name, each
// searching the resource tables in its own order; the index also falls back on the
// named constants.
#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Font/Font.h"
#include "Files/Graphics/Shader.h"
#include "Files/Object/Object.h"
#include "Files/Path/Path.h"
#include "Files/Room/RoomTable.h"
#include "Files/Script/Script.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Timeline/Timeline.h"

#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

// Asset kinds as asset_get_type answers them.
enum : int32_t {
    ASSET_UNKNOWN = -1,
    ASSET_OBJECT = 0,
    ASSET_SPRITE = 1,
    ASSET_SOUND = 2,
    ASSET_ROOM = 3,
    ASSET_BACKGROUND = 4,
    ASSET_PATH = 5,
    ASSET_SCRIPT = 6,
    ASSET_FONT = 7,
    ASSET_TIMELINE = 8,
    ASSET_SHADER = 10,
};

struct Finder {
    int32_t (*find)(const char* name);
    int32_t kind;
};

// Sprites first: theirs is the one hashed lookup, and the most common question.
const Finder kIndexOrder[] = {
    {Sprite_Find, ASSET_SPRITE},         {Sound_Find, ASSET_SOUND},       {Object_FindByName, ASSET_OBJECT},
    {Audio_FindSoundByName, ASSET_SOUND}, {Background_Find, ASSET_BACKGROUND}, {Path_FindByName, ASSET_PATH},
    {Font_Find, ASSET_FONT},             {Timeline_FindByName, ASSET_TIMELINE}, {Script_FindByName, ASSET_SCRIPT},
    {Room_FindByName, ASSET_ROOM},       {Shader_FindByName, ASSET_SHADER},
};

const Finder kTypeOrder[] = {
    {Object_FindByName, ASSET_OBJECT},   {Sprite_Find, ASSET_SPRITE},     {Sound_Find, ASSET_SOUND},
    {Audio_FindSoundByName, ASSET_SOUND}, {Background_Find, ASSET_BACKGROUND}, {Path_FindByName, ASSET_PATH},
    {Font_Find, ASSET_FONT},             {Timeline_FindByName, ASSET_TIMELINE}, {Script_FindByName, ASSET_SCRIPT},
    {Room_FindByName, ASSET_ROOM},       {Shader_FindByName, ASSET_SHADER},
};

// The first finder that knows the name, with the index it gave; null when none does.
// Unrolled, the finders are called directly rather than through the table.
template <size_t N>
const Finder* Search(const Finder (&order)[N], const char* name, int32_t* index)
{
#pragma GCC unroll 16
    for (const Finder& finder : order) {
        *index = finder.find(name);
        if (*index >= 0) return &finder;
    }
    return nullptr;
}

} // namespace

BUILTIN(asset_get_index)
{
    const char* name = Arg_GetString(args, 0);
    int32_t index = -1;
    if (name && *name && Search(kIndexOrder, name, &index)) return ScriptValue_SetReal(result, index);
    ScriptValue_SetReal(result, -1);
    if (name && *name) Code_Constant_CopyValue(name, result);
}

BUILTIN(asset_get_type)
{
    const char* name = Arg_GetString(args, 0);
    int32_t index = -1;
    const Finder* found = name && *name ? Search(kTypeOrder, name, &index) : nullptr;
    ScriptValue_SetReal(result, found ? found->kind : ASSET_UNKNOWN);
}

#undef BUILTIN
