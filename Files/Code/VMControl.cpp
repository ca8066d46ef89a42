// The control instructions: call (builtins, extension functions, scripts, script_execute
// and callable values), ret and exit, the branches with the message pump, and pushenv / popenv,
// which run a block once per instance of a with target. Also the specialised handlers
// that the fast executor gives the commonest instruction shapes.
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMInternal.h"
#include "Files/Code/With.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Extension/Extension.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Runner/Runner.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <vector>

namespace {
using namespace vm;

// Second word of the stack item that DoPushEnv writes. RecordAt refuses an item without it, so a
// stray value on the stack is not taken for an open block.
constexpr uint32_t kWithCheck = 0x57495448;

// ---- calls ----

// The arguments of a call are read in place as script values: they go on 8 bytes.
uint8_t* AlignArguments(uint8_t* sp, int32_t argc)
{
    if (!(reinterpret_cast<uintptr_t>(sp) & 7)) return sp;
    // With sp a multiple of 4, one step of 4 bytes is enough: an address ending in hex 14 becomes
    // one ending in 10. The ranges overlap, hence memmove. The 4 bytes below sp are overwritten,
    // and callers note the end of the arguments beforehand.
    std::memmove(sp - 4, sp, 16 * size_t(argc));
    return sp - 4;
}

// The arguments are released and the result takes the place of the deepest of them
// (end is where the call's items ended before any alignment).
uint8_t* ReplaceArguments(uint8_t* args, int32_t argc, uint8_t* end, const ScriptValue& result)
{
    // The release comes before the push because the result is written over the deepest argument.
    // With no arguments, the result simply goes just below end.
    for (int32_t i = 0; i < argc; i++) ReleaseItem(args + 16 * i, VM_VARIABLE);
    return vm::Push(end, result);
}

// A builtin reads the arguments it declares: a call with fewer is an error, and the
// builtin is not called.
bool BuiltinArgumentsFit(const char* name, int32_t declared, int32_t argc, VMExecFrame* frame)
{
    // Extra arguments are let through, and the builtin is told the real count. A negative declared
    // count fits any call.
    if (argc >= declared) return true;
    VM_Error(frame, "call to %s with %d arguments, which takes %d", name, argc, declared);
    return false;
}

uint8_t* CallBuiltin(int32_t index, int32_t argc, uint8_t* sp, VMExecFrame* frame)
{
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t declared = 0;
    Function_GetByIndex(index, &name, &implementation, &declared);
    // On this error and on a misfit of the arguments, sp goes back unchanged with the arguments
    // still on the stack.
    if (!implementation) {
        VM_Error(frame, "call to non-existent function %d", index);
        return sp;
    }
    if (!BuiltinArgumentsFit(name, declared, argc, frame)) return sp;
    uint8_t* end = sp + 16 * argc;
    uint8_t* args = AlignArguments(sp, argc);
    // A builtin that stores nothing returns real 0.
    ScriptValue result = RealValue(0.0);
    {
        // The braces end the trace entry, the name and the profile marker as soon as the builtin
        // is done, before the arguments are released. The push and pop of the context have to stay
        // paired inside them.
        StackTraceFrame trace(name);
        trace.line = -1;
        const BuiltinNameScope named(name);
        ContextStack_Push(nullptr);
        ProfileScope marker(PROFILE_BUILTIN, uint32_t(index));
        implementation(&result, VM_Instance(frame->self), VM_Instance(frame->other), argc,
                       reinterpret_cast<ScriptValue*>(args));
        ContextStack_Pop();
    }
    // The builtin may have run other code in between, so the current frame is set again before the
    // VM goes on.
    g_VMCurrentFrame = frame;
    Scratch_Reset();
    if (JS_Unwinding()) {
        // The arguments go with the throw; no result takes their place.
        ScriptValue_Release(&result);
        for (int32_t i = 0; i < argc; i++) ReleaseItem(args + 16 * i, VM_VARIABLE);
        return end;
    }
    return ReplaceArguments(args, argc, end, result);
}

// An extension function: its result, real 0 when it makes no call, takes the arguments' place.
uint8_t* CallExtension(int32_t id, int32_t argc, uint8_t* sp, VMExecFrame* frame)
{
    uint8_t* end = sp + 16 * argc;
    uint8_t* args = AlignArguments(sp, argc);
    ScriptValue result = RealValue(0.0);
    // The arguments are lent for the call; ReplaceArguments releases them afterwards.
    Extension_CallFunction(id, argc, reinterpret_cast<ScriptValue*>(args), &result);
    g_VMCurrentFrame = frame;
    return ReplaceArguments(args, argc, end, result);
}

uint8_t* CallScriptIndex(int32_t index, int32_t argc, uint8_t* sp, VMExecFrame* frame)
{
    return VM_CallScript(Script_GetByIndex(index), argc, sp, frame, nullptr, nullptr);
}

uint8_t* ScriptExecute(int32_t argc, uint8_t* sp, VMExecFrame* frame)
{
    if (argc < 1) {
        VM_Error(frame, "script_execute needs a script");
        return sp;
    }
    ScriptValue first = Load<ScriptValue>(sp);
    int32_t index = int32_t(ScriptValue_ToInt64(&first));
    // The script number is popped here by hand, since the call below covers only what follows it.
    // For script_execute(12, a, b) argc is 3, and script 12 gets two arguments starting at sp +
    // 16.
    ScriptValue_Release(&first);
    return CallScriptIndex(index, argc - 1, sp + 16, frame);
}

// The callee is on top of the stack, the this value 16 bytes further on, and the arguments start
// at sp + 32, the first at the lowest address. Both a script and a native method are called from
// here, after bound arguments have been added.
uint8_t* CallValue(uint32_t word, uint8_t* sp, VMExecFrame* frame)
{
    int32_t argc = int32_t(word & 0xFFFF);
    ScriptValue callee = Load<ScriptValue>(sp);
    ScriptValue thisValue = Load<ScriptValue>(sp + 16);
    uint8_t* args = sp + 32;
    uint8_t* end = args + 16 * argc;
    uint32_t calleeKind = ScriptValue_Kind(&callee);
    if (calleeKind == VALUE_UNSET) {
        JS_ThrowReferenceError("Invalid callv target");
        return sp;
    }
    auto* method = calleeKind == VALUE_OBJECT && callee.obj && callee.obj->m_kind == OBJECT_KIND_SCRIPTREF
                       ? static_cast<CScriptRef*>(callee.obj)
                       : nullptr;
    if (!method) {
        // With this setting on, calling something that is no method gives undefined instead of a
        // TypeError.
        if (!g_VMBadRefsIgnore) {
            JS_ThrowTypeError("Invalid callv target #2");
            return sp;
        }
        // Nothing is called; the call's items still give way to one result.
        ReleaseItem(sp, VM_VARIABLE);
        ReleaseItem(sp + 16, VM_VARIABLE);
        return ReplaceArguments(args, argc, end, NewValue(VALUE_UNDEFINED));
    }

    ZBObjectBase* self = nullptr;
    uint32_t thisKind = ScriptValue_Kind(&thisValue);
    // The self is chosen in this order: the this value bound to the method, then the one given by
    // the call, and last that value converted to an object.
    if (ScriptValue_Kind(&method->m_boundThis) == VALUE_OBJECT && method->m_boundThis.obj) {
        self = method->m_boundThis.obj;
    } else if (thisKind == VALUE_OBJECT || thisKind == VALUE_PTR) {
        self = static_cast<ZBObjectBase*>(thisValue.ptr);
    } else {
        ScriptValue converted;
        if (F_JS_ToObject(&converted, &thisValue) != 0) {
            VM_Error(frame, "could not convert rvalue of kind=%d to object", int(thisKind));
            return sp;
        }
        self = converted.obj;
    }
    // Bound arguments come first: above the call's own.
    ZBObjectBase* bound = JS_BoundArguments(method);
    const uint32_t boundCount = bound ? bound->m_slotCount : 0;
    // The check counts bound arguments too: a builtin that declares 3 fits a call with 1 argument
    // and 2 bound ones. It stands before the stack is changed, so an error leaves the call's items
    // as they were.
    if (method->m_native && method->m_builtin >= 0) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t declared = 0;
        Function_GetByIndex(method->m_builtin, &name, &implementation, &declared);
        if (!BuiltinArgumentsFit(name, declared, int32_t(argc + boundCount), frame)) return sp;
    }
    ReleaseItem(sp + 16, VM_VARIABLE);
    // The slots of the callee and the this value are given up, and later pushes overwrite them.
    // The callee lives on in its local copy, which is released after the last use of method.
    sp = args;
    if (boundCount && !VM_GrowStack(&sp, frame, 16 * boundCount)) return sp;
    end = sp + 16 * argc; // the page may have moved
    // Pushed from last to first, so the first bound argument ends at the lowest address: bound a,
    // b and a call with c give a, b, c. Each slot is copied because the callee's side releases its
    // arguments; an unset slot goes as undefined.
    for (uint32_t i = boundCount; i-- > 0;) {
        ScriptValue copy = NewValue(VALUE_UNDEFINED);
        if (ScriptValue_Kind(&bound->m_slots[i]) != VALUE_UNSET) Op_CopyValue(&copy, &bound->m_slots[i]);
        sp = vm::Push(sp, copy);
        argc++;
    }
    CScript* script = method->m_script;
    if (!script && !method->m_native) {
        JS_ThrowTypeError("Invalid callv target #1");
        return sp;
    }
    auto* asSelf = reinterpret_cast<CInstance*>(self);
    if (!script) {
        uint8_t* at = AlignArguments(sp, argc);
        ScriptValue result = RealValue(0.0);
        ContextStack_Push(nullptr);
        // A builtin's self is an instance or none; the object runtime's natives take any object.
        method->m_native(&result, method->m_builtin >= 0 ? VM_Instance(asSelf) : asSelf, VM_Instance(frame->other),
                         argc, reinterpret_cast<ScriptValue*>(at));
        ContextStack_Pop();
        g_VMCurrentFrame = frame;
        if (JS_Unwinding()) {
            ScriptValue_Release(&result);
            return at;
        }
        // The native has returned, so method is no longer needed and the callee can go.
        ReleaseItem(reinterpret_cast<uint8_t*>(&callee), VM_VARIABLE);
        return ReplaceArguments(at, argc, end, result);
    }

    // A script method: padded with undefined to its declared parameter count.
    const int32_t passed = argc;
    const int32_t declared = JS_DeclaredLength(method);
    if (declared > argc) {
        int32_t pad = declared - argc;
        if (!VM_GrowStack(&sp, frame, 16 * uint32_t(pad))) return sp;
        end = sp + 16 * argc;
        // The padding belongs after the last argument, at the deep end, so the arguments move down
        // first. With 1 passed and 3 declared, the one item moves down 32 bytes and places 1 and 2
        // become undefined.
        std::memmove(sp - 16 * pad, sp, 16 * size_t(argc));
        sp -= 16 * pad;
        for (int32_t i = argc; i < declared; i++) Put(sp + 16 * i, NewValue(VALUE_UNDEFINED));
        argc = declared;
    }
    CCode* code = script->GetCode();
    // Bit 1 asks for an arguments object and bit 4 rules out making locals here. A script without
    // code counts as having no flags.
    uint32_t flags = code ? code->m_codeFlags : 0;
    ZBObjectBase* locals = nullptr;
    const ScriptValue& scope = method->m_capturedScope;
    const bool scoped = ScriptValue_Kind(&scope) == VALUE_OBJECT && scope.obj;
    // With no scope to link and no arguments object to hold, the locals come as for a
    // call by index: only when the script first uses them.
    if (!(flags & 4) && (scoped || (flags & 1))) {
        locals = VM_AllocLocals(code ? code->m_localsCount : 0);
        if (scoped) {
            locals->m_scopeLink = scope.obj;
            // The collector has to be told of the new reference from the locals to the scope.
            GC_WriteBarrier(locals, scope.obj);
        }
    }
    ScriptValue arguments = NewValue(VALUE_UNDEFINED);
    if (flags & 1) {
        // It counts what came. The items lie on the stack as pushed, not on 8 bytes.
        std::vector<ScriptValue> items(static_cast<size_t>(passed));
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (passed > 0) std::memcpy(items.data(), sp, 16 * size_t(passed));
        JS_CreateArgumentsObject(&arguments, method, passed, items.data(), false);
    }
    ReleaseItem(reinterpret_cast<uint8_t*>(&callee), VM_VARIABLE);
    sp = VM_CallScript(script, argc, sp, frame, locals, (flags & 1) ? arguments.obj : nullptr,
                       locals && !(flags & 2));
    // Set after VM_CallScript, which therefore still finds the caller's self in the frame.
    frame->self = asSelf;
    return sp;
}

// ---- with records ----

struct WithRecord {
    WithIterator iterator;
    uint32_t distance; // of its stack item
};
} // namespace

// The open with blocks of one frame, innermost last. The first pushenv creates it and
// VM_FreeWithRecords deletes it.
struct VMWithRecords {
    std::vector<WithRecord> open;
};

namespace {
void EndRecord(WithRecord& record, CInstance** self, CInstance** other)
{
    WithIterator_End(&record.iterator, self, other);
}

// The innermost open record, checked against the item at sp; null after the error.
WithRecord* RecordAt(uint8_t* sp, VMExecFrame* frame)
{
    // The item holds the record's index and the check word. The index has to name the last open
    // record, and the item has to lie where pushenv put it, so blocks can close only from the
    // inside out.
    uint32_t index = Load<uint32_t>(sp), check = Load<uint32_t>(sp + 4);
    VMWithRecords* records = frame->withRecords;
    if (check != kWithCheck || !records || index + 1 != records->open.size() ||
        records->open[index].distance != VM_Distance(frame, sp)) {
        VM_Error(frame, "popenv finds no with-block of its own");
        return nullptr;
    }
    return &records->open[index];
}

// Counts a branch; false when the branch limit stopped the code.
bool CountBranch(VMExecFrame* frame)
{
    // Messages are pumped, and the limit tested, at every 4096th count only. A limit of 10000
    // therefore stops the code at 12288, and a limit of 0 means none.
    if ((++g_VMBranchCount & 4095) != 0) return true;
    Runner_PumpMessages();
    if (!g_VMBranchLimit || g_VMBranchCount <= g_VMBranchLimit) return true;
    VM_Error(frame, "Branch limit reached");
    return false;
}

// The distance is in 4-byte words and counts from currentOffset: 3 words lead 12 bytes beyond it.
void Jump(VMExecFrame* frame, uint32_t word) { VM_JumpTo(frame, frame->currentOffset + 4 * VM_BranchWords(word)); }
} // namespace

void VM_DropWithRecords(VMExecFrame* frame, const uint8_t* sp)
{
    VMWithRecords* records = frame->withRecords;
    if (!records) return;
    const uint32_t live = VM_Distance(frame, sp);
    // Distances grow as the stack fills, so a larger one than that of sp belongs to an item
    // already popped. With records at 40 and 64 and sp at 40, the one at 64 ends and the one at 40
    // stays.
    while (!records->open.empty() && records->open.back().distance > live) {
        // The restored self and other go into throwaway variables, so the frame's own pair is left
        // alone.
        CInstance *self = nullptr, *other = nullptr;
        EndRecord(records->open.back(), &self, &other);
        records->open.pop_back();
    }
}

void VM_FreeWithRecords(VMExecFrame* frame)
{
    if (!frame->withRecords) return;
    // The end of the page stands for an empty stack, so the records still open are ended before
    // the list is deleted.
    VM_DropWithRecords(frame, frame->stackPage + frame->stackSize);
    delete frame->withRecords;
    // Cleared so that a second call does nothing and a later pushenv can start a new list.
    frame->withRecords = nullptr;
}

// ---- handlers ----

uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    const int32_t argc = int32_t(word & 0xFFFF);
    const uint32_t type = VM_Type1(word);
    // A variable type means that the callee itself is on the stack; the other form needs an int32
    // index in the operand.
    if (type == VM_VARIABLE) return CallValue(word, sp, frame);
    if (type != VM_INT32 || !(VM_Opcode(word) & VM_OPERAND_BIT)) {
        VM_Error(frame, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t index = Load<int32_t>(operand);
    if (index >= 0 && index < FUNCTION_SCRIPT_BASE) return CallBuiltin(index, argc, sp, frame);
    // The index picks the road: builtins below FUNCTION_SCRIPT_BASE, extensions from
    // FUNCTION_EXTENSION_BASE, scripts otherwise. script_execute has a number of its own, so it is
    // tested before the ranges that could take it in. The bases are subtracted to give indices
    // from 0.
    if (index == FUNCTION_SCRIPT_EXECUTE) return ScriptExecute(argc, sp, frame);
    if (index >= FUNCTION_EXTENSION_BASE) return CallExtension(index - FUNCTION_EXTENSION_BASE, argc, sp, frame);
    return CallScriptIndex(index - FUNCTION_SCRIPT_BASE, argc, sp, frame);
}

// No type or range is checked here: VM_ChooseHandler picks this handler only for an int32 operand
// within the builtin range.
uint8_t* CallBuiltinHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return CallBuiltin(Load<int32_t>(operand), int32_t(word & 0xFFFF), sp, frame);
}

// As with the builtin handler, VM_ChooseHandler has already sorted out script_execute and
// extension indices.
uint8_t* CallScriptHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    return CallScriptIndex(Load<int32_t>(operand) - FUNCTION_SCRIPT_BASE, int32_t(word & 0xFFFF), sp, frame);
}

uint8_t* DoRet(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    uint32_t type = VM_Type1(word);
    ScriptValue value = NewValue(VALUE_UNDEFINED);
    // An immediate type stands for a return without a value: nothing is popped, and undefined is
    // returned.
    if (type != VM_IMMEDIATE) {
        // The item becomes a whole value; a string item's reference moves into it.
        VM_ReadTypedValue(&value, type, sp);
        sp += VM_ItemSize(type);
    }
    // At the outermost level there is no caller to go back to. Moving pc to the end of the code
    // stops it, and the returned flag marks the value left on the stack; DoExit does not set it.
    if (frame->callDepth == 0) {
        frame->returned = true;
        frame->pc = frame->codeSize;
        return vm::Push(sp, value);
    }
    // The value is held in a local while VM_Return gives back the caller's stack, and is then
    // pushed there as the call's result.
    uint8_t* above = VM_Return(sp, frame);
    return vm::Push(above, value);
}

uint8_t* DoExit(uint32_t, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (frame->callDepth == 0) {
        frame->pc = frame->codeSize;
        return sp;
    }
    // The calling code expects one item from its call, so leaving a script without a value gives
    // real 0. The outermost exit above pushes nothing.
    return vm::Push(VM_Return(sp, frame), RealValue(0.0));
}

uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (CountBranch(frame)) Jump(frame, word);
    return sp;
}

uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    // CountBranch comes first, so a branch that is not taken counts as well. Once the limit stops
    // the code there is no jump.
    if (CountBranch(frame) && Load<int32_t>(sp) != 0) Jump(frame, word);
    // The int32 condition is popped whichever way the branch goes.
    return sp + 4;
}

uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    if (CountBranch(frame) && Load<int32_t>(sp) == 0) Jump(frame, word);
    return sp + 4;
}

uint8_t* DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    WithRecord record{};
    int32_t count;
    // This bit means that a whole object value is on the stack, for a block that runs once;
    // otherwise the target is an int32.
    if (word & 0x800000) {
        ScriptValue target = Load<ScriptValue>(sp);
        if (ScriptValue_Kind(&target) != VALUE_OBJECT) {
            VM_Error(frame, "FOo");
            return sp;
        }
        // The object's reference stays with the collector: objects are not counted.
        sp += 16;
        // The frame's self and other have to be saved before the two lines below overwrite them,
        // and other has to take the old self before self changes.
        record.iterator = {frame->self, frame->other, nullptr, nullptr};
        frame->other = frame->self;
        frame->self = reinterpret_cast<CInstance*>(target.obj);
        count = 1;
    } else {
        int32_t target = Load<int32_t>(sp);
        sp += 4;
        if (target == VM_KIND_GLOBAL) {
            VM_Error(frame, "Cannot use global in with statement");
            // Adding back the 4 bytes leaves the stack as it was found, with the target still on
            // it.
            return sp - 4;
        }
        if (target == VM_KIND_LOCAL) {
            VM_Error(frame, "Cannot use local in with statement");
            return sp - 4;
        }
        if (target == VM_KIND_BUILTIN_OR_SELF) target = VM_KIND_SELF;
        count = WithIterator_Begin(&record.iterator, &frame->self, &frame->other, target);
        // A negative count is handled like an empty one: the block is opened and skipped.
        if (count < 0) count = 0;
    }
    if (!frame->withRecords) frame->withRecords = new VMWithRecords;
    sp -= VM_WITH_ITEM_SIZE;
    // Measured after sp has moved, because RecordAt compares it with the address of the item
    // itself.
    record.distance = VM_Distance(frame, sp);
    // The size before the push is the new record's index: 0 for the first block. RecordAt relies
    // on this when it expects index + 1 to equal the size.
    Put(sp, uint32_t(frame->withRecords->open.size()));
    Put(sp + 4, kWithCheck);
    frame->withRecords->open.push_back(record);
    // Even a block with no instance has its item and record by now, since the popenv it jumps to
    // needs both.
    if (count == 0) Jump(frame, word); // the popenv there ends it
    return sp;
}

uint8_t* DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    WithRecord* record = RecordAt(sp, frame);
    if (!record) return sp;
    // This form leaves the block early: it asks for no further instance and goes straight to the
    // clean-up.
    bool leaving = ((word >> 16) & 0xFF) == 0xF0;
    // With another instance, self moves on to it and the code jumps back. The item stays on the
    // stack for the next popenv.
    if (!leaving && WithIterator_Next(&record->iterator, &frame->self)) {
        Jump(frame, word);
        return sp;
    }
    // The record is a pointer into the vector, so it has to be ended before pop_back removes it.
    EndRecord(*record, &frame->self, &frame->other);
    frame->withRecords->open.pop_back();
    return sp + VM_WITH_ITEM_SIZE;
}

uint8_t* ConvIntToRealHandler(uint32_t, uint8_t* sp, const uint8_t*, VMExecFrame*)
{
    int32_t value = Load<int32_t>(sp);
    // The 4-byte integer gives way to a 16-byte value, so sp ends 12 bytes lower.
    return vm::Push(sp + 4, RealValue(value));
}

uint8_t* PopLocalHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame)
{
    uint32_t reference = Load<uint32_t>(operand);
    ScriptValue value = Load<ScriptValue>(sp);
    // Indexed stores, kinds from the stack and unset values take the general road.
    if ((reference & (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_KIND_IS_ID)) != (VM_REF_NO_INDEX | VM_REF_KIND_INLINE) ||
        (g_GCEnabled && ScriptValue_Kind(&value) == VALUE_UNSET))
        return Pop(word, sp, operand, frame);
    if (reference & VM_REF_CLEAR_DELETABLE) value.flags &= ~2u;
    // Without locals nothing is stored, but the value is still released and popped below.
    if (ZBObjectBase* locals = VM_FrameLocals(frame)) {
        ContextStack_Push(locals);
        // The id in the reference counts from VARIABLE_SLOT_BASE, which is taken off to give the
        // slot. The locals are on the context stack during the store.
        ScriptValue_SetIndexed(locals->GetVariableSlot(int32_t(reference & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE),
                               &value, ARRAY_NO_INDEX);
        ContextStack_Pop();
    }
    ScriptValue_Release(&value);
    return sp + 16;
}

uint8_t* VM_RefusedHandler(uint32_t, uint8_t* sp, const uint8_t*, VMExecFrame* frame)
{
    VM_Error(frame, "Bytecode refused: an instruction no path reaches was run");
    return sp;
}

// The choice rests on the instruction word and its operand alone, not on the stack, so it holds
// each time the instruction runs. Shapes without a special handler get the general one for their
// slot.
VMHandler VM_ChooseHandler(uint32_t word, const uint8_t* operand)
{
    const uint32_t opcode = VM_Opcode(word), slot = opcode & 0x1F;
    const bool hasOperand = (opcode & VM_OPERAND_BIT) != 0;
    if (slot == 5 && hasOperand && VM_Type1(word) == VM_VARIABLE && VM_Type2(word) == VM_VARIABLE &&
        VM_Immediate(word) == VM_KIND_LOCAL)
        return PopLocalHandler;
    // The mode bits have to be clear, as the special handler only turns an int32 into a real and
    // knows nothing of the object runtime's conversions.
    if (slot == 7 && (word & 0xF00) == 0 && ((word >> 16) & 0xFF) == 0x52) return ConvIntToRealHandler;
    if (slot == 25 && VM_Type1(word) == VM_INT32 && hasOperand) {
        int32_t index = Load<int32_t>(operand);
        if (index >= 0 && index < FUNCTION_SCRIPT_BASE) return CallBuiltinHandler;
        // script_execute and extension calls are left to the general handler. The split has to
        // match the one in DoCall, or the same index would be called in two different ways.
        if (index != FUNCTION_SCRIPT_EXECUTE && index < FUNCTION_EXTENSION_BASE) return CallScriptHandler;
    }
    return g_VMHandlers[slot];
}
