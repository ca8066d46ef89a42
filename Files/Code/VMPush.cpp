// The instructions between the stack and the variables: push (constants and
// variables of every instance kind) and its short forms, pop and popv (stores,
// deletions, local declarations and the stack rearrangement), dup and popz.
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"

#include <algorithm>
#include <cstdio>

namespace {
using namespace vm;

// A decoded variable reference with the values its kind popped.
struct Reference {
    // Kept whole because Pop still tests the VM_REF_CLEAR_DELETABLE bit after the decoding.
    uint32_t word;
    int32_t kind;
    // Slot variables carry VARIABLE_SLOT_BASE in their id, so the code subtracts it to get the
    // slot number; ids below VARIABLE_BUILTIN_LIMIT are built-in variables.
    int32_t id;
    // ARRAY_NO_INDEX when the word says that no index was pushed.
    int32_t index;
    ScriptValue target; // kind -9, and the container of -10
    ScriptValue key;    // kind -10
};

// Pops what the reference needs: the index (top), the kind, then the target values.
uint8_t* DecodeReference(uint32_t word, const uint8_t* operand, bool inlineReference, uint8_t* sp, Reference* ref)
{
    // Without an inline operand the reference has no index, takes its kind from the instruction
    // and gets the id with all mask bits set.
    uint32_t r = inlineReference ? Load<uint32_t>(operand) : (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_ID_MASK);
    ref->word = r;
    ref->id = int32_t(r & VM_REF_ID_MASK);
    ref->index = ARRAY_NO_INDEX;
    // Both values start as undefined so that ReleaseReference can run for every kind, including
    // those that pop neither.
    ref->target = NewValue(VALUE_UNDEFINED);
    ref->key = NewValue(VALUE_UNDEFINED);
    // The stack grows downwards: taking an item adds its size to sp. The order of these pops is
    // fixed by the order in which the items were pushed.
    if (!(r & VM_REF_NO_INDEX)) {
        ref->index = Load<int32_t>(sp);
        sp += 4;
    }
    if (r & VM_REF_KIND_INLINE) {
        ref->kind = VM_Immediate(word);
    } else {
        ref->kind = Load<int32_t>(sp);
        sp += 4;
    }
    // Added before the kinds are compared below, so the checks see the final kind: a popped 3
    // becomes VARIABLE_SLOT_BASE + 3.
    if (r & VM_REF_KIND_IS_ID) ref->kind += VARIABLE_SLOT_BASE;
    // Target values come only with a kind the instruction names itself: a kind computed
    // on the stack cannot make the instruction take items that were never pushed.
    if (!(r & VM_REF_KIND_INLINE) && (ref->kind == VM_KIND_TARGET || ref->kind == VM_KIND_CONTAINER))
        ref->kind = VM_KIND_NOONE;
    // The bytes are taken as they are, so the reference the stack held now belongs to ref and
    // ReleaseReference must give it back.
    if (ref->kind == VM_KIND_TARGET || ref->kind == VM_KIND_CONTAINER) {
        ref->target = Load<ScriptValue>(sp);
        sp += 16;
    }
    // For a container the target lies on top and the key directly below it.
    if (ref->kind == VM_KIND_CONTAINER) {
        ref->key = Load<ScriptValue>(sp);
        sp += 16;
    }
    return sp;
}

// Called once for each decoded reference whose items have left the stack. A caller that hands back
// the old sp must not call it, because the stack still owns those items.
void ReleaseReference(Reference* ref)
{
    ScriptValue_Release(&ref->target);
    ScriptValue_Release(&ref->key);
}

const char* VariableName(const VMExecFrame* frame, int32_t kind, int32_t id)
{
    return Variable_GetName(frame->name, kind, id);
}

// The name of the object a kind reads from, self's for -1.
const char* KindObjectName(const VMExecFrame* frame, int32_t kind)
{
    // Only a self that is a real instance has an object index to show; otherwise the kind number
    // itself is looked up.
    if (kind == VM_KIND_SELF && VM_Instance(frame->self))
        return Variable_TargetObjectName(frame->self->m_objectIndex);
    return Variable_TargetObjectName(kind);
}

// A variable of self or other. A script object that is no instance (a with-block over an
// object makes it self) has its own slots, and its built-in variables are those of no
// instance.
bool ReadOf(CInstance* object, const Reference& ref, ScriptValue* out)
{
    CInstance* instance = VM_Instance(object);
    // Three cases go by index: a real instance, no object at all, and a built-in id on a script
    // object. In the last two the instance passed on is null.
    if (instance || !object || ref.id < VARIABLE_BUILTIN_LIMIT)
        return Variable_GetByIndex(instance, ref.id, ref.index, out);
    return Variable_GetObjectSlot(VM_Object(object), ref.id, ref.index, out);
}
bool WriteOf(CInstance* object, const Reference& ref, const ScriptValue* value)
{
    CInstance* instance = VM_Instance(object);
    if (instance || !object || ref.id < VARIABLE_BUILTIN_LIMIT)
        return Variable_SetByIndex(instance, ref.id, ref.index, value);
    return Variable_SetObjectSlot(VM_Object(object), ref.id, ref.index, value);
}

// Undefined counts as set; only a null slot or the unset kind does not. DeclareLocal and
// DeleteVariable depend on this.
bool IsSet(const ScriptValue* slot) { return slot && ScriptValue_Kind(slot) != VALUE_UNSET; }

// The n-th enclosing locals object (0: the frame's own), or null.
ZBObjectBase* EnclosingLocals(VMExecFrame* frame, int32_t depth)
{
    ZBObjectBase* locals = VM_FrameLocals(frame);
    // Depth 2 follows m_scopeLink twice; if the chain ends earlier the result is null.
    for (; locals && depth > 0; depth--) locals = locals->m_scopeLink;
    return locals;
}

// The first locals object of the chain whose slot is set, and the slot.
ScriptValue* LocalsChainSlot(VMExecFrame* frame, int32_t slotId, ZBObjectBase** holder)
{
    for (ZBObjectBase* locals = VM_FrameLocals(frame); locals; locals = locals->m_scopeLink) {
        ScriptValue* slot = locals->FindVariableInMap(slotId);
        // When the flat slot array covers the id, its slot replaces the one found in the map. The
        // cast turns a negative id into a large number, which fails the bound check.
        if (locals->m_slots && uint32_t(slotId) < locals->m_slotCount) slot = &locals->m_slots[slotId];
        if (IsSet(slot)) {
            *holder = locals;
            // The holder is handed back as well, since a store must put the object that owns the
            // slot on the context stack, not the frame's own locals.
            return slot;
        }
    }
    return nullptr;
}

// The argument-scope slot: bits 0-7 the slot, 8-15 the depth. A slot past the call's
// arguments is none: it reads unset and takes no store.
ScriptValue* ArgumentSlot(VMExecFrame* frame, int32_t id, bool* chainTooShort)
{
    // For example id 0x0203 means slot 3 at depth 2.
    int32_t slot = id & 0xFF, depth = (id >> 8) & 0xFF;
    *chainTooShort = false;
    // Depth 0 is the running call, whose arguments live in the global argument array. A slot at or
    // past the count gives null but leaves chainTooShort false, so callers can tell it from a
    // missing scope.
    if (depth == 0) return g_VMArguments && slot < g_VMArgumentCount ? &g_VMArguments[slot] : nullptr;
    // Depth 1 is the first object reached through m_scopeLink, because depth 0 would be the
    // frame's own locals.
    ZBObjectBase* locals = EnclosingLocals(frame, depth);
    if (!locals) {
        *chainTooShort = true;
        return nullptr;
    }
    return locals->GetVariableSlot(slot);
}

// ---- reads ----

// The target of kind -9 (or -10's container) as an object; false with the exception
// thrown, or with *undefined set under the bad-reference mode.
bool TargetObject(const VMExecFrame* frame, const Reference& ref, ZBObjectBase** object, bool* yieldUndefined)
{
    uint32_t kind = ScriptValue_Kind(&ref.target);
    *yieldUndefined = false;
    // A pointer value is not known to point at a script object: it converts like any
    // other value (and fails) instead of being read as one.
    if (kind == VALUE_OBJECT && ref.target.obj) {
        *object = ref.target.obj;
        return true;
    }
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET) {
        // False together with yieldUndefined means that nothing was thrown. ReadVariable then
        // reports success with the result still unset, and PushVariable turns that into undefined.
        if (g_VMBadRefsIgnore) {
            *yieldUndefined = true;
            return false;
        }
        char message[512];
        std::snprintf(message, sizeof message, "Variable %s.%s(%d, %d) cannot be resolved.", KindObjectName(frame, ref.kind),
                      VariableName(frame, ref.kind, ref.id), ref.id, ref.index);
        // An unset target raises a ReferenceError, an undefined one a TypeError; the message is
        // the same.
        if (kind == VALUE_UNSET) JS_ThrowReferenceError(message);
        else JS_ThrowTypeError(message);
        return false;
    }
    ScriptValue converted;
    // Other kinds, such as numbers and strings, get here and are used only if they convert to an
    // object.
    if (F_JS_ToObject(&converted, &ref.target) != 0) {
        JS_ThrowTypeError("unable to convert to object");
        return false;
    }
    *object = converted.obj;
    return true;
}

bool ReadObjectSlot(ZBObjectBase* object, int32_t slotId, int32_t index, ScriptValue* out)
{
    ZBObjectBase* holder = nullptr;
    ScriptValue* slot = JS_FindSlotInChain(object, slotId, &holder);
    // A missing member is no failure: the result stays unset and PushVariable makes it undefined.
    if (!slot) return true;
    // The getter is called on the object the read started from, even when the slot was found
    // further along the chain.
    if (JS_IsAccessorValue(slot)) JS_CallGetter(object, out, slot);
    else ScriptValue_GetIndexed(out, slot, index);
    return true;
}

bool IsNumberKey(const ScriptValue* key)
{
    // Strings that look like numbers do not count: the key "3" takes the path by name.
    uint32_t kind = ScriptValue_Kind(key);
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64;
}

bool ReadContainer(const VMExecFrame* frame, Reference& ref, ScriptValue* out)
{
    // A plain array is read directly by element number, with no object conversion; the key is
    // narrowed from 64 to 32 bits on the way.
    if (ScriptValue_Kind(&ref.target) == VALUE_ARRAY)
        return ScriptValue_GetIndexed(out, &ref.target, int32_t(ScriptValue_ToInt64(&ref.key)));
    ZBObjectBase* object = nullptr;
    bool yieldUndefined = false;
    // With an exception this returns false, and PushVariable checks for unwinding before it
    // reports a failed read, so no second error follows.
    if (!TargetObject(frame, ref, &object, &yieldUndefined)) return yieldUndefined;
    // An Array's elements by number; its other keys, and every key of other objects, by name.
    ScriptValue target = NewValue(VALUE_OBJECT);
    target.obj = object;
    if (JS_ArrayElements(object) && IsNumberKey(&ref.key)) return JS_GetByKey(&target, &ref.key, out);
    ScriptValue name;
    // The converted name is owned here and has to be released after the lookup.
    if (JS_ToString(&name, &ref.key) != 0) return false;
    JS_GetPropertyValue(object, out, ScriptValue_GetStringText(&name));
    ScriptValue_Release(&name);
    return true;
}

bool ReadVariable(VMExecFrame* frame, Reference& ref, ScriptValue* out)
{
    // A false result means the read failed, and PushVariable picks the message from
    // g_ArrayIndexError and g_VariableNotFound. True with the result left unset means that the
    // variable exists nowhere or has no value yet.
    switch (ref.kind) {
    case VM_KIND_SELF: return ReadOf(frame->self, ref, out);
    case VM_KIND_OTHER: return ReadOf(frame->other, ref, out);
    // The flag makes PushVariable report a missing instance rather than a failed variable read.
    case VM_KIND_NOONE: g_VariableNotFound = true; return false;
    case VM_KIND_GLOBAL: return Variable_GetGlobal(ref.id, ref.index, out);
    case VM_KIND_BUILTIN_OR_SELF:
        return Variable_IsGlobalVar(ref.id) ? Variable_GetGlobal(ref.id, ref.index, out)
                                            : ReadOf(frame->self, ref, out);
    case VM_KIND_LOCAL:
        if (ZBObjectBase* locals = VM_FrameLocals(frame))
            return ScriptValue_GetIndexed(out, locals->GetVariableSlot(ref.id - VARIABLE_SLOT_BASE), ref.index);
        return false;
    case VM_KIND_LOCAL_OR_SELF:
        // Ids below VARIABLE_SLOT_BASE cannot be locals, so they go straight to self.
        if (ZBObjectBase* locals = ref.id >= VARIABLE_SLOT_BASE ? VM_FrameLocals(frame) : nullptr) {
            ScriptValue* slot = locals->FindVariableInMap(ref.id - VARIABLE_SLOT_BASE);
            // A set local hides the variable of self. An unset local, or an index the local cannot
            // supply, falls through to self.
            if (IsSet(slot) && ScriptValue_GetIndexed(out, slot, ref.index)) return true;
        }
        return ReadOf(frame->self, ref, out);
    case VM_KIND_TARGET: {
        ZBObjectBase* object = nullptr;
        bool yieldUndefined = false;
        if (!TargetObject(frame, ref, &object, &yieldUndefined)) return yieldUndefined;
        return ReadObjectSlot(object, ref.id - VARIABLE_SLOT_BASE, ref.index, out);
    }
    case VM_KIND_CONTAINER: return ReadContainer(frame, ref, out);
    case VM_KIND_SCOPE_CHAIN: Variable_GetInScopeChain(ref.id, ref.index, out); return true;
    case VM_KIND_LOCALS_CHAIN: {
        ZBObjectBase* holder = nullptr;
        ScriptValue* slot = LocalsChainSlot(frame, ref.id - VARIABLE_SLOT_BASE, &holder);
        // No set slot in the whole chain still counts as a read, leaving the result unset for
        // PushVariable to judge.
        return slot ? ScriptValue_GetIndexed(out, slot, ref.index) : true;
    }
    case VM_KIND_ARGUMENT: {
        bool tooShort = false;
        ScriptValue* slot = ArgumentSlot(frame, ref.id, &tooShort);
        // A slot past the passed arguments leaves the result unset; only a scope chain shorter
        // than the depth makes the read fail.
        if (slot) Op_AssignValue(out, slot);
        return !tooShort;
    }
    case VM_KIND_NOTHING: return true;
    default:
        // Kinds from 0 upwards name an object or instance, and VM_KIND_ALL is resolved by the same
        // lookup.
        if (ref.kind >= 0 || ref.kind == VM_KIND_ALL) return Variable_GetFromTarget(ref.kind, ref.id, ref.index, out);
        return false;
    }
}

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, bool inlineReference, VMExecFrame* frame)
{
    Reference ref;
    sp = DecodeReference(word, operand, inlineReference, sp, &ref);
    // Starting as unset is what lets the checks below tell a variable that gave no value from one
    // holding undefined.
    ScriptValue result = NewValue(VALUE_UNSET);
    // Both error records are global, so they are cleared first; otherwise a failure left by an
    // earlier instruction would be reported for this one.
    g_VariableNotFound = false;
    g_ArrayIndexError.pending = 0;
    bool read = ReadVariable(frame, ref, &result);
    // While an exception unwinds nothing is pushed: the reference's items are already off the
    // stack, and both they and a partial result are released here.
    if (JS_Unwinding()) {
        ReleaseReference(&ref);
        ScriptValue_Release(&result);
        return sp;
    }
    // Names only for the messages: a read by id never looks one up.
    if (!read) {
        const char* name = VariableName(frame, ref.kind, ref.id);
        if (g_ArrayIndexError.pending) {
            // Copied and cleared before the report, so the pending mark does not outlive this
            // error.
            ArrayIndexError e = g_ArrayIndexError;
            g_ArrayIndexError.pending = 0;
            VM_Error(frame, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", e.row,
                     e.column, e.rowCount, e.rowLength, ref.kind, name, ref.id, ref.index);
        } else if (g_VariableNotFound) {
            VM_Error(frame, "Unable to find any instance for object index '%d' name '%s'", ref.kind,
                     Variable_TargetObjectName(ref.kind));
        } else {
            // Self is shown by its own object index instead of the special kind number, which
            // would tell a reader of the message little.
            const int32_t shownKind =
                ref.kind == VM_KIND_SELF && VM_Instance(frame->self) ? frame->self->m_objectIndex : ref.kind;
            VM_Error(frame, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", shownKind, name, ref.id, ref.index);
        }
    } else if (ScriptValue_Kind(&result) == VALUE_UNSET) {
        // A missing member reads as undefined. For other kinds an unset value is an error unless
        // g_GCEnabled is set; then the unset value itself is pushed, and it is Pop, DoPopNull or
        // TargetObject that throws when it meets it.
        if (ref.kind == VM_KIND_TARGET || ref.kind == VM_KIND_CONTAINER) result = NewValue(VALUE_UNDEFINED);
        else if (!g_GCEnabled)
            VM_Error(frame, "Variable %s.%s(%d, %d) not set before reading it.", KindObjectName(frame, ref.kind),
                     VariableName(frame, ref.kind, ref.id), ref.id, ref.index);
    }
    ReleaseReference(&ref);
    // The stack takes over the reference held by result, so it is not released here. When VM_Error
    // returns, the failed paths above arrive here too and still push one item.
    return vm::Push(sp, result);
}

// ---- stores ----

// The name of a member's slot id, or null when no name has that id.
const char* MemberName(const VMExecFrame* frame, int32_t id)
{
    const char* name = VariableName(frame, VM_KIND_TARGET, id);
    // The name is mapped back to a slot id as a check: id VARIABLE_SLOT_BASE + 5 keeps its name
    // only if that name leads to slot 5 again.
    return Variable_FindSlotIdForName(nullptr, name) == id - VARIABLE_SLOT_BASE ? name : nullptr;
}

bool StoreToTarget(VMExecFrame* frame, Reference& ref, const ScriptValue* value)
{
    // In this mode a store into undefined is dropped and counts as done, so Pop raises no error.
    if (ScriptValue_Kind(&ref.target) == VALUE_UNDEFINED && g_VMBadRefsIgnore) return true;
    ZBObjectBase* object = nullptr;
    bool yieldUndefined = false;
    if (!TargetObject(frame, ref, &object, &yieldUndefined)) return true; // the exception stops the store
    int32_t slotId = ref.id - VARIABLE_SLOT_BASE;
    // A whole member of the object runtime's objects is an assignment, by its rules.
    const char* name = g_GCEnabled && ref.index == ARRAY_NO_INDEX ? MemberName(frame, ref.id) : nullptr;
    if (name) {
        JS_Put(object, value, name, true);
        return true;
    }
    ZBObjectBase* holder = nullptr;
    // The chain is searched only to find a setter; a plain value found there is not the place the
    // store goes to.
    ScriptValue* slot = JS_FindSlotInChain(object, slotId, &holder);
    if (slot && JS_IsAccessorValue(slot)) {
        // Copied out first, so that the call does not work on slot storage which the setter's own
        // code could change.
        ScriptValue accessor = *slot;
        JS_CallSetter(object, value, &accessor);
        return true;
    }
    // The object that owns the slot is on the context stack during the write. Push and pop must
    // stay paired, so no return may be put between them.
    ContextStack_Push(object);
    // The write goes to the object's own slot, so a value found further along the chain is hidden
    // rather than changed.
    ScriptValue_SetIndexed(object->GetVariableSlot(slotId), value, ref.index);
    ContextStack_Pop();
    return true;
}

bool StoreToContainer(VMExecFrame* frame, Reference& ref, const ScriptValue* value)
{
    // True is returned on each path here, failures included: those are reported by a thrown
    // exception, and false would make Pop add its read-only message.
    uint32_t kind = ScriptValue_Kind(&ref.target);
    if (kind == VALUE_ARRAY) {
        // The stack holds a reference of its own: the store goes into the shared record.
        ScriptValue_SetArrayElement(&ref.target, value, int32_t(ScriptValue_ToInt64(&ref.key)));
        return true;
    }
    // An Array's elements by number.
    if (kind == VALUE_OBJECT && JS_ArrayElements(ref.target.obj) && IsNumberKey(&ref.key) &&
        JS_PutByKey(&ref.target, &ref.key, value))
        return true;
    // JS_PutByKey may have thrown instead of merely declining the key. Going on would then run a
    // second store by name under a pending exception.
    if (JS_Unwinding()) return true;
    ScriptValue name;
    // The key is converted before the target is checked because the message for an unresolved
    // target shows it.
    if (JS_ToString(&name, &ref.key) != 0) {
        JS_ThrowTypeError("could not convert array-style access key to a string");
        return true;
    }
    if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET) {
        char message[512];
        std::snprintf(message, sizeof message, "Variable %s[%s](%d, %d) cannot be resolved.",
                      KindObjectName(frame, ref.kind), ScriptValue_GetStringText(&name), ref.id, ref.index);
        JS_ThrowTypeError(message);
    } else if (kind == VALUE_OBJECT && ref.target.obj) {
        JS_Put(ref.target.obj, value, ScriptValue_GetStringText(&name), true);
    } else {
        JS_ThrowTypeError("unable to convert to object");
    }
    ScriptValue_Release(&name);
    return true;
}

bool StoreVariable(VMExecFrame* frame, Reference& ref, const ScriptValue* value)
{
    // False makes Pop report an index error or a read-only variable. Cases that have already
    // reported, or that drop the store on purpose, return true.
    switch (ref.kind) {
    case VM_KIND_SELF: return WriteOf(frame->self, ref, value);
    case VM_KIND_OTHER: return WriteOf(frame->other, ref, value);
    case VM_KIND_GLOBAL: Variable_SetGlobal(ref.id, ref.index, value); return true;
    case VM_KIND_BUILTIN_OR_SELF:
    case VM_KIND_LOCAL_OR_SELF:
        // Both kinds share one path: an id that Variable_IsGlobalVar accepts goes to the globals,
        // the rest to self.
        if (Variable_IsGlobalVar(ref.id)) {
            Variable_SetGlobal(ref.id, ref.index, value);
            return true;
        }
        return WriteOf(frame->self, ref, value);
    case VM_KIND_LOCAL:
        // A frame without locals drops the store silently.
        if (ZBObjectBase* locals = VM_FrameLocals(frame)) {
            ContextStack_Push(locals);
            ScriptValue_SetIndexed(locals->GetVariableSlot(ref.id - VARIABLE_SLOT_BASE), value, ref.index);
            ContextStack_Pop();
        }
        return true;
    case VM_KIND_TARGET: return StoreToTarget(frame, ref, value);
    case VM_KIND_CONTAINER: return StoreToContainer(frame, ref, value);
    case VM_KIND_SCOPE_CHAIN: Variable_SetInScopeChain(ref.id, ref.index, value); return true;
    case VM_KIND_LOCALS_CHAIN: {
        if (!VM_FrameLocals(frame)) return true;
        ZBObjectBase* holder = nullptr;
        ScriptValue* slot = LocalsChainSlot(frame, ref.id - VARIABLE_SLOT_BASE, &holder);
        // The store never creates a variable: some object in the chain must already hold a set
        // slot. That is why a declaration, which writes undefined, has to run before the first
        // assignment.
        if (!slot) return false;
        // The context is the object that holds the slot, which may be an enclosing function's
        // locals.
        ContextStack_Push(holder);
        ScriptValue_SetIndexed(slot, value, ref.index);
        ContextStack_Pop();
        return true;
    }
    case VM_KIND_ARGUMENT: {
        bool tooShort = false;
        ScriptValue* slot = ArgumentSlot(frame, ref.id, &tooShort);
        // Reported here with the depth and slot, then returned as done so that Pop does not report
        // it again.
        if (tooShort) {
            VM_Error(frame, "Unable to find any instance for argument scope '%d / %d'", (ref.id >> 8) & 0xFF,
                     ref.id & 0xFF);
            return true;
        }
        // Null here means a slot past the passed arguments, and the store is dropped.
        if (slot) Op_AssignValue(slot, value);
        return true;
    }
    default:
        // Only kinds from 0 upwards can name an object or instance. A negative kind without a case
        // of its own is reported below.
        if (ref.kind >= 0) return Variable_SetOnTargetOrError(ref.kind, ref.id, ref.index, value);
        VM_Error(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", ref.kind,
                 VariableName(frame, ref.kind, ref.id));
        return true;
    }
}

// A deletion's answer.
bool DeleteVariable(VMExecFrame* frame, Reference& ref)
{
    int32_t slotId = ref.id - VARIABLE_SLOT_BASE;
    switch (ref.kind) {
    case VM_KIND_TARGET:
    case VM_KIND_CONTAINER: {
        if (ScriptValue_Kind(&ref.target) == VALUE_UNSET) {
            JS_ThrowReferenceError("Cannot find variable to delete");
            return false;
        }
        // There is no property to remove from a value that is not an object, so the deletion
        // counts as successful.
        if (ScriptValue_Kind(&ref.target) != VALUE_OBJECT || !ref.target.obj) return true;
        ScriptValue name = NewValue(VALUE_UNDEFINED);
        if (ref.kind == VM_KIND_CONTAINER) {
            // Name is still undefined at this point and holds nothing, so returning early leaks
            // nothing.
            if (JS_ToString(&name, &ref.key) != 0) return false;
        } else if (const char* member = MemberName(frame, ref.id)) {
            ScriptValue_InitString(&name, member);
        } else {
            // An id without a name cannot match a property, which also counts as success.
            return true;
        }
        ScriptValue answer;
        JS_DeleteProperty(ref.target.obj, &answer, ScriptValue_GetStringText(&name), false);
        ScriptValue_Release(&name);
        return answer.real != 0;
    }
    case VM_KIND_LOCAL: {
        ZBObjectBase* locals = VM_FrameLocals(frame);
        ScriptValue* slot = locals ? locals->FindVariableInMap(slotId) : nullptr;
        // No slot is changed for this kind; the answer only tells whether the local exists and
        // holds undefined.
        return slot && ScriptValue_Kind(slot) == VALUE_UNDEFINED;
    }
    case VM_KIND_LOCALS_CHAIN: {
        ZBObjectBase* holder = nullptr;
        ScriptValue* slot = LocalsChainSlot(frame, slotId, &holder);
        // Bit 2 of the flags marks a slot as deletable. It is the same bit Pop strips from a value
        // under VM_REF_CLEAR_DELETABLE.
        if (!slot || !(slot->flags & 2)) return false;
        // The slot becomes undefined, not unset, so LocalsChainSlot still finds it and it goes on
        // hiding a variable of the same slot further out.
        ScriptValue_SetUndefined(slot);
        return true;
    }
    case VM_KIND_SCOPE_CHAIN: return Variable_DeleteInScopeChain(ref.id);
    default: return false;
    }
}

// The value being stored, read by data type 2 from the item at p; false for a type
// that stores nothing.
bool StoredValue(uint32_t type, uint32_t destination, const uint8_t* p, ScriptValue* value)
{
    switch (type) {
    case VM_DOUBLE: *value = RealValue(Load<double>(p)); return true;
    // Integers are stored as reals, so 7 becomes 7.0.
    case VM_INT32: *value = RealValue(Load<int32_t>(p)); return true;
    case VM_INT64:
        // The full 64 bits are kept only for a variable destination. Otherwise the number becomes
        // a double, which is exact up to 2^53: 9007199254740993 turns into 9007199254740992.
        if (destination == VM_VARIABLE) {
            *value = NewValue(VALUE_INT64);
            value->i64 = Load<int64_t>(p);
        } else {
            *value = RealValue(double(Load<int64_t>(p)));
        }
        return true;
    case VM_BOOL:
        *value = RealValue(Load<int32_t>(p) != 0 ? 1.0 : 0.0);
        // A boolean keeps its truth value as 1.0 or 0.0 in the real field; only the kind sets it
        // apart from a number.
        value->kind = VALUE_BOOL;
        return true;
    // The bytes are moved and no reference is added, so the value takes over what the stack item
    // owned and Pop releases it at the end. The string case below works the same way.
    case VM_VARIABLE: *value = Load<ScriptValue>(p); return true;
    case VM_STRING:
        *value = NewValue(VALUE_STRING);
        value->str = Load<CountedString*>(p);
        return true;
    default: return false;
    }
}

void DeclareLocal(VMExecFrame* frame, const Reference& ref)
{
    ZBObjectBase* locals = VM_FrameLocals(frame);
    // Slot number 0, whose id equals VARIABLE_SLOT_BASE, is never declared.
    if (!locals || ref.id == VARIABLE_SLOT_BASE) return;
    ContextStack_Push(locals);
    // A slot that already has a value is reset to undefined too. Undefined counts as set, so later
    // stores through the locals chain find the variable.
    ScriptValue_SetUndefined(locals->GetVariableSlot(ref.id - VARIABLE_SLOT_BASE));
    ContextStack_Pop();
}

// Destination 15: the top item moves below the next `distance` bytes.
uint8_t* Rearrange(uint32_t word, uint8_t* sp)
{
    uint32_t size = VM_ItemSize(VM_Type2(word));
    // The low byte is a signed count of 4-byte units: 4 means 16 bytes. With a 16-byte item A on
    // top of a 16-byte item B, that distance leaves B on top of A. A negative distance moves
    // nothing.
    int32_t distance = 4 * int8_t(word & 0xFF);
    if (size > 0 && distance >= 0) {
        uint8_t saved[16];
        std::memcpy(saved, sp, size);
        // The two ranges overlap when the distance is greater than the item's size, which memmove
        // allows and memcpy does not.
        std::memmove(sp, sp + size, size_t(distance));
        std::memcpy(sp + distance, saved, size);
    }
    // The second byte then moves sp, again signed and in 4-byte units: 2 drops 8 bytes, and 0xFF,
    // read as -1, lowers sp by 4. This happens even when no item was moved.
    return sp + 4 * int8_t((word >> 8) & 0xFF);
}
} // namespace

// ---- handlers ----

uint8_t* PushImmediate(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame*)
{
    // The vm:: prefix selects the stack helper; the handler below has the same name.
    return vm::Push(sp, int32_t(VM_Immediate(word)));
}

uint8_t* Push(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    bool inlineOperand = (VM_Opcode(word) & VM_OPERAND_BIT) != 0;
    // Paired with the pop after the switch, so each case has to leave by break and not by return.
    ContextStack_Push(nullptr);
    switch (VM_Type1(word)) {
    // Numbers are copied as raw bits, 8 or 4 bytes by type, without being converted.
    case VM_DOUBLE:
    case VM_INT64: sp = vm::Push(sp, Load<uint64_t>(operand)); break;
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL: sp = vm::Push(sp, Load<uint32_t>(operand)); break;
    case VM_STRING: {
        uint32_t length = 0;
        const char* text = GameFile_StringAt(Load<uint32_t>(operand), &length);
        // An index that yields no text still pushes a string record of length 0, whereas a missing
        // debug string below pushes a null pointer.
        sp = vm::Push(sp, NewString(text ? text : "", int32_t(text ? length : 0)));
        break;
    }
    case VM_DEBUG_STRING: {
        int32_t index = Load<int32_t>(operand);
        // The index comes from the instruction, so both bounds and the table entry are checked
        // before the text is used.
        bool present = index >= 0 && index < g_VMDebugStringCount && g_VMDebugStrings[index];
        const char* text = present ? g_VMDebugStrings[index] : nullptr;
        sp = vm::Push(sp, text ? NewString(text, int32_t(std::strlen(text))) : static_cast<CountedString*>(nullptr));
        break;
    }
    case VM_IMMEDIATE: sp = vm::Push(sp, int32_t(VM_Immediate(word))); break;
    case VM_VARIABLE: sp = PushVariable(word, sp, operand, inlineOperand, frame); break;
    default: break;
    }
    ContextStack_Pop();
    return sp;
}

namespace {
uint8_t* PushSlot(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame, bool global)
{
    (void)word;
    // The short forms use only the id bits of the operand: they take no index and no kind from the
    // stack.
    int32_t id = int32_t(Load<uint32_t>(operand) & VM_REF_ID_MASK);
    ZBObjectBase* object = global ? static_cast<ZBObjectBase*>(g_pGlobal) : VM_FrameLocals(frame);
    // Stays unset when there is no object to read from, so that case ends in the same error as an
    // unset variable.
    ScriptValue copy = NewValue(VALUE_UNSET);
    if (object) {
        ContextStack_Push(nullptr);
        Op_CopyValue(&copy, object->GetVariableSlot(id - VARIABLE_SLOT_BASE));
        ContextStack_Pop();
    }
    // Pushed before the check, so the stack already has its item when the error is raised. The
    // stack owns the copy from here on; only its kind is looked at afterwards.
    sp = vm::Push(sp, copy);
    // Unlike in PushVariable, an unset value is reported here whatever g_GCEnabled says.
    if (ScriptValue_Kind(&copy) != VALUE_UNSET) return sp;
    if (global)
        VM_Error(frame, "global variable name '%s' index (%d) not set before reading it.",
                 Variable_GetName(frame->name, VM_KIND_GLOBAL, id), id);
    else
        VM_Error(frame, "local variable %s(%d, %d) not set before reading it.",
                 Variable_GetName(frame->name, VM_KIND_LOCAL, id), id, ARRAY_NO_INDEX);
    return sp;
}
} // namespace

uint8_t* PushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return PushSlot(word, sp, operand, frame, false);
}

uint8_t* PushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return PushSlot(word, sp, operand, frame, true);
}

uint8_t* PushBuiltin(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    int32_t id = int32_t(Load<uint32_t>(operand) & VM_REF_ID_MASK);
    // Zero is what gets pushed when the variable has no getter, and also for an id out of range if
    // VM_Error returns.
    ScriptValue value = RealValue(0);
    int32_t count = Variable_BuiltIn_Count();
    if (id < count) {
        const BuiltinVariableRecord* record = Variable_BuiltIn_Get(id);
        // The getter is given neither an instance nor an index.
        if (record && record->getter) record->getter(nullptr, ARRAY_NO_INDEX, &value);
    } else {
        VM_Error(frame, "DoPushBuiltin :: variable index is out of range %d max is %d", id, count);
    }
    return vm::Push(sp, value);
}

uint8_t* Pop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    uint32_t destination = VM_Type1(word), type = VM_Type2(word);
    if (destination == VM_IMMEDIATE) return Rearrange(word, sp);
    if (destination != VM_INT32 && destination != VM_VARIABLE) {
        VM_Error(frame, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    bool inlineReference = (VM_Opcode(word) & VM_OPERAND_BIT) != 0;
    // Type 2 normally names the type of the value to store; these two types turn the instruction
    // into a deletion or a declaration, which have no value to read.
    bool deletion = destination == VM_VARIABLE && type == VM_DELETE;
    bool declaration = destination == VM_VARIABLE && type == VM_UNDEFINED;
    ScriptValue value = NewValue(VALUE_UNDEFINED);
    Reference ref;
    // The destination decides the order on the stack. For VM_INT32 the value is on top and the
    // reference's items lie below it: with a double they start at sp + 8. For VM_VARIABLE the
    // reference's items are on top and the value is below.
    if (destination == VM_INT32) {
        // Checked before anything is decoded, so on failure sp goes back unchanged and the stack
        // still owns all its items.
        if (!StoredValue(type, destination, sp, &value)) {
            VM_Error(frame, "Pop :: Execution Engine");
            return sp;
        }
        sp = DecodeReference(word, operand, inlineReference, sp + VM_ItemSize(type), &ref);
    } else {
        // Held apart from sp so that the failure path can return the old position; ref is then not
        // released, or its items would be released twice.
        uint8_t* below = DecodeReference(word, operand, inlineReference, sp, &ref);
        if (!deletion && !declaration && !StoredValue(type, destination, below, &value)) {
            // The reference's items stay on the stack, which the unwinding releases.
            VM_Error(frame, "Pop :: Execution Engine");
            return sp;
        }
        sp = below + VM_ItemSize(type);
    }
    // Only this kind declares a slot. A declaration with another kind goes on as an ordinary store
    // of undefined.
    if (declaration && ref.kind == VM_KIND_LOCALS_CHAIN) {
        DeclareLocal(frame, ref);
        ReleaseReference(&ref);
        return sp;
    }
    if (ref.word & VM_REF_CLEAR_DELETABLE) value.flags &= ~2u;

    if (deletion) {
        bool answer = DeleteVariable(frame, ref);
        ReleaseReference(&ref);
        // After an exception no answer is pushed.
        if (JS_Unwinding()) return sp;
        // A deletion is an expression: its answer takes the place of the reference's items as a
        // boolean variable.
        ScriptValue result = NewValue(VALUE_BOOL);
        result.real = answer ? 1.0 : 0.0;
        return vm::Push(sp, result);
    }
    // With g_GCEnabled set, storing an unset value throws. Without it the value is passed on to
    // the store like any other.
    if (g_GCEnabled && ScriptValue_Kind(&value) == VALUE_UNSET) {
        char message[300];
        std::snprintf(message, sizeof message, "Attempting to set variable %s to an invalid value",
                      VariableName(frame, ref.kind, ref.id));
        JS_ThrowReferenceError(message);
    } else {
        // Cleared so that an index error seen after the store is known to come from it.
        g_ArrayIndexError.pending = 0;
        if (!StoreVariable(frame, ref, &value)) {
            const char* name = VariableName(frame, ref.kind, ref.id);
            if (g_ArrayIndexError.pending) {
                ArrayIndexError e = g_ArrayIndexError;
                g_ArrayIndexError.pending = 0;
                VM_Error(frame, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                         e.row, e.column, e.rowCount, e.rowLength, ref.kind, name, ref.id, ref.index);
            } else {
                VM_Error(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?", name);
            }
        }
    }
    // Value and reference have left the stack, so no unwinding would release them; this has to run
    // after a failed store as well as a good one.
    ScriptValue_Release(&value);
    ReleaseReference(&ref);
    return sp;
}

namespace {
// A copy of one item by the copy rules: values gain references, string items become
// new records.
void CopyItem(uint8_t* to, const uint8_t* from, uint32_t type)
{
    // The destination is overwritten without being released, so it must be raw stack space and not
    // hold a live item.
    if (type == VM_VARIABLE) {
        ScriptValue source = Load<ScriptValue>(from), copy;
        Op_CopyValue(&copy, &source);
        Put(to, copy);
    } else if (type == VM_STRING) {
        CountedString* s = Load<CountedString*>(from);
        // A null string, which Push can produce for a missing debug string, stays null.
        Put(to, s ? NewString(s->text, s->length) : s);
    } else {
        std::memmove(to, from, VM_ItemSize(type));
    }
}
} // namespace

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame*)
{
    uint32_t type = VM_Type1(word);
    // Bit 15 belongs to the copy form: swap mode is bits 8-14.
    if ((word >> 8) & 0x7F) {
        // The swap below counts in 16-byte items, so it works for variables alone.
        if (type != VM_VARIABLE) {
            Error_Raise("Argument type %d currently unhandled by DoDup swap mode", int(type));
            return sp;
        }
        // The top a items and the b items below change places, the b items ending on top.
        uint32_t a = (word >> 4) & 0xF, b = word & 0xF;
        // With a = 2 and b = 1, the items X Y Z from the top become Z X Y. Items only move, so no
        // reference counts change.
        std::rotate(sp, sp + 16 * a, sp + 16 * (a + b));
        return sp;
    }
    if (type > VM_STRING) return sp;
    uint32_t size = VM_ItemSize(type);
    if (size == 0) return sp;
    uint32_t n = word & 0x7FFF;
    // Bit 15 copies a single item from n places below the top: n = 0 duplicates the top, n = 2
    // copies the third item. The extra size in the source address makes up for sp having just
    // moved.
    if (word & 0x8000) {
        sp -= size;
        CopyItem(sp, sp + size + n * size, type);
        return sp;
    }
    // Copies the top n + 1 items as a block in the same order: with n = 1, A B becomes A B A B.
    // The new block ends where the old one starts, so they do not overlap.
    uint8_t* from = sp;
    sp -= size * (n + 1);
    for (uint32_t k = 0; k <= n; k++) CopyItem(sp + k * size, from + k * size, type);
    return sp;
}

uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    // This handler also receives the break opcode, which has to be sorted out before the type bits
    // are read as a popz type.
    if (VM_Opcode(word) == OP_BREAK) return VM_Break(word, sp, frame);
    uint32_t type = VM_Type1(word);
    switch (type) {
    case VM_DOUBLE:
    case VM_INT64:
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL: return sp + VM_ItemSize(type);
    case VM_STRING: ReleaseItem(sp, type); return sp + VM_ItemSize(type);
    case VM_VARIABLE: {
        ScriptValue value = Load<ScriptValue>(sp);
        // Even a discarded value must exist. The item stays on the stack when this throws, since
        // sp is returned unchanged.
        if (ScriptValue_Kind(&value) == VALUE_UNSET) {
            JS_ThrowReferenceError("DoPopNull : Could not find variable");
            return sp;
        }
        ScriptValue_Release(&value);
        // The place is overwritten after the release so that the bytes left behind no longer point
        // at a reference that was given back.
        Put(sp, NewValue(VALUE_UNDEFINED));
        return sp + 16;
    }
    default: return sp;
    }
}
