// OPTN in its new layout (negative marker, flag word) and its old layout (one word per option).
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {

void TextOrNone(ChunkBuilder& b, const std::optional<std::string>& text)
{
    if (text)
        b.Text(*text);
    else
        b.U32(0);
}

void Constants(ChunkBuilder& b, const Options& o)
{
    b.U32(uint32_t(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        b.Text(name);
        b.Text(value);
    }
}

// The flags stay packed in one word. The order of writes fixes each position: valueAt16, valueAt40
// and valueAt56 land at bytes 16, 40 and 56 only while everything before them keeps its size.
void WriteNewLayout(const Options& o, ChunkBuilder& b)
{
    b.S32(o.marker);
    b.U32(o.layoutVersion);
    b.U32(o.flags);
    b.U32(0);
    b.S32(o.valueAt16);
    b.S32(o.windowColour);
    b.S32(o.colourDepth);
    b.S32(o.resolution);
    b.S32(o.frequency);
    b.S32(o.option8Value);
    b.S32(o.valueAt40);
    b.Zeros(8);
    TextOrNone(b, o.text);
    b.U32(o.valueAt56);
    Constants(b, o);
}

void WriteOldLayout(const Options& o, ChunkBuilder& b)
{
    // Spreads one flag out into a word of 0 or 1: with flags of 0x20, bit(5) writes 1 and the
    // other calls write 0.
    auto bit = [&](int n) { b.U32((o.flags >> n) & 1u); };
    bit(0);
    bit(1);
    bit(2);
    bit(3);
    bit(4);
    // Five flag words come first in this layout, so valueAt16 lands at byte 20 here.
    b.S32(o.valueAt16);
    bit(5);
    bit(6);
    b.S32(o.windowColour);
    bit(7);
    b.S32(o.colourDepth);
    b.S32(o.resolution);
    b.S32(o.frequency);
    bit(8);
    b.S32(o.option8Value);
    for (int n = 9; n <= 14; ++n)
        bit(n);
    b.S32(o.valueAt40);
    bit(15);
    bit(16);
    b.Zeros(8);
    TextOrNone(b, o.text);
    bit(17);
    b.U32(o.valueAt56);
    bit(18);
    // Flag 19 is not carried over: a zero word stands between flags 18 and 20.
    b.U32(0);
    bit(20);
    bit(21);
    bit(22);
    bit(23);
    Constants(b, o);
}

} // namespace

void WriteOptionsChunk(const DataFile& df, ChunkBuilder& b)
{
    if (df.options.oldLayout)
        WriteOldLayout(df.options, b);
    else
        WriteNewLayout(df.options, b);
}

} // namespace datafile
