// The object runtime's relational, loose and strict comparisons, declared in
// JS_Conversions.h.
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"

#include <cmath>
#include <cstring>

namespace {
bool SameText(const ScriptValue* a, const ScriptValue* b)
{
    // Compares bytes, so texts that look alike but are encoded with different code points are
    // unequal.
    return std::strcmp(ScriptValue_GetStringText(a), ScriptValue_GetStringText(b)) == 0;
}

// The next UTF-8 code point of the text, 0 at its end.
uint32_t NextCodePoint(const unsigned char** at)
{
    const unsigned char* p = *at;
    uint32_t c = *p;
    // The pointer is not moved at the end, so further calls keep giving 0.
    if (!c) return 0;
    int32_t more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask drops the length bits of the lead byte. For the bytes C3 A9, more is 1 and C3 & 1F
    // leaves 3; the loop then makes 3 << 6 | 29 hex, which is E9.
    if (more) c &= 0x3Fu >> more;
    p++;
    // Stops early at a byte that is no continuation, the terminating zero included, so a sequence
    // cut short does not read past the text.
    for (; more > 0 && (*p & 0xC0) == 0x80; more--, p++) c = c << 6 | (*p & 0x3Fu);
    *at = p;
    return c;
}

// x < y of two texts: 1, or 0; the prefixes first (the empty text is one of every text).
double TextLess(const char* x, const char* y)
{
    const size_t lx = std::strlen(x), ly = std::strlen(y);
    // Equal texts meet both prefix tests, so this one must come first to give 0. "ab" < "abc"
    // falls to the next test and gives 1.
    if (ly <= lx && std::strncmp(x, y, ly) == 0) return 0.0;
    if (lx <= ly && std::strncmp(x, y, lx) == 0) return 1.0;
    const auto* a = reinterpret_cast<const unsigned char*>(x);
    const auto* b = reinterpret_cast<const unsigned char*>(y);
    for (;;) {
        // Neither text is a prefix of the other here, so the first differing code point decides:
        // "abd" < "abc" gives 0, because d comes after c.
        const uint32_t ca = NextCodePoint(&a), cb = NextCodePoint(&b);
        if (!ca || !cb) break;
        if (ca != cb) return ca < cb ? 1.0 : 0.0;
    }
    Error_Raise("I don't think we should get here...");
    return 1.0;
}

// One side of == converted to a number or a primitive, then compared again.
int32_t EqualsConverted(ScriptValue* out, const ScriptValue* x, const ScriptValue* y, bool convertLeft,
                        bool toPrimitive)
{
    ScriptValue converted = JS_Value(VALUE_UNDEFINED);
    const ScriptValue* side = convertLeft ? x : y;
    const int32_t status = toPrimitive ? F_JS_ToPrimitive(&converted, side, JS_HINT_NUMBER) : JS_ToNumber(&converted, side);
    if (status != 0) {
        // Only status 1 becomes a TypeError here; another non-zero status passes through without a
        // second throw. The message is picked by conversion first, then side.
        if (status == 1) {
            static const char* const kMessages[2][2] = {
                {"Failed to convert right-hand-side of == to a number.", "Failed to convert left-hand-side of == to a number."},
                {"Failed to convert right-hand-side of == to a primitive.",
                 "Failed to convert left-hand-side of == to a primitive."}};
            JS_ThrowTypeError(kMessages[toPrimitive][convertLeft]);
        }
        return status;
    }
    // The comparison starts again with the operands in their original order, and may convert once
    // more. For true == "1", the left side becomes 1, then the text becomes 1, and two equal reals
    // give 1.
    const int32_t result = convertLeft ? JS_AbstractEquals(out, &converted, y) : JS_AbstractEquals(out, x, &converted);
    ScriptValue_Release(&converted);
    return result;
}
} // namespace

bool JS_StrictEquals(const ScriptValue* x, const ScriptValue* y)
{
    const uint32_t kx = ScriptValue_Kind(x), ky = ScriptValue_Kind(y);
    // Zero from JS_SameTypeKind means the same type, not the same kind, so y may still be held
    // differently from x.
    if (JS_SameTypeKind(kx, ky) != 0) return false;
    switch (kx) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    // Only a real or a bool on the left compares as a number: an int32 or int64 there is
    // never strictly equal to anything.
    case VALUE_REAL:
    case VALUE_BOOL: {
        // The right side is converted because its kind can differ from the left's within the same
        // type.
        const double a = x->real, b = ScriptValue_ToReal(y);
        return !std::isnan(a) && !std::isnan(b) && a == b;
    }
    case VALUE_STRING: return SameText(x, y);
    // Objects are equal only when they are the same object; their contents are not compared.
    case VALUE_OBJECT: return x->obj == y->obj;
    default: return false;
    }
}

int32_t JS_AbstractEquals(ScriptValue* out, const ScriptValue* x, const ScriptValue* y)
{
    // Unequal is the starting answer, so pairs that no branch below handles, such as null and 0,
    // need no case of their own.
    out->real = 0.0;
    const uint32_t kx = ScriptValue_Kind(x), ky = ScriptValue_Kind(y);
    if (kx == ky) {
        switch (kx) {
        case VALUE_UNDEFINED:
        case VALUE_NULL: out->real = 1.0; break;
        case VALUE_REAL:
        case VALUE_BOOL: out->real = !std::isnan(x->real) && !std::isnan(y->real) && x->real == y->real; break;
        case VALUE_STRING: out->real = SameText(x, y); break;
        case VALUE_OBJECT: out->real = x->obj == y->obj; break;
        default: break;
        }
        return 0;
    }
    // Null and undefined equal each other and are settled before any conversion is tried.
    const bool nullish = (kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED);
    if (nullish) {
        out->real = 1.0;
        return 0;
    }
    const bool xText = kx == VALUE_STRING, yText = ky == VALUE_STRING;
    const bool xNumberOrText = kx == VALUE_REAL || xText, yNumberOrText = ky == VALUE_REAL || yText;
    if (kx == VALUE_REAL && yText) return EqualsConverted(out, x, y, false, false);
    if (xText && ky == VALUE_REAL) return EqualsConverted(out, x, y, true, false);
    // Bools are turned into numbers before objects are considered, so object == true first becomes
    // object == 1, and only then is the object converted to a primitive.
    if (kx == VALUE_BOOL) return EqualsConverted(out, x, y, true, false);
    if (ky == VALUE_BOOL) return EqualsConverted(out, x, y, false, false);
    if (xNumberOrText && ky == VALUE_OBJECT) return EqualsConverted(out, x, y, false, true);
    if (kx == VALUE_OBJECT && yNumberOrText) return EqualsConverted(out, x, y, true, true);
    return 0;
}

int32_t JS_AbstractCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y, bool leftFirst)
{
    *out = JS_RealValue(0.0);
    ScriptValue px = JS_Value(VALUE_UNDEFINED), py = JS_Value(VALUE_UNDEFINED);
    // The order matters because converting an object can run script code with side effects. If the
    // first conversion fails, the second is not attempted.
    int32_t status = leftFirst ? F_JS_ToPrimitive(&px, x, JS_HINT_NUMBER) : F_JS_ToPrimitive(&py, y, JS_HINT_NUMBER);
    if (status == 0)
        status = leftFirst ? F_JS_ToPrimitive(&py, y, JS_HINT_NUMBER) : F_JS_ToPrimitive(&px, x, JS_HINT_NUMBER);
    if (status == 1) JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
    if (status == 0) {
        // Only two texts compare as text: "10" < "9" gives 1, since the character 1 sorts before
        // 9. With a number on either side, 10 < "9" compares 10 with 9 and gives 0.
        if (ScriptValue_Kind(&px) == VALUE_STRING && ScriptValue_Kind(&py) == VALUE_STRING) {
            out->real = TextLess(ScriptValue_GetStringText(&px), ScriptValue_GetStringText(&py));
        } else {
            ScriptValue nx = JS_RealValue(0.0), ny = JS_RealValue(0.0);
            JS_ToNumber(&nx, &px);
            JS_ToNumber(&ny, &py);
            const double a = nx.real, b = ny.real;
            const double infinity = INFINITY;
            // Undefined marks a comparison with NaN, so a caller can tell it from a plain 0.
            if (std::isnan(a) || std::isnan(b)) *out = JS_Value(VALUE_UNDEFINED);
            else if (a == b || a == infinity || b == -infinity) out->real = 0.0;
            else if (b == infinity || a == -infinity) out->real = 1.0;
            else out->real = a < b ? 1.0 : 0.0;
        }
    }
    // Reached on failure too; a side that was not converted still holds its initial undefined.
    ScriptValue_Release(&px);
    ScriptValue_Release(&py);
    return status;
}
