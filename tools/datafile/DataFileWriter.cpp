// Assembles the FORM container: runs each chunk writer, applies the requested damage,
// places the chunks, resolves offsets, and writes the result.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace datafile {

namespace {

// Turns a DataFile into the bytes of a FORM container. Write pools the explicit strings, makes a
// plan from the chunk order and the extra chunks, and hands it to AssembleForm, which builds the
// bodies in a shared FileContext, places them and copies them out. Damage takes effect at set
// points along that path, so its effect depends on the stage. This table links a tag to its
// writer.
struct WriterEntry {
    const char* tag;
    ChunkWriterFn write;
};

const WriterEntry kWriters[] = {
    {"GEN8", WriteHeaderChunk},     {"GEN7", WriteHeaderChunk},     {"GENL", WriteHeaderChunk},
    {"OPTN", WriteOptionsChunk},    {"SCPT", WriteScriptChunk},     {"GLOB", WriteGlobalInitChunk},
    {"GMEN", WriteGameEndChunk},    {"OBJT", WriteObjectChunk},     {"CODE", WriteCodeChunk},
    {"VARI", WriteVariableChunk},   {"FUNC", WriteFunctionChunk},   {"STRG", WriteStringChunk},
    {"ROOM", WriteRoomChunk},       {"TPAG", WriteTexturePageChunk}, {"TXTR", WriteTextureChunk},
    {"EMBI", WriteEmbeddedImageChunk}, {"TGIN", WriteTextureGroupChunk}, {"SOND", WriteSoundChunk},
    {"AGRP", WriteAudioGroupChunk},   {"AUDO", WriteAudioDataChunk},
    {"SHDR", WriteShaderChunk},       {"SPRT", WriteSpriteChunk},       {"BGND", WriteBackgroundChunk},
    {"FONT", WriteFontChunk},         {"PATH", WritePathChunk},         {"TMLN", WriteTimelineChunk},
    {"LANG", WriteLanguageChunk},     {"EXTN", WriteExtensionChunk},
};

// A short tag is padded with spaces and a long one cut, so a tag takes exactly four bytes.
void PutTag(std::vector<uint8_t>& out, const std::string& tag)
{
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < tag.size() ? uint8_t(tag[i]) : uint8_t(' '));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Leaves the buffer untouched when the four bytes would not fit.
void SetU32(std::vector<uint8_t>& out, size_t pos, uint32_t v)
{
    if (pos + 4 > out.size())
        return;
    for (int i = 0; i < 4; ++i)
        out[pos + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

Written AssembleForm(FileContext& file, const std::vector<PlannedChunk>& plan, const Damage& damage)
{
    // Slots are taken in plan order before any body is built, so a slot does not depend on when
    // its builder runs.
    std::vector<int> slots;
    for (size_t i = 0; i < plan.size(); ++i)
        slots.push_back(file.AddChunk());
    // The first pass builds the ordinary chunks, the second those marked last. For a plan of GEN8,
    // STRG, CODE the build order is GEN8, CODE, STRG, while the file keeps the plan's order. An
    // entry without a builder gets an empty body.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].last != (pass == 1) || !plan[i].build)
                continue;
            ChunkBuilder b(file, slots[i]);
            plan[i].build(b);
        }
    }

    // Emptying and cutting come before placement, so the chunk sizes and the later positions agree
    // with the shortened bodies. They hit every chunk of the tag, and a cut never lengthens a
    // body.
    for (size_t i = 0; i < plan.size(); ++i) {
        std::vector<uint8_t>& body = file.Body(slots[i]);
        const std::string& tag = plan[i].tag;
        if (std::find(damage.emptyChunks.begin(), damage.emptyChunks.end(), tag) != damage.emptyChunks.end())
            body.clear();
        for (const ChunkCut& cut : damage.cutChunks) {
            if (cut.tag == tag && body.size() > cut.size)
                body.resize(cut.size);
        }
    }

    Written out;
    std::vector<size_t> bases(file.ChunkCount(), 0);
    // The first eight bytes are the FORM tag and length. A first chunk with a 12-byte body has its
    // header at 8 and its body at 16, and the next header is at 28.
    size_t pos = 8;
    for (size_t i = 0; i < plan.size(); ++i) {
        size_t size = file.Body(slots[i]).size();
        out.layout.chunks.push_back({plan[i].tag, pos, pos + 8, size});
        bases[size_t(slots[i])] = pos + 8;
        pos += 8 + size;
    }
    // Offsets are resolved in the slot bodies, so this must come before the bodies are copied
    // below.
    file.Resolve(bases);

    std::vector<uint8_t>& bytes = out.bytes;
    bytes.reserve(pos);
    PutTag(bytes, "FORM");
    // The length leaves out the eight bytes of the FORM header. The shortening is subtracted from
    // a replaced length too.
    uint32_t length = uint32_t(pos - 8);
    if (damage.formLength)
        length = *damage.formLength;
    length -= damage.formLengthShortBy;
    PutU32(bytes, length);
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::vector<uint8_t>& body = file.Body(slots[i]);
        PutTag(bytes, plan[i].tag);
        PutU32(bytes, uint32_t(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
    }

    // Patches go into the finished bytes, so they can overwrite resolved offsets. All four bytes
    // must lie in the body: with 12 bytes, offset 8 is the last one accepted.
    for (const Patch& p : damage.patches) {
        const ChunkPlace* place = out.layout.Find(p.tag, p.occurrence);
        if (!place)
            throw std::invalid_argument("patch names a chunk that is not written: " + p.tag);
        if (size_t(p.offset) + 4 > place->size)
            throw std::invalid_argument("patch lies outside the body of " + p.tag);
        SetU32(bytes, place->bodyOffset + p.offset, p.value);
    }
    if (damage.corrupt)
        damage.corrupt(bytes, out.layout);
    // Truncation comes last, after the callback has seen the whole file, and does not update the
    // layout.
    if (damage.truncateAt && *damage.truncateAt < bytes.size())
        bytes.resize(*damage.truncateAt);
    return out;
}

namespace {

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    // Closing before the final test lets a failed flush count as a failed save.
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    return bool(f);
}

} // namespace

// Occurrences count from 0, and only matching tags use up the count. The pointer refers into
// `chunks` and dies with it or when the vector reallocates.
const ChunkPlace* Layout::Find(const std::string& tag, int occurrence) const
{
    for (const ChunkPlace& c : chunks) {
        if (c.tag == tag && occurrence-- == 0)
            return &c;
    }
    return nullptr;
}

ChunkWriterFn FindChunkWriter(const std::string& tag)
{
    for (const WriterEntry& w : kWriters) {
        if (tag == w.tag)
            return w.write;
    }
    return nullptr;
}

std::vector<std::string> DataFile::DefaultChunkOrder()
{
    return {"GEN8", "OPTN", "SCPT", "GLOB", "GMEN", "OBJT", "CODE", "VARI", "FUNC", "STRG"};
}

// Throws std::invalid_argument for a tag in the chunk order that has no writer.
Written DataFile::Write() const
{
    FileContext file;
    // The explicit string table keeps its indexes; every other text joins after it.
    for (const std::string& s : strings)
        file.AddPoolEntry(s);

    auto extra = [](const ExtraChunk& e) {
        PlannedChunk c{e.tag, e.build, false};
        // The fallback builder holds a reference to the extra chunk, which is an element of this
        // object's list and so outlives the plan.
        if (!c.build)
            c.build = [&e](ChunkBuilder& b) { b.Bytes(e.bytes); };
        return c;
    };
    // With ten chunks in the order, positions 0 to 9 put an extra before that chunk; a negative
    // position or 10 and above sends it to the end.
    auto positioned = [&](const ExtraChunk& e) { return e.position >= 0 && size_t(e.position) < chunkOrder.size(); };

    std::vector<PlannedChunk> plan;
    for (size_t i = 0; i < chunkOrder.size(); ++i) {
        for (const ExtraChunk& e : extraChunks) {
            if (positioned(e) && size_t(e.position) == i)
                plan.push_back(extra(e));
        }
        const std::string& tag = chunkOrder[i];
        ChunkWriterFn fn = FindChunkWriter(tag);
        if (!fn)
            throw std::invalid_argument("no writer for chunk " + tag + "; add it as an extra chunk");
        // The string pool is listed after every other chunk has named its texts.
        plan.push_back({tag, [this, fn](ChunkBuilder& b) { fn(*this, b); }, tag == "STRG"});
    }
    for (const ExtraChunk& e : extraChunks) {
        if (!positioned(e))
            plan.push_back(extra(e));
    }
    return AssembleForm(file, plan, damage);
}

std::vector<uint8_t> DataFile::WriteToBytes() const { return Write().bytes; }

bool DataFile::WriteToFile(const std::string& path) const { return SaveBytes(path, WriteToBytes()); }

bool DataFile::WriteDebugInfoToFile(const std::string& path) const
{
    return SaveBytes(path, WriteDebugInfoToBytes());
}

// A dot counts as an extension only after the last separator: "a.b/game.x" and "a.b/game" both
// give "a.b/game.zbdebug".
std::string DebugInfoPathFor(const std::string& dataPath)
{
    size_t slash = dataPath.find_last_of("/\\");
    size_t dot = dataPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return dataPath + ".zbdebug";
    return dataPath.substr(0, dot) + ".zbdebug";
}

} // namespace datafile
