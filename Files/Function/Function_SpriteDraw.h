// Sprite and background drawing for scripts: the typed entries that compiled code calls
// and what the builtins share.
#pragma once

#include <cstdint>

class CInstance;
class CSprite;
struct ScriptValue;

// Sprite (argument 0) and sub-image (argument 1; below 0 the caller's image_index
// rounded down). False, after the report, when the sprite does not exist.
bool Graphics_GetSpriteArgs(CInstance* self, ScriptValue* args, CSprite** sprite, int32_t* subImage);

// The legacy background of the index (with the version-2 flag a sprite, its frame 0) at
// scale 1 in white over the room's area from (x, y), tiled both ways or once; false,
// drawing nothing, when there is none.
bool Graphics_DrawLegacyBackground(int32_t index, float x, float y, bool tiled);

void Direct_draw_self(CInstance* self);
void Direct_draw_sprite(CInstance* self, int32_t sprite, int32_t subImage, float x, float y);
void Direct_draw_sprite_ext(CInstance* self, int32_t sprite, int32_t subImage, float x, float y, float xScale,
                            float yScale, float rotation, int32_t colour, float alpha);
