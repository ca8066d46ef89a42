// Bytecode as people read it: code offsets to source lines (with #line directives) and
// the text of a line, and the listing of a code buffer, one instruction a line.
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/VM.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using namespace vm;

// Makes bytecode readable: a code offset becomes a line number or the text of its line, and a
// whole buffer becomes a listing. VM_FindLineEntry picks a record from the line table;
// VM_LineOfEntry and VM_SourceLineText take that record and walk the source from its start, one
// UTF-8 code point per step. A record is two int32 values, the code offset and then the source
// position. VM_ListCode needs no line table and decodes the instruction words directly.
constexpr uint32_t kLineRecord = 8;

// Bytes of the UTF-8 sequence that starts with the byte (1 for a stray one).
uint32_t CodePointBytes(uint8_t lead)
{
    // Each test is only a lower bound, so the highest must come first: 0xE2 fails the first and
    // gives 3. Continuation bytes, 0x80 to 0xBF, fall through to 1, so malformed text still moves
    // on.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Steps over one code point, never past the terminating NUL.
const char* NextCodePoint(const char* p)
{
    // Each byte is tested before it is passed, so a sequence cut short by the end of the text
    // stops on the NUL. At the NUL itself the pointer does not move, so loops must test for it
    // themselves.
    uint32_t n = CodePointBytes(uint8_t(*p));
    for (uint32_t i = 0; i < n && *p; i++) p++;
    return p;
}

// Steps exactly as the walks below do, so its result can be compared with a record's source
// position.
int32_t CountCodePoints(const char* text)
{
    int32_t n = 0;
    for (const char* p = text; *p; p = NextCodePoint(p)) n++;
    return n;
}

int32_t SourcePosition(const uint8_t* entry) { return Load<int32_t>(entry + 4); }

// The first character may be anything but a newline or the end; the directive's text is matched
// from the second. Testing line[0] first keeps line + 1 inside the string.
bool IsDirective(const char* line) { return line[0] && line[0] != '\n' && std::strncmp(line + 1, "#line ", 6) == 0; }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The directive's name (up to the first white space) and number.
void ReadDirective(const char* line, std::string* name, int32_t* number)
{
    // Skips the leading character and the six of "#line ", so this may only be called on a line
    // IsDirective accepted.
    const char* p = line + 7;
    const char* start = p;
    while (*p && *p != '\n' && !IsSpace(*p)) p++;
    name->assign(start, size_t(p - start));
    while (IsSpace(*p)) p++;
    *number = int32_t(std::strtol(p, nullptr, 10));
}
} // namespace

// The result points into the table and lives no longer than it does. It is null without a table or
// when the offset lies before the first record.
const uint8_t* VM_FindLineEntry(const VMBuffer* lineTable, int32_t offset)
{
    if (!lineTable || !lineTable->code) return nullptr;
    uint32_t count = lineTable->size / kLineRecord;
    // The records are sorted by offset: the last one not past it applies.
    uint32_t low = 0, high = count;
    // Finds the first record past the offset, then steps back one. With offsets 0, 8 and 20 and a
    // search for 12, low ends at 2 and the record for 8 is returned; among equal offsets the last
    // wins.
    while (low < high) {
        uint32_t mid = (low + high) / 2;
        if (Load<int32_t>(lineTable->code + mid * kLineRecord) <= offset) low = mid + 1;
        else high = mid;
    }
    return low == 0 ? nullptr : lineTable->code + (low - 1) * kLineRecord;
}

// Returns -1 when there is no entry or source. directiveName is written only when a directive is
// met, so the caller must set it beforehand to tell the cases apart; the name is a fresh
// Memory_Alloc block that passes to the caller.
int32_t VM_LineOfEntry(const uint8_t* entry, const char* source, char** directiveName)
{
    if (!entry || !source) return -1;
    int32_t n = SourcePosition(entry);
    // This length is in bytes, never less than the number of code points, so the clamp is only a
    // rough bound and the loop's own NUL test ends the walk.
    int32_t length = int32_t(std::strlen(source));
    if (n > length) n = length - 1;
    if (n < 0) return -1;
    int32_t lineEnds = 0;
    const char* p = source;
    for (int32_t i = 0; i < n && *p; i++) {
        if (*p == '\n') {
            lineEnds++;
            if (IsDirective(p + 1)) {
                std::string name;
                int32_t number = 0;
                ReadDirective(p + 1, &name, &number);
                if (directiveName) {
                    *directiveName = static_cast<char*>(Memory_Alloc(uint32_t(name.size() + 1), "Files\\Code\\VM_Debug", __LINE__, false));
                    std::memcpy(*directiveName, name.c_str(), name.size() + 1);
                }
                return lineEnds + number - 1;
            }
        }
        p = NextCodePoint(p);
    }
    // Lines count from 1: in "a\nb\nc", position 4 has two newlines before it and gives 3.
    return lineEnds + 1;
}

const char* VM_SourceLineText(const uint8_t* entry, const char* source)
{
    // Shared by all calls: the next one overwrites the text, so a caller that keeps it must copy
    // it.
    static char text[256];
    if (!entry || !source) return "<unknown source line>";
    int32_t n = SourcePosition(entry);
    int32_t count = CountCodePoints(source);
    if (n > count) n = count - 1;
    const char* lineStart = source;
    const char* p = source;
    for (int32_t i = 0; i < n && *p; i++) {
        // Ends up after the last newline before the position; the copy below then takes the line
        // from its start, not from the position.
        if (*p == '\n') lineStart = p + 1;
        p = NextCodePoint(p);
    }
    size_t used = 0;
    for (p = lineStart; *p && *p != '\n';) {
        const char* next = NextCodePoint(p);
        size_t bytes = size_t(next - p);
        // Stops at a whole code point with room left for the NUL: with 253 bytes used, a 3-byte
        // character would need 256 of 255 and is left out.
        if (used + bytes > sizeof text - 1) break;
        std::memcpy(text + used, p, bytes);
        used += bytes;
        p = next;
    }
    text[used] = 0;
    return text;
}

const char* VM_Mnemonic(uint32_t opcode)
{
    switch (opcode & 0xFF) {
    case OP_POPV: return "popv";
    case OP_POP: return "pop";
    case OP_CONV: return "conv";
    case OP_MUL: return "mul";
    case OP_DIV: return "div";
    case OP_REM: return "rem";
    case OP_MOD: return "mod";
    case OP_ADD: return "add";
    case OP_SUB: return "sub";
    case OP_AND: return "and";
    case OP_OR: return "or";
    case OP_XOR: return "xor";
    case OP_NEG: return "neg";
    case OP_NOT: return "not";
    case OP_SHL: return "shl";
    case OP_SHR: return "shr";
    case OP_SET: return "set";
    case OP_PUSHV: return "pushv";
    case OP_PUSH: return "push";
    case OP_PUSHI: return "push.i";
    case OP_DUP: return "dup";
    case OP_CALLV:
    case OP_CALL: return "call";
    case OP_RET: return "ret";
    case OP_EXIT: return "exit";
    case OP_POPZ: return "popz";
    case OP_B: return "b";
    case OP_BT: return "bt";
    case OP_BF: return "bf";
    case OP_PUSHENV: return "pushenv";
    case OP_POPENV: return "popenv";
    case OP_PUSHL: return "push.l";
    case OP_PUSHG: return "push.g";
    case OP_PUSHB: return "push.b";
    case OP_BREAK: return "break";
    default: return "unknown";
    }
}

const char* VM_TypeSuffix(uint32_t type)
{
    static const char* const kSuffixes[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                              ".~", ".u", "",   "",   "",   "",   "",   ".e"};
    // The mask keeps any type number inside the 16 entries; those without a suffix give an empty
    // text.
    return kSuffixes[type & 0xF];
}

// Needs no prepared buffer and bounds its own reads, so it can also list code the checker refused.
void VM_ListCode(const char* nameContext, const VMBuffer* code, tagIConsole* console)
{
    if (!code || !code->code || !console) return;
    for (uint32_t at = 0; at + 4 <= code->size;) {
        const uint8_t* p = code->code + at;
        const uint32_t word = Load<uint32_t>(p);
        const uint32_t opcode = VM_Opcode(word), type1 = VM_Type1(word);
        const bool hasOperand = (opcode & VM_OPERAND_BIT) != 0;
        uint32_t size = 4 + (hasOperand ? VM_OperandSize(type1) : 0);
        // An operand cut off by the end of the buffer is shown only as bytes: a 12-byte push with
        // 8 bytes left is cut to 8, and the size test below then skips decoding it.
        if (size > code->size - at) size = code->size - at;

        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "[%08x] %08x : ", at, word);
        std::string line = buffer;
        // Counts from a fixed 11, not the prefix's real width; only the distance to the stops at
        // 36 and 46 matters. Four bytes reach 19 and get 17 spaces, twelve reach 35 and get one.
        int32_t column = 11;
        for (uint32_t i = 0; i < size; i++, column += 2) {
            std::snprintf(buffer, sizeof buffer, "%02x", p[i]);
            line += buffer;
        }
        for (; column < 36; column++) line += ' ';

        const char* mnemonic = VM_Mnemonic(opcode);
        line += mnemonic;
        column += int32_t(std::strlen(mnemonic));
        if (!(opcode & VM_BRANCH_BIT)) {
            line += VM_TypeSuffix(type1);
            column += 2;
            if (!(opcode & VM_ONE_TYPE_BIT)) {
                line += VM_TypeSuffix(VM_Type2(word));
                column += 2;
            }
        }
        for (; column < 46; column++) line += ' ';

        const uint8_t* operand = p + 4;
        if (type1 == VM_IMMEDIATE && !(opcode & VM_BRANCH_BIT)) {
            std::snprintf(buffer, sizeof buffer, "%d", VM_Immediate(word));
            line += buffer;
        } else if (hasOperand && size == 4 + VM_OperandSize(type1)) {
            switch (type1) {
            // A very large double prints more digits than the buffer holds; snprintf cuts it at 63
            // characters.
            case VM_DOUBLE: std::snprintf(buffer, sizeof buffer, "%f", Load<double>(operand)); line += buffer; break;
            case VM_FLOAT: std::snprintf(buffer, sizeof buffer, "%f", double(Load<float>(operand))); line += buffer; break;
            case VM_INT32: {
                int32_t value = Load<int32_t>(operand);
                // Stays null unless a call's index is in the builtin range and the lookup fills
                // it; otherwise the plain number is printed.
                const char* name = nullptr;
                BuiltinFunction implementation = nullptr;
                int32_t count = 0;
                if (opcode == OP_CALL && value >= 0 && value < FUNCTION_SCRIPT_BASE)
                    Function_GetByIndex(value, &name, &implementation, &count);
                if (name) line += name;
                else {
                    std::snprintf(buffer, sizeof buffer, "%d", value);
                    line += buffer;
                }
                break;
            }
            case VM_INT64:
                std::snprintf(buffer, sizeof buffer, "%" PRId64, Load<int64_t>(operand));
                line += buffer;
                break;
            case VM_BOOL: line += Load<int32_t>(operand) == 1 ? "true" : "false"; break;
            case VM_VARIABLE: {
                uint32_t reference = Load<uint32_t>(operand);
                // Without this bit the kind comes from the stack at run time, so no name can be
                // looked up here.
                if (!(reference & VM_REF_KIND_INLINE)) {
                    line += "$unknown$";
                    break;
                }
                // The immediate is an id here when the bit is set, and the base moves it clear of
                // the kinds, as PopReference does in the checker.
                int32_t kind = VM_Immediate(word) + ((reference & VM_REF_KIND_IS_ID) ? VARIABLE_SLOT_BASE : 0);
                line += '$';
                line += Variable_GetName(nameContext, kind, int32_t(reference & VM_REF_ID_MASK));
                line += '$';
                break;
            }
            case VM_STRING: {
                // The operand is an index into the game file's string table, not a pointer; an
                // index with no text prints empty quotes.
                uint32_t length = 0;
                const char* text = GameFile_StringAt(Load<uint32_t>(operand), &length);
                line += '"';
                if (text) line.append(text, length);
                line += '"';
                break;
            }
            case VM_DEBUG_STRING: {
                int32_t index = Load<int32_t>(operand);
                line += '"';
                if (index >= 0 && index < g_VMDebugStringCount && g_VMDebugStrings[index]) line += g_VMDebugStrings[index];
                line += '"';
                break;
            }
            default: break;
            }
        } else if (opcode & VM_BRANCH_BIT) {
            // Counted in words from the branch itself, not from the instruction after it: at 0x20
            // with -3 words the target is 0x14. The sum is signed 64-bit so that backward branches
            // work.
            std::snprintf(buffer, sizeof buffer, "0x%08x", uint32_t(int64_t(at) + 4 * int64_t(VM_BranchWords(word))));
            line += buffer;
        }
        line += '\n';
        // Passed as an argument, never as the format, since listed strings may contain percent
        // signs.
        console->Output("%s", line.c_str());
        // At least 4, because the loop runs only with a whole word left, so the listing always
        // advances.
        at += size;
    }
}
