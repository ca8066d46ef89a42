// Inside the graphics builtin group: each family's registrar, in the group's order, and
// the macros its builtins are written with.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Function/Function_Graphic.h"

#include <cstddef>

// draw_self, the draw_sprite and draw_background families, the vector-shape builtins.
void Function_RegisterSpriteDrawing();
// Draw state, clear, switches and colour arithmetic.
void Function_RegisterDrawState();
// Shapes, paths, primitive lists, text and text measuring.
void Function_RegisterShapes();
// Surfaces, their targets, pixels and saves, and screen saves.
void Function_RegisterSurfaces();
// Texture handles, UVs, sampler and texture options.
void Function_RegisterTextureQueries();
// Skeleton animation, attachments, bones, slots, bounds and the draw_skeleton family.
void Function_RegisterSkeletons();
// Display modes, frame timing and the game window.
void Function_RegisterDisplay();

// GRAPHIC_BUILTIN(name, count) { body }: F_name checks the count, then runs the body with
// `result` and `args`. GRAPHIC_ROW(name) and GRAPHIC_ALIAS("text", name) are its table rows.
#define GRAPHIC_BUILTIN(name, count)                                                                     \
    constexpr int32_t kCount_##name = count;                                                             \
    void Body_##name(ScriptValue* result, ScriptValue* args);                                            \
    void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)          \
    {                                                                                                    \
        if (Graphics_CheckArgumentCount(#name, argc, count)) Body_##name(result, args);                  \
    }                                                                                                    \
    void Body_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] ScriptValue* args)
// GRAPHIC_SELF_BUILTIN(name, count) { body }: the same for builtins that read the caller,
// whose body also has `self`.
#define GRAPHIC_SELF_BUILTIN(name, count)                                                                \
    constexpr int32_t kCount_##name = count;                                                             \
    void Body_##name(CInstance* self, ScriptValue* result, ScriptValue* args);                            \
    void F_##name(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)     \
    {                                                                                                    \
        if (Graphics_CheckArgumentCount(#name, argc, count)) Body_##name(self, result, args);            \
    }                                                                                                    \
    void Body_##name([[maybe_unused]] CInstance* self, [[maybe_unused]] ScriptValue* result,              \
                     [[maybe_unused]] ScriptValue* args)
#define GRAPHIC_ROW(name) {#name, F_##name, kCount_##name}
#define GRAPHIC_ALIAS(text, name) {text, F_##name, kCount_##name}

struct GraphicRow {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};
template <std::size_t N> void Graphics_AddRows(const GraphicRow (&rows)[N])
{
    for (const GraphicRow& row : rows) Function_Add(row.name, row.implementation, row.argumentCount, false);
}
