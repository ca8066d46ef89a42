// The bytecode executor: entries from native code with their stack page and locals,
// the fast and debug loops, script calls and returns on the VM stack, stack growth,
// and the resumption of a thrown value in the frame whose try statement takes it.
#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMFast.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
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

VMExecFrame* g_VMCurrentFrame = nullptr;
bool g_VMListCode = false;
uint64_t g_VMBranchCount = 0;
uint64_t g_VMBranchLimit = 0;

namespace {
using namespace vm;

constexpr uint32_t kPageSize = 32768;
constexpr uint32_t kGrowth = 16384;
constexpr uint32_t kHeadroom = 1024;
// A script that calls itself without end meets these as the runtime's stack overflow: at
// this depth of calls inside one entry, or when the stack pages of all entries would pass
// this size.
constexpr int32_t kMaxCallDepth = 10000;
constexpr uint64_t kMaxStackBytes = 64u << 20;
uint64_t g_stackBytes = 0;
const char* const kSource = "Files\\Code\\VM_Exec";

// Native recursion through builtins that run code again is bounded before the machine
// stack runs out: by the number of nested entries, and by the stack left.
constexpr int32_t kMaxNestedEntries = 256;
constexpr uintptr_t kNativeStackReserve = 256 * 1024;
int32_t g_nestedEntries = 0;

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
    Debug_Service();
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
    if (Error_IsHeadless()) {
        Error_Raise("Stack overflow detected - %s", name);
    } else {
        Host::Dialog_MessageBox(name, "Stack overflow...", Host::MB_OK | Host::MB_ICONERROR);
        Console_Fatal(DebugConsole, "Stack overflow detected - %s\n", name);
    }
    Runner_FatalExit(1);
}

// The overflow of the VM stack ends the program as the native one does; where an exit
// hook keeps it running, the frame stops as after an error.
void VMStackOverflow(VMExecFrame* frame)
{
    StackOverflow(frame->name);
    g_ErrorPending = true;
    frame->pc = frame->codeSize;
    frame->callDepth = 0;
}

// The frame's copies of the running buffer's code and prepared tables.
void SetTables(VMExecFrame* frame, const VMBuffer* buffer)
{
    frame->code = buffer->code;
    frame->codeSize = int32_t(buffer->size);
    frame->handlers = buffer->run->handlers;
    frame->ordinals = buffer->run->ordinals;
    frame->instructions = buffer->run->instructions;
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

// A thrown value on its way: the frame that takes it gives back the call levels above
// the try statement's, cuts the stack to what the statement found and goes on at its
// catch or finally with the value on top. Any other frame leaves (false).
bool ResumeThrown(VMExecFrame* frame, uint8_t** sp)
{
    int32_t depth = 0;
    if (!JS_ResumesInFrame(frame, &depth)) return false;
    while (frame->callDepth > depth) *sp = VM_Return(*sp, frame);
    JSResume resume{};
    ScriptValue thrown;
    const bool taken = JS_TakeHandler(frame, &resume, &thrown);
    if (!taken || resume.buffer != frame->buffer ||
        !VMBuffer_UnwindTo(frame->buffer, frame->currentOrdinal, sp, uint32_t(frame->callFrame - *sp),
                           resume.baseLayout)) {
        if (taken) ScriptValue_Release(&thrown);
        VM_Error(frame, "An exception cannot resume in %s: its stack is not the try statement's",
                 frame->name ? frame->name : "");
        return false;
    }
    VM_DropWithRecords(frame, *sp);
    VM_JumpTo(frame, resume.offset);
    frame->currentOrdinal = frame->nextOrdinal;
    *sp = vm::Push(*sp, thrown);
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
            frame->currentOffset = frame->pc;
            // A breakpoint gives back the word it replaced; the break may run code.
            const uint32_t word = Debug_CheckInstruction(frame, at, Load<uint32_t>(at));
            frame->currentOrdinal = ordinal;
            frame->pc += int32_t(VM_InstructionSize(word));
            VMHandler handler = frame->handlers[ordinal];
            ServiceDebugger();
            // Refused instructions stay refused; the rest run by the opcode table.
            if (handler != VM_RefusedHandler) handler = g_VMHandlers[VM_Opcode(word) & 0x1F];
            sp = handler(word, sp, at + 4, frame);
            if (JS_Unwinding() && !ResumeThrown(frame, &sp)) return LeaveCalls(frame, sp, savedCount);
        }
        if (frame->callDepth <= 0) break;
        // A called script that runs off its end returns 0.
        sp = VM_Return(sp, frame);
        sp = vm::Push(sp, RealValue(0.0));
    }
    return LeaveCalls(frame, sp, savedCount);
}

// The executor's helpers go into its loop whatever the loop's size: the compiler's limits
// would leave some of them calls.
#define VM_INLINE __attribute__((always_inline)) inline

// A value item whole, in one 16-byte load or store: an item written in one store is read
// straight back, where a read spanning two smaller stores would stall until they land.
using ItemBits = uint64_t __attribute__((vector_size(16)));
VM_INLINE ItemBits LoadItem(const void* at)
{
    ItemBits item;
    std::memcpy(&item, at, sizeof item);
    return item;
}
VM_INLINE void StoreItem(void* at, ItemBits item) { std::memcpy(at, &item, sizeof item); }

// A bytecode call of prepared code whose arguments are the argc values at sp (on 8
// bytes): the call record below them, and the frame switched to the callee, which owns
// locals it has not made yet, or runs without (code flag 4).
// The fast executor leaves the frame's program counter and tables to its VM_SYNC.
template <bool kWithTables>
VM_INLINE uint8_t* EnterCall(uint8_t* sp, VMExecFrame* frame, CCode* code, int32_t argc, uint64_t padding,
                             int32_t returnPc)
{
    // Field by field into the page: a record built aside and copied whole would be read
    // back across the stores that built it.
    uint8_t* at = sp - VM_CALL_FRAME_SIZE;
    // Both distances ahead of the stores, which could write over the page's own fields.
    const uint32_t callerFrame = VM_Distance(frame, frame->callFrame);
    const int64_t callerArguments =
        g_VMArguments ? int64_t(VM_Distance(frame, reinterpret_cast<uint8_t*>(g_VMArguments))) : -1;
#define VM_PUT_CALL(field, value) Put<decltype(VMCallFrame::field)>(at + offsetof(VMCallFrame, field), value)
    VM_PUT_CALL(returnPc, uint64_t(returnPc));
    VM_PUT_CALL(callWord, frame->callWord);
    VM_PUT_CALL(argumentCount, uint64_t(g_VMArgumentCount));
    VM_PUT_CALL(callerFrame, callerFrame);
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
    VM_PUT_CALL(arguments, callerArguments);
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
    // Ended where the call's level is given back (LeaveCall), whichever way it leaves.
#if QV_PROFILER_MARKERS
    if (g_ProfilingActive) Profiler_Begin(PROFILE_CODE, uint32_t(code->m_index));
#endif
    return at;
}

// Undoes the innermost call (not the bottom record): the caller's state back from the
// record, the callee's locals and arguments given back; the position above the arguments.
template <bool kWithTables> VM_INLINE uint8_t* LeaveCall(VMExecFrame* frame)
{
    // Field by field, as VM_CallScript wrote them, each read where it is needed: what is
    // read before a call out is held across it.
    const uint8_t* record = frame->callFrame;
#if QV_PROFILER_MARKERS
    if (g_ProfilingActive) Profiler_End();
#endif
#define VM_GET_CALL(field) Load<decltype(VMCallFrame::field)>(record + offsetof(VMCallFrame, field))
    if (TryHandler* tries = VM_GET_CALL(tryRecord)) JS_FreeTryHandlers(tries);
    if (!frame->localsBorrowed && frame->locals) VM_DisposeLocals(frame->locals);
    uint8_t* arguments = frame->callFrame + VM_CALL_FRAME_SIZE;
    VMBuffer* buffer = VM_GET_CALL(buffer);
    const int32_t argc = g_VMArgumentCount;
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
    frame->callFrame = VM_AtDistance(frame, uint32_t(VM_GET_CALL(callerFrame)));
    // Found ahead of the releases, whose stores could write over the page's own fields.
    const int64_t callerDistance = VM_GET_CALL(arguments);
    auto* callerArguments =
        __builtin_expect(callerDistance < 0, 0)
            ? nullptr
            : reinterpret_cast<ScriptValue*>(VM_AtDistance(frame, uint32_t(callerDistance)));

    // A call's arguments lie on 8 bytes (see VM_CallScript).
    auto* values = reinterpret_cast<ScriptValue*>(arguments);
    for (int32_t i = 0; i < argc; i++) {
        ScriptValue_Release(&values[i]);
        StoreItem(&values[i], ItemBits{0, uint64_t(VALUE_UNDEFINED) << 32});
    }
    g_VMArguments = callerArguments;
    g_VMArgumentCount = int32_t(VM_GET_CALL(argumentCount));
    uint8_t* above = arguments + 16 * argc + VM_GET_CALL(padding);
#undef VM_GET_CALL
    return above;
}

// ---- the fast executor ----

// Value kinds the inline instructions copy and release themselves: plain bits, or a
// string's count.
constexpr uint32_t kInlineKinds = 1u << VALUE_REAL | 1u << VALUE_STRING | 1u << VALUE_UNDEFINED | 1u << VALUE_INT32 |
                                  1u << VALUE_INT64 | 1u << VALUE_BOOL;
VM_INLINE bool InlineKind(uint32_t kindWord) { return kindWord < 32 && ((kInlineKinds >> kindWord) & 1); }
// What a push copies as it lies: the inline kinds, and objects (a method value), whose copy
// onto the stack has no owner for the collector's barrier.
VM_INLINE bool PushedAsItLies(uint32_t kindWord) { return InlineKind(kindWord) || kindWord == VALUE_OBJECT; }

// The real of a value item, when it holds an unmarked real.
VM_INLINE bool RealItem(const uint8_t* item, double* out)
{
    if (Load<uint32_t>(item + 12) != VALUE_REAL) return false;
    *out = Load<double>(item);
    return true;
}

VM_INLINE uint32_t ItemKind(const ItemBits& item) { return uint32_t(item[1] >> 32); }
VM_INLINE ItemBits RealItemBits(double real, uint64_t tag) { return ItemBits{std::bit_cast<uint64_t>(real), tag}; }
// A value's flags and kind word, which a result computed from it keeps.
VM_INLINE uint64_t Tag(const void* value) { return Load<uint64_t>(static_cast<const uint8_t*>(value) + 8); }
constexpr uint64_t kRealTag = uint64_t(VALUE_REAL) << 32;

// Copies an inline-kind item; a string takes one more reference.
VM_INLINE void CopyItem(void* to, const void* from)
{
    const ItemBits item = LoadItem(from);
    StoreItem(to, item);
    if (ItemKind(item) == VALUE_STRING) {
        ScriptValue copy = Load<ScriptValue>(static_cast<const uint8_t*>(from));
        ScriptValue_CopyReference(&copy, &copy);
    }
}

// Every 4,096th branch pumps the messages: its handler does that.
VM_INLINE bool InlineBranch() { return ((g_VMBranchCount + 1) & 4095) != 0; }

VM_INLINE double Arith(uint8_t mode, double a, double b)
{
    return mode == ARITH_ADD ? a + b : mode == ARITH_SUB ? a - b : a * b;
}

// The slot of a variable record: of the global object, or of the running call's locals
// (none until the call makes them); null where the object does not have it yet.
VM_INLINE ScriptValue* VarSlot(VMFastInstruction& r, const VMExecFrame* frame)
{
    ZBObjectBase* object = r.global ? static_cast<ZBObjectBase*>(g_pGlobal) : frame->locals;
    return object ? VM_CachedSlot(object, &r) : nullptr;
}
// The argument of an argument push; null for one the call was not given.
VM_INLINE const ScriptValue* Argument(const VMFastInstruction& r)
{
    return g_VMArguments && r.index < g_VMArgumentCount ? &g_VMArguments[r.index] : nullptr;
}
// A slot an inline store may overwrite: one of an inline kind, or an unset local (a
// global set for the first time takes a new property's flags from its handler).
VM_INLINE bool Storable(const ScriptValue* slot, const VMFastInstruction& r)
{
    return slot && (InlineKind(slot->kind) || (!r.global && slot->kind == VALUE_UNSET));
}
// The value's reference moves into the slot; the store may clear its deletable flag.
VM_INLINE void StoreSlot(ScriptValue* slot, ItemBits value, const VMFastInstruction& r)
{
    ScriptValue_Release(slot);
    if (r.reference & VM_REF_CLEAR_DELETABLE) value[1] &= ~uint64_t(2);
    StoreItem(slot, value);
}

// The right operand of an arithmetic or a comparison on its own, as a real, and the
// bytes of its item; false for one the handler takes.
VM_INLINE bool RightReal(const VMFastInstruction& r, const uint8_t* sp, double* right, uint32_t* size)
{
    switch (r.single) {
    case FAST_ARITH_DV:
    case FAST_SET_DV:
        *right = Load<double>(sp);
        *size = 8;
        return true;
    case FAST_ARITH_IV:
    case FAST_SET_IV:
        *right = Load<int32_t>(sp);
        *size = 4;
        return true;
    default: *size = 16; return RealItem(sp, right);
    }
}

// The fused shapes whose work is more than a few lines: each finds its parts where the
// shape table puts them, and answers false, having changed nothing, for operands the
// single instructions take.

// The slot a shape that starts by reading `a` stores into: a itself, which the shape found
// to hold a real, or the store's own, null where an inline store may not overwrite it.
VM_INLINE ScriptValue* StoreTarget(const VMFastInstruction* ip, ScriptValue* a, VMFastInstruction& pop,
                                   const VMExecFrame* frame)
{
    if (ip->storesBack) return a;
    ScriptValue* x = VarSlot(pop, frame);
    return Storable(x, pop) ? x : nullptr;
}

// x = a op b, of two reals; the result keeps a's flags.
template <VMFastOp kShape>
VM_INLINE bool VarsArithPop(VMFastInstruction* ip, VMExecFrame* frame)
{
    ScriptValue* a = VarSlot(ip[kVMPart<kShape, ROLE_VAR, 0>], frame);
    const ScriptValue* b = VarSlot(ip[kVMPart<kShape, ROLE_VAR, 1>], frame);
    if (!a || !b || a->kind != VALUE_REAL || b->kind != VALUE_REAL) return false;
    VMFastInstruction& pop = ip[kVMPart<kShape, ROLE_POP_VAR>];
    ScriptValue* x = StoreTarget(ip, a, pop, frame);
    if (!x) return false;
    StoreSlot(x, RealItemBits(Arith(ip[kVMPart<kShape, ROLE_ARITH>].mode, a->real, b->real), Tag(a)), pop);
    return true;
}

// x = a op c, of a real; the result and a's flags for a copy left on the stack.
template <VMFastOp kShape>
VM_INLINE bool VarConstArithPop(VMFastInstruction* ip, VMExecFrame* frame, ItemBits* result)
{
    ScriptValue* a = VarSlot(ip[kVMPart<kShape, ROLE_VAR>], frame);
    if (!a || a->kind != VALUE_REAL) return false;
    VMFastInstruction& pop = ip[kVMPart<kShape, ROLE_POP_VAR>];
    ScriptValue* x = StoreTarget(ip, a, pop, frame);
    if (!x) return false;
    const double c = ip[kVMPart<kShape, ROLE_CONST>].number;
    *result = RealItemBits(Arith(ip[kVMPart<kShape, ROLE_ARITH_CONST>].mode, a->real, c), Tag(a));
    StoreSlot(x, *result, pop);
    return true;
}

// Brings the frame up to date for the handler of the record at `at`: the inline calls
// and returns leave its tables and counters behind.
inline void SyncFrame(VMExecFrame* frame, const VMFastInstruction* base, const VMFastInstruction* at)
{
    SetTables(frame, frame->buffer);
    frame->currentOrdinal = int32_t(at - base);
    frame->currentOffset = at->offset;
    frame->pc = at[1].offset;
    frame->nextOrdinal = frame->currentOrdinal + 1;
}

// Whether the fast executor enters prepared code with its arguments at sp: room on the
// page for it, and none of a missing script, a first run, tracing, misaligned arguments
// or the depth limit, which the handler meets. The code the last inline call entered
// is found again without its tables.
VM_INLINE bool Enterable(VMExecFrame* frame, const uint8_t* sp, const CCode* code)
{
    if (!code || g_VMTrace || (reinterpret_cast<uintptr_t>(sp) & 7) || frame->callDepth >= kMaxCallDepth) return false;
    const VMBuffer* buffer = code->m_code;
    if (!buffer) return false;
    if (buffer != frame->enterBuffer || code->m_startOffset != frame->enterOffset) {
        if (!buffer->run) return false;
        frame->enterBuffer = buffer;
        frame->enterOffset = code->m_startOffset;
        frame->enterRoom = VM_CALL_FRAME_SIZE + 8 + buffer->run->stackBytes + kHeadroom;
        frame->enterBase = buffer->run->instructions;
        frame->enterAt = frame->enterBase + buffer->run->ordinals[code->m_startOffset / 4];
    }
    return uint32_t(sp - frame->stackPage) >= frame->enterRoom;
}

// The fast executor: the common instructions and the fused shapes inline, each going
// straight to the next one's code; the rest by the prepared handlers, which see the frame
// as the debug executor keeps it.
__attribute__((noinline)) uint8_t* ExecuteFast(VMExecFrame* frame, uint8_t* sp)
{
    // By VMFastOp.
    static const void* const kTargets[] = {
        &&slow,       &&push8,     &&push4,     &&push8,       &&push4,          &&pushVar,        &&popVar,
        &&convInt,    &&convReal,  &&arith,     &&arith,       &&arith,          &&set,            &&set,
        &&set,        &&branch,    &&branchIf,  &&branchIf,    &&dup,            &&popz,           &&callScript,
        &&ret,        &&pushArgument, &&pushString, &&concat, &&callValue,
        &&varStepSetBranch, &&varConstArithDupPop, &&varsArithPop, &&varConstArithPop, &&constSetBranch, &&setBranch,
        &&constArith, &&arithPop,  &&varPair,   &&dupPop,      &&argumentsArith, &&end,
    };
    static_assert(sizeof kTargets / sizeof kTargets[0] == FAST_END + 1);
    const int32_t savedCount = g_VMArgumentCount;
    g_VMCurrentFrame = frame;
    VMFastInstruction* base;      // the running buffer's records
    VMFastInstruction* ip;        // the instruction to run
    const VMFastInstruction* ran; // the one that ran last, what an unwinding reads the stack by
    double left, right;
    uint32_t size;
    bool truth;
    ItemBits result;
    CCode* called;         // what a call enters
    CInstance* calledSelf; // ... and its self

// Goes on `n` records further, the last of them having run.
#define VM_NEXT(n)                                                                                                     \
    do {                                                                                                               \
        ran = ip + (n) - 1;                                                                                            \
        ip += (n);                                                                                                     \
        goto* kTargets[ip->op];                                                                                        \
    } while (0)
// A shape whose operands are not the inline ones runs its first instruction on its own.
#define VM_ALONE() goto* kTargets[ip->single]
// Counts the branch of record `b` and goes on at its target or after it.
#define VM_BRANCH(b, taken)                                                                                            \
    do {                                                                                                               \
        g_VMBranchCount++;                                                                                             \
        ran = &(b);                                                                                                    \
        ip = (taken) ? base + (b).jump : &(b) + 1;                                                                     \
        goto* kTargets[ip->op];                                                                                        \
    } while (0)

reload:
    base = frame->instructions;
    ip = base + frame->nextOrdinal;
    ran = frame->currentOrdinal < 0 ? nullptr : base + frame->currentOrdinal;
    if (frame->pc >= frame->codeSize) goto finish;
    goto* kTargets[ip->op];

push8:
    sp -= 8;
    Put(sp, ip->bits);
    VM_NEXT(1);
push4:
    sp -= 4;
    Put(sp, uint32_t(ip->bits));
    VM_NEXT(1);
pushVar: {
    const ScriptValue* slot = VarSlot(*ip, frame);
    if (!slot || !PushedAsItLies(slot->kind)) goto slow;
    sp -= 16;
    CopyItem(sp, slot);
    VM_NEXT(1);
}
popVar: {
    ScriptValue* slot = VarSlot(*ip, frame);
    if (!Storable(slot, *ip) || !InlineKind(Load<uint32_t>(sp + 12))) goto slow;
    StoreSlot(slot, LoadItem(sp), *ip);
    sp += 16;
    VM_NEXT(1);
}
convInt:
    sp -= 12;
    StoreItem(sp, RealItemBits(Load<int32_t>(sp + 12), kRealTag));
    VM_NEXT(1);
convReal:
    sp -= 8;
    StoreItem(sp, RealItemBits(Load<double>(sp + 8), kRealTag));
    VM_NEXT(1);
arith:
    if (!RightReal(*ip, sp, &right, &size) || !RealItem(sp + size, &left)) goto slow;
    // The result takes the left operand's place and keeps its flags.
    sp += size;
    StoreItem(sp, RealItemBits(Arith(ip->mode, left, right), Tag(sp)));
    VM_NEXT(1);
set:
    if (!RightReal(*ip, sp, &right, &size) || !RealItem(sp + size, &left)) goto slow;
    sp = vm::Push(sp + size + 16, int32_t(VM_CompareReals(ip->mode, left, right)));
    VM_NEXT(1);
branch:
    if (!InlineBranch()) goto slow;
    VM_BRANCH(*ip, true);
branchIf:
    if (!InlineBranch()) goto slow;
    truth = (Load<int32_t>(sp) != 0) == (ip->single == FAST_BT);
    sp += 4;
    VM_BRANCH(*ip, truth);
dup:
    if (!InlineKind(Load<uint32_t>(sp + 12))) goto slow;
    CopyItem(sp - 16, sp);
    sp -= 16;
    VM_NEXT(1);
popz: {
    const uint32_t kind = Load<uint32_t>(sp + 12);
    if (!InlineKind(kind)) goto slow;
    if (kind == VALUE_STRING) ReleaseItem(sp, VM_VARIABLE);
    sp += 16;
    VM_NEXT(1);
}
pushArgument:
    // A run of argument pushes (a script taking up its arguments) goes on without dispatching.
    do {
        const ScriptValue* argument = Argument(*ip);
        if (!argument || !InlineKind(argument->kind)) goto slow;
        sp -= 16;
        CopyItem(sp, argument);
        ran = ip++;
    } while (ip->op == FAST_PUSH_ARGUMENT);
    goto* kTargets[ip->op];
pushString:
    sp -= 8;
    Put(sp, ip->string);
    RefCount_Increment(&ip->string->refCount);
    VM_NEXT(1);
concat: {
    // A string value below a string: the two joined in a new string in the value's place,
    // which keeps its flags.
    uint8_t* left = sp + 8;
    if (Load<uint32_t>(left + 12) != VALUE_STRING) goto slow;
    CountedString* joined = JoinStrings(Load<CountedString*>(left), Load<CountedString*>(sp));
    if (!joined) goto slow;
    ReleaseItem(sp, VM_STRING);
    ReleaseItem(left, VM_VARIABLE);
    sp = left;
    Put(sp, joined);
    VM_NEXT(1);
}
callScript: {
    CScript* script = Script_GetByIndex(ip->index);
    called = script ? script->GetCode() : nullptr;
    if (!Enterable(frame, sp, called)) goto slow;
    calledSelf = frame->self;
    goto enter;
}
callValue: {
    // A script method with nothing to add to the call (bound arguments, padding to its
    // length, locals to link or an arguments object) and an object for this, neither of
    // which needs releasing, enters as a call by index does; the rest by the handler.
    const ScriptValue* callee = reinterpret_cast<const ScriptValue*>(sp);
    const ScriptValue* thisValue = callee + 1;
    if (ScriptValue_Kind(callee) != VALUE_OBJECT || !callee->obj || callee->obj->m_kind != OBJECT_KIND_SCRIPTREF ||
        ScriptValue_Kind(thisValue) != VALUE_OBJECT)
        goto slow;
    auto* method = static_cast<CScriptRef*>(callee->obj);
    called = method->m_script ? method->m_script->GetCode() : nullptr;
    const uint32_t flags = called ? called->m_codeFlags : 0;
    const bool scoped = ScriptValue_Kind(&method->m_capturedScope) == VALUE_OBJECT && method->m_capturedScope.obj;
    if (!Enterable(frame, sp + 32, called) || (flags & 1) || (scoped && !(flags & 4)) || method->m_builtin >= 0 ||
        JS_DeclaredLength(method) > int32_t(ip->word & 0xFFFF) || JS_BoundArguments(method))
        goto slow;
    const bool bound = ScriptValue_Kind(&method->m_boundThis) == VALUE_OBJECT && method->m_boundThis.obj;
    calledSelf = reinterpret_cast<CInstance*>(bound ? method->m_boundThis.obj : thisValue->obj);
    sp += 32;
    goto enter;
}
enter: {
    // A buffer's prepared records never move: where this call returns and where it goes
    // in are kept, for the return and the next call that find the same buffer and offset.
    frame->resumeBuffer = frame->buffer;
    frame->resumePc = uint64_t(ip[1].offset);
    frame->resumeBase = base;
    frame->resumeAt = ip + 1;
    sp = EnterCall<false>(sp, frame, called, int32_t(ip->word & 0xFFFF), 0, ip[1].offset);
    frame->self = calledSelf;
    base = frame->enterBase;
    ip = frame->enterAt;
    ran = nullptr;
    goto* kTargets[ip->op];
}
ret: {
    // The value moves from the top of the callee's stack to the top of the caller's;
    // a return with more on the stack, or out of a with-block, goes by the handler.
    if (frame->callDepth <= 0 || sp + 16 != frame->callFrame || frame->withRecords) goto slow;
    // The value and the record stay where they lie until the caller's next push: read
    // after the level is given back, nothing is held across what that may call.
    const uint8_t* record = sp + 16;
    frame->callDepth--;
    sp = LeaveCall<false>(frame) - 16;
    const uint64_t back = Load<uint64_t>(record + offsetof(VMCallFrame, returnPc));
    const VMBuffer* caller = Load<VMBuffer*>(record + offsetof(VMCallFrame, buffer));
    StoreItem(sp, LoadItem(record - 16));
    if (caller == frame->resumeBuffer && back == frame->resumePc) {
        base = frame->resumeBase;
        ip = frame->resumeAt;
    } else {
        base = caller->run->instructions;
        ip = base + caller->run->ordinals[back / 4];
    }
    ran = ip - 1; // the call
    goto* kTargets[ip->op];
}

varStepSetBranch: {
    constexpr VMFastOp kShape = FAST_VAR_STEP_SET_BRANCH;
    VMFastInstruction& b = ip[kVMPart<kShape, ROLE_BRANCH_IF>];
    if (!VarConstArithPop<kShape>(ip, frame, &result)) VM_ALONE();
    truth = VM_CompareReals(ip[kVMPart<kShape, ROLE_SET_CONST>].mode, std::bit_cast<double>(result[0]),
                            ip[kVMPart<kShape, ROLE_CONST, 1>].number);
    if (InlineBranch()) VM_BRANCH(b, truth == (b.single == FAST_BT));
    // The branch that pumps runs on its own.
    sp = vm::Push(sp, int32_t(truth));
    VM_NEXT((kVMPart<kShape, ROLE_BRANCH_IF>));
}
varConstArithDupPop:
    if (!VarConstArithPop<FAST_VAR_CONST_ARITH_DUP_POP>(ip, frame, &result)) VM_ALONE();
    sp -= 16;
    StoreItem(sp, result);
    VM_NEXT(kVMLength<FAST_VAR_CONST_ARITH_DUP_POP>);
varsArithPop:
    if (!VarsArithPop<FAST_VARS_ARITH_POP>(ip, frame)) VM_ALONE();
    VM_NEXT(kVMLength<FAST_VARS_ARITH_POP>);
varConstArithPop:
    if (!VarConstArithPop<FAST_VAR_CONST_ARITH_POP>(ip, frame, &result)) VM_ALONE();
    VM_NEXT(kVMLength<FAST_VAR_CONST_ARITH_POP>);
constSetBranch: {
    constexpr VMFastOp kShape = FAST_CONST_SET_BRANCH;
    VMFastInstruction& b = ip[kVMPart<kShape, ROLE_BRANCH_IF>];
    if (!RealItem(sp, &left)) VM_ALONE();
    truth = VM_CompareReals(ip[kVMPart<kShape, ROLE_SET_CONST>].mode, left, ip[kVMPart<kShape, ROLE_CONST>].number);
    sp += 16;
    if (InlineBranch()) VM_BRANCH(b, truth == (b.single == FAST_BT));
    // The branch that pumps runs on its own.
    sp = vm::Push(sp, int32_t(truth));
    VM_NEXT((kVMPart<kShape, ROLE_BRANCH_IF>));
}
setBranch: {
    constexpr VMFastOp kShape = FAST_SET_BRANCH;
    const VMFastInstruction& set = ip[kVMPart<kShape, ROLE_SET>];
    VMFastInstruction& b = ip[kVMPart<kShape, ROLE_BRANCH_IF>];
    if (!RightReal(set, sp, &right, &size) || !RealItem(sp + size, &left)) VM_ALONE();
    truth = VM_CompareReals(set.mode, left, right);
    sp += size + 16;
    if (InlineBranch()) VM_BRANCH(b, truth == (b.single == FAST_BT));
    sp = vm::Push(sp, int32_t(truth));
    VM_NEXT((kVMPart<kShape, ROLE_BRANCH_IF>));
}
constArith: {
    constexpr VMFastOp kShape = FAST_CONST_ARITH;
    if (!RealItem(sp, &left)) VM_ALONE();
    const double c = ip[kVMPart<kShape, ROLE_CONST>].number;
    StoreItem(sp, RealItemBits(Arith(ip[kVMPart<kShape, ROLE_ARITH_CONST>].mode, left, c), Tag(sp)));
    VM_NEXT(kVMLength<kShape>);
}
arithPop: {
    constexpr VMFastOp kShape = FAST_ARITH_POP;
    VMFastInstruction& pop = ip[kVMPart<kShape, ROLE_POP_VAR>];
    ScriptValue* x = VarSlot(pop, frame);
    if (!RealItem(sp, &right) || !RealItem(sp + 16, &left) || !Storable(x, pop)) VM_ALONE();
    StoreSlot(x, RealItemBits(Arith(ip[kVMPart<kShape, ROLE_ARITH>].mode, left, right), Tag(sp + 16)), pop);
    sp += 32;
    VM_NEXT(kVMLength<kShape>);
}
varPair: {
    constexpr VMFastOp kShape = FAST_VAR_PAIR;
    const ScriptValue* a = VarSlot(ip[kVMPart<kShape, ROLE_VAR, 0>], frame);
    if (!a || !InlineKind(a->kind)) VM_ALONE();
    sp -= 16;
    CopyItem(sp, a);
    const ScriptValue* b = VarSlot(ip[kVMPart<kShape, ROLE_VAR, 1>], frame);
    if (!b || !InlineKind(b->kind)) VM_NEXT(1); // the second on its own
    sp -= 16;
    CopyItem(sp, b);
    VM_NEXT(kVMLength<kShape>);
}
dupPop: {
    constexpr VMFastOp kShape = FAST_DUP_POP;
    VMFastInstruction& pop = ip[kVMPart<kShape, ROLE_POP_VAR>];
    ScriptValue* x = VarSlot(pop, frame);
    const uint32_t kind = Load<uint32_t>(sp + 12);
    if (!InlineKind(kind) || !Storable(x, pop)) VM_ALONE();
    if (kind == VALUE_STRING) CopyItem(sp, sp); // the slot's reference
    StoreSlot(x, LoadItem(sp), pop);
    VM_NEXT(kVMLength<kShape>);
}

argumentsArith: {
    constexpr VMFastOp kShape = FAST_ARGUMENTS_ARITH;
    const ScriptValue* a = Argument(ip[kVMPart<kShape, ROLE_ARGUMENT, 0>]);
    const ScriptValue* b = Argument(ip[kVMPart<kShape, ROLE_ARGUMENT, 1>]);
    if (!a || !b || a->kind != VALUE_REAL || b->kind != VALUE_REAL) VM_ALONE();
    sp -= 16;
    StoreItem(sp, RealItemBits(Arith(ip[kVMPart<kShape, ROLE_ARITH>].mode, a->real, b->real), Tag(a)));
    VM_NEXT(kVMLength<kShape>);
}

slow:
    // By the handler, with the frame brought up to date and read back after.
    SyncFrame(frame, base, ip);
    sp = frame->handlers[frame->currentOrdinal](ip->word, sp, frame->code + ip->offset + 4, frame);
    if (JS_Unwinding()) {
        // Through a copy: a stack pointer whose address is taken lives in memory throughout.
        uint8_t* resumed = sp;
        if (!ResumeThrown(frame, &resumed)) return LeaveCalls(frame, resumed, savedCount);
        sp = resumed;
    }
    goto reload;

end:
    // Off the end of the code, falling or branching there.
    SetTables(frame, frame->buffer);
    frame->pc = ip->offset;
    frame->nextOrdinal = int32_t(ip - base);
    frame->currentOrdinal = ran ? int32_t(ran - base) : -1;
finish:
    if (frame->callDepth <= 0) return LeaveCalls(frame, sp, savedCount);
    // A called script that runs off its end returns 0.
    sp = VM_Return(sp, frame);
    sp = vm::Push(sp, RealValue(0.0));
    goto reload;
#undef VM_NEXT
#undef VM_ALONE
#undef VM_BRANCH
}

// The stack page of an entry: a pooled 32 KB cell, or a larger block when its
// arguments and stack need more.
uint8_t* TakePage(uint32_t size)
{
    g_stackBytes += size;
    if (size == kPageSize) return static_cast<uint8_t*>(g_VMBlockBucket.Alloc(false));
    return static_cast<uint8_t*>(Memory_Alloc(size, kSource, __LINE__, true));
}
void GivePage(uint8_t* page, uint32_t size)
{
    g_stackBytes -= size;
    if (size == kPageSize) g_VMBlockBucket.Free(page);
    else Memory_Free(page);
}
} // namespace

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
    const uint64_t argumentBytes = 16 * uint64_t(argc);
    const uint64_t needed = 16 + argumentBytes + VM_CALL_FRAME_SIZE + code->m_code->run->stackBytes + kHeadroom;
    const uint64_t pageSize = needed <= kPageSize ? kPageSize : (needed + kGrowth - 1) / kGrowth * kGrowth;
    if (g_stackBytes + pageSize > kMaxStackBytes) {
        StackOverflow(code->m_name);
        return;
    }
    frame.stackSize = uint32_t(pageSize);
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
    sp = g_DebugLinkActive ? ExecuteDebug(&frame, sp) : ExecuteFast(&frame, sp);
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
    JS_FreeTryHandlers(vm::Load<TryHandler*>(frame.callFrame + offsetof(VMCallFrame, tryRecord)));
    JS_EntryEnded(&frame);
    for (int32_t i = 0; i < argc; i++) ScriptValue_Release(&arguments[i]);
    g_VMArguments = savedArguments;
    g_VMArgumentCount = savedCount;
    Scratch_Reset();
    VM_FreeWithRecords(&frame);
    GivePage(frame.stackPage, frame.stackSize);
    if (!frame.localsBorrowed && frame.locals) VM_DisposeLocals(frame.locals);
    frame.locals = nullptr;
}

void VM_DisposeLocals(ZBObjectBase* locals)
{
    if (locals->m_flags & OBJECT_FLAG_CAPTURED) return;
    if (g_GCEnabled) GC_ForgetObject(locals);
    GC_DisposeObject(locals, false);
}

ZBObjectBase* VM_MakeLocals(VMExecFrame* frame)
{
    frame->locals = VM_AllocLocals(frame->buffer->localsCount);
    return frame->locals;
}

bool VM_GrowStack(uint8_t** sp, VMExecFrame* frame, uint32_t needed)
{
    const uint64_t free = uint64_t(*sp - frame->stackPage);
    if (free >= needed + kHeadroom) return true;
    const uint64_t used = frame->stackSize - free;
    // Doubling keeps the copying of a deepening recursion linear in its depth.
    uint64_t size = uint64_t(frame->stackSize) * 2;
    while (size - used < needed + kHeadroom) size *= 2;
    if (g_stackBytes - frame->stackSize + size > kMaxStackBytes) {
        VMStackOverflow(frame);
        return false;
    }
    uint8_t* page = TakePage(uint32_t(size));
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
    frame->stackSize = uint32_t(size);
    *sp += moved;
    return true;
}

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMExecFrame* frame, ZBObjectBase* locals,
                       ZBObjectBase* boundObject, bool ownsLocals)
{
    // A call that does not happen gives back the locals made for it; its arguments stay
    // for the unwinding.
    auto fail = [&] {
        if (locals && ownsLocals) VM_DisposeLocals(locals);
        return sp;
    };
    if (!script) {
        VM_Error(frame, "call to non-existent script\n");
        return fail();
    }
    CCode* code = script->GetCode();
    if (!code || !code->m_code) {
        // Nothing to run: the call still takes its arguments and gives 0.
        uint8_t* end = sp + 16 * argc;
        for (int32_t i = 0; i < argc; i++) ReleaseItem(sp + 16 * i, VM_VARIABLE);
        fail();
        return vm::Push(end, RealValue(0.0));
    }
    if (g_VMTrace) DebugConsole->Output("script call = %s\n", script->m_name ? script->m_name : "");
    if (!VMBuffer_Ready(code->m_code, code->m_startOffset)) {
        VM_Error(frame, "The bytecode of %s cannot run: %s", code->m_name ? code->m_name : "",
                 VMBuffer_Refusal(code->m_code));
        return fail();
    }
    if (frame->callDepth >= kMaxCallDepth) {
        VMStackOverflow(frame);
        return fail();
    }
    if (!VM_GrowStack(&sp, frame, VM_CALL_FRAME_SIZE + 8 + code->m_code->run->stackBytes)) return fail();

    // Values on the stack are read in place as script values: they go on 8 bytes.
    uint64_t padding = 0;
    if (reinterpret_cast<uintptr_t>(sp) & 7) {
        std::memmove(sp - 4, sp, 16 * size_t(argc));
        sp -= 4;
        padding = 4;
    }
    uint8_t* at = EnterCall<true>(sp, frame, code, argc, padding, frame->pc);

    if (code->m_codeFlags & 4) {
        if (locals && ownsLocals) VM_DisposeLocals(locals);
        frame->locals = nullptr;
        frame->localsBorrowed = 1;
    } else if (locals) {
        frame->locals = locals;
        frame->localsBorrowed = ownsLocals ? 0 : 1;
        if (g_GCEnabled) {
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
