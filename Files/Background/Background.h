// Backgrounds and tile sets: the background record, the table the BGND reader fills and
// run-time operations grow, and the drawing operations that builtins and rooms call.
#pragma once

#include "Files/Graphics/Texture.h"

#include <cstdint>
#include <memory>

class CBitmap32;
class TBitmap;
class HTTP_REQ_CONTEXT;

class CBackground {
public:
    CBackground();
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    void Clear();
    // A BGND entry at a file offset, checked against the file; false (with the reason on
    // the debug console) for an entry that does not fit.
    bool LoadFromChunk(uint32_t entryOffset);
    void CreateTexture();
    void MakeOwnedPageEntry();
    void ReleaseTexture();
    void Assign(const CBackground& source);
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind, bool preload);
    void CreateFromTBitmap(TBitmap* image, bool removeBackground, bool smooth, bool preload, bool keepAlpha);
    bool LoadFromFile(const char* path, bool removeBackground, bool smooth, bool preload, bool keepAlpha);
    // False when no decoder takes the bytes (said on the debug console with the name).
    bool LoadFromData(const char* name, const uint8_t* data, uint32_t size, bool removeBackground, bool smooth,
                      bool preload, bool keepAlpha);
    // Gives a background drawn from a page its own pixels; false when it has them already
    // or they cannot be read.
    bool ExtractBitmap();
    void SetAlphaFromBackground(const CBackground& other);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // A texture handle: the page entry when there is one, else the texture id.
    intptr_t GetTexture() const;
    // The image index of a tile's animation frame on the tile set; the tile itself when
    // the table does not hold it.
    uint32_t TileFrame(int32_t tile, int32_t frame) const;

    // Angles in degrees.
    void DrawSimple(float x, float y);
    void DrawExt(float x, float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                     float angle, const uint32_t colours[4], float alpha);
    // Tiles cover the area exactly: the ones at its edges are cut to it.
    void DrawTiled(float x, float y, float xScale, float yScale, bool tileX, bool tileY, float areaLeft,
                   float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);

    int32_t width = 0, height = 0;
    bool transparent = false, smooth = false, preload = false;
    int32_t textureId = -1;
    CBitmap32* bitmap = nullptr;
    // Into the data file, or &ownedEntry.
    const CTexturePageEntry* pageEntry = nullptr;
    bool pageEntryOwned = false;
    CTexturePageEntry ownedEntry{};

    // As a tile set: each cell of the set is (tileWidth + 2 hborder) x (tileHeight + 2
    // vborder) with the tile at (hborder, vborder); image index i lies at column
    // i % columns, row i / columns.
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t hborder = 0, vborder = 0;
    int32_t columns = 0;
    int32_t framesPerTile = 0;
    int32_t tileCount = 0;
    int64_t microsecondsPerFrame = 0;
    // tileCount x framesPerTile little-endian words in the data file (null for none):
    // word tile x framesPerTile + frame is the image index of that frame of the tile.
    const uint8_t* tileTable = nullptr;
};

// ---- the table ----

void Background_Init();
bool Background_Load(const uint8_t* body, uint32_t length);
void Background_InitTextures();
void Background_Shutdown();
// Null when the index is out of range or its slot is empty.
CBackground* Background_Get(int32_t index);
bool Background_Exists(int32_t index);
int32_t Background_Find(const char* name);
const char* Background_GetName(int32_t index);
int32_t Background_Count();
// Stores a background in the slot, growing the table with empty slots (tests and
// tools); the slot keeps its name, or gets the name of a new background.
void Background_Set(int32_t index, std::unique_ptr<CBackground> background);
// The tile set's animation: false when it does not exist.
bool Background_TileSetTiming(int32_t index, int64_t* microsecondsPerFrame, int32_t* frameCount);

// ---- run-time table operations ----

int32_t Background_AddEmpty();
int32_t Background_AddFromFile(const char* name, bool removeBackground, bool smooth, bool preload);
bool Background_ReplaceFromFile(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload);
bool Background_Assign(int32_t destination, int32_t source);
int32_t Background_Duplicate(int32_t index);
bool Background_Delete(int32_t index);

// The completion and clean-up of a URL download.
int32_t Background_OnHttpLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
void Background_OnHttpFree(HTTP_REQ_CONTEXT* request);

