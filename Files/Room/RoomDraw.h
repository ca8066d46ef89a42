// Drawing a room for one view: its layers by depth (or the legacy backgrounds, tiles and
// instances), the draw-event passes, and the tilemaps and tiles of tile sets. The tile
// drawing and Graphics_CurrentViewRect are defined in TilemapDraw.cpp.
#pragma once

#include <cstdint>

class CInstance;
class CBackground;
struct CLayer;
struct CLayerElement;

// The view's visible room area; the element drawers test against it.
struct ViewRect {
    int32_t x1, y1, x2, y2;
};

// ---- rooms ----

void Room_DrawView(const ViewRect& rect);
void Room_DrawLayers(const ViewRect& rect);
void Room_PerformDrawEvent(const ViewRect& rect, int32_t type, int32_t subtype);
// With the clear request, the window is cleared just before the first event performed;
// true when it was.
bool Room_PerformDrawEventWithClear(const ViewRect& rect, int32_t type, int32_t subtype, bool clear);
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype);

// The instance whose Draw event runs, for its own sprite's drawing; null otherwise.
extern CInstance* g_DrawingInstance;

// ---- tilemaps ----

struct TilesetTextureInfo {
    int32_t texture = -1; // texture id of the whole texture or the page; -1 none
    float tileU = 0, tileV = 0;
    float borderU = 0, borderV = 0;
    float strideU = 0, strideV = 0;
    float originU = 0, originV = 0;
    float pageScaleX = 1, pageScaleY = 1;
    bool untrimmed = false;
};
TilesetTextureInfo Tileset_GetTextureInfo(const CBackground* tileset);

// With a layer the origin is the element's position plus the layer's offset, at the
// current drawing depth; without one the origin and depth are the given ones.
void Graphics_DrawTilemap(const ViewRect& rect, const CLayer* layer, const CLayerElement* element, float x, float y,
                          float depth);
void Graphics_DrawTile(int32_t tileset, uint32_t word, int32_t frame, float x, float y, float depth);
// The current cull rectangle as a view rectangle.
ViewRect Graphics_CurrentViewRect();
