// The graphics builtin group's registrar and the result helpers its families share.
#include "Files/Function/Function_Graphic.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Room/Function_LegacyTiles.h"

#include <cstdio>
#include <span>

bool g_SwfAntiAliasing = false;
float g_SwfAntiAliasingLevel = 1.0f;
bool g_SkeletonBlendModes = false;

// To add a family, put its registrar in this list; the loop below calls them from top to bottom.
void Function_RegisterGraphic()
{
    // The families in the group's order; each registers its own names.
    static void (*const kFamilies[])() = {
        Function_RegisterSpriteDrawing,
        Function_RegisterDrawState,
        Function_RegisterShapes,
        Function_RegisterSurfaces,
        Function_RegisterTextureQueries,
        Function_RegisterSkeletons,
        Function_RegisterLegacyTiles,
        // display and window
        Function_RegisterDisplay,
    };
    for (auto family : kFamilies) family();
}

bool Graphics_CheckArgumentCount(const char* name, int32_t argc, int32_t expected)
{
    // True means the caller may go on. The GRAPHIC_BUILTIN wrappers run their body only then, so a
    // body can read its declared arguments without checking the count.
    if (argc == expected) return true;
    char message[128];
    // The fixed text takes 30 characters, so names of up to 97 fit beside the terminator. A longer
    // name cuts the end of the message instead of overrunning the buffer.
    std::snprintf(message, sizeof message, "%s() - wrong number of arguments", name);
    Error_ReportWithCallStack(message, false);
    return false;
}

namespace {
void MakeArray(ScriptValue* result)
{
    // The old value is released before its fields are overwritten, since afterwards nothing here
    // would still refer to what it held. The new array is created with result as its owner.
    ScriptValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
}
} // namespace

void Graphics_ReturnRealArray(ScriptValue* result, std::initializer_list<double> values)
{
    // The list's storage lasts until this call returns, so passing its plain pointer on is enough.
    Graphics_ReturnRealArray(result, values.begin(), int32_t(values.size()));
}

void Graphics_ReturnRealArray(ScriptValue* result, const double* values, int32_t count)
{
    MakeArray(result);
    for (int32_t index = 0; index < count; index++) {
        // The element is a plain real, so it needs no release after being stored, unlike the
        // strings in the mixed version.
        ScriptValue element{};
        ScriptValue_SetReal(&element, values[index]);
        ScriptValue_SetArrayElement(result, &element, index);
    }
}

bool Graphics_ForEachListedIndex(const char* name, const ScriptValue* list, bool flush,
                                 void (*visit)(const char* name, int32_t index, bool flush))
{
    // The mask strips the extra bits from kind before the comparison. An array value with a null
    // pointer is refused in the same way as a non-array.
    if ((list->kind & VALUE_KIND_MASK) != VALUE_ARRAY || !list->arr) {
        DebugConsole->Output("%s: parameter should be array of sprite indices\n", name);
        return false;
    }
    const CountedArray* array = list->arr;
    // Exactly one row is needed. A single row of length 0 passes: nothing is visited and the
    // result is still true.
    if (!array->rows || array->rowCount != 1) {
        DebugConsole->Output("%s: array parameter invalid\n", name);
        return false;
    }
    // This must come before the first visit, and it happens once however many entries follow.
    if (flush) Graphics_FlushBatch();
    const ArrayRow& row = array->rows[0];
    for (int32_t i = 0; i < row.length; i++) {
        const ScriptValue& element = row.items[i];
        // A wrong entry is reported and skipped, and the loop goes on, so true does not mean that
        // every entry was visited. A real is cut towards zero: 3.9 visits index 3.
        if ((element.kind & VALUE_KIND_MASK) != VALUE_REAL)
            DebugConsole->Output("%s: array entry %d has wrong type\n", name, i);
        else visit(name, int32_t(element.real), flush);
    }
    return true;
}

void Graphics_ReturnMixedArray(ScriptValue* result, std::initializer_list<MixedElement> elements)
{
    Graphics_ReturnMixedArray(result, elements.begin(), int32_t(elements.size()));
}

void Graphics_ReturnMixedArray(ScriptValue* result, const MixedElement* elements, int32_t count)
{
    MakeArray(result);
    int32_t index = 0;
    for (const MixedElement& e : std::span(elements, size_t(count))) {
        ScriptValue element{};
        // The text decides by being non-null, not by its length, so "" makes an empty string
        // element and the real is then ignored.
        if (e.text) ScriptValue_InitString(&element, e.text);
        else ScriptValue_SetReal(&element, e.real);
        ScriptValue_SetArrayElement(result, &element, index++);
        // Drops the local element's hold on its string once the array has it; without this each
        // text would leak.
        ScriptValue_Release(&element);
    }
}

void Graphics_ReturnTextureHandle(ScriptValue* result, intptr_t handle)
{
    ScriptValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_PTR;
    // The number is stored as a pointer without being followed, so a small texture id and a page
    // entry's address travel in the same way.
    result->ptr = reinterpret_cast<void*>(handle);
}

void Graphics_ReturnFullTextureUVs(ScriptValue* result) { Graphics_ReturnRealArray(result, {0, 0, 1, 1, 0, 0, 1, 1}); }

void Graphics_ReturnEntryUVs(ScriptValue* result, const CTexturePageEntry* e, bool four)
{
    const CTextureSlot* slot = Texture_GetSlot(e->texture);
    // Without a texture slot both factors are 0, so the four edges all come out as 0 instead of
    // reading through null.
    const float rw = slot ? slot->rcpWidth : 0, rh = slot ? slot->rcpHeight : 0;
    const double left = float(e->x) * rw, top = float(e->y) * rh;
    // With factors 1/256 and 1/128, an entry at (64, 32) with a 32 by 16 crop gives left 0.25, top
    // 0.25, right 0.375 and bottom 0.375.
    const double right = float(e->x + e->cropWidth) * rw, bottom = float(e->y + e->cropHeight) * rh;
    if (four) {
        Graphics_ReturnRealArray(result, {left, top, right, bottom});
        return;
    }
    // The last four values are not UVs: the offsets stay in the entry's own units, and the ratios
    // compare its size with the frame's, so a width of 32 in a frame of 64 gives 0.5.
    Graphics_ReturnRealArray(result, {left, top, right, bottom, double(e->xOffset), double(e->yOffset),
                                      double(e->width) / double(e->frameWidth),
                                      double(e->height) / double(e->frameHeight)});
}

void Graphics_ReturnHandleUVs(ScriptValue* result, intptr_t handle)
{
    const TextureRef ref = Texture_ResolveArgument(handle);
    // Both branches return eight values, so a script can index the array the same way for either
    // kind of handle.
    if (ref.entry) Graphics_ReturnEntryUVs(result, ref.entry);
    else Graphics_ReturnFullTextureUVs(result);
}
