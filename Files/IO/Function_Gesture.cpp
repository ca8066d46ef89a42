// The gesture settings builtins: eleven setters and eleven getters, times in seconds,
// distances in inches, angles in degrees.
#include "Files/IO/Gesture.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"

namespace {
// Setters and getters share one signature so that a single table can hold both. Each macro names
// just the parameter its bodies use, so a setter cannot touch the result and a getter cannot read
// arguments.
#define SETTER(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
#define GETTER(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)

// Returns a reference, so a setter's assignment lands in the shared settings and the matching
// getter reads the same field back.
GestureSettings& S() { return g_GestureSettings; }

// Times are kept in whole microseconds, truncated towards zero, and within a million
// seconds either way (NaN at the lower end), so that the clock's reading less a time
// cannot overflow.
int64_t Microseconds(const ScriptValue* args)
{
    // The cast comes before the product: a million seconds is 10^12 microseconds, which does not
    // fit in 32 bits.
    constexpr int64_t kLongest = int64_t(kGestureLongestTime) * 1000000;
    // Scaling happens in floating point, before any conversion: 0.25 seconds becomes 250000.0.
    const double time = Arg_GetReal(args, 0) * 1000000.0;
    // Both limits are tested on the double, so infinities and huge values never reach the integer
    // conversion. NaN fails both comparisons and falls through to the last value.
    return time >= double(kLongest) ? kLongest : time > -double(kLongest) ? Real_TruncInt64(time) : -kLongest;
}
// The way back for the getters. The fraction of a microsecond dropped on the way in stays lost:
// 0.0000019 is stored as 1 and reads back as 0.000001.
double Seconds(int64_t microseconds) { return double(microseconds) / 1000000.0; }

// Negative times are kept down to the lower limit, not raised to zero.
SETTER(gesture_drag_time) { S().dragTime = Microseconds(args); }
// Distances, speed and angles are stored as the argument reader gives them; the limit in
// Microseconds applies to the times alone.
SETTER(gesture_drag_distance) { S().dragDistance = Arg_GetFloat(args, 0); }
SETTER(gesture_flick_speed) { S().flickSpeed = Arg_GetFloat(args, 0); }
SETTER(gesture_double_tap_time) { S().doubleTapTime = Microseconds(args); }
SETTER(gesture_double_tap_distance) { S().doubleTapDistance = Arg_GetFloat(args, 0); }
SETTER(gesture_pinch_distance) { S().pinchDistance = Arg_GetFloat(args, 0); }
SETTER(gesture_pinch_angle_towards) { S().pinchAngleTowards = Arg_GetFloat(args, 0); }
SETTER(gesture_pinch_angle_away) { S().pinchAngleAway = Arg_GetFloat(args, 0); }
SETTER(gesture_rotate_time) { S().rotateTime = Microseconds(args); }
SETTER(gesture_rotate_angle) { S().rotateAngle = Arg_GetFloat(args, 0); }
// Stored as a truth value, so the getter answers 1 or 0 whatever number the script passed.
SETTER(gesture_tap_count) { S().tapCount = Arg_GetBool(args, 0); }

// Times must go through Seconds here, or a script would read back microseconds.
GETTER(gesture_get_drag_time) { ScriptValue_SetReal(result, Seconds(S().dragTime)); }
GETTER(gesture_get_drag_distance) { ScriptValue_SetReal(result, S().dragDistance); }
GETTER(gesture_get_flick_speed) { ScriptValue_SetReal(result, S().flickSpeed); }
GETTER(gesture_get_double_tap_time) { ScriptValue_SetReal(result, Seconds(S().doubleTapTime)); }
GETTER(gesture_get_double_tap_distance) { ScriptValue_SetReal(result, S().doubleTapDistance); }
GETTER(gesture_get_pinch_distance) { ScriptValue_SetReal(result, S().pinchDistance); }
GETTER(gesture_get_pinch_angle_towards) { ScriptValue_SetReal(result, S().pinchAngleTowards); }
GETTER(gesture_get_pinch_angle_away) { ScriptValue_SetReal(result, S().pinchAngleAway); }
GETTER(gesture_get_rotate_time) { ScriptValue_SetReal(result, Seconds(S().rotateTime)); }
GETTER(gesture_get_rotate_angle) { ScriptValue_SetReal(result, S().rotateAngle); }
GETTER(gesture_get_tap_count) { ScriptValue_SetReal(result, S().tapCount ? 1 : 0); }

#undef SETTER
#undef GETTER

// One row of the table below, holding what Function_Add needs for one builtin.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // Must be 1 for setters, since they read argument 0 without checking how many were passed.
    int32_t argumentCount;
};

// A function defined above is registered only through its row here, so a new setting needs its
// field, both functions and two rows. The names are string literals and stay valid for the whole
// run.
const Registration kGestureBuiltins[] = {
    {"gesture_drag_time", F_gesture_drag_time, 1},
    {"gesture_drag_distance", F_gesture_drag_distance, 1},
    {"gesture_flick_speed", F_gesture_flick_speed, 1},
    {"gesture_double_tap_time", F_gesture_double_tap_time, 1},
    {"gesture_double_tap_distance", F_gesture_double_tap_distance, 1},
    {"gesture_pinch_distance", F_gesture_pinch_distance, 1},
    {"gesture_pinch_angle_towards", F_gesture_pinch_angle_towards, 1},
    {"gesture_pinch_angle_away", F_gesture_pinch_angle_away, 1},
    {"gesture_rotate_time", F_gesture_rotate_time, 1},
    {"gesture_rotate_angle", F_gesture_rotate_angle, 1},
    {"gesture_tap_count", F_gesture_tap_count, 1},
    {"gesture_get_drag_time", F_gesture_get_drag_time, 0},
    {"gesture_get_drag_distance", F_gesture_get_drag_distance, 0},
    {"gesture_get_flick_speed", F_gesture_get_flick_speed, 0},
    {"gesture_get_double_tap_time", F_gesture_get_double_tap_time, 0},
    {"gesture_get_double_tap_distance", F_gesture_get_double_tap_distance, 0},
    {"gesture_get_pinch_distance", F_gesture_get_pinch_distance, 0},
    {"gesture_get_pinch_angle_towards", F_gesture_get_pinch_angle_towards, 0},
    {"gesture_get_pinch_angle_away", F_gesture_get_pinch_angle_away, 0},
    {"gesture_get_rotate_time", F_gesture_get_rotate_time, 0},
    {"gesture_get_rotate_angle", F_gesture_get_rotate_angle, 0},
    {"gesture_get_tap_count", F_gesture_get_tap_count, 0},
};
} // namespace

void Function_RegisterGestures()
{
    for (const Registration& r : kGestureBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
