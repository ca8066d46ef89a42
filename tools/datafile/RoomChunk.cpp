// ROOM: room slots, each entry with its background, view, instance and tile lists, the
// physics block by format version and the layer list by entry version.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {

// A list of `items`: u32 count, one offset per item, then each item where its offset points.
template <class T, class Fn>
void WriteList(ChunkBuilder& b, const std::vector<T>& items, Fn writeItem)
{
    // The labels stay parallel to items: the first loop emits an offset that can't be known yet,
    // the second binds the label once the item's position is reached. An empty list is just a
    // count of 0.
    std::vector<Label> entries;
    b.U32(uint32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        entries.push_back(b.NewLabel());
        b.Offset(entries.back());
    }
    for (size_t i = 0; i < items.size(); ++i) {
        b.Bind(entries[i]);
        writeItem(items[i]);
    }
}

// Twelve words, shared by the room's own tile list and the asset layers' tile lists, so a change
// in field order here alters both.
void WriteTile(ChunkBuilder& b, const RoomTile& t)
{
    b.S32(t.x);
    b.S32(t.y);
    b.S32(t.background);
    b.S32(t.left);
    b.S32(t.top);
    b.S32(t.width);
    b.S32(t.height);
    b.S32(t.depth);
    b.S32(t.id);
    b.F32(t.xscale);
    b.F32(t.yscale);
    b.U32(t.colour);
}

// Nine common words come first, then a body chosen by type. A type outside 1 to 4 writes the
// common words and nothing more.
void WriteLayer(ChunkBuilder& b, const RoomLayer& l)
{
    b.Text(l.name);
    b.S32(l.id);
    b.S32(l.type);
    b.S32(l.depth);
    b.F32(l.xoffset);
    b.F32(l.yoffset);
    b.F32(l.hspeed);
    b.F32(l.vspeed);
    b.U32(l.visible);
    switch (l.type) {
    case 1: {
        const RoomLayerBackground& g = l.background;
        b.U32(g.visible);
        b.U32(g.foreground);
        b.S32(g.sprite);
        b.U32(g.htiled);
        b.U32(g.vtiled);
        b.U32(g.stretch);
        b.U32(g.colour);
        b.F32(g.firstFrame);
        b.F32(g.animationSpeed);
        b.S32(g.speedType);
        break;
    }
    // The ids sit directly after their count, with no offset table, unlike the lists that go
    // through WriteList.
    case 2:
        b.S32(int32_t(l.instances.size()));
        for (int32_t id : l.instances)
            b.S32(id);
        break;
    case 3: {
        // Both offsets must precede either list, since the second list's position depends on how
        // long the first one turns out to be.
        Label tiles = b.NewLabel(), sprites = b.NewLabel();
        b.Offset(tiles);
        b.Offset(sprites);
        b.Bind(tiles);
        WriteList(b, l.assetTiles, [&](const RoomTile& t) { WriteTile(b, t); });
        b.Bind(sprites);
        WriteList(b, l.sprites, [&](const RoomSpriteElement& s) {
            b.Text(s.name);
            b.S32(s.sprite);
            b.S32(s.x);
            b.S32(s.y);
            b.F32(s.xscale);
            b.F32(s.yscale);
            b.U32(s.colour);
            b.F32(s.animationSpeed);
            b.S32(s.speedType);
            b.F32(s.frame);
            b.F32(s.angle);
        });
        break;
    }
    case 4: {
        b.S32(l.tileset);
        b.S32(l.cellsWide);
        b.S32(l.cellsHigh);
        // A zero or negative side gives no cells, though both sides are still stored as they are.
        // The sides are widened before the product, so it isn't computed in 32-bit signed
        // arithmetic.
        size_t n = l.cellsWide > 0 && l.cellsHigh > 0 ? size_t(l.cellsWide) * size_t(l.cellsHigh) : 0;
        // The grid size sets how many words go out, not the cell vector: a 3 by 2 grid with 4
        // cells writes those 4 and two zeros, and with 8 cells the last two are left out.
        for (size_t i = 0; i < n; ++i)
            b.U32(i < l.cells.size() ? l.cells[i] : 0);
        break;
    }
    default: break;
    }
}

// The fixed words hold offsets to the lists, which follow in the same order as their offsets. Both
// the file's format version and the room's entry version decide which fields exist.
void WriteRoom(const Room& r, unsigned version, ChunkBuilder& b)
{
    b.Text(r.name);
    b.Text(r.caption);
    b.S32(r.width);
    b.S32(r.height);
    b.S32(r.speed);
    b.U32(r.persistent);
    b.U32(r.colour);
    b.U32(r.showColour);
    b.S32(r.creationCode);
    // Bit 2 is inverted: it is set when the display buffer is not cleared. With views enabled, no
    // clear before views, the display buffer cleared and entry version 2, the finished word is
    // 0x00020001.
    uint32_t flags = (r.viewsEnabled ? 1u : 0u) | (r.clearBeforeViews ? 2u : 0u) | (r.clearDisplayBuffer ? 0u : 4u);
    // The entry version fills the upper half, cut to 16 bits, so it can't disturb the three flag
    // bits below.
    flags |= uint32_t(uint16_t(r.entryVersion)) << 16;
    b.U32(flags);
    Label backgrounds = b.NewLabel(), views = b.NewLabel(), instances = b.NewLabel(), tiles = b.NewLabel();
    Label layers = b.NewLabel();
    b.Offset(backgrounds);
    b.Offset(views);
    b.Offset(instances);
    b.Offset(tiles);
    // Eight words that either version can bring in. A format 6 room with entry version 0 has this
    // block but no layer offset after it.
    if (version >= 6 || r.entryVersion >= 2) {
        b.U32(r.physics);
        b.Zeros(16);
        b.F32(r.gravityX);
        b.F32(r.gravityY);
        b.F32(r.pixelsToMetres);
    }
    // This test must stay the same as the one that binds the label at the end, or the offset would
    // have no list to point at.
    if (r.entryVersion >= 2)
        b.Offset(layers);

    b.Bind(backgrounds);
    WriteList(b, r.backgrounds, [&](const RoomBackground& g) {
        b.U32(g.visible);
        b.U32(g.foreground);
        b.S32(g.index);
        b.S32(g.x);
        b.S32(g.y);
        b.U32(g.htiled);
        b.U32(g.vtiled);
        b.S32(g.hspeed);
        b.S32(g.vspeed);
        b.U32(g.stretch);
    });
    b.Bind(views);
    // Fourteen words per view: the visible flag and the thirteen values of the loop, in that
    // order.
    WriteList(b, r.views, [&](const RoomView& v) {
        b.U32(v.visible);
        for (int32_t f : {v.viewX, v.viewY, v.viewW, v.viewH, v.portX, v.portY, v.portW, v.portH, v.hborder,
                          v.vborder, v.hspeed, v.vspeed, v.object})
            b.S32(f);
    });
    b.Bind(instances);
    WriteList(b, r.instances, [&](const RoomInstance& i) {
        b.S32(i.x);
        b.S32(i.y);
        b.S32(i.object);
        b.S32(i.id);
        b.S32(i.creationCode);
        b.F32(i.xscale);
        b.F32(i.yscale);
        b.F32(i.imageSpeed);
        b.S32(i.imageIndex);
        b.U32(i.colour);
        b.F32(i.angle);
        b.S32(i.preCreateCode);
    });
    b.Bind(tiles);
    WriteList(b, r.tiles, [&](const RoomTile& t) { WriteTile(b, t); });
    // For an older entry version the layers label is neither referenced nor bound, and any layers
    // the room holds are not written.
    if (r.entryVersion >= 2) {
        b.Bind(layers);
        WriteList(b, r.layers, [&](const RoomLayer& l) { WriteLayer(b, l); });
    }
}

} // namespace

// A missing room keeps its index as a zero offset, so the rooms after it don't change number.
void WriteRoomChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> slots;
    b.U32(uint32_t(df.rooms.size()));
    for (const auto& r : df.rooms) {
        slots.push_back(b.NewLabel());
        if (r)
            b.Offset(slots.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < df.rooms.size(); ++i) {
        if (!df.rooms[i])
            continue;
        // Every slot got a label so that the indices match, but only those of present rooms are
        // referenced and bound.
        b.Bind(slots[i]);
        WriteRoom(*df.rooms[i], df.header.formatVersion, b);
    }
}

} // namespace datafile
