// Backgrounds and tile sets: the table the BGND reader fills, and what a tile set
// tells the layer builtins and the tilemap drawing.
#pragma once

#include <cstdint>
#include <vector>

struct CTexturePageEntry;

struct CBackground {
    int32_t width = 0, height = 0;
    // As a tile set.
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t hborder = 0, vborder = 0;
    int32_t columns = 0;
    int32_t tileCount = 0;
    int32_t framesPerTile = 0;
    int64_t microsecondsPerFrame = 0;
    std::vector<uint32_t> animation; // tileCount x framesPerTile entries
    // The image: a rectangle on a texture page, else a whole texture (-1 none).
    const CTexturePageEntry* entry = nullptr;
    int32_t texture = -1;

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
};

// Null when the index is out of range or its slot is empty.
CBackground* Background_Get(int32_t index);
bool Background_Exists(int32_t index);
// False when the background does not exist.
bool Background_Size(int32_t index, int32_t* width, int32_t* height);
// Stores a background in the slot, growing the table with empty slots.
void Background_Set(int32_t index, const CBackground& background);
void Background_FreeAll();
