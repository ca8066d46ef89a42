// The pending exception of the object runtime.
#include "Files/Javascript/JS_Exception.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Object.h"

bool g_JSExceptionPending = false;

namespace {
ScriptValue g_thrown{};

// Properties of an error object: writable and deletable, not enumerable.
constexpr uint32_t kErrorPropertyFlags = 6;

void Throw(const char* className, const char* message)
{
    // A second throw before delivery replaces the first; objects belong to the collector.
    JS_NewPlainObject(&g_thrown);
    ZBObjectBase* error = g_thrown.obj;
    error->m_className = className;
    error->AddStringProperty("name", className, kErrorPropertyFlags);
    error->AddStringProperty("message", message, kErrorPropertyFlags);
    g_JSExceptionPending = true;
}
} // namespace

void JS_ThrowReferenceError(const char* message) { Throw("ReferenceError", message); }
void JS_ThrowTypeError(const char* message) { Throw("TypeError", message); }
void JS_ThrowRangeError(const char* message) { Throw("RangeError", message); }

void JS_TakeException(ScriptValue* out)
{
    *out = g_thrown;
    g_thrown.i64 = 0;
    g_thrown.kind = VALUE_UNDEFINED;
    g_JSExceptionPending = false;
}
