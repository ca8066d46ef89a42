// Fixture definitions and their table, the convexity check of polygon points, and the
// checks that refuse shapes and masses the physics library would assert on.
#include "Files/Physics/PhysicsFixture_Class.h"

#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr const char* kSource = "PhysicsFixture_Class.cpp";
// Given to polygons, chains and reversed chains alike, so that the two halves of a two-sided chain
// have the same thickness.
constexpr float kPolygonSkin = 0.01f;
// Must not fall below PHYSICS_POLYGON_MAX_POINTS: AddPoint does not grow a polygon's array. Chains
// grow by half, which needs a capacity of at least 2 to make any progress.
constexpr int32_t kFirstCapacity = 8;

// The table owns the definitions: deleting an entry here deletes the object, and pointers from
// PhysicsFixture_Find end with it.
CHashMapInt g_fixtures{64};
int32_t g_lastFixtureId = 0;

bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The library's polygon area about the first vertex, the way it measures it.
float PolygonArea(const b2Vec2* vertices, int32_t count)
{
    // The sum is signed. The square (0,0), (1,0), (1,1), (0,1) adds 0, 0.5, 0.5 and 0 for an area
    // of 1, while the same corners in reverse order give -1 and fail a test against b2_epsilon.
    // `count` must be at least 1, as the first vertex is read straight away.
    float area = 0;
    const b2Vec2 s = vertices[0];
    for (int32_t i = 0; i < count; i++) {
        const b2Vec2 p2 = vertices[i] - s;
        const b2Vec2 p3 = (i + 1 < count ? vertices[i + 1] : vertices[0]) - s;
        area += 0.5f * b2Cross(p2, p3);
    }
    return area;
}

// The library welds points closer than half its slop, then wraps the rest in a hull
// (collinear points dropped); `hull` receives its corners, the result is their count
// (0 when the wrap does not close within the vertex limit).
int32_t WeldedHull(const b2Vec2* points, int32_t count, b2Vec2 hull[PHYSICS_POLYGON_MAX_POINTS])
{
    b2Vec2 ps[PHYSICS_POLYGON_MAX_POINTS];
    int32_t n = 0;
    // Both sides are compared as squares, which spares a root. With a slop of 0.005 the limit is
    // 0.0025 squared, 0.00000625: points 0.002 apart (0.000004) merge, and the earlier one is
    // kept.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int32_t i = 0; i < count && i < PHYSICS_POLYGON_MAX_POINTS; i++) {
        bool unique = true;
        for (int32_t j = 0; j < n && unique; j++) unique = b2DistanceSquared(points[i], ps[j]) >= weld;
        if (unique) ps[n++] = points[i];
    }
    // With fewer than three points left `hull` is not written at all; the caller must look at the
    // count before reading corners.
    if (n < 3) return n;
    // The rightmost point, the lowest y among equals, is certain to be a corner of the hull, so
    // the wrap can start and end there.
    int32_t first = 0;
    for (int32_t i = 1; i < n; i++)
        if (ps[i].x > ps[first].x || (ps[i].x == ps[first].x && ps[i].y < ps[first].y)) first = i;
    int32_t m = 0;
    for (int32_t at = first;;) {
        // Rounding could keep the wrap from returning to its start; this stops it before it writes
        // past `hull`. A true hull of eight corners is not refused, because the closing test below
        // is reached first.
        if (m == PHYSICS_POLYGON_MAX_POINTS) return 0;
        hull[m] = ps[at];
        int32_t next = 0;
        for (int32_t j = 1; j < n; j++) {
            // A point cannot follow itself, so the candidate moves on to the next index before any
            // cross product is taken.
            if (next == at) {
                next = j;
                continue;
            }
            const b2Vec2 r = ps[next] - hull[m];
            const b2Vec2 v = ps[j] - hull[m];
            // A negative cross product means ps[j] lies outside the line to the current candidate
            // and replaces it. On a tie the farther point wins: from (1,0), the point (1,1) beats
            // (1,0.5), which is how collinear points drop out.
            const float c = b2Cross(r, v);
            if (c < 0 || (c == 0 && v.LengthSquared() > r.LengthSquared())) next = j;
        }
        m++;
        at = next;
        if (at == first) break;
    }
    return m;
}

// Polygons (boxes among them) that take part in a mass must have an area.
bool ShapeHasArea(const b2Shape* shape)
{
    // Only polygons can fail here. For them the count is tested first, since a polygon that
    // Finalise has not yet filled has no vertices to measure.
    if (shape->GetType() != b2Shape::e_polygon) return true;
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    return Physics_Check(polygon->m_count >= 3 && PolygonArea(polygon->m_vertices, polygon->m_count) > b2_epsilon,
                         L"area > b2_epsilon");
}
} // namespace

// ---- the definition ----

CPhysicsFixture::CPhysicsFixture(int32_t id) : m_id(id) {}

CPhysicsFixture::~CPhysicsFixture() { DropShape(); }

// Clears the definition's pointer along with the shape, so Shape() cannot return a deleted one.
// The kind goes back to None, which makes AddPoint raise its error until another shape is set.
void CPhysicsFixture::DropShape()
{
    delete m_shape;
    m_shape = nullptr;
    m_definition.shape = nullptr;
    m_kind = PhysicsShapeKind::None;
    Memory_Free(m_points);
    m_points = nullptr;
    m_pointCount = m_pointCapacity = 0;
}

// Takes ownership of `shape`. The old points are freed here, so callers write theirs only
// afterwards. A capacity of 0 leaves m_points null, and Finalise reads that as a shape with
// nothing left to build.
void CPhysicsFixture::TakeShape(b2Shape* shape, PhysicsShapeKind kind, int32_t pointCapacity)
{
    DropShape();
    m_shape = shape;
    m_kind = kind;
    m_definition.shape = shape;
    if (pointCapacity == 0) return;
    m_points = static_cast<b2Vec2*>(
        Memory_Alloc(uint32_t(pointCapacity) * uint32_t(sizeof(b2Vec2)), kSource, __LINE__, false));
    m_pointCapacity = pointCapacity;
}

void CPhysicsFixture::SetCircleShape(float radius)
{
    auto* circle = new b2CircleShape();
    circle->m_radius = radius;
    TakeShape(circle, PhysicsShapeKind::Circle, 0);
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight)
{
    auto* box = new b2PolygonShape();
    box->SetAsBox(halfWidth, halfHeight);
    TakeShape(box, PhysicsShapeKind::Box, 0);
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    auto* edge = new b2EdgeShape();
    // Edges of scripts collide from both sides.
    edge->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
    TakeShape(edge, PhysicsShapeKind::Edge, 2);
    m_points[0] = b2Vec2(x1, y1);
    m_points[1] = b2Vec2(x2, y2);
    m_pointCount = 2;
}

void CPhysicsFixture::SetPolygonShape()
{
    // Has no vertices until Finalise hands over the stored points; until then only the radius is
    // in place.
    auto* polygon = new b2PolygonShape();
    polygon->m_radius = kPolygonSkin;
    TakeShape(polygon, PhysicsShapeKind::Polygon, kFirstCapacity);
}

void CPhysicsFixture::SetChainShape(bool loop)
{
    auto* chain = new b2ChainShape();
    chain->m_radius = kPolygonSkin;
    TakeShape(chain, PhysicsShapeKind::Chain, kFirstCapacity);
    m_chainLoop = loop;
}

bool CPhysicsFixture::AddPoint(float x, float y)
{
    switch (m_kind) {
    case PhysicsShapeKind::None:
        Error_Raise("physics_fixture_add_point called without shape having been set");
        return false;
    case PhysicsShapeKind::Polygon:
        if (m_pointCount == PHYSICS_POLYGON_MAX_POINTS) return false;
        // Stored before it is checked, so a false answer does not mean the point was left out.
        // Finalise does not repeat the convexity test: the library wraps whatever is stored in a
        // hull.
        m_points[m_pointCount++] = b2Vec2(x, y);
        return ConvexSoFar();
    case PhysicsShapeKind::Chain:
        // The array grows by half each time it fills: 8, 12, 18, 27.
        if (m_pointCount == m_pointCapacity) {
            m_pointCapacity = m_pointCount * 3 / 2;
            m_points = static_cast<b2Vec2*>(
                Memory_Realloc(m_points, uint32_t(m_pointCapacity) * uint32_t(sizeof(b2Vec2)), kSource, __LINE__));
        }
        m_points[m_pointCount++] = b2Vec2(x, y);
        return true;
    default:
        return false;
    }
}

// Every other point lies on the inner side of every edge (clockwise on screen).
bool CPhysicsFixture::ConvexSoFar() const
{
    const int32_t n = m_pointCount;
    if (n <= 2) return true;
    for (int32_t i = 0; i < n; i++) {
        const b2Vec2 a = m_points[i], b = m_points[(i + 1) % n];
        for (int32_t j = 0; j < n; j++) {
            if (j == i || j == (i + 1) % n) continue;
            const b2Vec2 p = m_points[j];
            // The cross product of the edge and the line to `p`. For the edge (0,0) to (2,0), the
            // point (2,2) gives 4 and passes, while (2,-2) gives -4 and is refused. The small
            // negative limit lets collinear points through despite rounding.
            const float c = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
            if (c <= -0.00001f) {
                Error_Raise("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", m_id);
                return false;
            }
        }
    }
    return true;
}

// Circles and boxes leave at the null test, being complete since their setters. Edges have points
// but match neither branch and succeed too. Polygons and chains are checked first and given to the
// library only if they pass.
bool CPhysicsFixture::Finalise(CInstance* instance)
{
    if (!m_points) return true;
    if (m_kind == PhysicsShapeKind::Polygon) {
        if (m_pointCount <= 2) {
            char message[1024];
            snprintf(message, sizeof message, "Too few vertices in polygon shape fixture for %s",
                     Object_GetName(instance ? instance->m_objectIndex : -1));
            Error_ReportWithCallStack(message, true);
            return false;
        }
        if (!Physics_PolygonUsable(m_points, m_pointCount)) return false;
        static_cast<b2PolygonShape*>(m_shape)->Set(m_points, m_pointCount);
        return true;
    }
    if (m_kind == PhysicsShapeKind::Chain) {
        const int32_t n = ChainPointCount();
        if (!Physics_ChainUsable(m_points, n, m_chainLoop)) return false;
        auto* chain = static_cast<b2ChainShape*>(m_shape);
        // The library asserts that a chain is empty before it is created, so clearing first lets
        // the same definition be finalised again.
        chain->Clear();
        // The two extra points are ghost vertices that smooth collisions at the ends. For (0,0),
        // (1,0) they are (-1,0) and (2,0). A loop takes its neighbours from its own points
        // instead.
        if (m_chainLoop) {
            chain->CreateLoop(m_points, n);
        } else {
            // An open chain's ends continue straight on.
            chain->CreateChain(m_points, n, 2.0f * m_points[0] - m_points[1], 2.0f * m_points[n - 1] - m_points[n - 2]);
        }
    }
    return true;
}

// A loop closes by itself: a last point on the first one would be an edge of no length.
int32_t CPhysicsFixture::ChainPointCount() const
{
    // A square given as five points, the fifth on the first, counts as 4. The stored points are
    // left alone; only the count handed on is shorter.
    const int32_t n = m_pointCount;
    const bool closesOnFirst = m_chainLoop && n >= 2 &&
                               b2DistanceSquared(m_points[n - 1], m_points[0]) <= b2_linearSlop * b2_linearSlop;
    return closesOnFirst ? n - 1 : n;
}

void CPhysicsFixture::MakeReversedChain(b2ChainShape* out) const
{
    // Uses the same count as Finalise, so both chains have the same vertices. Finalise must have
    // succeeded, because an open chain reads reversed[1] and reversed[n - 2].
    const int32_t n = ChainPointCount();
    b2Vec2* reversed = static_cast<b2Vec2*>(Memory_Alloc(uint32_t(n) * uint32_t(sizeof(b2Vec2)), kSource, __LINE__, false));
    for (int32_t i = 0; i < n; i++) reversed[i] = m_points[n - 1 - i];
    out->Clear();
    out->m_radius = kPolygonSkin;
    if (m_chainLoop) {
        out->CreateLoop(reversed, n);
    } else {
        out->CreateChain(reversed, n, 2.0f * reversed[0] - reversed[1], 2.0f * reversed[n - 1] - reversed[n - 2]);
    }
    // The library copies the vertices when it creates a chain, so the temporary array can go at
    // once.
    Memory_Free(reversed);
}

// ---- the table ----

CPhysicsFixture* PhysicsFixture_Create()
{
    auto* fixture = new CPhysicsFixture(++g_lastFixtureId);
    g_fixtures.Insert(fixture->m_id, fixture);
    return fixture;
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id)
{
    const int at = g_fixtures.Find(id);
    return at < 0 ? nullptr : static_cast<CPhysicsFixture*>(g_fixtures.At(at).value);
}

bool PhysicsFixture_Delete(int32_t id)
{
    const int at = g_fixtures.Find(id);
    if (at < 0) return false;
    // The object is deleted while its slot is still valid; `at` must not be used once the entry is
    // erased.
    delete static_cast<CPhysicsFixture*>(g_fixtures.At(at).value);
    g_fixtures.EraseAt(at);
    return true;
}

void PhysicsFixture_FreeAll()
{
    // Deletes the objects through the cursor first and only then resets the table, which would
    // otherwise lose the pointers to them. Numbering restarts at 1, so ids kept from before this
    // call must be discarded.
    int cursor = 0;
    while (CHashMapInt::Entry* e = g_fixtures.NextTake(cursor)) delete static_cast<CPhysicsFixture*>(e->value);
    g_fixtures.Init(64);
    g_lastFixtureId = 0;
}

// ---- what the library can take ----

bool Physics_PolygonUsable(const b2Vec2* points, int32_t count)
{
    if (!Physics_Check(count >= 3 && count <= PHYSICS_POLYGON_MAX_POINTS,
                       L"3 <= count && count <= b2_maxPolygonVertices"))
        return false;
    for (int32_t i = 0; i < count; i++)
        if (!Physics_Check(Finite(points[i]), L"v.IsValid()")) return false;
    b2Vec2 hull[PHYSICS_POLYGON_MAX_POINTS];
    for (b2Vec2& corner : hull) corner.SetZero();
    const int32_t corners = WeldedHull(points, count, hull);
    if (!Physics_Check(corners >= 3, L"false")) return false;
    return Physics_Check(PolygonArea(hull, corners) > b2_epsilon, L"area > b2_epsilon");
}

// The count check comes first because the loops rely on it. A loop of 4 points tests the pairs
// 0-1, 1-2, 2-3 and, with i = 4 wrapping to 0, 3-0; an open chain stops at 2-3.
bool Physics_ChainUsable(const b2Vec2* points, int32_t count, bool loop)
{
    if (!Physics_Check(loop ? count >= 3 : count >= 2, loop ? L"count >= 3" : L"count >= 2")) return false;
    for (int32_t i = 0; i < count; i++)
        if (!Physics_Check(Finite(points[i]), L"v.IsValid()")) return false;
    // A loop's closing edge, from the last point back to the first, is checked too: the
    // library checks it when it copies the chain into a fixture.
    for (int32_t i = 1; i < count + (loop ? 1 : 0); i++)
        if (!Physics_Check(b2DistanceSquared(points[i - 1], points[i % count]) > b2_linearSlop * b2_linearSlop,
                           L"b2DistanceSquared(v1, v2) > b2_linearSlop * b2_linearSlop"))
            return false;
    return true;
}

// The library's own sum over the fixtures, centred on the centre of mass.
bool Physics_MassUsable(const b2Body* body, const b2Shape* extra, float extraDensity, bool fixedRotation)
{
    float mass = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    auto add = [&](const b2Shape* shape, float density) {
        // A fixture of zero density adds no mass, so its shape is not required to have an area.
        if (density == 0) return true;
        if (!ShapeHasArea(shape)) return false;
        b2MassData data;
        shape->ComputeMass(&data, density);
        mass += data.mass;
        centre += data.mass * data.center;
        // At this point the inertia is about the body's origin, not yet about the centre of mass.
        inertia += data.I;
        return true;
    };
    for (const b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext())
        if (!add(f->GetShape(), f->GetDensity())) return false;
    // `extra` stands for a fixture that is not on the body yet, so a binding can be refused before
    // it changes anything.
    if (extra && !add(extra, extraDensity)) return false;
    if (mass > 0) centre *= 1.0f / mass;
    if (inertia > 0 && !fixedRotation) {
        // The parallel axis theorem moves the inertia to the centre of mass. A circle of 2 kg and
        // radius 1 at (3,0) has 2 * (0.5 + 9) = 19 about the origin, less 2 * 9 leaves 1. Far from
        // the origin the two terms nearly cancel, and rounding can leave nothing positive.
        inertia -= mass * b2Dot(centre, centre);
        return Physics_Check(inertia > 0, L"m_I > 0.0f");
    }
    return true;
}
