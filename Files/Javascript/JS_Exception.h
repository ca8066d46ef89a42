// The object runtime's pending exception: thrown by the conversions and the bytecode's
// instructions, delivered by the executor to the frame that catches it.
#pragma once

struct ScriptValue;

// Builds an error object of the class ("ReferenceError", "TypeError") whose "message"
// is the text and makes it the pending exception; the caller returns at once.
void JS_ThrowReferenceError(const char* message);
void JS_ThrowTypeError(const char* message);
void JS_ThrowRangeError(const char* message);

// Read after every instruction the executor hands to a handler.
extern bool g_JSExceptionPending;
inline bool JS_ExceptionPending() { return g_JSExceptionPending; }
// Hands the thrown value over (raw storage) and clears the pending flag.
void JS_TakeException(ScriptValue* out);
