// Shared between the executor, the control instructions and the preparation of code
// buffers: the prepared tables, the specialised handlers and the with records.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"

#include <cstddef>

// A with item on the VM stack: the index of its record in the frame, and a check word.
constexpr uint32_t VM_WITH_ITEM_SIZE = 8;

struct VMLocalCache;

// The prepared tables of a buffer that VMBuffer_Prepare accepted (its `run`).
struct VMRunTables {
    const VMHandler* handlers;
    const int32_t* ordinals;
    const uint8_t* fastOps; // VMFastOp by ordinal
    VMLocalCache* localCache; // by ordinal
    uint32_t stackBytes;    // the most the code stacks above its base
};
// Prepares the buffer unless that was done and it was accepted (the common case, inline).
inline bool VMBuffer_Ready(VMBuffer* buffer, uint32_t startOffset)
{
    return buffer->run || VMBuffer_Prepare(buffer, startOffset);
}
// Releases the items of one call level that an unwinding drops: the `depth` bytes at sp
// above the level's base, as the code stacks them at the instruction of the ordinal,
// down to `keep` bytes. Nothing is released where the stack does not match the code.
void VMBuffer_ReleaseItems(const VMBuffer* buffer, int32_t ordinal, uint8_t* sp, uint32_t depth, uint32_t keep = 0);
// The items of the running call level above its base, released before it is dropped.
inline void VM_ReleaseLevel(const VMExecFrame* frame, uint8_t* sp, uint32_t keep = 0)
{
    if (sp < frame->callFrame)
        VMBuffer_ReleaseItems(frame->buffer, frame->currentOrdinal, sp, uint32_t(frame->callFrame - sp), keep);
}

// The instructions the fast executor runs inline for the common operands (anything else
// goes to the instruction's handler), chosen once per instruction; the entry past the last
// instruction is FAST_END.
enum VMFastOp : uint8_t {
    FAST_NONE,
    FAST_PUSH8,
    FAST_PUSH4,
    FAST_PUSH_IMMEDIATE,
    FAST_PUSH_LOCAL,
    FAST_POP_LOCAL,
    FAST_CONV_I_V,
    FAST_CONV_D_V,
    FAST_ADD_VV,
    FAST_SUB_VV,
    FAST_MUL_VV,
    FAST_ADD_DV,
    FAST_SUB_DV,
    FAST_MUL_DV,
    FAST_SET_VV,
    FAST_SET_DV,
    FAST_B,
    FAST_BT,
    FAST_BF,
    FAST_DUP_V,
    FAST_POPZ_V,
    // A comparison whose result the next instruction (bt or bf) takes at once.
    FAST_SET_VV_BRANCH,
    FAST_SET_DV_BRANCH,
    FAST_PUSH_REAL, // push.d: a FAST_PUSH8 the next instruction may take as its constant
    // push.d and the instruction after it that takes the real as its right operand.
    FAST_REAL_ADD,
    FAST_REAL_SUB,
    FAST_REAL_MUL,
    FAST_REAL_SET_BRANCH,
    // dup.v 0 and the pop to a local after it: the local gets a copy of the top.
    FAST_DUP_POP_LOCAL,
    // Two pushes of locals.
    FAST_PUSH_LOCAL_PAIR,
    // Arithmetic on two values whose result the next instruction pops to a local.
    FAST_ADD_VV_POP_LOCAL,
    FAST_SUB_VV_POP_LOCAL,
    FAST_MUL_VV_POP_LOCAL,
    // Two pushes of locals, arithmetic on them and the pop of the result to a local.
    FAST_LOCALS_ADD_POP_LOCAL,
    FAST_LOCALS_SUB_POP_LOCAL,
    FAST_LOCALS_MUL_POP_LOCAL,
    // A push of a local, a real constant taken by arithmetic, and the pop of the result to
    // a local; the _DUP forms first copy the result (dup.v 0), which stays on the stack.
    FAST_LOCAL_REAL_ADD_POP_LOCAL,
    FAST_LOCAL_REAL_SUB_POP_LOCAL,
    FAST_LOCAL_REAL_MUL_POP_LOCAL,
    FAST_LOCAL_REAL_ADD_DUP_POP_LOCAL,
    FAST_LOCAL_REAL_SUB_DUP_POP_LOCAL,
    FAST_LOCAL_REAL_MUL_DUP_POP_LOCAL,
    // A call of a script by its index, and the return of a whole value.
    FAST_CALL_SCRIPT,
    FAST_RET_V,
    // push.b.v of argument0 to argument15: the argument's number is the op's distance
    // from the first.
    FAST_PUSH_ARGUMENT,
    FAST_PUSH_ARGUMENT_LAST = FAST_PUSH_ARGUMENT + 15,
    FAST_END,
};
uint8_t VM_ChooseFastOp(uint32_t word, const uint8_t* operand);
// Fuses the common pairs and triples of instructions and marks the end, over the chosen
// ops (the second of a pair keeps its own op for code that jumps to it).
void VM_FuseFastOps(uint8_t* ops, size_t count);

// A local's slot as an instruction of the fast executor last found it, by ordinal: it
// holds while the locals object's slot stamp is the one it was taken under (stamps are
// never reused, so the stamp also names the object).
struct VMLocalCache {
    uint64_t stamp;
    ScriptValue* slot;
};
// The slot of the local that the reference word names, through the instruction's entry.
ScriptValue* VM_FillLocalCache(ZBObjectBase* locals, VMLocalCache* entry, uint32_t reference);
inline ScriptValue* VM_LocalSlot(ZBObjectBase* locals, VMLocalCache* entry, uint32_t reference)
{
    return entry->stamp == locals->m_slotStamp ? entry->slot : VM_FillLocalCache(locals, entry, reference);
}

// The handler the fast executor runs for the instruction (a specialised one for the
// common shapes), and the one left for instructions no path reaches.
VMHandler VM_ChooseHandler(uint32_t word, const uint8_t* operand);
uint8_t* VM_RefusedHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// The control instructions of the opcode table.
uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoRet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoExit(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// The specialised handlers.
uint8_t* CallBuiltinHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* CallScriptHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* ConvIntToRealHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);
uint8_t* PopLocalHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// Distances from the page's end, which survive a move of the page.
inline uint32_t VM_Distance(const VMExecFrame* frame, const uint8_t* at)
{
    return uint32_t(frame->stackPage + frame->stackSize - at);
}
inline uint8_t* VM_AtDistance(const VMExecFrame* frame, uint32_t distance)
{
    return frame->stackPage + frame->stackSize - distance;
}

// Sets the program counter to a byte offset and the next ordinal with it.
inline void VM_JumpTo(VMExecFrame* frame, int32_t offset)
{
    frame->pc = offset;
    frame->nextOrdinal = frame->ordinals[offset / 4];
}

// The with records of the frame: frees those whose stack item lies below the stack
// pointer (left by a return or a throw), and all of them at the end of an entry.
void VM_DropWithRecords(VMExecFrame* frame, const uint8_t* sp);
void VM_FreeWithRecords(VMExecFrame* frame);
