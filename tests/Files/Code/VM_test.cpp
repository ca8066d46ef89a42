// The bytecode instruction handlers on a test frame and stack: the format, the
// computing, comparison and conversion families, push, pop, dup and popz.
#include "Files/Code/VM.h"

#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"
#include "support/ScriptValues.h"
#include "tools/datafile/Assembler.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstring>
#include <string>

namespace vm_test {

// Both operands use the notation PushItem reads. left is pushed first and right ends on top, so a
// row reads in source order: sub, i:5, i:7 means 5 - 7. The first letter of expected also tells
// Pop how many bytes to take.
struct Case {
    const char* op;
    const char* left;
    const char* right;
    const char* expected; // the pushed item ("i:-2", "v:int32 -2"), or "!" and the message
};

// Turns a value into text that a test can compare in one step. Reals and bools both print the real
// field, since a bool keeps its number there. %g shows six significant digits, yet keeps apart
// cases such as -0, inf and nan.
std::string DescribeValue(const ScriptValue& v)
{
    char text[128];
    switch (ScriptValue_Kind(&v)) {
    case VALUE_REAL: std::snprintf(text, sizeof text, "real %g", v.real); break;
    case VALUE_BOOL: std::snprintf(text, sizeof text, "bool %g", v.real); break;
    case VALUE_INT32: std::snprintf(text, sizeof text, "int32 %d", v.i32); break;
    case VALUE_INT64: std::snprintf(text, sizeof text, "int64 %" PRId64, v.i64); break;
    // Strings return directly, so their length is not cut to the 128-byte buffer.
    case VALUE_STRING: return std::string("string ") + ScriptValue_GetStringText(&v);
    case VALUE_UNDEFINED: return "undefined";
    case VALUE_UNSET: return "unset";
    default: std::snprintf(text, sizeof text, "kind %u", ScriptValue_Kind(&v)); break;
    }
    return text;
}

// Runs single handlers on a private stack that grows downwards, as the handlers expect: pushing
// lowers sp, popping raises it, and sp equal to End() means empty.
class VMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        // The baseline is read after the error state is reset, so whatever that reset changes is
        // not counted as the test's own use.
        memoryAtStart = Memory_GetTotal();
        frame.name = "lum_Script_test";
        // The frame has no real bytecode behind it. The size matters to the error path, which
        // moves pc to codeSize to stop the frame.
        frame.codeSize = 64;
    }
    void TearDown() override
    {
        // Moving sp releases nothing. A string or value still on the stack here keeps its
        // reference and shows up in the memory comparison.
        sp = End(); // every test pops what owns a reference itself
        // Script objects stay with the collector's free list: only object-free tests count.
        if (countMemory) {
            EXPECT_EQ(Memory_GetTotal(), memoryAtStart) << "a string or value was not released";
        }
        Error_ResetState();
    }

    // One byte past the buffer. The first pushed item ends here, so this address is compared and
    // never read.
    uint8_t* End() { return stack + sizeof stack; }
    // Items take 4, 8 or 16 bytes with no padding between them, so a double pushed after an int32
    // starts at End() - 12. memcpy avoids an unaligned write through a typed pointer.
    template <typename T> void PushRaw(const T& v)
    {
        sp -= sizeof v;
        std::memcpy(sp, &v, sizeof v);
    }
    // Copies the top item's bytes without popping and without touching a reference count. The
    // caller moves sp and gives back any reference itself.
    template <typename T> T TopRaw() const
    {
        T v;
        std::memcpy(&v, sp, sizeof v);
        return v;
    }

    // Pushes an item written "i:5", "d:2.5", "l:8", "b:1", "s:ab", "v:i:5", "v:s:ab",
    // "v:d:1", "v:b:1", "v:l:3", "v:u" (undefined), "v:x" (unset), "v:a" (an array);
    // its type suffix.
    std::string PushItem(const std::string& item)
    {
        // Drops the kind letter and the colon: "i:5" leaves "5", "v:i:5" leaves "i:5", and "s:"
        // leaves an empty string.
        std::string body = item.substr(2);
        switch (item[0]) {
        case 'i': PushRaw(int32_t(std::stol(body))); return "i";
        case 'd': PushRaw(std::stod(body)); return "d";
        case 'l': PushRaw(int64_t(std::stoll(body))); return "l";
        case 'b': PushRaw(int32_t(std::stol(body))); return "b";
        // The item on the stack is the pointer alone, and the new record's reference goes with it.
        // The handler or Pop has to give it back.
        case 's': PushRaw(CountedString_Create(body.c_str(), int32_t(body.size()))); return "s";
        default: break;
        }
        TestValue v;
        // A value without a payload, such as "v:u", and one with an empty payload, such as "v:s:",
        // both get an empty rest. The letter alone then decides the kind.
        std::string rest = body.size() > 2 ? body.substr(2) : "";
        switch (body[0]) {
        case 'i': v = Int32(std::stoi(rest)); break;
        case 'l': v = Int64(std::stoll(rest)); break;
        case 'd': v = Real(std::stod(rest)); break;
        case 'b': v = Bool(std::stod(rest)); break;
        case 's': v = Str(rest.c_str()); break;
        case 'x': v = MakeKind(VALUE_UNSET); break;
        case 'a': v = RowOf({1}); break;
        // "v:u" lands here and pushes v just as it was constructed.
        default: break;
        }
        // The stack needs a reference of its own that outlives v. copy is a plain ScriptValue,
        // which nothing releases at the end of the scope, so its raw bytes can carry that
        // reference onto the stack.
        ScriptValue copy;
        Op_CopyValue(&copy, &v);
        PushRaw(copy);
        return "v";
    }

    // Assembles one instruction and calls its handler directly, without the interpreter loop. The
    // handler gets the instruction word, the stack, the address of the operand just behind the
    // word and the frame, and it returns the new sp.
    void Run(const std::string& text)
    {
        datafile::Assembled a = datafile::Assemble(text);
        uint32_t word;
        std::memcpy(&word, a.bytecode.data(), 4);
        // The loader would patch the reference with the variable's id: slot 0 here.
        if (!a.variables.empty()) {
            uint32_t reference;
            std::memcpy(&reference, a.bytecode.data() + 4, 4);
            // OR adds the slot base and keeps the bits the assembler has already put into the
            // reference. Just the word at byte 4 is patched, so the text should hold one
            // instruction with its variable there.
            reference |= VARIABLE_SLOT_BASE;
            std::memcpy(a.bytecode.data() + 4, &reference, 4);
        }
        // The table is indexed by the low five bits of the opcode, so the index stays within 0 to
        // 31.
        VMHandler handler = g_VMHandlers[VM_Opcode(word) & 0x1F];
        // A failed ASSERT leaves Run but not the calling test, which then goes on with sp and
        // moved unchanged.
        ASSERT_NE(handler, nullptr) << text;
        uint8_t* before = sp;
        sp = handler(word, sp, a.bytecode.data() + 4, &frame);
        // Positive when the stack grew: pushing a double gives 8, discarding an int32 gives -4.
        moved = int32_t(before - sp);
    }

    // Pops the top item of the given kind as text: "i:-2", "d:3.5", "l:8", "s:abcd",
    // "v:int32 -2".
    std::string Pop(char kind)
    {
        std::string out;
        switch (kind) {
        case 'i':
        // Int32 and bool items have the same 4 bytes. The letter asked for is just echoed into the
        // text, so it does not prove which type the handler meant.
        case 'b': out = std::string(1, kind) + ":" + std::to_string(TopRaw<int32_t>()); sp += 4; break;
        case 'l': out = "l:" + std::to_string(TopRaw<int64_t>()); sp += 8; break;
        case 'd': {
            char text[64];
            std::snprintf(text, sizeof text, "d:%g", TopRaw<double>());
            out = text;
            sp += 8;
            break;
        }
        case 's': {
            CountedString* s = TopRaw<CountedString*>();
            // The text is copied before DecRef, which may free the record. A null pointer is a
            // legal string item and reads as "(null)", with no reference to give back.
            out = std::string("s:") + (s && s->text ? s->text : "(null)");
            if (s) s->DecRef();
            sp += sizeof s;
            break;
        }
        // Any other letter is taken as a 16-byte value. It is described before the release,
        // because a string's text may go away with its last reference.
        default: {
            ScriptValue v = TopRaw<ScriptValue>();
            out = "v:" + DescribeValue(v);
            ScriptValue_Release(&v);
            sp += 16;
        }
        }
        return out;
    }
    // Takes the pending exception and formats it as "name: message", with "?" for a property the
    // object lacks. The text is built before the error object is disposed of.
    std::string Exception()
    {
        // With nothing pending the result is an empty string, so a test that expects a throw fails
        // on the comparison and thrown is never read uninitialised.
        if (!JS_ExceptionPending()) return "";
        ScriptValue thrown;
        JS_TakeException(&thrown);
        ScriptValue* name = thrown.obj->FindProperty("name");
        std::string text = std::string(name ? ScriptValue_GetStringText(name) : "?") + ": ";
        ScriptValue* message = thrown.obj->FindProperty("message");
        text += message ? ScriptValue_GetStringText(message) : "?";
        GC_DisposeObject(thrown.obj, false);
        return text;
    }

    // Each case: push left, then right, run the op with the suffixes of right and left
    // (plus extra fields), and compare the pushed item or the raised message.
    void RunCases(const Case* cases, size_t count, const char* extra = "")
    {
        for (size_t i = 0; i < count; i++) {
            const Case& c = cases[i];
            // Declarators in one statement are initialised from left to right, so left is surely
            // pushed first. As arguments of a single call their order would be unspecified.
            std::string left = PushItem(c.left), right = PushItem(c.right);
            // The type suffixes name the top item first. For left "i:5" and right "d:1" the text
            // is "sub.d.i" followed by the extra fields.
            Run(std::string(c.op) + "." + right + "." + left + " " + extra);
            std::string what = std::string(c.op) + " " + c.left + " " + c.right;
            if (c.expected[0] == '!') {
                EXPECT_EQ(errors.Take(), c.expected + 1) << what;
                EXPECT_EQ(sp, End()) << what << ": operands are popped, nothing pushed";
            } else {
                EXPECT_EQ(errors.Take(), "") << what;
                // The pop uses the expected kind. If the handler pushed another type, either this
                // text differs or the next check finds sp away from End().
                EXPECT_EQ(Pop(c.expected[0]), c.expected) << what;
                EXPECT_EQ(sp, End()) << what;
            }
            // Starts the next case on an empty stack even after a failure, so one bad row does not
            // shift the operands of those that follow.
            sp = End();
        }
    }

    // Aligned to 16, the size of the largest item, so a value pushed first onto the empty stack is
    // aligned too.
    alignas(16) uint8_t stack[1024];
    uint8_t* sp = stack + sizeof stack;
    int32_t moved = 0;
    VMExecFrame frame;
    RaisedErrors errors;
    int64_t memoryAtStart = 0;
    // Read in TearDown alone, so a test may clear it at any point before it ends. Tests that
    // create script objects or exceptions do so.
    bool countMemory = true;
};

// Checks the decoding helpers without running a handler, mostly on hand-written instruction words.
TEST_F(VMTest, FormatDecodesFieldsAndSizes)
{
    // Opcode bytes run the handler of their low five bits: 0x20 has none of its own.
    EXPECT_EQ(g_VMHandlers[0x20 & 0x1F], g_VMHandlers[OP_PUSH & 0x1F]);
    EXPECT_EQ(g_VMHandlers[OP_BREAK & 0x1F], g_VMHandlers[OP_POPZ & 0x1F]);
    // The low 23 bits are a signed offset: 0x7FFFFF has all of them set and gives -1, while
    // 0x000003 gives 3.
    EXPECT_EQ(VM_BranchWords(0xB67FFFFF), -1);
    EXPECT_EQ(VM_BranchWords(0xB6000003), 3);
    // Type 9 with the operand bit carries no operand; type 7 has a 4-byte one.
    EXPECT_EQ(VM_InstructionSize(0xC0090000), 4u);
    // The size includes the 4-byte instruction word: 4 + 4 for type 7, and 4 + 8 for type 0, the
    // double.
    EXPECT_EQ(VM_InstructionSize(0xC0070000), 8u);
    EXPECT_EQ(VM_InstructionSize(0xC0000000), 12u);
    // The data size of type 7 is 0 although its instruction carries 4 operand bytes, so the two
    // helpers cannot stand in for each other.
    EXPECT_EQ(VM_DataTypeSize(7), 0u);
    EXPECT_EQ(VM_ItemSize(VM_STRING), sizeof(void*));

    ScriptValue out{};
    // A marker in flags shows which reads leave them alone. A double or a bool sets just the
    // number and kind, while reading a whole variable below replaces the flags with its own 7.
    out.flags = 0xABCD;
    double d = 2.5;
    // The return value points behind the consumed bytes, 8 for a double, so reads can be chained.
    EXPECT_EQ(VM_ReadTypedValue(&out, VM_DOUBLE, reinterpret_cast<uint8_t*>(&d)), reinterpret_cast<uint8_t*>(&d) + 8);
    EXPECT_EQ(DescribeValue(out), "real 2.5");
    EXPECT_EQ(out.flags, 0xABCDu);
    int32_t b = 1;
    VM_ReadTypedValue(&out, VM_BOOL, reinterpret_cast<uint8_t*>(&b));
    EXPECT_EQ(DescribeValue(out), "bool 1");
    ScriptValue source = Int64(5);
    source.flags = 7;
    VM_ReadTypedValue(&out, VM_VARIABLE, reinterpret_cast<uint8_t*>(&source));
    EXPECT_EQ(out.flags, 7u);
    // A type the reader does not handle consumes nothing and leaves the output as it was: the same
    // pointer comes back and the bytes of out stay equal.
    ScriptValue before = out;
    EXPECT_EQ(VM_ReadTypedValue(&out, VM_DEBUG_STRING, reinterpret_cast<uint8_t*>(&b)), reinterpret_cast<uint8_t*>(&b));
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
}

// Under capture an error is recorded as pending instead of reaching the raise hook, which is why
// errors.Take() is empty. The frame is ended by state: pc goes from 8 to 64, the code size, and
// callDepth from 2 to 0. Both operands are still popped.
TEST_F(VMTest, ErrorUnderCaptureStopsTheFrame)
{
    g_ErrorCapture = true;
    frame.pc = 8;
    frame.callDepth = 2;
    PushItem("i:7");
    PushItem("i:0");
    Run("div.i.i");
    EXPECT_EQ(errors.Take(), "");
    EXPECT_TRUE(g_ErrorPending);
    EXPECT_EQ(frame.pc, frame.codeSize);
    EXPECT_EQ(frame.callDepth, 0);
    EXPECT_EQ(sp, End());
}

// Two operands of one type keep it, int32 with int64 gives int64, and a value operand makes the
// result a value. Strings depend on side and operation: 1 + "41" is 42 and "2.5" - 1 is 1.5, but
// "2.5" + 1 is an error. In the messages, :1: marks the right operand and :2: the left one. Where
// a string fails to parse, two errors arrive, joined by " | ".
TEST_F(VMTest, ComputingInstructionsByOperandTypes)
{
    // rem is the whole quotient of truncated operands: 7.9 rem 2.2 is 7 / 2 = 3, and 7.9 rem 0.5
    // divides by 0 and raises. mod keeps the dividend's sign, so -7 mod 3 is -1, and it refuses a
    // real divisor as tiny as 1e-11. Integer division by zero raises, but 7.0 / 0.0 gives inf. The
    // smallest integer over -1 needs its own path, because its true quotient does not fit and the
    // processor's divide may trap.
    const Case cases[] = {
        {"sub", "i:5", "i:7", "i:-2"},
        {"sub", "v:i:5", "i:7", "v:int32 -2"},
        {"sub", "l:5", "i:7", "l:-2"},
        {"sub", "i:-2147483648", "i:1", "i:2147483647"}, // 32-bit wrap-around
        {"sub", "v:u", "d:1", "!DoSub :2: undefined value"},
        {"sub", "d:1", "v:a", "!DoSub :1: illegal array use"},
        {"sub", "b:1", "d:1", "!DoSub:: Execution Error"},
        {"sub", "s:abc", "d:1", "!unable to convert string \"abc\" to float | DoSub :: Execution Engine - Cannot operate on string type"},
        {"sub", "s:2.5", "d:1", "d:1.5"},
        {"add", "s:ab", "s:cd", "s:abcd"},
        {"add", "v:s:ab", "s:cd", "v:string abcd"},
        {"add", "d:1", "s:2.5", "d:3.5"},
        {"add", "i:1", "s:41", "i:42"},
        {"add", "s:2.5", "d:1", "!DoAdd :: Execution Error"},
        {"mul", "i:3", "s:ab", "s:ababab"},
        {"mul", "d:-1", "s:ab", "s:"},
        {"mul", "d:2147483648", "s:ab", "!DoMul :: result too long"},
        {"mul", "v:u", "d:1", "!undefined value"},
        {"mul", "v:a", "d:1", "!Variable is malformed"},
        {"div", "i:7", "i:2", "i:3"},
        {"div", "d:7", "i:2", "d:3.5"},
        {"div", "i:7", "i:0", "!DoDiv :: Divide by zero"},
        {"div", "d:7", "d:0", "d:inf"},
        {"div", "i:-2147483648", "i:-1", "i:-2147483648"}, // wraps instead of trapping
        {"div", "l:-9223372036854775808", "l:-1", "l:-9223372036854775808"},
        {"div", "d:7", "v:s:x", "!unable to convert string \"x\" to float | DoDiv :1: Execution Engine - Cannot operate on string type"},
        {"rem", "d:7.9", "d:2.2", "d:3"},
        {"rem", "d:7.9", "d:0.5", "!DoRem :: Divide by zero"},
        {"rem", "i:7", "d:2.9", "d:3"},
        {"rem", "d:7.9", "l:2", "l:3"},
        {"rem", "d:7.9", "i:2", "d:3"},
        {"rem", "i:-2147483648", "i:-1", "i:-2147483648"},
        {"mod", "i:-7", "i:3", "i:-1"},
        {"mod", "d:7.5", "i:2", "d:1.5"},
        {"mod", "d:7", "d:1e-11", "!DoMod :: Divide by zero"},
        {"mod", "i:7", "i:0", "!DoMod :: Divide by zero"},
        {"mod", "i:-2147483648", "i:-1", "i:0"},
        {"and", "i:6", "i:3", "i:2"},
        {"and", "b:1", "d:3", "d:1"},
        {"or", "b:0", "b:2", "b:1"},
        {"or", "b:2", "d:4", "d:4"}, // a bool other than 1 counts as 0
        {"xor", "b:2", "b:3", "b:0"},
        {"xor", "b:1", "d:1", "!DoXor :: Execution Error"},
        {"xor", "d:6.9", "i:3", "d:5"},
        {"shl", "i:1", "i:33", "i:2"},
        {"shl", "l:1", "i:33", "l:8589934592"},
        {"shl", "l:1", "i:64", "l:0"},
        {"shl", "i:1", "d:3", "d:8"},
        {"shl", "d:1", "v:u", "!DoShl :: undefined value"},
        {"shr", "i:-8", "i:1", "i:-4"},
        {"shr", "l:-8", "i:70", "l:-1"},
        {"shr", "i:8", "d:1", "d:4"},
    };
    // The shift rows depend on operand width. An int32 count wraps at 32, so 1 shl 33 is 1 shl 1 =
    // 2. An int64 count does not wrap: 1 shl 64 is 0, and -8 shr 70 fills with the sign and gives
    // -1.
    RunCases(cases, std::size(cases));
}

// -8 is 0xFFFFFFF8. An unsigned shift by one brings in a zero and gives 0x7FFFFFFC, which is
// 2147483644, where the signed shift gives -4.
TEST_F(VMTest, UnsignedShiftClearsTheTopBit)
{
    PushItem("i:-8");
    PushItem("i:1");
    Run("shr.i.i unsigned");
    EXPECT_EQ(Pop('i'), "i:2147483644");
}

// not works on the truncated integer: 2.7 becomes 2 and its complement is -3. A bool item is
// flipped logically instead, so 0 becomes 1. A string operand is parsed and comes back as a real
// value, which changes the size of the item.
TEST_F(VMTest, NegAndNotWorkInPlace)
{
    struct {
        const char* item;
        const char* op;
        const char* expected;
    } cases[] = {
        {"d:0", "neg", "d:-0"},   {"b:1", "neg", "b:-1"},         {"i:5", "not", "i:-6"},
        {"b:0", "not", "b:1"},    {"d:2.7", "not", "d:-3"},       {"v:i:5", "neg", "v:int32 -5"},
        {"v:b:1", "neg", "v:bool -1"}, {"s:2", "neg", "v:real -2"}, {"v:s:4", "not", "v:real -5"},
        {"v:u", "neg", "!DoNeg :1: undefined value"}, {"v:a", "not", "!DoNot :: illegal array use"},
        {"v:u", "not", "!DoNot :: Malformed variable"},
    };
    for (auto& c : cases) {
        std::string suffix = PushItem(c.item);
        // These instructions have one operand, yet the text names its type in both suffix
        // positions.
        Run(std::string(c.op) + "." + suffix + "." + suffix);
        if (c.expected[0] == '!') {
            EXPECT_EQ(errors.Take(), c.expected + 1) << c.op << " " << c.item;
            // Unlike the two-operand handlers, these leave the operand on the stack after an
            // error, so its reference is given back here. Popping as 'v' fits because the failing
            // rows all push values; a row with another item type would need its own letter.
            Pop('v'); // the operand stays in place
        } else {
            EXPECT_EQ(errors.Take(), "");
            EXPECT_EQ(Pop(c.expected[0]), c.expected) << c.op << " " << c.item;
        }
        sp = End();
    }
    // A bool item keeps its 4 bytes: neg gives the int32 -1 in place.
    PushItem("b:1");
    Run("neg.b.b");
    EXPECT_EQ(moved, 0);
}

// With mode=1 a bad operand throws a script exception instead of raising an engine error. The
// handler still pops both operands, and because it pushes no result, sp must be back at End().
TEST_F(VMTest, ObjectRuntimeSemanticsThrowAndPushNothing)
{
    countMemory = false;
    struct {
        const char* text;
        const char* left;
        const char* right;
        const char* expected;
    } cases[] = {
        {"sub.v.v mode=1", "v:x", "v:d:1", "ReferenceError: could not find variable before '-'"},
        {"sub.v.v mode=1", "v:d:1", "v:x", "ReferenceError: could not find variable after '-'"},
        {"sub.v.v mode=1", "v:a", "v:d:1", "TypeError: Could not convert left-hand-side of subtraction operator to a number"},
        {"mul.v.v mode=1", "v:x", "v:d:1", "ReferenceError: could not find lhs variable on multiply"},
        {"or.v.v mode=3", "v:d:1", "v:a", "TypeError: DoOr - could not convert rhs expr to a number"},
    };
    for (auto& c : cases) {
        PushItem(c.left);
        PushItem(c.right);
        // The text already names both types as v, so the suffixes PushItem returns are not needed,
        // and the rows must hold value items.
        Run(c.text);
        EXPECT_EQ(Exception(), c.expected) << c.text;
        EXPECT_EQ(sp, End()) << c.text;
        // Nothing catches it; an error object without its class's prototype has no text.
        EXPECT_EQ(errors.Take(), "Unable to find a handler for exception Error\n\n");
    }
    // Converted results: a 16-byte real.
    const Case results[] = {
        {"sub", "v:s:10", "v:i:4", "v:real 6"},
        {"add", "v:s:ab", "v:d:1", "v:string ab1"},
        {"mod", "v:d:5", "v:d:0", "v:real nan"},
        {"or", "v:d:6", "v:b:1", "v:real 7"},
    };
    // The same handlers convert more freely in this mode: "10" - 4 is 6, "ab" + 1 joins to "ab1",
    // and 5 mod 0 gives nan where the plain mode raises a divide by zero.
    RunCases(results, std::size(results), "mode=1");
}

// Numbers within the epsilon count as equal for every relation, so 1 is not less than 1.000001.
// Infinities need their own handling, because inf - inf is NaN and a test on the difference alone
// could not find them equal. Undefined equals undefined and differs from a number without an
// error.
TEST_F(VMTest, SetComparesWithTheEpsilon)
{
    const Case cases[] = {
        {"set", "d:0.30000000000000004", "d:0.3", "i:1"},
        {"set", "i:3", "i:3", "i:1"},
        {"set", "d:5", "s:abc", "i:0"}, // a failed parse is quiet for equality
        {"set", "v:u", "d:1", "i:0"},
        {"set", "v:u", "v:u", "i:1"},
        {"set", "s:ab", "s:ab", "i:1"},
        {"set", "v:s:", "s:", "i:1"},
        {"set", "s:12", "i:12", "i:1"},
        {"set", "s:true", "b:1", "i:1"},
        {"set", "d:inf", "d:inf", "i:1"}, // equal infinities differ by nothing
    };
    RunCases(cases, std::size(cases), "eq");
    const Case others[] = {{"set", "v:u", "d:1", "i:1"}, {"set", "v:u", "v:u", "i:0"}};
    RunCases(others, std::size(others), "ne");
    const Case ordered[] = {
        {"set", "d:1", "d:1.000001", "i:0"},
        {"set", "s:ab", "s:b", "i:1"},
        {"set", "d:inf", "d:inf", "i:0"},
        {"set", "d:-inf", "d:inf", "i:1"},
    };
    // Two strings are ordered by their text, so "ab" comes before "b", with no attempt to parse
    // them.
    RunCases(ordered, std::size(ordered), "lt");
    const Case infinities[] = {{"set", "d:inf", "d:inf", "i:0"}, {"set", "d:inf", "d:-inf", "i:1"}};
    RunCases(infinities, std::size(infinities), "gt");
    const Case sameInfinity[] = {{"set", "d:-inf", "d:-inf", "i:1"}};
    RunCases(sameInfinity, std::size(sameInfinity), "le");
    // An ordering goes on with 0 after the parse error.
    PushItem("d:5");
    // This case raises an error and still pushes an answer, which a Case row cannot express, so it
    // is written out. With "abc" read as 0, the test 5 < 0 gives 0.
    PushItem("s:abc");
    Run("set.s.d lt");
    EXPECT_EQ(errors.Take(), "unable to convert string \"abc\" to float");
    EXPECT_EQ(Pop('i'), "i:0");
    // The pushed answer is a 4-byte bool, whatever the operands' sizes.
    PushItem("v:d:1");
    PushItem("v:d:2");
    Run("set.v.v gt");
    // Two 16-byte values are popped and a 4-byte answer is pushed: 4 - 32 = -28.
    EXPECT_EQ(moved, -28);
    EXPECT_EQ(Pop('i'), "i:0");
}

// mode selects the JavaScript comparison: 12 is loose equality, 14 strict equality and 7 an
// ordering. The loose form converts "1" to 1 and finds it equal, while the strict form rejects the
// same pair because the types differ.
TEST_F(VMTest, ObjectRuntimeComparisons)
{
    countMemory = false;
    const Case cases[] = {
        {"set", "v:s:1", "v:d:1", "i:1"}, // loose equality converts
        {"set", "v:d:2", "v:s:10", "i:0"},
    };
    RunCases(cases, std::size(cases), "mode=12");
    // An int32 on the left is strictly equal to nothing; a real on the left takes one.
    const Case strict[] = {{"set", "v:s:1", "v:d:1", "i:0"}, {"set", "v:i:1", "v:d:1", "i:0"},
                           {"set", "v:d:1", "v:i:1", "i:1"}};
    RunCases(strict, std::size(strict), "mode=14");
    const Case relation[] = {{"set", "v:s:a", "v:s:b", "i:1"}, {"set", "v:d:2", "v:u", "i:0"}};
    // As in JavaScript, undefined turns into NaN for an ordering, so 2 against undefined answers 0
    // rather than throwing.
    RunCases(relation, std::size(relation), "mode=7");
    PushItem("v:x");
    PushItem("v:d:1");
    Run("set.v.v mode=12");
    EXPECT_EQ(Exception(), "ReferenceError: could not find variable before comparison");
}

// Conversion to int32 truncates, so 2.7 gives 2. A real becomes true above one half, so 0.5 itself
// gives 0. A string may have text after its number: "12abc" gives 12, while "abc" is an error. As
// a value an int32 turns into a real, but an int64 stays an int64.
TEST_F(VMTest, ConvBetweenTypes)
{
    struct {
        const char* item;
        const char* to;
        const char* expected;
    } cases[] = {
        {"d:2.7", "i", "i:2"},          {"d:2.7", "b", "b:1"},       {"d:0.5", "b", "b:0"},
        {"s:12abc", "d", "d:12"},       {"s:abc", "d", "!unable to convert string \"abc\" to float"},
        {"i:7", "v", "v:real 7"},       {"l:7", "v", "v:int64 7"},   {"b:1", "s", "s:true"},
        {"d:2.5", "s", "s:2.5"},        {"i:-3", "s", "s:-3"},       {"s:ab", "v", "v:string ab"},
        {"v:s:5", "i", "i:5"},          {"v:u", "b", "b:0"},         {"v:u", "d", "!DoConv :1: illegal undefined/null use"},
        {"v:x", "d", "!DoConv :1: Could not find variable"},         {"v:a", "i", "!DoConv :1: illegal array use"},
        {"d:1", "ds", "!DoConv :: Execution Error"},
    };
    for (auto& c : cases) {
        std::string from = PushItem(c.item);
        // conv names the source type first and the target second.
        Run("conv." + from + "." + c.to);
        if (c.expected[0] == '!') {
            EXPECT_EQ(errors.Take(), c.expected + 1) << c.item << " to " << c.to;
        } else {
            EXPECT_EQ(errors.Take(), "") << c.item << " to " << c.to;
            EXPECT_EQ(Pop(c.expected[0]), c.expected) << c.item << " to " << c.to;
        }
        // The error rows do not check what the handler left on the stack; it is dropped here
        // before the next item.
        sp = End();
    }
    PushItem("v:x");
    Run("conv.v.b mode=1");
    // From here on the test makes an error object, which the collector keeps, so the memory
    // comparison is switched off partway through.
    countMemory = false;
    EXPECT_EQ(Exception(), "ReferenceError: could not find lhs variable on conv");
    PushItem("v:s:");
    Run("conv.v.b mode=1");
    EXPECT_EQ(Pop('b'), "b:0");
}

// A frame with a locals object, a global object and self, all with slot arrays of four.
class VMVariableTest : public VMTest {
protected:
    void SetUp() override
    {
        // The base goes first: it resets the error state and builds the frame whose self and
        // locals are filled in below.
        VMTest::SetUp();
        global = new CInstance(4, 0, TARGET_GLOBAL);
        self = new CInstance(4, 0, 100001);
        countMemory = false;
        // The handlers find the global object through this process-wide pointer, so TearDown has
        // to clear it before the instance is deleted.
        g_pGlobal = global;
        frame.self = self;
        frame.locals = VM_AllocLocals(4);
    }
    // Takes things down in reverse: the locals object goes first, then the global pointers are
    // cleared so that none is left pointing at a deleted instance, and the base runs last.
    void TearDown() override
    {
        sp = End();
        GC_DisposeObject(frame.locals, false);
        g_pGlobal = nullptr;
        // The arguments array is a local of the test body and is already gone here, so the pointer
        // must not survive into the next test.
        g_VMArguments = nullptr;
        g_VMArgumentCount = 0;
        delete self;
        delete global;
        VMTest::TearDown();
    }
    CInstance* global = nullptr;
    CInstance* self = nullptr;
};

// An immediate is the low 16 bits of the instruction, read as signed: 65535 gives -1 and 0x8000
// gives -32768. Doubles and int64s are read from the operand behind the word.
TEST_F(VMVariableTest, PushConstantsAndImmediates)
{
    Run("push.i.e 65535");
    EXPECT_EQ(Pop('i'), "i:-1");
    Run("push.i.e 0x8000");
    EXPECT_EQ(Pop('i'), "i:-32768");
    Run("push.e 7");
    EXPECT_EQ(Pop('i'), "i:7");
    Run("push.d 2.5");
    EXPECT_EQ(Pop('d'), "d:2.5");
    Run("push.l 8589934592");
    EXPECT_EQ(Pop('l'), "l:8589934592");
    // A debugger string without a debugger link is a null pointer.
    Run("push.ds 0");
    EXPECT_EQ(Pop('s'), "s:(null)");
}

// One variable name is stored in three scopes with three different values, 4 in self, 5 in global
// and "loc" in local. Each later read thus proves which scope it used. The int32 5 comes back as a
// real, because storing converts it.
TEST_F(VMVariableTest, StoresAndReadsByInstanceKind)
{
    PushItem("d:4");
    Run("pop.v.d self.$x$");
    PushItem("i:5");
    Run("pop.v.i global.$x$");
    PushItem("v:s:loc");
    Run("pop.v.v local.$x$");
    EXPECT_EQ(errors.Take(), "");
    Run("push.v self.$x$");
    EXPECT_EQ(Pop('v'), "v:real 4");
    Run("push.v global.$x$");
    EXPECT_EQ(Pop('v'), "v:real 5");
    Run("push.l.v $x$");
    EXPECT_EQ(Pop('v'), "v:string loc");
    Run("push.g.v $x$");
    EXPECT_EQ(Pop('v'), "v:real 5");
    // The kind from the stack; -6 is self for a variable that is not global.
    PushItem("i:-1");
    // The kind lies on the stack as an int32 and the read consumes it. Here -1 picks self, so the
    // result is 4.
    Run("push.v stack.$x$");
    EXPECT_EQ(Pop('v'), "v:real 4");
    Run("push.v builtin.$x$");
    EXPECT_EQ(Pop('v'), "v:real 4");
    // Nothing reads unset, which the report names.
    Run("push.v nothing.$x$");
    // The full message holds more than this test is about, so just its fixed ending is looked for.
    EXPECT_NE(errors.Take().find("not set before reading it."), std::string::npos);
    // The read still pushes an item after the error, so the stack keeps the shape that later
    // instructions count on.
    EXPECT_EQ(Pop('v'), "v:unset");
}

// The exact wording matters, numbers included: the variable's id, 100000 for slot 0, then its
// index, or -2147483648 when the reference has none. After each error a value is still pushed,
// unset here and 0 for a bad built-in.
TEST_F(VMVariableTest, ReadErrorsAreReportedVerbatim)
{
    Run("push.l.v $x$");
    EXPECT_EQ(errors.Take(), "local variable <unknown variable>(100000, -2147483648) not set before reading it.");
    EXPECT_EQ(Pop('v'), "v:unset");
    Run("push.v noone.$x$");
    EXPECT_EQ(errors.Take(), "Unable to find any instance for object index '-4' name '<unknown_object>'");
    EXPECT_EQ(Pop('v'), "v:unset");
    // Valid built-in indexes run from 0 to count - 1, so count itself is the first one out of
    // range.
    int32_t count = Variable_BuiltIn_Count();
    datafile::Assembled a = datafile::Assemble("push.b.v $x$");
    uint32_t word, reference = 0xA0000000u | uint32_t(count);
    std::memcpy(&word, a.bytecode.data(), 4);
    // The handler is called directly because Run would name slot 0, and this case needs a
    // reference built by hand.
    sp = g_VMHandlers[3](word, sp, reinterpret_cast<uint8_t*>(&reference), &frame);
    EXPECT_EQ(errors.Take(), "DoPushBuiltin :: variable index is out of range " + std::to_string(count) +
                                 " max is " + std::to_string(count));
    EXPECT_EQ(Pop('v'), "v:real 0");
}

TEST_F(VMVariableTest, ArrayElementsAndIndexErrors)
{
    // The value lies below the reference's index.
    PushItem("d:9");
    PushItem("i:2");
    Run("pop.v.d global.$x$[]");
    PushItem("i:2");
    // The store above took the index 2 off first and then the 9 below it. It left a row of three
    // elements, so the limits in the later message are one row and three columns.
    Run("push.v global.$x$[]");
    EXPECT_EQ(Pop('v'), "v:real 9");
    PushItem("i:40");
    Run("push.v global.$x$[]");
    EXPECT_EQ(errors.Take(), "Push :: Execution Error - Variable Index [0,40] out of range [1,3] - -5.<unknown variable>(100000,40)");
    sp = End();
}

// A failed store still takes its operands off the stack, so a bad target does not leave the value
// behind.
TEST_F(VMVariableTest, PopErrorsAndDestinations)
{
    PushItem("d:1");
    Run("pop.v.d all.$x$");
    EXPECT_EQ(errors.Take(), "Pop :: Execution Error - Variable references invalid object (-3).<unknown variable>");
    EXPECT_EQ(sp, End());
    PushItem("d:1");
    // With just the opcode set, the type fields are 0 and the destination is a double, which
    // cannot be stored to. The null operand pointer means the handler has to reject the word
    // before it reads a reference.
    sp = g_VMHandlers[5](uint32_t(OP_POP) << 24, sp, nullptr, &frame); // destination .d
    EXPECT_EQ(errors.Take(), "Pop :: Execution Error - Instruction malformed");
    sp = End();
    // Destination 15 swaps the top two items of data type 2.
    PushItem("i:1");
    PushItem("i:2");
    datafile::Assembled a = datafile::Assemble("pop.e.i 1");
    uint32_t word;
    std::memcpy(&word, a.bytecode.data(), 4);
    // The items go in as 1, then 2. After the swap 1 is on top, and the two pops return 1 and then
    // 2.
    sp = g_VMHandlers[5](word, sp, a.bytecode.data() + 4, &frame);
    EXPECT_EQ(Pop('i'), "i:1");
    EXPECT_EQ(Pop('i'), "i:2");
}

// The reference's low bits select the argument, so slot 1 reads the second one. A store to slot 5,
// with two arguments, takes its operand off the stack and writes nothing. The same instruction
// with slot 1 then changes args[1].
TEST_F(VMVariableTest, ArgumentScopeStaysInsideTheArguments)
{
    TestValue args[2] = {Real(1), Real(2)};
    g_VMArguments = args;
    g_VMArgumentCount = 2;
    // References are built by hand and passed straight to the handler, because Run can name slot 0
    // alone.
    uint32_t word, reference = 0xA0000000u | 1;
    datafile::Assembled a = datafile::Assemble("push.v argument.$a$");
    std::memcpy(&word, a.bytecode.data(), 4);
    sp = g_VMHandlers[0](word, sp, reinterpret_cast<uint8_t*>(&reference), &frame);
    EXPECT_EQ(Pop('v'), "v:real 2");
    PushItem("d:7");
    a = datafile::Assemble("pop.v.d argument.$a$");
    std::memcpy(&word, a.bytecode.data(), 4);
    reference = 0xA0000000u | 5; // slot 5 of a call with two arguments
    sp = g_VMHandlers[5](word, sp, reinterpret_cast<uint8_t*>(&reference), &frame);
    EXPECT_EQ(sp, End());
    EXPECT_EQ(DescribeValue(args[1]), "real 2");
    reference = 0xA0000000u | 1;
    PushItem("d:7");
    sp = g_VMHandlers[5](word, sp, reinterpret_cast<uint8_t*>(&reference), &frame);
    EXPECT_EQ(DescribeValue(args[1]), "real 7");
}

// The operand is the number of extra items: 0 copies one double, 8 bytes, and 1 copies two, 16
// bytes.
TEST_F(VMVariableTest, DupCopiesAndSwaps)
{
    PushItem("d:1");
    PushItem("d:2");
    Run("dup.d 0");
    EXPECT_EQ(moved, 8);
    Run("dup.d 1");
    EXPECT_EQ(moved, 16);
    // The stack now holds 1, 2, 2, 2, 2 from bottom to top. 0x8004 copies the single item four
    // below the top, which is the 1.
    Run("dup.d 0x8004");
    EXPECT_EQ(Pop('d'), "d:1");
    sp = End();
    // Strings become new records; values gain a reference.
    PushItem("s:ab");
    Run("dup.s 0");
    // The copy must be a separate record, and the two pops below each give back the reference of
    // their own string.
    EXPECT_NE(TopRaw<CountedString*>(), *reinterpret_cast<CountedString**>(sp + sizeof(void*)));
    EXPECT_EQ(Pop('s'), "s:ab");
    EXPECT_EQ(Pop('s'), "s:ab");
    PushItem("v:s:z");
    PushItem("v:s:y");
    PushItem("v:s:x");
    // x, on top, moves below y and z, whose own order stays. No item is added or lost, so moved is
    // 0 and no reference count needs to change.
    Run("dup.v 0x112"); // swap: a = 1 (X), b = 2 (Y, Z)
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(Pop('v'), "v:string y");
    EXPECT_EQ(Pop('v'), "v:string z");
    EXPECT_EQ(Pop('v'), "v:string x");
    PushItem("d:1");
    // Swap mode has no path for doubles, type 0, and reports the type instead of moving bytes.
    Run("dup.d 0x100");
    EXPECT_EQ(errors.Take(), "Argument type 0 currently unhandled by DoDup swap mode");
}

// The type suffix decides how many bytes go: popz.i takes 4 and leaves the double below intact. An
// unset value throws, even though its content would just be discarded.
TEST_F(VMVariableTest, PopzDiscardsByType)
{
    PushItem("d:9");
    PushItem("i:1");
    Run("popz.i");
    EXPECT_EQ(moved, -4);
    EXPECT_EQ(Pop('d'), "d:9");
    PushItem("s:gone");
    Run("popz.s");
    PushItem("v:s:gone");
    Run("popz.v");
    EXPECT_EQ(sp, End());
    PushItem("v:x");
    Run("popz.v");
    EXPECT_EQ(Exception(), "ReferenceError: DoPopNull : Could not find variable");
}

TEST_F(VMVariableTest, TargetReadsFollowThePrototypeChain)
{
    ZBObjectBase* base = GC_AllocObject(0, VALUE_UNSET, false);
    ZBObjectBase* object = GC_AllocObject(0, VALUE_UNSET, false);
    // The object's own slot 0 is left unset, so the read has to go on to base and find the 3
    // there.
    object->m_prototype = base;
    TestValue inherited = Real(3);
    Op_AssignValue(base->GetVariableSlot(0), &inherited);
    TestValue target = MakeKind(VALUE_OBJECT);
    target.obj = object;
    // Pushing "v:u" reserves 16 bytes, and the target is then copied over them. An undefined value
    // holds no reference, so overwriting it loses none.
    PushItem("v:u");
    std::memcpy(sp, &target, 16);
    Run("push.v target.$x$");
    EXPECT_EQ(Pop('v'), "v:real 3");
    // A store writes the object's own slot; the prototype keeps its value.
    PushItem("d:8");
    // The target goes on top of the value, because the store takes the target first.
    PushItem("v:u");
    std::memcpy(sp, &target, 16);
    Run("pop.v.d target.$x$");
    EXPECT_EQ(DescribeValue(*object->GetVariableSlot(0)), "real 8");
    EXPECT_EQ(DescribeValue(*base->GetVariableSlot(0)), "real 3");
    // An undefined target cannot be resolved; nothing is stored. (The error object's
    // properties may name slot 0 once it is made: the name is taken before.)
    std::string name = Variable_GetName(frame.name, VM_KIND_TARGET, 100000);
    PushItem("d:8");
    PushItem("v:u");
    Run("pop.v.d target.$x$");
    EXPECT_EQ(Exception(), "TypeError: Variable <unknown_object>." + name + "(100000, -2147483648) cannot be resolved.");
    // The object goes before its prototype, so its m_prototype does not point at a disposed object
    // in between.
    GC_DisposeObject(object, false);
    GC_DisposeObject(base, false);
}

}  // namespace vm_test
