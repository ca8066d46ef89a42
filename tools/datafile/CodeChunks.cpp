// Code-related chunks: CODE with the occurrence chains patched into its bytecode, VARI,
// FUNC, SCPT, GLOB, GMEN and the string pool STRG.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"
#include "Files/Support/Stream.h"

#include <algorithm>
#include <stdexcept>

namespace datafile {

namespace {

// Goes through the file-wide key, so VARI and FUNC reach the same label that CODE binds at the
// start of an entry's bytecode.
Label CodeLabel(ChunkBuilder& b, size_t index) { return b.Named("code:" + std::to_string(index)); }

// An occurrence needs 8 bytes, the instruction word and the operand word after it: in 12 bytes of
// bytecode offset 4 passes and offset 8 throws. Entries with a parent are refused because in
// format 15 their own bytecode is not written, so occurrences must name the parent.
void CheckOccurrence(const DataFile& df, const std::string& owner, const Occurrence& o)
{
    if (o.codeIndex >= df.code.size())
        throw std::invalid_argument(owner + ": occurrence names code entry " + std::to_string(o.codeIndex) +
                                    " of " + std::to_string(df.code.size()));
    const CodeEntry& e = df.code[o.codeIndex];
    if (e.parent >= 0 || size_t(o.offset) + 8 > e.bytecode.size())
        throw std::invalid_argument(owner + ": occurrence at " + std::to_string(o.offset) +
                                    " lies outside the bytecode of " + e.name);
}

// Each occurrence's operand word holds the distance to the next one; the last keeps its bytes.
// keepMask selects the bits of the old word that stay (variable references keep their top bits).
void PatchChain(ChunkBuilder& b, const std::vector<size_t>& codePos, const std::vector<Occurrence>& occ,
                uint32_t keepMask)
{
    // Writing the bound as k + 1 < size keeps an empty list from wrapping around; a single
    // occurrence also patches nothing.
    for (size_t k = 0; k + 1 < occ.size(); ++k) {
        size_t here = codePos[occ[k].codeIndex] + occ[k].offset;
        size_t next = codePos[occ[k + 1].codeIndex] + occ[k + 1].offset;
        // Distances run between instruction words, while the patched word lies 4 bytes further on.
        // From 100 to 140 the distance is 40, so an old operand of 0xA0000005 with keepMask
        // 0xF0000000 becomes 0xA0000028. A next occurrence that lies earlier gives a negative
        // distance, cut to the bits outside the mask.
        uint32_t distance = uint32_t(int64_t(next) - int64_t(here));
        uint32_t old = b.GetU32At(here + 4);
        b.PutU32At(here + 4, (old & keepMask) | (distance & ~keepMask));
    }
}

// The address is that of the first occurrence's instruction word, not its operand, and 0 stands
// for no occurrences. The order of the list thus decides where the chain starts, here and in
// PatchChain.
void FirstAddress(ChunkBuilder& b, const std::vector<Occurrence>& occ)
{
    if (occ.empty())
        b.U32(0);
    else
        b.Offset(CodeLabel(b, occ[0].codeIndex), int32_t(occ[0].offset));
}

void IndexList(ChunkBuilder& b, const std::vector<uint32_t>& list)
{
    b.U32(uint32_t(list.size()));
    for (uint32_t v : list)
        b.U32(v);
}

} // namespace

void WriteCodeChunk(const DataFile& df, ChunkBuilder& b)
{
    const size_t n = df.code.size();
    // Every occurrence is checked before anything is written, since PatchChain indexes codePos and
    // reads the body without checks of its own.
    for (const Variable& v : df.variables)
        for (const Occurrence& o : v.occurrences)
            CheckOccurrence(df, "variable " + v.name, o);
    for (const Function& f : df.functions)
        for (const Occurrence& o : f.occurrences)
            CheckOccurrence(df, "function " + f.name, o);

    std::vector<Label> entries;
    b.U32(uint32_t(n));
    for (size_t i = 0; i < n; ++i) {
        entries.push_back(b.NewLabel());
        b.Offset(entries.back());
    }

    // Body-relative start of each entry's bytecode, for PatchChain. Entries with a parent keep 0
    // in format 15, which is never read because CheckOccurrence rejects occurrences in them.
    std::vector<size_t> codePos(n, 0);
    if (df.IsFormat15()) {
        // The bytecode of every entry first, then the entry records pointing back at it.
        for (size_t i = 0; i < n; ++i) {
            const CodeEntry& e = df.code[i];
            if (e.parent >= 0)
                continue;
            codePos[i] = b.Size();
            b.Bind(CodeLabel(b, i));
            b.Bytes(e.bytecode);
        }
        for (size_t i = 0; i < n; ++i) {
            const CodeEntry& e = df.code[i];
            size_t owner = i;
            if (e.parent >= 0) {
                // Only one level of nesting is accepted: the parent must exist and have no parent
                // itself, as otherwise its code label would never be bound.
                if (size_t(e.parent) >= n || df.code[size_t(e.parent)].parent >= 0)
                    throw std::invalid_argument("code entry " + e.name + " names a bad parent");
                owner = size_t(e.parent);
            }
            b.Bind(entries[i]);
            b.Text(e.name);
            // A child records the length and start of its parent's whole bytecode; offsetInParent
            // alone tells where the child begins.
            b.U32(uint32_t(df.code[owner].bytecode.size()));
            b.U16(e.localsCount);
            b.U16(e.argumentWord);
            // The bytecode was written ahead of the records, so this distance is negative.
            b.RelativeOffset(CodeLabel(b, owner));
            b.U32(e.offsetInParent);
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            const CodeEntry& e = df.code[i];
            b.Bind(entries[i]);
            b.Text(e.name);
            b.U32(uint32_t(e.bytecode.size()));
            // In this layout the bytecode follows its length directly, with no offset field, so
            // the position must be taken after the name and length are written.
            codePos[i] = b.Size();
            b.Bind(CodeLabel(b, i));
            b.Bytes(e.bytecode);
        }
    }

    // Patching waits until all bytecode is in the body, because a chain may run from one entry
    // into another. Function operands are replaced whole, hence the mask 0.
    for (const Function& f : df.functions)
        PatchChain(b, codePos, f.occurrences, 0);
    // Leaves 28 bits for the distance in format 15 and 29 bits in the older layout.
    const uint32_t keep = df.IsFormat15() ? 0xF0000000u : 0xE0000000u;
    for (const Variable& v : df.variables)
        PatchChain(b, codePos, v.occurrences, keep);
}

void WriteVariableChunk(const DataFile& df, ChunkBuilder& b)
{
    if (df.IsFormat15()) {
        // With the object runtime a global's id is also its name's slot id on any object:
        // the global list covers every id, and each global is named as an instance name
        // too (no occurrences), so no property made at run time takes its id.
        const bool shared = (df.header.infoFlags & kInfoObjectRuntime) != 0;
        b.U32(shared ? std::max(df.globalCount, df.instanceCount) : df.globalCount);
        b.U32(df.instanceCount);
        b.U32(df.localCount);
        // A record is five words, 20 bytes. With the three counts before it, one variable already
        // reaches the 32-byte minimum, so padding is added only for an empty list: 12 bytes plus
        // 20 zeros.
        auto record = [&b](const Variable& v, int32_t kind, const std::vector<Occurrence>& occurrences) {
            b.Text(v.name);
            b.S32(kind);
            b.S32(v.id);
            b.U32(uint32_t(occurrences.size()));
            FirstAddress(b, occurrences);
        };
        for (const Variable& v : df.variables) {
            // Under the object runtime, any kind other than -5, -6 and -7 is written as -1;
            // without it, kinds go out unchanged.
            const bool instanceName = v.instanceKind != -5 && v.instanceKind != -6 && v.instanceKind != -7;
            record(v, shared && instanceName ? -1 : v.instanceKind, v.occurrences);
            if (shared && v.instanceKind == -5) record(v, -1, {});
        }
        // The reader refuses a body below 32 bytes; zeros read as the end of the list.
        if (b.Size() < 32)
            b.Zeros(32 - b.Size());
        return;
    }
    // The older layout has neither counts nor kind and id: each variable is three words, and the
    // list simply ends with the chunk.
    for (const Variable& v : df.variables) {
        b.Text(v.name);
        b.U32(uint32_t(v.occurrences.size()));
        FirstAddress(b, v.occurrences);
    }
}

void WriteFunctionChunk(const DataFile& df, ChunkBuilder& b)
{
    // The count is written only in format 15, where the locals table follows the functions and a
    // reader needs to know where they stop.
    if (df.IsFormat15())
        b.U32(uint32_t(df.functions.size()));
    for (const Function& f : df.functions) {
        b.Text(f.name);
        b.U32(uint32_t(f.occurrences.size()));
        FirstAddress(b, f.occurrences);
    }
    if (!df.IsFormat15())
        return;
    b.U32(uint32_t(df.codeLocals.size()));
    for (const CodeLocals& l : df.codeLocals) {
        b.Text(l.scriptName);
        b.U32(uint32_t(l.names.size()));
        for (const std::string& name : l.names)
            b.Text(name);
    }
}

// Script texts are stored scrambled by the runtime's stream substitution with the
// script-text seed (CStream::BuildSubstitutionTables, STREAM_SCRIPT_TEXT_SEED).
std::string ScrambledScriptText(const std::string& text)
{
    uint8_t forward[256];
    for (int i = 0; i < 256; ++i)
        forward[i] = uint8_t(i);
    uint32_t state = STREAM_SCRIPT_TEXT_SEED;
    // Each round draws two numbers from the top byte of the state, so both indices fit the table.
    // Swaps keep it a permutation, which makes the substitution reversible. The seed, the round
    // count and the order of the two draws all shape the table and must match the reader's.
    for (int i = 0; i < 10000; ++i) {
        state = state * 1664525u + 1013904223u;
        const int a = int(state >> 24);
        state = state * 1664525u + 1013904223u;
        const int b = int(state >> 24);
        std::swap(forward[a], forward[b]);
    }
    std::string out = text;
    for (char& c : out)
        c = char(forward[uint8_t(c)]);
    return out;
}

// An empty slot gets offset 0 but still takes a label and a place in the list, so script indices
// stay the same and records[i] matches scripts[i].
void WriteScriptChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> records;
    b.U32(uint32_t(df.scripts.size()));
    for (const auto& s : df.scripts) {
        records.push_back(b.NewLabel());
        if (s)
            b.Offset(records.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < df.scripts.size(); ++i) {
        const auto& s = df.scripts[i];
        if (!s)
            continue;
        b.Bind(records[i]);
        b.Text(s->name);
        // The record's second word is either a text offset or a code index, chosen by whether
        // source text is present; present but empty text still takes the first branch.
        if (s->sourceText)
            b.Text(ScrambledScriptText(*s->sourceText));
        else
            b.U32(s->codeIndex);
    }
}

void WriteGlobalInitChunk(const DataFile& df, ChunkBuilder& b) { IndexList(b, df.globalInit); }

void WriteGameEndChunk(const DataFile& df, ChunkBuilder& b) { IndexList(b, df.gameEnd); }

// Lists the pool as it stands now, so a text interned later would have no entry here and its
// offset would resolve to 0.
void WriteStringChunk(const DataFile&, ChunkBuilder& b)
{
    FileContext& file = b.File();
    const size_t n = file.Pool().size();
    b.U32(uint32_t(n));
    for (size_t i = 0; i < n; ++i)
        b.Offset(file.PoolEntryLabel(i));
    for (size_t i = 0; i < n; ++i) {
        const std::string& s = file.Pool()[i];
        b.Bind(file.PoolEntryLabel(i));
        // The length leaves out the closing zero byte: "abc" stores 3 and takes 4 + 3 + 1 = 8
        // bytes. The entry label is bound before this word and the text label after it, which
        // serves both StringEntry and Text references.
        b.U32(uint32_t(s.size()));
        b.Bind(file.PoolTextLabel(i));
        b.Bytes(s.data(), s.size());
        b.U8(0);
    }
}

} // namespace datafile
