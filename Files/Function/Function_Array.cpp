// Array, conversion and type-test builtins. The element builtins write into the array
// record their first argument refers to: every value sharing it sees the change.
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Operators.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_MathInternal.h"

#include <cmath>
#include <cstring>

namespace {
// Each builtin checks its arguments, converts them and hands the work to a few shared helpers.
// Element reads and stores clear the global index-error flag, make the access, then turn a raised
// flag into a script error, so those three steps must stay in that order. Two-dimensional access
// folds row and column into one flat index and uses the same helpers. The table near the end ties
// script names to implementations, and Function_RegisterMathArrays hands its rows to Function_Add.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

// The whole kind word: a value carrying a ds mark is never an array here.
bool IsArrayValue(const ScriptValue* v) { return v->kind == VALUE_ARRAY; }
// The array kind can be set while the record pointer is null, so code about to follow arr needs
// this test and not the kind alone.
bool IsArrayArgument(const ScriptValue* v) { return IsArrayValue(v) && v->arr; }

// row * 32000 + column in 32-bit wrapping arithmetic, as compiled code forms it.
int32_t FlatIndex(int32_t row, int32_t column)
{
    // Row 2, column 5 gives 64005. Nothing limits the column, so (0, 32000) and (1, 0) both give
    // 32000. The unsigned casts keep overflow defined: row 70000 wraps to -2054967296.
    return int32_t(uint32_t(row) * uint32_t(ARRAY_INDEX_STRIDE) + uint32_t(column));
}

// Fewer or more arguments than required: the message depends on what argument 0 is.
bool CheckCount(int32_t argc, const ScriptValue* args, int32_t required, const char* prefix)
{
    // Callers test the count before they touch args[0], which does not exist when argc is 0; the
    // argc > 0 test below guards the same case.
    if (argc == required) return true;
    if (argc > 0 && IsArrayValue(&args[0]))
        Error_Raise("%s :: takes %d arguments", prefix, required);
    else
        Error_Raise("%s :: argument 0 is not an array", prefix);
    return false;
}

bool CheckArray(const ScriptValue* args, const char* prefix)
{
    if (IsArrayArgument(&args[0])) return true;
    Error_Raise("%s :: argument 0 is not an array", prefix);
    return false;
}

// Raises the out-of-range message of the access just made; the flag stays set.
bool ReportIndexError(const char* format)
{
    // A true answer means the access failed and the message is already raised, so the caller
    // should stop there.
    if (!g_ArrayIndexError.pending) return false;
    Error_Raise(format, g_ArrayIndexError.row, g_ArrayIndexError.column, g_ArrayIndexError.rowCount,
                g_ArrayIndexError.rowLength);
    return true;
}

// Only this access's error is reported, not one an earlier access left behind.
void ClearIndexError() { g_ArrayIndexError.pending = 0; }

void Get(ScriptValue* result, ScriptValue* array, int32_t index, const char* outOfRange)
{
    // A flag left by an earlier access would otherwise be reported as the fault of this one.
    ClearIndexError();
    ScriptValue_GetIndexed(result, array, index);
    ReportIndexError(outOfRange);
}

// The plain store and its pre form (the result becomes the stored value).
void Set(ScriptValue* result, ScriptValue* array, int32_t index, const ScriptValue* value, bool pre,
         const char* outOfRange)
{
    // The result is 0 before anything can fail, so a failed store and a plain store both answer 0;
    // the pre form alone replaces it, after the store went through.
    ScriptValue_SetReal(result, 0);
    ClearIndexError();
    ScriptValue_SetArrayElement(array, value, index);
    if (ReportIndexError(outOfRange)) return;
    if (pre) Op_AssignValue(result, value);
}

// The post form: the old element first (reported when out of range), then the store.
void SetPost(ScriptValue* result, ScriptValue* array, int32_t index, const ScriptValue* value, const char* outOfRange)
{
    ClearIndexError();
    // A non-array raises the accessor's own message and nothing is stored.
    ScriptValue_GetIndexed(result, array, index);
    // For a non-array the first test ends the call before the flag is read, so no second message
    // follows. An out-of-range read also ends here, so the post form stores only where an element
    // could be read.
    if (!IsArrayValue(array) || ReportIndexError(outOfRange)) return;
    ScriptValue_SetArrayElement(array, value, index);
}

BUILTIN(array_get)
{
    if (argc < 2) {
        // With argc below 2 the count can't match, so CheckCount is called just for its message.
        // Extra arguments are let through here, while array_set wants exactly three.
        CheckCount(argc, args, 2, "array_get");
        return;
    }
    if (!IsArrayValue(&args[0])) {
        Error_Raise("array_get :: argument 0 is not an array");
        return;
    }
    if (!args[0].arr) {
        Error_Raise("array_get :: takes 2 arguments");
        return;
    }
    Get(result, &args[0], Arg_GetInt32(args, 1), "array_get :: Index [%d,%d] out of range [%d,%d]");
}

BUILTIN(array_set)
{
    // The order matters: CheckArray reads args[0], which is known to exist once the count has
    // matched.
    if (!CheckCount(argc, args, 3, "array_set") || !CheckArray(args, "array_set")) return;
    Set(result, &args[0], Arg_GetInt32(args, 1), &args[2], false,
        "array_set :: variable Index [%d,%d] out of range [%d,%d]");
}

BUILTIN(array_set_pre)
{
    if (!CheckCount(argc, args, 3, "array_set") || !CheckArray(args, "array_set")) return;
    Set(result, &args[0], Arg_GetInt32(args, 1), &args[2], true,
        "array_set_pre :: variable Index [%d,%d] out of range [%d,%d]");
}

BUILTIN(array_set_post)
{
    // There is no array test here because SetPost handles a non-array itself, through the
    // accessor's own error.
    if (argc < 3) {
        Error_Raise("trying to index a variable which is not an array");
        return;
    }
    SetPost(result, &args[0], Arg_GetInt32(args, 1), &args[2],
            "array_set_post :: variable Index [%d,%d] out of range [%d,%d]");
}

BUILTIN(array_get_2D)
{
    if (!CheckCount(argc, args, 3, "array_get_2D") || !CheckArray(args, "array_get_2D")) return;
    int32_t row = Arg_GetInt32(args, 1);
    int32_t column = Arg_GetInt32(args, 2);
    Get(result, &args[0], FlatIndex(row, column), "array_get_2d :: variable Index [%d,%d] out of range [%d,%d]");
}

// One body for the three 2D stores: kind 0 is the plain store, 1 the pre form and 2 the post form.
// All three share the count and array messages and differ in the out-of-range text passed in.
void Set2D(ScriptValue* result, int32_t argc, ScriptValue* args, int kind, const char* outOfRange)
{
    if (!CheckCount(argc, args, 4, "array_set_2d") || !CheckArray(args, "array_set_2d")) return;
    int32_t row = Arg_GetInt32(args, 1);
    int32_t column = Arg_GetInt32(args, 2);
    int32_t index = FlatIndex(row, column);
    if (kind == 2)
        SetPost(result, &args[0], index, &args[3], outOfRange);
    else
        Set(result, &args[0], index, &args[3], kind == 1, outOfRange);
}

BUILTIN(array_set_2D) { Set2D(result, argc, args, 0, "array_set_2d :: variable Index [%d,%d] out of range [%d,%d]"); }

BUILTIN(array_set_2D_pre)
{
    Set2D(result, argc, args, 1, "array_set_2d_pre :: variable Index [%d,%d] out of range [%d,%d]");
}

BUILTIN(array_set_2D_post)
{
    Set2D(result, argc, args, 2, "array_set_2d_post :: variable Index [%d,%d] out of range [%d,%d]");
}

// Calls with no argument, a non-array or an array without rows answer 0 and raise nothing.
BUILTIN(array_length_1d) { ScriptValue_SetReal(result, argc > 0 ? Direct_array_length_1d(&args[0]) : 0); }

BUILTIN(array_height_2d)
{
    // Unlike the element builtins this raises no error: a wrong argument count or a non-array
    // gives height 0.
    int32_t height = argc == 1 && IsArrayArgument(&args[0]) ? args[0].arr->rowCount : 0;
    ScriptValue_SetReal(result, height);
}

BUILTIN(array_length_2d)
{
    int32_t length = 0;
    if (argc >= 2 && IsArrayArgument(&args[0])) {
        int32_t n = Arg_GetInt32(args, 1);
        const CountedArray* array = args[0].arr;
        // A row number outside 0 to rowCount - 1 leaves the length at 0. With 3 rows, asking for
        // row 3 answers 0.
        if (n >= 0 && n < array->rowCount) length = array->rows[n].length;
    }
    ScriptValue_SetReal(result, length);
}

// Elements array_create makes at most (16 bytes each).
constexpr int32_t ARRAY_CREATE_MAX = 16000000;

BUILTIN(array_create)
{
    int32_t n = argc > 0 ? Arg_GetInt32(args, 0) : 0;
    // Tested before the result is touched or memory is taken. At 16 bytes each, the limit stands
    // for 256,000,000 bytes of elements.
    if (n > ARRAY_CREATE_MAX) {
        Error_Raise("array_create :: an array of %d elements is more than the %d it may be made with", n,
                    ARRAY_CREATE_MAX);
        return;
    }
    // Whatever the result held is let go before its fields are overwritten; the other way round,
    // the old content could no longer be released.
    ScriptValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
    // A size of zero or less is no error: the result is an array with a record and no elements
    // stored.
    if (n <= 0) return;
    if (argc < 2) {
        ScriptValue zero{};
        zero.kind = VALUE_REAL;
        // One store at the last index is enough to give the row its length: array_create(4) writes
        // index 3 and leaves the lower elements to the growth of the row.
        ScriptValue_SetArrayElement(result, &zero, n - 1);
        return;
    }
    // Running from the top down lets the first store bring the row to its full length, so the
    // later ones land inside it.
    for (int32_t i = n - 1; i >= 0; i--) ScriptValue_SetArrayElement(result, &args[1], i);
}

BUILTIN(array_copy)
{
    ScriptValue_SetReal(result, 0);
    if (argc != 5) {
        Error_Raise("array_copy :: takes 5 arguments");
        return;
    }
    ScriptValue* dest = &args[0];
    ScriptValue* src = &args[2];
    // ScriptValue_Kind is used here in place of the whole-word comparison made by IsArrayValue.
    if (ScriptValue_Kind(dest) != VALUE_ARRAY || ScriptValue_Kind(src) != VALUE_ARRAY) {
        Error_Raise(IsArrayValue(dest) ? "array_copy :: argument 2 is not an array"
                                       : "array_copy :: argument 0 is not an array");
        return;
    }
    // The indices are held in 64 bits so that adding k can't overflow. With a start of 2147483647
    // and k = 1 the sum is 2147483648, which the range test in the loop skips.
    int64_t destIndex = Arg_GetInt32(args, 1);
    int64_t srcIndex = Arg_GetInt32(args, 3);
    int32_t length = Arg_GetInt32(args, 4);
    // A destination without a record has nowhere to write.
    if (!dest->arr) return;
    // Going down writes the highest index first. It also lets a range move up within one array:
    // copying 3 elements from index 0 to index 1 of [a, b, c, d] gives [a, a, b, c]. A length of 0
    // copies nothing.
    for (int32_t k = length - 1; k >= 0; k--) {
        int64_t from = srcIndex + k;
        int64_t to = destIndex + k;
        if (from < INT32_MIN || from > INT32_MAX || to < INT32_MIN || to > INT32_MAX) continue;
        ScriptValue* element = ScriptValue_GetArrayElementForRead(src, int32_t(from));
        // A source index with no element is passed over, and the destination keeps what it had at
        // that place.
        if (element) ScriptValue_SetArrayElement(dest, element, int32_t(to));
    }
}

bool ArraysEqual(const CountedArray* a, const CountedArray* b)
{
    // A missing record counts as zero rows, so it equals an empty array. The loop then doesn't
    // run, and neither null pointer is followed.
    int32_t rows = a ? a->rowCount : 0;
    if (rows != (b ? b->rowCount : 0)) return false;
    for (int32_t r = 0; r < rows; r++) {
        const ArrayRow& x = a->rows[r];
        const ArrayRow& y = b->rows[r];
        // Row lengths must match exactly before elements are compared; the elements themselves are
        // compared with the g_MathEpsilon tolerance, so nearly equal reals can pass.
        if (x.length != y.length) return false;
        for (int32_t c = 0; c < x.length; c++)
            if (ScriptValue_Compare(&x.items[c], &y.items[c], g_MathEpsilon, false) != 0) return false;
    }
    return true;
}

BUILTIN(array_equals)
{
    // Set first so that both error paths below answer false.
    ScriptValue_SetBool(result, false);
    if (argc != 2) {
        Error_Raise("array_equals :: takes 2 arguments");
        return;
    }
    if (ScriptValue_Kind(&args[0]) != VALUE_ARRAY || ScriptValue_Kind(&args[1]) != VALUE_ARRAY) {
        Error_Raise(IsArrayValue(&args[0]) ? "array_equals :: argument 1 is not an array"
                                           : "array_equals :: argument 0 is not an array");
        return;
    }
    ScriptValue_SetBool(result, ArraysEqual(args[0].arr, args[1].arr));
}

// ---- conversions ----

BUILTIN(real)
{
    // A value that is already real is copied over without a conversion.
    if (ScriptValue_Kind(&args[0]) == VALUE_REAL) {
        ScriptValue_SetReal(result, 0);
        Op_AssignValue(result, &args[0]);
        return;
    }
    ScriptValue_SetReal(result, ScriptValue_ToReal(&args[0]));
}

BUILTIN(bool) { ScriptValue_SetBool(result, ScriptValue_ToBool(&args[0])); }

BUILTIN(int64)
{
    // Converted before the result is released, so the order still holds if result and argument are
    // the same value.
    int64_t v = ScriptValue_ToInt64(&args[0]);
    ScriptValue_Release(result);
    result->i64 = v;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

BUILTIN(ptr)
{
    intptr_t v = ScriptValue_ToPointer(&args[0]);
    ScriptValue_Release(result);
    // Clearing all 64 bits first leaves no old bits beside the pointer where pointers are narrower
    // than 64 bits.
    result->i64 = 0;
    result->ptr = reinterpret_cast<void*>(v);
    result->flags = 0;
    result->kind = VALUE_PTR;
}

BUILTIN(string)
{
    char* text = Value_NewText(&args[0]);
    // The new text is handed over to the result and so is not freed here. A null text is passed on
    // with length 0.
    Result_AdoptText(result, text, text ? int32_t(std::strlen(text)) : 0);
}

BUILTIN(typeof)
{
    const char* name = ScriptValue_KindName(&args[0]);
    Result_SetText(result, name, int32_t(std::strlen(name)));
}

// ---- type tests ----

void KindTest(ScriptValue* result, const ScriptValue* value, uint32_t kindWord)
{
    // The whole kind word is compared, so a value that carries a ds mark fails every one of these
    // tests, and an int32 or int64 is not is_real.
    ScriptValue_SetReal(result, value->kind == kindWord ? 1.0 : 0.0);
}

BUILTIN(is_real) { KindTest(result, &args[0], VALUE_REAL); }
BUILTIN(is_string) { KindTest(result, &args[0], VALUE_STRING); }
BUILTIN(is_array) { KindTest(result, &args[0], VALUE_ARRAY); }
BUILTIN(is_ptr) { KindTest(result, &args[0], VALUE_PTR); }
BUILTIN(is_vec3) { KindTest(result, &args[0], VALUE_VEC3); }
BUILTIN(is_undefined) { KindTest(result, &args[0], VALUE_UNDEFINED); }
BUILTIN(is_int32) { KindTest(result, &args[0], VALUE_INT32); }
BUILTIN(is_vec4) { KindTest(result, &args[0], VALUE_VEC4); }
BUILTIN(is_matrix) { KindTest(result, &args[0], VALUE_VEC44); }
BUILTIN(is_int64) { KindTest(result, &args[0], VALUE_INT64); }
BUILTIN(is_bool) { KindTest(result, &args[0], VALUE_BOOL); }

// A non-number gives the getter's fallback 0 quietly: its error is captured and forgotten.
double QuietReal(const ScriptValue* args)
{
    // Both flags are saved and put back, so an error that was already pending, or a capture
    // already running, survives this call.
    bool capture = g_ErrorCapture;
    bool pending = g_ErrorPending;
    g_ErrorCapture = true;
    double x = Arg_GetReal(args, 0);
    g_ErrorCapture = capture;
    g_ErrorPending = pending;
    return x;
}

BUILTIN(is_nan) { ScriptValue_SetReal(result, std::isnan(QuietReal(args)) ? 1.0 : 0.0); }
BUILTIN(is_infinity) { ScriptValue_SetReal(result, std::isinf(QuietReal(args)) ? 1.0 : 0.0); }

#undef BUILTIN

// Each row gives the script name, the implementation and the argument count passed to
// Function_Add. The -1 belongs to array_create, which looks at argc itself because its fill value
// is optional.
const BuiltinRegistration kArrayBuiltins[] = {
    {"array_length_1d", F_array_length_1d, 1},
    {"array_length_2d", F_array_length_2d, 2},
    {"array_height_2d", F_array_height_2d, 1},
    {"array_get", F_array_get, 2},
    {"array_set", F_array_set, 3},
    {"array_set_pre", F_array_set_pre, 3},
    {"array_set_post", F_array_set_post, 3},
    {"array_get_2D", F_array_get_2D, 2},
    {"array_set_2D", F_array_set_2D, 3},
    {"array_set_2D_pre", F_array_set_2D_pre, 3},
    {"array_set_2D_post", F_array_set_2D_post, 3},
    {"array_equals", F_array_equals, 2},
    {"array_create", F_array_create, -1},
    {"array_copy", F_array_copy, 5},
    {"real", F_real, 1},
    {"bool", F_bool, 1},
    {"string", F_string, 1},
    {"int64", F_int64, 1},
    {"ptr", F_ptr, 1},
    {"typeof", F_typeof, 1},
    {"is_real", F_is_real, 1},
    {"is_string", F_is_string, 1},
    {"is_array", F_is_array, 1},
    {"is_undefined", F_is_undefined, 1},
    {"is_int32", F_is_int32, 1},
    {"is_int64", F_is_int64, 1},
    {"is_ptr", F_is_ptr, 1},
    {"is_vec3", F_is_vec3, 1},
    {"is_vec4", F_is_vec4, 1},
    {"is_matrix", F_is_matrix, 1},
    {"is_bool", F_is_bool, 1},
    {"is_nan", F_is_nan, 1},
    {"is_infinity", F_is_infinity, 1},
};
} // namespace

// Counts row 0 alone: an array with rows of 3 and 7 elements answers 3. The value pointer itself
// must not be null.
int32_t Direct_array_length_1d(const ScriptValue* value)
{
    return IsArrayArgument(value) && value->arr->rowCount > 0 ? value->arr->rows[0].length : 0;
}

void Function_RegisterMathArrays()
{
    for (const BuiltinRegistration& entry : kArrayBuiltins)
        Function_Add(entry.name, entry.implementation, entry.argumentCount, false);
}
