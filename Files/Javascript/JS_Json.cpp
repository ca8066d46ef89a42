// The JSON object's parse and stringify over json-c, and the JSON form of an object, which
// the data structures' writer asks for wherever it meets one.
#include "Files/Javascript/JS_Json.h"

#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Support/DS_Json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <json-c/json.h>

namespace {
// The stamp of an object whose members are being written: met again below itself, it
// is a cycle. The stamp it had goes back when its members are done.
constexpr uint32_t kBeingWritten = UINT32_MAX;
// Cycles met by the JSON forms so far: a stringify that met one throws.
uint32_t g_cyclesMet = 0;

// The runtime value of a parsed value, as new storage. False, with RangeError thrown,
// for an array past the runtime's bound.
bool FromJson(json_object* json, ScriptValue* out)
{
    *out = JS_Value(VALUE_UNDEFINED);
    switch (json_object_get_type(json)) {
    case json_type_null: return true;
    case json_type_boolean: *out = JS_RealValue(json_object_get_boolean(json) ? 1.0 : 0.0); return true;
    case json_type_double:
    // Whole numbers keep 64 bits: past them the reader already made them reals.
    case json_type_int: *out = JS_RealValue(json_object_get_double(json)); return true;
    case json_type_string: ScriptValue_InitString(out, json_object_get_string(json)); return true;
    case json_type_array: {
        const size_t count = json_object_array_length(json);
        JS_NewArrayObject(out, uint32_t(std::min<size_t>(count, JS_ARRAY_RESERVE_LIMIT)));
        ZBObjectBase* elements = JS_ArrayElements(out->obj);
        for (size_t i = 0; i < count; i++) {
            ScriptValue element;
            const bool made = FromJson(json_object_array_get_idx(json, i), &element) &&
                              JS_ArraySetElement(elements, uint32_t(i), &element);
            ScriptValue_Release(&element);
            if (!made) return false;
        }
        return true;
    }
    case json_type_object: {
        JS_NewPlainObject(out);
        json_object_object_foreach(json, name, member)
        {
            ScriptValue value;
            const bool made = FromJson(member, &value);
            if (made) out->obj->AddValueProperty(name, &value, JS_ATTRIBUTES);
            ScriptValue_Release(&value);
            if (!made) return false;
        }
        return true;
    }
    }
    return true;
}

void JSON_parse(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ScriptValue text = JS_Value(VALUE_UNSET);
    const int32_t status = JS_ToString(&text, argc > 0 ? &args[0] : &undefined);
    if (status == 2) return;
    if (status == 1) {
        ScriptValue_Release(&text);
        return JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
    }
    const char* chars = ScriptValue_GetStringText(&text);
    json_object* parsed = nullptr;
    size_t end = 0;
    const bool whole = Json_ReadValue(chars, &parsed, &end);
    const size_t length = std::strlen(chars);
    ScriptValue_Release(&text);
    if (whole && end < length) {
        json_object_put(parsed);
        char message[1024];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      int(end));
        return JS_ThrowSyntaxError(message);
    }
    if (!whole) return JS_ThrowSyntaxError("JSON.parse - error parsing input data");
    ScriptValue value;
    if (FromJson(parsed, &value)) JS_SetResult(result, value);
    else ScriptValue_Release(&value);
    json_object_put(parsed);
}

void JSON_stringify(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    const uint32_t cyclesBefore = g_cyclesMet;
    json_object* json = Json_ValueToObject(argc > 0 ? &args[0] : &undefined);
    if (g_cyclesMet != cyclesBefore) {
        json_object_put(json);
        return JS_ThrowTypeError("NoMessage");
    }
    ScriptValue_AssignString(result, json_object_to_json_string_ext(json, JSON_C_TO_STRING_SPACED));
    json_object_put(json);
}

constexpr JS_MethodEntry kMethods[] = {
    {"parse", JSON_parse, 0, JS_METHOD_ATTRIBUTES},
    {"stringify", JSON_stringify, 0, JS_METHOD_ATTRIBUTES},
};
} // namespace

json_object* JS_ObjectToJson(const ScriptValue* value)
{
    ZBObjectBase* object = value->obj;
    if (!object) return nullptr;
    json_object* json = json_object_new_object();
    // An accessor's two slots have no names.
    if (object->m_kind == OBJECT_KIND_ACCESSOR) return json;
    uint32_t* stamp = JS_VisitStamp(object);
    if (*stamp == kBeingWritten) {
        g_cyclesMet++;
        json_object_put(json);
        return nullptr;
    }
    const uint32_t stampBefore = *stamp;
    *stamp = kBeingWritten;
    JS_PropertyIterator members;
    JS_PropertyIteratorInit(&members, object, JS_ENUMERABLE);
    ScriptValue name;
    while (JS_PropertyIteratorNext(&members, &name)) {
        const char* text = ScriptValue_GetStringText(&name);
        ScriptValue member = JS_Value(VALUE_UNSET);
        JS_GetProperty(object, &member, text);
        json_object_object_add(json, text, Json_ValueToObject(&member));
        ScriptValue_Release(&member);
        ScriptValue_Release(&name);
    }
    *stamp = stampBefore;
    return json;
}

void JS_InitJSONClass()
{
    ZBObjectBase* json = JS_NewClassObject("JSON");
    JS_AddMethods(json, kMethods);
    if (g_pGlobal) {
        const ScriptValue value = JS_ObjectValue(json);
        g_pGlobal->AddValueProperty("JSON", &value, 0);
    }
    ContextStack_Pop();
}
