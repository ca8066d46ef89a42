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
        b.Bind(labels[i]);
        b.U32(uint32_t(entries[i]->size()));
        b.Bytes(*entries[i]);
    }
}

void PutU32(std::vector<uint8_t>& out, size_t pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[pos + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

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

std::vector<uint8_t> WriteAudioGroupFile(const AudioData& entries)
{
    // The body's offsets count from the file's start, 16 bytes before the body.
    std::vector<uint8_t> out(16, 0);
    out[0] = 'F', out[1] = 'O', out[2] = 'R', out[3] = 'M';
    out[8] = 'A', out[9] = 'U', out[10] = 'D', out[11] = 'O';
    size_t at = 16 + 4 + 4 * entries.size();
    out.resize(at, 0);
    PutU32(out, 16, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i])
            continue;
        PutU32(out, 20 + 4 * i, uint32_t(out.size()));
        out.resize(out.size() + 4, 0);
        PutU32(out, out.size() - 4, uint32_t(entries[i]->size()));
        out.insert(out.end(), entries[i]->begin(), entries[i]->end());
    }
    PutU32(out, 4, uint32_t(out.size() - 8));
    PutU32(out, 12, uint32_t(out.size() - 16));
    return out;
}

std::string AudioGroupFileName(int group) { return "audiogroup" + std::to_string(group) + ".dat"; }

} // namespace datafile
