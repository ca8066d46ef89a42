// BGND: background entries with a page-entry offset into TPAG and, with major version 2
// or more, the tile-set version word and (above version 1) the tile-set fields and table.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <string>

namespace datafile {

namespace {

void WriteEntry(const DataFile& df, ChunkBuilder& b, const Background& g)
{
    b.Text(g.name);
    for (bool flag : {g.transparent, g.smooth, g.preload}) b.U32(flag ? 1 : 0);
    if (g.pageEntry < 0) b.U32(0);
    else b.Offset(b.Named("tpag:" + std::to_string(g.pageEntry)));
    if (df.header.majorVersion < 2) return;
    b.U32(g.tileSetVersion);
    if (g.tileSetVersion <= 1) return;
    for (int32_t v : {g.tileWidth, g.tileHeight, g.borderX, g.borderY, g.columns, g.framesPerTile, g.tileCount, 0})
        b.S32(v);
    b.U32(uint32_t(uint64_t(g.frameTime)));
    b.U32(uint32_t(uint64_t(g.frameTime) >> 32));
    for (uint32_t index : g.tileTable) b.U32(index);
}

} // namespace

void WriteBackgroundChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> entries;
    b.U32(uint32_t(df.backgrounds.size()));
    for (size_t i = 0; i < df.backgrounds.size(); ++i) {
        entries.push_back(b.NewLabel());
        if (df.backgrounds[i]) b.Offset(entries.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < df.backgrounds.size(); ++i) {
        if (!df.backgrounds[i]) continue;
        while (b.Size() % 4) b.U8(0);
        b.Bind(entries[i]);
        WriteEntry(df, b, *df.backgrounds[i]);
    }
}

} // namespace datafile
