// The object runtime's JSON object, and the JSON form of a struct or object value.
#pragma once

struct json_object;
struct ScriptValue;

// The JSON object (class "JSON") with parse and stringify, added to the global object.
void JS_InitJSONClass();
// A new json-c object that the caller releases: the object's own enumerable properties in
// the iterator's order, each through Json_ValueToObject. Null (JSON null) for a null
// object, and for one met again inside its own members, which JSON.stringify then throws
// for.
json_object* JS_ObjectToJson(const ScriptValue* value);
