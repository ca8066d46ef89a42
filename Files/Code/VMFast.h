// The fast executor's form of a prepared buffer: each instruction decoded once into a
// record of its op and operands, and the fused shapes, runs of instructions taken in one
// step. Preparation matches the shapes of the one table below, and the executor finds
// each part of a shape at the place the same table gives it.
#pragma once

#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the fast executor does at an instruction: the instruction's own op, or the fused
// shape that starts there. Ops other than these run the instruction's handler.
enum VMFastOp : uint8_t {
    FAST_SLOW,
    FAST_PUSH8,      // an 8-byte constant (push.l)
    FAST_PUSH4,      // a 4-byte constant (push.f, push.b, push.e)
    FAST_PUSH_REAL,  // push.d: as FAST_PUSH8, and a constant of the fused shapes
    FAST_PUSH_INT,   // push.i, push.i.e: as FAST_PUSH4, and a constant of the fused shapes
    FAST_PUSH_VAR,   // a local or global read whole
    FAST_POP_VAR,    // pop.v.v into a local or global whole
    FAST_CONV_I_V,
    FAST_CONV_D_V,
    FAST_ARITH_VV,   // add, sub or mul (the record's mode) of two values
    FAST_ARITH_DV,   // ... of a value and a double on top
    FAST_ARITH_IV,   // ... of a value and an int32 on top
    FAST_SET_VV,     // a comparison (the record's mode) of two values
    FAST_SET_DV,
    FAST_SET_IV,
    FAST_B,
    FAST_BT,
    FAST_BF,
    FAST_DUP_V,      // dup.v 0
    FAST_POPZ_V,
    FAST_CALL_SCRIPT,
    FAST_RET_V,
    FAST_PUSH_ARGUMENT, // push.b.v of argument0 to argument15
    FAST_PUSH_STRING,   // push.s: a reference to the constant's string, made once
    FAST_CONCAT,        // add.s.v: a string value joined with a string
    FAST_CALL_VALUE,    // callv.v: a call through a method value
    // The fused shapes of kVMFusedShapes.
    FAST_VAR_STEP_SET_BRANCH,
    FAST_VAR_CONST_ARITH_DUP_POP,
    FAST_VARS_ARITH_POP,
    FAST_VAR_CONST_ARITH_POP,
    FAST_CONST_SET_BRANCH,
    FAST_SET_BRANCH,
    FAST_CONST_ARITH,
    FAST_ARITH_POP,
    FAST_VAR_PAIR,
    FAST_DUP_POP,
    FAST_ARGUMENTS_ARITH,
    FAST_END, // past the last instruction
};

// The place of an instruction in a fused shape, and the ops that fill it.
enum VMRole : uint8_t {
    ROLE_VAR,         // a variable pushed
    ROLE_CONST,       // a number pushed
    ROLE_ARITH,       // arithmetic on two values
    ROLE_ARITH_CONST, // arithmetic with the number just pushed on the right
    ROLE_SET,         // any comparison
    ROLE_SET_CONST,   // a comparison with the number just pushed on the right
    ROLE_BRANCH_IF,   // bt or bf
    ROLE_DUP,         // dup.v 0
    ROLE_POP_VAR,     // a variable stored
    ROLE_ARGUMENT,    // an argument pushed
};

constexpr bool VM_Fills(VMRole role, uint8_t op)
{
    switch (role) {
    case ROLE_VAR: return op == FAST_PUSH_VAR;
    case ROLE_CONST: return op == FAST_PUSH_REAL || op == FAST_PUSH_INT;
    case ROLE_ARITH: return op == FAST_ARITH_VV;
    case ROLE_ARITH_CONST: return op == FAST_ARITH_DV || op == FAST_ARITH_IV;
    case ROLE_SET: return op == FAST_SET_VV || op == FAST_SET_DV || op == FAST_SET_IV;
    case ROLE_SET_CONST: return op == FAST_SET_DV || op == FAST_SET_IV;
    case ROLE_BRANCH_IF: return op == FAST_BT || op == FAST_BF;
    case ROLE_DUP: return op == FAST_DUP_V;
    case ROLE_POP_VAR: return op == FAST_POP_VAR;
    case ROLE_ARGUMENT: return op == FAST_PUSH_ARGUMENT;
    }
    return false;
}

struct VMFusedShape {
    VMFastOp op;
    uint8_t length;
    VMRole parts[8];
};

// Longest first: of two shapes that start at one instruction, the longer is taken.
// A constant's type always matches the instruction that takes it: preparation refuses
// code that reads an item as a type it was not pushed as.
inline constexpr VMFusedShape kVMFusedShapes[] = {
    // x = a op c, compared with a second constant, and the branch on it (a counting loop's
    // step and test)
    {FAST_VAR_STEP_SET_BRANCH,
     8,
     {ROLE_VAR, ROLE_CONST, ROLE_ARITH_CONST, ROLE_DUP, ROLE_POP_VAR, ROLE_CONST, ROLE_SET_CONST, ROLE_BRANCH_IF}},
    // x = a op c, also left on the stack (the step of a loop written in its condition)
    {FAST_VAR_CONST_ARITH_DUP_POP, 5, {ROLE_VAR, ROLE_CONST, ROLE_ARITH_CONST, ROLE_DUP, ROLE_POP_VAR}},
    // x = a op b
    {FAST_VARS_ARITH_POP, 4, {ROLE_VAR, ROLE_VAR, ROLE_ARITH, ROLE_POP_VAR}},
    // x = a op c
    {FAST_VAR_CONST_ARITH_POP, 4, {ROLE_VAR, ROLE_CONST, ROLE_ARITH_CONST, ROLE_POP_VAR}},
    // the top compared with c, and the branch on it
    {FAST_CONST_SET_BRANCH, 3, {ROLE_CONST, ROLE_SET_CONST, ROLE_BRANCH_IF}},
    {FAST_SET_BRANCH, 2, {ROLE_SET, ROLE_BRANCH_IF}},
    // the top op c
    {FAST_CONST_ARITH, 2, {ROLE_CONST, ROLE_ARITH_CONST}},
    {FAST_ARITH_POP, 2, {ROLE_ARITH, ROLE_POP_VAR}},
    {FAST_VAR_PAIR, 2, {ROLE_VAR, ROLE_VAR}},
    {FAST_DUP_POP, 2, {ROLE_DUP, ROLE_POP_VAR}},
    // arguments a op b (a script's work on what it was given)
    {FAST_ARGUMENTS_ARITH, 3, {ROLE_ARGUMENT, ROLE_ARGUMENT, ROLE_ARITH}},
};

constexpr const VMFusedShape& VM_Shape(VMFastOp op)
{
    for (const VMFusedShape& shape : kVMFusedShapes)
        if (shape.op == op) return shape;
    throw "not a fused shape"; // a compile-time error where a constant is asked for
}
// Where the n-th part of the role lies in the shape.
constexpr int VM_Part(VMFastOp op, VMRole role, int nth = 0)
{
    const VMFusedShape& shape = VM_Shape(op);
    for (int i = 0; i < shape.length; i++)
        if (shape.parts[i] == role && nth-- == 0) return i;
    throw "no such part";
}

// The same as constants, which the executor indexes its records by.
template <VMFastOp kOp, VMRole kRole, int kNth = 0> inline constexpr int kVMPart = VM_Part(kOp, kRole, kNth);
template <VMFastOp kOp> inline constexpr int kVMLength = VM_Shape(kOp).length;

// The operations of FAST_ARITH_* (the record's mode).
enum VMArith : uint8_t { ARITH_ADD, ARITH_SUB, ARITH_MUL };

// A variable's slot as an instruction last found it: it holds while the object's slot
// stamp is the one it was taken under (stamps are never reused, so the stamp also names
// the object).
struct VMSlotCache {
    uint64_t stamp;
    ScriptValue* slot;
};

// One instruction as the fast executor runs it. The record past the last instruction is
// FAST_END, at the code's size.
struct VMFastInstruction {
    uint8_t op;      // VMFastOp
    uint8_t single;  // the instruction's own op, which a shape falls back to
    union {
        uint8_t mode;    // arithmetic: VMArith; set: the comparison (1 to 6)
        bool storesBack; // the variable a fused shape starts with: the shape stores into it again
    };
    bool global;     // a variable of the global object; else of the running call's locals
    uint32_t word;
    int32_t offset;  // of the instruction in the code
    int32_t jump;    // b, bt, bf: the ordinal they go to
    union {
        uint64_t bits;      // a constant push: the item's bytes
        uint32_t reference; // a variable: its reference word
        int32_t index;      // a script call: the script; an argument push: the argument
        CountedString* string; // a string push: the constant, which the record holds
    };
    double number;   // a constant push: the number an instruction after it reads
    VMSlotCache cache;
};

// The records of the instructions at `offsets` (by ordinal) in the code, with the fused
// shapes found, for the instructions that `reached` marks; the rest run their handler.
void VM_DecodeFast(const uint8_t* code, uint32_t size, const std::vector<uint32_t>& offsets,
                   const std::vector<int32_t>& ordinals, const std::vector<bool>& reached,
                   std::vector<VMFastInstruction>* out);

// Gives back what the records hold (the string constants).
void VM_ReleaseFast(std::vector<VMFastInstruction>* records);

// The slot of the variable through the record's cache; null for one the object does not
// have yet (the instruction's handler makes it).
ScriptValue* VM_FillSlotCache(ZBObjectBase* object, VMFastInstruction* record);
__attribute__((always_inline)) inline ScriptValue* VM_CachedSlot(ZBObjectBase* object, VMFastInstruction* record)
{
    if (record->cache.stamp != object->m_slotStamp) return VM_FillSlotCache(object, record);
    // A cache holds a slot found (stamps start at 1, an empty cache at 0), which callers
    // then need not test.
    ScriptValue* slot = record->cache.slot;
    if (!slot) __builtin_unreachable();
    return slot;
}
