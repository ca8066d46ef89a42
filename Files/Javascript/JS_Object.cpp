// Property reads and calls on script objects. No object class exists yet, so nothing
// is found and nothing is callable; the object runtime fills these in.
#include "Files/Javascript/JS_Object.h"

#include "Files/Code/Value.h"

void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    (void)object;
    (void)out;
    (void)name;
}

bool JS_IsCallable(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_OBJECT && value->obj && JS_IsFunctionObject(value->obj);
}

bool JS_IsFunctionObject(ZBObjectBase* object)
{
    (void)object;
    return false;
}

void JS_CallIfFunctionObject(ZBObjectBase* object, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                             ScriptValue* args)
{
    (void)object;
    (void)result;
    (void)callee;
    (void)argc;
    (void)args;
}

uint32_t* JS_VisitStamp(ZBObjectBase* object)
{
    (void)object;
    return nullptr;
}
