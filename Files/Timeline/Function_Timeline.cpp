// Timeline builtins over the timeline table: timelines added and deleted, script moments
// added or replaced, moments cleared, sizes queried.
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Timeline/Timeline.h"

// Exposes the timeline table to scripts: the builtins read their arguments, look the timeline up
// by index and pass the work to the table or to CTimeLine. A missing timeline is treated by kind
// of builtin: the size queries answer -1, the editing ones do nothing, and deletion reports an
// error.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

CTimeLine* TimelineArg(ScriptValue* args) { return Timeline_Get(Arg_GetInt32(args, 0)); }

} // namespace

void F_timeline_add(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, Timeline_Add());
}

BUILTIN(timeline_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Checked before deleting, so that a bad index is reported with the script call stack and
    // still yields 0.
    if (!Timeline_Exists(index)) {
        Error_ReportWithCallStack("Trying to delete non-existing timeline.", false);
        ScriptValue_SetReal(result, 0.0);
        return;
    }
    ScriptValue_SetReal(result, Timeline_Delete(index) ? 1.0 : 0.0);
}

BUILTIN(timeline_exists) { ScriptValue_SetReal(result, Timeline_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }
BUILTIN(timeline_get_name) { ScriptValue_AssignString(result, Timeline_GetName(Arg_GetInt32(args, 0))); }

BUILTIN(timeline_size)
{
    const CTimeLine* timeline = TimelineArg(args);
    // The -1 tells a missing timeline from an empty one, which gives 0.
    ScriptValue_SetReal(result, timeline ? double(timeline->GetMomentCount()) : -1.0);
}

BUILTIN(timeline_max_moment)
{
    const CTimeLine* timeline = TimelineArg(args);
    if (!timeline) {
        ScriptValue_SetReal(result, -1.0);
        return;
    }
    const int32_t count = timeline->GetMomentCount();
    // Times ascend, so the last moment has the highest: 0, 10 and 25 give 25. An empty timeline
    // gives 0, the same as one whose only moment is at time 0.
    ScriptValue_SetReal(result, count > 0 ? double(timeline->GetMomentTime(count - 1)) : 0.0);
}

BUILTIN(timeline_clear)
{
    if (CTimeLine* timeline = TimelineArg(args)) timeline->Clear();
}

BUILTIN(timeline_moment_clear)
{
    if (CTimeLine* timeline = TimelineArg(args)) timeline->ClearMomentAt(Arg_GetInt32(args, 1));
}

BUILTIN(timeline_moment_add_script)
{
    CTimeLine* timeline = TimelineArg(args);
    if (!timeline) return;
    const int32_t time = Arg_GetInt32(args, 1);
    const int32_t script = Arg_GetInt32(args, 2);
    // The choice is needed because AddMomentScript ignores a time that is taken and
    // SetMomentScript ignores one that is free.
    if (timeline->FindMomentExact(time) >= 0) timeline->SetMomentScript(time, script);
    else timeline->AddMomentScript(time, script);
}

void F_timeline_moment_add(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    DebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

#undef BUILTIN
