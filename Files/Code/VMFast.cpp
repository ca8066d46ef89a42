// Decoding a prepared buffer for the fast executor: each reached instruction's op and
// operands, then the fused shapes of kVMFusedShapes wherever their parts follow each
// other.
#include "Files/Code/VMFast.h"

#include "Files/Code/Function.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMInternal.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"

#include <cstring>

namespace {
using namespace vm;

// The argument number of a built-in variable argument0 to argument15, or -1.
int32_t ArgumentNumber(uint32_t reference)
{
    // The id may belong to any built-in variable, so the name decides: what follows "argument"
    // must be a number from 0 to 15 without a leading zero. "argument7" gives 7; "argument12"
    // passes with n = 1 and gives 10 + 2; "argument16", "argument01" and a bare "argument" give
    // -1.
    const char* name = Variable_BuiltIn_GetName(int32_t(reference & VM_REF_ID_MASK));
    const size_t prefix = std::strlen("argument");
    if (!name || std::strncmp(name, "argument", prefix) != 0) return -1;
    const char* digits = name + prefix;
    if (digits[0] < '0' || digits[0] > '9') return -1;
    int32_t n = digits[0] - '0';
    if (digits[1]) {
        if (n != 1 || digits[1] < '0' || digits[1] > '5' || digits[2]) return -1;
        n = 10 + digits[1] - '0';
    }
    return n;
}

// A whole variable of the locals or of the global object: no index, its kind in the word.
bool WholeVariable(uint32_t reference)
{
    // One comparison tests three bits: the first two must be set and VM_REF_KIND_IS_ID must be
    // clear.
    return (reference & (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_KIND_IS_ID)) ==
           (VM_REF_NO_INDEX | VM_REF_KIND_INLINE);
}

// Writes the mode only when it returns true, so a failed test leaves the record's mode at zero for
// the branches tried after it.
bool Arithmetic(uint32_t slot, uint8_t* mode)
{
    switch (slot) {
    case OP_ADD: *mode = ARITH_ADD; return true;
    case OP_SUB: *mode = ARITH_SUB; return true;
    case OP_MUL: *mode = ARITH_MUL; return true;
    default: return false;
    }
}

// The op of an arithmetic or a comparison by the type of its right operand.
uint8_t ByRight(uint32_t type, VMFastOp value, VMFastOp real, VMFastOp integer)
{
    // A right operand of another type gets FAST_SLOW, which leaves the instruction to its handler
    // even though the mode is already set.
    return type == VM_VARIABLE ? value : type == VM_DOUBLE ? real : type == VM_INT32 ? integer : FAST_SLOW;
}

// The record of the instruction at `at`; its op is FAST_SLOW for shapes the executor
// leaves to the handler.
VMFastInstruction Decode(const uint8_t* at)
{
    // Zeroing also empties the slot cache: its stamp of 0 matches no object, so the first lookup
    // goes through VM_FillSlotCache.
    VMFastInstruction r{};
    r.word = Load<uint32_t>(at);
    const uint8_t* operand = at + 4;
    const uint32_t word = r.word, opcode = VM_Opcode(word), slot = opcode & 0x1F;
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const bool hasOperand = (opcode & VM_OPERAND_BIT) != 0;
    const bool plainMode = (word & 0xF00) == 0;
    const uint32_t types = (word >> 16) & 0xFF;
    // Stays in force when no branch below matches, so an unknown shape runs its handler.
    uint8_t op = FAST_SLOW;

    if (slot == 0 && hasOperand && t1 == VM_DOUBLE) {
        op = FAST_PUSH_REAL;
        // The same eight bytes are kept twice: as the raw item to push, and as the number a fused
        // shape computes with.
        r.bits = Load<uint64_t>(operand);
        r.number = Load<double>(operand);
    } else if (slot == 0 && hasOperand && t1 == VM_INT64) {
        // No number is set here, and the op fills no ROLE_CONST, so fused shapes never take an
        // int64 constant.
        op = FAST_PUSH8;
        r.bits = Load<uint64_t>(operand);
    } else if (slot == 0 && hasOperand && t1 == VM_INT32) {
        op = FAST_PUSH_INT;
        // Loaded unsigned for the item and signed for the number: -1 gives bits 0x00000000FFFFFFFF
        // and number -1.0.
        r.bits = Load<uint32_t>(operand);
        r.number = Load<int32_t>(operand);
    } else if (slot == 0 && hasOperand && (t1 == VM_FLOAT || t1 == VM_BOOL)) {
        op = FAST_PUSH4;
        r.bits = Load<uint32_t>(operand);
    } else if ((slot == 0 && t1 == VM_IMMEDIATE) || slot == 4) {
        // push.e and push.i.e push the word's 16-bit field as an int32.
        op = FAST_PUSH_INT;
        // The cast to uint32_t keeps a negative value from being sign-extended into the upper half
        // of bits.
        r.bits = uint32_t(VM_Immediate(word));
        r.number = VM_Immediate(word);
    } else if ((opcode == OP_PUSHL || opcode == OP_PUSHG) && VM_OperandSize(t1) == 4) {
        op = FAST_PUSH_VAR;
        r.reference = Load<uint32_t>(operand);
        r.global = opcode == OP_PUSHG;
    } else if (opcode == OP_PUSH && t1 == VM_VARIABLE && WholeVariable(Load<uint32_t>(operand)) &&
               (VM_Immediate(word) == VM_KIND_LOCAL || VM_Immediate(word) == VM_KIND_GLOBAL)) {
        // A generic push names its owner in the word's 16-bit field. Other kinds and indexed
        // variables fail this test and end at the hasOperand branch as FAST_SLOW.
        op = FAST_PUSH_VAR;
        r.reference = Load<uint32_t>(operand);
        r.global = VM_Immediate(word) == VM_KIND_GLOBAL;
    } else if (opcode == OP_PUSHB && t1 == VM_VARIABLE && ArgumentNumber(Load<uint32_t>(operand)) >= 0) {
        op = FAST_PUSH_ARGUMENT;
        r.index = ArgumentNumber(Load<uint32_t>(operand));
    } else if (opcode == OP_POP && t1 == VM_VARIABLE && t2 == VM_VARIABLE && WholeVariable(Load<uint32_t>(operand)) &&
               (VM_Immediate(word) == VM_KIND_LOCAL || VM_Immediate(word) == VM_KIND_GLOBAL)) {
        op = FAST_POP_VAR;
        r.reference = Load<uint32_t>(operand);
        r.global = VM_Immediate(word) == VM_KIND_GLOBAL;
    } else if (slot == 0 && hasOperand && t1 == VM_STRING) {
        op = FAST_PUSH_STRING;
        uint32_t length = 0;
        const char* text = GameFile_StringAt(Load<uint32_t>(operand), &length);
        // The record owns this string until VM_ReleaseFast. A failed lookup becomes an empty
        // string with length 0, so the pointer is usable in either case.
        r.string = NewString(text ? text : "", int32_t(text ? length : 0));
    } else if (opcode == OP_CALL && VM_ChooseHandler(word, operand) == CallScriptHandler) {
        // Asking VM_ChooseHandler keeps both choices in step: the op is given to just those calls
        // whose handler would be CallScriptHandler.
        op = FAST_CALL_SCRIPT;
        r.index = Load<int32_t>(operand) - FUNCTION_SCRIPT_BASE;
    } else if (opcode == OP_CALLV && t1 == VM_VARIABLE) {
        op = FAST_CALL_VALUE;
    } else if (hasOperand) {
        // Must stay ahead of the branches below: several test only the slot, which lacks the
        // operand bit, and would otherwise accept instructions that carry an operand.
        op = FAST_SLOW;
    } else if (slot == 7 && plainMode && types == 0x52) {
        op = FAST_CONV_I_V;
    } else if (slot == 7 && plainMode && types == 0x50) {
        op = FAST_CONV_D_V;
    } else if (plainMode && slot == OP_ADD && t1 == VM_STRING && t2 == VM_VARIABLE) {
        // Has to precede the arithmetic test, which would also accept this add and then get
        // FAST_SLOW from ByRight for a string on the right.
        op = FAST_CONCAT;
    } else if (plainMode && t2 == VM_VARIABLE && Arithmetic(slot, &r.mode)) {
        op = ByRight(t1, FAST_ARITH_VV, FAST_ARITH_DV, FAST_ARITH_IV);
    } else if (slot == OP_SET && VM_Mode(word) >= 1 && VM_Mode(word) <= 6 && t2 == VM_VARIABLE) {
        r.mode = uint8_t(VM_Mode(word));
        op = ByRight(t1, FAST_SET_VV, FAST_SET_DV, FAST_SET_IV);
    } else if (slot == 22) {
        // The target is not known here; VM_DecodeFast fills in jump, since that takes the ordinals
        // table.
        op = FAST_B;
    } else if (slot == 23) {
        op = FAST_BT;
    } else if (slot == 24) {
        op = FAST_BF;
    } else if (slot == 6 && t1 == VM_VARIABLE && (word & 0xFFFF) == 0) {
        op = FAST_DUP_V;
    } else if (opcode == OP_POPZ && t1 == VM_VARIABLE) {
        op = FAST_POPZ_V;
    } else if (opcode == OP_RET && t1 == VM_VARIABLE) {
        op = FAST_RET_V;
    }
    // Both start equal. Fusing later replaces op alone, so single still tells what the instruction
    // itself is.
    r.op = r.single = op;
    return r;
}

// Whether the shape at `at`, which starts by reading a variable, stores into it again
// (x = x op ...).
bool StoresBack(const VMFusedShape& shape, const std::vector<VMFastInstruction>& records, size_t at)
{
    const VMFastInstruction& read = records[at];
    for (size_t i = 1; i < shape.length; i++) {
        const VMFastInstruction& store = records[at + i];
        // The first store in the shape decides. Ids are compared without the reference's flag
        // bits, and the global flag must agree too, as a local and a global may share an id.
        if (shape.parts[i] == ROLE_POP_VAR)
            return store.global == read.global &&
                   (store.reference & VM_REF_ID_MASK) == (read.reference & VM_REF_ID_MASK);
    }
    return false;
}

bool Matches(const VMFusedShape& shape, const std::vector<VMFastInstruction>& records, size_t at)
{
    // With 5 instructions there are 6 records: a shape of length 2 fits at 3 (3 + 2 < 6) but not
    // at 4.
    if (at + shape.length >= records.size()) return false; // the last record is the end
    // Compares single, not op, so shapes already set on other records don't matter. Unreached
    // records are FAST_SLOW, which fills no role, so no shape spans them.
    for (size_t i = 0; i < shape.length; i++)
        if (!VM_Fills(shape.parts[i], records[at + i].single)) return false;
    return true;
}
} // namespace

void VM_DecodeFast(const uint8_t* code, uint32_t size, const std::vector<uint32_t>& offsets,
                   const std::vector<int32_t>& ordinals, const std::vector<bool>& reached,
                   std::vector<VMFastInstruction>* out)
{
    // Old records are overwritten without releasing their strings, so a vector in use must go
    // through VM_ReleaseFast first.
    out->assign(offsets.size() + 1, VMFastInstruction{});
    for (size_t i = 0; i < offsets.size(); i++) {
        VMFastInstruction& r = (*out)[i];
        if (reached[i]) r = Decode(code + offsets[i]);
        r.offset = int32_t(offsets[i]);
        // Branch distances count 4-byte words from the branch itself: at offset 40 with a distance
        // of -6, the target is ordinals[10 - 6]. The index is not range-checked, so reached
        // branches must already be known to land inside the code.
        if (r.single == FAST_B || r.single == FAST_BT || r.single == FAST_BF)
            r.jump = ordinals[size_t(r.offset / 4 + VM_BranchWords(r.word))];
    }
    VMFastInstruction& end = out->back();
    end.op = end.single = FAST_END;
    end.offset = int32_t(size);
    // A shape's parts keep their own ops, for code that branches into its middle.
    for (size_t i = 0; i + 1 < out->size(); i++)
        for (const VMFusedShape& shape : kVMFusedShapes)
            if (Matches(shape, *out, i)) {
                (*out)[i].op = shape.op;
                // The first record's mode is free where the shape starts with a read.
                if (shape.parts[0] == ROLE_VAR) (*out)[i].storesBack = StoresBack(shape, *out, i);
                // Shapes may overlap. For x = a + 1 with an int constant, the first record becomes
                // FAST_VAR_CONST_ARITH_POP and the second FAST_CONST_ARITH, which runs only when
                // code enters there.
                break;
            }
}

void VM_ReleaseFast(std::vector<VMFastInstruction>* records)
{
    // single tells which union member is live; only a string push holds a reference.
    for (VMFastInstruction& r : *records)
        if (r.single == FAST_PUSH_STRING) CountedString_Release(r.string);
    records->clear();
}

ScriptValue* VM_FillSlotCache(ZBObjectBase* object, VMFastInstruction* record)
{
    const int32_t id = int32_t(record->reference & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE;
    // The unsigned cast turns a negative id into a huge one, so a single comparison rejects both
    // ends of the range and the map is searched instead.
    ScriptValue* slot = object->m_slots && uint32_t(id) < object->m_slotCount ? &object->m_slots[id]
                                                                               : object->FindVariableInMap(id);
    // Only a found slot is cached. VM_CachedSlot treats a null slot under a matching stamp as
    // impossible, so storing null here would be undefined behaviour there; a miss simply searches
    // again next time.
    if (slot) record->cache = {object->m_slotStamp, slot};
    return slot;
}
