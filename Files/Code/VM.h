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

struct VMExecFrame;
struct VMFastInstruction;
struct VMWithRecords;
struct TryHandler;

// An instruction handler: the word, the stack pointer, the inline operand (or the next
// word when there is none) and the frame; it returns the new stack pointer.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecFrame* frame);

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
    uint8_t* callFrame = nullptr; // the running call's VMCallFrame; also the stack base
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
    int32_t currentOrdinal = -1; // the instruction running, or the call a return came back to
    const VMHandler* handlers = nullptr;
    const int32_t* ordinals = nullptr;
    VMFastInstruction* instructions = nullptr; // the fast executor's records of the running buffer
    // The open with-blocks: what popenv restores lives here, never on the VM stack.
    VMWithRecords* withRecords = nullptr;
    // Set when ret ended the code at depth 0: a value for the result is on top.
    bool returned = false;
    // Where the fast executor's last inline call returns to: the caller's buffer and the
    // offset after the call, with the records they lead to, so that a return finding the
    // same two goes on without looking them up.
    const VMBuffer* resumeBuffer = nullptr;
    uint64_t resumePc = 0;
    VMFastInstruction* resumeBase = nullptr;
    VMFastInstruction* resumeAt = nullptr;
    // Likewise where its last inline call went in: the callee's buffer and start offset,
    // with the room a call of it needs on the page and the records they lead to.
    const VMBuffer* enterBuffer = nullptr;
    uint32_t enterOffset = 0;
    uint32_t enterRoom = 0;
    VMFastInstruction* enterBase = nullptr;
    VMFastInstruction* enterAt = nullptr;
};

// The record a bytecode call leaves on the VM stack directly below its arguments, in
// full-width words; positions inside the page are distances from its end, so that they
// survive a move of the page. Read and written with memcpy: the stack is unaligned.
struct VMCallFrame {
    uint64_t returnPc;
    uint64_t callWord;
    uint64_t argumentCount;
    int64_t callerFrame; // distance; -1 for none
    CInstance* self;
    CInstance* other;
    VMBuffer* buffer; // null marks the bottom frame of an entry
    VMBuffer* lineInfo;
    const char* source;
    const char* name;
    TryHandler* tryRecord; // the call level's try statements, newest first (JS_Exception.h)
    uint64_t localsBorrowed;
    ZBObjectBase* locals;
    uint64_t padding; // bytes the arguments were moved down to align them
    int64_t arguments; // distance of the caller's arguments; -1 for none
};
constexpr uint32_t VM_CALL_FRAME_SIZE = sizeof(VMCallFrame);

// The 32 handlers, by the low five bits of the opcode byte.
extern const VMHandler g_VMHandlers[32];

// ---- process-wide state the handlers read ----

// The current call's arguments, read by the argument scope and the argument variables.
extern ScriptValue* g_VMArguments;
extern int32_t g_VMArgumentCount;
// The frame of the running bytecode, null outside it.
extern VMExecFrame* g_VMCurrentFrame;
// Set: VM_ExecScript lists each code before running it.
extern bool g_VMListCode;
// Branch instructions run since start-up; the message queue is pumped at each 4,096th.
extern uint64_t g_VMBranchCount;
// Non-zero: the first message pump past this many branches stops the code with an error
// (the fuzz target bounds what it runs; the executor takes the same paths either way).
extern uint64_t g_VMBranchLimit;
// The string table the debugger link sends (type 7 constants); empty without a link.
extern const char* const* g_VMDebugStrings;
extern int32_t g_VMDebugStringCount;
// debug_event "VMBadRefsIgnore": undefined and unset object references read undefined.
extern bool g_VMBadRefsIgnore;

// The break instruction (0xFF), handed over by popz's handler.
uint8_t* VM_Break(uint32_t word, uint8_t* sp, VMExecFrame* frame);

// ---- the executor ----

class CCode;
class CScript;
class ZBObjectBase;

// Runs a code entry that has bytecode; the arguments are copied onto the VM stack and
// the result (when given) receives what the code leaves on top of the stack.
void VM_ExecScript(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, ZBObjectBase* locals,
                   int32_t argc, const ScriptValue* args, ZBObjectBase* boundObject);
// Fills the executor's tables of the buffer once, checking the code from its entry's
// start first; false (with the reason in the console, once) for code the executor
// refuses to run.
bool VMBuffer_Prepare(VMBuffer* buffer, uint32_t startOffset);
// The reason a buffer was refused, or null.
const char* VMBuffer_Refusal(const VMBuffer* buffer);
// A bytecode call of the script with the argc values on top of the stack; locals made
// by the caller are handed over when it says so, else borrowed.
uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMExecFrame* frame, ZBObjectBase* locals,
                       ZBObjectBase* boundObject, bool ownsLocals = false);
uint8_t* VM_Return(uint8_t* sp, VMExecFrame* frame);
// A call's own locals go at its end, unless a function object captured them.
void VM_DisposeLocals(ZBObjectBase* locals);
// Moves the stack to a larger page when fewer than `needed` bytes and the headroom are
// left below the stack pointer; false (a stack overflow, reported) when the stack may not
// grow that far.
bool VM_GrowStack(uint8_t** sp, VMExecFrame* frame, uint32_t needed);
// The running bytecode for the error report; false outside bytecode.
struct ErrorBytecodeFrame;
bool VM_DescribeBytecodeFrame(ErrorBytecodeFrame* out);

// ---- listing and source lines ----

struct tagIConsole;
const uint8_t* VM_FindLineEntry(const VMBuffer* lineTable, int32_t offset);
// The line of the entry in the source (a #line directive renumbers); -1 without one.
// A directive's name, when asked for, is a new memory-manager text the caller frees.
int32_t VM_LineOfEntry(const uint8_t* entry, const char* source, char** directiveName);
// The source line holding the entry; a static buffer the next call overwrites.
const char* VM_SourceLineText(const uint8_t* entry, const char* source);
void VM_ListCode(const char* nameContext, const VMBuffer* code, tagIConsole* console);
const char* VM_Mnemonic(uint32_t opcode);
const char* VM_TypeSuffix(uint32_t type);
