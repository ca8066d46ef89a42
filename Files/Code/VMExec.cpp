// The bytecode executor: entries from native code with their stack page and locals,
// the fast and debug loops, script calls and returns on the VM stack, stack growth,
// and the delivery of thrown values to the frame that catches them.
#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Run/Run.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/Bucket.h"
#include "Platform/MemoryManager.h"

#include <pthread.h>

VMExecFrame* g_VMCurrentFrame = nullptr;
void (*g_VMDebugService)() = nullptr;
bool g_VMListCode = false;
uint64_t g_VMBranchCount = 0;
uint64_t g_VMBranchLimit = 0;
VMLocalSlot g_VMLocalSlots[64];

namespace {
using namespace vm;

constexpr uint32_t kPageSize = 32768;
constexpr uint32_t kGrowth = 16384;
constexpr uint32_t kHeadroom = 1024;
const char* const kSource = "Files\\Code\\VM_Exec";

// Native recursion through builtins that run code again is bounded before the machine
// stack runs out: by the number of nested entries, and by the stack left.
constexpr int32_t kMaxNestedEntries = 256;
constexpr uintptr_t kNativeStackReserve = 256 * 1024;
int32_t g_nestedEntries = 0;

struct CatchPoint {
    VMExecFrame* frame;
    uint32_t distance;
};
CatchPoint g_catch{};

// The debug executor services the debugger link every 20,001 instructions while the
// game runs, at most every half second.
uint32_t g_debugInstructions = 0;
int64_t g_lastService = 0;
void ServiceDebugger()
{
    if (!g_RunFlag || ++g_debugInstructions <= 20000) return;
    g_debugInstructions = 0;
    int64_t now = Clock_GetMicroseconds();
    if (now - g_lastService <= 500000) return;
    g_lastService = now;
    g_VMDebugService();
}

uintptr_t NativeStackLow()
{
    thread_local uintptr_t low = [] {
        pthread_attr_t attr;
        void* base = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &base, &size);
            pthread_attr_destroy(&attr);
        }
        return reinterpret_cast<uintptr_t>(base);
    }();
    return low;
}

bool NativeStackExhausted()
{
    if (g_nestedEntries >= kMaxNestedEntries) return true;
    uintptr_t low = NativeStackLow();
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return low && here - low < kNativeStackReserve;
}

void StackOverflow(const char* name)
{
    if (!name) name = "";
    if (Error_IsHeadless()) Error_Raise("Stack overflow detected - %s", name);
    else Host::Dialog_MessageBox(name, "Stack overflow...", Host::MB_OK | Host::MB_ICONERROR);
    Runner_Exit(1);
}

VMCallFrame ReadFrame(const uint8_t* at) { return Load<VMCallFrame>(at); }

void DisposeLocals(ZBObjectBase* locals)
{
    if (g_GCEnabled) GC_ForgetObject(locals);
    GC_DisposeObject(locals, false);
}

// Makes the frame run the buffer from the offset; false (reported) for refused code.
bool EnterBuffer(VMExecFrame* frame, VMBuffer* buffer, uint32_t start)
{
    if (!VMBuffer_Prepare(buffer, start)) {
        VM_Error(frame, "The bytecode of %s cannot run: %s", frame->name ? frame->name : "", VMBuffer_Refusal(buffer));
        return false;
    }
    frame->buffer = buffer;
    frame->code = buffer->code;
    frame->codeSize = int32_t(buffer->size);
    frame->handlers = VMBuffer_Handlers(buffer);
    frame->ordinals = VMBuffer_Ordinals(buffer);
    frame->fastOps = VMBuffer_FastOps(buffer);
    frame->currentOrdinal = -1;
    VM_JumpTo(frame, int32_t(start));
    return true;
}

// A thrown value: continues in this frame when it catches, else leaves it.
bool DeliverException(VMExecFrame* frame, uint8_t** sp)
{
    if (g_catch.frame != frame) return false;
    uint8_t* at = VM_AtDistance(frame, g_catch.distance) - 16;
    g_catch = {};
    // What the level stacked above the catching call goes with the throw.
    if (at + 16 <= frame->callFrame) VM_ReleaseLevel(frame, *sp, uint32_t(frame->callFrame - (at + 16)));
    ScriptValue thrown;
    JS_TakeException(&thrown);
    Put(at, thrown);
    *sp = at;
    VM_DropWithRecords(frame, at);
    return true;
}

// Calls that a throw or an error leaves behind still give back their arguments and
// locals: the chain of call frames says which are open.
uint8_t* LeaveCalls(VMExecFrame* frame, uint8_t* sp, int32_t savedCount)
{
    while (ReadFrame(frame->callFrame).buffer) sp = VM_Return(sp, frame);
    frame->callDepth = 0;
    g_VMArgumentCount = savedCount;
    return sp;
}

// The debug executor: every instruction by the opcode table, with the debugger serviced.
uint8_t* ExecuteDebug(VMExecFrame* frame, uint8_t* sp)
{
    const int32_t savedCount = g_VMArgumentCount;
    g_VMCurrentFrame = frame;
    for (;;) {
        while (frame->pc < frame->codeSize) {
            const int32_t ordinal = frame->nextOrdinal++;
            const uint8_t* at = frame->code + frame->pc;
            const uint32_t word = Load<uint32_t>(at);
            frame->currentOffset = frame->pc;
            frame->currentOrdinal = ordinal;
            frame->pc += int32_t(VM_InstructionSize(word));
            VMHandler handler = frame->handlers[ordinal];
            ServiceDebugger();
            // Refused instructions stay refused; the rest run by the opcode table.
            if (handler != VM_RefusedHandler) handler = g_VMHandlers[VM_Opcode(word) & 0x1F];
            sp = handler(word, sp, at + 4, frame);
            if (JS_ExceptionPending() && !DeliverException(frame, &sp)) return LeaveCalls(frame, sp, savedCount);
        }
        if (frame->callDepth <= 0) break;
        // A called script that runs off its end returns 0.
        sp = VM_Return(sp, frame);
        sp = vm::Push(sp, RealValue(0.0));
    }
    return LeaveCalls(frame, sp, savedCount);
}

// Value kinds the inline instructions copy and release themselves: plain bits, or a
// string's count.
constexpr uint32_t kInlineKinds = 1u << VALUE_REAL | 1u << VALUE_STRING | 1u << VALUE_UNDEFINED | 1u << VALUE_INT32 |
                                  1u << VALUE_INT64 | 1u << VALUE_BOOL;
inline bool InlineKind(uint32_t kindWord) { return kindWord < 32 && ((kInlineKinds >> kindWord) & 1); }

// The real of a value item, when it holds an unmarked real.
inline bool RealItem(const uint8_t* item, double* out)
{
    if (Load<uint32_t>(item + 12) != VALUE_REAL) return false;
    *out = Load<double>(item);
    return true;
}

inline double Arithmetic(uint8_t op, double left, double right)
{
    switch (op) {
    case FAST_ADD_VV:
    case FAST_ADD_DV: return left + right;
    case FAST_SUB_VV:
    case FAST_SUB_DV: return left - right;
    default: return left * right;
    }
}

// The fast executor: the common instructions inline on a local program counter, the
// rest by the prepared handlers, which see the frame as the debug executor keeps it.
uint8_t* ExecuteFast(VMExecFrame* frame, uint8_t* sp)
{
    const int32_t savedCount = g_VMArgumentCount;
    g_VMCurrentFrame = frame;
    for (;;) {
        const uint8_t* code = frame->code;
        const uint8_t* fast = frame->fastOps;
        const int32_t* ordinals = frame->ordinals;
        const int32_t size = frame->codeSize;
        int32_t pc = frame->pc;
        int32_t ordinal = frame->nextOrdinal;
        while (pc < size) {
            const uint8_t* at = code + pc;
            const uint32_t word = Load<uint32_t>(at);
            frame->currentOrdinal = ordinal; // what an unwinding at the end reads the stack by
            switch (fast[ordinal]) {
            case FAST_PUSH8:
                sp -= 8;
                std::memcpy(sp, at + 4, 8);
                pc += 12;
                ordinal++;
                continue;
            case FAST_PUSH4:
                sp -= 4;
                std::memcpy(sp, at + 4, 4);
                pc += 8;
                ordinal++;
                continue;
            case FAST_PUSH_IMMEDIATE:
                sp = vm::Push(sp, int32_t(VM_Immediate(word)));
                pc += int32_t(VM_InstructionSize(word));
                ordinal++;
                continue;
            case FAST_PUSH_LOCAL: {
                if (!frame->locals) break;
                const int32_t id = int32_t(Load<uint32_t>(at + 4) & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE;
                const ScriptValue* slot = VM_LocalSlot(frame->locals, id);
                if (!InlineKind(slot->kind)) break;
                sp -= 16;
                ScriptValue copy;
                Op_CopyValue(&copy, slot);
                Put(sp, copy);
                pc += 8;
                ordinal++;
                continue;
            }
            case FAST_POP_LOCAL: {
                if (!frame->locals) break;
                ScriptValue value = Load<ScriptValue>(sp);
                const uint32_t reference = Load<uint32_t>(at + 4);
                ScriptValue* slot =
                    VM_LocalSlot(frame->locals, int32_t(reference & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE);
                if (!InlineKind(value.kind) || (!InlineKind(slot->kind) && slot->kind != VALUE_UNSET)) break;
                if (reference & VM_REF_CLEAR_DELETABLE) value.flags &= ~2u;
                // The item's reference moves into the slot.
                ScriptValue_Release(slot);
                *slot = value;
                sp += 16;
                pc += 8;
                ordinal++;
                continue;
            }
            case FAST_CONV_I_V:
                sp = vm::Push(sp + 4, RealValue(Load<int32_t>(sp)));
                pc += 4;
                ordinal++;
                continue;
            case FAST_CONV_D_V:
                sp = vm::Push(sp + 8, RealValue(Load<double>(sp)));
                pc += 4;
                ordinal++;
                continue;
            case FAST_ADD_VV:
            case FAST_SUB_VV:
            case FAST_MUL_VV: {
                double left, right;
                if (!RealItem(sp, &right) || !RealItem(sp + 16, &left)) break;
                // The result takes the left operand's place and keeps its flags.
                sp += 16;
                Put(sp, Arithmetic(fast[ordinal], left, right));
                pc += 4;
                ordinal++;
                continue;
            }
            case FAST_ADD_DV:
            case FAST_SUB_DV:
            case FAST_MUL_DV: {
                double left;
                if (!RealItem(sp + 8, &left)) break;
                const double right = Load<double>(sp);
                sp += 8;
                Put(sp, Arithmetic(fast[ordinal], left, right));
                pc += 4;
                ordinal++;
                continue;
            }
            case FAST_SET_VV:
            case FAST_SET_DV: {
                double left, right = Load<double>(sp);
                const uint32_t rightSize = fast[ordinal] == FAST_SET_VV ? 16 : 8;
                if ((rightSize == 16 && !RealItem(sp, &right)) || !RealItem(sp + rightSize, &left)) break;
                sp = vm::Push(sp + rightSize + 16, int32_t(VM_CompareReals(VM_Mode(word), left, right)));
                pc += 4;
                ordinal++;
                continue;
            }
            case FAST_B:
            case FAST_BT:
            case FAST_BF: {
                // Every 4,096th branch pumps, and a limit stops: the handler does those.
                if (g_VMBranchLimit || ((g_VMBranchCount + 1) & 4095) == 0) break;
                g_VMBranchCount++;
                bool taken = true;
                if (fast[ordinal] != FAST_B) {
                    taken = (Load<int32_t>(sp) != 0) == (fast[ordinal] == FAST_BT);
                    sp += 4;
                }
                if (taken) {
                    pc += 4 * VM_BranchWords(word);
                    ordinal = ordinals[pc / 4];
                } else {
                    pc += 4;
                    ordinal++;
                }
                continue;
            }
            case FAST_DUP_V: {
                const ScriptValue top = Load<ScriptValue>(sp);
                if (!InlineKind(top.kind)) break;
                ScriptValue copy;
                Op_CopyValue(&copy, &top);
                sp = vm::Push(sp, copy);
                pc += 4;
                ordinal++;
                continue;
            }
            case FAST_POPZ_V: {
                ScriptValue top = Load<ScriptValue>(sp);
                if (!InlineKind(top.kind)) break;
                ScriptValue_Release(&top);
                sp += 16;
                pc += 4;
                ordinal++;
                continue;
            }
            default: break;
            }
            // By the handler, with the frame brought up to date and read back after.
            frame->currentOffset = pc;
            frame->pc = pc + int32_t(VM_InstructionSize(word));
            frame->nextOrdinal = ordinal + 1;
            sp = frame->handlers[ordinal](word, sp, at + 4, frame);
            if (JS_ExceptionPending() && !DeliverException(frame, &sp)) return LeaveCalls(frame, sp, savedCount);
            code = frame->code;
            fast = frame->fastOps;
            ordinals = frame->ordinals;
            pc = frame->pc;
            ordinal = frame->nextOrdinal;
            if (frame->codeSize != size) break; // another buffer: its own bounds
        }
        if (pc < frame->codeSize) continue;
        frame->pc = pc;
        frame->nextOrdinal = ordinal;
        if (frame->callDepth <= 0) break;
        // A called script that runs off its end returns 0.
        sp = VM_Return(sp, frame);
        sp = vm::Push(sp, RealValue(0.0));
    }
    return LeaveCalls(frame, sp, savedCount);
}

// The stack page of an entry: a pooled 32 KB cell, or a larger block when its
// arguments and stack need more.
uint8_t* TakePage(uint32_t size)
{
    if (size == kPageSize) return static_cast<uint8_t*>(g_VMBlockBucket.Alloc(false));
    return static_cast<uint8_t*>(Memory_Alloc(size, kSource, __LINE__, true));
}
void GivePage(uint8_t* page, uint32_t size)
{
    if (size == kPageSize) g_VMBlockBucket.Free(page);
    else Memory_Free(page);
}
} // namespace

uint8_t VM_ChooseFastOp(uint32_t word, const uint8_t* operand)
{
    const uint32_t opcode = VM_Opcode(word), slot = opcode & 0x1F;
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const bool hasOperand = (opcode & VM_OPERAND_BIT) != 0;
    if (slot == 0 && hasOperand && (t1 == VM_DOUBLE || t1 == VM_INT64)) return FAST_PUSH8;
    if (slot == 0 && hasOperand && (t1 == VM_FLOAT || t1 == VM_INT32 || t1 == VM_BOOL)) return FAST_PUSH4;
    if ((slot == 0 && t1 == VM_IMMEDIATE) || slot == 4) return FAST_PUSH_IMMEDIATE;
    if (opcode == OP_PUSHL && VM_OperandSize(t1) == 4) return FAST_PUSH_LOCAL;
    if (opcode == OP_POP && t1 == VM_VARIABLE && t2 == VM_VARIABLE && VM_Immediate(word) == VM_KIND_LOCAL &&
        (Load<uint32_t>(operand) & (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_KIND_IS_ID)) ==
            (VM_REF_NO_INDEX | VM_REF_KIND_INLINE))
        return FAST_POP_LOCAL;
    if (hasOperand) return FAST_NONE;
    const uint32_t types = (word >> 16) & 0xFF;
    const bool plainMode = (word & 0xF00) == 0;
    if (slot == 7 && plainMode && types == 0x52) return FAST_CONV_I_V;
    if (slot == 7 && plainMode && types == 0x50) return FAST_CONV_D_V;
    const bool vv = types == 0x55, dv = types == 0x50 + VM_DOUBLE;
    if (plainMode && (vv || dv)) {
        if (slot == OP_ADD) return vv ? FAST_ADD_VV : FAST_ADD_DV;
        if (slot == OP_SUB) return vv ? FAST_SUB_VV : FAST_SUB_DV;
        if (slot == OP_MUL) return vv ? FAST_MUL_VV : FAST_MUL_DV;
    }
    if (slot == OP_SET && VM_Mode(word) >= 1 && VM_Mode(word) <= 6 && (vv || dv)) return vv ? FAST_SET_VV : FAST_SET_DV;
    if (slot == 22) return FAST_B;
    if (slot == 23) return FAST_BT;
    if (slot == 24) return FAST_BF;
    if (slot == 6 && t1 == VM_VARIABLE && (word & 0xFFFF) == 0) return FAST_DUP_V;
    if (opcode == OP_POPZ && t1 == VM_VARIABLE) return FAST_POPZ_V;
    return FAST_NONE;
}

void VM_SetCatchPoint(VMExecFrame* frame, int32_t pc, uint32_t stackDistance)
{
    g_catch = {frame, stackDistance};
    VM_JumpTo(frame, pc);
}

void VM_ExecScript(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, ZBObjectBase* locals,
                   int32_t argc, const ScriptValue* args, ZBObjectBase* boundObject)
{
    if (!code || !code->m_code) return;
    if (g_VMTrace) DebugConsole->Output("script = %s\n", code->m_name ? code->m_name : "");
    if (NativeStackExhausted()) {
        StackOverflow(code->m_name);
        return;
    }
    if (argc < 0) argc = 0;

    VMExecFrame frame;
    frame.name = code->m_name;
    frame.lineInfo = code->m_lineInfo;
    frame.source = code->m_sourceForLines;
    frame.self = self;
    frame.other = other;
    if (!EnterBuffer(&frame, code->m_code, code->m_startOffset)) return;
    if (g_VMListCode) VM_ListCode(code->m_name, code->m_code, DebugConsole);

    // The arguments lie at the top of the page, 16 bytes short of its end, with the
    // bottom call frame below them and room for everything the code stacks.
    const uint32_t argumentBytes = 16 * uint32_t(argc);
    const uint32_t needed = 16 + argumentBytes + VM_CALL_FRAME_SIZE + VMBuffer_StackBytes(code->m_code) + kHeadroom;
    frame.stackSize = needed <= kPageSize ? kPageSize : (needed + kGrowth - 1) / kGrowth * kGrowth;
    frame.stackPage = TakePage(frame.stackSize);
    uint8_t* end = frame.stackPage + frame.stackSize;
    auto* arguments = reinterpret_cast<ScriptValue*>(end - 16 - argumentBytes);
    for (int32_t i = 0; i < argc; i++) {
        arguments[i] = vm::NewValue(VALUE_UNDEFINED);
        Op_CopyValue(&arguments[i], &args[i]);
    }
    frame.arguments = arguments;
    frame.argumentCount = argc;
    ScriptValue* savedArguments = g_VMArguments;
    const int32_t savedCount = g_VMArgumentCount;
    g_VMArguments = arguments;
    g_VMArgumentCount = argc;

    VMCallFrame bottom{};
    bottom.callerFrame = -1;
    bottom.arguments = -1;
    frame.callFrame = reinterpret_cast<uint8_t*>(arguments) - VM_CALL_FRAME_SIZE;
    Put(frame.callFrame, bottom);
    uint8_t* sp = frame.callFrame;

    if (locals) {
        frame.locals = locals;
        frame.localsBorrowed = 1;
    } else {
        frame.locals = VM_AllocLocals(uint32_t(Variable_LocalSlotCount()));
        frame.localsBorrowed = 0;
    }
    if (g_GCEnabled) {
        ContextStack_Push(frame.locals);
        ScriptValue bound = vm::NewValue(VALUE_OBJECT);
        bound.obj = boundObject;
        bound.flags = 5;
        Op_AssignValue(frame.locals->GetVariableSlot(0), &bound);
        ContextStack_Pop();
    }

    frame.outer = g_VMCurrentFrame;
    if (frame.outer) frame.outer->inner = &frame;
    g_nestedEntries++;
    sp = g_VMDebugService ? ExecuteDebug(&frame, sp) : ExecuteFast(&frame, sp);
    g_nestedEntries--;

    // The value a ret left is the result: it moves out of the page. What else the code
    // left on the stack (a stop by an error, an exit or a ret inside a block) goes.
    if (frame.returned && sp < frame.callFrame) {
        if (result) {
            ScriptValue_Release(result);
            *result = Load<ScriptValue>(sp);
        } else {
            ReleaseItem(sp, VM_VARIABLE);
        }
        sp += 16;
    }
    VM_ReleaseLevel(&frame, sp);
    g_VMCurrentFrame = frame.outer;
    if (frame.outer) frame.outer->inner = nullptr;
    if (g_catch.frame == &frame) g_catch = {};
    if (!frame.outer && JS_ExceptionPending()) {
        // Nothing catches it: it ends here rather than stop the next code at its start.
        ScriptValue thrown;
        JS_TakeException(&thrown);
        DebugConsole->Output("Unhandled exception in %s\n", code->m_name ? code->m_name : "");
    }
    for (int32_t i = 0; i < argc; i++) ScriptValue_Release(&arguments[i]);
    g_VMArguments = savedArguments;
    g_VMArgumentCount = savedCount;
    Scratch_Reset();
    VM_FreeWithRecords(&frame);
    GivePage(frame.stackPage, frame.stackSize);
    if (!frame.localsBorrowed && frame.locals) DisposeLocals(frame.locals);
    frame.locals = nullptr;
}

uint8_t* VM_GrowStack(uint8_t* sp, VMExecFrame* frame, uint32_t needed)
{
    if (uint32_t(sp - frame->stackPage) >= needed + kHeadroom) return sp;
    uint32_t size = frame->stackSize + kGrowth;
    while (size - (frame->stackSize - uint32_t(sp - frame->stackPage)) < needed + kHeadroom) size += kGrowth;
    uint8_t* page = static_cast<uint8_t*>(Memory_Alloc(size, kSource, __LINE__, true));
    std::memcpy(page + size - frame->stackSize, frame->stackPage, frame->stackSize);
    const ptrdiff_t moved = (page + size) - (frame->stackPage + frame->stackSize);
    frame->callFrame += moved;
    auto move = [moved](ScriptValue* p) {
        return reinterpret_cast<ScriptValue*>(reinterpret_cast<uint8_t*>(p) + moved);
    };
    if (g_VMArguments) g_VMArguments = move(g_VMArguments);
    frame->arguments = move(frame->arguments);
    GivePage(frame->stackPage, frame->stackSize);
    frame->stackPage = page;
    frame->stackSize = size;
    return sp + moved;
}

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMExecFrame* frame, ZBObjectBase* locals,
                       ZBObjectBase* boundObject, bool ownsLocals)
{
    if (!script) {
        VM_Error(frame, "call to non-existent script\n");
        return sp;
    }
    CCode* code = script->GetCode();
    if (!code || !code->m_code) {
        // Nothing to run: the call still takes its arguments and gives 0.
        uint8_t* end = sp + 16 * argc;
        for (int32_t i = 0; i < argc; i++) ReleaseItem(sp + 16 * i, VM_VARIABLE);
        if (locals && ownsLocals) DisposeLocals(locals);
        return vm::Push(end, RealValue(0.0));
    }
    if (g_VMTrace) DebugConsole->Output("script call = %s\n", script->m_name ? script->m_name : "");
    if (!VMBuffer_Prepare(code->m_code, code->m_startOffset)) {
        VM_Error(frame, "The bytecode of %s cannot run: %s", code->m_name ? code->m_name : "",
                 VMBuffer_Refusal(code->m_code));
        return sp;
    }
    if (g_VMBranchLimit && g_VMBranchCount > g_VMBranchLimit) {
        VM_Error(frame, "Branch limit reached");
        return sp;
    }
    sp = VM_GrowStack(sp, frame, VM_CALL_FRAME_SIZE + 8 + VMBuffer_StackBytes(code->m_code));

    // Values on the stack are read in place as script values: they go on 8 bytes.
    uint64_t padding = 0;
    if (reinterpret_cast<uintptr_t>(sp) & 7) {
        std::memmove(sp - 4, sp, 16 * size_t(argc));
        sp -= 4;
        padding = 4;
    }
    VMCallFrame call;
    call.returnPc = uint64_t(frame->pc);
    call.callWord = frame->callWord;
    call.argumentCount = uint64_t(g_VMArgumentCount);
    call.callerFrame = VM_Distance(frame, frame->callFrame);
    call.self = frame->self;
    call.other = frame->other;
    call.buffer = frame->buffer;
    call.lineInfo = frame->lineInfo;
    call.source = frame->source;
    call.name = frame->name;
    call.tryRecord = nullptr;
    call.localsBorrowed = frame->localsBorrowed;
    call.locals = frame->locals;
    call.padding = padding;
    call.arguments = g_VMArguments ? int64_t(VM_Distance(frame, reinterpret_cast<uint8_t*>(g_VMArguments))) : -1;
    uint8_t* at = sp - VM_CALL_FRAME_SIZE;
    Put(at, call);

    frame->callFrame = at;
    frame->callWord = 0;
    frame->lineInfo = code->m_lineInfo;
    frame->source = code->m_sourceForLines;
    frame->name = code->m_name;
    EnterBuffer(frame, code->m_code, code->m_startOffset);
    g_VMArguments = reinterpret_cast<ScriptValue*>(sp);
    g_VMArgumentCount = argc;

    if (code->m_codeFlags & 4) {
        if (locals && ownsLocals) DisposeLocals(locals);
        frame->locals = nullptr;
        frame->localsBorrowed = 1;
    } else if (locals) {
        frame->locals = locals;
        frame->localsBorrowed = ownsLocals ? 0 : 1;
        if (g_GCEnabled && !ownsLocals) {
            ContextStack_Push(locals);
            ScriptValue bound = vm::NewValue(VALUE_OBJECT);
            bound.obj = boundObject;
            bound.flags = 5;
            Op_AssignValue(locals->GetVariableSlot(0), &bound);
            ContextStack_Pop();
        }
    } else {
        frame->locals = VM_AllocLocals(code->m_localsCount);
        frame->localsBorrowed = 0;
    }
    frame->callDepth++;
    return at;
}

uint8_t* VM_Return(uint8_t* sp, VMExecFrame* frame)
{
    frame->callDepth--;
    VM_ReleaseLevel(frame, sp);
    const VMCallFrame call = ReadFrame(frame->callFrame);
    uint8_t* arguments = frame->callFrame + VM_CALL_FRAME_SIZE;
    if (!call.buffer) return arguments;

    const int32_t argc = g_VMArgumentCount;
    if (!frame->localsBorrowed && frame->locals) DisposeLocals(frame->locals);
    frame->self = call.self;
    frame->other = call.other;
    frame->lineInfo = call.lineInfo;
    frame->source = call.source;
    frame->name = call.name;
    frame->callWord = uint32_t(call.callWord);
    frame->callFrame = VM_AtDistance(frame, uint32_t(call.callerFrame));
    frame->locals = call.locals;
    frame->localsBorrowed = uint32_t(call.localsBorrowed);
    frame->buffer = call.buffer;
    frame->code = call.buffer->code;
    frame->codeSize = int32_t(call.buffer->size);
    frame->handlers = VMBuffer_Handlers(call.buffer);
    frame->ordinals = VMBuffer_Ordinals(call.buffer);
    frame->fastOps = VMBuffer_FastOps(call.buffer);
    VM_JumpTo(frame, int32_t(call.returnPc));
    frame->currentOrdinal = frame->nextOrdinal - 1; // the call

    for (int32_t i = 0; i < argc; i++) {
        uint8_t* item = arguments + 16 * i;
        ReleaseItem(item, VM_VARIABLE);
        Put(item, NewValue(VALUE_UNDEFINED));
    }
    g_VMArguments = call.arguments < 0 ? nullptr
                                       : reinterpret_cast<ScriptValue*>(VM_AtDistance(frame, uint32_t(call.arguments)));
    g_VMArgumentCount = int32_t(call.argumentCount);
    uint8_t* above = arguments + 16 * argc + call.padding;
    VM_DropWithRecords(frame, above);
    return above;
}

bool VM_DescribeBytecodeFrame(ErrorBytecodeFrame* out)
{
    const VMExecFrame* frame = g_VMCurrentFrame;
    if (!frame) return false;
    *out = ErrorBytecodeFrame();
    out->name = frame->name;
    out->codeName = frame->name;
    const uint8_t* entry = VM_FindLineEntry(frame->lineInfo, frame->currentOffset);
    out->hasCode = frame->buffer != nullptr;
    out->line = VM_LineOfEntry(entry, frame->source, nullptr);
    out->lineText = VM_SourceLineText(entry, frame->source);
    return true;
}
