// The graphics builtin group: its registrar, the switches that its builtins keep for
// other drawers, and the result helpers its families share (texture handles, UV arrays).
#pragma once

#include <cstdint>
#include <initializer_list>

struct ScriptValue;
struct CTexturePageEntry;

// Registers the group's families in their fixed order ("Graphic.." step).
void Function_RegisterGraphic();

// Switches read by vector-sprite and skeleton drawing.
extern bool g_SwfAntiAliasing;
extern float g_SwfAntiAliasingLevel; // 0..1
extern bool g_SkeletonBlendModes;

// A new one-row array of the reals, owned by the result.
void Graphics_ReturnRealArray(ScriptValue* result, std::initializer_list<double> values);
void Graphics_ReturnRealArray(ScriptValue* result, const double* values, int32_t count);
// The same with a text or a real per element: a present text makes a string element.
struct MixedElement {
    double real;
    const char* text;
};
void Graphics_ReturnMixedArray(ScriptValue* result, std::initializer_list<MixedElement> elements);
void Graphics_ReturnMixedArray(ScriptValue* result, const MixedElement* elements, int32_t count);
// A texture handle: a pointer value holding a page entry or a texture id.
void Graphics_ReturnTextureHandle(ScriptValue* result, intptr_t handle);
inline intptr_t Graphics_EntryHandle(const CTexturePageEntry* entry) { return reinterpret_cast<intptr_t>(entry); }
// {0, 0, 1, 1, 0, 0, 1, 1}.
void Graphics_ReturnFullTextureUVs(ScriptValue* result);
// The entry's eight values (see texture_get_uvs); with `four` only the first four.
void Graphics_ReturnEntryUVs(ScriptValue* result, const CTexturePageEntry* entry, bool four = false);
// A page entry's UVs, else the full-texture array.
void Graphics_ReturnHandleUVs(ScriptValue* result, intptr_t handle);

// The array forms of the prefetch and flush builtins: `visit` gets every real entry of a
// one-row array, in order; a refused argument or a wrong entry is said on the debug
// console in the builtin's name. With `flush` the pending batch is submitted once first,
// so that no queued draw still needs what goes. False when the argument was refused.
bool Graphics_ForEachListedIndex(const char* name, const ScriptValue* list, bool flush,
                                 void (*visit)(const char* name, int32_t index, bool flush));

// Builtin argument counts: a wrong count is reported (not fatal) and the builtin does
// nothing more.
bool Graphics_CheckArgumentCount(const char* name, int32_t argc, int32_t expected);
