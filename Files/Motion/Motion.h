// Motion planning: grids of free and forbidden cells searched breadth-first for a route,
// and the linear and potential-field planners that step an instance towards a goal or
// build a whole path from such steps. Routes are written into paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;
class CPath;

// A rectangle of the room cut into equal cells: 0 free, -1 forbidden (positive values
// only during a search). Cells are stored column by column.
class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;

    int32_t m_left, m_top;
    int32_t m_cellWidth, m_cellHeight;
    int32_t m_columns, m_rows;
    std::vector<int32_t> m_cells;

    int32_t& Cell(int32_t column, int32_t row) { return m_cells[size_t(column) * size_t(m_rows) + size_t(row)]; }
    bool Contains(int32_t column, int32_t row) const
    {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }
};

enum : int32_t { GRID_FREE = 0, GRID_FORBIDDEN = -1 };

// A grid with every cell free in the first free slot; -1 for a cell size or count below
// 1, or more than kGridMaxCells cells (64 MB of them).
constexpr int64_t kGridMaxCells = int64_t(1) << 24;
int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
void Grid_Destroy(int32_t id);
void Grid_FreeAll();
int32_t Grid_CountLive();
CGrid* Grid_Get(int32_t id);

void Grid_ClearAll(int32_t id);
void Grid_ForbidCell(int32_t id, int32_t column, int32_t row);
void Grid_ClearCell(int32_t id, int32_t column, int32_t row);
// -1 for a missing grid or a cell outside it.
int32_t Grid_GetCell(int32_t id, int32_t column, int32_t row);
// Room rectangles in either corner order; the cells they reach, clamped to the grid.
void Grid_ForbidRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Grid_ClearRect(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Forbids the cells the instance covers: by its box, or by its precise shape when asked
// or when its sprite has precise masks.
void Grid_AddInstance(int32_t id, CInstance* instance, bool precise);
// A breadth-first route from cell to cell written into the path: the start point, the
// centres of the cells between, the goal point. False when none exists or either point
// lies outside the grid or in a forbidden cell (the path is then untouched).
bool Grid_FindPath(int32_t id, CPath* path, int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
                   bool diagonals);
// Every cell as a filled rectangle, red when forbidden, green when free.
void Grid_Draw(int32_t id);
// Copies the cells into a ds_grid of the same size; reports a missing grid or another size.
void Grid_ToDsGrid(int32_t id, int32_t dsGrid);

// ---- linear and potential-field planning ----

struct MotionPotentialSettings {
    float maxRotation = 30;
    float rotationStep = 10;
    float lookAhead = 3;
    bool rotateOnSpot = true;
};
extern MotionPotentialSettings g_MotionSettings;

// The numbers are raised to at least 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot);
// Degrees from the first point to the second, y pointing down.
float Motion_PointDirection(float x1, float y1, float x2, float y2);
// Whether the instance placed at (x, y) meets nothing of the object (-3: nothing solid,
// or nothing at all with checkAll).
bool Motion_IsFree(CInstance* instance, float x, float y, int32_t object, bool checkAll);
// One step; true when the goal is reached (also when its last stretch is blocked).
bool Motion_LinearStep(CInstance* instance, float goalX, float goalY, float step, int32_t object, bool checkAll);
bool Motion_PotentialStep(CInstance* instance, float goalX, float goalY, float step, int32_t object, bool checkAll);
// A step in that direction when the turn and the obstacles allow it; true when it moved.
bool Motion_TryDirection(float direction, CInstance* instance, float step, int32_t object, bool checkAll);
// Whole paths from repeated steps; the instance ends where it started.
// The path planners give up, as when blocked, after this many steps.
constexpr int32_t kMotionMaxPathSteps = 100000;
bool Motion_LinearPath(CInstance* instance, CPath* path, float goalX, float goalY, float step, int32_t object,
                       bool checkAll);
bool Motion_PotentialPath(CInstance* instance, CPath* path, float goalX, float goalY, float step, float factor,
                          int32_t object, bool checkAll);
