// Exceptions of the object runtime: the exception state, try records on the bytecode's
// call levels, the search for a handler, error objects and the throwing calls.
#include "Files/Javascript/JS_Exception.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMInternal.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"

#include <cstddef>
#include <string>

bool g_JSUnwinding = false;
ZBObjectBase* g_JSErrorPrototypes[JS_ERROR_TYPE_COUNT] = {};

namespace {
using vm::Load;
using vm::Put;

enum TryState : int32_t {
    TRY_LIVE,     // the try block runs
    TRY_CATCHING, // its catch runs; only the finally is left
    TRY_FINALLY,  // the finally's marker
};
} // namespace

struct TryHandler {
    TryHandler* previous;
    int32_t catchOffset; // -1: none, or spent
    int32_t finallyOffset;
    int32_t state;
    int32_t baseLayout;
    const VMBuffer* buffer;
    // A finally's marker: the exception no catch took, passed on when it ends (unset when
    // nothing is owed).
    ScriptValue owed;
};

namespace {
ScriptValue g_exception = JS_Value(VALUE_UNDEFINED);
bool g_pending = false;

// Where the search sent the exception: the frame, its call depth, the record and its offset.
struct Target {
    VMExecFrame* frame;
    int32_t callDepth;
    TryHandler* handler;
    int32_t offset;
};
Target g_target{};

// An unhandled exception's text is being made: a second one does not run code for its own.
bool g_describing = false;

const char* const kTypeNames[JS_ERROR_TYPE_COUNT] = {"Error",          "EvalError", "RangeError", "ReferenceError",
                                                     "SyntaxError",    "TypeError", "URIError"};

TryHandler* HeadOf(const uint8_t* callRecord)
{
    return Load<TryHandler*>(callRecord + offsetof(VMCallFrame, tryRecord));
}
void SetHead(uint8_t* callRecord, TryHandler* head) { Put(callRecord + offsetof(VMCallFrame, tryRecord), head); }

void FreeOne(TryHandler* handler)
{
    ScriptValue_Release(&handler->owed);
    delete handler;
}

// Where the record would resume a throw now, or -1.
int32_t ResumeOffset(const TryHandler* handler)
{
    if (handler->state == TRY_LIVE && handler->catchOffset != -1) return handler->catchOffset;
    if (handler->state != TRY_FINALLY) return handler->finallyOffset;
    return -1;
}

// The text of a value for the unhandled-exception report; false when it has none.
bool TextOf(const ScriptValue* value, std::string* text)
{
    if (g_describing) return false;
    g_describing = true;
    ScriptValue converted;
    const bool made = JS_ToString(&converted, value) == 0;
    g_describing = false;
    if (made) *text = ScriptValue_GetStringText(&converted);
    if (made) ScriptValue_Release(&converted);
    return made;
}

// Nothing takes the exception: the run-time error, its text the value's (or, when that
// cannot be made, its class name); then the bytecode that runs stops.
void Unhandled(const ScriptValue* value)
{
    ZBObjectBase* object = ScriptValue_Kind(value) == VALUE_OBJECT ? value->obj : nullptr;
    std::string text, callstack = "NO CALLSTACK";
    if (!TextOf(value, &text)) text = object && object->m_className ? object->m_className : "[[unknown]]";
    if (object) {
        ScriptValue own;
        JS_GetPropertyFromClass(object, &own, "callstack");
        if (ScriptValue_Kind(&own) != VALUE_UNSET && !TextOf(&own, &callstack)) callstack.clear();
        ScriptValue_Release(&own);
    }
    Error_Raise("Unable to find a handler for exception %s\n%s\n", text.c_str(), callstack.c_str());
    g_target = {};
    g_JSUnwinding = g_VMCurrentFrame != nullptr;
}

ScriptValue StringValue(const char* text)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    ScriptValue_InitString(&value, text);
    return value;
}

void ThrowError(int32_t type, const char* message)
{
    ScriptValue text = StringValue(message);
    ScriptValue error = JS_Value(VALUE_UNDEFINED);
    JS_CreateErrorObject(kTypeNames[type], g_JSErrorPrototypes[type], &error, nullptr, nullptr, 1, &text);
    ScriptValue_Release(&text);
    JS_Throw(&error);
}
} // namespace

// ---- state ----

bool JS_ExceptionPending() { return g_pending; }

const ScriptValue* JS_ExceptionValue() { return &g_exception; }

void JS_TakeException(ScriptValue* out)
{
    *out = g_exception;
    g_exception = JS_Value(VALUE_UNDEFINED);
    g_pending = false;
    g_JSUnwinding = false;
    g_target = {};
}

// ---- throwing ----

void JS_Throw(const ScriptValue* value)
{
    // The copy comes first: the value may be the exception itself.
    ScriptValue copy;
    Op_CopyValue(&copy, value);
    ScriptValue_Release(&g_exception);
    g_exception = copy;
    g_pending = true;
    JS_DispatchException();
}

void JS_DispatchException()
{
    g_target = {};
    for (VMExecFrame* frame = g_VMCurrentFrame; frame; frame = frame->outer) {
        uint8_t* record = frame->callFrame;
        for (int32_t depth = frame->callDepth; record; depth--) {
            for (TryHandler* handler = HeadOf(record); handler; handler = handler->previous) {
                const int32_t offset = ResumeOffset(handler);
                if (offset < 0) continue;
                g_target = {frame, depth, handler, offset};
                g_JSUnwinding = true;
                return;
            }
            // The bottom record of an entry ends its levels.
            if (!Load<VMBuffer*>(record + offsetof(VMCallFrame, buffer))) break;
            record = VM_AtDistance(frame, uint32_t(Load<int64_t>(record + offsetof(VMCallFrame, callerFrame))));
        }
    }
    g_JSUnwinding = false;
    // The report may run code that throws again: it works on its own copy.
    ScriptValue thrown;
    Op_CopyValue(&thrown, &g_exception);
    Unhandled(&thrown);
    ScriptValue_Release(&thrown);
}

const char* JS_ErrorTypeName(int32_t type)
{
    return type >= 0 && type < JS_ERROR_TYPE_COUNT ? kTypeNames[type] : "";
}

void JS_CreateErrorObject(const char* typeName, ZBObjectBase* prototype, ScriptValue* result, CInstance*,
                          CInstance*, int32_t argc, ScriptValue* args)
{
    const std::string message = argc > 0 ? Arg_GetString(args, 0) : "";
    ScriptValue_Release(result);
    JS_NewPlainObject(result);
    ZBObjectBase* error = result->obj;
    ContextStack_Push(error);
    error->m_prototype = prototype;
    if (prototype) GC_WriteBarrier(error, prototype);
    error->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    error->m_className = "Error";
    error->AddStringProperty("message", message.c_str(), 0);
    error->AddStringProperty("name", typeName, 0);
    error->AddStringProperty("callstack", "", 0);
    JS_NewConstructorPrototype(error, JS_METHOD_ATTRIBUTES, nullptr);
    ContextStack_Pop();
}

#define JS_ERROR_BODY(body, type)                                                                                      \
    void body(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)                 \
    {                                                                                                                  \
        JS_CreateErrorObject(kTypeNames[type], g_JSErrorPrototypes[type], result, self, other, argc, args);           \
    }
JS_ERROR_BODY(F_JS_Error, JS_ERROR)
JS_ERROR_BODY(F_JS_EvalError, JS_EVAL_ERROR)
JS_ERROR_BODY(F_JS_RangeError, JS_RANGE_ERROR)
JS_ERROR_BODY(F_JS_ReferenceError, JS_REFERENCE_ERROR)
JS_ERROR_BODY(F_JS_SyntaxError, JS_SYNTAX_ERROR)
JS_ERROR_BODY(F_JS_TypeError, JS_TYPE_ERROR)
JS_ERROR_BODY(F_JS_URIError, JS_URI_ERROR)
#undef JS_ERROR_BODY

void JS_ThrowTypeError(const char* message) { ThrowError(JS_TYPE_ERROR, message); }
void JS_ThrowReferenceError(const char* message) { ThrowError(JS_REFERENCE_ERROR, message); }
void JS_ThrowRangeError(const char* message) { ThrowError(JS_RANGE_ERROR, message); }
void JS_ThrowSyntaxError(const char* message) { ThrowError(JS_SYNTAX_ERROR, message); }

// ---- the builtins ----

void F_Intrinsic_TryHook(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    VMExecFrame* frame = g_VMCurrentFrame;
    if (!frame || argc < 2) return;
    const int32_t catchOffset = Arg_GetInt32(args, 0), finallyOffset = Arg_GetInt32(args, 1);
    // The checker prepared the catch and finally of the hooks it found, and only those.
    const VMTrySite* site = VMBuffer_TrySite(frame->buffer, frame->currentOrdinal);
    if (!site || site->catchOffset != catchOffset || site->finallyOffset != finallyOffset) {
        Error_Raise("@@try_hook@@(%d, %d) is not a try statement of the code of %s", catchOffset, finallyOffset,
                    frame->name ? frame->name : "");
        return;
    }
    SetHead(frame->callFrame, new TryHandler{HeadOf(frame->callFrame), catchOffset, finallyOffset, TRY_LIVE,
                                             site->baseLayout, frame->buffer, JS_Value(VALUE_UNSET)});
}

void F_Intrinsic_TryUnhook(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    VMExecFrame* frame = g_VMCurrentFrame;
    TryHandler* head = frame ? HeadOf(frame->callFrame) : nullptr;
    if (!head) return;
    // A try or catch block that has a finally to come leaves its marker, nothing owed.
    if (head->state != TRY_FINALLY && head->finallyOffset != -1) {
        head->state = TRY_FINALLY;
        head->catchOffset = -1;
        return;
    }
    SetHead(frame->callFrame, head->previous);
    FreeOne(head);
}

void F_Intrinsic_Throw(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    JS_Throw(argc > 0 ? &args[0] : &undefined);
}

void F_Intrinsic_FinishCatch(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { g_pending = false; }

void F_Intrinsic_FinishFinally(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    VMExecFrame* frame = g_VMCurrentFrame;
    TryHandler* head = frame ? HeadOf(frame->callFrame) : nullptr;
    if (!head || head->state != TRY_FINALLY) return;
    SetHead(frame->callFrame, head->previous);
    ScriptValue owed = head->owed;
    head->owed = JS_Value(VALUE_UNSET);
    FreeOne(head);
    if (ScriptValue_Kind(&owed) == VALUE_UNSET) return;
    JS_Throw(&owed);
    ScriptValue_Release(&owed);
    Op_AssignValue(result, &g_exception);
}

// ---- the executor's side ----

void JS_FreeTryHandlers(TryHandler* head)
{
    while (head) {
        TryHandler* previous = head->previous;
        FreeOne(head);
        head = previous;
    }
}

bool JS_ResumesInFrame(const VMExecFrame* frame, int32_t* callDepth)
{
    if (!g_JSUnwinding || g_target.frame != frame) return false;
    *callDepth = g_target.callDepth;
    return true;
}

bool JS_TakeHandler(VMExecFrame* frame, JSResume* resume, ScriptValue* thrown)
{
    const Target target = g_target;
    g_target = {};
    g_JSUnwinding = false;
    if (target.frame != frame || frame->callDepth != target.callDepth) return false;
    TryHandler* handler = HeadOf(frame->callFrame);
    while (handler && handler != target.handler) handler = handler->previous;
    if (!handler) return false;
    // What the try statement's block hooked goes with the throw.
    while (HeadOf(frame->callFrame) != handler) {
        TryHandler* newer = HeadOf(frame->callFrame);
        SetHead(frame->callFrame, newer->previous);
        FreeOne(newer);
    }
    *resume = {target.offset, handler->buffer, handler->baseLayout};
    if (handler->state == TRY_LIVE && target.offset == handler->catchOffset) {
        handler->state = TRY_CATCHING;
    } else {
        handler->state = TRY_FINALLY;
        ScriptValue_Release(&handler->owed);
        Op_CopyValue(&handler->owed, &g_exception);
    }
    handler->catchOffset = -1;
    Op_CopyValue(thrown, &g_exception);
    return true;
}

void JS_EntryEnded(const VMExecFrame* frame)
{
    if (g_target.frame != frame && (frame->outer || !g_JSUnwinding)) return;
    g_target = {};
    g_JSUnwinding = false;
}
