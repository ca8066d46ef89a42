// The object runtime's relational, loose and strict comparisons.
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
ScriptValue Undefined() { return JS_Value(VALUE_UNDEFINED); }

bool IsNumberKind(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64; }
double NumberOf(const ScriptValue* v)
{
    switch (ScriptValue_Kind(v)) {
    case VALUE_INT32: return v->i32;
    case VALUE_INT64: return double(v->i64);
    default: return v->real;
    }
}

void SetBoolOut(ScriptValue* out, bool truth)
{
    *out = Undefined();
    out->kind = VALUE_BOOL;
    out->real = truth ? 1.0 : 0.0;
}

// Both sides as primitives, in the order asked; a non-zero result stops.
int32_t Primitives(ScriptValue* px, ScriptValue* py, const ScriptValue* x, const ScriptValue* y, bool leftFirst,
                   int32_t hint)
{
    *px = Undefined();
    *py = Undefined();
    int32_t r = leftFirst ? F_JS_ToPrimitive(px, x, hint) : F_JS_ToPrimitive(py, y, hint);
    if (r == 0) r = leftFirst ? F_JS_ToPrimitive(py, y, hint) : F_JS_ToPrimitive(px, x, hint);
    if (r == 1) JS_ThrowTypeError("cannot convert object to primitive value");
    return r;
}
} // namespace

int32_t JS_AbstractCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y, bool leftFirst)
{
    ScriptValue px, py;
    *out = Undefined();
    int32_t r = Primitives(&px, &py, x, y, leftFirst, JS_HINT_NUMBER);
    if (r == 0) {
        if (ScriptValue_Kind(&px) == VALUE_STRING && ScriptValue_Kind(&py) == VALUE_STRING) {
            SetBoolOut(out, std::strcmp(ScriptValue_GetStringText(&px), ScriptValue_GetStringText(&py)) < 0);
        } else {
            ScriptValue nx, ny;
            r = JS_ToNumber(&nx, &px);
            if (r == 0) r = JS_ToNumber(&ny, &py);
            if (r == 1) JS_ThrowTypeError("cannot convert to a number");
            if (r == 0 && !std::isnan(nx.real) && !std::isnan(ny.real)) SetBoolOut(out, nx.real < ny.real);
        }
    }
    ScriptValue_Release(&px);
    ScriptValue_Release(&py);
    return r;
}

bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b)
{
    uint32_t ka = ScriptValue_Kind(a), kb = ScriptValue_Kind(b);
    if (IsNumberKind(ka) && IsNumberKind(kb)) return NumberOf(a) == NumberOf(b);
    if (ka != kb) return false;
    switch (ka) {
    case VALUE_BOOL: return (a->real != 0) == (b->real != 0);
    case VALUE_STRING: return std::strcmp(ScriptValue_GetStringText(a), ScriptValue_GetStringText(b)) == 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
    case VALUE_UNSET: return true;
    default: return a->ptr == b->ptr;
    }
}

int32_t JS_AbstractEquals(ScriptValue* out, const ScriptValue* a, const ScriptValue* b)
{
    *out = Undefined();
    out->kind = VALUE_REAL;
    uint32_t ka = ScriptValue_Kind(a), kb = ScriptValue_Kind(b);
    bool nullishA = ka == VALUE_UNDEFINED || ka == VALUE_NULL, nullishB = kb == VALUE_UNDEFINED || kb == VALUE_NULL;
    if (nullishA || nullishB) {
        out->real = nullishA && nullishB ? 1 : 0;
        return 0;
    }
    bool sameClass = ka == kb || (IsNumberKind(ka) && IsNumberKind(kb));
    if (sameClass || ka == VALUE_OBJECT || kb == VALUE_OBJECT) {
        if (sameClass) {
            out->real = JS_StrictEquals(a, b) ? 1 : 0;
            return 0;
        }
        ScriptValue pa, pb;
        int32_t r = Primitives(&pa, &pb, a, b, true, JS_HINT_NONE);
        if (r == 0) r = JS_AbstractEquals(out, &pa, &pb);
        ScriptValue_Release(&pa);
        ScriptValue_Release(&pb);
        return r;
    }
    // Mixed primitives compare as numbers.
    ScriptValue na, nb;
    JS_ToNumber(&na, a);
    JS_ToNumber(&nb, b);
    out->real = na.real == nb.real ? 1 : 0;
    return 0;
}
