// Object builtins: the fields of object records read and changed by scripts, objects
// added and deleted, and parents changed with the events that follow from them. A
// missing object answers the query's default and changes nothing.
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Object/Object.h"

// Lets scripts read and edit object records by index. Queries share one helper that looks up the
// record and falls back to a default, while setters write the record alone and leave existing
// instances as they are. Changing a parent is the one edit with ordered steps: validate, strip
// inherited events, relink, inherit again, then rebuild the event lists.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

CObjectLM* ObjectArg(ScriptValue* args) { return Object_Get(Arg_GetInt32(args, 0)); }

// Runs the query only on a record that was found, so the lambdas can use their reference without a
// check. The result is widened to double, the form in which it is handed to the script.
template <typename Query>
void Answer(ScriptValue* result, ScriptValue* args, double missing, Query query)
{
    const CObjectLM* o = ObjectArg(args);
    ScriptValue_SetReal(result, o ? double(query(*o)) : missing);
}

// Changes one bit of the record and keeps the others. Instances pick the solid, visible and
// persistent bits up when CInstance::ApplyObjectFlags runs for them.
void SetFlag(ScriptValue* args, uint32_t flag)
{
    CObjectLM* o = ObjectArg(args);
    if (!o) return;
    if (Arg_GetBool(args, 1)) o->m_flags |= flag;
    else o->m_flags &= ~flag;
}

} // namespace

BUILTIN(object_get_name) { ScriptValue_AssignString(result, Object_GetName(Arg_GetInt32(args, 0))); }
BUILTIN(object_exists) { ScriptValue_SetReal(result, Object_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }
BUILTIN(object_get_sprite) { Answer(result, args, -1, [](const CObjectLM& o) { return o.m_spriteIndex; }); }
BUILTIN(object_get_solid) { Answer(result, args, 0, [](const CObjectLM& o) { return o.IsSolid() ? 1 : 0; }); }
BUILTIN(object_get_visible) { Answer(result, args, 0, [](const CObjectLM& o) { return o.IsVisible() ? 1 : 0; }); }
BUILTIN(object_get_persistent)
{
    Answer(result, args, 0, [](const CObjectLM& o) { return o.IsPersistent() ? 1 : 0; });
}
// A depth of -1 is also a legal value, so this answer alone does not tell a missing object from
// one at that depth.
BUILTIN(object_get_depth) { Answer(result, args, -1, [](const CObjectLM& o) { return o.m_depth; }); }
BUILTIN(object_get_mask) { Answer(result, args, -1, [](const CObjectLM& o) { return o.m_maskIndex; }); }
BUILTIN(object_get_parent) { Answer(result, args, -1, [](const CObjectLM& o) { return o.m_parentIndex; }); }
BUILTIN(object_get_physics) { Answer(result, args, 0, [](const CObjectLM& o) { return o.m_usesPhysics ? 1 : 0; }); }

BUILTIN(object_is_ancestor)
{
    const CObjectLM* o = ObjectArg(args);
    ScriptValue_SetReal(result, o && o->HasAncestor(Arg_GetInt32(args, 1)) ? 1 : 0);
}

BUILTIN(object_set_sprite)
{
    // The record's sprite is what SetObjectIndex and Instance_ChangeObject hand to an instance;
    // one that already has its object keeps its sprite.
    if (CObjectLM* o = ObjectArg(args)) o->m_spriteIndex = Arg_GetInt32(args, 1);
}

BUILTIN(object_set_depth)
{
    if (CObjectLM* o = ObjectArg(args)) o->m_depth = Arg_GetInt32(args, 1);
}

BUILTIN(object_set_mask)
{
    if (CObjectLM* o = ObjectArg(args)) o->m_maskIndex = Arg_GetInt32(args, 1);
}

BUILTIN(object_set_solid) { SetFlag(args, OBJECTLM_SOLID); }
BUILTIN(object_set_visible) { SetFlag(args, OBJECTLM_VISIBLE); }
BUILTIN(object_set_persistent) { SetFlag(args, OBJECTLM_PERSISTENT); }
BUILTIN(object_set_collisions) { SetFlag(args, OBJECTLM_COLLISIONS_ENABLED); }

BUILTIN(object_set_parent)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t parent = Arg_GetInt32(args, 1);
    // An object named as its own parent is ignored without an error.
    if (index == parent) return;
    CObjectLM* o = Object_Get(index);
    if (!o) return;
    // The refusals come before the inherited events are touched, so that the object
    // stays exactly as it was.
    if (parent >= 0) {
        const CObjectLM* newParent = Object_Get(parent);
        if (!newParent) return Error_ReportWithCallStack("Setting a non-existing parent.", false);
        // If object 3 descends from 5, making 3 the parent of 5 is refused here, since walks up
        // the parents would otherwise go round forever.
        if (newParent->HasAncestor(index))
            return Error_ReportWithCallStack("Creating a cycle in the parent relation.", false);
    }
    // Must run while the old parent is still set; the new parent's events are inherited only after
    // the link has changed.
    o->RemoveInheritedEvents();
    // Any negative parent is stored as -1, meaning none.
    o->SetParent(parent < 0 ? -1 : parent);
    o->InheritEvents();
    Object_BuildEventLists();
}

void F_object_add(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, Object_Add());
}

BUILTIN(object_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Checked first so that the script gets an error and 0 in place of a deletion.
    if (!Object_Exists(index)) {
        Error_ReportWithCallStack("Trying to delete non-existing object.", false);
        return ScriptValue_SetReal(result, 0);
    }
    Object_Delete(index);
    ScriptValue_SetReal(result, 1);
}

// An event's code cannot be cleared here; only the lists are rebuilt.
BUILTIN(object_event_clear)
{
    const CObjectLM* o = ObjectArg(args);
    // Nothing is rebuilt unless the object has this event as its own.
    if (o && o->GetOwnEvent(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2))) Object_BuildEventLists();
}

void F_object_event_add(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Kept callable for old scripts: it prints a notice, adds no event and leaves the result
    // untouched.
    DebugConsole->Output("object_event_add :: deprecated function\n");
}

#undef BUILTIN
