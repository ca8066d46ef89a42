// The sprite record: clearing, the SPRT entry, the bounding radius and box, frames,
// textures and the owned page entries that cover them.
#include "Files/Sprite/Sprite.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TextureFromBitmap.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/SpriteVector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Fills a sprite record from its SPRT entry and derives its radius, box, textures and page
// entries. Clear gives the empty state; construction, destruction and LoadFromChunk all begin with
// it. Frames are either pointers to page entries inside the loaded file, marked by m_fileFrames,
// or entries the sprite owns, built from m_bitmaps. For the owned kind CreateTextures must run
// before MakeOwnedFrames, which copies the texture ids into the entries. The loader tests ranges
// before it reads and reports damage with the offset.
bool Refuse(const char* what, uint32_t offset)
{
    DebugConsole->Output("SPRT chunk is damaged: %s at offset %u\n", what, offset);
    return false;
}

// Does no range test of its own; the caller must have checked that four bytes at the offset lie in
// the file.
uint32_t Word(uint32_t offset) { return GameFile_U32(GameFile_Base + offset); }

// The packed masks' size, or false when it cannot be stored.
bool PackedMaskBytes(int32_t count, int32_t width, int32_t height, uint64_t* bytes)
{
    // Negative values must go before the casts, which would turn -1 into a huge unsigned number.
    // Each mask row starts on a whole byte: a width of 10 takes 2 bytes, so 3 masks of 10 by 20
    // take 120 bytes.
    if (count < 0 || width < 0 || height < 0) return false;
    *bytes = uint64_t(count) * uint64_t(height) * ((uint64_t(width) + 7) / 8);
    return true;
}

} // namespace

CSprite::CSprite() { Clear(); }

// The bitmaps are raw pointers and the textures are ids, neither of which frees itself, so Clear
// has to run here.
CSprite::~CSprite() { Clear(); }

void CSprite::FreeFrames()
{
    // The pointers go before the owned entries they may point to. Entries in the loaded file are
    // only forgotten, not freed.
    m_frames.clear();
    m_ownedEntries.clear();
    m_framesOwned = false;
    m_fileFrames = false;
}

void CSprite::FreeBitmaps()
{
    for (CBitmap32* bitmap : m_bitmaps) delete bitmap;
    m_bitmaps.clear();
}

void CSprite::Clear()
{
    FreeVectorData();
    m_vectorFromFile = false;
    m_skeleton.reset();
    FreeFrames();
    FreeBitmaps();
    FreeTextures();
    // FreeTextures only sets the ids to -1 and keeps the list's length, so the list is emptied
    // separately.
    m_textures.clear();
    m_frameCount = 0;
    m_left = m_top = m_right = m_bottom = 0;
    m_width = m_height = 1;
    m_transparent = true;
    m_smooth = false;
    m_preload = true;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_precise = true;
    m_xOrigin = m_yOrigin = 0;
    FreeMasks();
    // These masks lie in the loaded file, so dropping the pointer is enough.
    m_storedMasks = nullptr;
    m_storedMaskCount = 0;
    m_name = nullptr;
    m_index = 0;
    m_kind = SPRITE_BITMAP;
}

bool CSprite::LoadFromChunk(uint32_t at)
{
    Clear();
    // One test covers the fifteen words of the fixed part, offsets 0 to 56, so the reads below
    // need none.
    if (!GameFile_HasRange(at, 60)) return Refuse("entry outside the file", at);
    m_width = int32_t(Word(at + 4));
    m_height = int32_t(Word(at + 8));
    if (m_width < 0 || m_height < 0) return Refuse("negative size", at);
    // The file's order is left, right, bottom, top, unlike the left, top, right, bottom order of
    // SetBoundingBox.
    m_left = int32_t(Word(at + 12));
    m_right = int32_t(Word(at + 16));
    m_bottom = int32_t(Word(at + 20));
    m_top = int32_t(Word(at + 24));
    m_transparent = Word(at + 28) != 0;
    m_smooth = Word(at + 32) != 0;
    m_preload = Word(at + 36) != 0;
    m_bboxMode = int32_t(Word(at + 40));
    // 1 means precise and 2 a rotated box; any other value leaves both flags off.
    const uint32_t collision = Word(at + 44);
    m_precise = collision == 1;
    m_rotatedBox = collision == 2;
    m_xOrigin = int32_t(Word(at + 48));
    m_yOrigin = int32_t(Word(at + 52));
    m_frameCount = int32_t(Word(at + 56));

    uint32_t body = at + 60;
    // A frame count of -1 marks the extended entry, which carries the sprite kind and, in version
    // 2, the playback speed. Its body then starts at offset 76, or at 68 without the speed words;
    // a plain entry's body starts at 60.
    if (m_frameCount == -1) {
        const uint32_t fixed = g_Version2 ? 16 : 8;
        if (!GameFile_HasRange(at + 60, fixed)) return Refuse("extended entry outside the file", at);
        m_kind = int32_t(Word(at + 64));
        if (g_Version2) {
            const uint32_t speed = Word(at + 68);
            // The word holds the bits of a float, so they are copied rather than converted as a
            // number.
            std::memcpy(&m_playbackSpeed, &speed, 4);
            m_playbackSpeedType = int32_t(Word(at + 72));
        }
        body = at + 60 + fixed;
        m_frameCount = 0;
    } else if (m_frameCount < 0) {
        return Refuse("negative frame count", at);
    }
    // Cannot wrap below zero: both paths have already checked the range that ends at body.
    const uint32_t available = GameFile_Size - body;

    if (m_kind == SPRITE_VECTOR) {
        if (!GameFile_HasRange(body, 4)) return Refuse("vector body outside the file", at);
        uint32_t pos = body + 4;
        if (Word(body) >= 8) {
            if (!GameFile_HasRange(pos, 4)) return Refuse("vector frames outside the file", at);
            const uint32_t count = Word(pos);
            pos += 4;
            // Dividing the bytes left avoids the overflow that multiplying a damaged count by 4
            // could cause.
            if (count > (GameFile_Size - pos) / 4) return Refuse("vector frame count too large", at);
            for (uint32_t i = 0; i < count; i++) {
                const uint32_t entry = Word(pos + 4 * i);
                if (entry && !GameFile_HasRange(entry, sizeof(CTexturePageEntry)))
                    return Refuse("page entry outside the file", entry);
                // An offset of 0 becomes a null entry instead of being skipped, so later frames
                // keep their numbers.
                m_frames.push_back(entry ? reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + entry) : nullptr);
            }
            pos += 4 * count;
            m_fileFrames = true;
        }
        m_vectorFromFile = true;
        return LoadVectorData(GameFile_Base + pos, GameFile_Size - pos, m_xOrigin, m_yOrigin) ||
               Refuse("vector data damaged", at);
    }
    if (m_kind == SPRITE_SKELETAL) {
        if (!GameFile_HasRange(body, 12)) return Refuse("skeleton body outside the file", at);
        const uint32_t version = Word(body), json = Word(body + 4), atlas = Word(body + 8);
        // Summed in 64 bits, since the 32-bit lengths from the file could wrap to a small total
        // and pass the test below.
        uint64_t size = 0;
        if (version <= 1) {
            if (!GameFile_HasRange(body, 24)) return Refuse("skeleton body outside the file", at);
            size = 24 + uint64_t(json) + atlas + Word(body + 12);
        } else if (version == 2) {
            if (!GameFile_HasRange(body, 16)) return Refuse("skeleton body outside the file", at);
            const uint32_t textures = Word(body + 12);
            uint64_t pos = uint64_t(body) + 16 + json + atlas;
            for (uint32_t i = 0; i < textures; i++) {
                if (pos + 12 > GameFile_Size) return Refuse("skeleton texture outside the file", at);
                // Steps over a 12-byte header and the data whose length is its third word: a
                // length of 1000 moves on by 1012. The range test above covers the header; the
                // data is covered by the next turn or by the total.
                pos += 12 + uint64_t(Word(uint32_t(pos) + 8));
            }
            size = pos - body;
        }
        // An unknown version leaves the size at 0 and passes here; it is reported below with its
        // number.
        if (size > available) return Refuse("skeleton data outside the file", at);
        m_frameCount = SPRITE_SKELETAL_FRAMES;
        char unknown[64] = "";
        if (version <= 1)
            m_skeleton = CSkeletonSprite::LoadFromChunkV1(json, atlas, Word(body + 12), Word(body + 16),
                                                          Word(body + 20), GameFile_Base + body + 24);
        else if (version == 2)
            m_skeleton = CSkeletonSprite::LoadFromChunkV2(json, atlas, Word(body + 12), GameFile_Base + body + 16);
        else
            std::snprintf(unknown, sizeof unknown, "skeleton data version %u is not known", version);
        // An incomplete skeleton is reported but the load still succeeds, so code that uses
        // m_skeleton must allow for null.
        if (!m_skeleton || !m_skeleton->IsComplete())
            Skeleton_ReportIncomplete(GameFile_TextAt(Word(at)), *unknown ? unknown : Host::Skeleton_Kit()->Error());
        return true;
    }
    if (m_kind != SPRITE_BITMAP) return Refuse("unknown sprite kind", at);

    uint32_t pos = body;
    // In version 2 a count of 0 at this point means the real count is the first word of the body.
    if (g_Version2 && m_frameCount == 0) {
        if (!GameFile_HasRange(pos, 4)) return Refuse("frame count outside the file", at);
        m_frameCount = int32_t(Word(pos));
        pos += 4;
        if (m_frameCount < 0) return Refuse("negative frame count", at);
    }
    // The extra 4 bytes are the mask count that follows the list. The min keeps the subtraction
    // from wrapping if pos lies beyond the end.
    if (uint64_t(m_frameCount) * 4 + 4 > GameFile_Size - std::min(pos, GameFile_Size))
        return Refuse("frame list outside the file", at);
    m_frames.resize(size_t(m_frameCount));
    for (int32_t i = 0; i < m_frameCount; i++, pos += 4) {
        const uint32_t entry = Word(pos);
        if (entry && !GameFile_HasRange(entry, sizeof(CTexturePageEntry)))
            return Refuse("page entry outside the file", entry);
        m_frames[size_t(i)] = entry ? reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + entry) : nullptr;
    }
    m_fileFrames = true;
    const int32_t masks = int32_t(Word(pos));
    pos += 4;
    uint64_t bytes = 0;
    if (!PackedMaskBytes(masks, m_width, m_height, &bytes)) return Refuse("negative mask count", at);
    if (bytes > GameFile_Size - pos) return Refuse("masks outside the file", at);
    m_storedMaskCount = masks;
    // The masks are not copied, so the pointer holds only while the loaded file stays in memory.
    if (masks > 0) m_storedMasks = GameFile_Base + pos;
    ComputeBoundingRadius();
    return true;
}

void CSprite::ComputeBoundingRadius()
{
    // The radius is the distance from the origin to the farthest corner. A 30 by 40 sprite has
    // radius 50 with its origin at 0, 0 and 25 with it at 15, 20.
    const int32_t corners[4][2] = {{0, 0}, {m_width, 0}, {0, m_height}, {m_width, m_height}};
    int32_t radius = 0;
    for (const auto& c : corners) {
        // Squares of 32-bit differences can pass the 64-bit range; doubles hold them.
        const double dx = double(c[0]) - m_xOrigin, dy = double(c[1]) - m_yOrigin;
        const float d = std::sqrt(float(dx * dx) + float(dy * dy));
        // Rounded up so the circle still reaches the corner. The limit is the largest float below
        // 2^31, which keeps the conversion within int32_t.
        radius = std::max(radius, int32_t(std::min(std::ceil(d), 2147483520.0f)));
    }
    m_radius = radius;
}

void CSprite::ComputeBoundingBox()
{
    // Done before the manual mode returns, because the radius depends on size and origin and not
    // on the box mode.
    ComputeBoundingRadius();
    if (m_bboxMode == SPRITE_BBOX_MANUAL) return;
    // The edges are inclusive: a width of 32 gives a right edge of 31.
    if (!m_transparent || m_bboxMode == SPRITE_BBOX_FULL) {
        m_left = m_top = 0;
        m_right = m_width - 1;
        m_bottom = m_height - 1;
    }
    if (m_frameCount == 0) m_left = m_top = m_right = m_bottom = 0;
    if (m_kind == SPRITE_VECTOR) {
        if (m_vector) {
            m_left = Real_TruncInt32(m_vector->left);
            m_top = Real_TruncInt32(m_vector->top);
            m_right = Real_TruncInt32(m_vector->right);
            m_bottom = Real_TruncInt32(m_vector->bottom);
        }
        return;
    }
    if (m_bboxMode != SPRITE_BBOX_AUTOMATIC || m_kind == SPRITE_SKELETAL) return;
    // A sprite whose frames come from the file may have no bitmaps yet. If none can be extracted,
    // the box keeps its present values.
    if (m_bitmaps.empty()) ExtractBitmaps();
    if (m_bitmaps.empty()) return;
    // Starts inside out so that the first frame's bounds replace it; the result encloses the
    // opaque pixels of all frames. Frames spanning 4 to 10 and 2 to 8 give left 2 and right 10.
    m_left = m_width - 1;
    m_right = 0;
    m_top = m_height - 1;
    m_bottom = 0;
    for (int32_t i = 0; i < m_frameCount && size_t(i) < m_bitmaps.size(); i++) {
        const BitmapBounds b = m_bitmaps[size_t(i)]->GetOpaqueBounds();
        m_left = std::min(m_left, b.left);
        m_top = std::min(m_top, b.top);
        m_right = std::max(m_right, b.right);
        m_bottom = std::max(m_bottom, b.bottom);
    }
}

void CSprite::SetBBoxMode(int32_t mode)
{
    if (mode < 0 || mode > 2 || mode == m_bboxMode) return;
    m_bboxMode = mode;
    // For manual mode this renews only the radius, so the previous box stays until SetBoundingBox
    // changes it.
    ComputeBoundingBox();
}

void CSprite::SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_bboxMode != SPRITE_BBOX_MANUAL) return;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

int32_t CSprite::WrapFrame(int32_t frame) const
{
    if (m_frameCount <= 0) return -1;
    int32_t index = frame % m_frameCount;
    // The remainder keeps the sign of the frame, so negatives are moved up: with 4 frames, 5 gives
    // 1 and -1 gives 3.
    return index < 0 ? index + m_frameCount : index;
}

const CTexturePageEntry* CSprite::GetEntry(int32_t frame) const
{
    if (m_kind != SPRITE_BITMAP) return nullptr;
    const int32_t index = WrapFrame(frame);
    // Null can mean no frames, a list shorter than the count, or an entry the file left out, so
    // callers must test it.
    return index >= 0 && size_t(index) < m_frames.size() ? m_frames[size_t(index)] : nullptr;
}

int32_t CSprite::GetTextureId(int32_t frame) const
{
    // Loose textures answer only while there are no page entries; once m_frames is filled, the id
    // is found through GetEntry.
    if (m_kind != SPRITE_BITMAP || !m_frames.empty()) return -1;
    const int32_t index = WrapFrame(frame);
    return index >= 0 && size_t(index) < m_textures.size() ? m_textures[size_t(index)] : -1;
}

SpriteBox CSprite::GetFrameBounds(int32_t frame) const
{
    // Unlike GetEntry, this does not wrap: a frame outside the count gives an empty box.
    if (frame < 0 || frame >= m_frameCount) return {0, 0, 0, 0};
    if (m_kind == SPRITE_VECTOR) {
        if (!m_vector || size_t(frame) >= m_vector->frames.size()) return {0, 0, 0, 0};
        const VectorFrame& f = m_vector->frames[size_t(frame)];
        return {Real_TruncInt32(f.left), Real_TruncInt32(f.top), Real_TruncInt32(f.right), Real_TruncInt32(f.bottom)};
    }
    // A page entry is preferred, since it gives the bounds without scanning pixels; the bitmap is
    // searched only when there is none.
    if (size_t(frame) < m_frames.size() && m_frames[size_t(frame)]) {
        const CTexturePageEntry* e = m_frames[size_t(frame)];
        return {e->xOffset, e->yOffset, e->xOffset + e->width, e->yOffset + e->height};
    }
    if (size_t(frame) < m_bitmaps.size()) {
        const BitmapBounds b = m_bitmaps[size_t(frame)]->GetOpaqueBounds();
        return {b.left, b.top, b.right, b.bottom};
    }
    return {0, 0, 0, 0};
}

TBitmap* CSprite::GetBitmap(int32_t frame) const
{
    if (m_kind != SPRITE_BITMAP || frame < 0 || frame >= m_frameCount || size_t(frame) >= m_bitmaps.size())
        return nullptr;
    // Gives a new bitmap that the caller must free.
    return m_bitmaps[size_t(frame)]->ToTBitmap();
}

void CSprite::FreeTextures()
{
    for (int32_t& id : m_textures) {
        if (id >= 0) Texture_Free(id);
        // Marks the id as freed, so a second call does not free the same texture again.
        id = -1;
    }
}

void CSprite::CreateTextures()
{
    FreeTextures();
    m_textures.clear();
    // Frames from the file draw from the file's texture pages and need no textures of their own.
    if (m_fileFrames || m_kind != SPRITE_BITMAP) return;
    for (const CBitmap32* bitmap : m_bitmaps) {
        const int32_t id = Texture_CreateFromBitmap32(bitmap);
        if (id >= 0 && m_preload) Texture_Preload(id);
        // A failed texture is stored too, as a negative id, so that the list's positions still
        // match the frames.
        m_textures.push_back(id);
    }
}

void CSprite::MakeOwnedFrames()
{
    if (m_fileFrames || m_kind != SPRITE_BITMAP) return;
    m_frames.clear();
    // Sized in full before any address is taken. Growing the vector later would move the entries
    // and leave the pointers in m_frames dangling.
    m_ownedEntries.assign(m_bitmaps.size(), CTexturePageEntry{});
    for (size_t i = 0; i < m_bitmaps.size(); i++) {
        const int16_t w = int16_t(m_bitmaps[i]->GetWidth()), h = int16_t(m_bitmaps[i]->GetHeight());
        const int16_t texture = int16_t(i < m_textures.size() ? m_textures[i] : -1);
        // The entry covers the whole bitmap from 0, 0 with no offset. The texture is -1 when
        // CreateTextures has made none for this frame.
        m_ownedEntries[i] = CTexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, texture};
    }
    for (const CTexturePageEntry& e : m_ownedEntries) m_frames.push_back(&e);
    m_framesOwned = true;
}
