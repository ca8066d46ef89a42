// The external-call builtins: define a function of another library with its argument and
// result types, call it by the id the definition gave, free its library. The misc family's
// registrar registers them while the Steam link is off.
#include "Files/Function/Function_External.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Support/Support_DLLM.h"

namespace function_external {

constexpr int32_t kTypeString = 1; // ty_string; every other type code is a real

#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

// Defines with the result in place: the id, or -1 with the failure reported.
void Define(ScriptValue* result, const char* library, const char* name, int32_t callType, int32_t count,
            const bool* isText, int32_t resultType)
{
    const int32_t id = DLL_Define(library, name, callType, count, isText, resultType == kTypeString);
    ScriptValue_SetReal(result, id);
    if (id == -1) Error_ReportWithCallStack("Error defining an external function.", false);
}

BUILTIN(external_define)
{
    ScriptValue_SetReal(result, -1);
    // The count is checked before anything is read, so that no argument past the call's is.
    if (argc < 5) {
        Error_ReportWithCallStack("Wrong number of arguments to external_define()", false);
        return;
    }
    const char* library = Arg_GetString(args, 0);
    const char* name = Arg_GetString(args, 1);
    const int32_t callType = Arg_GetInt32(args, 2);
    const int32_t resultType = Arg_GetInt32(args, 3);
    const int32_t count = Arg_GetInt32(args, 4);
    if (int64_t(argc) != int64_t(count) + 5) {
        Error_ReportWithCallStack("Wrong number of arguments to external_define()", false);
        return;
    }
    if (count > DLL_MAX_ARGUMENTS) {
        Error_ReportWithCallStack("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool isText[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < count; i++) {
        const int32_t type = Arg_GetInt32(args, 5 + i);
        if (count > DLL_MAX_MIXED_ARGUMENTS && type != 0) {
            Error_ReportWithCallStack("DLL functions with more than 4 arguments cannot have string arguments", false);
            return;
        }
        isText[i] = type == kTypeString;
    }
    Define(result, library, name, callType, count, isText, resultType);
}

// external_define0 to external_define4: the library, the name, the argument types, the
// result type.
template <int32_t Count>
void DefineTyped(ScriptValue* result, ScriptValue* args)
{
    bool isText[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < Count; i++) isText[i] = Arg_GetInt32(args, 2 + i) == kTypeString;
    Define(result, Arg_GetString(args, 0), Arg_GetString(args, 1), 0, Count, isText, Arg_GetInt32(args, 2 + Count));
}

// external_define5 to external_define8: the library, the name, the result type; the
// arguments are reals.
template <int32_t Count>
void DefineReals(ScriptValue* result, ScriptValue* args)
{
    const bool isText[DLL_MAX_ARGUMENTS] = {};
    Define(result, Arg_GetString(args, 0), Arg_GetString(args, 1), 0, Count, isText, Arg_GetInt32(args, 2));
}

BUILTIN(external_call)
{
    ScriptValue_SetReal(result, 0);
    if (argc < 1) return;
    const int32_t id = Arg_GetInt32(args, 0);
    if (id < 0) {
        ScriptValue_SetReal(result, -1);
        return;
    }
    // More arguments than any definition takes match no definition.
    if (argc - 1 > DLL_MAX_ARGUMENTS) return;
    DLL_Call(id, argc - 1, args + 1, result);
}

// external_call0 to external_call8: the id and exactly that many arguments.
template <int32_t Count>
void CallFixed(ScriptValue* result, int32_t argc, ScriptValue* args)
{
    ScriptValue_SetReal(result, 0);
    if (argc < Count + 1) return;
    DLL_Call(Arg_GetInt32(args, 0), Count, args + 1, result);
}

BUILTIN(external_free)
{
    (void)argc;
    if (const char* library = Arg_GetString(args, 0)) DLL_Free(library);
}

#define DEFINE_TYPED(n)                                                                                              \
    BUILTIN(external_define##n)                                                                                      \
    {                                                                                                                \
        (void)argc;                                                                                                  \
        DefineTyped<n>(result, args);                                                                                \
    }
#define DEFINE_REALS(n)                                                                                              \
    BUILTIN(external_define##n)                                                                                      \
    {                                                                                                                \
        (void)argc;                                                                                                  \
        DefineReals<n>(result, args);                                                                                \
    }
#define CALL_FIXED(n)                                                                                                \
    BUILTIN(external_call##n) { CallFixed<n>(result, argc, args); }

DEFINE_TYPED(0)
DEFINE_TYPED(1)
DEFINE_TYPED(2)
DEFINE_TYPED(3)
DEFINE_TYPED(4)
DEFINE_REALS(5)
DEFINE_REALS(6)
DEFINE_REALS(7)
DEFINE_REALS(8)
CALL_FIXED(0)
CALL_FIXED(1)
CALL_FIXED(2)
CALL_FIXED(3)
CALL_FIXED(4)
CALL_FIXED(5)
CALL_FIXED(6)
CALL_FIXED(7)
CALL_FIXED(8)

#undef CALL_FIXED
#undef DEFINE_REALS
#undef DEFINE_TYPED
#undef BUILTIN

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

#define ROW(name, count) {#name, F_##name, count}

const Registration kBuiltins[] = {
    ROW(external_define, -1), ROW(external_call, -1),   ROW(external_free, 1),    ROW(external_define0, 3),
    ROW(external_call0, 1),   ROW(external_define1, 4), ROW(external_call1, 2),   ROW(external_define2, 5),
    ROW(external_call2, 3),   ROW(external_define3, 6), ROW(external_call3, 4),   ROW(external_define4, 7),
    ROW(external_call4, 5),   ROW(external_define5, 3), ROW(external_call5, 6),   ROW(external_define6, 3),
    ROW(external_call6, 7),   ROW(external_define7, 3), ROW(external_call7, 8),   ROW(external_define8, 3),
    ROW(external_call8, 9),
};

#undef ROW

} // namespace function_external

void Function_RegisterExternalCalls()
{
    for (const function_external::Registration& r : function_external::kBuiltins)
        Function_Add(r.name, r.implementation, r.argumentCount, false);
}
