// Motion-planning grids: the table, cell editing, instances stamped into cells, the
// breadth-first route search, drawing, and the copy into a ds_grid.
#include "Files/Motion/Motion.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Object/Instance.h"
#include "Files/Option/Options.h"
#include "Files/Path/Path.h"
#include "Files/Support/DataStructures.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Keeps grids in slots whose index is the id callers pass, and looks them up through Grid_Get, so
// an empty slot or an id out of range ends in a no-op or a failure result. Between calls cells
// hold only 0 or -1. Grid_FindPath alone writes positive step numbers into them, WriteRoute
// follows those numbers back to build the path, and the search then resets each cell listed in
// g_queue. A cell's index is column * rows + row throughout, so neighbours in a column are 1 apart
// and neighbours in a row are a whole column apart.
std::vector<std::unique_ptr<CGrid>> g_grids;
// The search queue, shared by all grids: a cell enters it at most once per search, so it
// never holds more than the grid's cells, and afterwards it lists every cell reached.
std::vector<int32_t> g_queue;

// Column (or row) of a room coordinate, truncated toward zero.
int64_t CellOf(int64_t coordinate, int32_t origin, int32_t size) { return (coordinate - origin) / size; }

// Both corners' cells are included: with the left edge at 0 and cells 32 wide, x from 40 to 100
// covers columns 1 to 3. A rectangle wholly past the right or bottom edge gives a first cell
// beyond the last, so the loops do not run.
void SetRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    CGrid* g = Grid_Get(id);
    if (!g) return;
    const int64_t c1 = std::max<int64_t>(CellOf(std::min(x1, x2), g->m_left, g->m_cellWidth), 0);
    const int64_t c2 = std::min<int64_t>(CellOf(std::max(x1, x2), g->m_left, g->m_cellWidth), g->m_columns - 1);
    const int64_t r1 = std::max<int64_t>(CellOf(std::min(y1, y2), g->m_top, g->m_cellHeight), 0);
    const int64_t r2 = std::min<int64_t>(CellOf(std::max(y1, y2), g->m_top, g->m_cellHeight), g->m_rows - 1);
    for (int64_t c = c1; c <= c2; c++)
        for (int64_t r = r1; r <= r2; r++) g->Cell(int32_t(c), int32_t(r)) = value;
}

void SetCell(int32_t id, int32_t column, int32_t row, int32_t value)
{
    CGrid* g = Grid_Get(id);
    if (g && g->Contains(column, row)) g->Cell(column, row) = value;
}

// The cell of a room point inside the grid, as its index; false outside.
bool CellIndexOf(const CGrid& g, int32_t x, int32_t y, int32_t* index)
{
    const int64_t dx = int64_t(x) - g.m_left, dy = int64_t(y) - g.m_top;
    // Tested before dividing, since division truncates toward zero and would put a point 5 pixels
    // left of the grid into column 0.
    if (dx < 0 || dy < 0) return false;
    const int64_t column = dx / g.m_cellWidth, row = dy / g.m_cellHeight;
    if (column >= g.m_columns || row >= g.m_rows) return false;
    *index = int32_t(column * g.m_rows + row);
    return true;
}

// Walks back from the goal through cells one step nearer the start, and writes the route
// into the path from start to goal.
void WriteRoute(const CGrid& g, CPath* path, int32_t start, int32_t goal, int32_t xs, int32_t ys, int32_t xg,
                int32_t yg, bool diagonals)
{
    // The four straight steps come first, so a limit of 4 leaves the diagonals out. The order also
    // settles ties: the first neighbour with the wanted number is taken.
    static const int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const int32_t steps = diagonals ? 8 : 4;
    std::vector<PathPoint> route{{float(xg), float(yg), 100}};
    int32_t column = goal / g.m_rows, row = goal % g.m_rows;
    for (int32_t at = goal; at != start;) {
        // The start holds 1, so a goal three steps away holds 4 and the walk looks for 3, 2, 1.
        // The wanted number is at least 1 here, so free (0) and forbidden (-1) cells never match.
        const int32_t wanted = g.m_cells[size_t(at)] - 1;
        int32_t k = 0;
        for (; k < steps; k++) {
            const int32_t c = column + kSteps[k][0], r = row + kSteps[k][1];
            if (g.Contains(c, r) && g.m_cells[size_t(c) * size_t(g.m_rows) + size_t(r)] == wanted) break;
        }
        // Every reached cell but the start has a neighbour one step nearer.
        if (k == steps) break;
        column += kSteps[k][0];
        row += kSteps[k][1];
        at = column * g.m_rows + row;
        // The start cell adds no centre, because the exact start point is appended after the loop.
        // With the left edge at 0 and 32-pixel cells, column 2 gives x = 64 + 16 = 80. When start
        // and goal share a cell the loop does not run, and the route is just the two given points.
        if (at != start)
            route.push_back({float(int64_t(g.m_left) + int64_t(column) * g.m_cellWidth + g.m_cellWidth / 2),
                             float(int64_t(g.m_top) + int64_t(row) * g.m_cellHeight + g.m_cellHeight / 2), 100});
    }
    route.push_back({float(xs), float(ys), 100});
    std::reverse(route.begin(), route.end());
    path->SetStraightOpen(std::move(route));
}

// Grid_Draw casts the memory it gets for VERTEX_FORMAT_TEXTURED to this struct, so the order and
// size of the fields must stay in step with that format.
struct TexturedVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The filled rectangle of the primitive drawer in one colour: the far corner moved by
// the primitive offset and off whole numbers, as two triangles that batch together.
void FillRectangle(TexturedVertex* out, float x1, float y1, float x2, float y2, uint32_t colour)
{
    float farX = x2 + 1.0f, farY = y2 + 1.0f;
    if (farX < x1) std::swap(farX, x1);
    if (farY < y1) std::swap(farY, y1);
    // A far corner given as 32 becomes 33 and then 33.01.
    if (farX == std::floor(farX)) farX += 0.01f;
    if (farY == std::floor(farY)) farY += 0.01f;
    const float z = g_GraphicsState.depth;
    const TexturedVertex a{0, 0, colour, x1, y1, z}, b{0, 0, colour, farX, y1, z};
    const TexturedVertex c{0, 0, colour, farX, farY, z}, d{0, 0, colour, x1, farY, z};
    const TexturedVertex quad[6] = {a, b, c, a, c, d};
    std::memcpy(out, quad, sizeof quad);
}
} // namespace

// Both counts must be positive, as a negative one would turn into a huge size_t; Grid_Create
// checks this first.
CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_columns(columns), m_rows(rows),
      m_cells(size_t(columns) * size_t(rows), GRID_FREE)
{
}

int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
{
    if (columns < 1 || rows < 1 || cellWidth < 1 || cellHeight < 1) return -1;
    // Multiplied in 64 bits, since 70000 x 70000 would overflow an int32 before the limit is
    // compared. A grid of 4096 x 4096 is exactly at the limit and is accepted.
    const int64_t cells = int64_t(columns) * rows;
    if (cells > kGridMaxCells) {
        DebugConsole->Output("mp_grid_create: %d x %d cells are more than the %lld a grid can hold\n", columns, rows,
                             static_cast<long long>(kGridMaxCells));
        return -1;
    }
    auto grid = std::make_unique<CGrid>(left, top, columns, rows, cellWidth, cellHeight);
    // Ids are reused: with grids 0 to 2 live, destroying 1 makes the next create return 1, so an
    // id kept after Grid_Destroy may name another grid.
    for (size_t i = 0; i < g_grids.size(); i++)
        if (!g_grids[i]) {
            g_grids[i] = std::move(grid);
            return int32_t(i);
        }
    g_grids.push_back(std::move(grid));
    return int32_t(g_grids.size() - 1);
}

void Grid_Destroy(int32_t id)
{
    // The slot stays behind as null, so the ids of the other grids do not shift.
    if (Grid_Get(id)) g_grids[size_t(id)].reset();
}

void Grid_FreeAll()
{
    // Dropping the slots themselves makes ids start again from 0.
    g_grids.clear();
    g_grids.shrink_to_fit();
    g_queue.clear();
    g_queue.shrink_to_fit();
}

int32_t Grid_CountLive()
{
    // Counts the filled slots, as the table's size includes destroyed grids.
    return int32_t(std::count_if(g_grids.begin(), g_grids.end(), [](const auto& g) { return g != nullptr; }));
}

CGrid* Grid_Get(int32_t id)
{
    // The table keeps ownership: the pointer is good only until the grid is destroyed or all are
    // freed.
    return id >= 0 && size_t(id) < g_grids.size() ? g_grids[size_t(id)].get() : nullptr;
}

void Grid_ClearAll(int32_t id)
{
    if (CGrid* g = Grid_Get(id)) std::fill(g->m_cells.begin(), g->m_cells.end(), GRID_FREE);
}

void Grid_ForbidCell(int32_t id, int32_t column, int32_t row) { SetCell(id, column, row, GRID_FORBIDDEN); }
void Grid_ClearCell(int32_t id, int32_t column, int32_t row) { SetCell(id, column, row, GRID_FREE); }

int32_t Grid_GetCell(int32_t id, int32_t column, int32_t row)
{
    CGrid* g = Grid_Get(id);
    // A missing cell reads the same as a forbidden one.
    return g && g->Contains(column, row) ? g->Cell(column, row) : GRID_FORBIDDEN;
}

void Grid_ForbidRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRect(id, x1, y1, x2, y2, GRID_FORBIDDEN);
}

void Grid_ClearRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRect(id, x1, y1, x2, y2, GRID_FREE);
}

void Grid_AddInstance(int32_t id, CInstance* instance, bool precise)
{
    CGrid* g = Grid_Get(id);
    if (!g || !instance) return;
    // The range of cells below comes from the box, so a stale box has to be recomputed first.
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    // The sprite is looked up only when the instance has no mask index of its own; with one, only
    // the precise argument turns on the test per cell.
    const CSprite* sprite = instance->m_maskIndex < 0 ? Sprite_Get(instance->m_spriteIndex) : nullptr;
    const bool preciseMasks = sprite && sprite->m_precise;
    const bool test = precise || preciseMasks;
    const int64_t c1 = std::max<int64_t>(CellOf(instance->m_bboxLeft, g->m_left, g->m_cellWidth), 0);
    const int64_t c2 = std::min<int64_t>(CellOf(instance->m_bboxRight, g->m_left, g->m_cellWidth), g->m_columns - 1);
    const int64_t r1 = std::max<int64_t>(CellOf(instance->m_bboxTop, g->m_top, g->m_cellHeight), 0);
    const int64_t r2 = std::min<int64_t>(CellOf(instance->m_bboxBottom, g->m_top, g->m_cellHeight), g->m_rows - 1);
    for (int64_t c = c1; c <= c2; c++) {
        for (int64_t r = r1; r <= r2; r++) {
            int32_t& cell = g->Cell(int32_t(c), int32_t(r));
            if (!test) {
                cell = GRID_FORBIDDEN;
                continue;
            }
            // Stamping only ever adds forbidden cells, so one already forbidden needs no collision
            // test.
            if (cell == GRID_FORBIDDEN) continue;
            const float x = float(g->m_left + c * g->m_cellWidth), y = float(g->m_top + r * g->m_cellHeight);
            // The far edges are inclusive, hence the -1: a 32-pixel cell at 64 tests 64 to 95 and
            // leaves 96 to its neighbour.
            if (instance->CollisionRectangle(x, y, x + float(g->m_cellWidth - 1), y + float(g->m_cellHeight - 1), true))
                cell = GRID_FORBIDDEN;
        }
    }
}

bool Grid_FindPath(int32_t id, CPath* path, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
                   bool diagonals)
{
    CGrid* g = Grid_Get(id);
    if (!g || !path) return false;
    int32_t start, goal;
    if (!CellIndexOf(*g, startX, startY, &start) || !CellIndexOf(*g, goalX, goalY, &goal)) return false;
    int32_t* cells = g->m_cells.data();
    // Leaving here is still free of clean-up, as no cell has been numbered yet.
    if (cells[start] == GRID_FORBIDDEN || cells[goal] == GRID_FORBIDDEN) return false;

    const int32_t rows = g->m_rows, last = g->m_columns - 1;
    g_queue.clear();
    g_queue.reserve(g->m_cells.size());
    // Cells double as the visited marks: 0 is not reached, and a positive number is the steps
    // taken from the start plus one. Starting at 1 keeps the start cell from looking free.
    cells[start] = 1;
    g_queue.push_back(start);
    bool found = false;
    // Goes by index because the loop appends to the queue it reads. Entries are never removed, as
    // the reset at the end needs them all.
    for (size_t head = 0; head < g_queue.size(); head++) {
        const int32_t at = g_queue[head];
        if (at == goal) {
            found = true;
            break;
        }
        // With 10 rows, index 37 is column 3, row 7; its neighbours are 27, 47, 36 and 38. The
        // edge tests matter because index - 1 from row 0 would land in the last row of the column
        // before.
        const int32_t column = at / rows, row = at - column * rows;
        const int32_t next = cells[at] + 1;
        // Which neighbours were free before any of them is reached from here.
        const bool left = column > 0 && cells[at - rows] == GRID_FREE;
        const bool right = column < last && cells[at + rows] == GRID_FREE;
        const bool up = row > 0 && cells[at - 1] == GRID_FREE;
        const bool down = row < rows - 1 && cells[at + 1] == GRID_FREE;
        // The cell is numbered when it is queued, not when it is taken out, so no other cell can
        // queue it again.
        auto reach = [&](int32_t cell) {
            cells[cell] = next;
            g_queue.push_back(cell);
        };
        if (left) reach(at - rows);
        if (right) reach(at + rows);
        if (up) reach(at - 1);
        if (down) reach(at + 1);
        if (!diagonals) continue;
        // A diagonal step only between two free orthogonal neighbours: never past a corner.
        if (left && down && cells[at - rows + 1] == GRID_FREE) reach(at - rows + 1);
        if (left && up && cells[at - rows - 1] == GRID_FREE) reach(at - rows - 1);
        if (right && down && cells[at + rows + 1] == GRID_FREE) reach(at + rows + 1);
        if (right && up && cells[at + rows - 1] == GRID_FREE) reach(at + rows - 1);
    }
    if (found) WriteRoute(*g, path, start, goal, startX, startY, goalX, goalY, diagonals);
    // Must follow WriteRoute, which reads the numbers, and must also run when no route was found:
    // a number left behind would count as not free in the next search. Forbidden cells never enter
    // the queue, so they keep their -1.
    for (int32_t cell : g_queue) cells[cell] = GRID_FREE;
    return found;
}

void Grid_Draw(int32_t id)
{
    const CGrid* g = Grid_Get(id);
    if (!g) return;
    CD3DTexture* white = Texture_GetNative(g_GraphicsState.whiteTexture);
    // The cell colours carry no alpha of their own; it comes from the current draw colour.
    const uint32_t alpha = uint32_t(g_DrawColour) & 0xFF000000u;
    const int64_t cells = int64_t(g->m_columns) * g->m_rows;
    // Each cell takes 6 vertices, so a large grid is drawn in several requests of whole cells that
    // each fit a batch.
    const int64_t perRequest = Graphics_GetMaxBatchVertices() / 6;
    for (int64_t first = 0; first < cells; first += perRequest) {
        const int32_t n = int32_t(std::min(perRequest, cells - first));
        auto* out = reinterpret_cast<TexturedVertex*>(
            Graphics_AllocVertices(PR_TRIANGLELIST, white, VERTEX_FORMAT_TEXTURED, n * 6));
        for (int32_t i = 0; i < n; i++) {
            const int64_t cell = first + i;
            const int64_t column = cell / g->m_rows, row = cell % g->m_rows;
            const float x1 = float(g->m_left + column * g->m_cellWidth);
            const float y1 = float(g->m_top + row * g->m_cellHeight);
            const float x2 = float(g->m_left + (column + 1) * g->m_cellWidth);
            const float y2 = float(g->m_top + (row + 1) * g->m_cellHeight);
            const uint32_t colour = g->m_cells[size_t(cell)] == GRID_FORBIDDEN ? 0x0000FFu : 0x008000u;
            FillRectangle(out + i * 6, x1, y1, x2, y2, colour | alpha);
        }
    }
}

void Grid_ToDsGrid(int32_t id, int32_t dsGrid)
{
    CGrid* g = Grid_Get(id);
    int32_t count = 0;
    void** table = DS_GetGridTable(&count);
    auto* target = dsGrid >= 0 && dsGrid < count ? static_cast<CDS_Grid*>(table[dsGrid]) : nullptr;
    if (!g || !target) {
        Error_ReportWithCallStack("Invalid source or destination grid", false);
        return;
    }
    // Equal sizes let the copy use the same column and row on both sides without checking bounds.
    if (target->GetWidth() != g->m_columns || target->GetHeight() != g->m_rows) {
        Error_ReportWithCallStack("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    // Taken only after the checks, so none of the early returns leaves the lock held.
    DS_Lock();
    ScriptValue value{};
    for (int32_t c = 0; c < g->m_columns; c++)
        for (int32_t r = 0; r < g->m_rows; r++) {
            ScriptValue_SetReal(&value, double(g->Cell(c, r)));
            target->SetCell(c, r, &value);
        }
    DS_Unlock();
}
