// Path builtins over the path table: queries answer -1 (0 for flags, "<undefined>" for
// names) for a missing path; edits of a missing path do nothing.
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Path/Path.h"

// Script calls on paths come in here: each builtin converts its script arguments and hands the
// work to the path table or to the CPath found there. Argument 0 is the path index wherever a
// builtin takes arguments. Most numeric queries run through Answer, which deals with a missing
// path in one place, while the edits look the path up and act only when it is found. Duplicate,
// assign, append and delete also report a failure as a non-fatal error. The file keeps no state of
// its own; the polyline, length and travel time are brought up to date inside CPath after an edit.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

// The path stays owned by the table, and the result is null for a missing path, so callers test it
// before use.
CPath* PathArg(ScriptValue* args) { return Path_Get(Arg_GetInt32(args, 0)); }

// A query's answer, or -1 for a missing path.
template <typename Query>
void Answer(ScriptValue* result, ScriptValue* args, Query query)
{
    const CPath* path = PathArg(args);
    // The query runs only on a path that exists, so the lambdas below may use their pointer
    // without a test.
    ScriptValue_SetReal(result, path ? double(query(path)) : -1.0);
}

} // namespace

BUILTIN(path_exists) { ScriptValue_SetReal(result, Path_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }
BUILTIN(path_get_name) { ScriptValue_AssignString(result, Path_GetName(Arg_GetInt32(args, 0))); }
BUILTIN(path_get_length) { Answer(result, args, [](const CPath* p) { return p->GetLength(); }); }
BUILTIN(path_get_kind) { Answer(result, args, [](const CPath* p) { return p->GetKind(); }); }
BUILTIN(path_get_precision) { Answer(result, args, [](const CPath* p) { return p->GetPrecision(); }); }
BUILTIN(path_get_number) { Answer(result, args, [](const CPath* p) { return p->GetNumber(); }); }

BUILTIN(path_get_closed)
{
    const CPath* path = PathArg(args);
    ScriptValue_SetReal(result, path && path->GetClosed() ? 1.0 : 0.0);
}

// Takes a plain share of the whole travel time: with a time of 200, t = 0.25 answers 50, whatever
// the speed factors are along the way.
BUILTIN(path_get_time)
{
    const float t = Arg_GetFloat(args, 1);
    Answer(result, args, [=](const CPath* p) { return t * p->GetTime(); });
}

// The -1 stands for a missing path only. A bad point index on an existing path gets the default of
// GetPoint: 0 for x and y, 1 for the speed.
BUILTIN(path_get_point_x)
{
    const int32_t n = Arg_GetInt32(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetPoint(n).x; });
}

BUILTIN(path_get_point_y)
{
    const int32_t n = Arg_GetInt32(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetPoint(n).y; });
}

BUILTIN(path_get_point_speed)
{
    const int32_t n = Arg_GetInt32(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetPoint(n).speed; });
}

// For a path that exists but has no points, x and y answer 0 and the speed answers 100, the
// defaults of PointAt.
BUILTIN(path_get_x)
{
    const float t = Arg_GetFloat(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetX(t); });
}

BUILTIN(path_get_y)
{
    const float t = Arg_GetFloat(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetY(t); });
}

BUILTIN(path_get_speed)
{
    const float t = Arg_GetFloat(args, 1);
    Answer(result, args, [=](const CPath* p) { return p->GetSpeed(t); });
}

BUILTIN(path_set_kind)
{
    if (CPath* path = PathArg(args)) path->SetKind(Arg_GetInt32(args, 1));
}

BUILTIN(path_set_closed)
{
    if (CPath* path = PathArg(args)) path->SetClosed(Arg_GetBool(args, 1));
}

// Out-of-range values are clamped by the path: 12 is stored as 8 and -3 as 0.
BUILTIN(path_set_precision)
{
    if (CPath* path = PathArg(args)) path->SetPrecision(Arg_GetInt32(args, 1));
}

// Reads no arguments; the answer is the index of the new, empty path.
void F_path_add(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, Path_Add());
}

// The table's -1 for a missing source becomes an error report and the answer 0.
BUILTIN(path_duplicate)
{
    const int32_t index = Path_Duplicate(Arg_GetInt32(args, 0));
    if (index < 0) Error_ReportWithCallStack("Trying to duplicate non-existing path.", false);
    ScriptValue_SetReal(result, index < 0 ? 0.0 : double(index));
}

// Path_Assign gives its own report when both indices are the same, and the general one here
// follows it.
BUILTIN(path_assign)
{
    if (!Path_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportWithCallStack("Error assigning a path.", false);
}

// The destination is checked first, so when both paths are missing only the first message appears.
// Source and destination may be the same path, which then doubles its points.
BUILTIN(path_append)
{
    CPath* destination = PathArg(args);
    if (!destination) {
        Error_ReportWithCallStack("Appending to non-existing path.", false);
        return;
    }
    const CPath* source = Path_Get(Arg_GetInt32(args, 1));
    if (!source) {
        Error_ReportWithCallStack("Appending a non-existing path.", false);
        return;
    }
    destination->Append(source);
}

BUILTIN(path_delete)
{
    const bool deleted = Path_Delete(Arg_GetInt32(args, 0));
    if (!deleted) Error_ReportWithCallStack("Trying to delete non-existing path.", false);
    ScriptValue_SetReal(result, deleted ? 1.0 : 0.0);
}

BUILTIN(path_add_point)
{
    if (CPath* path = PathArg(args)) path->AddPoint(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

// An index equal to the number of points adds at the end; ChangePoint and DeletePoint accept only
// indices of existing points.
BUILTIN(path_insert_point)
{
    if (CPath* path = PathArg(args))
        path->InsertPoint(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4));
}

BUILTIN(path_change_point)
{
    if (CPath* path = PathArg(args))
        path->ChangePoint(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4));
}

BUILTIN(path_delete_point)
{
    if (CPath* path = PathArg(args)) path->DeletePoint(Arg_GetInt32(args, 1));
}

// Removes the points only: kind, closed flag and precision stay as they were.
BUILTIN(path_clear_points)
{
    if (CPath* path = PathArg(args)) path->Clear();
}

BUILTIN(path_reverse)
{
    if (CPath* path = PathArg(args)) path->Reverse();
}

BUILTIN(path_mirror)
{
    if (CPath* path = PathArg(args)) path->Mirror();
}

BUILTIN(path_flip)
{
    if (CPath* path = PathArg(args)) path->Flip();
}

BUILTIN(path_rotate)
{
    if (CPath* path = PathArg(args)) path->Rotate(Arg_GetFloat(args, 1));
}

BUILTIN(path_rescale)
{
    if (CPath* path = PathArg(args)) path->Rescale(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BUILTIN(path_shift)
{
    if (CPath* path = PathArg(args)) path->Shift(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

#undef BUILTIN
