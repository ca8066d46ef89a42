// Preparing a code buffer for the executor: every instruction's handler chosen once
// (with the specialised handlers of the common shapes), the ordinal of every word, and
// the check that the code from the data file is safe to run: instructions inside the
// buffer, branches onto instruction starts, types some handler takes, indexes inside
// their tables and one stack layout wherever paths meet.
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/VMExecInternal.h"
#include "Files/Code/VMFast.h"
#include "Files/Code/VMInternal.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
using namespace vm;

// What a stack item holds, as far as safety goes: plain bytes of a size, or the items
// that carry pointers.
enum Item : uint8_t { N4, N8, VALUE, STRING, WITH };

uint32_t ItemBytes(Item item)
{
    switch (item) {
    case N4: return 4;
    case N8: return 8;
    case VALUE: return 16;
    case STRING: return sizeof(void*);
    default: return VM_WITH_ITEM_SIZE;
    }
}

// The item of a data type; false for types no stack item has.
bool ItemOf(uint32_t type, Item* item)
{
    switch (type) {
    case VM_DOUBLE:
    case VM_INT64: *item = N8; return true;
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL:
    case VM_IMMEDIATE: *item = N4; return true;
    case VM_VARIABLE: *item = VALUE; return true;
    case VM_STRING:
    case VM_DEBUG_STRING: *item = STRING; return true;
    default: return false;
    }
}

// Stack layouts as shared lists: a layout is a node id, and one (below, item) pair is
// one node, so two paths agree exactly when they reach the same node.
class Layouts {
public:
    static constexpr int32_t kEmpty = 0;
    Layouts() { m_nodes.push_back({-1, N4, 0}); }
    int32_t Push(int32_t below, Item item)
    {
        uint64_t key = uint64_t(uint32_t(below)) << 8 | item;
        auto found = m_ids.find(key);
        if (found != m_ids.end()) return found->second;
        int32_t id = int32_t(m_nodes.size());
        m_nodes.push_back({below, item, m_nodes[size_t(below)].bytes + ItemBytes(item)});
        m_ids.emplace(key, id);
        return id;
    }
    int32_t Below(int32_t id) const { return m_nodes[size_t(id)].below; }
    Item Top(int32_t id) const { return m_nodes[size_t(id)].item; }
    uint32_t Bytes(int32_t id) const { return m_nodes[size_t(id)].bytes; }
    // The lookup only serves the check; the nodes stay for unwinding.
    void DropLookup() { std::unordered_map<uint64_t, int32_t>().swap(m_ids); }

private:
    struct Node {
        int32_t below;
        Item item;
        uint32_t bytes;
    };
    std::vector<Node> m_nodes;
    std::unordered_map<uint64_t, int32_t> m_ids;
};

} // namespace

struct VMPrepared {
    std::vector<VMHandler> handlers;             // by ordinal; one more for the end
    std::vector<VMFastInstruction> instructions; // by ordinal; one more for the end
    std::vector<int32_t> ordinals;               // by word; -1 inside an instruction; one more for the end
    // The stack layouts before each instruction and after one that falls through to the
    // next (by ordinal, -1 for none): what unwinding releases.
    std::vector<int32_t> layoutAt;
    std::vector<int32_t> layoutAfter;
    Layouts layouts;
    // The try statements' hooks, by the ordinal of their call.
    std::vector<std::pair<int32_t, VMTrySite>> trySites;
    uint32_t stackBytes = 0; // the most the code stacks above its base
    std::string refusal;     // why the code does not run; empty when it does
    VMRunTables run;         // the tables above, for the executor

    VMPrepared() = default;
    VMPrepared(const VMPrepared&) = delete;
    VMPrepared& operator=(const VMPrepared&) = delete;
    ~VMPrepared() { VM_ReleaseFast(&instructions); }
};

VMBuffer::~VMBuffer() { delete prepared; }

namespace {

// Limits that keep a checked stack on a page the executor can give it.
constexpr uint32_t kMaxStackBytes = 1u << 20;

class Checker {
public:
    Checker(const VMBuffer* buffer, uint32_t start, VMPrepared* out) : m_buffer(buffer), m_start(start), m_out(out) {}

    bool Run()
    {
        if (!Decode()) return false;
        return Walk();
    }

private:
    const VMBuffer* m_buffer;
    uint32_t m_start;
    VMPrepared* m_out;
    std::vector<uint32_t> m_offsets; // by ordinal
    std::vector<int32_t>& m_layout = m_out->layoutAt; // by ordinal; -1 not reached yet
    Layouts& m_layouts = m_out->layouts;
    std::vector<int32_t> m_work;
    int32_t m_stepping = -2; // the ordinal whose successors are being reached

    bool Refuse(uint32_t offset, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        char line[320];
        std::snprintf(line, sizeof line, "the instruction at 0x%x %s", offset, text);
        m_out->refusal = line;
        return false;
    }

    uint32_t WordAt(uint32_t offset) const { return Load<uint32_t>(m_buffer->code + offset); }

    // Every instruction and its operand lie inside the buffer.
    bool Decode()
    {
        const uint32_t size = m_buffer->size;
        if (size % 4) {
            m_out->refusal = "its size is not a whole number of words";
            return false;
        }
        m_out->ordinals.assign(size / 4 + 1, -1);
        for (uint32_t at = 0; at < size;) {
            uint32_t length = VM_InstructionSize(WordAt(at));
            if (length > size - at) return Refuse(at, "runs past the end of the code");
            m_out->ordinals[at / 4] = int32_t(m_offsets.size());
            m_offsets.push_back(at);
            at += length;
        }
        m_out->ordinals[size / 4] = int32_t(m_offsets.size());
        m_out->handlers.assign(m_offsets.size() + 1, VM_RefusedHandler);
        if (m_start > size || m_start % 4 || m_out->ordinals[m_start / 4] < 0) {
            m_out->refusal = "its entry does not start on an instruction";
            return false;
        }
        return true;
    }

    // The ordinal of a branch target: an instruction start, or the end of the code.
    bool Target(uint32_t offset, uint32_t word, int32_t* ordinal)
    {
        int64_t target = int64_t(offset) + 4 * int64_t(VM_BranchWords(word));
        if (target < 0 || target > int64_t(m_buffer->size) || m_out->ordinals[size_t(target / 4)] < 0)
            return Refuse(offset, "branches off the code's instructions");
        *ordinal = m_out->ordinals[size_t(target / 4)];
        return true;
    }

    // The ordinal of a try statement's entry: an instruction start, or the end of the code.
    bool EntryOrdinal(uint32_t at, int32_t offset, int32_t* ordinal)
    {
        if (offset < 0 || uint32_t(offset) > m_buffer->size || offset % 4 || m_out->ordinals[size_t(offset / 4)] < 0)
            return Refuse(at, "hooks a try statement whose code is off the code's instructions");
        *ordinal = m_out->ordinals[size_t(offset / 4)];
        return true;
    }

    // The whole number an instruction pushes as a constant.
    bool PushedConstant(int32_t ordinal, int32_t* value) const
    {
        const uint32_t at = m_offsets[size_t(ordinal)];
        const uint32_t word = WordAt(at);
        const uint32_t slot = VM_Opcode(word) & 0x1F, type = VM_Type1(word);
        const bool operand = (VM_Opcode(word) & VM_OPERAND_BIT) != 0;
        if (slot == 4 || (slot == 0 && type == VM_IMMEDIATE)) {
            *value = VM_Immediate(word);
            return true;
        }
        if (slot != 0 || !operand) return false;
        double number;
        if (type == VM_INT32) number = Load<int32_t>(m_buffer->code + at + 4);
        else if (type == VM_DOUBLE) number = Load<double>(m_buffer->code + at + 4);
        else if (type == VM_INT64) number = double(Load<int64_t>(m_buffer->code + at + 4));
        else return false;
        if (!(number >= INT32_MIN && number <= INT32_MAX) || number != int32_t(number)) return false;
        *value = int32_t(number);
        return true;
    }
    // The value item of argument `n` (0 on top) of the call at the ordinal, when the two
    // instructions just before its pushes made it from a constant.
    bool ArgumentConstant(int32_t call, int32_t n, int32_t* value) const
    {
        const int32_t conv = call - 1 - 2 * n;
        if (conv < 1) return false;
        const uint32_t word = WordAt(m_offsets[size_t(conv)]);
        const bool toValue = (VM_Opcode(word) & 0x1F) == 7 && !(word & 0x300) && VM_Type2(word) == VM_VARIABLE;
        return toValue && PushedConstant(conv - 1, value);
    }

    // A try statement's hook: its catch and finally begin on the stack the statement
    // found, with the thrown value on top.
    bool CheckTryHook(uint32_t at, int32_t ordinal, uint32_t argc, int32_t base)
    {
        VMTrySite site{-1, -1, base};
        if (argc != 2 || !ArgumentConstant(ordinal, 0, &site.catchOffset) ||
            !ArgumentConstant(ordinal, 1, &site.finallyOffset))
            return Refuse(at, "hooks a try statement whose offsets are not constants of its call");
        m_out->trySites.emplace_back(ordinal, site);
        const int32_t entry = m_layouts.Push(base, VALUE);
        for (int32_t offset : {site.catchOffset, site.finallyOffset}) {
            int32_t target = 0;
            if (offset != -1 && (!EntryOrdinal(at, offset, &target) || !Reach(at, target, entry))) return false;
        }
        return true;
    }

    bool Reach(uint32_t from, int32_t ordinal, int32_t layout)
    {
        if (m_layouts.Bytes(layout) > kMaxStackBytes) return Refuse(from, "stacks more than the executor allows");
        if (ordinal == m_stepping + 1) m_out->layoutAfter[size_t(m_stepping)] = layout;
        if (size_t(ordinal) >= m_offsets.size()) return true; // the end of the code
        int32_t& known = m_layout[size_t(ordinal)];
        if (known < 0) {
            known = layout;
            m_work.push_back(ordinal);
            if (m_layouts.Bytes(layout) > m_out->stackBytes) m_out->stackBytes = m_layouts.Bytes(layout);
            return true;
        }
        if (known != layout) return Refuse(m_offsets[size_t(ordinal)], "is reached with two different stacks");
        return true;
    }

    bool Pop(uint32_t at, int32_t* layout, Item item)
    {
        if (*layout == Layouts::kEmpty) return Refuse(at, "pops below the stack's base");
        if (m_layouts.Top(*layout) != item) return Refuse(at, "reads an item as a kind it was not pushed as");
        *layout = m_layouts.Below(*layout);
        return true;
    }
    bool PopType(uint32_t at, int32_t* layout, uint32_t type)
    {
        Item item;
        if (!ItemOf(type, &item)) return Refuse(at, "names a type no handler takes");
        return Pop(at, layout, item);
    }
    bool PopValues(uint32_t at, int32_t* layout, uint32_t count)
    {
        for (uint32_t i = 0; i < count; i++)
            if (!Pop(at, layout, VALUE)) return false;
        return true;
    }
    void Push(int32_t* layout, Item item) { *layout = m_layouts.Push(*layout, item); }
    bool PushType(uint32_t at, int32_t* layout, uint32_t type)
    {
        Item item;
        if (!ItemOf(type, &item)) return Refuse(at, "names a type no handler takes");
        Push(layout, item);
        return true;
    }

    // The top n items, top first; false when the stack has fewer.
    bool TopItems(uint32_t at, int32_t layout, uint32_t n, std::vector<Item>* items)
    {
        items->clear();
        for (uint32_t i = 0; i < n; i++) {
            if (layout == Layouts::kEmpty) return Refuse(at, "pops below the stack's base");
            items->push_back(m_layouts.Top(layout));
            layout = m_layouts.Below(layout);
        }
        return true;
    }

    bool VariableId(uint32_t at, uint32_t reference, int32_t kind)
    {
        int32_t id = int32_t(reference & VM_REF_ID_MASK);
        if (kind == VM_KIND_ARGUMENT || id >= VARIABLE_SLOT_BASE || id < Variable_BuiltIn_Count()) return true;
        return Refuse(at, "names variable %d, which no table has", id);
    }

    // What a variable reference pops: the index, the kind, the target values.
    bool PopReference(uint32_t at, uint32_t word, bool inlineReference, int32_t* layout)
    {
        uint32_t reference = inlineReference ? WordAt(at + 4) : (VM_REF_NO_INDEX | VM_REF_KIND_INLINE | VM_REF_ID_MASK);
        int32_t kind = VM_Immediate(word);
        if (inlineReference && !VariableId(at, reference, kind)) return false;
        if (!(reference & VM_REF_NO_INDEX) && !Pop(at, layout, N4)) return false;
        if (!(reference & VM_REF_KIND_INLINE)) return Pop(at, layout, N4); // a kind from the stack names no target
        if (reference & VM_REF_KIND_IS_ID) kind += VARIABLE_SLOT_BASE;
        if (kind == VM_KIND_TARGET) return Pop(at, layout, VALUE);
        if (kind == VM_KIND_CONTAINER) return PopValues(at, layout, 2);
        return true;
    }

    bool CheckCall(uint32_t at, int32_t ordinal, uint32_t word, int32_t* layout)
    {
        uint32_t argc = word & 0xFFFF;
        uint32_t type = VM_Type1(word);
        if (type == VM_VARIABLE) {
            if (!PopValues(at, layout, argc + 2)) return false;
        } else if (type == VM_INT32 && (VM_Opcode(word) & VM_OPERAND_BIT)) {
            int32_t index = Load<int32_t>(m_buffer->code + at + 4);
            // An extension id that no package defines answers 0 when called.
            bool known = index >= 0 && index < FUNCTION_SCRIPT_BASE ? index < Function_Count()
                         : index == FUNCTION_SCRIPT_EXECUTE                 ? argc > 0
                         : index >= FUNCTION_EXTENSION_BASE                 ? true
                         : index >= FUNCTION_SCRIPT_BASE ? index - FUNCTION_SCRIPT_BASE < Script_GetCount()
                                                         : false;
            if (!known) return Refuse(at, "calls function %d, which no table has", index);
            if (index < FUNCTION_SCRIPT_BASE) {
                // A builtin reads the arguments it declares.
                const char* name = nullptr;
                BuiltinFunction implementation = nullptr;
                int32_t declared = 0;
                Function_GetByIndex(index, &name, &implementation, &declared);
                if (int32_t(argc) < declared)
                    return Refuse(at, "calls %s with %u arguments, which takes %d", name, argc, declared);
                if (!PopValues(at, layout, argc)) return false;
                if (implementation == F_Intrinsic_TryHook && !CheckTryHook(at, ordinal, argc, *layout)) return false;
            } else if (!PopValues(at, layout, argc)) {
                return false;
            }
        } else {
            return Refuse(at, "calls with a type no handler takes");
        }
        Push(layout, VALUE);
        return true;
    }

    bool CheckPop(uint32_t at, uint32_t word, int32_t* layout)
    {
        uint32_t destination = VM_Type1(word), type = VM_Type2(word);
        bool inlineReference = (VM_Opcode(word) & VM_OPERAND_BIT) != 0;
        if (destination == VM_IMMEDIATE) {
            // The top item moves below `distance` bytes of whole items; the pointer then
            // drops whole items or nothing.
            Item moved;
            if (!ItemOf(type, &moved) || !Pop(at, layout, moved)) return Refuse(at, "rearranges what it cannot");
            std::vector<Item> passed;
            int32_t distance = 4 * int8_t(word & 0xFF), dropped = 4 * int8_t((word >> 8) & 0xFF);
            if (distance < 0 || dropped < 0) return Refuse(at, "rearranges what it cannot");
            int32_t rest = *layout;
            for (int32_t bytes = 0; bytes < distance;) {
                if (rest == Layouts::kEmpty) return Refuse(at, "pops below the stack's base");
                passed.push_back(m_layouts.Top(rest));
                bytes += int32_t(ItemBytes(m_layouts.Top(rest)));
                rest = m_layouts.Below(rest);
                if (bytes > distance) return Refuse(at, "rearranges what it cannot");
            }
            Push(&rest, moved);
            for (size_t i = passed.size(); i-- > 0;) Push(&rest, passed[i]);
            for (int32_t bytes = 0; bytes < dropped;) {
                if (rest == Layouts::kEmpty) return Refuse(at, "pops below the stack's base");
                bytes += int32_t(ItemBytes(m_layouts.Top(rest)));
                rest = m_layouts.Below(rest);
                if (bytes > dropped) return Refuse(at, "rearranges what it cannot");
            }
            *layout = rest;
            return true;
        }
        if (destination == VM_INT32) {
            if (type == VM_FLOAT || type > VM_STRING) return Refuse(at, "stores a type no handler takes");
            return PopType(at, layout, type) && PopReference(at, word, inlineReference, layout);
        }
        if (destination != VM_VARIABLE) return Refuse(at, "stores into a type no handler takes");
        if (!PopReference(at, word, inlineReference, layout)) return false;
        if (type == VM_DELETE) {
            Push(layout, VALUE);
            return true;
        }
        if (type == VM_UNDEFINED) return true;
        if (type == VM_FLOAT || type > VM_STRING) return Refuse(at, "stores a type no handler takes");
        return PopType(at, layout, type);
    }

    bool CheckDup(uint32_t at, uint32_t word, int32_t* layout)
    {
        uint32_t type = VM_Type1(word);
        Item item;
        if (type > VM_STRING || !ItemOf(type, &item)) return Refuse(at, "duplicates a type no handler takes");
        std::vector<Item> items;
        if ((word >> 8) & 0x7F) {
            uint32_t a = (word >> 4) & 0xF, b = word & 0xF;
            if (type != VM_VARIABLE) return Refuse(at, "swaps a type no handler takes");
            if (!TopItems(at, *layout, a + b, &items)) return false;
            for (Item i : items)
                if (i != VALUE) return Refuse(at, "reads an item as a kind it was not pushed as");
            return true; // values for values: the layout stays
        }
        uint32_t n = word & 0x7FFF;
        bool pick = (word & 0x8000) != 0;
        if (!TopItems(at, *layout, n + (pick ? 2 : 1), &items)) return false;
        for (Item i : items)
            if (i != item) return Refuse(at, "reads an item as a kind it was not pushed as");
        for (uint32_t k = 0; k < (pick ? 1 : n + 1); k++) Push(layout, item);
        return true;
    }

    // One instruction's effect on the layout and its successors.
    bool Step(int32_t ordinal)
    {
        const uint32_t at = m_offsets[size_t(ordinal)];
        const uint32_t word = WordAt(at);
        const uint32_t opcode = VM_Opcode(word), slot = opcode & 0x1F;
        const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
        const bool hasOperand = (opcode & VM_OPERAND_BIT) != 0;
        const int32_t next = ordinal + 1;
        int32_t layout = m_layout[size_t(ordinal)];
        m_stepping = ordinal;

        switch (slot) {
        case 0: // push
            if (t1 == VM_VARIABLE) {
                if (!PopReference(at, word, hasOperand, &layout)) return false;
                Push(&layout, VALUE);
            } else if (t1 == VM_IMMEDIATE) {
                Push(&layout, N4);
            } else {
                if (!hasOperand || t1 > VM_DEBUG_STRING) return Refuse(at, "pushes a type no handler takes");
                if (t1 == VM_STRING && Load<uint32_t>(m_buffer->code + at + 4) >= GameFile_StringCount())
                    return Refuse(at, "pushes string %u, which the string table does not have",
                                  Load<uint32_t>(m_buffer->code + at + 4));
                if (!PushType(at, &layout, t1)) return false;
            }
            break;
        case 1: // push.l, push.g, push.b
        case 2:
        case 3:
            if (!hasOperand || VM_OperandSize(t1) < 4) return Refuse(at, "has no variable reference");
            if (!VariableId(at, WordAt(at + 4), VM_KIND_SELF)) return false;
            Push(&layout, VALUE);
            break;
        case 4: Push(&layout, N4); break;
        case 5:
            if (!CheckPop(at, word, &layout)) return false;
            break;
        case 6:
            if (!CheckDup(at, word, &layout)) return false;
            break;
        case 7: { // conv
            if (t1 > VM_STRING || (!(word & 0x300) && t2 > VM_STRING)) return Refuse(at, "converts a type no handler takes");
            if (!PopType(at, &layout, t1)) return false;
            uint32_t to = (word & 0x300) ? ((word & 0x100) ? VM_INT32 : VM_VARIABLE) : t2;
            if (!PushType(at, &layout, to)) return false;
            break;
        }
        case 21: // set
            if (t1 > VM_STRING || t2 > VM_STRING) return Refuse(at, "compares a type no handler takes");
            if (!PopType(at, &layout, t1) || !PopType(at, &layout, t2)) return false;
            Push(&layout, N4);
            break;
        case 17: // neg, not: one operand
        case 18: {
            uint32_t result = VM_ComputedType(word);
            if (result == VM_NO_RESULT) return Refuse(at, "computes with a type no handler takes");
            if (!PopType(at, &layout, t1) || !PushType(at, &layout, result)) return false;
            break;
        }
        case 25:
            if (!CheckCall(at, ordinal, word, &layout)) return false;
            break;
        case 22:
        case 23:
        case 24: { // b, bt, bf
            int32_t target = 0;
            if (!Target(at, word, &target)) return false;
            if (slot == 22) return Reach(at, target, layout);
            if (!Pop(at, &layout, N4)) return false;
            return Reach(at, target, layout) && Reach(at, next, layout);
        }
        case 26: { // pushenv
            int32_t target = 0;
            if (!Target(at, word, &target)) return false;
            if (!Pop(at, &layout, (word & 0x800000) ? VALUE : N4)) return false;
            Push(&layout, WITH);
            return Reach(at, target, layout) && Reach(at, next, layout);
        }
        case 27: { // popenv; the leaving form's type bits overlap its offset, which it never uses
            int32_t inside = layout;
            if (!Pop(at, &layout, WITH)) return false;
            if (((word >> 16) & 0xFF) == 0xF0) return Reach(at, next, layout);
            int32_t target = 0;
            if (!Target(at, word, &target)) return false;
            return Reach(at, target, inside) && Reach(at, next, layout);
        }
        case 28: // ret
            if (t1 != VM_IMMEDIATE && (t1 > VM_STRING || !PopType(at, &layout, t1)))
                return Refuse(at, "returns a type no handler takes");
            return true;
        case 29: return true; // exit
        case 30:
        case 31:
            if (opcode == OP_BREAK) {
                if ((word & 0xFFFF) == 0xFFFF) {
                    std::vector<Item> top;
                    if (!TopItems(at, layout, 1, &top)) return false;
                    if (top[0] != N4) return Refuse(at, "reads an item as a kind it was not pushed as");
                }
                break;
            }
            if (t1 > VM_STRING) return Refuse(at, "discards a type no handler takes");
            if (!PopType(at, &layout, t1)) return false;
            break;
        default: { // mul to shr: two operands
            uint32_t result = VM_ComputedType(word);
            if (result == VM_NO_RESULT) return Refuse(at, "computes with types no handler takes");
            if (!PopType(at, &layout, t1) || !PopType(at, &layout, t2) || !PushType(at, &layout, result)) return false;
            break;
        }
        }
        return Reach(at, next, layout);
    }

    bool Walk()
    {
        m_layout.assign(m_offsets.size(), -1);
        m_out->layoutAfter.assign(m_offsets.size(), -1);
        if (!Reach(m_start, m_out->ordinals[m_start / 4], Layouts::kEmpty)) return false;
        while (!m_work.empty()) {
            int32_t ordinal = m_work.back();
            m_work.pop_back();
            if (!Step(ordinal)) return false;
        }
        // Handlers only for what can run; the rest keeps the refusing handler.
        std::vector<bool> reached(m_offsets.size());
        for (size_t i = 0; i < m_offsets.size(); i++) {
            reached[i] = m_layout[i] >= 0;
            if (reached[i])
                m_out->handlers[i] = VM_ChooseHandler(WordAt(m_offsets[i]), m_buffer->code + m_offsets[i] + 4);
        }
        VM_DecodeFast(m_buffer->code, m_buffer->size, m_offsets, m_out->ordinals, reached, &m_out->instructions);
        std::sort(m_out->trySites.begin(), m_out->trySites.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        m_layouts.DropLookup();
        return true;
    }
};
} // namespace

bool VMBuffer_Prepare(VMBuffer* buffer, uint32_t startOffset)
{
    if (buffer->prepared) return buffer->prepared->refusal.empty();
    buffer->prepared = new VMPrepared;
    Checker checker(buffer, startOffset, buffer->prepared);
    // The checker reads the code as it was loaded, without the debugger's break words.
    const bool armed = Debug_RestoreBreakpoints();
    const bool accepted = checker.Run();
    if (armed) Debug_ArmBreakpoints();
    if (accepted) {
        VMPrepared& p = *buffer->prepared;
        p.run = {p.handlers.data(), p.ordinals.data(), p.instructions.data(), p.stackBytes};
        buffer->run = &p.run;
        return true;
    }
    DebugConsole->Output("Bytecode refused: %s\n", buffer->prepared->refusal.c_str());
    return false;
}

const char* VMBuffer_Refusal(const VMBuffer* buffer)
{
    return buffer && buffer->prepared && !buffer->prepared->refusal.empty() ? buffer->prepared->refusal.c_str()
                                                                               : nullptr;
}


namespace {
// The layout of a level's stack of `depth` bytes at the instruction of the ordinal, or -1.
// A handler that stopped left the stack as it found it less what it popped, or with its
// results pushed: the layout after a falling-through instruction, else the one before
// it cut down to the depth.
int32_t LayoutAt(const VMPrepared& p, int32_t ordinal, uint32_t depth)
{
    if (ordinal < 0 || size_t(ordinal) >= p.layoutAt.size()) return -1;
    const Layouts& layouts = p.layouts;
    int32_t layout = p.layoutAfter[size_t(ordinal)];
    if (layout >= 0 && layouts.Bytes(layout) == depth) return layout;
    layout = p.layoutAt[size_t(ordinal)];
    while (layout > Layouts::kEmpty && layouts.Bytes(layout) > depth) layout = layouts.Below(layout);
    return layout >= 0 && layouts.Bytes(layout) == depth ? layout : -1;
}

// Releases the items of the layout at sp down to `keep` bytes.
void ReleaseDown(const Layouts& layouts, int32_t layout, uint8_t* sp, uint32_t keep)
{
    for (; layout != Layouts::kEmpty && layouts.Bytes(layouts.Below(layout)) >= keep; layout = layouts.Below(layout)) {
        Item item = layouts.Top(layout);
        if (item == VALUE) ReleaseItem(sp, VM_VARIABLE);
        else if (item == STRING) ReleaseItem(sp, VM_STRING);
        sp += ItemBytes(item);
    }
}
} // namespace

void VMBuffer_ReleaseItems(const VMBuffer* buffer, int32_t ordinal, uint8_t* sp, uint32_t depth, uint32_t keep)
{
    if (depth <= keep || !buffer->prepared) return;
    const int32_t layout = LayoutAt(*buffer->prepared, ordinal, depth);
    if (layout >= 0) ReleaseDown(buffer->prepared->layouts, layout, sp, keep);
}

const VMTrySite* VMBuffer_TrySite(const VMBuffer* buffer, int32_t ordinal)
{
    if (!buffer || !buffer->prepared) return nullptr;
    const auto& sites = buffer->prepared->trySites;
    auto found = std::lower_bound(sites.begin(), sites.end(), ordinal,
                                  [](const auto& site, int32_t key) { return site.first < key; });
    return found != sites.end() && found->first == ordinal ? &found->second : nullptr;
}

bool VMBuffer_UnwindTo(const VMBuffer* buffer, int32_t ordinal, uint8_t** sp, uint32_t depth, int32_t base)
{
    if (!buffer->prepared || base < 0) return false;
    const VMPrepared& p = *buffer->prepared;
    const int32_t layout = LayoutAt(p, ordinal, depth);
    if (layout < 0) return false;
    const uint32_t keep = p.layouts.Bytes(base);
    int32_t below = layout;
    while (below != Layouts::kEmpty && p.layouts.Bytes(below) > keep) below = p.layouts.Below(below);
    if (below != base) return false;
    ReleaseDown(p.layouts, layout, *sp, keep);
    *sp += depth - keep;
    return true;
}
