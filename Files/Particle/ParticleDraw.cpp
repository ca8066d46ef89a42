// Drawing particle systems: each particle as its type's sprite, the data file's image of
// its shape, or the built-in shape texture as one quad; the blend mode switched only where
// additive and normal particles meet; and the depth queries of rooms without layers.
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Drawing by index, by layer element or by depth ends in Draw, which picks the particles that can
// be shown and hands each to DrawParticle. Wiggle is worked out from age and phase while drawing
// and not stored, so drawing leaves the particle data unchanged. Without layers, a caller can
// start at Particle_GetMaxSystemDepth and step down with Particle_GetNextSystemDepthBelow until it
// gets this value. The two image tables are filled by separate init calls and emptied together.
constexpr double kNoDepth = -1e9;

// The order is the shape number: entry i fills g_shapeImages[i] and pairs with built-in image i +
// 1, so moving a name changes what a shape shows.
const char* const kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow",
};

// Built-in images 1 to 14, and the data file's own images that replace them.
CD3DTexture* g_shapeTextures[kParticleShapeCount] = {};
const CTexturePageEntry* g_shapeImages[kParticleShapeCount] = {};

// A 64 x 64 quad centred on the whole-pixel position, turned unless the angle is tiny.
void DrawShapeQuad(CD3DTexture* texture, float x, float y, float xScale, float yScale, float angle, uint32_t colour)
{
    float corners[8];
    // Truncation goes toward zero, so x = -3.7 is drawn at -3. A scale of 0.5 puts the corners 16
    // from the centre.
    Texture_QuadCorners(std::trunc(x), std::trunc(y), -32 * xScale, -32 * yScale, 32 * xScale, 32 * yScale,
                        angle * kParticleDegToRad, 0.0001f * kParticleDegToRad, corners);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    Texture_WriteNativeQuad(texture, corners, 0, 0, 1, 1, colours);
}

void DrawParticle(const CParticleSystem& s, const CParticleType& t, CSprite* sprite, int32_t i)
{
    const ParticleArrays& p = s.particles;
    // Widened to 64 bits so that the sums with phase and the frame product below cannot overflow.
    const int64_t age = p.age[i], phase = p.phase[i];
    float angle = p.orientation[i] + (t.orientationRelative ? Particle_Direction(p, i) : 0);
    // The wiggle repeats every 16 steps: a sum of 0 gives -1, 4 gives 0, 8 gives 1 and 12 gives 0
    // again. Phase shifts particles of equal age apart.
    angle += t.orientationWiggle * Particle_Tri(float((age + 2 * phase) % 16) * 0.25f);
    const float size = p.size[i] + t.sizeWiggle * Particle_Tri(float((age + phase) % 16) * 0.25f);
    const float x = p.x[i] + s.xOffset, y = p.y[i] + s.yOffset;
    const float xScale = t.xScale * size, yScale = t.yScale * size;
    const uint32_t colour = p.colour[i];
    if (sprite) {
        int64_t frame = p.frameOffset[i];
        // Stretching spreads the frames over the life: 10 frames at age 50 of 100 give frame 5.
        // Draw has already passed over lives of 0 or less, so the division is sound.
        if (t.animate) frame += t.stretch ? int64_t(sprite->m_frameCount) * age / p.life[i] : age;
        sprite->DrawExt(float(frame), x, y, xScale, yScale, angle, colour, p.alpha[i]);
    } else if (const CTexturePageEntry* image = g_shapeImages[t.shape]) {
        // The origin 32, 32 matches the centre of the built-in quad. The angle is turned into
        // radians here, while the sprite call above takes it in degrees.
        TexturePage_DrawExt(image, 32, 32, x, y, xScale, yScale, angle * 0.017453292f, colour, p.alpha[i]);
    } else {
        DrawShapeQuad(g_shapeTextures[t.shape], x, y, xScale, yScale, angle,
                      Graphics_ColourWithAlpha(colour, Graphics_AlphaToByte(p.alpha[i])));
    }
}

void Draw(const CParticleSystem& s)
{
    const int32_t n = s.particles.count;
    // Tracking starts from normal blending, which the reset after the loop restores for whatever
    // is drawn next.
    bool additive = false;
    for (int32_t k = 0; k < n; k++) {
        // Storage is oldest first, so newest first walks it backwards: 2, 1, 0 for three
        // particles.
        const int32_t i = s.oldestFirst ? k : n - 1 - k;
        const CParticleType* t = Particle_GetType(s.particles.type[i]);
        // A particle that cannot be drawn (no life yet, no image) is passed over.
        if (!t || s.particles.life[i] <= 0) continue;
        CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
        // A sprite index that names nothing falls back to the shape. The shape's range is checked
        // here because DrawParticle indexes the tables without a check.
        if (sprite ? sprite->m_frameCount <= 0 : t->shape < 0 || t->shape >= kParticleShapeCount) continue;
        if (t->additive != additive) {
            additive = t->additive;
            Graphics_SetBlendMode(additive ? 1 : 0);
        }
        DrawParticle(s, *t, sprite, i);
    }
    Graphics_SetBlendMode(0);
}

// Destroyed systems leave null slots in the table, so the pointer is tested first.
bool DrawnAutomatically(const std::unique_ptr<CParticleSystem>& s) { return s && s->automaticDraw; }

} // namespace

void Particle_DrawSystem(int32_t system)
{
    if (const CParticleSystem* s = Particle_GetSystem(system)) Draw(*s);
}

void Particle_DrawSystemIfAuto(int32_t system)
{
    const CParticleSystem* s = Particle_GetSystem(system);
    if (s && s->automaticDraw) Draw(*s);
}

void Particle_DrawSystemsAtDepth(double depth)
{
    for (const auto& s : g_ParticleSystems)
        if (DrawnAutomatically(s) && std::fabs(double(s->depth) - depth) < 0.01) Draw(*s);
}

double Particle_GetMaxSystemDepth()
{
    double deepest = kNoDepth;
    for (const auto& s : g_ParticleSystems)
        if (DrawnAutomatically(s)) deepest = std::max(deepest, double(s->depth));
    return deepest;
}

double Particle_GetNextSystemDepthBelow(double depth)
{
    double next = kNoDepth;
    // The comparison is strict so that each call moves on: with depths 10, 10 and 5, asking below
    // 10 gives 5, and below 5 gives -1e9.
    for (const auto& s : g_ParticleSystems)
        if (DrawnAutomatically(s) && double(s->depth) < depth) next = std::max(next, double(s->depth));
    return next;
}

void Particle_InitTextures()
{
    // Slots already filled are kept, so a repeated call creates only what is absent.
    for (int32_t i = 0; i < kParticleShapeCount; i++)
        if (!g_shapeTextures[i]) g_shapeTextures[i] = D3DTexture_CreateFromBuiltinImage(i + 1);
}

void Particle_InitShapeTextures()
{
    for (int32_t i = 0; i < kParticleShapeCount; i++) {
        const EmbeddedImage* image = EmbeddedImage_Find(kShapeNames[i], false);
        // The record is used in place, so all of it must lie inside the data file. Otherwise the
        // entry is null and the built-in texture is drawn.
        const bool whole = image && image->data && GameFile_HasRange(GameFile_OffsetOf(image->data),
                                                                       sizeof(CTexturePageEntry));
        g_shapeImages[i] = whole ? reinterpret_cast<const CTexturePageEntry*>(image->data) : nullptr;
    }
}

void Particle_FreeShapeTextures()
{
    for (CD3DTexture*& texture : g_shapeTextures) {
        D3DTexture_Free(texture);
        texture = nullptr;
    }
    // These point into the data file's memory and are not owned, so they are only forgotten.
    for (const CTexturePageEntry*& image : g_shapeImages) image = nullptr;
}
