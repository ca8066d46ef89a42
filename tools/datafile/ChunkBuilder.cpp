// Chunk body builder and the per-file context that resolves labels into absolute offsets.
#include "tools/datafile/ChunkBuilder.h"

#include <cstring>
#include <stdexcept>

namespace datafile {

int FileContext::AddChunk()
{
    bodies_.emplace_back();
    return int(bodies_.size() - 1);
}

// The id is the label's index in labels_, and the label stays unbound (chunk -1) until Bind gives
// it a place, so an offset to it can be written first.
Label FileContext::NewLabel()
{
    labels_.push_back({});
    return Label{int(labels_.size() - 1)};
}

void FileContext::Bind(Label label, int chunk, size_t pos)
{
    if (label.id < 0 || size_t(label.id) >= labels_.size())
        throw std::invalid_argument("binding an unknown label");
    Binding& b = labels_[size_t(label.id)];
    // A chunk written twice binds its labels twice; references keep the first copy.
    if (b.chunk >= 0)
        return;
    b.chunk = chunk;
    b.pos = pos;
}

// The first mention of a key creates its label, whether that mention is a reference or the bind.
// Chunks can therefore refer to each other's positions in either build order.
Label FileContext::Named(const std::string& key)
{
    auto it = named_.find(key);
    if (it != named_.end())
        return Label{it->second};
    Label label = NewLabel();
    named_[key] = label.id;
    return label;
}

void FileContext::AddFixup(int chunk, size_t pos, Label label, int32_t addend, FixupKind kind)
{
    fixups_.push_back({chunk, pos, label, addend, kind});
}

size_t FileContext::Intern(const std::string& text)
{
    auto it = poolIndex_.find(text);
    if (it != poolIndex_.end())
        return it->second;
    return AddPoolEntry(text);
}

// emplace leaves an existing key alone, so after a duplicate is appended Intern still returns the
// first index, while the duplicate is reachable only by its own. pool_, poolText_ and poolEntry_
// grow together; one index must fit all three.
size_t FileContext::AddPoolEntry(const std::string& text)
{
    size_t index = pool_.size();
    pool_.push_back(text);
    poolIndex_.emplace(text, index);
    poolText_.push_back(NewLabel());
    poolEntry_.push_back(NewLabel());
    return index;
}

void FileContext::Resolve(const std::vector<size_t>& bodyBase)
{
    for (const Fixup& f : fixups_) {
        std::vector<uint8_t>& body = bodies_[size_t(f.chunk)];
        if (f.pos + 4 > body.size())
            continue;
        const Binding& b = labels_[size_t(f.label.id)];
        uint32_t value = 0;
        // An unbound label leaves 0 in the field whatever the addend is.
        if (b.chunk >= 0) {
            // With the body at 1000, a target at 20 and the field at 60, Absolute stores 1020 and
            // Relative stores 1020 - 1060 = -40, written as 0xFFFFFFD8.
            int64_t target = int64_t(bodyBase[size_t(b.chunk)] + b.pos) + f.addend;
            if (f.kind == FixupKind::Absolute)
                value = uint32_t(target);
            else
                value = uint32_t(int32_t(target - int64_t(bodyBase[size_t(f.chunk)] + f.pos)));
        }
        for (int i = 0; i < 4; ++i)
            body[f.pos + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

size_t ChunkBuilder::Size() const { return Data().size(); }

void ChunkBuilder::U8(uint8_t v) { Data().push_back(v); }

void ChunkBuilder::U16(uint16_t v)
{
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

void ChunkBuilder::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        U8(uint8_t(v >> (8 * i)));
}

void ChunkBuilder::U64(uint64_t v)
{
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
}

void ChunkBuilder::F32(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

void ChunkBuilder::Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    Data().insert(Data().end(), p, p + size);
}

void ChunkBuilder::Zeros(size_t count) { Data().resize(Data().size() + count, 0); }

// Overwrites in place, or grows the body with zeros when the word reaches past its end. OffsetAt
// relies on this: at pos == Size() it appends four bytes, earlier it replaces a field already
// written.
void ChunkBuilder::PutU32At(size_t pos, uint32_t v)
{
    if (pos + 4 > Size())
        Data().resize(pos + 4, 0);
    for (int i = 0; i < 4; ++i)
        Data()[pos + size_t(i)] = uint8_t(v >> (8 * i));
}

// Reads without growing the body, so pos + 4 must not exceed Size().
uint32_t ChunkBuilder::GetU32At(size_t pos) const
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(Data()[pos + size_t(i)]) << (8 * i);
    return v;
}

Label ChunkBuilder::Here()
{
    Label label = NewLabel();
    Bind(label);
    return label;
}

void ChunkBuilder::Offset(Label target, int32_t addend)
{
    OffsetAt(Size(), target, addend);
}

void ChunkBuilder::OffsetAt(size_t pos, Label target, int32_t addend)
{
    PutU32At(pos, 0);
    file_.AddFixup(chunk_, pos, target, addend, FileContext::FixupKind::Absolute);
}

// The position is taken before the placeholder word is appended, because the distance counts from
// the field's start and not its end.
void ChunkBuilder::RelativeOffset(Label target, int32_t addend)
{
    size_t pos = Size();
    U32(0);
    file_.AddFixup(chunk_, pos, target, addend, FileContext::FixupKind::Relative);
}

void ChunkBuilder::Text(const std::string& text) { TextAt(Size(), text); }

// Interning may add a pool entry, so the chunk that lists the pool has to be built after every
// chunk that writes texts.
void ChunkBuilder::TextAt(size_t pos, const std::string& text)
{
    OffsetAt(pos, file_.PoolTextLabel(file_.Intern(text)));
}

void ChunkBuilder::StringEntry(const std::string& text)
{
    Offset(file_.PoolEntryLabel(file_.Intern(text)));
}

} // namespace datafile
