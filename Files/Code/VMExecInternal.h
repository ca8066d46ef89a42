// Shared between the executor, the control instructions and the preparation of code
// buffers: the prepared tables, the specialised handlers and the with records.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"

#include <cstddef>

// A with item on the VM stack: the index of its record in the frame, and a check word.
constexpr uint32_t VM_WITH_ITEM_SIZE = 8;

struct VMFastInstruction;

// The prepared tables of a buffer that VMBuffer_Prepare accepted (its `run`).
struct VMRunTables {
    const VMHandler* handlers;
    const int32_t* ordinals;
    VMFastInstruction* instructions; // the fast executor's records, by ordinal
    uint32_t stackBytes;             // the most the code stacks above its base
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
// A try statement's hook as the checker found it at its call: the catch and finally
// offsets (-1 for none) and the stack layout the statement found.
struct VMTrySite {
    int32_t catchOffset;
    int32_t finallyOffset;
    int32_t baseLayout;
};
// The hook at the call of the ordinal, or null.
const VMTrySite* VMBuffer_TrySite(const VMBuffer* buffer, int32_t ordinal);
// Cuts a level's stack (`depth` bytes at *sp, at the instruction of the ordinal) down to
// the layout `base`, releasing the items above it; false, with nothing released, when
// the stack does not stand on that layout.
bool VMBuffer_UnwindTo(const VMBuffer* buffer, int32_t ordinal, uint8_t** sp, uint32_t depth, int32_t base);
// The items of the running call level above its base, released before it is dropped.
inline void VM_ReleaseLevel(const VMExecFrame* frame, uint8_t* sp, uint32_t keep = 0)
{
    if (sp < frame->callFrame)
        VMBuffer_ReleaseItems(frame->buffer, frame->currentOrdinal, sp, uint32_t(frame->callFrame - sp), keep);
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
