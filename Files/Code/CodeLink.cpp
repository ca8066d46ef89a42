// The compiled-code link record and the code chunks of the data file: CODE (checked
// against the compiled game), FUNC (function names patched into the bytecode) and the
// fatal load errors they share with VARI. Their readers and GameFile_LoadError are
// declared in Files/Runner/GameFile.h with the container's other chunk readers.
#include "Files/Code/CodeLink.h"

#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {
CompiledCodeProvider g_provider = nullptr;
const CompiledCodeLink* g_link = nullptr;
uint32_t g_codeCount = 0; // entries of the CODE chunk seen by the pre-scan (bytecode binding)
const uint8_t* g_codeBody = nullptr;

bool Damaged(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Damaged(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugConsole->Output("The game data file is damaged: %s\n", text);
    return false;
}

// Opcode renumbering of bytecode older than format 15, by bits 24-28 of the word.
constexpr uint8_t kOldOpcodes[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                     20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};

void RenumberOldBytecode(uint32_t offset, uint32_t length)
{
    uint8_t* code = GameFile_WritableAt(offset);
    uint32_t pos = 0;
    while (length - pos >= 4) {
        uint32_t word = GameFile_U32(code + pos);
        uint32_t old = (word >> 24) & 0x1F;
        uint32_t renumbered = kOldOpcodes[old];
        uint32_t out = (word & ~0x1F000000u) | renumbered << 24;
        if (renumbered == 21) out = (out & ~0xFF00u) | ((old - 16) & 0xFF) << 8;
        for (int i = 0; i < 4; i++) code[pos + i] = uint8_t(out >> (8 * i));
        uint32_t size = VM_InstructionSize(word);
        if (size > length - pos) break;
        pos += size;
    }
}

// One CODE record: its name, where its bytecode lies (all inside the file), its locals
// count, argument word and start offset (format 15 and above; 0 before).
struct CodeRecord {
    const char* name;
    uint32_t codeOffset;
    uint32_t codeLength;
    uint32_t localsCount;
    uint32_t argumentWord;
    uint32_t startOffset;
};

bool ReadCodeRecord(uint32_t record, CodeRecord* out)
{
    const uint32_t size = g_Format15 ? 24 : 8;
    if (!GameFile_HasRange(record, size)) return Damaged("a code entry lies outside the file");
    const uint8_t* p = GameFile_Base + record;
    out->name = GameFile_TextAt(GameFile_U32(p));
    out->codeLength = GameFile_U32(p + 4);
    out->localsCount = out->argumentWord = out->startOffset = 0;
    if (!out->name) return Damaged("a code entry's name lies outside the file");
    if (g_Format15) {
        out->localsCount = GameFile_U16(p + 8);
        out->argumentWord = GameFile_U16(p + 10);
        out->startOffset = GameFile_U32(p + 16);
        int64_t start = int64_t(record) + 12 + int32_t(GameFile_U32(p + 12));
        if (start < 0 || start > int64_t(GameFile_Size))
            return Damaged("the bytecode of %s lies outside the file", out->name);
        out->codeOffset = uint32_t(start);
    } else {
        out->codeOffset = record + 8;
    }
    if (!GameFile_HasRange(out->codeOffset, out->codeLength))
        return Damaged("the bytecode of %s lies outside the file", out->name);
    return true;
}
} // namespace

void Code_SetCompiledCodeProvider(CompiledCodeProvider provider) { g_provider = provider; }

void Code_LinkCompiled(CompiledCodeLink* link)
{
    *link = CompiledCodeLink{};
    if (g_provider) g_provider(link);
    link->stackTraceHead = &g_pStackTraceHead;
    Code_SetCompiledFunctions(link->functions, int32_t(link->functionCount));
    // Until the data file says otherwise: only its code without a table makes bytecode.
    g_CodeCompiled = true;
}

namespace {
// Made on first use: the marks come from static initialisers of the compiled game.
std::unordered_set<CompiledEventFunction>& OnlyInheriting()
{
    static std::unordered_set<CompiledEventFunction> functions;
    return functions;
}
} // namespace

void Code_MarkOnlyInherits(void (*function)(CInstance* self, CInstance* other)) { OnlyInheriting().insert(function); }

bool Code_OnlyInherits(const CCode* code)
{
    return code && code->m_compiled && OnlyInheriting().count(code->m_compiled->function);
}

const CompiledCodeLink* Code_GetLink() { return g_link; }
void Code_SetLink(const CompiledCodeLink* link) { g_link = link; }

void GameFile_LoadError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_ExitCode = 1;
    Error_Show(text, true);
    if (g_LaunchedByLauncher) {
        Game_End();
        return;
    }
    Runner_Exit(1);
}

bool Code_Load(const uint8_t* body, uint32_t length)
{
    // Compiled code keeps the compiled-function count; only bytecode takes the chunk's.
    g_codeBody = nullptr;
    g_codeCount = 0;
    g_CodeCompiled = Code_CompiledFunctionCount() > 0;
    if (g_CodeCompiled) return true;
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) return Damaged("the code list does not fit its chunk");
    g_codeCount = GameFile_U32(body);
    g_codeBody = body;
    return true;
}

void Code_ForgetChunk()
{
    Code_ForgetChains();
    g_codeBody = nullptr;
    g_codeCount = 0;
    // The next file's code counts as compiled until its chunk says otherwise.
    g_CodeCompiled = true;
}

bool Code_GetRecord(int32_t index, CodeRecordInfo* out)
{
    if (!g_codeBody || index < 0 || uint32_t(index) >= g_codeCount) return false;
    CodeRecord record{};
    if (!ReadCodeRecord(GameFile_U32(g_codeBody + 4 + 4 * uint32_t(index)), &record)) return false;
    out->name = record.name;
    out->size = record.codeLength;
    out->localsCount = record.localsCount;
    out->argumentWord = record.argumentWord;
    out->code = GameFile_Base + record.codeOffset;
    out->startOffset = record.startOffset;
    return true;
}

bool Code_ReadChunk(const uint8_t* body, uint32_t length)
{
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) return Damaged("the code list does not fit its chunk");
    const uint32_t count = GameFile_U32(body);
    const int32_t compiled = Code_CompiledFunctionCount();
    // Code entry i runs compiled function i: the two lists must be the same game.
    if (g_CodeCompiled && compiled > 0 && count != uint32_t(compiled)) {
        GameFile_LoadError("Error on load\nThe data file has %u code entries; the compiled game has %d\n", count,
                           compiled);
        return false;
    }
    for (uint32_t i = 0; i < count; i++) {
        CodeRecord record{};
        if (!ReadCodeRecord(GameFile_U32(body + 4 + 4 * i), &record)) return false;
        if (!g_Format15) RenumberOldBytecode(record.codeOffset, record.codeLength);
        const CompiledFunction* function = g_CodeCompiled ? Code_CompiledFunctionAt(int32_t(i)) : nullptr;
        if (function && (!function->name || std::strcmp(function->name, record.name) != 0)) {
            GameFile_LoadError("Error on load\nCode entry %u is %s in the data file but %s in the compiled game\n", i,
                               record.name, function->name ? function->name : "(null)");
            return false;
        }
    }
    return true;
}

namespace {

// ---- occurrence chains ----
// Each occurrence in the code links to the next: the instruction's operand word (+4)
// holds the distance to it and receives the resolved function index or variable id.

enum class Occurrence : uint8_t { Function, Variable, OldVariable };

struct Chain {
    const char* name;
    uint32_t address; // the next occurrence; 0 is none, as every offset of the file
    uint32_t remaining;
    uint32_t value;
    Occurrence kind;
    bool record = false; // keeps where it patched in `visited`, room for every link
    bool left = false;   // a link pointed outside the file
    std::unique_ptr<uint32_t[]> visited;
    uint32_t patched = 0;
};

void StoreU32(uint8_t* word, uint32_t value)
{
    for (int i = 0; i < 4; i++) word[i] = uint8_t(value >> (8 * i));
}

// The loaded file as the chain walks see it, read once: their stores into the file could
// alias the globals.
struct FileView {
    uint8_t* base = GameFile_WritableAt(0);
    uint32_t size = GameFile_Size;
    uint32_t readEnd = GameFile_ReadEnd;
    uint32_t pendingEnd = GameFile_PendingEnd;
};

// A chain being walked, with its cursor in locals (off the path from one link to the
// next, which would otherwise go through memory).
struct Lane {
    Chain* chain = nullptr;
    uint32_t index = 0;
    uint32_t address = 0;
    uint32_t remaining = 0;
    // The chain's patch, read once: the value, and the high bits of an occurrence's word
    // that it keeps (a variable's kind) with their count. The rest of the old word is the
    // distance to the next occurrence, sign-extended.
    uint32_t value = 0;
    uint32_t kept = 0;
    uint32_t keptBits = 0;
    uint32_t* visited = nullptr; // the next slot of a chain that records

    void Take(Chain* c, uint32_t i)
    {
        chain = c;
        index = i;
        address = c->address;
        remaining = c->address == 0 ? 0 : c->remaining;
        value = c->value;
        // A variable keeps 4 bits of kind (3 before format 15); a function's index takes the whole word.
        keptBits = c->kind == Occurrence::Variable ? 4 : c->kind == Occurrence::OldVariable ? 3 : 0;
        kept = keptBits ? ~(~0u >> keptBits) : 0;
        visited = c->record ? c->visited.get() + c->patched : nullptr;
    }
    // Back into the chain; true when the chain waits for a piece still being read.
    bool Put()
    {
        chain->address = address;
        chain->remaining = remaining;
        if (visited) chain->patched = uint32_t(visited - chain->visited.get());
        bool waits = !chain->left && remaining > 0;
        chain = nullptr;
        return waits;
    }
};

// Patches one link and moves on to the next; false when the chain has ended, has left
// the file or waits for a piece still being read.
inline bool Step(Lane& l, const FileView& file)
{
    const uint32_t address = l.address;
    if (l.remaining == 0) return false;
    if (!file.base || uint64_t(address) + 8 > file.size) {
        l.chain->left = true;
        return false;
    }
    if (address < file.pendingEnd && address + 8 > file.readEnd) return false;
    uint8_t* word = file.base + address + 4;
    const uint32_t old = GameFile_U32(word);
    StoreU32(word, (old & l.kept) | (l.value & ~l.kept));
    const int32_t distance = int32_t(old << l.keptBits) >> l.keptBits;
    if (l.visited) *l.visited++ = address;
    l.address = uint32_t(int64_t(address) + distance);
    l.remaining--;
    return true;
}

// Walks as far as the read part of the file goes; false when the chain waits for more.
bool Walk(Chain& c)
{
    const FileView file;
    Lane lane;
    lane.Take(&c, 0);
    while (Step(lane, file)) {
    }
    return !lane.Put();
}

// Chains started while the code was still being read, the pieces they wait for, and
// how far the variable chains have been checked.
std::vector<Chain> g_chains;
std::vector<std::vector<uint32_t>> g_waiting;
size_t g_checkedChains = 0;
// The function list walked ahead: its body and, by entry, its chain (or kNoChain).
constexpr uint32_t kNoChain = UINT32_MAX;
const uint8_t* g_aheadBody = nullptr;
std::vector<uint32_t> g_ahead;

void Wait(uint32_t chain)
{
    uint32_t piece = GameFile_PieceFor(g_chains[chain].address, 8);
    if (piece >= g_waiting.size()) g_waiting.resize(piece + 1);
    g_waiting[piece].push_back(chain);
}

uint32_t StartChain(const char* name, uint32_t count, uint32_t address, Occurrence kind, uint32_t value, bool record)
{
    const auto chain = uint32_t(g_chains.size());
    g_chains.push_back(Chain{name, address, count, value, kind, record});
    // The counts are within the occurrence budget: one link per 8 bytes of the file, all told.
    if (record) g_chains[chain].visited = std::make_unique_for_overwrite<uint32_t[]>(count);
    if (!Walk(g_chains[chain])) Wait(chain);
    return chain;
}

// Walks a chain to its end now, as the chunk pass does.
bool PatchOccurrences(const char* name, uint32_t count, uint32_t address, Occurrence kind, uint32_t value)
{
    GameFile_FinishRead();
    Chain chain{name, address, count, value, kind};
    Walk(chain);
    return !chain.left || Damaged("an occurrence of %s lies outside the file", name);
}

// The variable chains started so far, once the rest of the file is read: false, with
// the first one that left the file said, as walking them one by one would have.
bool VariableChainsWhole()
{
    if (!GameFile_FinishRead()) return false;
    for (; g_checkedChains < g_chains.size(); g_checkedChains++) {
        const Chain& c = g_chains[g_checkedChains];
        if (c.kind != Occurrence::Function && c.left) {
            g_checkedChains++;
            return Damaged("an occurrence of %s lies outside the file", c.name);
        }
    }
    return true;
}

// A variable's chain: walked at once when the file is all there, else as it arrives.
bool PatchVariable(const char* name, uint32_t count, uint32_t address, Occurrence kind, uint32_t value)
{
    if (!GameFile_ReadPending()) return VariableChainsWhole() && PatchOccurrences(name, count, address, kind, value);
    StartChain(name, count, address, kind, value, false);
    return true;
}

// Every occurrence is a distinct instruction of at least 8 bytes: the counts of a chunk
// cannot add up to more than the file holds. Keeps a hostile count from spinning.
bool WithinOccurrenceBudget(uint64_t* used, uint32_t count)
{
    *used += count;
    return *used <= GameFile_Size / 8;
}

bool TooManyOccurrences(const char* name)
{
    return Damaged("the occurrences of %s are more than the file can hold", name);
}

// The function list's entry count and where its 12-byte entries start; false when the
// list does not fit its chunk.
bool FunctionList(const uint8_t* body, uint32_t length, uint32_t* count, uint32_t* at)
{
    if (!g_Format15) {
        *count = length / 12;
        *at = 0;
        return true;
    }
    if (length < 4 || GameFile_U32(body) > (length - 4) / 12) return false;
    *count = GameFile_U32(body);
    *at = 4;
    return true;
}

// A function chain walked ahead with the index the function had then: patched again
// where the index is another now, and refused as it would have been walking it now.
bool FinishAhead(uint32_t chain, const char* name, int32_t index)
{
    if (chain == kNoChain) return true;
    Chain& c = g_chains[chain];
    Walk(c);
    if (c.value != uint32_t(index))
        for (uint32_t i = 0; i < c.patched; i++) StoreU32(GameFile_WritableAt(c.visited[i] + 4), uint32_t(index));
    return !c.left || Damaged("an occurrence of %s lies outside the file", name);
}
} // namespace

void Code_ContinueChains(uint32_t piece)
{
    if (piece >= g_waiting.size()) return;
    std::vector<uint32_t> ready;
    ready.swap(g_waiting[piece]);
    // Two at a time, a link of each in turn, so that their loads overlap.
    const FileView file;
    Lane a;
    Lane b;
    size_t next = 0;
    auto refill = [&](Lane& lane) {
        if (lane.chain || next == ready.size()) return;
        lane.Take(&g_chains[ready[next]], ready[next]);
        next++;
    };
    auto stop = [](Lane& lane) {
        if (lane.Put()) Wait(lane.index);
    };
    for (;;) {
        refill(a);
        refill(b);
        if (a.chain && b.chain) {
            // The loop walks copies, which stay in registers: on the lanes themselves, which
            // the selection below leaves in memory, each link waited for the last one's store.
            Lane x = a;
            Lane y = b;
            for (;;) {
                if (!Step(x, file)) {
                    stop(x);
                    break;
                }
                if (!Step(y, file)) {
                    stop(y);
                    break;
                }
            }
            a = x;
            b = y;
        } else if (a.chain || b.chain) {
            Lane& lane = a.chain ? a : b;
            while (Step(lane, file)) {
            }
            stop(lane);
        } else {
            break;
        }
    }
}

void Code_ForgetChains()
{
    g_chains.clear();
    g_waiting.clear();
    g_checkedChains = 0;
    g_aheadBody = nullptr;
    g_ahead.clear();
}

// The scripts that FUNC may name are read by the chunk pass, after the code: the index
// found here is checked there.
void Code_WalkFunctionsAhead(const uint8_t* body, uint32_t length)
{
    uint32_t count;
    uint32_t at;
    if (!g_Format15 || !GameFile_ReadPending() || g_aheadBody || !FunctionList(body, length, &count, &at)) return;
    g_aheadBody = body;
    uint64_t used = 0;
    // Up to the first damage, which the chunk pass finds and says.
    for (uint32_t i = 0; i < count; i++, at += 12) {
        const char* name = GameFile_TextAt(GameFile_U32(body + at));
        uint32_t occurrences = GameFile_U32(body + at + 4);
        if (!name || !WithinOccurrenceBudget(&used, occurrences)) break;
        int32_t index = -1;
        Function_Find(name, &index);
        uint32_t address = GameFile_U32(body + at + 8);
        g_ahead.push_back(address != 0 && occurrences > 0
                              ? StartChain(name, occurrences, address, Occurrence::Function, uint32_t(index), true)
                              : kNoChain);
    }
}

bool Code_BindFunctions(const uint8_t* body, uint32_t length)
{
    uint32_t count;
    uint32_t at;
    if (!FunctionList(body, length, &count, &at)) return Damaged("the function list does not fit its chunk");
    const size_t ahead = body == g_aheadBody ? g_ahead.size() : 0;
    uint64_t used = 0;
    for (uint32_t i = 0; i < count; i++, at += 12) {
        const char* name = GameFile_TextAt(GameFile_U32(body + at));
        if (!name) return Damaged("a function's name lies outside the file");
        uint32_t occurrences = GameFile_U32(body + at + 4);
        if (!WithinOccurrenceBudget(&used, occurrences)) return TooManyOccurrences(name);
        int32_t index = -1;
        if (!Function_Find(name, &index)) {
            GameFile_LoadError("Error on load\nUnable to find function %s\n", name);
            index = -1;
        }
        if (i < ahead ? !FinishAhead(g_ahead[i], name, index)
                      : !PatchOccurrences(name, occurrences, GameFile_U32(body + at + 8), Occurrence::Function,
                                          uint32_t(index)))
            return false;
    }
    if (ahead) Code_ForgetChains();
    if (!g_Format15) return true;

    // The per-script local-variable names.
    if (length - at < 4) return Damaged("the local-variable names do not fit their chunk");
    uint32_t scripts = GameFile_U32(body + at);
    at += 4;
    if (scripts > (length - at) / 8) return Damaged("the local-variable names do not fit their chunk");
    std::vector<VariableLocalNames> records(scripts);
    std::vector<std::vector<const char*>> names(scripts);
    for (uint32_t s = 0; s < scripts; s++) {
        if (length - at < 8) return Damaged("the local-variable names do not fit their chunk");
        const char* scriptName = GameFile_TextAt(GameFile_U32(body + at));
        uint32_t n = GameFile_U32(body + at + 4);
        at += 8;
        if (!scriptName || n > (length - at) / 4) return Damaged("the local-variable names do not fit their chunk");
        names[s].reserve(n);
        for (uint32_t k = 0; k < n; k++, at += 4) {
            const char* local = GameFile_TextAt(GameFile_U32(body + at));
            if (!local) return Damaged("a local variable's name of %s lies outside the file", scriptName);
            names[s].push_back(local);
        }
        records[s] = {scriptName, int32_t(n), names[s].data()};
    }
    Variable_LoadLocalNames(records.data(), int32_t(scripts));
    return true;
}

bool Variable_ReadChunk(const uint8_t* body, uint32_t length)
{
    uint64_t used = 0;
    if (!g_Format15) {
        g_VariableOldFormat = true;
        for (uint32_t at = 0; length - at >= 12; at += 12) {
            const char* name = GameFile_TextAt(GameFile_U32(body + at));
            if (!name) return VariableChainsWhole() && Damaged("a variable's name lies outside the file");
            uint32_t occurrences = GameFile_U32(body + at + 4);
            if (!WithinOccurrenceBudget(&used, occurrences))
                return VariableChainsWhole() && TooManyOccurrences(name);
            uint32_t id = uint32_t(Variable_FindOrAddByName(name));
            if (!PatchVariable(name, occurrences, GameFile_U32(body + at + 8), Occurrence::OldVariable, id))
                return false;
        }
        return VariableChainsWhole();
    }

    if (length < 32) {
        DebugConsole->Output("The game data file is damaged: the variable chunk is %u bytes, fewer than 32\n", length);
        return false;
    }
    g_VariableOldFormat = false;
    int32_t globals = int32_t(GameFile_U32(body));
    int32_t instances = int32_t(GameFile_U32(body + 4));
    int32_t locals = int32_t(GameFile_U32(body + 8));
    if (instances == 0) instances = 2;
    // A count beyond what the file could name is damage, not a table to allocate.
    const int32_t limit = int32_t(GameFile_Size / 4);
    if (globals < 0 || instances < 0 || locals < 0 || globals > limit || instances > limit || locals > limit)
        return Damaged("the variable counts are more than the file can hold");
    Variable_InitNameTables(globals, instances, locals);
    StartupConsole->Output("got %d global variables\n", globals);
    StartupConsole->Output("got %d instance variables\n", instances);
    StartupConsole->Output("got %d local variables\n", locals);
    if (g_GCEnabled) Variable_RegisterName("arguments", TARGET_SELF, VARIABLE_ARGUMENTS_ID);

    for (uint32_t at = 12; length - at >= 20; at += 20) {
        uint32_t nameOffset = GameFile_U32(body + at);
        if (nameOffset == 0) break;
        const char* name = GameFile_TextAt(nameOffset);
        if (!name) return VariableChainsWhole() && Damaged("a variable's name lies outside the file");
        int32_t kind = int32_t(GameFile_U32(body + at + 4));
        int32_t slot = int32_t(GameFile_U32(body + at + 8));
        uint32_t occurrences = GameFile_U32(body + at + 12);
        if (!WithinOccurrenceBudget(&used, occurrences)) return VariableChainsWhole() && TooManyOccurrences(name);
        if (slot == TARGET_LOOKUP) kind = TARGET_LOOKUP;
        if (g_GCEnabled && std::strcmp(name, "arguments") == 0) {
            kind = TARGET_SELF;
            slot = VARIABLE_ARGUMENTS_ID;
        }
        // A slot id becomes a 28-bit operand past the slot base; anything else is damage.
        if (kind != TARGET_LOOKUP && (slot < 0 || slot > 0x0FFFFFFF - VARIABLE_SLOT_BASE))
            return VariableChainsWhole() && Damaged("variable %s has the slot id %d", name, slot);
        int32_t id = Variable_RegisterName(name, kind, slot);
        if (id < 0) {
            if (!VariableChainsWhole()) return false;
            GameFile_LoadError("Error on load\nUnable to find variable %s\n", name);
        }
        if (!PatchVariable(name, occurrences, GameFile_U32(body + at + 16), Occurrence::Variable, uint32_t(id)))
            return false;
    }
    return VariableChainsWhole();
}
