// Byte builder for chunk bodies: little-endian fields, labels, and offset fix-ups that
// resolve to absolute positions in the finished file once every chunk is placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datafile {

struct Label {
    int id = -1;
};

// Everything the chunks of one file share: their bodies, labels, fix-ups and the string pool.
class FileContext {
public:
    int AddChunk();
    std::vector<uint8_t>& Body(int chunk) { return bodies_[size_t(chunk)]; }
    size_t ChunkCount() const { return bodies_.size(); }

    Label NewLabel();
    void Bind(Label label, int chunk, size_t pos);
    Label Named(const std::string& key);

    enum class FixupKind { Absolute, Relative };
    void AddFixup(int chunk, size_t pos, Label label, int32_t addend, FixupKind kind);

    // Interns a text in the pool; returns its index. Equal texts share one entry.
    size_t Intern(const std::string& text);
    // Appends a pool entry even when an equal text is already there (for explicit string tables).
    size_t AddPoolEntry(const std::string& text);
    const std::vector<std::string>& Pool() const { return pool_; }
    Label PoolTextLabel(size_t index) const { return poolText_[index]; }
    Label PoolEntryLabel(size_t index) const { return poolEntry_[index]; }

    // Writes every fix-up given each chunk body's absolute position. A label that was never
    // bound resolves to 0 ("none"); a fix-up whose field no longer fits in its body is skipped.
    void Resolve(const std::vector<size_t>& bodyBase);

private:
    struct Binding {
        int chunk = -1;
        size_t pos = 0;
    };
    struct Fixup {
        int chunk;
        size_t pos;
        Label label;
        int32_t addend;
        FixupKind kind;
    };
    std::vector<std::vector<uint8_t>> bodies_;
    std::vector<Binding> labels_;
    std::map<std::string, int> named_;
    std::vector<Fixup> fixups_;
    std::vector<std::string> pool_;
    std::map<std::string, size_t> poolIndex_;
    std::vector<Label> poolText_;
    std::vector<Label> poolEntry_;
};

// Writes one chunk body. Positions are relative to the start of the body; offsets written
// through labels become absolute file offsets when the file is assembled.
class ChunkBuilder {
public:
    ChunkBuilder(FileContext& file, int chunk) : file_(file), chunk_(chunk) {}

    size_t Size() const;
    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void S32(int32_t v) { U32(uint32_t(v)); }
    void U64(uint64_t v);
    void F32(float v);
    void Bytes(const void* data, size_t size);
    void Bytes(const std::vector<uint8_t>& data) { Bytes(data.data(), data.size()); }
    void Zeros(size_t count);
    void PutU32At(size_t pos, uint32_t v);
    uint32_t GetU32At(size_t pos) const;

    Label NewLabel() { return file_.NewLabel(); }
    void Bind(Label label) { file_.Bind(label, chunk_, Size()); }
    Label Here();
    // A label shared by every chunk of the file under one key (e.g. "code:3").
    Label Named(const std::string& key) { return file_.Named(key); }

    void Offset(Label target, int32_t addend = 0);
    void OffsetAt(size_t pos, Label target, int32_t addend = 0);
    // s32 distance from the field's own absolute position to the target.
    void RelativeOffset(Label target, int32_t addend = 0);

    // u32 absolute offset of the text's first byte in the string pool (its length word sits 4 bytes before).
    void Text(const std::string& text);
    void TextAt(size_t pos, const std::string& text);
    // u32 absolute offset of the pool entry's length word (as the STRG list holds it).
    void StringEntry(const std::string& text);

    FileContext& File() { return file_; }
    std::vector<uint8_t>& Data() { return file_.Body(chunk_); }
    const std::vector<uint8_t>& Data() const { return file_.Body(chunk_); }

private:
    FileContext& file_;
    int chunk_;
};

} // namespace datafile
