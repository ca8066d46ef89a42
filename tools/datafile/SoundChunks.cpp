// SOND (sound entries), AGRP (audio group names), AUDO (length-prefixed sample data) and
// the audio-group file that carries a group's AUDO on its own.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {

// The AUDO body: the count, one offset per entry (0 for an empty slot), then each entry
// as its length and its bytes.
void WriteAudioData(const AudioData& entries, ChunkBuilder& b)
{
    b.U32(uint32_t(entries.size()));
    // One label per slot, empty ones included, so that labels and entries share their indices in
    // the second loop.
    std::vector<Label> labels;
    for (const auto& entry : entries) {
        labels.push_back(b.NewLabel());
        if (entry)
            b.Offset(labels.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        // A present entry of zero bytes is not an empty slot: it has an offset and a length of 0.
        b.Bind(labels[i]);
        b.U32(uint32_t(entries[i]->size()));
        b.Bytes(*entries[i]);
    }
}

// Overwrites four existing bytes, least significant first, so pos + 4 must lie within the vector.
// 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, size_t pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[pos + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

// A missing sound becomes a zero offset, which leaves the indices of the later sounds unchanged.
void WriteSoundChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(uint32_t(df.sounds.size()));
    std::vector<Label> labels;
    for (const auto& sound : df.sounds) {
        labels.push_back(b.NewLabel());
        if (sound)
            b.Offset(labels.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < df.sounds.size(); ++i) {
        const std::optional<Sound>& s = df.sounds[i];
        if (!s)
            continue;
        b.Bind(labels[i]);
        b.Text(s->name);
        b.S32(s->kind);
        b.Text(s->type);
        // A missing file name keeps its word, as 0, so the fields after it stay at fixed
        // positions.
        if (s->fileName)
            b.Text(*s->fileName);
        else
            b.U32(0);
        b.U32(s->effects);
        b.F32(s->gain);
        b.F32(s->pan);
        b.S32(s->group);
        b.U32(s->audoIndex);
    }
}

// Group names have no empty slots, so every offset is written and every label bound.
void WriteAudioGroupChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(uint32_t(df.audioGroups.size()));
    std::vector<Label> labels;
    for (size_t i = 0; i < df.audioGroups.size(); ++i) {
        labels.push_back(b.NewLabel());
        b.Offset(labels.back());
    }
    for (size_t i = 0; i < df.audioGroups.size(); ++i) {
        b.Bind(labels[i]);
        b.Text(df.audioGroups[i]);
    }
}

void WriteAudioDataChunk(const DataFile& df, ChunkBuilder& b) { WriteAudioData(df.audioData, b); }

// Builds the file by hand: the offset table and the data grow separately and are joined behind two
// 8-byte headers. The table has its full size from the start, because each offset depends on it;
// an empty slot keeps its initial 0.
std::vector<uint8_t> WriteAudioGroupFile(const AudioData& entries)
{
    // The body's offsets count from the file's start, 16 bytes before the body.
    std::vector<uint8_t> table(4 + 4 * entries.size(), 0);
    std::vector<uint8_t> data;
    PutU32(table, 0, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        // Data already gathered counts too. Entries of 5 and 3 bytes make a 12-byte table, so the
        // first starts at 28 and the second at 37, after 4 length bytes and 5 of data, with no
        // padding.
        PutU32(table, 4 + 4 * i, uint32_t(16 + table.size() + data.size()));
        const uint32_t length = uint32_t(entries[i]->size());
        for (int b = 0; b < 4; ++b)
            data.push_back(uint8_t(length >> (8 * b)));
        data.insert(data.end(), entries[i]->begin(), entries[i]->end());
    }
    const uint32_t body = uint32_t(table.size() + data.size());
    std::vector<uint8_t> out;
    out.reserve(16 + body);
    // Each tag is followed by four zero bytes that hold the place of its length.
    for (const char* tag : {"FORM", "AUDO"}) {
        out.insert(out.end(), tag, tag + 4);
        out.resize(out.size() + 4, 0);
    }
    // The outer length also covers the AUDO tag and length, hence the 8. In the example above the
    // body is 28 bytes, so the lengths are 36 and 28 and the file has 44 bytes.
    PutU32(out, 4, body + 8);
    PutU32(out, 12, body);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Group 1 gives "audiogroup1.dat".
std::string AudioGroupFileName(int group) { return "audiogroup" + std::to_string(group) + ".dat"; }

} // namespace datafile
