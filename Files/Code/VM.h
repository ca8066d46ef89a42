// Bytecode: the instruction word and its fields, the opcodes and their handler table,
// the data types with their operand and stack-item sizes, variable reference words,
// instance kinds and the frame every instruction handler receives.
#pragma once

#include <cstdint>

struct ScriptValue;
struct VMBuffer;
class ZBObjectBase;
class CInstance;

// ---- the instruction word ----

inline uint32_t VM_Opcode(uint32_t word) { return word >> 24; }
inline uint32_t VM_Type1(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t VM_Type2(uint32_t word) { return (word >> 20) & 0xF; }
inline uint32_t VM_Mode(uint32_t word) { return (word >> 8) & 0xF; }
inline int32_t VM_Immediate(uint32_t word) { return int16_t(word & 0xFFFF); }
// A branch's target in words from the instruction itself (signed 23 bits).
inline int32_t VM_BranchWords(uint32_t word) { return int32_t(word << 9) >> 9; }

constexpr uint32_t VM_OPERAND_BIT = 0x40; // in the opcode byte: an inline operand follows
constexpr uint32_t VM_BRANCH_BIT = 0x20;
constexpr uint32_t VM_ONE_TYPE_BIT = 0x80;

enum : uint8_t {
    OP_POPV = 0x05,
    OP_POP = 0x45,
    OP_CONV = 0x07,
    OP_MUL = 0x08,
    OP_DIV = 0x09,
    OP_REM = 0x0A,
    OP_MOD = 0x0B,
    OP_ADD = 0x0C,
    OP_SUB = 0x0D,
    OP_AND = 0x0E,
    OP_OR = 0x0F,
    OP_XOR = 0x10,
    OP_NEG = 0x11,
    OP_NOT = 0x12,
    OP_SHL = 0x13,
    OP_SHR = 0x14,
    OP_SET = 0x15,
    OP_PUSHV = 0x80,
    OP_PUSH = 0xC0,
    OP_PUSHI = 0x84,
    OP_DUP = 0x86,
    OP_CALLV = 0x99,
    OP_CALL = 0xD9,
    OP_RET = 0x9C,
    OP_EXIT = 0x9D,
    OP_POPZ = 0x9E,
    OP_B = 0xB6,
    OP_BT = 0xB7,
    OP_BF = 0xB8,
    OP_PUSHENV = 0xBA,
    OP_POPENV = 0xBB,
    OP_PUSHL = 0xC1,
    OP_PUSHG = 0xC2,
    OP_PUSHB = 0xC3,
    OP_BREAK = 0xFF,
};

// ---- data types ----

enum : uint32_t {
    VM_DOUBLE = 0,
    VM_FLOAT = 1,
    VM_INT32 = 2,
    VM_INT64 = 3,
    VM_BOOL = 4,
    VM_VARIABLE = 5,
    VM_STRING = 6,
    VM_DEBUG_STRING = 7,
    VM_DELETE = 8,
    VM_UNDEFINED = 9,
    VM_IMMEDIATE = 15,
};

// Bytes of the inline operand that follows an instruction of data type 1 = type.
inline uint32_t VM_OperandSize(uint32_t type)
{
    type &= 0xF;
    if (type == VM_DOUBLE || type == VM_INT64) return 8;
    return type <= VM_DEBUG_STRING ? 4 : 0;
}
// The listing's and the data-file reader's size of a type: as the operand, but 0 for 7.
inline uint32_t VM_DataTypeSize(uint32_t type) { return (type & 0xF) == VM_DEBUG_STRING ? 0 : VM_OperandSize(type); }
// Bytes a stack item of the type occupies. Strings are pointers, so full width here.
inline uint32_t VM_ItemSize(uint32_t type)
{
    switch (type & 0xF) {
    case VM_DOUBLE:
    case VM_INT64: return 8;
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL:
    case VM_IMMEDIATE: return 4;
    case VM_VARIABLE: return 16;
    case VM_STRING:
    case VM_DEBUG_STRING: return sizeof(void*);
    default: return 0;
    }
}
// The size of a whole instruction starting with the word.
inline uint32_t VM_InstructionSize(uint32_t word)
{
    return 4 + ((word & 0x40000000u) ? VM_OperandSize(VM_Type1(word)) : 0);
}

// Reads a typed stack item into a value; the input advanced past it.
const uint8_t* VM_ReadTypedValue(ScriptValue* out, uint32_t type, const uint8_t* in);

// ---- variable references ----

constexpr uint32_t VM_REF_ID_MASK = 0x0FFFFFFF;
constexpr uint32_t VM_REF_CLEAR_DELETABLE = 1u << 28;
constexpr uint32_t VM_REF_KIND_INLINE = 1u << 29;
constexpr uint32_t VM_REF_KIND_IS_ID = 1u << 30;
constexpr uint32_t VM_REF_NO_INDEX = 1u << 31;

// Where a variable lives: object indexes and instance ids, or one of these.
enum : int32_t {
    VM_KIND_SELF = -1,
    VM_KIND_OTHER = -2,
    VM_KIND_ALL = -3,
    VM_KIND_NOONE = -4,
    VM_KIND_GLOBAL = -5,
    VM_KIND_BUILTIN_OR_SELF = -6,
    VM_KIND_LOCAL = -7,
    VM_KIND_LOCAL_OR_SELF = -8,
    VM_KIND_TARGET = -9,
    VM_KIND_CONTAINER = -10,
    VM_KIND_SCOPE_CHAIN = -11,
    VM_KIND_LOCALS_CHAIN = -12,
    VM_KIND_ARGUMENT = -13,
    VM_KIND_NOTHING = -14,
};

// ---- the frame ----

struct VMCallFrame;

// One entry into bytecode from native code; every instruction handler receives it.
struct VMExecFrame {
    VMExecFrame* inner = nullptr;
    VMExecFrame* outer = nullptr;
    uint8_t* stackPage = nullptr;
    uint32_t localsBorrowed = 1;
    ZBObjectBase* locals = nullptr;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    ScriptValue* arguments = nullptr;
    int32_t argumentCount = 0;
    const uint8_t* code = nullptr;
    VMCallFrame* callFrame = nullptr; // also the stack base
    VMBuffer* buffer = nullptr;
    uint32_t callWord = 0;
    const char* name = nullptr;
    VMBuffer* lineInfo = nullptr;
    const char* source = nullptr;
    uint32_t stackSize = 0;
    int32_t pc = 0;
    int32_t nextOrdinal = 0;
    int32_t callDepth = 0;
    int32_t codeSize = 0;
    int32_t currentOffset = 0;
    void* handlers = nullptr;
    int32_t* ordinals = nullptr;
};

// An instruction handler: the word, the stack pointer, the inline operand (or the next
// word when there is none) and the frame; it returns the new stack pointer.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

// The 32 handlers, by the low five bits of the opcode byte. Slots of the call, branch,
// return and with instructions are null until the executor has them.
extern const VMHandler g_VMHandlers[32];

// ---- process-wide state the handlers read ----

// The current call's arguments, read by the argument scope.
extern ScriptValue* g_VMArguments;
extern int32_t g_VMArgumentCount;
// The string table the debugger link sends (type 7 constants); empty without a link.
extern const char* const* g_VMDebugStrings;
extern int32_t g_VMDebugStringCount;
// debug_event "VMBadRefsIgnore": undefined and unset object references read undefined.
extern bool g_VMBadRefsIgnore;

// The break instruction (0xFF), handed over by popz's handler.
uint8_t* VM_Break(uint32_t word, uint8_t* sp, VMExecFrame* frame);
