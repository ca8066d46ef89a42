// Grids: cells by column and row, with operations over rectangles, disks and other grids.
#include "Files/Support/DataStructures.h"

#include "Files/Debug/Console.h"
#include "Files/Support/DS_Internal.h"
#include "Files/Support/DS_Runtime.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// Stores script values in one flat array, row after row, and keeps m_width * m_height in step with
// the number of live cells. Region and disk methods hand a small callback to ForRegion or ForDisk,
// which clip the shape to the grid first, so the callback sees only cells that exist. Writes then
// pass through DS_GridApplyOp, while reads gather an extreme, a sum or a first match and store it
// in the caller's value. Every change of size goes through Reset, which releases the old cells
// before it makes new ones. Sorting shares three process-wide variables with its comparison
// callback, so only one sort can run at a time.
bool g_DsRuntimeChecks = true;

namespace {
void SetZero(ScriptValue* value)
{
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_REAL;
}

double Number(const ScriptValue* value)
{
    // The match on kind is exact: a number that also carries a nested map or list mark goes
    // through DS_ToReal instead.
    return value->kind == VALUE_REAL ? value->real : DS_ToReal(value);
}

int32_t Clamp(int64_t v, int32_t low, int32_t high) { return int32_t(v < low ? low : (v > high ? high : v)); }

// The clamped rectangle; false when it holds no cell.
bool ClampRegion(int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* box)
{
    if (width <= 0 || height <= 0) return false;
    // Corners may come in either order. With width 10, x1 = 12 and x2 = -3 become -3..12 here and
    // columns 0..9 after clamping.
    int32_t xa = x1 < x2 ? x1 : x2, xb = x1 < x2 ? x2 : x1;
    int32_t ya = y1 < y2 ? y1 : y2, yb = y1 < y2 ? y2 : y1;
    // Has to come before the clamping: a rectangle wholly outside, say columns 12..15 of 10, would
    // otherwise collapse onto column 9 and touch cells it does not cover.
    if (xb < 0 || yb < 0 || xa >= width || ya >= height) return false;
    box[0] = Clamp(xa, 0, width - 1);
    box[1] = Clamp(ya, 0, height - 1);
    box[2] = Clamp(xb, 0, width - 1);
    box[3] = Clamp(yb, 0, height - 1);
    return true;
}

// Limits the value while it is still a double, since converting an infinite or out-of-range double
// to int32_t is undefined.
int32_t ClampCoordinate(double v, int32_t high)
{
    if (!(v >= 0)) return 0; // below zero or NaN
    if (v > high) return high;
    return int32_t(v);
}

// Calls visit(x, y) for every cell of the disk, i ascending outside.
template <typename F> void ForDisk(int32_t width, int32_t height, double x, double y, double r, F&& visit)
{
    // Written as a negated comparison so that a NaN radius is refused along with a negative one. A
    // radius of 0 is valid and reaches a cell only when the centre lies exactly on it.
    if (!(r >= 0) || width <= 0 || height <= 0) return;
    double left = std::floor(x - r), right = std::ceil(x + r);
    double top = std::floor(y - r), bottom = std::ceil(y + r);
    if (right < 0 || bottom < 0 || left > width - 1 || top > height - 1) return;
    // The box only narrows the walk; the distance test decides, with the rim included. For centre
    // (2,2) and radius 1 the box is 3 by 3, but only (2,2) and its four direct neighbours pass, as
    // a corner has squared distance 2. A NaN centre fails every distance test, so nothing is
    // visited.
    int32_t i0 = ClampCoordinate(left, width - 1), i1 = ClampCoordinate(right, width - 1);
    int32_t j0 = ClampCoordinate(top, height - 1), j1 = ClampCoordinate(bottom, height - 1);
    for (int32_t i = i0; i <= i1; i++)
        for (int32_t j = j0; j <= j1; j++)
            if ((i - x) * (i - x) + (j - y) * (j - y) <= r * r) visit(i, j);
}

template <typename F> void ForRegion(int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     F&& visit)
{
    int32_t box[4];
    if (!ClampRegion(width, height, x1, y1, x2, y2, box)) return;
    for (int32_t i = box[0]; i <= box[2]; i++)
        for (int32_t j = box[1]; j <= box[3]; j++) visit(i, j);
}

const char* const kMaxWarning = "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
const char* const kMinWarning = "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n";
const char* const kDiskMinWarning =
    "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n";

// Tracks the extreme of a walk: sign +1 maximum, -1 minimum.
struct Extreme {
    int32_t sign;
    // Points into the grid's own cells, so the grid must not be resized or written between the
    // first Visit and Finish.
    ScriptValue* best = nullptr;
    bool mixed = false;
    void Visit(ScriptValue* cell)
    {
        if (!best) {
            best = cell;
            return;
        }
        // Each cell is checked against the best so far, not against all earlier cells. The flag
        // only leads to a warning in Finish and does not change which cell wins.
        if (g_DsRuntimeChecks && ((best->kind == VALUE_STRING) != (cell->kind == VALUE_STRING))) mixed = true;
        int32_t d = DS_CompareValues(best, cell, DS_Precision);
        // A strict comparison: among cells that compare equal within DS_Precision, the first one
        // visited stays.
        if (sign > 0 ? d < 0 : d > 0) best = cell;
    }
    void Finish(ScriptValue* out, const char* warning)
    {
        if (mixed) OutputConsole->Output("%s", warning);
        // When the walk met no cell, `out` keeps whatever the caller put there.
        if (best) Op_AssignValue(out, best);
    }
};

// The row sort's context, process-wide as the comparison callback has no other way in.
CDS_Grid* g_sortGrid = nullptr;
int32_t g_sortColumn = 0;
int32_t g_sortDirection = 1;

// Compares two row numbers by their cells in the sort column. Multiplying by the direction turns
// the order round: 1 sorts ascending, -1 descending.
int DS_GridRowCompare(const void* a, const void* b)
{
    int32_t ra = *static_cast<const int32_t*>(a), rb = *static_cast<const int32_t*>(b);
    return DS_CompareValues(g_sortGrid->Cell(g_sortColumn, ra), g_sortGrid->Cell(g_sortColumn, rb), DS_Precision) *
           g_sortDirection;
}
} // namespace

// Combines one value into one cell. An operation other than set, add and multiply leaves the cell
// as it is.
void DS_GridApplyOp(int32_t operation, ScriptValue* cell, const ScriptValue* value)
{
    switch (operation) {
    case DS_GRID_SET: Op_AssignValue(cell, value); break;
    case DS_GRID_ADD: {
        bool cellText = cell->kind == VALUE_STRING, valueText = value->kind == VALUE_STRING;
        if (cellText && valueText) {
            // Joined in a separate string because the assignment replaces the cell's text, which
            // is also the value's text when a grid is applied onto itself.
            std::string joined = ScriptValue_GetStringText(cell);
            joined += ScriptValue_GetStringText(value);
            ScriptValue_AssignString(cell, joined.c_str());
        } else if (cellText || valueText) {
            // Text and a number cannot be added, so the new value replaces the cell: 5 plus "a"
            // gives "a", and "a" plus 5 gives 5.
            Op_AssignValue(cell, value);
        } else {
            double sum = Number(cell) + Number(value);
            ScriptValue_SetReal(cell, sum);
        }
        break;
    }
    case DS_GRID_MULTIPLY:
        // Text on either side leaves the cell unchanged, unlike adding, which would overwrite it.
        if (cell->kind == VALUE_STRING || value->kind == VALUE_STRING) break;
        {
            double product = Number(cell) * Number(value);
            ScriptValue_SetReal(cell, product);
        }
        break;
    default: break;
    }
}

// Reset starts by releasing the cells the members describe, so this relies on their initial values
// describing an empty grid.
CDS_Grid::CDS_Grid(int32_t width, int32_t height) { Reset(width, height); }
CDS_Grid::~CDS_Grid() { Reset(0, 0); }

void CDS_Grid::Reset(int32_t width, int32_t height)
{
    // Must run while m_width and m_height still hold the old size, as they tell how many cells own
    // something.
    DS_ReleaseValues(m_cells, 0, m_width * m_height);
    // A negative size is an empty grid: it must never address cells it does not have.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // The other dimension is kept: Reset(0, 5) leaves a grid of width 0 and height 5. The product
    // is 0, so later loops and releases touch nothing.
    if (width == 0 || height == 0) {
        Memory_Free(m_cells);
        m_cells = nullptr;
        m_width = width;
        m_height = height;
        return;
    }
    // Multiplied in 64 bits, since 50000 by 50000 is 2.5 billion and overflows the 32-bit cell
    // counts used by the other methods.
    int64_t cells = int64_t(width) * height;
    if (cells > INT32_MAX) Memory_OutOfMemory(size_t(cells) * sizeof(ScriptValue));
    DS_GrowValues(&m_cells, cells);
    m_width = width;
    m_height = height;
    // The release left the old slots undefined, so each one is written raw, without releasing a
    // previous value, before any assignment may touch it.
    for (int64_t i = 0; i < cells; i++) SetZero(&m_cells[i]);
}

void CDS_Grid::SetCell(int32_t x, int32_t y, const ScriptValue* value) { Op_AssignValue(Cell(x, y), value); }

void CDS_Grid::Clear(const ScriptValue* value)
{
    for (int32_t i = 0; i < m_width * m_height; i++) Op_AssignValue(&m_cells[i], value);
}

void CDS_Grid::Assign(const CDS_Grid* source)
{
    // Reset would release the very cells about to be copied.
    if (source == this) return;
    Reset(source->m_width, source->m_height);
    for (int32_t i = 0; i < m_width * m_height; i++) Op_AssignValue(&m_cells[i], &source->m_cells[i]);
}

void CDS_Grid::Resize(int32_t width, int32_t height)
{
    ScriptValue* old = m_cells;
    int32_t oldWidth = m_width, oldHeight = m_height;
    // Detaches the old cells so that Reset neither releases nor reuses them. They are released and
    // freed below, once the part common to both sizes has been copied; cells gained by growing
    // stay 0.
    m_cells = nullptr;
    m_width = m_height = 0;
    Reset(width, height);
    for (int32_t y = 0; y < m_height && y < oldHeight; y++)
        for (int32_t x = 0; x < m_width && x < oldWidth; x++) SetCell(x, y, &old[x + y * oldWidth]);
    // Needs the old dimensions, because the members already describe the new array.
    DS_ReleaseValues(old, 0, oldWidth * oldHeight);
    Memory_Free(old);
}

void CDS_Grid::ApplyAt(int32_t id, int32_t operation, int32_t x, int32_t y, const ScriptValue* value)
{
    // A write outside is reported and dropped; the grid does not grow to hold it.
    if (!Contains(x, y)) {
        OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", id, x, y, m_width,
                              m_height);
        return;
    }
    DS_GridApplyOp(operation, Cell(x, y), value);
}

void CDS_Grid::ApplyRegion(int32_t operation, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value)
{
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) { DS_GridApplyOp(operation, Cell(i, j), value); });
}

void CDS_Grid::ApplyDisk(int32_t operation, double x, double y, double r, const ScriptValue* value)
{
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) { DS_GridApplyOp(operation, Cell(i, j), value); });
}

// Applies a rectangle of `source` to this grid with its top left corner at (x, y), clipped to both
// grids. `source` may be this same grid, even with overlapping areas.
void CDS_Grid::ApplyGridRegion(int32_t operation, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t x, int32_t y)
{
    // Held in 64 bits so that the shifts and sums below cannot overflow with extreme coordinates.
    int64_t sx0 = x1 < x2 ? x1 : x2, sx1 = x1 < x2 ? x2 : x1;
    int64_t sy0 = y1 < y2 ? y1 : y2, sy1 = y1 < y2 ? y2 : y1;
    if (sx0 < 0) sx0 = 0;
    if (sy0 < 0) sy0 = 0;
    if (sx1 > source->m_width - 1) sx1 = source->m_width - 1;
    if (sy1 > source->m_height - 1) sy1 = source->m_height - 1;
    int64_t dx = x, dy = y;
    if (dx < 0) {
        // Columns that would land left of the grid are skipped at the source. With x = -1 and
        // source columns 0..2, columns 1..2 land on 0..1.
        sx0 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy0 -= dy;
        dy = 0;
    }
    // Trims the far edge in the same way: width 4, dx = 3 and source columns 0..2 give sx1 = 0,
    // one column. A target wholly past the edge makes sx1 smaller than sx0, which the next test
    // turns into no work.
    if (dx + (sx1 - sx0) > m_width - 1) sx1 = m_width - 1 - dx + sx0;
    if (dy + (sy1 - sy0) > m_height - 1) sy1 = m_height - 1 - dy + sy0;
    if (sx1 < sx0 || sy1 < sy0) return;
    // Matters when source and target are the same grid: moving right, the walk starts at the last
    // column, so each cell is read before it is written. Row direction decides only when the
    // columns coincide.
    bool columnsDown = sx0 < dx, rowsDown = sy0 < dy;
    for (int64_t c = 0; c <= sx1 - sx0; c++) {
        int64_t sx = columnsDown ? sx1 - c : sx0 + c;
        for (int64_t r = 0; r <= sy1 - sy0; r++) {
            int64_t sy = rowsDown ? sy1 - r : sy0 + r;
            int64_t tx = dx + sx - sx0, ty = dy + sy - sy0;
            if (!source->Contains(int32_t(sx), int32_t(sy)) || tx >= m_width || ty >= m_height) continue;
            DS_GridApplyOp(operation, Cell(int32_t(tx), int32_t(ty)), source->Cell(int32_t(sx), int32_t(sy)));
        }
    }
}

void CDS_Grid::GetRegionMax(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Extreme e{1};
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) { e.Visit(Cell(i, j)); });
    e.Finish(out, kMaxWarning);
}

void CDS_Grid::GetRegionMin(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Extreme e{-1};
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) { e.Visit(Cell(i, j)); });
    e.Finish(out, kMinWarning);
}

void CDS_Grid::GetDiskMax(ScriptValue* out, double x, double y, double r)
{
    Extreme e{1};
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) { e.Visit(Cell(i, j)); });
    e.Finish(out, kMaxWarning);
}

void CDS_Grid::GetDiskMin(ScriptValue* out, double x, double y, double r)
{
    Extreme e{-1};
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) { e.Visit(Cell(i, j)); });
    e.Finish(out, kDiskMinWarning);
}

void CDS_Grid::GetRegionMean(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double sum = 0;
    int64_t n = 0;
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) {
        // Other kinds count neither in the sum nor in the divisor: 2, "a" and 4 average to 3. With
        // no number at all the mean is 0.
        if (Cell(i, j)->kind == VALUE_REAL) sum += Cell(i, j)->real, n++;
    });
    ScriptValue_SetReal(out, n ? sum / double(n) : 0.0);
}

void CDS_Grid::GetDiskMean(ScriptValue* out, double x, double y, double r)
{
    double sum = 0;
    int64_t n = 0;
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) {
        if (Cell(i, j)->kind == VALUE_REAL) sum += Cell(i, j)->real, n++;
    });
    ScriptValue_SetReal(out, n ? sum / double(n) : 0.0);
}

void CDS_Grid::GetRegionSum(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double sum = 0;
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) { sum += DS_ArgReal(Cell(i, j), 0); });
    ScriptValue_SetReal(out, sum);
}

void CDS_Grid::GetDiskSum(ScriptValue* out, double x, double y, double r)
{
    double sum = 0;
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) {
        if (Cell(i, j)->kind == VALUE_REAL) sum += Cell(i, j)->real;
    });
    ScriptValue_SetReal(out, sum);
}

namespace {
// `what` selects the answer: 0 whether a match exists, 1 its column, anything else its row. A
// missing match gives -1 for a position.
void FinishSearch(ScriptValue* out, int32_t what, bool found, int32_t fx, int32_t fy)
{
    if (what == 0) ScriptValue_SetReal(out, found ? 1.0 : 0.0);
    else if (what == 1) ScriptValue_SetReal(out, found ? fx : -1.0);
    else ScriptValue_SetReal(out, found ? fy : -1.0);
}
} // namespace

void CDS_Grid::RegionValue(ScriptValue* out, int32_t what, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           const ScriptValue* value)
{
    bool found = false;
    int32_t fx = -1, fy = -1;
    ForRegion(m_width, m_height, x1, y1, x2, y2, [&](int32_t i, int32_t j) {
        // The walk cannot stop early, so `found` guards the first match. Columns are the outer
        // loop, so the lowest column wins, then the lowest row within it.
        if (!found && DS_CompareValues(Cell(i, j), value, DS_Precision) == 0) found = true, fx = i, fy = j;
    });
    FinishSearch(out, what, found, fx, fy);
}

void CDS_Grid::DiskValue(ScriptValue* out, int32_t what, double x, double y, double r, const ScriptValue* value)
{
    bool found = false;
    int32_t fx = -1, fy = -1;
    ForDisk(m_width, m_height, x, y, r, [&](int32_t i, int32_t j) {
        if (!found && DS_CompareValues(Cell(i, j), value, DS_Precision) == 0) found = true, fx = i, fy = j;
    });
    FinishSearch(out, what, found, fx, fy);
}

void CDS_Grid::Shuffle()
{
    if (m_width <= 0 || m_height <= 0) return;
    // Eight random swaps per cell, so the cost grows with the area; a 10 by 10 grid makes 800
    // attempts.
    int64_t attempts = int64_t(m_width) * m_height * 8;
    for (int64_t n = 0; n < attempts; n++) {
        int32_t x1 = int32_t(DS_RandomIntBelow(m_width));
        int32_t x2 = int32_t(DS_RandomIntBelow(m_width));
        int32_t y1 = int32_t(DS_RandomIntBelow(m_height));
        int32_t y2 = int32_t(DS_RandomIntBelow(m_height));
        if (x1 == x2 && y1 == y2) continue;
        ScriptValue t = *Cell(x1, y1);
        *Cell(x1, y1) = *Cell(x2, y2);
        *Cell(x2, y2) = t;
    }
}

// Sorts row numbers first and then moves whole rows, so the cells of a row stay together. A column
// outside the grid changes nothing, and qsort promises no order among equal rows.
void CDS_Grid::SortByColumn(int32_t column, int32_t direction)
{
    if (column < 0 || column >= m_width || m_height <= 0) return;
    auto* order = static_cast<int32_t*>(Memory_Alloc(uint32_t(m_height) * 4u, __FILE__, __LINE__, false));
    for (int32_t i = 0; i < m_height; i++) order[i] = i;
    g_sortGrid = this;
    g_sortColumn = column;
    g_sortDirection = direction;
    std::qsort(order, size_t(m_height), sizeof(int32_t), DS_GridRowCompare);
    g_sortGrid = nullptr;
    size_t bytes = size_t(m_width) * size_t(m_height) * sizeof(ScriptValue);
    auto* copy = static_cast<ScriptValue*>(Memory_Alloc(uint32_t(bytes), __FILE__, __LINE__, false));
    // Rows are rebuilt from a copy, since writing one in place would destroy a row still to be
    // read. Column values 30, 10, 20 ascending give the order 1, 2, 0, so row 0 takes old row 1.
    std::memcpy(static_cast<void*>(copy), m_cells, bytes);
    for (int32_t i = 0; i < m_height; i++)
        if (order[i] != i)
            std::memcpy(static_cast<void*>(&m_cells[i * m_width]), &copy[order[i] * m_width],
                        size_t(m_width) * sizeof(ScriptValue));
    // Freed without releasing its values: the bytes were only rearranged, each row landing exactly
    // once, so the grid still owns every value.
    Memory_Free(copy);
    Memory_Free(order);
}

// Exchanges the arrays together with their sizes, so no value is copied or released.
void CDS_Grid::Swap(CDS_Grid* other)
{
    std::swap(m_cells, other->m_cells);
    std::swap(m_width, other->m_width);
    std::swap(m_height, other->m_height);
}

void CDS_Grid::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    DS_VisitObjects(m_cells, m_width * m_height, visit, context);
}
