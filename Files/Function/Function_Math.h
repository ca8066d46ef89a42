// The math, string, array and type-test builtin family: its registrar and the typed
// direct entries that compiled game code calls without going through the table.
#pragma once

#include <cstdint>

struct ScriptValue;

// Registers every builtin of the family, in order.
void Function_RegisterMath();

double Direct_abs(double x);
double Direct_sign(double x);
// To the nearest whole number, a half to the even neighbour.
double Direct_round(double x);
double Direct_ceil(double x);
double Direct_cos(double radians);
double Direct_degtorad(double x);
double Direct_random(double x);
double Direct_random_range(double a, double b);
int64_t Direct_irandom(int64_t n);
int64_t Direct_irandom_range(int64_t a, int64_t b);
// The result is raw storage; it becomes a copy of one argument (the number 0 for none).
ScriptValue* Direct_choose(ScriptValue* result, int32_t count, ScriptValue** arguments);
float Direct_lengthdir_x(float length, float direction);
float Direct_lengthdir_y(float length, float direction);
float Direct_point_direction(float x1, float y1, float x2, float y2);
// The length of an array's first row; 0 for any other value.
int32_t Direct_array_length_1d(const ScriptValue* value);
