// Objects in JSON. Until the object runtime enumerates properties, an object is an
// empty JSON object.
#include "Files/Javascript/JS_Json.h"

#include <json-c/json.h>

json_object* JS_ObjectToJson(const ScriptValue*) { return json_object_new_object(); }
