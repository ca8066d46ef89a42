// The object runtime's JSON form of a struct or object value, as a json-c value.
#pragma once

struct json_object;
struct ScriptValue;

// A new json-c value that the caller releases.
json_object* JS_ObjectToJson(const ScriptValue* value);
