// Value operators and the comparison that compiled game code calls.
#pragma once

#include <cstdint>

struct ScriptValue;

// The comparison epsilon: compiled and bytecode comparisons read it; math_set_epsilon
// and math_get_epsilon set and read it.
extern double g_MathEpsilon;

// ---- in place: the left operand changes and is returned ----

ScriptValue* Op_AddValueToValue(ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_AddIntToValue(ScriptValue* left, int32_t right);
ScriptValue* Op_AddNumberToValue(ScriptValue* left, double right);
ScriptValue* Op_AddInt64ToValue(ScriptValue* left, int64_t right);
ScriptValue* Op_AddStringToValue(ScriptValue* left, const char* right);
ScriptValue* Op_SubtractValueFromValue(ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_MultiplyValueByValue(ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_DivideValueByValue(ScriptValue* left, const ScriptValue* right);

// ---- value-producing: out is raw storage ----

ScriptValue* Op_AddValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_AddValueInt(ScriptValue* out, const ScriptValue* left, int32_t right);
ScriptValue* Op_AddValueNumber(ScriptValue* out, const ScriptValue* left, double right);
ScriptValue* Op_AddValueFloat(ScriptValue* out, const ScriptValue* left, float right);
ScriptValue* Op_AddValueInt64(ScriptValue* out, const ScriptValue* left, int64_t right);
ScriptValue* Op_AddIntValue(ScriptValue* out, int32_t left, const ScriptValue* right);
ScriptValue* Op_AddNumberValue(ScriptValue* out, double left, const ScriptValue* right);
ScriptValue* Op_AddFloatValue(ScriptValue* out, float left, const ScriptValue* right);
ScriptValue* Op_SubtractValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_SubtractValueInt(ScriptValue* out, const ScriptValue* left, int32_t right);
ScriptValue* Op_SubtractValueNumber(ScriptValue* out, const ScriptValue* left, double right);
ScriptValue* Op_SubtractValueInt64(ScriptValue* out, const ScriptValue* left, int64_t right);
ScriptValue* Op_SubtractIntValue(ScriptValue* out, int32_t left, const ScriptValue* right);
ScriptValue* Op_SubtractNumberValue(ScriptValue* out, double left, const ScriptValue* right);
ScriptValue* Op_MultiplyValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_MultiplyValueInt(ScriptValue* out, const ScriptValue* left, int32_t right);
ScriptValue* Op_MultiplyValueNumber(ScriptValue* out, const ScriptValue* left, double right);
ScriptValue* Op_MultiplyIntValue(ScriptValue* out, int32_t left, const ScriptValue* right);
ScriptValue* Op_MultiplyNumberValue(ScriptValue* out, double left, const ScriptValue* right);
ScriptValue* Op_MultiplyInt64Value(ScriptValue* out, int64_t left, const ScriptValue* right);
ScriptValue* Op_DivideValueValue(ScriptValue* out, const ScriptValue* left, const ScriptValue* right);
ScriptValue* Op_DivideValueNumber(ScriptValue* out, const ScriptValue* left, double right);
ScriptValue* Op_DivideNumberValue(ScriptValue* out, double left, const ScriptValue* right);

// Raises "invalid type for <op> lhs=... rhs=..." with both operands' texts and kinds.
void Op_ReportBadOperands(const char* op, const ScriptValue* left, const ScriptValue* right);

// 0 when equal, else 1 or -1 (the sign says which is greater where an order exists).
// ordering: true for <, <=, > and >= (a text that does not read as a number then
// raises), false for == and !=.
int32_t ScriptValue_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon, bool ordering);

// Its rule for two reals: 0 when they differ by no more than the epsilon, else the sign
// of a - b. Infinities of one sign are equal; any other NaN difference counts as greater.
inline int32_t Real_Compare(double a, double b, double epsilon)
{
    const double d = a - b;
    if (d <= epsilon && d >= -epsilon) return 0;
    if (d < 0) return -1;
    return d != d && a == b ? 0 : 1;
}

// ---- integer division that never traps: by zero gives 0, the lowest value by -1 wraps ----

inline int32_t Int32_Divide(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    if (b == -1) return int32_t(0u - uint32_t(a));
    return a / b;
}
inline int32_t Int32_Remainder(int32_t a, int32_t b) { return (b == 0 || b == -1) ? 0 : a % b; }
inline int64_t Int64_Divide(int64_t a, int64_t b)
{
    if (b == 0) return 0;
    if (b == -1) return int64_t(0ull - uint64_t(a));
    return a / b;
}
inline int64_t Int64_Remainder(int64_t a, int64_t b) { return (b == 0 || b == -1) ? 0 : a % b; }
