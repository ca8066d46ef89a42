// Textured quads: a whole texture by id, or a texture-page entry whose frame may be cropped
// on its page, placed, scaled, rotated (radians), coloured, clipped and tiled. Each quad is
// two triangles of 24-byte vertices at the current 2D depth (a tiling that one quad can
// draw texel for texel goes in 40-byte vertices). All return false and draw nothing for
// a texture that is not in use.
#pragma once

#include <cstdint>

struct CD3DTexture;
struct CTexturePageEntry;

// Corners TL, TR, BR, BL as x, y pairs; u0, v0 at TL and u1, v1 at BR.
bool Texture_WriteQuad(int32_t texture, const float corners[8], float u0, float v0, float u1, float v1,
                       const uint32_t colours[4]);
// The same for a device texture that no texture id names (the particle shapes).
void Texture_WriteNativeQuad(CD3DTexture* native, const float corners[8], float u0, float v0, float u1, float v1,
                             const uint32_t colours[4]);
// Corners TL, TR, BR, BL of the edge offsets about (x, y), turned by the angle (radians)
// unless its size is below the threshold.
void Texture_QuadCorners(float x, float y, float left, float top, float right, float bottom, float angle,
                         float threshold, float out[8]);

bool Texture_DrawSimple(int32_t texture, float x, float y);
bool Texture_DrawExt(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, double alpha);
bool Texture_DrawPart(int32_t texture, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, double alpha);
bool Texture_DrawGeneral(int32_t texture, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], double alpha);
// Large unturned quads of page texels at whole pixels leave out the cells of their texels
// that are all clear where that changes no pixel (on by default); tests turn it off to
// compare with the whole quad.
void Texture_SetClearCellsLeftOut(bool on);
// Tiles of whole frames at whole pixels may go as one quad that samples the same texels
// (on by default); tests turn it off to compare with the tile-by-tile draw.
void Texture_SetTilesAsOneQuad(bool on);
bool Texture_DrawTiled(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, uint32_t colour, double alpha);

bool TexturePage_DrawSimple(const CTexturePageEntry* entry, float x, float y);
bool TexturePage_DrawExt(const CTexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colour, double alpha);
bool TexturePage_DrawPart(const CTexturePageEntry* entry, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t colour, double alpha);
bool TexturePage_DrawGeneral(const CTexturePageEntry* entry, float left, float top, float width, float height, float x,
                             float y, float xScale, float yScale, float angle, const uint32_t colours[4], double alpha);
// Corners TL, TR, BR, BL as x, y pairs.
bool TexturePage_DrawPos(const CTexturePageEntry* entry, const float corners[8], uint32_t colour, double alpha);
bool TexturePage_DrawTiled(const CTexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                           float xScale, float yScale, bool tileX, bool tileY, uint32_t colour, double alpha);
