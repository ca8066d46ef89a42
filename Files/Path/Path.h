// Paths: control points with speed factors, the polyline computed from them (straight,
// or a subdivided curve through their midpoints) with its length and travel time, and the
// table of paths by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PathPoint {
    float x, y, speed;
};

class CPath {
public:
    enum : int32_t { KIND_STRAIGHT = 0, KIND_SMOOTH = 1, PRECISION_MAX = 8 };

    // Reads an entry of the PATH chunk at a file offset; false when it does not lie
    // inside the file.
    bool LoadFromChunk(uint32_t entryOffset);
    void Assign(const CPath* other);
    // Appends the other's control points; nothing for a missing or empty other.
    void Append(const CPath* other);

    int32_t AddPoint(float x, float y, float speed);
    // Before index 0..count; ignored outside that range.
    void InsertPoint(int32_t index, float x, float y, float speed);
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    void Clear();
    // Cleared, made straight and open, then given these control points: a planner's route.
    void SetStraightOpen(std::vector<PathPoint> points);

    // 0 or 1; anything else is 0.
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);

    // The geometric changes work about the middle of the control points' bounding box.
    void Shift(float dx, float dy);
    void Rescale(float sx, float sy);
    void Rotate(float degrees);
    void Flip();
    void Mirror();
    void Reverse();

    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    int32_t GetNumber() const { return int32_t(m_points.size()); }
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    // The control point, or (0, 0, speed 1) outside the range.
    PathPoint GetPoint(int32_t index) const;

    // Position and speed factor at a relative position 0..1 (clamped); (0, 0, 100) for a
    // path without points.
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;

    // A line strip in the draw colour, starting at (x, y), or placed as stored when absolute.
    void Draw(float x, float y, bool absolute) const;

    // The computed polyline {x, y, speed, distance from the start}.
    struct Computed {
        float x, y, speed, distance;
    };
    const std::vector<Computed>& ComputedPoints() const { return m_computed; }

private:
    void Recompute();
    void Subdivide(int32_t depth, const PathPoint& s, const PathPoint& k, const PathPoint& e);
    void AddComputed(const PathPoint& p) { m_computed.push_back({p.x, p.y, p.speed, 0}); }
    // Distance of computed point i, and length and time up to it, from those up to i - 1.
    void Measure(size_t i);
    // `segment`, when given, is where the search along the polyline starts and where it
    // ended: positions asked for in increasing order are then found in one walk.
    void PointAt(float t, float* x, float* y, float* speed, int32_t* segment = nullptr) const;
    // Applies f to every control point about the centre of their bounding box.
    template <typename F>
    void TransformAboutCentre(F f);

    std::vector<PathPoint> m_points;
    std::vector<Computed> m_computed;
    int32_t m_kind = KIND_STRAIGHT;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0;
    float m_time = 0;
};

// ---- the table ----

// Empties the table (before the data file is read).
void Path_Init();
// The PATH chunk; false, with the reason on the debug console, for a damaged chunk (the
// table is then empty).
bool Path_Load(const uint8_t* body, uint32_t length);
void Path_FreeAll();
// A new empty path named "__newpath<index>"; its index.
int32_t Path_Add();
// A copy of the path in a new slot; -1 for a missing path.
int32_t Path_Duplicate(int32_t index);
// The source copied into the destination (made when its slot is empty); false for a
// missing source, a destination outside the table, or the path itself (reported).
bool Path_Assign(int32_t destination, int32_t source);
// Deletes the path and leaves its slot empty for good; false for a missing path.
bool Path_Delete(int32_t index);
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
int32_t Path_FindByName(const char* name);
// "<undefined>" for a missing path.
const char* Path_GetName(int32_t index);
int32_t Path_GetCount();
int32_t Path_CountLive();
