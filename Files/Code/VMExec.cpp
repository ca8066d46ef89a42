// The bytecode executor: entries from native code with their stack page and locals,
// the fast and debug loops, script calls and returns on the VM stack, stack growth,
// and the delivery of thrown values to the frame that catches them.
#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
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

#include <bit>
#include <cstddef>
#include <pthread.h>
#include <string>

VMExecFrame* g_VMCurrentFrame = nullptr;
void (*g_VMDebugService)() = nullptr;
bool g_VMListCode = false;
uint64_t g_VMBranchCount = 0;
uint64_t g_VMBranchLimit = 0;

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

void DisposeLocals(ZBObjectBase* locals)
{
    if (g_GCEnabled) GC_ForgetObject(locals);
    GC_DisposeObject(locals, false);
}

// The frame's copies of the running buffer's code and prepared tables.
void SetTables(VMExecFrame* frame, const VMBuffer* buffer)
{
    frame->code = buffer->code;
    frame->codeSize = int32_t(buffer->size);
    frame->handlers = buffer->run->handlers;
    frame->ordinals = buffer->run->ordinals;
    frame->fastOps = buffer->run->fastOps;
    frame->localCache = buffer->run->localCache;
}

// Makes the frame run a prepared buffer from the offset.
void LoadBuffer(VMExecFrame* frame, VMBuffer* buffer, uint32_t start)
{
    frame->buffer = buffer;
    SetTables(frame, buffer);
    frame->currentOrdinal = -1;
    VM_JumpTo(frame, int32_t(start));
}

// Makes the frame run the buffer from the offset; false (reported) for refused code.
bool EnterBuffer(VMExecFrame* frame, VMBuffer* buffer, uint32_t start)
{
    if (!VMBuffer_Ready(buffer, start)) {
        VM_Error(frame, "The bytecode of %s cannot run: %s", frame->name ? frame->name : "", VMBuffer_Refusal(buffer));
        return false;
    }
    LoadBuffer(frame, buffer, start);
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
    while (Load<VMBuffer*>(frame->callFrame + offsetof(VMCallFrame, buffer))) sp = VM_Return(sp, frame);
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

// A bytecode call of prepared code whose arguments are the argc values at sp (on 8
// bytes): the call record below them, and the frame switched to the callee, which owns
// locals it has not made yet, or runs without (code flag 4).
// The fast executor leaves the frame's program counter and tables to its VM_SYNC.
template <bool kWithTables>
__attribute__((always_inline)) inline uint8_t* EnterCall(uint8_t* sp, VMExecFrame* frame, CCode* code, int32_t argc,
                                                         uint64_t padding, int32_t returnPc)
{
    // Field by field into the page: a record built aside and copied whole would be read
    // back across the stores that built it.
    uint8_t* at = sp - VM_CALL_FRAME_SIZE;
#define VM_PUT_CALL(field, value) Put<decltype(VMCallFrame::field)>(at + offsetof(VMCallFrame, field), value)
    VM_PUT_CALL(returnPc, uint64_t(returnPc));
    VM_PUT_CALL(callWord, frame->callWord);
    VM_PUT_CALL(argumentCount, uint64_t(g_VMArgumentCount));
    VM_PUT_CALL(callerFrame, VM_Distance(frame, frame->callFrame));
    VM_PUT_CALL(self, frame->self);
    VM_PUT_CALL(other, frame->other);
    VM_PUT_CALL(buffer, frame->buffer);
    VM_PUT_CALL(lineInfo, frame->lineInfo);
    VM_PUT_CALL(source, frame->source);
    VM_PUT_CALL(name, frame->name);
    VM_PUT_CALL(tryRecord, nullptr);
    VM_PUT_CALL(localsBorrowed, frame->localsBorrowed);
    VM_PUT_CALL(locals, frame->locals);
    VM_PUT_CALL(padding, padding);
    VM_PUT_CALL(arguments,
                g_VMArguments ? int64_t(VM_Distance(frame, reinterpret_cast<uint8_t*>(g_VMArguments))) : -1);
#undef VM_PUT_CALL

    frame->callFrame = at;
    frame->callWord = 0;
    frame->lineInfo = code->m_lineInfo;
    frame->source = code->m_sourceForLines;
    frame->name = code->m_name;
    if (kWithTables) LoadBuffer(frame, code->m_code, code->m_startOffset);
    else frame->buffer = code->m_code;
    g_VMArguments = reinterpret_cast<ScriptValue*>(sp);
    g_VMArgumentCount = argc;

    frame->locals = nullptr;
    frame->localsBorrowed = (code->m_codeFlags & 4) ? 1 : 0;
    frame->callDepth++;
    return at;
}

// Undoes the innermost call (not the bottom record): the caller's state back from the
// record, the callee's locals and arguments given back; the position above the arguments.
template <bool kWithTables> __attribute__((always_inline)) inline uint8_t* LeaveCall(VMExecFrame* frame)
{
    // Field by field, as VM_CallScript wrote them.
    const uint8_t* record = frame->callFrame;
#define VM_GET_CALL(field) Load<decltype(VMCallFrame::field)>(record + offsetof(VMCallFrame, field))
    uint8_t* arguments = frame->callFrame + VM_CALL_FRAME_SIZE;
    VMBuffer* buffer = VM_GET_CALL(buffer);

    const int32_t argc = g_VMArgumentCount;
    if (!frame->localsBorrowed && frame->locals) DisposeLocals(frame->locals);
    frame->self = VM_GET_CALL(self);
    frame->other = VM_GET_CALL(other);
    frame->lineInfo = VM_GET_CALL(lineInfo);
    frame->source = VM_GET_CALL(source);
    frame->name = VM_GET_CALL(name);
    frame->callWord = uint32_t(VM_GET_CALL(callWord));
    frame->locals = VM_GET_CALL(locals);
    frame->localsBorrowed = uint32_t(VM_GET_CALL(localsBorrowed));
    frame->buffer = buffer;
    if (kWithTables) {
        SetTables(frame, buffer);
        VM_JumpTo(frame, int32_t(VM_GET_CALL(returnPc)));
        frame->currentOrdinal = frame->nextOrdinal - 1; // the call
    }
    const int64_t callerArguments = VM_GET_CALL(arguments);
    const int32_t callerCount = int32_t(VM_GET_CALL(argumentCount));
    const uint64_t padding = VM_GET_CALL(padding);
    frame->callFrame = VM_AtDistance(frame, uint32_t(VM_GET_CALL(callerFrame)));
#undef VM_GET_CALL

    // A call's arguments lie on 8 bytes (see VM_CallScript).
    auto* values = reinterpret_cast<ScriptValue*>(arguments);
    for (int32_t i = 0; i < argc; i++) {
        ScriptValue_Release(&values[i]);
        values[i] = NewValue(VALUE_UNDEFINED);
    }
    g_VMArguments =
        callerArguments < 0 ? nullptr : reinterpret_cast<ScriptValue*>(VM_AtDistance(frame, uint32_t(callerArguments)));
    g_VMArgumentCount = callerCount;
    uint8_t* above = arguments + 16 * argc + padding;
    return above;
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

// A value item whole, in one 16-byte load or store: an item written in one store is read
// straight back, where a read spanning two smaller stores would stall until they land.
using ItemBits = uint64_t __attribute__((vector_size(16)));
inline ItemBits LoadItem(const void* at)
{
    ItemBits item;
    std::memcpy(&item, at, sizeof item);
    return item;
}
inline void StoreItem(void* at, ItemBits item) { std::memcpy(at, &item, sizeof item); }
inline uint32_t ItemKind(const ItemBits& item) { return uint32_t(item[1] >> 32); }
inline ItemBits RealItemBits(double real, uint64_t tag) { return ItemBits{std::bit_cast<uint64_t>(real), tag}; }
constexpr uint64_t kRealTag = uint64_t(VALUE_REAL) << 32;

// Copies an inline-kind item; a string takes one more reference.
inline void CopyItem(void* to, const void* from)
{
    const ItemBits item = LoadItem(from);
    StoreItem(to, item);
    if (ItemKind(item) == VALUE_STRING) {
        ScriptValue copy = Load<ScriptValue>(static_cast<const uint8_t*>(from));
        ScriptValue_CopyReference(&copy, &copy);
    }
}

// Every 4,096th branch pumps, and a limit stops: the branch handlers do those.
inline bool InlineBranch() { return !g_VMBranchLimit && ((g_VMBranchCount + 1) & 4095) != 0; }

// The fast executor: the common instructions inline on a local program counter, each
// going straight to the next one's code; the rest by the prepared handlers, which see the
// frame as the debug executor keeps it.
__attribute__((noinline)) uint8_t* ExecuteFast(VMExecFrame* frame, uint8_t* sp)
{
    // By VMFastOp.
    static const void* const kTargets[] = {
        &&slow, &&push8, &&push4, &&pushImmediate, &&pushLocal, &&popLocal, &&convIntToValue, &&convRealToValue,
        &&addVV, &&subVV, &&mulVV, &&addDV, &&subDV, &&mulDV, &&setVV, &&setDV,
        &&branch, &&branchTrue, &&branchFalse, &&dupV, &&popzV, &&setVVBranch, &&setDVBranch, &&push8,
        &&realAdd, &&realSub, &&realMul, &&realSetBranch, &&dupPopLocal, &&pushLocalPair,
        &&addVVPopLocal, &&subVVPopLocal, &&mulVVPopLocal,
        &&localsAddPopLocal, &&localsSubPopLocal, &&localsMulPopLocal,
        &&localRealAddPopLocal, &&localRealSubPopLocal, &&localRealMulPopLocal,
        &&localRealAddDupPopLocal, &&localRealSubDupPopLocal, &&localRealMulDupPopLocal,
        &&callScript, &&retV,
        &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument,
        &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument,
        &&pushArgument, &&pushArgument, &&pushArgument, &&pushArgument,
        &&end,
    };
    static_assert(sizeof kTargets / sizeof kTargets[0] == FAST_END + 1);
    const int32_t savedCount = g_VMArgumentCount;
    g_VMCurrentFrame = frame;
    const uint8_t* code;
    const uint8_t* fast;
    const int32_t* ordinals;
    VMLocalCache* cache;
    const uint8_t* at;
    int32_t pc, ordinal;
    int32_t ran; // the instruction that ran last: what an unwinding at the end reads the stack by
    double left, right;
    uint32_t rightSize;
    bool truth;

#define VM_DISPATCH()                                                                                                  \
    do {                                                                                                               \
        at = code + pc;                                                                                                \
        goto* kTargets[fast[ordinal]];                                                                                 \
    } while (0)
#define VM_NEXT(bytes)                                                                                                 \
    do {                                                                                                               \
        ran = ordinal++;                                                                                               \
        pc += (bytes);                                                                                                 \
        VM_DISPATCH();                                                                                                 \
    } while (0)
// Takes the branch instruction `bytes` past the current one and `steps` ordinals on.
#define VM_BRANCH(taken, bytes, steps)                                                                                 \
    do {                                                                                                               \
        g_VMBranchCount++;                                                                                             \
        ran = ordinal + (steps);                                                                                       \
        if (taken) {                                                                                                   \
            pc += (bytes) + 4 * VM_BranchWords(Load<uint32_t>(at + (bytes)));                                          \
            ordinal = ordinals[pc / 4];                                                                                \
        } else {                                                                                                       \
            pc += (bytes) + 4;                                                                                         \
            ordinal += (steps) + 1;                                                                                    \
        }                                                                                                              \
        VM_DISPATCH();                                                                                                 \
    } while (0)
// The slot of the local named by the reference word of the instruction `step` on.
#define VM_LOCAL(step, reference) VM_LocalSlot(frame->locals, &cache[ordinal + (step)], reference)
#define VM_SYNC_TABLES()                                                                                               \
    do {                                                                                                               \
        frame->code = code;                                                                                            \
        frame->codeSize = int32_t(frame->buffer->size);                                                                \
        frame->handlers = frame->buffer->run->handlers;                                                                \
        frame->ordinals = ordinals;                                                                                    \
        frame->fastOps = fast;                                                                                         \
        frame->localCache = cache;                                                                                     \
    } while (0)
// Goes on in the buffer at the offset, as `reload` would after the frame was switched to it.
#define VM_RESUME(buffer, offset, ranBefore)                                                                           \
    do {                                                                                                               \
        const VMRunTables* run = (buffer)->run;                                                                        \
        code = (buffer)->code;                                                                                         \
        fast = run->fastOps;                                                                                           \
        ordinals = run->ordinals;                                                                                      \
        cache = run->localCache;                                                                                       \
        pc = (offset);                                                                                                 \
        ordinal = ordinals[pc / 4];                                                                                    \
        ran = (ranBefore);                                                                                             \
        if (pc >= int32_t((buffer)->size)) goto end;                                                                   \
        VM_DISPATCH();                                                                                                 \
    } while (0)
// Brings the frame up to date for a handler that runs the instruction of `bytes` bytes:
// the inline calls and returns leave its tables behind.
#define VM_SYNC(bytes)                                                                                                 \
    do {                                                                                                               \
        VM_SYNC_TABLES();                                                                                              \
        frame->currentOrdinal = ordinal;                                                                               \
        frame->currentOffset = pc;                                                                                     \
        frame->pc = pc + (bytes);                                                                                      \
        frame->nextOrdinal = ordinal + 1;                                                                              \
    } while (0)
#define VM_ARITHMETIC(label, op, rightBytes)                                                                           \
    label:                                                                                                             \
    if (rightBytes == 16 ? !RealItem(sp, &right) : (right = Load<double>(sp), false)) goto slow;                       \
    if (!RealItem(sp + rightBytes, &left)) goto slow;                                                                  \
    /* The result takes the left operand's place and keeps its flags. */                                               \
    sp += rightBytes;                                                                                                  \
    StoreItem(sp, RealItemBits(left op right, Load<uint64_t>(sp + 8)));                                                \
    VM_NEXT(4);

reload:
    code = frame->code;
    fast = frame->fastOps;
    ordinals = frame->ordinals;
    cache = frame->localCache;
    pc = frame->pc;
    ordinal = frame->nextOrdinal;
    ran = frame->currentOrdinal;
    if (pc >= frame->codeSize) goto end;
    VM_DISPATCH();

push8:
    sp -= 8;
    std::memcpy(sp, at + 4, 8);
    VM_NEXT(12);
push4:
    sp -= 4;
    std::memcpy(sp, at + 4, 4);
    VM_NEXT(8);
pushImmediate: {
    const uint32_t word = Load<uint32_t>(at);
    sp = vm::Push(sp, int32_t(VM_Immediate(word)));
    VM_NEXT(int32_t(VM_InstructionSize(word)));
}
pushLocal: {
    if (!frame->locals) goto slow;
    const ScriptValue* slot = VM_LOCAL(0, Load<uint32_t>(at + 4));
    if (!InlineKind(slot->kind)) goto slow;
    sp -= 16;
    CopyItem(sp, slot);
    VM_NEXT(8);
}
popLocal: {
    if (!frame->locals) goto slow;
    const uint32_t reference = Load<uint32_t>(at + 4);
    ScriptValue* slot = VM_LOCAL(0, reference);
    if (!InlineKind(Load<uint32_t>(sp + 12)) || (!InlineKind(slot->kind) && slot->kind != VALUE_UNSET)) goto slow;
    // The item's reference moves into the slot. It is read after the release, which
    // then need not keep it aside.
    ScriptValue_Release(slot);
    ItemBits value = LoadItem(sp);
    if (reference & VM_REF_CLEAR_DELETABLE) value[1] &= ~uint64_t(2);
    StoreItem(slot, value);
    sp += 16;
    VM_NEXT(8);
}
convIntToValue:
    sp -= 12;
    StoreItem(sp, RealItemBits(Load<int32_t>(sp + 12), kRealTag));
    VM_NEXT(4);
convRealToValue:
    sp -= 8;
    StoreItem(sp, RealItemBits(Load<double>(sp + 8), kRealTag));
    VM_NEXT(4);

#define VM_REAL_ARITHMETIC(label, op)                                                                                  \
    label:                                                                                                             \
    if (!RealItem(sp, &left)) goto push8;                                                                              \
    StoreItem(sp, RealItemBits(left op Load<double>(at + 4), Load<uint64_t>(sp + 8)));                                 \
    ran = ordinal + 1;                                                                                                 \
    ordinal += 2;                                                                                                      \
    pc += 16;                                                                                                          \
    VM_DISPATCH();

    VM_REAL_ARITHMETIC(realAdd, +)
    VM_REAL_ARITHMETIC(realSub, -)
    VM_REAL_ARITHMETIC(realMul, *)

realSetBranch:
    // push.d, set.d.v and the branch: the real is the comparison's right operand.
    if (!RealItem(sp, &left)) goto push8;
    truth = VM_CompareReals(VM_Mode(Load<uint32_t>(at + 12)), left, Load<double>(at + 4));
    sp += 16;
    if (!InlineBranch()) {
        sp = vm::Push(sp, int32_t(truth));
        ran = ordinal + 1;
        ordinal += 2;
        pc += 16;
        VM_DISPATCH();
    }
    VM_BRANCH(truth == (fast[ordinal + 2] == FAST_BT), 16, 2);

pushArgument:
    // A run of argument pushes (a script taking up its arguments) goes on without dispatching.
    do {
        const int32_t n = fast[ordinal] - FAST_PUSH_ARGUMENT;
        if (!g_VMArguments || n >= g_VMArgumentCount || !InlineKind(g_VMArguments[n].kind)) goto slow;
        sp -= 16;
        CopyItem(sp, &g_VMArguments[n]);
        ran = ordinal++;
        pc += 8;
        at = code + pc;
    } while (uint8_t(fast[ordinal] - FAST_PUSH_ARGUMENT) < 16);
    VM_DISPATCH();

pushLocalPair: {
    if (!frame->locals) goto slow;
    const ScriptValue* first = VM_LOCAL(0, Load<uint32_t>(at + 4));
    if (!InlineKind(first->kind)) goto slow;
    sp -= 16;
    CopyItem(sp, first);
    const ScriptValue* second = VM_LOCAL(1, Load<uint32_t>(at + 12));
    if (!InlineKind(second->kind)) VM_NEXT(8); // the second on its own
    sp -= 16;
    CopyItem(sp, second);
    ran = ordinal + 1;
    ordinal += 2;
    pc += 16;
    VM_DISPATCH();
}

#define VM_ARITHMETIC_POP_LOCAL(label, op, plain)                                                                      \
    label : {                                                                                                          \
        if (!frame->locals || !RealItem(sp, &right) || !RealItem(sp + 16, &left)) goto plain;                          \
        const uint32_t reference = Load<uint32_t>(at + 8);                                                             \
        ScriptValue* slot = VM_LOCAL(1, reference);                                                                    \
        if (!InlineKind(slot->kind) && slot->kind != VALUE_UNSET) goto plain;                                          \
        /* The result keeps the left operand's flags, as the pop would take it. */                                     \
        uint64_t tag = Load<uint64_t>(sp + 24);                                                                        \
        if (reference & VM_REF_CLEAR_DELETABLE) tag &= ~uint64_t(2);                                                   \
        ScriptValue_Release(slot);                                                                                     \
        StoreItem(slot, RealItemBits(left op right, tag));                                                             \
        sp += 32;                                                                                                      \
        ran = ordinal + 1;                                                                                             \
        ordinal += 2;                                                                                                  \
        pc += 12;                                                                                                      \
        VM_DISPATCH();                                                                                                 \
    }

    VM_ARITHMETIC_POP_LOCAL(addVVPopLocal, +, addVV)
    VM_ARITHMETIC_POP_LOCAL(subVVPopLocal, -, subVV)
    VM_ARITHMETIC_POP_LOCAL(mulVVPopLocal, *, mulVV)

// Stores a real into a local of an inline kind, or takes the road of the single
// instructions from `plain`.
#define VM_STORE_REAL_LOCAL(step, reference, real, tag, plain)                                                         \
    do {                                                                                                               \
        ScriptValue* slot = VM_LOCAL(step, reference);                                                                 \
        if (!InlineKind(slot->kind) && slot->kind != VALUE_UNSET) goto plain;                                          \
        ScriptValue_Release(slot);                                                                                     \
        StoreItem(slot, RealItemBits(real, (reference) & VM_REF_CLEAR_DELETABLE ? (tag) & ~uint64_t(2) : (tag)));      \
    } while (0)

// push.l.v, push.l.v, arithmetic, pop.v.v to a local: two reals from the slots, the
// result (with the left operand's flags) straight into the third.
#define VM_LOCALS_ARITHMETIC_POP_LOCAL(label, op)                                                                      \
    label : {                                                                                                          \
        if (!frame->locals) goto slow;                                                                                 \
        const ScriptValue* a = VM_LOCAL(0, Load<uint32_t>(at + 4));                                                    \
        const ScriptValue* b = VM_LOCAL(1, Load<uint32_t>(at + 12));                                                   \
        if (a->kind != VALUE_REAL || b->kind != VALUE_REAL) goto pushLocalPair;                                        \
        const double result = a->real op b->real;                                                                      \
        const uint64_t tag = Load<uint64_t>(reinterpret_cast<const uint8_t*>(a) + 8);                                  \
        VM_STORE_REAL_LOCAL(3, Load<uint32_t>(at + 24), result, tag, pushLocalPair);                                   \
        ran = ordinal + 3;                                                                                             \
        ordinal += 4;                                                                                                  \
        pc += 28;                                                                                                      \
        VM_DISPATCH();                                                                                                 \
    }

    VM_LOCALS_ARITHMETIC_POP_LOCAL(localsAddPopLocal, +)
    VM_LOCALS_ARITHMETIC_POP_LOCAL(localsSubPopLocal, -)
    VM_LOCALS_ARITHMETIC_POP_LOCAL(localsMulPopLocal, *)

// push.l.v, push.d, arithmetic, [dup.v 0,] pop.v.v to a local: a real from the slot and
// the constant, the result into the local (and, with the dup, on the stack).
#define VM_LOCAL_REAL_POP_LOCAL(label, op, dup)                                                                        \
    label : {                                                                                                          \
        if (!frame->locals) goto slow;                                                                                 \
        const ScriptValue* x = VM_LOCAL(0, Load<uint32_t>(at + 4));                                                    \
        if (x->kind != VALUE_REAL) goto pushLocal;                                                                     \
        const double result = x->real op Load<double>(at + 12);                                                        \
        const uint64_t tag = Load<uint64_t>(reinterpret_cast<const uint8_t*>(x) + 8);                                  \
        VM_STORE_REAL_LOCAL(dup ? 4 : 3, Load<uint32_t>(at + (dup ? 32 : 28)), result, tag, pushLocal);                \
        if (dup) {                                                                                                     \
            sp -= 16;                                                                                                  \
            StoreItem(sp, RealItemBits(result, tag));                                                                  \
        }                                                                                                              \
        ran = ordinal + (dup ? 4 : 3);                                                                                 \
        ordinal += dup ? 5 : 4;                                                                                        \
        pc += dup ? 36 : 32;                                                                                           \
        VM_DISPATCH();                                                                                                 \
    }

    VM_LOCAL_REAL_POP_LOCAL(localRealAddPopLocal, +, false)
    VM_LOCAL_REAL_POP_LOCAL(localRealSubPopLocal, -, false)
    VM_LOCAL_REAL_POP_LOCAL(localRealMulPopLocal, *, false)
    VM_LOCAL_REAL_POP_LOCAL(localRealAddDupPopLocal, +, true)
    VM_LOCAL_REAL_POP_LOCAL(localRealSubDupPopLocal, -, true)
    VM_LOCAL_REAL_POP_LOCAL(localRealMulDupPopLocal, *, true)

dupPopLocal: {
    if (!frame->locals) goto dupV;
    const uint32_t reference = Load<uint32_t>(at + 8);
    ScriptValue* slot = VM_LOCAL(1, reference);
    const uint32_t kind = Load<uint32_t>(sp + 12);
    if (!InlineKind(kind) || (!InlineKind(slot->kind) && slot->kind != VALUE_UNSET)) goto dupV;
    if (kind == VALUE_STRING) CopyItem(sp, sp); // the slot's reference
    ScriptValue_Release(slot);
    ItemBits value = LoadItem(sp);
    if (reference & VM_REF_CLEAR_DELETABLE) value[1] &= ~uint64_t(2);
    StoreItem(slot, value);
    ran = ordinal + 1;
    ordinal += 2;
    pc += 12;
    VM_DISPATCH();
}

    VM_ARITHMETIC(addVV, +, 16)
    VM_ARITHMETIC(subVV, -, 16)
    VM_ARITHMETIC(mulVV, *, 16)
    VM_ARITHMETIC(addDV, +, 8)
    VM_ARITHMETIC(subDV, -, 8)
    VM_ARITHMETIC(mulDV, *, 8)

setVV:
setDV:
setVVBranch:
setDVBranch: {
    const uint8_t op = fast[ordinal];
    rightSize = op == FAST_SET_VV || op == FAST_SET_VV_BRANCH ? 16 : 8;
    right = Load<double>(sp);
    if ((rightSize == 16 && !RealItem(sp, &right)) || !RealItem(sp + rightSize, &left)) goto slow;
    truth = VM_CompareReals(VM_Mode(Load<uint32_t>(at)), left, right);
    sp += rightSize + 16;
    // The branch takes the result straight from here.
    if ((op == FAST_SET_VV_BRANCH || op == FAST_SET_DV_BRANCH) && InlineBranch())
        VM_BRANCH(truth == (fast[ordinal + 1] == FAST_BT), 4, 1);
    sp = vm::Push(sp, int32_t(truth));
    VM_NEXT(4);
}

branch:
branchTrue:
branchFalse:
    if (!InlineBranch()) goto slow;
    truth = true;
    if (fast[ordinal] != FAST_B) {
        truth = (Load<int32_t>(sp) != 0) == (fast[ordinal] == FAST_BT);
        sp += 4;
    }
    VM_BRANCH(truth, 0, 0);
dupV:
    if (!InlineKind(Load<uint32_t>(sp + 12))) goto slow;
    CopyItem(sp - 16, sp);
    sp -= 16;
    VM_NEXT(4);
popzV: {
    const uint32_t kind = Load<uint32_t>(sp + 12);
    if (!InlineKind(kind)) goto slow;
    if (kind == VALUE_STRING) ReleaseItem(sp, VM_VARIABLE);
    sp += 16;
    VM_NEXT(4);
}

callScript: {
    // Prepared code with room on the page runs from here; anything else (a missing script,
    // a first run, tracing, a limit, growth, misaligned arguments) by VM_CallScript.
    const int32_t argc = int32_t(Load<uint32_t>(at) & 0xFFFF);
    CScript* script = Script_GetByIndex(Load<int32_t>(at + 4) - FUNCTION_SCRIPT_BASE);
    CCode* entry = script ? script->GetCode() : nullptr;
    const VMBuffer* buffer = entry ? entry->m_code : nullptr;
    if (!buffer || !buffer->run || g_VMTrace || g_VMBranchLimit || (reinterpret_cast<uintptr_t>(sp) & 7) ||
        uint32_t(sp - frame->stackPage) < VM_CALL_FRAME_SIZE + 8 + buffer->run->stackBytes + kHeadroom) {
        VM_SYNC(8);
        sp = VM_CallScript(script, argc, sp, frame, nullptr, nullptr);
        goto handled;
    }
    sp = EnterCall<false>(sp, frame, entry, argc, 0, pc + 8);
    VM_RESUME(buffer, int32_t(entry->m_startOffset), -1);
}
retV: {
    // The value moves from the top of the callee's stack to the top of the caller's;
    // a return with more on the stack, or out of a with-block, goes by the handler.
    if (frame->callDepth <= 0 || sp + 16 != frame->callFrame || frame->withRecords) goto slow;
    const ItemBits value = LoadItem(sp);
    const VMBuffer* caller = Load<VMBuffer*>(frame->callFrame + offsetof(VMCallFrame, buffer));
    const int32_t back = int32_t(Load<uint64_t>(frame->callFrame + offsetof(VMCallFrame, returnPc)));
    frame->callDepth--;
    sp = LeaveCall<false>(frame) - 16;
    StoreItem(sp, value);
    VM_RESUME(caller, back, ordinal - 1); // ran: the call
}

slow: {
    // By the handler, with the frame brought up to date and read back after.
    const uint32_t word = Load<uint32_t>(at);
    VM_SYNC(int32_t(VM_InstructionSize(word)));
    sp = frame->handlers[ordinal](word, sp, at + 4, frame);
}
handled:
    if (JS_ExceptionPending() && !DeliverException(frame, &sp)) return LeaveCalls(frame, sp, savedCount);
    goto reload;

end:
    VM_SYNC_TABLES();
    frame->pc = pc;
    frame->nextOrdinal = ordinal;
    frame->currentOrdinal = ran;
    if (frame->callDepth <= 0) return LeaveCalls(frame, sp, savedCount);
    // A called script that runs off its end returns 0.
    sp = VM_Return(sp, frame);
    sp = vm::Push(sp, RealValue(0.0));
    goto reload;
#undef VM_ARITHMETIC
#undef VM_BRANCH
#undef VM_ARITHMETIC_POP_LOCAL
#undef VM_STORE_REAL_LOCAL
#undef VM_LOCALS_ARITHMETIC_POP_LOCAL
#undef VM_LOCAL_REAL_POP_LOCAL
#undef VM_REAL_ARITHMETIC
#undef VM_NEXT
#undef VM_SYNC
#undef VM_SYNC_TABLES
#undef VM_RESUME
#undef VM_LOCAL
#undef VM_DISPATCH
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
    if (slot == 0 && hasOperand && t1 == VM_DOUBLE) return FAST_PUSH_REAL;
    if (slot == 0 && hasOperand && t1 == VM_INT64) return FAST_PUSH8;
    if (slot == 0 && hasOperand && (t1 == VM_FLOAT || t1 == VM_INT32 || t1 == VM_BOOL)) return FAST_PUSH4;
    if ((slot == 0 && t1 == VM_IMMEDIATE) || slot == 4) return FAST_PUSH_IMMEDIATE;
    if (opcode == OP_PUSHL && VM_OperandSize(t1) == 4) return FAST_PUSH_LOCAL;
    if (opcode == OP_PUSHB && t1 == VM_VARIABLE) {
        const char* name = Variable_BuiltIn_GetName(int32_t(Load<uint32_t>(operand) & VM_REF_ID_MASK));
        for (int32_t n = 0; name && n < 16; n++)
            if (name == "argument" + std::to_string(n)) return uint8_t(FAST_PUSH_ARGUMENT + n);
    }
    if (opcode == OP_POP && t1 == VM_VARIABLE && t2 == VM_VARIABLE && VM_Immediate(word) == VM_KIND_LOCAL &&
        (Load<uint32_t>(operand) & (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_KIND_IS_ID)) ==
            (VM_REF_NO_INDEX | VM_REF_KIND_INLINE))
        return FAST_POP_LOCAL;
    if (opcode == OP_CALL && VM_ChooseHandler(word, operand) == CallScriptHandler) return FAST_CALL_SCRIPT;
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
    if (opcode == OP_RET && t1 == VM_VARIABLE) return FAST_RET_V;
    return FAST_NONE;
}

void VM_FuseFastOps(uint8_t* ops, size_t count)
{
    for (size_t i = 0; i + 1 < count; i++) {
        if (ops[i + 1] != FAST_BT && ops[i + 1] != FAST_BF) continue;
        if (ops[i] == FAST_SET_VV) ops[i] = FAST_SET_VV_BRANCH;
        else if (ops[i] == FAST_SET_DV) ops[i] = FAST_SET_DV_BRANCH;
    }
    for (size_t i = 0; i + 1 < count; i++) {
        const uint8_t next = ops[i + 1];
        if (ops[i] == FAST_DUP_V && next == FAST_POP_LOCAL) ops[i] = FAST_DUP_POP_LOCAL;
        if (ops[i] == FAST_PUSH_LOCAL && next == FAST_PUSH_LOCAL) ops[i] = FAST_PUSH_LOCAL_PAIR;
        if (ops[i] == FAST_ADD_VV && next == FAST_POP_LOCAL) ops[i] = FAST_ADD_VV_POP_LOCAL;
        if (ops[i] == FAST_SUB_VV && next == FAST_POP_LOCAL) ops[i] = FAST_SUB_VV_POP_LOCAL;
        if (ops[i] == FAST_MUL_VV && next == FAST_POP_LOCAL) ops[i] = FAST_MUL_VV_POP_LOCAL;
        if (ops[i] != FAST_PUSH_REAL) continue;
        if (next == FAST_ADD_DV) ops[i] = FAST_REAL_ADD;
        else if (next == FAST_SUB_DV) ops[i] = FAST_REAL_SUB;
        else if (next == FAST_MUL_DV) ops[i] = FAST_REAL_MUL;
        else if (next == FAST_SET_DV_BRANCH) ops[i] = FAST_REAL_SET_BRANCH;
    }
    // Longer runs over the pairs just made: a pair's second instruction keeps its own op.
    auto arithmetic = [](uint8_t op, uint8_t add, uint8_t sub, uint8_t mul) {
        return op == add ? 0 : op == sub ? 1 : op == mul ? 2 : -1;
    };
    for (size_t i = 0; i + 4 < count; i++) {
        int kind = arithmetic(ops[i + 2], FAST_ADD_VV_POP_LOCAL, FAST_SUB_VV_POP_LOCAL, FAST_MUL_VV_POP_LOCAL);
        if (ops[i] == FAST_PUSH_LOCAL_PAIR && kind >= 0) {
            ops[i] = uint8_t(FAST_LOCALS_ADD_POP_LOCAL + kind);
            continue;
        }
        kind = arithmetic(ops[i + 1], FAST_REAL_ADD, FAST_REAL_SUB, FAST_REAL_MUL);
        if (ops[i] != FAST_PUSH_LOCAL || kind < 0) continue;
        if (ops[i + 3] == FAST_POP_LOCAL) ops[i] = uint8_t(FAST_LOCAL_REAL_ADD_POP_LOCAL + kind);
        else if (ops[i + 3] == FAST_DUP_POP_LOCAL) ops[i] = uint8_t(FAST_LOCAL_REAL_ADD_DUP_POP_LOCAL + kind);
    }
    if (count) ops[count - 1] = FAST_END;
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
    const uint32_t needed = 16 + argumentBytes + VM_CALL_FRAME_SIZE + code->m_code->run->stackBytes + kHeadroom;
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

ScriptValue* VM_FillLocalCache(ZBObjectBase* locals, VMLocalCache* entry, uint32_t reference)
{
    ScriptValue* slot = locals->GetVariableSlot(int32_t(reference & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE);
    *entry = {locals->m_slotStamp, slot};
    return slot;
}

ZBObjectBase* VM_MakeLocals(VMExecFrame* frame)
{
    frame->locals = VM_AllocLocals(frame->buffer->localsCount);
    return frame->locals;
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
    if (!VMBuffer_Ready(code->m_code, code->m_startOffset)) {
        VM_Error(frame, "The bytecode of %s cannot run: %s", code->m_name ? code->m_name : "",
                 VMBuffer_Refusal(code->m_code));
        return sp;
    }
    if (g_VMBranchLimit && g_VMBranchCount > g_VMBranchLimit) {
        VM_Error(frame, "Branch limit reached");
        return sp;
    }
    const uint32_t needed = VM_CALL_FRAME_SIZE + 8 + code->m_code->run->stackBytes;
    if (uint32_t(sp - frame->stackPage) < needed + kHeadroom) sp = VM_GrowStack(sp, frame, needed);

    // Values on the stack are read in place as script values: they go on 8 bytes.
    uint64_t padding = 0;
    if (reinterpret_cast<uintptr_t>(sp) & 7) {
        std::memmove(sp - 4, sp, 16 * size_t(argc));
        sp -= 4;
        padding = 4;
    }
    uint8_t* at = EnterCall<true>(sp, frame, code, argc, padding, frame->pc);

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
    }
    return at;
}

uint8_t* VM_Return(uint8_t* sp, VMExecFrame* frame)
{
    frame->callDepth--;
    VM_ReleaseLevel(frame, sp);
    uint8_t* record = frame->callFrame;
    if (!Load<VMBuffer*>(record + offsetof(VMCallFrame, buffer))) return record + VM_CALL_FRAME_SIZE; // the bottom
    uint8_t* above = LeaveCall<true>(frame);
    if (frame->withRecords) VM_DropWithRecords(frame, above);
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
