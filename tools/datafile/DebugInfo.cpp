// The debug-information file: its own FORM container with DBGI line tables, SCPT source
// texts, INST instance names and a string pool; its offsets count from its own first byte.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {

void WriteLineTables(const DebugInfo& d, ChunkBuilder& b)
{
    std::vector<Label> records;
    for (const auto& t : d.lineTables) {
        records.push_back(b.NewLabel());
        if (t)
            b.Offset(records.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < d.lineTables.size(); ++i) {
        const auto& t = d.lineTables[i];
        if (!t)
            continue;
        b.Bind(records[i]);
        b.U32(uint32_t(t->size()));
        for (uint32_t w : *t)
            b.U32(w);
    }
}

// Each entry points at a word that holds the offset of the text.
void WriteSources(const DebugInfo& d, ChunkBuilder& b)
{
    std::vector<Label> slots;
    for (const auto& s : d.sources) {
        slots.push_back(b.NewLabel());
        if (s)
            b.Offset(slots.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < d.sources.size(); ++i) {
        if (!d.sources[i])
            continue;
        b.Bind(slots[i]);
        b.Text(*d.sources[i]);
    }
}

void WriteInstanceNames(const DebugInfo& d, ChunkBuilder& b)
{
    b.U32(uint32_t(d.instanceNames.size()));
    for (const std::string& name : d.instanceNames)
        b.Text(name);
}

} // namespace

std::vector<uint8_t> DataFile::WriteDebugInfoToBytes() const
{
    FileContext file;
    const DebugInfo& d = debugInfo;
    std::vector<PlannedChunk> plan = {
        {"DBGI", [&d](ChunkBuilder& b) { WriteLineTables(d, b); }},
        {"SCPT", [&d](ChunkBuilder& b) { WriteSources(d, b); }},
        {"INST", [&d](ChunkBuilder& b) { WriteInstanceNames(d, b); }},
        {"STRG", [this](ChunkBuilder& b) { WriteStringChunk(*this, b); }, true},
    };
    return AssembleForm(file, plan, Damage{}).bytes;
}

} // namespace datafile
