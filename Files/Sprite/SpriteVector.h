// Vector sprites: pre-tessellated artwork read from an SPRT body or a ".zbs" file, a
// dictionary of shape and bitmap definitions and a timeline of frames whose display
// objects place them with transforms and colour transforms, some acting as clip layers.
// Coordinates are in twentieths of a pixel.
#pragma once

#include "Files/Graphics/Matrix.h"

#include <cstdint>
#include <vector>

enum : int32_t {
    VECTOR_DEFINITION_SHAPE = 1,
    VECTOR_DEFINITION_BITMAP = 2,
};

enum : int32_t {
    VECTOR_FILL_SOLID = 1,
    VECTOR_FILL_GRADIENT = 2,
    VECTOR_FILL_BITMAP = 3,
};

struct VectorGradientStop {
    int32_t ratio;
    uint32_t colour; // bytes red, green, blue, alpha from the low one
};

struct VectorFillStyle {
    int32_t type = 0; // 0: empty
    uint32_t colour = 0;
    // Gradients 0 linear, 1 radial; bitmaps 0 and 2 repeat, 1 and 3 clamp.
    int32_t kind = 0;
    int32_t pageEntry = -1; // gradients: a pre-rendered image in the sprite's frames
    Matrix44 matrix{};
    std::vector<VectorGradientStop> stops;
    int32_t texture = -1; // gradients: made at load
    int32_t bitmapId = 0;
    int32_t bitmapDefinition = -1; // the definition with that id read before, -1 for none
};

// Points are x, y pairs; triangles, edges and fringe edges hold point indices.
struct VectorMesh {
    int32_t fillStyle = -1, lineStyle = -1;
    std::vector<float> fillPoints;
    std::vector<uint16_t> fillTriangles;
    std::vector<float> linePoints;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};

struct VectorSubshape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lines; // colours
    std::vector<VectorMesh> meshes;
};

struct VectorDefinition {
    int32_t type = 0, id = 0;
    // shapes
    int32_t bounds[4] = {};
    std::vector<VectorSubshape> subshapes;
    // bitmaps
    int32_t format = 0, width = 0, height = 0;
    int32_t pageEntry = -1; // the image in the sprite's frames, -1 when its pixels came with it
    int32_t texture = -1;
    int32_t pixelWidth = 0, pixelHeight = 0;
    // Where its image, alpha and colour-table bytes lie while the data is being loaded.
    const uint8_t* image = nullptr;
    const uint8_t* alpha = nullptr;
    const uint8_t* table = nullptr;
    uint32_t imageLength = 0, alphaLength = 0, tableLength = 0;
};

// Colour transforms by channel red, green, blue, alpha: 256 in a multiplier is one.
struct VectorObject {
    int32_t presence = 0; // 0: nothing to draw
    int32_t definition = 0;
    int32_t depth = 0, clipDepth = 0;
    int32_t multiply[4] = {};
    int32_t offset[4] = {};
    int32_t fringeOffset[4] = {};
    float bounds[4] = {}; // left, right, top, bottom in pixels
    Matrix44 matrix{};
};

struct VectorFrame {
    float left = 0, right = 0, top = 0, bottom = 0;
    std::vector<VectorObject> objects;
};

struct SpriteVectorData {
    std::vector<VectorDefinition> definitions;
    float left = 0, right = 0, top = 0, bottom = 0;
    std::vector<VectorFrame> frames;
};

// The vector data format: the parsed data and its run-length masks (width x height bytes
// each, 1 solid), or false with the reason in `error` when a count, index, run or length
// does not fit the bytes.
struct VectorParse {
    SpriteVectorData data;
    const uint8_t* headerBlob = nullptr; // the JPEG tables of format 0 bitmaps
    uint32_t headerLength = 0;
    int32_t width = 0, height = 0;
    std::vector<std::vector<uint8_t>> masks;
    const char* error = nullptr;
};
bool Vector_Parse(const uint8_t* bytes, uint32_t size, VectorParse* out);
// The colour of a gradient at a ratio (clamped to 0..255).
uint32_t Vector_GradientColour(const std::vector<VectorGradientStop>& stops, int32_t ratio);
// Makes the textures of the gradients and of the bitmaps that carry their pixels, while
// the parsed bytes are still there.
void Vector_MakeTextures(VectorParse* parse);
// Frees every texture the data made.
void Vector_FreeTextures(SpriteVectorData* data);
