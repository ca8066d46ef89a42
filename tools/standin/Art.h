// The stand-in's pictures: its sprites as the table of choices (sprites.table) gives them,
// the wall tile sets and font 0, drawn as plain generated shapes on texture pages.
#pragma once

#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One row of sprites.table.
struct SpriteChoice {
    int32_t index = 0;
    std::string family; // gives the colour and the shape
    std::string style;  // empty, or sheet, digits, dither, curtain, fill, frame, stunned, dead
    int32_t width = 1, height = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t frames = 1;
    bool precise = false;
    // The drawn shape's rectangle within the frame, inclusive; the mask follows it.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string name, why;
    int line = 0;
};

// Reads sprites.table; false with one line per fault in `errors`.
bool ReadSpriteTable(const std::string& text, std::vector<SpriteChoice>* out, std::string* errors);

// The colour of a family (0xRRGGBB), or -1 for a family the stand-in does not know.
int32_t FamilyColour(const std::string& family);
// The one-pixel outline drawn around every shape: the family's colour darkened.
uint32_t OutlineColour(uint32_t colour);
// The rock of a wall tile: the family's colour darkened.
uint32_t WallRockColour(uint32_t colour);

// Adds the texture pages, every sprite slot up to kLastSprite (those the table lacks one
// clear pixel), the tile sets and font 0.
void AddArt(const std::vector<SpriteChoice>& sprites, datafile::DataFile* df);

// Sprite slots 0 to kLastSprite: the highest index the game draws or shows is 734.
constexpr int32_t kLastSprite = 734;

// The tile sets: the wall sets by area and set 738, 16 x 16 tiles in 16 columns; tile k
// below 26 is frame k of the area's wall sheet, the rest its buried inside.
struct TileSetChoice {
    int32_t index;
    const char* family;
};
constexpr TileSetChoice kTileSets[] = {{51, "cavern"}, {55, "abyss"},   {70, "limbo"}, {72, "aquifer"},
                                       {74, "catacombs"}, {76, "surface"}, {738, "walls"}};
constexpr int32_t kLastTileSet = 738;
constexpr bool IsTileSet(int32_t index)
{
    for (const TileSetChoice& choice : kTileSets)
        if (choice.index == index) return true;
    return false;
}
constexpr int32_t kTileColumns = 16, kTileRows = 4;
// The wall sheet's frames: 0-15 by the neighbour mask, then boxes, light corners and the
// thin platform.
constexpr int32_t kWallSheetFrames = 26;

} // namespace standin
