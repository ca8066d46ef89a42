// The physics particle builtins: particles and groups of the current room's world in
// pixels and degrees, their data written into buffers, and their drawing with a sprite
// frame, one quad each.
#include "Files/Function/Function_Physics.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsParticles.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Gives each builtin the common signature under the name F_<name>. The parameters are marked
// maybe_unused because most bodies read only result and args, and the setters and delete calls
// read args alone.
#define PARTICLE_BUILTIN(name)                                                                                 \
    void F_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self,                     \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ScriptValue* args)

// Scripts pass and receive degrees while the particle system works in radians, so angles are
// multiplied by kPi / 180 on the way in and by 180 / kPi on the way out.
constexpr float kPi = 3.1415927f;

// Particle data flags of the export builtins.
enum : uint32_t { DATA_FLAGS = 1, DATA_POSITION = 2, DATA_VELOCITY = 4, DATA_COLOUR = 8, DATA_CATEGORY = 16 };

// The world, or null after "<name>() The current room does not have a physics world
// representation".
CPhysicsWorld* World(const char* name)
{
    // The world is looked up anew on each call and not kept between calls. The name is passed in
    // so that the report names a builtin, and callers must still test for null, since control
    // comes back here after the report.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world)
        Error_ReportWithCallStack(
            (std::string(name) + "() The current room does not have a physics world representation").c_str(), false);
    return world;
}

// The same for builtins that produce a value: their result starts at -1.
CPhysicsWorld* WorldFor(ScriptValue* result, const char* name)
{
    // The -1 is written before the lookup, so a builtin that returns early, for want of a world or
    // for another reason, leaves -1 as its result without further code. Builtins that go through
    // World() instead leave result untouched.
    ScriptValue_SetReal(result, -1);
    return World(name);
}

// Turns an alpha of 0 to 1 into a byte, cutting off the fraction: 0.5 gives 127.5 and so 127.
// Values outside the range are clamped before the cast, because converting an out-of-range double
// to uint8_t is undefined; a NaN fails both comparisons and becomes 0.
uint8_t AlphaByte(double alpha)
{
    const double scaled = alpha * 255.0;
    return scaled >= 255.0 ? 255 : scaled > 0.0 ? uint8_t(scaled) : 0;
}

// Reads two neighbouring arguments, the packed colour at colourAt and the alpha after it. Red sits
// in the low byte, so 0xFF8040 gives r 0x40, g 0x80 and b 0xFF; bits above the lowest 24 are
// ignored.
PhysicsParticleColour ColourArgs(const ScriptValue* args, int32_t colourAt)
{
    const uint32_t colour = Arg_GetUInt32(args, colourAt);
    return {uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF), uint8_t(colour >> 16 & 0xFF),
            AlphaByte(Arg_GetReal(args, colourAt + 1))};
}

// ---- data export ----

void WriteReal(IBuffer* buffer, int type, double value)
{
    // The buffer takes its input as a ScriptValue, so each field goes through a real. A double
    // holds every 32-bit integer exactly, so flags and packed colours lose no bits on the way.
    ScriptValue v;
    ScriptValue_SetReal(&v, value);
    buffer->Write(type, &v);
}

// Particles first <= i < end, the selected fields each, without moving the position.
void Export(const CPhysicsWorld* world, IBuffer* buffer, uint32_t flags, int32_t first, int32_t end)
{
    const CPhysicsParticles& p = *world->m_particles;
    // The whole range is tested before anything is written, so a bad range writes nothing at all
    // instead of a part. An empty system also leaves here, since first 0 is not below a count of
    // 0.
    if (first < 0 || first >= p.Count() || end < first || end > p.Count()) return;
    // Writing starts at the buffer's current position, which is put back at the end, so a script
    // can read the data from the same place without seeking first.
    const int position = buffer->m_position;
    const float s = world->m_scale;
    for (int32_t i = first; i < end; i++) {
        const size_t at = size_t(i);
        // Fields come in a fixed order whatever the order of the flags in the script: flags,
        // position, velocity, colour, category. Nothing marks which were chosen, so the reader
        // must use the same mask. A mask of 10 (2 + 8) gives x, y and colour for each particle,
        // and 31 gives seven values.
        if (flags & DATA_FLAGS) WriteReal(buffer, buffer_u32, p.m_flags[at]);
        if (flags & DATA_POSITION) {
            // Positions and velocities are stored in world units; dividing by the scale returns
            // them to pixels. With a scale of 0.1 a stored 6.4 is written as 64.
            WriteReal(buffer, buffer_f32, p.m_positions[at].x / s);
            WriteReal(buffer, buffer_f32, p.m_positions[at].y / s);
        }
        if (flags & DATA_VELOCITY) {
            WriteReal(buffer, buffer_f32, p.m_velocities[at].x / s);
            WriteReal(buffer, buffer_f32, p.m_velocities[at].y / s);
        }
        if (flags & DATA_COLOUR) {
            const PhysicsParticleColour c = p.m_colours[at];
            // Packed with alpha highest, then red, green and blue: a 255, r 1, g 2, b 3 gives
            // 0xFF010203. The bytes are widened to uint32_t before shifting, because a uint8_t
            // promotes to int and 255 << 24 does not fit in one.
            WriteReal(buffer, buffer_u32, double(uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b));
        }
        if (flags & DATA_CATEGORY) WriteReal(buffer, buffer_s32, p.m_categories[at]);
    }
    buffer->Seek(buffer_seek_start, position);
}

IBuffer* BufferArg(const ScriptValue* args, int32_t at)
{
    // A bad index is reported here and comes back as null, so callers only have to skip their
    // export.
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, at));
    if (!buffer) Error_ReportWithCallStack("Illegal Buffer Index", false);
    return buffer;
}

// ---- drawing ----

struct QuadVertex {
    // The member order is the vertex layout in memory: DrawParticles casts the allocated vertex
    // memory to this type and fills it directly, so members can't be reordered or added freely.
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// VERTEX_FORMAT_TEXTURED is used as a size here and handed to the allocator as well. The check
// catches a change of size but not a swap of members.
static_assert(sizeof(QuadVertex) == VERTEX_FORMAT_TEXTURED);

// One sprite frame as the quads need it.
struct Frame {
    // Borrowed from the texture slot. A Frame lives on the stack for one draw call and does not
    // own the texture.
    CD3DTexture* texture;
    // In pixels. Left and top are often negative, since they are measured from the sprite's
    // origin, which lands on the particle.
    float left, top, width, height; // offsets from the particle, before scaling
    float u0, v0, u1, v1;
};

// Fills out only when it returns true; every failing path leaves before the first write. The draw
// builtins then return without drawing and without a report.
bool FrameOf(int32_t spriteIndex, float imageIndex, Frame* out)
{
    const CSprite* sprite = Sprite_Get(spriteIndex);
    if (!sprite || sprite->m_frameCount <= 0) return false;
    // The image index loses its fraction first, so 2.9 asks for frame 2. A sprite without frames
    // has already been turned away and never reaches WrapFrame.
    const CTexturePageEntry* entry = sprite->GetEntry(sprite->WrapFrame(Real_TruncInt32(imageIndex)));
    const CTextureSlot* slot = entry ? Texture_GetSlot(entry->texture) : nullptr;
    if (!slot) return false;
    out->texture = slot->native;
    // The offset places the stored bitmap within the full sprite and the origin is subtracted from
    // it: an offset of 3 with an origin of 16 starts the quad 13 pixels left of the particle.
    out->left = float(entry->xOffset - sprite->m_xOrigin);
    out->top = float(entry->yOffset - sprite->m_yOrigin);
    // A crop size of 0 is replaced by 1 so that the quad keeps some area.
    out->width = float(entry->cropWidth != 0 ? entry->cropWidth : 1);
    out->height = float(entry->cropHeight != 0 ? entry->cropHeight : 1);
    // Texture coordinates are fractions of the texture page: x 64 and width 32 on a page 256 wide
    // give u0 0.25 and u1 0.375. They use the entry's width and height, whereas the quad uses the
    // crop size, so the two may differ and the image is then stretched.
    out->u0 = entry->x * slot->rcpWidth;
    out->v0 = entry->y * slot->rcpHeight;
    out->u1 = (entry->x + entry->width) * slot->rcpWidth;
    out->v1 = (entry->y + entry->height) * slot->rcpHeight;
    return true;
}

// Two filters that must both pass. A particle with no flags passes any typeFlags, and one with
// flags needs a bit in common: flags 6 pass a mask of 4, flags 2 do not. The category is compared
// for equality, not as a mask, and 0 accepts each category.
bool Drawn(const CPhysicsParticles& p, size_t i, uint32_t typeFlags, int32_t category)
{
    return (p.m_flags[i] == 0 || (p.m_flags[i] & typeFlags) != 0) && (category == 0 || category == p.m_categories[i]);
}

// The six vertices of one quad: corners (offsets from the particle) TL, TR, BR, BL.
void PutQuad(QuadVertex* v, const Frame& f, float px, float py, const float corners[8], uint32_t colour)
{
    // A triangle list has no shared vertices, so the quad is written as TL, TR, BR and BR, BL, TL,
    // repeating the two corners on the diagonal. All six take the current graphics depth.
    const float z = g_GraphicsState.depth;
    const QuadVertex tl{f.u0, f.v0, colour, px + corners[0], py + corners[1], z};
    const QuadVertex tr{f.u1, f.v0, colour, px + corners[2], py + corners[3], z};
    const QuadVertex br{f.u1, f.v1, colour, px + corners[4], py + corners[5], z};
    const QuadVertex bl{f.u0, f.v1, colour, px + corners[6], py + corners[7], z};
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = br;
    v[4] = bl;
    v[5] = tl;
}

// Draws in two passes. The first counts the particles that pass Drawn, because vertex memory is
// reserved by exact number; the second fills it. Both passes must use the same filter, or the
// quads written would not match those reserved. With ownColours set, the colour argument is
// ignored.
void DrawParticles(const CPhysicsWorld* world, uint32_t typeFlags, int32_t category, const Frame& frame,
                   const float corners[8], bool ownColours, uint32_t colour, bool allAtOnce)
{
    const CPhysicsParticles& p = *world->m_particles;
    int32_t count = 0;
    for (size_t i = 0; i < size_t(p.Count()); i++) count += Drawn(p, i, typeFlags, category);
    if (count == 0) return;
    const float k = 1.0f / world->m_scale;
    // A quad takes six vertices, so a batch limit of 600 gives runs of 100, and 250 particles go
    // out as 100, 100 and 50. The lower bound of 1 matters for a limit below 6, where a run of 0
    // would reserve no room for the quad about to be written. With allAtOnce the limit is not
    // consulted.
    const int32_t perRun = allAtOnce ? count : std::max(1, Graphics_GetMaxBatchVertices() / 6);
    QuadVertex* v = nullptr;
    int32_t left = 0;
    for (size_t i = 0; i < size_t(p.Count()); i++) {
        if (!Drawn(p, i, typeFlags, category)) continue;
        // Here left is the number of quads still free in the current run, while count drops to
        // those not yet reserved. A new run is reserved only when a particle is waiting for it, so
        // no empty run is requested.
        if (left == 0) {
            left = std::min(perRun, count);
            count -= left;
            v = reinterpret_cast<QuadVertex*>(
                Graphics_AllocVertices(PR_TRIANGLELIST, frame.texture, VERTEX_FORMAT_TEXTURED, left * 6));
        }
        uint32_t c = colour;
        if (ownColours) {
            const PhysicsParticleColour pc = p.m_colours[i];
            // Vertex colours have red in the low byte, the reverse of what Export writes: a 255, r
            // 1, g 2, b 3 gives 0xFF030201.
            c = uint32_t(pc.a) << 24 | uint32_t(pc.b) << 16 | uint32_t(pc.g) << 8 | pc.r;
        }
        // Only the particle's position is converted to pixels. The corners are in pixels already,
        // so the sprite keeps its size whatever the world's scale.
        PutQuad(v, frame, p.m_positions[i].x * k, p.m_positions[i].y * k, corners, c);
        v += 6;
        left--;
    }
}

// ---- particles ----

PARTICLE_BUILTIN(physics_particle_create)
{
    CPhysicsWorld* world = WorldFor(result, "physics_particle_create");
    if (!world) return;
    const float s = world->m_scale;
    // Pixels times the scale give world units, for velocities as for positions: at a scale of 0.1,
    // 64 pixels become 6.4. Arguments 5 and 6 form the colour, and Create's return value replaces
    // the -1.
    const b2Vec2 position(Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2) * s);
    const b2Vec2 velocity(Arg_GetFloat(args, 3) * s, Arg_GetFloat(args, 4) * s);
    ScriptValue_SetReal(result, world->m_particles->Create(Arg_GetUInt32(args, 0), position, velocity,
                                                           ColourArgs(args, 5), Arg_GetInt32(args, 7)));
}

PARTICLE_BUILTIN(physics_particle_delete)
{
    if (CPhysicsWorld* world = World("physics_particle_delete")) world->m_particles->Destroy(Arg_GetInt32(args, 0));
}

PARTICLE_BUILTIN(physics_particle_delete_region_circle)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_circle");
    if (!world) return;
    const float s = world->m_scale;
    b2CircleShape circle;
    // The radius is a length and needs the same scaling as the centre. The shape is built in world
    // coordinates, since particle positions are kept in them.
    circle.m_p.Set(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s);
    circle.m_radius = Arg_GetFloat(args, 2) * s;
    world->m_particles->DestroyInside(circle);
}

PARTICLE_BUILTIN(physics_particle_delete_region_box)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_box");
    if (!world) return;
    const float s = world->m_scale;
    b2PolygonShape box;
    // SetAsBox takes half extents, so arguments 2 and 3 are half the width and height: 32 and 16
    // cover 64 by 32 pixels, centred on arguments 0 and 1. The box is not rotated.
    box.SetAsBox(Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s,
                 b2Vec2(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s), 0);
    world->m_particles->DestroyInside(box);
}

PARTICLE_BUILTIN(physics_particle_delete_region_poly)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_poly");
    if (!world) return;
    CDS_List* list = DS_GetList(Arg_GetInt32(args, 0));
    // A missing or empty list ends the call quietly, with nothing deleted.
    if (!list || list->GetCount() == 0) return;
    b2Vec2 points[PHYSICS_POLYGON_MAX_POINTS];
    int32_t n = 0;
    DS_Lock();
    // The list holds x and y in turn. Testing i + 1 drops a lone value at the end, and points past
    // PHYSICS_POLYGON_MAX_POINTS are ignored, which keeps the writes within the array.
    for (int32_t i = 0; i + 1 < list->GetCount() && n < PHYSICS_POLYGON_MAX_POINTS; i += 2)
        points[n++].Set(float(ScriptValue_ToReal(list->GetItem(i))) * world->m_scale,
                        float(ScriptValue_ToReal(list->GetItem(i + 1))) * world->m_scale);
    DS_Unlock();
    // Tested before Set, because box2d asserts on a polygon with fewer than three points. The list
    // lock is already released here, so this return can't leave it held.
    if (!Physics_PolygonUsable(points, n)) return;
    b2PolygonShape polygon;
    polygon.Set(points, n);
    world->m_particles->DestroyInside(polygon);
}

PARTICLE_BUILTIN(physics_particle_set_flags)
{
    CPhysicsWorld* world = World("physics_particle_set_flags");
    if (!world) return;
    const int32_t index = Arg_GetInt32(args, 0);
    // An index outside the live particles is ignored without a report. The new value replaces all
    // the particle's flags; to add one flag, a script must pass the old ones too.
    if (index >= 0 && index < world->m_particles->Count())
        world->m_particles->m_flags[size_t(index)] = Arg_GetUInt32(args, 1);
}

PARTICLE_BUILTIN(physics_particle_set_category_flags)
{
    CPhysicsWorld* world = World("physics_particle_set_category_flags");
    if (!world) return;
    CPhysicsParticles& p = *world->m_particles;
    const int32_t category = Arg_GetInt32(args, 0);
    const uint32_t flags = Arg_GetUInt32(args, 1);
    // Category 0 selects every particle, as it does when drawing; any other value must match
    // exactly. Flags are replaced, not combined.
    for (size_t i = 0; i < size_t(p.Count()); i++)
        if (category == 0 || p.m_categories[i] == category) p.m_flags[i] = flags;
}

PARTICLE_BUILTIN(physics_particle_count)
{
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_count"))
        ScriptValue_SetReal(result, world->m_particles->Count());
}

PARTICLE_BUILTIN(physics_particle_get_data)
{
    CPhysicsWorld* world = WorldFor(result, "physics_particle_data");
    if (!world) return;
    // Success is not visible in the result, which stays at -1 even when the data was written.
    if (IBuffer* buffer = BufferArg(args, 0))
        Export(world, buffer, Arg_GetUInt32(args, 1), 0, world->m_particles->Count());
}

PARTICLE_BUILTIN(physics_particle_get_data_particle)
{
    CPhysicsWorld* world = WorldFor(result, "physics_particle_get_data_particle");
    if (!world) return;
    const int32_t index = Arg_GetInt32(args, 0);
    // Argument 2 is read only if it was passed. Without it no field is selected and the buffer
    // receives no data.
    const uint32_t flags = argc > 2 ? Arg_GetUInt32(args, 2) : 0;
    // One particle is exported as the half-open range from index to index + 1.
    if (IBuffer* buffer = BufferArg(args, 1)) Export(world, buffer, flags, index, index + 1);
}

PARTICLE_BUILTIN(physics_particle_draw)
{
    CPhysicsWorld* world = World("physics_particles_draw");
    Frame frame;
    if (!world || !FrameOf(Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), &frame)) return;
    // TL, TR, BR, BL as x and y pairs, the order PutQuad expects. Nothing is scaled or turned
    // here, and each particle is drawn in its own colour.
    const float corners[8] = {frame.left,
                              frame.top,
                              frame.left + frame.width,
                              frame.top,
                              frame.left + frame.width,
                              frame.top + frame.height,
                              frame.left,
                              frame.top + frame.height};
    DrawParticles(world, Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1), frame, corners, true, 0, false);
}

PARTICLE_BUILTIN(physics_particle_draw_ext)
{
    CPhysicsWorld* world = World("physics_particles_draw");
    Frame frame;
    if (!world || !FrameOf(Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), &frame)) return;
    const float xs = Arg_GetFloat(args, 4), ys = Arg_GetFloat(args, 5);
    const float angle = Arg_GetFloat(args, 6) * kPi / 180.0f;
    // The offsets are scaled along with the size, so the sprite grows around its origin: left -13
    // and width 20 at a scale of 2 run from -26 to 14. A negative scale swaps the sides and
    // mirrors the image.
    const float left = frame.left * xs, top = frame.top * ys;
    const float right = left + frame.width * xs, bottom = top + frame.height * ys;
    float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    // In radians, so turns of less than about 0.06 degrees are skipped and the corners stay exact.
    if (std::fabs(angle) >= 0.001f) {
        const float c = std::cos(angle), s = std::sin(angle);
        for (int32_t i = 0; i < 8; i += 2) {
            // Both old coordinates are copied first because each new one needs both. At 90 degrees
            // the corner (10, 0) moves to (0, -10), which is upward where y grows downward.
            const float ox = corners[i], oy = corners[i + 1];
            corners[i] = ox * c + oy * s;
            corners[i + 1] = -ox * s + oy * c;
        }
    }
    // The script's colour already has red in the low byte, as the vertices need, so only the alpha
    // is put on top: 0x0000FF at 0.5 gives 0x7F0000FF. It applies to all particles drawn, in place
    // of their own colours.
    const uint32_t colour = (Arg_GetUInt32(args, 7) & 0xFFFFFF) | uint32_t(AlphaByte(Arg_GetReal(args, 8))) << 24;
    DrawParticles(world, Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1), frame, corners, false, colour, true);
}

// ---- the system's parameters ----

PARTICLE_BUILTIN(physics_particle_get_max_count)
{
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_max_count"))
        ScriptValue_SetReal(result, world->m_particles->m_maxCount);
}

PARTICLE_BUILTIN(physics_particle_set_max_count)
{
    // A negative limit is stored as 0. Only the limit changes here; this call removes no particles
    // itself.
    if (CPhysicsWorld* world = World("physics_particle_set_max_count"))
        world->m_particles->m_maxCount = std::max(0, Arg_GetInt32(args, 0));
}

PARTICLE_BUILTIN(physics_particle_get_radius)
{
    // The radius is kept in world units, so it is divided by the scale to match what the setter
    // was given.
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_radius"))
        ScriptValue_SetReal(result, world->m_particles->m_radius / world->m_scale);
}

PARTICLE_BUILTIN(physics_particle_set_radius)
{
    CPhysicsWorld* world = World("physics_particle_set_radius");
    if (!world) return;
    const float radius = Arg_GetFloat(args, 0) * world->m_scale;
    // A group is filled on a grid of the radius, which must step forward.
    if (!(radius > 0 && std::isfinite(radius))) {
        char message[128];
        std::snprintf(message, sizeof message,
                      "physics_particle_set_radius() the radius must be positive and finite, not %g",
                      Arg_GetReal(args, 0));
        Error_ReportWithCallStack(message, false);
        return;
    }
    world->m_particles->m_radius = radius;
}

// Density, damping and gravity scale are passed through as plain numbers in both directions,
// unlike the radius, which is converted between pixels and world units.
PARTICLE_BUILTIN(physics_particle_get_density)
{
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_density"))
        ScriptValue_SetReal(result, world->m_particles->m_density);
}

PARTICLE_BUILTIN(physics_particle_set_density)
{
    if (CPhysicsWorld* world = World("physics_particle_set_density"))
        world->m_particles->m_density = Arg_GetFloat(args, 0);
}

PARTICLE_BUILTIN(physics_particle_get_damping)
{
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_damping"))
        ScriptValue_SetReal(result, world->m_particles->m_damping);
}

PARTICLE_BUILTIN(physics_particle_set_damping)
{
    if (CPhysicsWorld* world = World("physics_particle_set_damping"))
        world->m_particles->m_damping = Arg_GetFloat(args, 0);
}

PARTICLE_BUILTIN(physics_particle_get_gravity_scale)
{
    if (CPhysicsWorld* world = WorldFor(result, "physics_particle_gravity_scale"))
        ScriptValue_SetReal(result, world->m_particles->m_gravityScale);
}

PARTICLE_BUILTIN(physics_particle_set_gravity_scale)
{
    if (CPhysicsWorld* world = World("physics_particle_set_gravity_scale"))
        world->m_particles->m_gravityScale = Arg_GetFloat(args, 0);
}

// ---- groups ----

PARTICLE_BUILTIN(physics_particle_group_begin)
{
    CPhysicsWorld* world = World("physics_particle_group_begin");
    if (!world) return;
    const float s = world->m_scale;
    // The definition belongs to the world's particle system and is shared by the group builtins. A
    // script calls begin, then a shape builtin, then add_point for a polygon, and group_end turns
    // the result into particles. The shape fields are not touched here.
    PhysicsParticleGroupDef& def = world->m_particles->m_groupDef;
    def.flags = Arg_GetUInt32(args, 0);
    def.groupFlags = Arg_GetUInt32(args, 1);
    def.position.Set(Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s);
    // Degrees become radians with the sign turned: 90 gives about -1.571.
    def.angle = Arg_GetFloat(args, 4) * -kPi / 180.0f;
    def.linearVelocity.Set(Arg_GetFloat(args, 5) * s, Arg_GetFloat(args, 6) * s);
    def.angularVelocity = Arg_GetFloat(args, 7) * kPi / 180.0f;
    def.colour = ColourArgs(args, 8);
    def.strength = Arg_GetFloat(args, 10);
    // No script argument controls this; it is set for each group begun here.
    def.destroyAutomatically = true;
    def.userData = Arg_GetInt32(args, 11);
}

PARTICLE_BUILTIN(physics_particle_group_circle)
{
    CPhysicsWorld* world = World("physics_particle_group_circle");
    if (!world) return;
    PhysicsParticleGroupDef& def = world->m_particles->m_groupDef;
    def.shape = PhysicsParticleGroupDef::Shape::Circle;
    // A negative radius counts as its positive size.
    def.radius = std::fabs(Arg_GetFloat(args, 0) * world->m_scale);
}

PARTICLE_BUILTIN(physics_particle_group_box)
{
    CPhysicsWorld* world = World("physics_particle_group_box");
    if (!world) return;
    float hw = Arg_GetFloat(args, 0), hh = Arg_GetFloat(args, 1);
    // These are half sizes in pixels, tested before scaling. A zero becomes 1, so such a side is 2
    // pixels long instead of collapsing.
    if (hw == 0) hw = 1;
    if (hh == 0) hh = 1;
    PhysicsParticleGroupDef& def = world->m_particles->m_groupDef;
    def.shape = PhysicsParticleGroupDef::Shape::Box;
    def.halfExtents.Set(hw * world->m_scale, hh * world->m_scale);
}

PARTICLE_BUILTIN(physics_particle_group_polygon)
{
    CPhysicsWorld* world = World("physics_particle_group_polygon");
    if (!world) return;
    PhysicsParticleGroupDef& def = world->m_particles->m_groupDef;
    def.shape = PhysicsParticleGroupDef::Shape::Polygon;
    // Starts an empty outline, so points added earlier are dropped, also when this is called twice
    // for one group.
    def.points.clear();
}

PARTICLE_BUILTIN(physics_particle_group_add_point)
{
    CPhysicsWorld* world = World("physics_particle_group_add_point");
    if (!world) return;
    PhysicsParticleGroupDef& def = world->m_particles->m_groupDef;
    // Points count only while the polygon shape is the chosen one, so group_polygon must come
    // first. After group_circle or group_box, and once the outline is full, a point is ignored
    // without a report.
    if (def.shape != PhysicsParticleGroupDef::Shape::Polygon || def.points.size() >= PHYSICS_POLYGON_MAX_POINTS) return;
    def.points.emplace_back(Arg_GetFloat(args, 0) * world->m_scale, Arg_GetFloat(args, 1) * world->m_scale);
}

PARTICLE_BUILTIN(physics_particle_group_end)
{
    CPhysicsWorld* world = WorldFor(result, "physics_particle_group_end");
    if (!world) return;
    double cells = 0;
    // A failed group comes back as a negative slot, which is also the script's result. The cell
    // count starts at 0, so a nonzero one together with a failure marks a group that was too
    // large; other failures stay silent.
    const int32_t slot = world->m_particles->EndGroup(&cells);
    ScriptValue_SetReal(result, slot);
    if (slot < 0 && cells != 0) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "physics_particle_group_end() a group of %.0f grid cells is more than the %lld a group may fill",
                      cells, static_cast<long long>(kPhysicsMaxGroupCells));
        Error_ReportWithCallStack(message, false);
    }
}

PARTICLE_BUILTIN(physics_particle_group_join)
{
    if (CPhysicsWorld* world = World("physics_particle_group_join"))
        world->m_particles->Join(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

PARTICLE_BUILTIN(physics_particle_group_delete)
{
    if (CPhysicsWorld* world = World("physics_particle_group_delete"))
        world->m_particles->DestroyGroup(Arg_GetInt32(args, 0));
}

PARTICLE_BUILTIN(physics_particle_group_get_data)
{
    CPhysicsWorld* world = WorldFor(result, "physics_particle_group_get_data");
    if (!world) return;
    // Fetched before the group is looked up, so a bad buffer is reported even if the slot holds no
    // group. A missing group is not reported.
    IBuffer* buffer = BufferArg(args, 1);
    const PhysicsParticleGroup* group = world->m_particles->Group(Arg_GetInt32(args, 0));
    // A group's particles lie next to each other: first 10 and count 5 export particles 10 to 14.
    if (buffer && group) Export(world, buffer, Arg_GetUInt32(args, 2), group->first, group->first + group->count);
}

PARTICLE_BUILTIN(physics_particle_set_group_flags)
{
    CPhysicsWorld* world = World("physics_particle_set_group_flags");
    if (!world) return;
    if (PhysicsParticleGroup* group = world->m_particles->Group(Arg_GetInt32(args, 0)))
        group->flags = Arg_GetUInt32(args, 1);
}

// A reading of the group in slot argument 0; 0 for a slot without one.
template <typename Read>
void GroupReading(ScriptValue* result, const ScriptValue* args, const char* name, Read read)
{
    // Gives three outcomes: -1 without a world, 0 for a slot without a group, otherwise the value
    // from read. A 0 can therefore also be a true reading. The callable gets the world as well,
    // because lengths must be divided by its scale.
    CPhysicsWorld* world = WorldFor(result, name);
    if (!world) return;
    const PhysicsParticleGroup* group = world->m_particles->Group(Arg_GetInt32(args, 0));
    ScriptValue_SetReal(result, group ? read(*world, *world->m_particles, *group) : 0.0);
}

using W = const CPhysicsWorld&;
using P = const CPhysicsParticles&;
using G = const PhysicsParticleGroup&;

PARTICLE_BUILTIN(physics_particle_get_group_flags)
{
    GroupReading(result, args, "physics_particle_get_group_flags", [](W, P, G g) { return double(g.flags); });
}

PARTICLE_BUILTIN(physics_particle_group_count)
{
    GroupReading(result, args, "physics_particle_group_count", [](W, P, G g) { return double(g.count); });
}

PARTICLE_BUILTIN(physics_particle_group_get_mass)
{
    // Mass and inertia are returned in the system's own units, with no conversion to pixels.
    GroupReading(result, args, "physics_particle_group_get_mass", [](W, P p, G g) { return double(p.GroupMass(g)); });
}

PARTICLE_BUILTIN(physics_particle_group_get_inertia)
{
    GroupReading(result, args, "physics_particle_group_get_inertia",
                 [](W, P p, G g) { return double(p.GroupInertia(g)); });
}

PARTICLE_BUILTIN(physics_particle_group_get_centre_x)
{
    // Worked out by the particle system for the group's particles, unlike
    // physics_particle_group_get_x, which reads the position field stored in the group.
    GroupReading(result, args, "physics_particle_group_get_centre_x",
                 [](W w, P p, G g) { return double(p.GroupCentre(g).x / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_centre_y)
{
    GroupReading(result, args, "physics_particle_group_get_centre_y",
                 [](W w, P p, G g) { return double(p.GroupCentre(g).y / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_vel_x)
{
    GroupReading(result, args, "physics_particle_group_get_vel_x",
                 [](W w, P p, G g) { return double(p.GroupVelocity(g).x / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_vel_y)
{
    GroupReading(result, args, "physics_particle_group_get_vel_y",
                 [](W w, P p, G g) { return double(p.GroupVelocity(g).y / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_ang_vel)
{
    // Radians to degrees: a value of pi gives 180.
    GroupReading(result, args, "physics_particle_group_get_ang_vel",
                 [](W, P p, G g) { return double(p.GroupAngularVelocity(g) * 180.0f / kPi); });
}

PARTICLE_BUILTIN(physics_particle_group_get_x)
{
    GroupReading(result, args, "physics_particle_group_get_x",
                 [](W w, P, G g) { return double(g.position.x / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_y)
{
    GroupReading(result, args, "physics_particle_group_get_y",
                 [](W w, P, G g) { return double(g.position.y / w.m_scale); });
}

PARTICLE_BUILTIN(physics_particle_group_get_angle)
{
    GroupReading(result, args, "physics_particle_group_get_angle",
                 [](W, P, G g) { return double(g.angle * 180.0f / kPi); });
}

// ---- the registrar ----

const PhysicsRegistration kParticleBuiltins[] = {
    PHYSICS_ROW(physics_particle_create, 8),
    PHYSICS_ROW(physics_particle_delete, 1),
    PHYSICS_ROW(physics_particle_delete_region_circle, 3),
    PHYSICS_ROW(physics_particle_delete_region_box, 4),
    PHYSICS_ROW(physics_particle_delete_region_poly, 1),
    PHYSICS_ROW(physics_particle_set_flags, 2),
    PHYSICS_ROW(physics_particle_set_category_flags, 2),
    PHYSICS_ROW(physics_particle_draw, 4),
    PHYSICS_ROW(physics_particle_draw_ext, 9),
    PHYSICS_ROW(physics_particle_count, 0),
    PHYSICS_ROW(physics_particle_get_data, 2),
    PHYSICS_ROW(physics_particle_get_data_particle, 2),
    PHYSICS_ROW(physics_particle_group_begin, 12),
    PHYSICS_ROW_READING(physics_particle_group_circle, 2, 1),
    PHYSICS_ROW_READING(physics_particle_group_box, 3, 2),
    PHYSICS_ROW_READING(physics_particle_group_polygon, 1, 0),
    PHYSICS_ROW_READING(physics_particle_group_add_point, 3, 2),
    PHYSICS_ROW(physics_particle_group_end, 0),
    PHYSICS_ROW(physics_particle_group_join, 2),
    PHYSICS_ROW(physics_particle_group_delete, 1),
    PHYSICS_ROW(physics_particle_group_count, 1),
    PHYSICS_ROW(physics_particle_group_get_data, 3),
    PHYSICS_ROW(physics_particle_group_get_mass, 1),
    PHYSICS_ROW(physics_particle_group_get_inertia, 1),
    PHYSICS_ROW(physics_particle_group_get_centre_x, 1),
    PHYSICS_ROW(physics_particle_group_get_centre_y, 1),
    PHYSICS_ROW(physics_particle_group_get_vel_x, 1),
    PHYSICS_ROW(physics_particle_group_get_vel_y, 1),
    PHYSICS_ROW(physics_particle_group_get_ang_vel, 1),
    PHYSICS_ROW(physics_particle_group_get_x, 1),
    PHYSICS_ROW(physics_particle_group_get_y, 1),
    PHYSICS_ROW(physics_particle_group_get_angle, 1),
    PHYSICS_ROW(physics_particle_set_group_flags, 2),
    PHYSICS_ROW(physics_particle_get_group_flags, 1),
    PHYSICS_ROW(physics_particle_get_max_count, 0),
    PHYSICS_ROW(physics_particle_get_radius, 0),
    PHYSICS_ROW(physics_particle_get_density, 0),
    PHYSICS_ROW(physics_particle_get_damping, 0),
    PHYSICS_ROW(physics_particle_get_gravity_scale, 0),
    PHYSICS_ROW(physics_particle_set_max_count, 1),
    PHYSICS_ROW(physics_particle_set_radius, 1),
    PHYSICS_ROW(physics_particle_set_density, 1),
    PHYSICS_ROW(physics_particle_set_damping, 1),
    PHYSICS_ROW(physics_particle_set_gravity_scale, 1),
};
} // namespace

void Function_RegisterPhysicsParticles()
{
    // Each PHYSICS_ROW count has to agree with its body: physics_particle_create is listed with 8
    // and reads arguments 0 to 7, physics_particle_draw_ext with 9 and reads 0 to 8. In the
    // PHYSICS_ROW_READING rows the last number is how many the body reads: 1 for the circle, 2 for
    // the box, 0 for the polygon.
    PhysicsArgs_Register(kParticleBuiltins);
}
