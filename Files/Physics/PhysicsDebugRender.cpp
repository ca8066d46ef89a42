// Physics debug drawing: the library's shapes, joints and boxes converted to room pixels
// and drawn with the runtime's primitives, the world's particles beside them, and one
// body's own shapes and joints in the current draw colour.
#include "Files/Physics/PhysicsDebugRender.h"

#include "Files/Graphics/Primitives.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsParticles.h"
#include "Files/Physics/PhysicsWorld_Class.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_world.h>

namespace {
// A component of exactly 1.0 becomes 256, whose low byte is 0.
uint32_t Component(float c) { return uint32_t(int32_t(c * 256.0f)) & 0xFF; }

// Red goes in the low byte, green in the next and blue in the third. A colour of (0.5, 0.25, 0)
// gives the components 128 and 64, packed as 128 + 64 * 256 = 16512.
void SetColour(const b2Color& c) { Direct_draw_set_colour(Component(c.r) | Component(c.g) << 8 | Component(c.b) << 16); }

// `k` is pixels per metre, the inverse of the world's scale. At 0.1 metres per pixel it is 10, and
// a point at (1.5, 2) lands on (15, 20).
void Line(b2Vec2 a, b2Vec2 b, float k) { Graphics_DrawLine(a.x * k, a.y * k, b.x * k, b.y * k); }

void EllipseAround(b2Vec2 centre, float radius, float k, bool outline)
{
    Graphics_DrawEllipse((centre.x - radius) * k, (centre.y - radius) * k, (centre.x + radius) * k,
                         (centre.y + radius) * k, outline);
}
} // namespace

// ---- the library's drawing ----

float CPhysicsDebugRender::Scale() const { return 1.0f / m_world->m_scale; }

// The bits are mapped one by one because the two sets number them differently: 4 asks for centres
// of mass here, but in the library it is the bounding box bit. PHYSICS_DEBUG_OBB and
// PHYSICS_DEBUG_CORE_SHAPES have no library bit and add nothing.
uint32_t CPhysicsDebugRender::LibraryFlags(uint32_t flags)
{
    uint32_t library = 0;
    if (flags & PHYSICS_DEBUG_SHAPES) library |= e_shapeBit;
    if (flags & PHYSICS_DEBUG_JOINTS) library |= e_jointBit;
    if (flags & PHYSICS_DEBUG_COMS) library |= e_centerOfMassBit;
    if (flags & PHYSICS_DEBUG_AABB) library |= e_aabbBit;
    if (flags & PHYSICS_DEBUG_COLLISION_PAIRS) library |= e_pairBit;
    return library;
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float k = Scale();
    // The modulus joins the last vertex back to the first: with 4 vertices, i = 3 draws the edge
    // from 3 to 0.
    for (int32 i = 0; i < count; i++) Line(vertices[i], vertices[(i + 1) % count], k);
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float k = Scale();
    // A fan around vertex 0, which covers the shape only because the library's polygons are
    // convex. Four vertices give the triangles 0-1-2 and 0-2-3; fewer than three give none.
    for (int32 i = 1; i + 1 < count; i++)
        Graphics_DrawTriangle(vertices[0].x * k, vertices[0].y * k, vertices[i].x * k, vertices[i].y * k,
                              vertices[i + 1].x * k, vertices[i + 1].y * k, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    SetColour(colour);
    EllipseAround(centre, radius, Scale(), true);
}

// The axis is left unnamed and unused, so a filled circle does not show how far its body has
// turned.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour)
{
    SetColour(colour);
    EllipseAround(centre, radius, Scale(), false);
}

void CPhysicsDebugRender::DrawParticles(const b2Vec2* centres, float radius, const PhysicsParticleColour* colours,
                                        int32_t count)
{
    const float k = Scale();
    // Without colours, white is set once before the loop. With them, `colours` must hold `count`
    // entries, since the loop reads one per particle.
    if (!colours) Direct_draw_set_colour(0xFFFFFF);
    for (int32_t i = 0; i < count; i++) {
        if (colours) Direct_draw_set_colour(uint32_t(colours[i].r) | uint32_t(colours[i].g) << 8 | uint32_t(colours[i].b) << 16);
        EllipseAround(centres[i], radius, k, true);
    }
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    SetColour(colour);
    Line(p1, p2, Scale());
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf)
{
    const float k = Scale();
    const b2Vec2 p = xf.p;
    // 255 is pure red in this byte order and 0xFF0000 pure blue: the body's x axis is red and its
    // y axis blue, each 0.4 metres long (4 pixels at 0.1 metres per pixel).
    Direct_draw_set_colour(255);
    Line(p, p + 0.4f * b2Vec2(xf.q.c, xf.q.s), k);
    Direct_draw_set_colour(0xFF0000);
    Line(p, p + 0.4f * b2Vec2(-xf.q.s, xf.q.c), k);
}

void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float, const b2Color& colour)
{
    SetColour(colour);
    const float k = Scale();
    Graphics_DrawPoint(p.x * k, p.y * k);
}

void CPhysicsWorld::DrawDebug(uint32_t flags)
{
    // The library reads these flags while DebugDraw runs, so they must be set before it.
    m_debugRender->SetFlags(CPhysicsDebugRender::LibraryFlags(flags));
    m_world->DebugDraw();
    // The library has no particles of its own: the world's are drawn with its shapes.
    if ((flags & PHYSICS_DEBUG_SHAPES) && m_particles->Count() > 0)
        m_debugRender->DrawParticles(m_particles->m_positions.data(), m_particles->m_radius,
                                     m_particles->m_colours.data(), m_particles->Count());
    // The renderer keeps no flags between calls, so the choice made for this call does not carry
    // over to a later DebugDraw.
    m_debugRender->SetFlags(0);
}

// ---- one body ----

void CPhysicsObject::DrawDebug(float k) const
{
    const b2Vec2 position = m_body->GetPosition();
    const b2Rot rotation(m_body->GetAngle());
    // Circles and polygons (boxes are polygons to the library) are outlined; edge and chain
    // fixtures draw nothing.
    for (const b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            EllipseAround(position, shape->m_radius, k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int32_t n = polygon->m_count;
            // Vertices are stored relative to the body, so they are rotated first and moved
            // second. With the body at (5, 5) turned by 90 degrees, the vertex (1, 0) becomes (0,
            // 1) and then (5, 6).
            for (int32_t i = 0; i < n; i++)
                Line(b2Mul(rotation, polygon->m_vertices[i]) + position,
                     b2Mul(rotation, polygon->m_vertices[(i + 1) % n]) + position, k);
        }
    }
    for (const b2JointEdge* edge = m_body->GetJointList(); edge; edge = edge->next) {
        b2Joint* joint = edge->joint;
        const PhysicsJointRecord* record = PhysicsJoint_FindByLibraryJoint(joint);
        // The record's kind picks the drawing and also vouches for the pulley cast below. A
        // library joint may have no record, hence the null test.
        switch (record ? record->kind : 0) {
        case PHYSICS_JOINT_REVOLUTE: {
            // The anchor is converted to pixels before the cross is drawn, so its arms reach 2
            // pixels out at any world scale.
            const b2Vec2 a = k * joint->GetAnchorA();
            Graphics_DrawLine(a.x - 2, a.y - 2, a.x + 2, a.y + 2);
            Graphics_DrawLine(a.x - 2, a.y + 2, a.x + 2, a.y - 2);
            break;
        }
        case PHYSICS_JOINT_PRISMATIC: Line(joint->GetAnchorA(), position, k); break;
        case PHYSICS_JOINT_DISTANCE: Line(joint->GetAnchorA(), joint->GetAnchorB(), k); break;
        case PHYSICS_JOINT_PULLEY: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(joint);
            // A pulley hangs in the joint lists of both bodies, so each body draws just its own
            // rope. The line between the ground anchors is drawn whichever end this body is.
            if (joint->GetBodyA() == m_body) Line(joint->GetAnchorA(), pulley->GetGroundAnchorA(), k);
            else Line(joint->GetAnchorB(), pulley->GetGroundAnchorB(), k);
            Line(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB(), k);
            break;
        }
        default: break;
        }
    }
}
