// The object runtime's exceptions: the thrown value and its way through the bytecode's
// script frames to the try statement that takes it, the try, throw, catch and finally
// builtins, error objects of the seven types, and the calls through which native code
// throws.
//
// A throw searches outward from the running frame: each frame's call levels from the
// innermost, each level's try records newest first. The first record with a catch or
// finally left to run takes the exception; the search marks the frame and sets the
// unwinding flag, and every call and instruction between the throw and that frame
// returns at once. The executor of that frame gives back the call levels above the
// record's, cuts the stack to what the try statement found, pushes the thrown value and
// goes on at the catch (or the finally). When nothing takes it, the run-time error
// "Unable to find a handler for exception" is raised, and the bytecode that runs stops
// (the unwinding ends with the outermost entry). Compiled code has no script frame: a
// throw under it raises that error at once.
//
// Try statements in bytecode. The two offsets of a hook are constants pushed right
// before the call (the checker of the code finds them there and prepares both entries;
// a hook whose offsets are not its call's constants hooks nothing). The catch and the
// finally each begin with a value on top of the stack: the thrown value after a throw,
// any value on the way in without one.
//
//         push.i <finally or -1>, conv.i.v, push.i <catch or -1>, conv.i.v
//         call.i @@try_hook@@ 2, popz.v
//         ... the try block ...
//         call.i @@try_unhook@@ 0, popz.v
//         (with a finally: a value, then b finally; else b past the catch)
//     catch:
//         pop.v.v local.e, ... the catch block ...
//         call.i @@finish_catch@@ 0, popz.v
//         call.i @@try_unhook@@ 0, popz.v
//         (with a finally: a value, then b finally)
//     finally:
//         popz.v, ... the finally block ...
//         call.i @@finish_finally@@ 0, popz.v
//
// A record is spent as it resumes: at its catch it keeps only its finally (a throw in the
// catch block goes there), at its finally it stays as the finally's marker, which
// remembers whether a throw that no catch took is owed. The unhook of a try block or a
// catch block with a finally leaves such a marker (nothing owed); @@finish_finally@@
// removes it and passes an owed exception on outward. So an exception caught, or a
// finally run in a catch block, never comes back from a later finally.
#pragma once

#include <cstdint>

struct ScriptValue;
struct VMBuffer;
struct VMExecFrame;
class CInstance;
class ZBObjectBase;

// ---- state ----

// From a throw until its frame resumes, or (nothing taking it) until the outermost
// bytecode entry has ended. Calls answer 2 and instructions return meanwhile.
extern bool g_JSUnwinding;
inline bool JS_Unwinding() { return g_JSUnwinding; }
// Set by a throw, cleared when a catch block finishes.
bool JS_ExceptionPending();
// The last thrown value; it stays (and keeps its object alive) until the next throw.
const ScriptValue* JS_ExceptionValue();
// Hands the thrown value over (raw storage) and clears the pending and unwinding
// flags: a caller that catches without bytecode (tests, the debugger).
void JS_TakeException(ScriptValue* out);

// ---- throwing ----

// A copy of the value becomes the exception, the pending flag is set and the search runs.
void JS_Throw(const ScriptValue* value);
// The search for a handler of the exception value, from the running frame outward.
void JS_DispatchException();

// The seven error types, in the order their prototypes are built.
enum JSErrorType : int32_t {
    JS_ERROR,
    JS_EVAL_ERROR,
    JS_RANGE_ERROR,
    JS_REFERENCE_ERROR,
    JS_SYNTAX_ERROR,
    JS_TYPE_ERROR,
    JS_URI_ERROR,
    JS_ERROR_TYPE_COUNT
};
// "Error", "EvalError", ... "URIError".
const char* JS_ErrorTypeName(int32_t type);
// Each type's prototype, null until the error constructors are built.
extern ZBObjectBase* g_JSErrorPrototypes[JS_ERROR_TYPE_COUNT];

// An error object in result: class "Error", the type's prototype, "message" (argument 0
// as text, else the empty text), "name" and "callstack" (empty), each with attribute bits
// 0, and a constructor-prototype object.
void JS_CreateErrorObject(const char* typeName, ZBObjectBase* prototype, ScriptValue* result, CInstance* self,
                          CInstance* other, int32_t argc, ScriptValue* args);
// The constructor bodies of the seven types (builtin signature).
void F_JS_Error(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_EvalError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_RangeError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_ReferenceError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_SyntaxError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_TypeError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_JS_URIError(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);

// An error object of the type with the message, thrown. Native code calls these and
// returns at once ("NoMessage" is what most library functions pass).
void JS_ThrowTypeError(const char* message);
void JS_ThrowReferenceError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowSyntaxError(const char* message);

// ---- the builtins (registered by Function_RegisterIntrinsics) ----

// (catch offset, finally offset): a try record on the running call level.
void F_Intrinsic_TryHook(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_TryUnhook(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_Throw(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_FinishCatch(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
// Passes an owed exception outward; the result then takes the exception value.
void F_Intrinsic_FinishFinally(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                               ScriptValue* args);

// ---- the executor's side ----

// One try statement of a call level.
struct TryHandler;
// A level's records go with it: its return, or an unwinding past it.
void JS_FreeTryHandlers(TryHandler* head);

// Where a throw resumes in the frame that takes it.
struct JSResume {
    int32_t offset;         // the catch or the finally, in the code of the level
    const VMBuffer* buffer; // that code
    int32_t baseLayout;     // the stack the try statement found, as the code's checker names it
};
// Whether the exception resumes in this frame; at which call depth then.
bool JS_ResumesInFrame(const VMExecFrame* frame, int32_t* callDepth);
// The handling frame, its levels above the handler's given back: the handler spent, the
// newer records of its level freed, the unwinding ended; where to go on and a copy of
// the thrown value to push. False when the level's records are not those the search
// found (the frame then stops).
bool JS_TakeHandler(VMExecFrame* frame, JSResume* resume, ScriptValue* thrown);
// A bytecode entry ends: an exception that was to resume in it, or that nothing took
// and that the outermost entry stops, ends with it.
void JS_EntryEnded(const VMExecFrame* frame);
