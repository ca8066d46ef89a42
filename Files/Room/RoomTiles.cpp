// Legacy room tiles: the running room's tile table (appended, found, deleted, hidden,
// shifted and sorted by depth) and the room data's tile records.
#include "Files/Room/Room.h"

#include "Files/Code/Conversion.h"
#include "Files/Room/RoomTable.h"

#include <algorithm>
#include <memory>

namespace {

// Spare slots added when the tile table is full, so its capacity grows in steps of ten and not by
// the vector's own growth.
constexpr size_t kTileGrowth = 10;

struct TileBox {
    float left, top, right, bottom;
};

// A negative scale makes the tile extend left or up from its position, hence the min and max. At x
// 100 with width 32 and xscale -1, x2 is 68 and the box runs from 68 to 100.
TileBox BoxOf(const RoomTile& t)
{
    const float x2 = t.x + float(t.width) * t.xscale;
    const float y2 = t.y + float(t.height) * t.yscale;
    return {std::min(t.x, x2), std::min(t.y, y2), std::max(t.x, x2), std::max(t.y, y2)};
}

bool Contains(const RoomTile& t, float x, float y)
{
    const TileBox b = BoxOf(t);
    // Right and bottom edges are excluded, so a point on the border of two adjoining tiles belongs
    // to one of them. A tile with a zero scale contains no point.
    return b.left <= x && x < b.right && b.top <= y && y < b.bottom;
}

// Keeps the order of the rest; an empty table gives its storage back.
template <class Pred>
void RemoveTilesIf(std::vector<RoomTile>& tiles, Pred pred)
{
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), pred), tiles.end());
    // Clearing alone would keep the capacity; swapping with a temporary lets the old storage go
    // with it.
    if (tiles.empty())
        std::vector<RoomTile>().swap(tiles);
}

} // namespace

int32_t CRoom::AppendTile(const RoomTile& tile)
{
    // The reserve can move the storage before the tile is copied, so the argument must not be an
    // element of m_tiles.
    if (m_tiles.size() == m_tiles.capacity())
        m_tiles.reserve(m_tiles.capacity() + kTileGrowth);
    m_tiles.push_back(tile);
    // Replaces whatever id the caller's tile carried.
    m_tiles.back().id = Tile_TakeNewId();
    m_tileCache = int32_t(m_tiles.size()) - 1;
    return m_tileCache;
}

int32_t CRoom::FindTileIndex(int32_t id)
{
    // The cached index is only a hint: range and id are both tested, so deleting or sorting tiles
    // need not reset it. If tile 2 is deleted while the cache says 4, slot 4 holds another id and
    // the scan finds the tile at 3.
    if (m_tileCache >= 0 && size_t(m_tileCache) < m_tiles.size() && m_tiles[size_t(m_tileCache)].id == id)
        return m_tileCache;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (m_tiles[i].id == id) {
            m_tileCache = int32_t(i);
            return m_tileCache;
        }
    }
    return -1;
}

int32_t CRoom::DeleteTileAt(int32_t index)
{
    if (index >= 0 && size_t(index) < m_tiles.size()) {
        // Later tiles move down one place, so a caller looping over indices must look at the same
        // index again. The return value is the count left, also when the index was out of range
        // and nothing was deleted.
        m_tiles.erase(m_tiles.begin() + index);
        if (m_tiles.empty())
            std::vector<RoomTile>().swap(m_tiles);
    }
    return int32_t(m_tiles.size());
}

void CRoom::DeleteTilesAtPoint(float depth, float x, float y)
{
    RemoveTilesIf(m_tiles, [&](const RoomTile& t) { return t.depth == depth && Contains(t, x, y); });
}

void CRoom::DeleteTileLayer(float depth)
{
    RemoveTilesIf(m_tiles, [&](const RoomTile& t) { return t.depth == depth; });
}

int32_t CRoom::FindTileAtPoint(float depth, float x, float y) const
{
    int32_t found = -1;
    float nearest = 0;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        const RoomTile& t = m_tiles[i];
        if (t.depth != depth || !Contains(t, x, y))
            continue;
        const TileBox b = BoxOf(t);
        const float dx = (b.left + b.right) * 0.5f - x, dy = (b.top + b.bottom) * 0.5f - y;
        const float distance = dx * dx + dy * dy;
        // Squared distances are enough for comparing. The test on found accepts the first hit
        // whatever nearest holds, and the strict comparison leaves a tie with the lower index.
        if (found < 0 || distance < nearest) {
            found = int32_t(i);
            nearest = distance;
        }
    }
    return found;
}

void CRoom::HideTileLayer(float depth)
{
    for (RoomTile& t : m_tiles)
        if (t.depth == depth)
            t.visible = false;
}

void CRoom::ShowTileLayer(float depth)
{
    for (RoomTile& t : m_tiles)
        if (t.depth == depth)
            t.visible = true;
}

void CRoom::ShiftTileLayer(float depth, float dx, float dy)
{
    for (RoomTile& t : m_tiles) {
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
    }
}

void CRoom::SetTileLayerDepth(float depth, float newDepth)
{
    for (RoomTile& t : m_tiles)
        if (t.depth == depth)
            t.depth = newDepth;
}

void CRoom::SortTilesByDepth()
{
    auto deeperFirst = [](const RoomTile& a, const RoomTile& b) { return a.depth > b.depth; };
    // Most frames the table is already in order: one scan, nothing moves.
    if (std::is_sorted(m_tiles.begin(), m_tiles.end(), deeperFirst))
        return;
    // Insertion sort, deepest first, cheap when few tiles are out of place. The strict comparison
    // keeps tiles of equal depth in their order. Depths 10, 30, 20 become 30, 10, 20 and then 30,
    // 20, 10.
    for (size_t i = 1; i < m_tiles.size(); ++i) {
        RoomTile moving = m_tiles[i];
        size_t at = i;
        for (; at > 0 && moving.depth > m_tiles[at - 1].depth; --at)
            m_tiles[at] = m_tiles[at - 1];
        m_tiles[at] = moving;
    }
}

// ---- the room data's tile records ----

int32_t CRoom::AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x, float y,
                       float depth, float xscale, float yscale, uint32_t colour)
{
    // A new block, so the rooms that share the old data keep it as it was.
    auto data = m_data ? std::make_shared<RoomData>(*m_data) : std::make_shared<RoomData>();
    // Position and depth become integers in the record, while the scales stay floats. Only the
    // room data changes: m_tiles, the running room's table, gets no tile from this.
    RoomTileRecord rec{};
    rec.x = Real_TruncInt32(x);
    rec.y = Real_TruncInt32(y);
    rec.background = background;
    rec.left = left;
    rec.top = top;
    rec.width = width;
    rec.height = height;
    rec.depth = Real_TruncInt32(depth);
    rec.id = Tile_TakeNewId();
    rec.xscale = xscale;
    rec.yscale = yscale;
    rec.colour = colour;
    data->tiles.push_back(rec);
    m_data = std::move(data);
    return rec.id;
}

void CRoom::ClearTileRecords()
{
    // Leaves early so that a room without tile records goes on sharing its data block instead of
    // getting a needless copy.
    if (!m_data || m_data->tiles.empty())
        return;
    auto data = std::make_shared<RoomData>(*m_data);
    data->tiles.clear();
    m_data = std::move(data);
}
