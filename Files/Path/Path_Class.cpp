// A path: its control points, their editing, and the polyline, length and travel time
// computed again after every change.
#include "Files/Path/Path.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Turns a list of control points into a polyline that can be measured, sampled and drawn. The
// edits change m_points or a setting and then call Recompute, which rebuilds m_computed and runs
// Measure over it in order to renew distances, length and time; AddPoint has a shortcut for
// straight open paths. Position queries and Draw read only the computed polyline, through PointAt,
// so an edit that skipped the rebuild would leave them on the old shape. Mid averages position and
// speed alike, which makes speed factors blend along a smooth path just as coordinates do.
PathPoint Mid(const PathPoint& a, const PathPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

// Left squared to spare a square root; Subdivide compares it with 16, that is a distance of 4.
float DistanceSquared(const PathPoint& a, const PathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Copies the bits of the word into a float; memcpy does this without breaking the aliasing rules.
float ReadF32(const uint8_t* p)
{
    uint32_t word = GameFile_U32(p);
    float value;
    std::memcpy(&value, &word, 4);
    return value;
}
} // namespace

// An entry is a 20-byte header (name offset, kind, closed, precision, point count) followed by 12
// bytes for each point. Both range checks come before the first member is written, so a refused
// entry leaves the path as it was.
bool CPath::LoadFromChunk(uint32_t entryOffset)
{
    if (!GameFile_HasRange(entryOffset, 20)) return false;
    const uint8_t* entry = GameFile_Base + entryOffset;
    uint32_t count = GameFile_U32(entry + 16);
    // Dividing the space left avoids the overflow that count * 12 could have. With 60 bytes after
    // the header, at most 5 points pass.
    if (count > (GameFile_Size - entryOffset - 20) / 12) return false;
    // Stored as read; Recompute treats any value other than 1 as straight.
    m_kind = int32_t(GameFile_U32(entry + 4));
    m_closed = GameFile_U32(entry + 8) != 0;
    // A stored precision outside 0..8 would make the subdivision run away.
    m_precision = std::clamp(int32_t(GameFile_U32(entry + 12)), 0, int32_t(PRECISION_MAX));
    m_points.resize(count);
    const uint8_t* at = entry + 20;
    for (PathPoint& p : m_points) {
        p = {ReadF32(at), ReadF32(at + 4), ReadF32(at + 8)};
        at += 12;
    }
    Recompute();
    return true;
}

// Copies the settings and control points and rebuilds the polyline from them.
void CPath::Assign(const CPath* other)
{
    if (!other || other == this) return;
    m_kind = other->m_kind;
    m_closed = other->m_closed;
    m_precision = other->m_precision;
    m_points = other->m_points;
    Recompute();
}

void CPath::Append(const CPath* other)
{
    if (!other || other->m_points.empty()) return;
    // Appending a path to itself copies what it held before.
    std::vector<PathPoint> added = other->m_points;
    m_points.insert(m_points.end(), added.begin(), added.end());
    Recompute();
}

// Returns the index of the new point.
int32_t CPath::AddPoint(float x, float y, float speed)
{
    m_points.push_back({x, y, speed});
    // A straight open path only grows at its end: the planners add thousands of points.
    if (m_kind != KIND_SMOOTH && !m_closed) {
        // Here the polyline matches the control points one to one, so one more entry, measured
        // from its predecessor, completes it. A closed path ends in a copy of its first point and
        // a smooth one changes its last curve, so both need the full rebuild.
        AddComputed(m_points.back());
        Measure(m_computed.size() - 1);
    } else {
        Recompute();
    }
    return GetNumber() - 1;
}

void CPath::InsertPoint(int32_t index, float x, float y, float speed)
{
    if (index < 0 || index > GetNumber()) return;
    m_points.insert(m_points.begin() + index, PathPoint{x, y, speed});
    Recompute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed)
{
    if (index < 0 || index >= GetNumber()) return;
    m_points[size_t(index)] = {x, y, speed};
    Recompute();
}

void CPath::DeletePoint(int32_t index)
{
    if (index < 0 || index >= GetNumber()) return;
    m_points.erase(m_points.begin() + index);
    Recompute();
}

// shrink_to_fit asks for the memory back as well, and Recompute on the empty list sets length and
// time to 0.
void CPath::Clear()
{
    m_points.clear();
    m_points.shrink_to_fit();
    m_computed.clear();
    m_computed.shrink_to_fit();
    Recompute();
}

// Takes the list by value and moves it in. The members are set directly so that the polyline is
// built once rather than once per setter; the precision is left alone.
void CPath::SetStraightOpen(std::vector<PathPoint> points)
{
    m_points = std::move(points);
    m_kind = KIND_STRAIGHT;
    m_closed = false;
    Recompute();
}

void CPath::SetKind(int32_t kind)
{
    m_kind = kind == KIND_SMOOTH ? KIND_SMOOTH : KIND_STRAIGHT;
    Recompute();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    Recompute();
}

void CPath::SetPrecision(int32_t precision)
{
    m_precision = std::clamp(precision, 0, int32_t(PRECISION_MAX));
    Recompute();
}

template <typename F>
void CPath::TransformAboutCentre(F f)
{
    // The start values lie far outside ordinary coordinates so that the first point replaces them.
    // Without points they cancel to a centre of 0 and nothing is changed.
    float maxX = -1e8f, maxY = -1e8f, minX = 1e8f, minY = 1e8f;
    for (const PathPoint& p : m_points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    const float cx = (maxX + minX) / 2, cy = (maxY + minY) / 2;
    for (PathPoint& p : m_points) {
        float x = p.x - cx, y = p.y - cy;
        // f sees offsets from the centre. Mirroring points at x = 10 and 30 has centre 20: offset
        // -10 becomes 10, so 10 moves to 30 and 30 to 10.
        f(&x, &y);
        p.x = x + cx;
        p.y = y + cy;
    }
    Recompute();
}

void CPath::Shift(float dx, float dy)
{
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Recompute();
}

void CPath::Rescale(float sx, float sy)
{
    TransformAboutCentre([=](float* x, float* y) {
        *x *= sx;
        *y *= sy;
    });
}

void CPath::Rotate(float degrees)
{
    const float r = degrees * 3.1415927f / 180.0f;
    const float s = std::sin(r), c = std::cos(r);
    TransformAboutCentre([=](float* x, float* y) {
        // Both old values are kept because the new y still needs the old x. At 90 degrees the
        // offset (10, 0) becomes (0, -10), which is counter-clockwise where y grows downwards.
        const float x0 = *x, y0 = *y;
        *x = c * x0 + s * y0;
        *y = c * y0 - s * x0;
    });
}

void CPath::Flip()
{
    TransformAboutCentre([](float*, float* y) { *y = -*y; });
}

void CPath::Mirror()
{
    TransformAboutCentre([](float* x, float*) { *x = -*x; });
}

// Speed factors move with their points.
void CPath::Reverse()
{
    if (m_points.size() < 2) return;
    std::reverse(m_points.begin(), m_points.end());
    Recompute();
}

PathPoint CPath::GetPoint(int32_t index) const
{
    if (index < 0 || index >= GetNumber()) return {0, 0, 1};
    return m_points[size_t(index)];
}

// ---- the computed polyline ----

void CPath::Subdivide(int32_t depth, const PathPoint& s, const PathPoint& k, const PathPoint& e)
{
    if (depth == 0) return;
    // This is the halfway point of the quadratic curve from s to e with control point k. The two
    // calls around it handle the halves, left before right, so points are added in path order.
    const PathPoint m = {(s.x + 2 * k.x + e.x) / 4, (s.y + 2 * k.y + e.y) / 4, (s.speed + 2 * k.speed + e.speed) / 4};
    // A half is split further only while its ends are more than 4 units from the control point,
    // and at most `depth` levels deep: precision 4 gives up to 15 points per curve, precision 8 up
    // to 255.
    if (DistanceSquared(s, k) > 16) Subdivide(depth - 1, s, Mid(s, k), m);
    AddComputed(m);
    if (DistanceSquared(k, e) > 16) Subdivide(depth - 1, m, Mid(k, e), e);
}

void CPath::Recompute()
{
    m_computed.clear();
    const int32_t n = GetNumber();
    if (m_kind != KIND_SMOOTH) {
        for (const PathPoint& p : m_points) AddComputed(p);
        if (m_closed && n > 0) AddComputed(m_points[0]);
    } else if (n > 0) {
        // The index wraps so that a closed path can use its first two points again as the
        // neighbours of its last one.
        auto at = [&](int32_t i) -> const PathPoint& { return m_points[size_t(i % n)]; };
        if (!m_closed) AddComputed(at(0));
        const int32_t last = m_closed ? n : n - 2;
        // Each curve runs between the midpoints of two neighbouring sides and is pulled towards
        // the control point between them. An open path of 4 points has curves at points 1 and 2; a
        // closed one has a curve at all 4.
        for (int32_t i = 1; i <= last; i++) Subdivide(m_precision, Mid(at(i - 1), at(i)), at(i), Mid(at(i), at(i + 1)));
        // The true end points are added only for an open path. A closed one repeats its first
        // computed point instead, if there is one: with precision 0 Subdivide adds nothing.
        if (!m_closed) AddComputed(at(n - 1));
        else if (!m_computed.empty()) m_computed.push_back(m_computed.front());
    }

    m_length = 0;
    m_time = 0;
    for (size_t i = 0; i < m_computed.size(); i++) Measure(i);
}

// Must run for rising i, since it adds to the running totals; i = 0 starts them again.
void CPath::Measure(size_t i)
{
    Computed& b = m_computed[i];
    if (i == 0) {
        b.distance = 0;
        m_length = 0;
        m_time = 0;
        return;
    }
    const Computed& a = m_computed[i - 1];
    const float d = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    m_length += d;
    b.distance = m_length;
    // A speed factor of 100 is normal pace. 50 units between factors 100 and 300 average 200, a
    // pace of 2, and take 25.
    m_time += d / (((a.speed + b.speed) / 2) / 100);
}

void CPath::PointAt(float t, float* x, float* y, float* speed, int32_t* segment) const
{
    *x = 0;
    *y = 0;
    *speed = 100;
    if (m_computed.empty()) return;
    const Computed* p = m_computed.data();
    const int32_t count = int32_t(m_computed.size());
    t = std::min(t, 1.0f);
    // Also a position that is not a number: the start.
    if (count == 1 || m_length == 0 || !(t > 0)) {
        *x = p[0].x;
        *y = p[0].y;
        *speed = p[0].speed;
        return;
    }
    if (t == 1) {
        *x = p[count - 1].x;
        *y = p[count - 1].y;
        *speed = p[count - 1].speed;
        return;
    }
    const float d = m_length * t;
    // With distances 0, 100 and 300, t = 0.5 gives d = 150: the walk stops at segment 1 and f
    // below is 50 / 200 = 0.25. The walk only goes forward, so a passed-in segment must not lie
    // beyond the position asked for.
    int32_t i = segment ? *segment : 0;
    while (i < count - 2 && d >= p[i + 1].distance) i++;
    if (segment) *segment = i;
    const Computed& a = p[i];
    const Computed& b = p[i + 1];
    // A segment of no length, from two equal points, would divide by zero below.
    if (a.distance == b.distance) {
        *x = a.x;
        *y = a.y;
        *speed = a.speed;
        return;
    }
    const float f = (d - a.distance) / (b.distance - a.distance);
    *x = a.x + (b.x - a.x) * f;
    *y = a.y + (b.y - a.y) * f;
    *speed = a.speed + (b.speed - a.speed) * f;
}

void CPath::GetPosition(float t, float* x, float* y, float* speed) const { PointAt(t, x, y, speed); }

float CPath::GetX(float t) const
{
    float x, y, speed;
    PointAt(t, &x, &y, &speed);
    return x;
}

float CPath::GetY(float t) const
{
    float x, y, speed;
    PointAt(t, &x, &y, &speed);
    return y;
}

float CPath::GetSpeed(float t) const
{
    float x, y, speed;
    PointAt(t, &x, &y, &speed);
    return speed;
}

// ---- drawing ----

void CPath::Draw(float x, float y, bool absolute) const
{
    float startX, startY, speed;
    PointAt(0, &startX, &startY, &speed);
    const float offsetX = absolute ? x : x - startX;
    const float offsetY = absolute ? y : y - startY;
    // A length that overflowed to infinity has no vertex count.
    const double steps = std::nearbyint(double(m_length) * 0.25);
    if (!(steps >= 1 && steps < 2147483647.0)) return;
    const int64_t n = int64_t(steps);
    const int64_t count = m_closed ? n + 1 : n;

    struct ShortVertex {
        float x, y, z;
        uint32_t colour;
    };
    static_assert(sizeof(ShortVertex) == VERTEX_FORMAT_COLOUR);
    CD3DTexture* white = Texture_GetNative(g_GraphicsState.whiteTexture);
    const float z = g_GraphicsState.depth;
    const uint32_t colour = uint32_t(g_DrawColour);
    int32_t segment = 0;
    auto vertex = [&](int64_t k) {
        float px, py, factor;
        // k only rises, so the shared `segment` lets the whole drawing walk the polyline once.
        PointAt(float(double(k) / double(count)), &px, &py, &factor, &segment);
        return ShortVertex{px + offsetX, py + offsetY, z, colour};
    };
    // A long path goes in several strips, each starting where the last one ended.
    const int64_t most = Graphics_GetMaxBatchVertices();
    for (int64_t first = 0, last = 0;; first = last) {
        // With 2500 vertices and batches of 1000, the strips are 0..999, 999..1998 and 1998..2499;
        // the shared vertex leaves no gap between them.
        last = std::min(count - 1, first + most - 1);
        const int32_t size = int32_t(last - first + 1);
        auto* out = reinterpret_cast<ShortVertex*>(Graphics_AllocVertices(PR_LINESTRIP, white, VERTEX_FORMAT_COLOUR, size));
        for (int64_t k = first; k <= last; k++) {
            const ShortVertex v = vertex(k);
            std::memcpy(out + (k - first), &v, sizeof v);
        }
        if (last == count - 1) break;
    }
}
