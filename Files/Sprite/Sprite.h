// Sprites: the sprite record (frames on texture pages or bitmaps of its own, origin, box,
// collision masks), the sprite table with its name map, the SPRT chunk, the precise
// collision tests, drawing, and the sprites that scripts make and change at run time.
#pragma once

#include "Files/Graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap32;
class CInstance;
class CSkeletonSprite;
struct SpriteVectorData;
class TBitmap;
class HTTP_REQ_CONTEXT;

enum : int32_t {
    SPRITE_BITMAP = 0,
    SPRITE_VECTOR = 1,
    SPRITE_SKELETAL = 2,
};
constexpr int32_t SPRITE_SKELETAL_FRAMES = 2147483647;

enum : int32_t {
    SPRITE_BBOX_AUTOMATIC = 0,
    SPRITE_BBOX_FULL = 1,
    SPRITE_BBOX_MANUAL = 2,
};

// sprite_collision_mask kinds.
enum : int32_t {
    SPRITE_MASK_PRECISE = 0,
    SPRITE_MASK_RECTANGLE = 1,
    SPRITE_MASK_ELLIPSE = 2,
    SPRITE_MASK_DIAMOND = 3,
};

struct SpriteBox {
    int32_t left, top, right, bottom;
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    void Clear();
    // An SPRT entry at a file offset, checked against the file; false (with the reason on
    // the debug console) for an entry that does not fit.
    bool LoadFromChunk(uint32_t entryOffset);
    void ComputeBoundingBox();
    void ComputeBoundingRadius();
    void SetBBoxMode(int32_t mode);
    void SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The frame's page entry (null for none); frames wrap, -1 outside any frame.
    const CTexturePageEntry* GetEntry(int32_t frame) const;
    // The frame's texture id for sprites without entries, else -1.
    int32_t GetTextureId(int32_t frame) const;
    // {0,0,0,0} for a frame out of range.
    SpriteBox GetFrameBounds(int32_t frame) const;
    // A new image of the frame's bitmap, or null.
    TBitmap* GetBitmap(int32_t frame) const;
    void CreateTextures();
    void MakeOwnedFrames();
    void FreeTextures();
    // Frames that point into the loaded data file (shared, never freed here).
    bool HasFileFrames() const { return m_fileFrames; }
    bool HoldsBitmaps() const { return !m_bitmaps.empty(); }
    int32_t WrapFrame(int32_t frame) const;

    // ---- masks and precise collision ----
    void EnsureMasks();
    void FreeMasks();
    void BuildDefaultMasks();
    void SetCollisionMask(bool separate, int32_t bboxMode, const SpriteBox& box, int32_t kind, uint32_t tolerance);
    void SetPrecise(bool precise);
    bool CollisionMaskSprite(int32_t frame, const int32_t box[4], int32_t x, int32_t y, float xScale, float yScale,
                             float angle, CSprite* other, int32_t otherFrame, const int32_t otherBox[4],
                             int32_t otherX, int32_t otherY, float otherXScale, float otherYScale, float otherAngle);
    // The single-sprite tests take the position as reals: it is compared with the frame
    // before any rounding.
    bool CollisionMaskPoint(int32_t frame, float x, float y, float xScale, float yScale, float angle, int32_t px,
                            int32_t py);
    bool CollisionMaskRectangle(int32_t frame, const int32_t box[4], float x, float y, float xScale, float yScale,
                                float angle, const int32_t rect[4]);
    bool CollisionMaskEllipse(int32_t frame, const int32_t box[4], float x, float y, float xScale, float yScale,
                              float angle, const int32_t rect[4]);
    bool CollisionMaskLine(int32_t frame, const int32_t box[4], float x, float y, float xScale, float yScale,
                           float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The mask of a frame (null while none is built).
    const uint8_t* MaskOf(int32_t frame) const;

    // ---- drawing ----
    void DrawExt(float subImage, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                 float alpha);
    void DrawInstance(CInstance* instance);
    void DrawSimple(int32_t frame, float x, float y);
    void DrawInstancePlain(CInstance* instance);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y, float xScale,
                     float yScale, float rotation, const uint32_t colours[4], float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xScale,
                  float yScale, uint32_t colour, float alpha);
    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);
    void DrawPos(int32_t frame, const float corners[8], uint32_t colour, float alpha);

    // ---- made and changed at run time ----
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                      int32_t xOrigin, int32_t yOrigin, bool alphaAsIs);
    bool LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool precise, bool transparent,
                      bool smooth, int32_t xOrigin, int32_t yOrigin, bool alphaAsIs, bool pngNeedsSignature);
    bool LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                        bool transparent, bool smooth, int32_t xOrigin, int32_t yOrigin, bool alphaAsIs);
    void CopyFrom(const CSprite& source);
    bool ExtractBitmaps();
    void CreateFromBitmap(TBitmap* image, bool precise, bool transparent, bool smooth, bool preload,
                          int32_t xOrigin, int32_t yOrigin, bool alphaAsIs);
    void AddFrameFromBitmap(TBitmap* image, bool transparent, bool smooth, bool alphaAsIs);
    void Merge(const CSprite& source);
    void SetAlphaFromSprite(const CSprite& source);

    // ---- vector sprites (SpriteVector*.cpp) ----
    // The vector data of an SPRT body or a ".zbs" file; false (with the reason on the
    // debug console) when it is damaged.
    bool LoadVectorData(const uint8_t* data, uint32_t size, int32_t xOrigin, int32_t yOrigin);
    bool LoadVectorFromFile(const char* path, int32_t xOrigin, int32_t yOrigin);
    void FreeVectorData();
    void DrawVectorFrame(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                         float angle, uint32_t colour, float alpha);
    void DrawVectorTiled(int32_t frame, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                         float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha);
    // Shape -1 begins a list of shapes and -2 ends it.
    void DrawShape(int32_t shape, int32_t depth, int32_t clipDepth, float x, float y, float xScale, float yScale,
                   float angle, uint32_t fillColour, uint32_t lineColour, float alpha);
    bool CollisionShape(int32_t shape, float x, float y, float angle, float xScale, float yScale, float px, float py);

    // ---- skeletal sprites ----
    // The slots under the point of the instance's posed skeleton into a list; false when
    // there is no instance, skeleton or list.
    bool FindSkeletonSlots(CInstance* instance, float px, float py, int32_t list);

    std::unique_ptr<CSkeletonSprite> m_skeleton;
    std::unique_ptr<SpriteVectorData> m_vector;
    bool m_vectorFromFile = false;

    std::vector<std::vector<uint8_t>> m_masks; // width x height bytes each, 1 solid
    bool m_masksBuilt = false;
    std::vector<CBitmap32*> m_bitmaps;
    std::vector<int32_t> m_textures;
    std::vector<const CTexturePageEntry*> m_frames;
    std::vector<CTexturePageEntry> m_ownedEntries;
    const uint8_t* m_storedMasks = nullptr;
    int32_t m_storedMaskCount = 0;
    const char* m_name = nullptr;
    int32_t m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int32_t m_frameCount = 0;
    int32_t m_width = 1, m_height = 1;
    int32_t m_xOrigin = 0, m_yOrigin = 0;
    int32_t m_radius = 0;
    int32_t m_index = 0;
    float m_playbackSpeed = 30.0f;
    int32_t m_playbackSpeedType = 0;
    int32_t m_kind = SPRITE_BITMAP;
    bool m_precise = true;
    bool m_rotatedBox = false;
    bool m_transparent = true;
    bool m_smooth = false;
    bool m_preload = true;
    bool m_framesOwned = false;
    bool m_fileFrames = false;

private:
    void FreeFrames();
    void FreeBitmaps();
    void FinishBitmaps();
    // False, with the sprite unchanged, for more frames than the image has columns.
    bool LoadStrip(const uint8_t* pixels, int32_t width, int32_t height, bool transparent, bool smooth,
                   int32_t frames, bool alphaAsIs);
    CBitmap32* Convert(TBitmap* image, bool transparent, bool smooth, bool alphaAsIs) const;
    bool Culled(float x, float y, float half) const;
};

// ---- the table ----

void Sprite_Init();
bool Sprite_Load(const uint8_t* body, uint32_t length);
void Sprite_InitTextures();
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
int32_t Sprite_Count();
int32_t Sprite_CountLoaded();
int32_t Sprite_Find(const char* name);
const char* Sprite_GetName(int32_t index);
void Sprite_FreeAll();

// ---- run-time table operations ----

int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_AddEmpty();
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t index);

// The completion and clean-up of a URL download (`HTTP_StartGet`, request kind 5).
int32_t Sprite_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
void Sprite_OnImageRequestFree(HTTP_REQ_CONTEXT* request);

// Every instance of the current room (active and deactivated) shown with the sprite gets
// its box recomputed.
void Instance_MarkSpriteChanged(int32_t sprite);
