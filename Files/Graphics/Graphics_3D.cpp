// The legacy 3D primitive builder, its split of long primitives, and the six shapes.
#include "Files/Graphics/Graphics_3D.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/GraphicsRecorder.h"
#include "Files/Option/Options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Collects the vertices of one primitive at a time in a single shared buffer and hands them to the
// vertex batch, or to the active recording when there is one. Graphics3D_PrimitiveBegin must come
// first, as it empties the buffer and fixes the kind and texture. Each added vertex has its
// texture coordinates mapped and is appended, and a full buffer is handed on and continued. The
// shapes at the end are built from these same calls, so they too are recorded or drawn alike, and
// none can be built while another primitive is open.
struct Builder {
    Vertex3D vertices[BUILDER_VERTEX_COUNT];
    int32_t count = 0;
    int32_t kind = 0;
    int32_t capacity = 0;
    int32_t texture = -1;
    const CTexturePageEntry* entry = nullptr;
    float rcpWidth = 0, rcpHeight = 0;
};
Builder g_builder;

// By kind; a full triangle list holds whole triangles. Kinds that draw nothing hold
// nothing, so each of their vertices is dropped at once.
int32_t CapacityOf(int32_t kind)
{
    // The sizes are chosen so a split falls between primitives: 999 is 333 whole triangles, and
    // 1000 is 500 whole lines. BUILDER_VERTEX_COUNT must be at least the largest of them.
    static const int32_t kCapacity[8] = {0, 1000, 1000, 1000, 999, 1000, 1000, 0};
    return kind >= 0 && kind < 8 ? kCapacity[kind] : 0;
}

constexpr float kPi = 3.1415927f;

// Hands the buffer on, and keeps it.
void End()
{
    const Builder& b = g_builder;
    // Kinds outside the range and empty primitives end here. The count is not cleared, so a second
    // end without a new begin would hand the same vertices on again.
    if (b.kind < PR_POINTLIST || b.kind > PR_TRIANGLEFAN || b.count == 0) return;
    if (g_ActiveRecording) {
        g_ActiveRecording->Record(b.kind, b.count, b.vertices);
        return;
    }
    uint8_t* room = Graphics_AllocVertices(b.kind, Texture_GetNative(b.texture), VERTEX_FORMAT_NORMAL, b.count);
    std::memcpy(room, b.vertices, size_t(b.count) * sizeof(Vertex3D));
}

// A full buffer is drawn; a strip or fan goes on from the vertices it carries over.
void Split()
{
    Builder& b = g_builder;
    Vertex3D carried[3];
    int32_t n = 0;
    const int32_t before = b.count;
    const Vertex3D* v = b.vertices;
    if (b.kind == PR_LINESTRIP && before >= 1) {
        // The last point starts the next piece, so the segment between the two pieces is not lost.
        carried[n++] = v[before - 1];
    } else if (b.kind == PR_TRIANGLESTRIP && before >= 2) {
        // At a full 1000 vertices, 998 and 999 are carried over, and the next vertex forms the
        // same triangle it would have formed in one long strip.
        carried[n++] = v[before - 2];
        // An odd count repeats the second last, so the following triangles keep their winding.
        if (before % 2) carried[n++] = v[before - 2];
        carried[n++] = v[before - 1];
    } else if (b.kind == PR_TRIANGLEFAN && before >= 1) {
        // The centre and the last rim vertex are carried over, as each triangle of a fan needs
        // both. Lists and points carry nothing and start again from empty.
        carried[n++] = v[0];
        carried[n++] = v[before - 1];
    }
    End();
    std::copy(carried, carried + n, b.vertices);
    b.count = n;
}

void Append(const Vertex3D& vertex)
{
    Builder& b = g_builder;
    // Split comes before the write, so a primitive that exactly fills the buffer is left for the
    // end to hand on. With a capacity of 0 each vertex takes slot 0 and is discarded by the next
    // call.
    if (b.count >= b.capacity) Split();
    b.vertices[b.count++] = vertex;
}

void MapUV(float* u, float* v)
{
    const Builder& b = g_builder;
    // Maps 0 to 1 onto the entry's rectangle of its page. With x 64, cropWidth 32 and a page 256
    // wide, u 0.5 becomes (16 + 64) / 256 = 0.3125. Without an entry the coordinates pass
    // unchanged.
    if (const CTexturePageEntry* e = b.entry) {
        *u = (float(e->cropWidth) * *u + float(e->x)) * b.rcpWidth;
        *v = (float(e->cropHeight) * *v + float(e->y)) * b.rcpHeight;
    }
}

// ---- shapes ----

struct Corner {
    float x, y, z, u, v;
};

// Two triangles, p0 p1 p2 and p2 p3 p0.
void Quad(const Corner (&c)[4], float nx, float ny, float nz)
{
    for (int32_t i : {0, 1, 2, 2, 3, 0}) Graphics3D_AddVertex(c[i].x, c[i].y, c[i].z, nx, ny, nz, c[i].u, c[i].v);
}

// Flushed before and after, with texture repeat on between, so that repeats above 1 tile.
template <typename Build> void WithRepeat(Build build)
{
    Graphics_FlushBatch();
    const bool repeat = Graphics_GetRepeat();
    Graphics_SetRepeat(true);
    build();
    Graphics_FlushBatch();
    Graphics_SetRepeat(repeat);
}

struct Ring {
    int32_t steps;
    float cosines[129], sines[129];
    float cx, cy, cz, rx, ry, rz;
};

Ring MakeRing(const Shape3D& s, int32_t steps)
{
    Ring r;
    // At least a triangle, and at most 128 steps, as the arrays hold 129 values: the loop also
    // stores the closing point at a full turn. That repeated point lets the texture end at its
    // full repeat instead of jumping back to 0.
    r.steps = std::clamp(steps, 3, 128);
    for (int32_t j = 0; j <= r.steps; j++) {
        const float a = 2 * kPi * float(j) / float(r.steps);
        r.cosines[j] = std::cos(a);
        r.sines[j] = std::sin(a);
    }
    r.cx = (s.x1 + s.x2) / 2, r.cy = (s.y1 + s.y2) / 2, r.cz = (s.z1 + s.z2) / 2;
    r.rx = (s.x2 - s.x1) / 2, r.ry = (s.y2 - s.y1) / 2, r.rz = (s.z2 - s.z1) / 2;
    return r;
}

// A fan over the ring at z, from k = steps down to 0 when `down`.
void CapFan(const Shape3D& s, const Ring& r, float z, float nz, float v, bool down)
{
    Graphics3D_PrimitiveBegin(PR_TRIANGLEFAN, s.texture);
    Graphics3D_AddVertex(r.cx, r.cy, z, 0, 0, nz, 0, v);
    for (int32_t i = 0; i <= r.steps; i++) {
        // Running the ring backwards reverses the winding, so the lower cap faces the opposite way
        // from the upper one, in step with its normal.
        const int32_t k = down ? r.steps - i : i;
        Graphics3D_AddVertex(r.cosines[k] * r.rx + r.cx, r.sines[k] * r.ry + r.cy, z, 0, 0, nz, 0, v);
    }
    Graphics3D_PrimitiveEnd();
}

// The cylinder's side, or with `apex` the cone's: the top edge drawn to the centre.
void Side(const Shape3D& s, const Ring& r, bool apex)
{
    Graphics3D_PrimitiveBegin(PR_TRIANGLESTRIP, s.texture);
    for (int32_t k = 0; k <= r.steps; k++) {
        const float c = r.cosines[k], sn = r.sines[k];
        // u runs from 0 to hrepeat around the ring: with 24 steps and hrepeat 2, step 12 has u 1.
        // Each step adds a top and a bottom vertex, at most 258 in all, so the strip fits without
        // a split.
        const float x = c * r.rx + r.cx, y = sn * r.ry + r.cy, u = float(k) * s.hrepeat / float(r.steps);
        if (apex) Graphics3D_AddVertex(r.cx, r.cy, s.z2, 0, 0, 1, u, s.vrepeat);
        else Graphics3D_AddVertex(x, y, s.z2, c, sn, 0, u, s.vrepeat);
        Graphics3D_AddVertex(x, y, s.z1, c, sn, 0, u, 0);
    }
    Graphics3D_PrimitiveEnd();
}

// A fan of four corners (a wall or a floor) across a line of extent (a, b), whose normal
// is `normal` divided by the line's length; nothing for a line of no length.
void Panel(const Shape3D& s, float a, float b, const float (&normal)[3], const Corner (&c)[4])
{
    // Checked before anything is flushed, and it keeps the normal's division from dividing by
    // zero.
    const float length = std::sqrt(a * a + b * b);
    if (length == 0) return;
    WithRepeat([&] {
        Graphics3D_PrimitiveBegin(PR_TRIANGLEFAN, s.texture);
        for (const Corner& p : c)
            Graphics3D_AddVertex(p.x, p.y, p.z, normal[0] / length, normal[1] / length, normal[2] / length, p.u, p.v);
        Graphics3D_PrimitiveEnd();
    });
}

} // namespace

void Graphics3D_PrimitiveBegin(int32_t kind, intptr_t texture)
{
    Builder& b = g_builder;
    // Vertices left from a primitive that was not ended are dropped here without being drawn.
    b.count = 0;
    b.kind = kind;
    b.capacity = CapacityOf(kind);
    const TextureRef ref = Texture_ResolveArgument(texture);
    b.texture = ref.id;
    b.entry = ref.entry;
    const CTextureSlot* slot = ref.entry ? Texture_GetSlot(ref.id) : nullptr;
    b.rcpWidth = slot ? slot->rcpWidth : 0;
    b.rcpHeight = slot ? slot->rcpHeight : 0;
}

void Graphics3D_PrimitiveEnd() { End(); }

void Graphics3D_AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    MapUV(&u, &v);
    // The marker bit is cleared for the current draw colour, where Graphics3D_AddVertexColour sets
    // it for a colour given with the vertex.
    Append({x, y, z, nx, ny, nz, uint32_t(g_DrawColour) & ~BUILDER_EXPLICIT_COLOUR, u, v});
}

void Graphics3D_AddVertexColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                uint32_t colour, double alpha)
{
    MapUV(&u, &v);
    const uint32_t word = Graphics_ColourWithAlpha(colour | BUILDER_EXPLICIT_COLOUR, Graphics_AlphaToByte(float(alpha)));
    Append({x, y, z, nx, ny, nz, word, u, v});
}

void Graphics3D_DrawBlock(const Shape3D& s)
{
    const float x1 = s.x1, y1 = s.y1, z1 = s.z1, x2 = s.x2, y2 = s.y2, z2 = s.z2, H = s.hrepeat, V = s.vrepeat;
    WithRepeat([&] {
        // All six faces go into one list of 36 vertices. Each face has its own corners, since its
        // normal and texture coordinates differ from its neighbours'.
        Graphics3D_PrimitiveBegin(PR_TRIANGLELIST, s.texture);
        Quad({{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, V}, {x2, y2, z1, H, V}, {x2, y1, z1, H, 0}}, 0, 0, -1);
        Quad({{x1, y1, z2, 0, 0}, {x2, y1, z2, H, 0}, {x2, y2, z2, H, V}, {x1, y2, z2, 0, V}}, 0, 0, 1);
        Quad({{x1, y2, z1, 0, 0}, {x1, y2, z2, 0, V}, {x2, y2, z2, H, V}, {x2, y2, z1, H, 0}}, 0, 1, 0);
        Quad({{x2, y2, z1, 0, 0}, {x2, y2, z2, 0, V}, {x2, y1, z2, H, V}, {x2, y1, z1, H, 0}}, 1, 0, 0);
        Quad({{x2, y1, z1, 0, 0}, {x2, y1, z2, 0, V}, {x1, y1, z2, H, V}, {x1, y1, z1, H, 0}}, 0, -1, 0);
        Quad({{x1, y1, z1, 0, 0}, {x1, y1, z2, 0, V}, {x1, y2, z2, H, V}, {x1, y2, z1, H, 0}}, -1, 0, 0);
        Graphics3D_PrimitiveEnd();
    });
}

void Graphics3D_DrawCylinder(const Shape3D& s, bool closed, int32_t steps)
{
    const Ring r = MakeRing(s, steps);
    WithRepeat([&] {
        if (closed) CapFan(s, r, s.z2, 1, s.vrepeat, false);
        Side(s, r, false);
        if (closed) CapFan(s, r, s.z1, -1, 0, true);
    });
}

void Graphics3D_DrawCone(const Shape3D& s, bool closed, int32_t steps)
{
    const Ring r = MakeRing(s, steps);
    WithRepeat([&] {
        Side(s, r, true);
        if (closed) CapFan(s, r, s.z1, -1, 0, true);
    });
}

void Graphics3D_DrawEllipsoid(const Shape3D& s, int32_t steps)
{
    const Ring r = MakeRing(s, steps);
    // Half as many bands as steps, rounded up: 24 steps give 12 bands of 15 degrees, and the
    // smallest ring of 3 gives 2.
    const int32_t rings = (r.steps + 1) / 2;
    WithRepeat([&] {
        for (int32_t j = 0; j < rings; j++) {
            // The angles of the band's two edges, measured from the z2 pole at 0 to the z1 pole at
            // pi. Neighbouring bands compute the same angle for their common edge, so no gap opens
            // between them.
            const float a[2] = {float(j) * kPi / float(rings), float(j + 1) * kPi / float(rings)};
            Graphics3D_PrimitiveBegin(PR_TRIANGLESTRIP, s.texture);
            for (int32_t k = 0; k <= r.steps; k++) {
                const float u = float(k) * s.hrepeat / float(r.steps);
                for (int32_t edge = 0; edge < 2; edge++) {
                    const float sa = std::sin(a[edge]), ca = std::cos(a[edge]);
                    const float c = r.cosines[k], sn = r.sines[k];
                    Graphics3D_AddVertex(r.rx * sa * c + r.cx, r.ry * sa * sn + r.cy, r.rz * ca + r.cz, c * sa, sn * sa,
                                         ca, u, float(j + edge) * s.vrepeat / float(rings));
                }
            }
            Graphics3D_PrimitiveEnd();
        }
    });
}

void Graphics3D_DrawWall(const Shape3D& s)
{
    const float dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    // The normal lies level and at right angles to the wall's line: dx 3 and dy 4 give (4, -3, 0),
    // which Panel divides by 5 to (0.8, -0.6, 0).
    Panel(s, dx, dy, {dy, -dx, 0},
          {{s.x1, s.y1, s.z1, 0, 0},
           {s.x2, s.y2, s.z1, s.hrepeat, 0},
           {s.x2, s.y2, s.z2, s.hrepeat, s.vrepeat},
           {s.x1, s.y1, s.z2, 0, s.vrepeat}});
}

void Graphics3D_DrawFloor(const Shape3D& s)
{
    const float dx = s.x2 - s.x1, dz = s.z2 - s.z1;
    // The floor may slope along x: dx 4 and dz 3 give a normal of (-0.6, 0, 0.8), and a level
    // floor with x2 above x1 gives (0, 0, 1). Nothing is drawn only when dx and dz are both 0.
    Panel(s, dz, dx, {-dz, 0, dx},
          {{s.x1, s.y1, s.z1, 0, 0},
           {s.x1, s.y2, s.z1, 0, s.vrepeat},
           {s.x2, s.y2, s.z2, s.hrepeat, s.vrepeat},
           {s.x2, s.y1, s.z2, s.hrepeat, 0}});
}
