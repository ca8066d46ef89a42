// The kit's builtins through their typed direct entries (declared in Kit.h): the runtime's
// headers for them stay here, out of every game file.
#include "game/kit/Kit.h"

#include "Files/Code/Arguments.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Math.h"
#include "Files/Object/Object.h"
#include "Files/Room/Function_Camera.h"

namespace kit {

double abs(double x) { return Direct_abs(x); }
double sign(double x) { return Direct_sign(x); }
double round(double x) { return Direct_round(x); }
double ceil(double x) { return Direct_ceil(x); }

namespace {
// Both arguments go into one array because Arg_GetFloat picks an argument by its position there.
// The copies are plain words that the caller's values still own, so nothing here releases them.
// The name scope opens before the conversions, so that a refused argument is reported under the
// builtin's name.
double Lengthdir(float (*entry)(float, float), const char* name, const Value& length, const Value& direction)
{
    const ScriptValue args[] = {*length.Raw(), *direction.Raw()};
    const BuiltinNameScope named(name);
    // In the builtin's order: with both refused, the length's error comes first.
    const float l = Arg_GetFloat(args, 0);
    const float d = Arg_GetFloat(args, 1);
    return entry(l, d);
}
} // namespace

double lengthdir_x(const Value& length, const Value& direction)
{
    return Lengthdir(Direct_lengthdir_x, "lengthdir_x", length, direction);
}

double lengthdir_y(const Value& length, const Value& direction)
{
    return Lengthdir(Direct_lengthdir_y, "lengthdir_y", length, direction);
}

Value ChooseAmong(ScriptValue** options, int32_t count)
{
    // The entry's result is raw storage: an undefined value holds nothing to release.
    Value picked;
    // The options are borrowed: choose() keeps the values alive in its own array until this call
    // is over.
    Direct_choose(picked.Raw(), count, options);
    return picked;
}

namespace {
struct MeetingEntries {
    bool (*one)(CInstance*, CInstance*, float, float, int32_t);
    uint32_t (*all)(CInstance*, CInstance*, const float[], const float[], int32_t, int32_t);
    const char* name;
};
// Indexed by the number of the Meeting enumerator, so the rows must stand in its order: Place is
// 0, Position is 1.
constexpr MeetingEntries kMeetings[] = {
    {Direct_place_meeting, Direct_place_meetings, "place_meeting"},
    {Direct_position_meeting, Direct_position_meetings, "position_meeting"},
};
const MeetingEntries& EntriesOf(Meeting query) { return kMeetings[int32_t(query)]; }
} // namespace

bool Meets(Meeting query, const Value& x, const Value& y, const Value& kind)
{
    const MeetingEntries& m = EntriesOf(query);
    const ScriptValue args[] = {*x.Raw(), *y.Raw(), *kind.Raw()};
    const BuiltinNameScope named(m.name);
    return m.one(g_Self, g_Other, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
}

// The points arrive as floats already, so the kind alone needs converting. The answer has 32 bits,
// which limits count to 32; with three points where the first and the last meet something, it is
// binary 101, that is 5.
uint32_t MeetsAt(Meeting query, const float x[], const float y[], int32_t count, const Value& kind)
{
    const MeetingEntries& m = EntriesOf(query);
    // The kind is the builtin's third argument.
    const ScriptValue args[] = {{}, {}, *kind.Raw()};
    const BuiltinNameScope named(m.name);
    return m.all(g_Self, g_Other, x, y, count, Arg_GetInt32(args, 2));
}

double camera_get_view_x(int32_t camera) { return Direct_camera_get_view_x(camera); }
double camera_get_view_y(int32_t camera) { return Direct_camera_get_view_y(camera); }
double camera_get_view_width(int32_t camera) { return Direct_camera_get_view_width(camera); }
double camera_get_view_height(int32_t camera) { return Direct_camera_get_view_height(camera); }
double view_get_camera(int32_t view) { return Direct_view_get_camera(view); }

// Negative targets such as -1 (self) answer false, as object indexes do. The comparison is the
// kit's own, with the runtime's tolerance.
bool IsInstanceId(const Value& target) { return target >= OBJECT_INDEX_LIMIT; }

int32_t ValueInPlace::ArrayLength() const { return Direct_array_length_1d(at_); }

} // namespace kit
