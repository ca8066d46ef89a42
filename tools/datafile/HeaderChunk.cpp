// The general header (GEN8, GEN7, GENL): fixed fields by format version, the room order, the frame rate.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>

namespace datafile {

namespace {

// Where the room order's count sits, and where the version's fixed fields end.
size_t RoomOrderPos(unsigned v)
{
    if (v < 8)
        return 36;
    if (v <= 9)
        return 100;
    if (v == 10)
        return 104;
    if (v == 11)
        return 112;
    if (v == 12)
        return 120;
    if (v == 13)
        return 124;
    return 128;
}

} // namespace

void WriteHeaderChunk(const DataFile& df, ChunkBuilder& b)
{
    const Header& h = df.header;
    const unsigned v = h.formatVersion;
    const size_t roomPos = RoomOrderPos(v);
    const size_t roomEnd = roomPos + 4 + 4 * h.roomOrder.size();
    // Below version 8 the room order lies over the GUID's tail and what follows it; the
    // reader takes those bytes as the room order, so the fields it covers give way.
    const size_t fieldsEnd = v < 8 ? 60 : roomPos;
    b.Zeros(std::max(fieldsEnd, roomEnd));
    auto fits = [&](size_t pos, size_t len) { return v >= 8 || pos + len <= roomPos || pos >= roomEnd; };
    auto u32 = [&](size_t pos, uint32_t value) {
        if (fits(pos, 4))
            b.PutU32At(pos, value);
    };
    auto text = [&](size_t pos, const std::string& s) {
        if (fits(pos, 4))
            b.TextAt(pos, s);
    };

    b.Data()[0] = h.debugByte;
    b.Data()[1] = h.formatVersion;
    text(4, h.fileName);
    text(8, h.configName);
    u32(12, h.lastInstanceId);
    u32(16, h.lastTileId);
    u32(20, h.gameId);
    for (size_t i = 0; i < 16; ++i) {
        if (fits(24 + i, 1))
            b.Data()[24 + i] = h.guid[i];
    }
    text(40, h.gameName);
    u32(44, h.majorVersion);
    if (v > 7) {
        u32(60, h.windowWidth);
        u32(64, h.windowHeight);
        u32(68, h.infoFlags);
    }
    if (v >= 10)
        text(100, h.displayName);
    if (v >= 12) {
        u32(112, uint32_t(h.featureMask));
        u32(116, uint32_t(h.featureMask >> 32));
    }
    if (v >= 13)
        u32(120, h.steamAppId);

    b.PutU32At(roomPos, uint32_t(h.roomOrder.size()));
    for (size_t i = 0; i < h.roomOrder.size(); ++i)
        b.PutU32At(roomPos + 4 + 4 * i, h.roomOrder[i]);

    if (v >= 14 && h.majorVersion >= 2) {
        b.Zeros(40);
        b.F32(h.frameRate);
    }
}

} // namespace datafile
