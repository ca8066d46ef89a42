// A sprite's skeleton: the SPRT body's scrambled texts and embedded pages, ".json" and
// ".atlas" files, the page textures the kit asks for, and drawing a posed skeleton
// through the vertex builder (blend modes, tint uniform, clipping).
#include "Files/Animation/Skeleton.h"

#include "Files/Base/Helpers.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Object/Instance.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The scrambling key and its step; tools/datafile scrambles with the same two.
constexpr uint8_t kScrambleKey = 0x6B;
// The product is worked out as int and cut back to eight bits, so the keys wrap modulo 256. From
// 0x6B (107), 107 * 17 + 45 = 1864, which keeps 0x48, and the one after that is 0xF5.
uint8_t NextKey(uint8_t key) { return uint8_t(key * 17 + 0x2D); }

// Embedded page images waiting for the atlas that is being read, and the next to hand out.
struct PendingPage {
    uint32_t width, height, length;
    // Borrowed from the body given to LoadFromChunkV1 or LoadFromChunkV2 and never freed here, so
    // that body has to stay alive at least until Build has created the atlas.
    const uint8_t* bytes;
};
// Whether this is empty decides where CreateTexture looks: entries mean embedded pages, none means
// files. Every loader therefore sets it up before it creates an atlas.
std::vector<PendingPage> g_pendingPages;
size_t g_pendingRead = 0;
// Page textures are freed only with the sprite's own atlas.
bool g_destroyingSprite = false;

class PageLoader final : public Host::ISkeletonPageLoader {
public:
    // A page that cannot be loaded or decoded is left exactly as the kit passed it in, and the
    // atlas goes on without an error from here.
    void CreateTexture(Host::SkeletonAtlasPage* page, const char* path) override
    {
        if (!g_pendingPages.empty()) {
            // Embedded pages are matched to atlas pages by the order of the requests alone. The
            // path is ignored, so the records must be stored in the order in which the atlas names
            // its pages.
            const PendingPage& p = g_pendingPages[g_pendingRead];
            page->width = int32_t(p.width);
            page->height = int32_t(p.height);
            // The size is passed as 0 by 0 along with the stored byte count, unlike the file
            // branch below. The page takes its dimensions from the record instead.
            page->texture = Texture_CreateFromPixels(0, 0, p.bytes, p.length);
            // The cursor stops on the last record, so it never leaves the vector. With two
            // records, a third request is given record 1 again.
            if (g_pendingRead + 1 < g_pendingPages.size()) g_pendingRead++;
            return;
        }
        std::string data;
        // A file in the save area wins over one of the same name in the bundle.
        if (!File_LoadFromSaveArea(path, data) && !File_LoadFromBundle(path, data)) return;
        int32_t width = 0, height = 0;
        uint8_t* pixels = Image_DecodePng(data.data(), uint32_t(data.size()), &width, &height, false);
        if (!pixels) return;
        page->width = width;
        page->height = height;
        // Four bytes per pixel: a 256 by 128 page passes 131072 bytes.
        page->texture = Texture_CreateFromPixels(width, height, pixels, uint32_t(width) * uint32_t(height) * 4);
        Image_FreePngDecoder();
    }
    void DisposeTexture(Host::SkeletonAtlasPage* page) override
    {
        // Outside ~CSkeletonSprite the handle is dropped but the texture itself is kept. Writing
        // -1 afterwards means a second call for the same page frees nothing.
        if (g_destroyingSprite && page->texture >= 0) Texture_Free(page->texture);
        page->texture = -1;
    }
};
PageLoader g_pageLoader;

// Unscrambled copies of the body's texts, then the atlas, the reader and the data.
std::unique_ptr<CSkeletonSprite> Build(const uint8_t* texts, uint32_t jsonLength, uint32_t atlasLength)
{
    // The caller gets a sprite object even when a step fails: each step runs only if the one
    // before it gave a result, and the later members stay empty. Code that uses the sprite has to
    // test the member it needs.
    auto sprite = std::make_unique<CSkeletonSprite>();
    std::string json(reinterpret_cast<const char*>(texts), jsonLength);
    std::string atlas(reinterpret_cast<const char*>(texts) + jsonLength, atlasLength);
    // The body is const and unscrambling works in place, hence the copies. The key starts afresh
    // for each text, so one call over both texts joined together would garble the atlas.
    Skeleton_Unscramble(reinterpret_cast<uint8_t*>(json.data()), json.size());
    Skeleton_Unscramble(reinterpret_cast<uint8_t*>(atlas.data()), atlas.size());
    Host::ISkeletonKit* kit = Host::Skeleton_Kit();
    // The kit asks g_pageLoader for the page textures while it builds the atlas, so g_pendingPages
    // and g_pendingRead must be set before this call.
    sprite->m_atlas = kit->CreateAtlas(atlas.data(), atlas.size(), "", &g_pageLoader);
    // The reader is handed a bare pointer to the atlas, which the sprite goes on owning. The atlas
    // must therefore outlive the reader, and the destructor keeps to that order.
    if (sprite->m_atlas) sprite->m_json = kit->CreateJson(sprite->m_atlas.get());
    if (sprite->m_json) sprite->m_data = sprite->m_json->ReadSkeletonData(json.data(), json.size());
    return sprite;
}

// Reads the lowest byte first, one byte at a time, so p needs no alignment and the host's byte
// order does not matter. Bytes 10 02 00 00 (hex) give 0x210, or 528.
uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool NoName(const char* name) { return !name || !*name; }

// Each channel of the product, times 255, into a vertex colour.
uint32_t PackColour(float r, float g, float b, float a)
{
    // Clamping comes first so that a product above 1 cannot spill into the next channel. The
    // conversion then truncates: 0.5 becomes 127, not 128.
    auto channel = [](float v) { return uint32_t(int32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Red sits in the lowest byte and alpha in the highest, so (1, 0.5, 0, 1) packs to 0xFF007FFF.
    return channel(r) | channel(g) << 8 | channel(b) << 16 | channel(a) << 24;
}

// The blend factors of a slot's blend mode.
void SetBlend(Host::SkeletonBlendMode mode)
{
    enum : uint32_t { kOne = 2, kInvSrcColour = 4, kSrcAlpha = 5, kInvSrcAlpha = 6, kDestColour = 9 };
    // These are the factors for normal blending, and each other mode replaces only what differs.
    // Additive keeps the source alpha factor, multiply keeps the inverse source alpha destination,
    // and screen replaces both.
    uint32_t source = kSrcAlpha, destination = kInvSrcAlpha;
    if (mode == Host::SKELETON_BLEND_ADDITIVE) destination = kOne;
    else if (mode == Host::SKELETON_BLEND_MULTIPLY) source = kDestColour;
    else if (mode == Host::SKELETON_BLEND_SCREEN) source = kOne, destination = kInvSrcColour;
    // Alpha is blended with the same pair as colour. These four states are the ones DrawPosed
    // saves and puts back, so a fifth one set here would have to be added there too.
    g_GPUState.SetRenderState(RS_SRCBLEND, source);
    g_GPUState.SetRenderState(RS_DESTBLEND, destination);
    g_GPUState.SetRenderState(RS_SRCBLENDALPHA, source);
    g_GPUState.SetRenderState(RS_DESTBLENDALPHA, destination);
}

// The tint uniform of the last shader a skeleton was drawn with, and its last values.
struct TintUniform {
    const CShader* shader = nullptr;
    // Tells "nothing drawn yet" from "last drawn without a shader", since a null shader is a valid
    // remembered value.
    bool known = false;
    // Stays -1 when there is no current shader, and SetTint then returns before doing any work.
    int32_t uniform = -1;
    float values[4] = {};
};
TintUniform g_tint;

void SetTint(const Host::ISkeleton& skeleton, int32_t slot, const float c[4], bool shaderChanged)
{
    if (g_tint.uniform < 0) return;
    Host::SkeletonColour dark{0, 0, 0, 0};
    skeleton.SlotDarkColour(slot, &dark);
    const float values[4] = {dark.r * c[0], dark.g * c[1], dark.b * c[2], dark.a * c[3]};
    // With an unchanged shader, equal values skip both the flush and the upload, so neighbouring
    // slots of one tint can share a batch. The test is on bytes, so 0 and -0 count as different,
    // which costs only an extra upload.
    if (!shaderChanged && !std::memcmp(values, g_tint.values, sizeof values)) return;
    // Vertices already queued belong to slots with the previous tint. They have to go out before
    // the uniform changes, or they would be drawn with the new one.
    Graphics_FlushBatch();
    Shader_SetUniformData(g_tint.uniform, 4, values);
    std::memcpy(g_tint.values, values, sizeof values);
}

std::vector<float> g_worldVertices;

// The buffer only grows, and its size is rounded up to a power of two so that slightly larger
// meshes do not each cause a resize. The pointer is shared by all skeleton draws and holds good
// only until the next call, which may overwrite or move the data.
float* Scratch(int32_t floats)
{
    if (g_worldVertices.size() < size_t(floats)) g_worldVertices.resize(Math_NextPowerOfTwo(uint32_t(floats)));
    return g_worldVertices.data();
}

// Expands indexed triangles into a plain list, one output vertex per index, because the batch
// takes no indices. The vertex data is copied out here, so the caller may reuse its arrays at
// once.
void Submit(int32_t texture, const float* vertices, const float* uvs, const uint16_t* triangles, int32_t count,
            int32_t vertexCount, uint32_t colour)
{
    if (count <= 0) return;
    struct Vertex {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    // The attachment's coordinates are scaled by the largest u and v of the texture, so that 1
    // lands on the edge of the used area.
    const float uMax = Texture_GetUMax(texture), vMax = Texture_GetVMax(texture);
    CD3DTexture* native = Texture_GetNative(texture);
    const float z = g_GraphicsState.depth;
    // The builder takes a bounded batch at once; whole triangles go in each piece.
    const int32_t piece = Graphics_GetMaxBatchVertices() / 3 * 3;
    for (int32_t start = 0; start < count; start += piece) {
        const int32_t n = std::min(piece, count - start);
        auto* out = reinterpret_cast<Vertex*>(Graphics_AllocVertices(PR_TRIANGLELIST, native, VERTEX_FORMAT_TEXTURED, n));
        if (!out) return;
        for (int32_t i = 0; i < n; i++) {
            const uint16_t index = triangles[start + i];
            // An index past the vertex array gets a zeroed, fully transparent vertex instead of an
            // out-of-bounds read. Skipping it would leave its place in the allocated batch
            // unwritten and the triangle incomplete.
            if (index >= vertexCount) {
                out[i] = Vertex{0, 0, 0, 0, 0, z};
                continue;
            }
            out[i] = Vertex{uvs[2 * index] * uMax, uvs[2 * index + 1] * vMax, colour, vertices[2 * index],
                            vertices[2 * index + 1], z};
        }
    }
}

// Draws the outer box first, then each bounding polygon. A null colour selects the line call that
// takes none.
void DrawBounds(CSkeletonInstance& state, const uint32_t* colour)
{
    Host::ISkeletonBounds* bounds = state.m_bounds.get();
    if (!bounds) return;
    auto line = [colour](float x1, float y1, float x2, float y2) {
        if (colour) Graphics_DrawLineColour(x1, y1, x2, y2, *colour, *colour);
        else Graphics_DrawLine(x1, y1, x2, y2);
    };
    const float l = bounds->MinX(), t = bounds->MinY(), r = bounds->MaxX(), b = bounds->MaxY();
    line(l, t, r, t);
    line(r, t, r, b);
    line(r, b, l, b);
    line(l, b, l, t);
    for (int32_t p = 0; p < bounds->PolygonCount(); p++) {
        int32_t floats = 0;
        const float* v = bounds->PolygonVertices(p, &floats);
        for (int32_t j = 0; j + 1 < floats; j += 2) {
            // The remainder closes the polygon: with 8 floats the last edge starts at j = 6 and
            // ends at (6 + 2) % 8 = 0.
            const int32_t k = (j + 2) % floats;
            line(v[j], v[j + 1], v[k], v[k + 1]);
        }
    }
}

} // namespace

// The key depends only on a byte's position, not on the data, so running this twice over the same
// bytes restores them. The first byte is combined with 0x6B and the second with 0x48.
void Skeleton_Unscramble(uint8_t* bytes, size_t length)
{
    uint8_t key = kScrambleKey;
    for (size_t i = 0; i < length; i++) {
        bytes[i] ^= key;
        key = NextKey(key);
    }
}

void Skeleton_ReportIncomplete(const char* spriteName, const char* error)
{
    static const char kBang[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
    static_assert(sizeof kBang == 78, "77 marks");
    OutputConsole->Output("%s\n%s\n", kBang, kBang);
    OutputConsole->Output("Spine Error Detected: %s - %s\n", spriteName ? spriteName : "", error ? error : "");
    OutputConsole->Output("%s\n%s\n", kBang, kBang);
}

std::unique_ptr<CSkeletonSprite> CSkeletonSprite::LoadFromChunkV1(uint32_t jsonLength, uint32_t atlasLength,
                                                                  uint32_t pageLength, uint32_t pageWidth,
                                                                  uint32_t pageHeight, const uint8_t* body)
{
    g_pendingPages.clear();
    // The body holds the json, the atlas and then the page bytes, with the page's size given by
    // the arguments. With lengths 100 and 40, the page starts at offset 140.
    g_pendingPages.push_back({pageWidth, pageHeight, pageLength, body + jsonLength + atlasLength});
    g_pendingRead = 0;
    return Build(body, jsonLength, atlasLength);
}

std::unique_ptr<CSkeletonSprite> CSkeletonSprite::LoadFromChunkV2(uint32_t jsonLength, uint32_t atlasLength,
                                                                  uint32_t pageCount, const uint8_t* body)
{
    g_pendingPages.clear();
    const uint8_t* at = body + jsonLength + atlasLength;
    for (uint32_t i = 0; i < pageCount; i++) {
        // Each page record is width, height and length as three 4-byte words, followed directly by
        // that many bytes. If the first record is at offset 140 with length 500, its bytes start
        // at 152 and the next record at 652.
        const uint32_t length = Word(at + 8);
        g_pendingPages.push_back({Word(at), Word(at + 4), length, at + 12});
        at += 12 + size_t(length);
    }
    g_pendingRead = 0;
    return Build(body, jsonLength, atlasLength);
}

// The two files are used as they are read, with no unscrambling, unlike the texts in Build.
std::unique_ptr<CSkeletonSprite> CSkeletonSprite::LoadFromPath(const char* path)
{
    auto sprite = std::make_unique<CSkeletonSprite>();
    const std::string text(path);
    const size_t slash = text.find_last_of("/\\");
    const std::string directory = slash == std::string::npos ? "" : text.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? text : text.substr(slash + 1);
    // The dot is looked for in the file name only, so one in a directory name cuts nothing.
    // "spine/hero.v2.json" splits into "spine/" and "hero.v2", and the atlas name becomes
    // "spine/hero.v2.atlas".
    if (const size_t dot = base.find_last_of('.'); dot != std::string::npos) base.resize(dot);
    // Records left by an earlier chunk load would otherwise be handed out for this atlas; emptying
    // the list sends CreateTexture to the files.
    g_pendingPages.clear();
    g_pendingRead = 0;
    std::string atlas, json;
    const std::string atlasName = directory + base + ".atlas", jsonName = directory + base + ".json";
    const bool haveAtlas = File_LoadFromSaveArea(atlasName.c_str(), atlas) || File_LoadFromBundle(atlasName.c_str(), atlas);
    const bool haveJson = File_LoadFromSaveArea(jsonName.c_str(), json) || File_LoadFromBundle(jsonName.c_str(), json);
    // From here on a failure returns the sprite with whatever has been built so far, never a null
    // pointer.
    if (!haveAtlas || !haveJson) return sprite;
    Host::ISkeletonKit* kit = Host::Skeleton_Kit();
    sprite->m_atlas = kit->CreateAtlas(atlas.data(), atlas.size(), directory.c_str(), &g_pageLoader);
    if (!sprite->m_atlas) return sprite;
    std::string region;
    int32_t x = 0, y = 0;
    if (sprite->m_atlas->FirstRegion(&region, &x, &y))
        DebugConsole->Output("First region name: %s, x: %d, y: %d\n", region.c_str(), x, y);
    if (const Host::SkeletonAtlasPage* page = sprite->m_atlas->PageCount() > 0 ? sprite->m_atlas->Page(0) : nullptr)
        DebugConsole->Output("First page name: %s, size: %d, %d\n", page->name.c_str(), page->width, page->height);
    sprite->m_json = kit->CreateJson(sprite->m_atlas.get());
    if (!sprite->m_json) return sprite;
    sprite->m_data = sprite->m_json->ReadSkeletonData(json.data(), json.size());
    if (sprite->m_data) {
        const int32_t skin = sprite->m_data->DefaultSkin();
        DebugConsole->Output("Default skin name: %s\n", skin >= 0 ? sprite->m_data->SkinName(skin) : "");
    } else {
        DebugConsole->Output("Error: %s\n", sprite->m_json->Error());
    }
    return sprite;
}

CSkeletonSprite::~CSkeletonSprite()
{
    // The data goes before the reader that made it, and both go before the atlas they were built
    // on.
    m_data.reset();
    m_json.reset();
    m_clipper.reset();
    // The flag is up only while this atlas is released, so the DisposeTexture calls made during
    // the reset really free the textures. It is shared by all sprites and must come down again
    // straight afterwards.
    g_destroyingSprite = true;
    m_atlas.reset();
    g_destroyingSprite = false;
}

int32_t CSkeletonSprite::GetAtlasPageCount() const { return m_atlas ? m_atlas->PageCount() : 0; }

int32_t CSkeletonSprite::GetAtlasPageTexture(int32_t page) const
{
    if (!m_atlas || m_atlas->PageCount() <= 0) return -1;
    // A page number out of range falls back to page 0: with two pages, asking for page 5 gives the
    // first one's texture. Only a sprite without pages gives -1.
    if (page < 0 || page >= m_atlas->PageCount()) page = 0;
    return m_atlas->Page(page)->texture;
}

// ---- drawing ----

std::unique_ptr<CSkeletonInstance> CSkeletonSprite::Temporary(const char* animation, const char* skin)
{
    // The state belongs to the caller and touches no instance. Slots return to their setup pose
    // after the skin is set, so that their attachments are looked up in the new skin.
    auto state = std::make_unique<CSkeletonInstance>(this);
    if (!NoName(animation)) state->SetAnimation(animation);
    if (!NoName(skin)) state->SetSkin(skin);
    if (state->m_skeleton) state->m_skeleton->SetSlotsToSetupPose();
    return state;
}

void CSkeletonSprite::Draw(CSprite* sprite, float frame, float x, float y, float xScale, float yScale, float angle,
                           uint32_t colour, float alpha)
{
    CInstance* instance = Graphics_DrawingInstance;
    CSkeletonInstance* state = instance ? instance->GetSkeletonInstance() : nullptr;
    if (!state || !state->m_skeleton) {
        // The null instance makes DrawWithAnimation build a temporary state with no animation and
        // no skin named.
        DrawWithAnimation(sprite, nullptr, nullptr, frame, x, y, xScale, yScale, angle, colour, alpha, nullptr);
        return;
    }
    SkeletonUse use(state);
    state->Pose({frame, x, y, xScale, yScale, angle}, instance, sprite);
    DrawPosed(*state, colour, alpha);
    // Drawn after the skeleton, so the outlines lie over it.
    if (state->m_drawCollision) DrawBounds(*state, nullptr);
}

void CSkeletonSprite::DrawWithAnimation(CSprite*, const char* animation, const char* skin, float frame, float x,
                                        float y, float xScale, float yScale, float angle, uint32_t colour,
                                        float alpha, CInstance* instance)
{
    CSkeletonInstance* own = instance ? instance->GetSkeletonInstance() : nullptr;
    std::unique_ptr<CSkeletonInstance> temporary;
    // With an instance that has a skeleton, its own state is changed, and the animation and skin
    // chosen here stay on it after the draw. Otherwise a temporary state takes the changes and
    // goes at the end of the call.
    if (!own || !own->m_skeleton) {
        temporary = std::make_unique<CSkeletonInstance>(this);
        own = temporary.get();
    }
    SkeletonUse use(own);
    if (NoName(animation)) own->SetAnimation(nullptr);
    else if (std::strcmp(own->GetAnimationName(0), animation) != 0) own->SetAnimation(animation);
    if (NoName(skin) || std::strcmp(own->GetSkinName(), skin) != 0) {
        own->SetSkin(NoName(skin) ? nullptr : skin);
        // Done only when the skin was set in this call. Doing it on every draw would also undo
        // attachments placed on the slots of an instance's own state.
        if (own->m_skeleton) own->m_skeleton->SetSlotsToSetupPose();
    }
    own->Pose({frame, x, y, xScale, yScale, angle}, nullptr, nullptr);
    DrawPosed(*own, colour, alpha);
}

void CSkeletonSprite::DrawTime(CSprite*, const char* animation, const char* skin, float time, float x, float y,
                               float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    std::unique_ptr<CSkeletonInstance> state = Temporary(animation, skin);
    // The pose is chosen by time rather than by frame, which is the difference from the other draw
    // calls.
    state->PoseAtTime(time, x, y, xScale, yScale, angle);
    DrawPosed(*state, colour, alpha);
}

void CSkeletonSprite::DrawInstanceCopy(CSprite*, const CSkeletonInstance& source, const char* animation,
                                       const char* skin, float frame, float x, float y, float xScale, float yScale,
                                       float angle, uint32_t colour, float alpha)
{
    auto state = std::make_unique<CSkeletonInstance>(this);
    // Everything after this changes the copy, so the source instance keeps its animation, skin and
    // pose.
    state->CopyFrom(source);
    if (!NoName(animation) && std::strcmp(state->GetAnimationName(0), animation) != 0) state->SetAnimation(animation);
    if (!NoName(skin) && std::strcmp(state->GetSkinName(), skin) != 0) {
        state->SetSkin(skin);
        if (state->m_skeleton) state->m_skeleton->SetSlotsToSetupPose();
    }
    state->Pose({frame, x, y, xScale, yScale, angle}, nullptr, nullptr);
    Host::ISkeleton* copy = state->m_skeleton.get();
    const Host::ISkeleton* original = source.m_skeleton.get();
    // Runs after Pose, which can choose attachments of its own, so that the copy shows what the
    // source shows. Slots that are empty in the source are passed over and keep what the pose gave
    // them.
    if (copy && original && m_data) {
        for (int32_t slot = 0; slot < m_data->SlotCount(); slot++) {
            const Host::ISkeletonAttachment* shown = original->SlotAttachment(slot);
            if (shown) state->SetSlotAttachment(m_data->SlotName(slot), shown->Name(), true);
        }
    }
    DrawPosed(*state, colour, alpha);
}

void CSkeletonSprite::DrawCollision(CSprite*, const char* animation, float frame, float x, float y, float xScale,
                                    float yScale, float angle, uint32_t colour)
{
    std::unique_ptr<CSkeletonInstance> state = Temporary(animation, nullptr);
    state->Pose({frame, x, y, xScale, yScale, angle}, nullptr, nullptr);
    const uint32_t withAlpha = colour;
    DrawBounds(*state, &withAlpha);
}

// Expects the state to be posed already. It walks the slots from back to front and submits each
// visible one, so the draw order comes purely from the order of submission.
void CSkeletonSprite::DrawPosed(CSkeletonInstance& state, uint32_t colour, float alpha)
{
    Host::ISkeleton* skeleton = state.m_skeleton.get();
    if (!skeleton) return;
    Host::ISkeletonData& data = *skeleton->Data();
    const bool blendModes = g_SkeletonBlendModes;
    uint32_t kept[4] = {};
    const int32_t blendStates[4] = {RS_SRCBLEND, RS_DESTBLEND, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA};
    // SetBlend overwrites these states for each slot, so they are kept here and restored after the
    // loop for whatever is drawn next. Without g_SkeletonBlendModes the caller's blending applies
    // throughout.
    if (blendModes)
        for (int32_t i = 0; i < 4; i++) kept[i] = g_GPUState.GetRenderState(blendStates[i]);
    // Red is the low byte, and the top byte is ignored because alpha comes separately. 0x0080FF
    // gives red 1, green about 0.5 and blue 0.
    const float c[4] = {float(colour & 0xFF) / 255.0f, float(colour >> 8 & 0xFF) / 255.0f,
                        float(colour >> 16 & 0xFF) / 255.0f, alpha};
    const CShader* shader = Shader_GetCurrent();
    // The uniform is looked up by name only when the shader differs from the one last used, not on
    // every draw.
    const bool shaderChanged = !g_tint.known || shader != g_tint.shader;
    if (shaderChanged) {
        g_tint.shader = shader;
        g_tint.known = true;
        g_tint.uniform = shader ? Shader_GetUniformIndex(shader, "lm_SpineTintBlackColour") : -1;
    }
    const Host::SkeletonColour sc = skeleton->Colour();
    // Two triangles that share the diagonal from corner 0 to corner 2. A region has four corners
    // and takes its indices from here.
    static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t position = 0; position < data.SlotCount(); position++) {
        const int32_t slot = skeleton->DrawOrder(position);
        const Host::ISkeletonAttachment* attachment = skeleton->SlotAttachment(slot);
        if (!attachment) {
            // A clip can be set to end at a slot that shows nothing, so the clipper is told about
            // empty slots as well; otherwise the clip would run on over later slots.
            if (m_clipper) m_clipper->ClipEnd(slot);
            continue;
        }
        if (blendModes) SetBlend(data.SlotBlendMode(slot));
        SetTint(*skeleton, slot, c, shaderChanged && position == 0);
        const Host::SkeletonColour slotColour = skeleton->SlotColour(slot);
        const Host::SkeletonColour ac = attachment->Colour();
        // Skeleton, slot, attachment and draw colours multiply, so a zero in any one of them
        // clears that channel.
        const uint32_t vertexColour =
            PackColour(sc.r * slotColour.r * ac.r * c[0], sc.g * slotColour.g * ac.g * c[1],
                       sc.b * slotColour.b * ac.b * c[2], sc.a * slotColour.a * ac.a * alpha);
        const Host::SkeletonAttachmentType type = attachment->Type();
        if (type == Host::SKELETON_ATTACHMENT_CLIPPING) {
            // Made the first time a clipping attachment turns up and then kept by the sprite, so
            // skeletons without one never pay for it.
            if (!m_clipper) m_clipper = Host::Skeleton_Kit()->CreateClipping();
            if (m_clipper) m_clipper->ClipStart(*skeleton, slot, attachment);
            // Leaves without ClipEnd, so that the clip just opened is still in force for the slots
            // that follow.
            continue;
        }
        const bool region = type == Host::SKELETON_ATTACHMENT_REGION;
        if (!region && type != Host::SKELETON_ATTACHMENT_MESH) {
            if (m_clipper) m_clipper->ClipEnd(slot);
            continue;
        }
        const int32_t floats = attachment->VertexFloats();
        int32_t indexCount = 6;
        // A region leaves indexCount at 6, while a mesh has it overwritten by Triangles.
        const uint16_t* triangles = region ? kQuad : attachment->Triangles(&indexCount);
        const float* uvs = attachment->UVs();
        if (floats > 0 && uvs && triangles) {
            float* world = Scratch(floats);
            skeleton->ComputeWorldVertices(slot, attachment, world);
            if (m_clipper && m_clipper->IsClipping()) {
                m_clipper->ClipTriangles(world, floats, triangles, indexCount, uvs);
                int32_t clippedFloats = 0, clippedIndices = 0;
                const float* clipped = m_clipper->ClippedVertices(&clippedFloats);
                const uint16_t* clippedTriangles = m_clipper->ClippedTriangles(&clippedIndices);
                // Cutting creates new corners, so vertices, coordinates and indices must all come
                // from the clipper; mixing in the attachment's own would pair the wrong entries.
                // Two floats make one vertex, hence the halved count.
                Submit(attachment->Texture(), clipped, m_clipper->ClippedUVs(), clippedTriangles, clippedIndices,
                       clippedFloats / 2, vertexColour);
            } else {
                Submit(attachment->Texture(), world, uvs, triangles, indexCount, floats / 2, vertexColour);
            }
        }
        if (m_clipper) m_clipper->ClipEnd(slot);
    }
    // Closes a clip whose end slot was not reached, so it cannot carry over into the next skeleton
    // drawn by this sprite.
    if (m_clipper) m_clipper->ClipEnd();
    if (blendModes)
        for (int32_t i = 0; i < 4; i++) g_GPUState.SetRenderState(blendStates[i], kept[i]);
}

// ---- slots under a point ----

namespace {

// (y1 - y0)(px - x0) - (x1 - x0)(py - y0) for every edge, the last closing the polygon.
bool AllCrosses(const float* v, int32_t points, float px, float py, bool negative)
{
    if (points < 3) return false;
    for (int32_t i = 0; i < points; i++) {
        const int32_t j = (i + 1) % points;
        const float cross = (v[2 * j + 1] - v[2 * i + 1]) * (px - v[2 * i]) - (v[2 * j] - v[2 * i]) * (py - v[2 * i + 1]);
        // For corners (0,0), (10,0), (10,10), (0,10) and point (5,5), each edge gives -50, so the
        // negative test accepts it and the positive one does not. A point exactly on an edge gives
        // 0 and fails both, and the negated comparisons also reject NaN.
        if (negative ? !(cross < 0) : !(cross > 0)) return false;
    }
    return true;
}

bool AttachmentHolds(const Host::ISkeleton& skeleton, int32_t slot, const Host::ISkeletonAttachment& attachment,
                     float px, float py)
{
    const Host::SkeletonAttachmentType type = attachment.Type();
    const int32_t floats = attachment.VertexFloats();
    if (floats <= 0) return false;
    // Uses a buffer of its own and leaves the shared drawing scratch alone.
    std::vector<float> world(static_cast<size_t>(floats));
    switch (type) {
    case Host::SKELETON_ATTACHMENT_REGION:
        skeleton.ComputeWorldVertices(slot, &attachment, world.data());
        return AllCrosses(world.data(), 4, px, py, true);
    case Host::SKELETON_ATTACHMENT_MESH: {
        skeleton.ComputeWorldVertices(slot, &attachment, world.data());
        int32_t count = 0;
        const uint16_t* triangles = attachment.Triangles(&count);
        // The point is tested against one triangle at a time, and the first that holds it settles
        // the matter. One or two indices left over at the end are ignored.
        for (int32_t t = 0; t + 2 < count; t += 3) {
            float corners[6] = {};
            bool inside = true;
            for (int32_t k = 0; k < 3; k++) {
                const uint16_t index = triangles[t + k];
                // Drops the whole triangle if any corner lies outside the vertices. With 8 floats,
                // index 3 reads up to element 7 and is accepted, while index 4 would need element
                // 9.
                if (2 * int32_t(index) + 1 >= floats) inside = false;
                else corners[2 * k] = world[2 * index], corners[2 * k + 1] = world[2 * index + 1];
            }
            if (inside && AllCrosses(corners, 3, px, py, true)) return true;
        }
        return false;
    }
    case Host::SKELETON_ATTACHMENT_BOUNDING_BOX:
        skeleton.ComputeWorldVertices(slot, &attachment, world.data());
        // Bounding boxes are tested for the opposite sign to regions and meshes, so the winding
        // that passes there fails here.
        return AllCrosses(world.data(), floats / 2, px, py, false);
    default: return false;
    }
}

} // namespace

void CSkeletonSprite::FindSlotsAtPoint(CSprite* sprite, CInstance* instance, const char* animation, const char* skin,
                                       const SkeletonPose& pose, float px, float py, int32_t list)
{
    CDS_List* slots = DS_GetList(list);
    if (!slots) return;
    // Cleared before anything else can fail, so names from an earlier search never remain in the
    // list.
    slots->Clear();
    CSkeletonInstance* state = instance ? instance->GetSkeletonInstance() : nullptr;
    std::unique_ptr<CSkeletonInstance> temporary;
    if (state && state->m_skeleton) {
        // These changes are made to the instance's own state and last beyond the search. A null
        // name leaves the current animation or skin as it is.
        if (animation) state->SetAnimation(animation);
        if (skin) state->SetSkin(skin);
    } else {
        temporary = Temporary(animation, skin);
        state = temporary.get();
    }
    SkeletonUse use(state);
    state->Pose(pose, instance, sprite);
    const Host::ISkeleton* skeleton = state->m_skeleton.get();
    if (!skeleton) return;
    std::vector<int32_t> hits;
    for (int32_t position = 0; position < skeleton->Data()->SlotCount(); position++) {
        const int32_t slot = skeleton->DrawOrder(position);
        const Host::ISkeletonAttachment* attachment = skeleton->SlotAttachment(slot);
        if (attachment && AttachmentHolds(*skeleton, slot, *attachment, px, py)) hits.push_back(slot);
    }
    // Hits are gathered from back to front and added in reverse, so the slot drawn on top comes
    // first. Slots hit in draw order 2, 5, 1 are listed as 1, 5, 2.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) Skeleton_ListAddText(list, skeleton->Data()->SlotName(*it));
}

bool CSprite::FindSkeletonSlots(CInstance* instance, float px, float py, int32_t list)
{
    CSkeletonInstance* state = instance ? instance->GetSkeletonInstance() : nullptr;
    // A false return leaves the list untouched. True means only that the search ran, and the list
    // may still be empty.
    if (!state || m_kind != SPRITE_SKELETAL || !m_skeleton || !DS_GetList(list)) return false;
    float frame = instance->GetImageIndex();
    const float frames = state->GetAnimationFrameCount(this, 0);
    // Brings the frame into the range from 0 up to the frame count, using floor so that negative
    // values wrap as well: with 30 frames, 65 becomes 5 and -3 becomes 27. A count of zero skips
    // this and avoids the division.
    if (frames > 0) frame -= std::floor(frame / frames) * frames;
    m_skeleton->FindSlotsAtPoint(this, instance, nullptr, nullptr,
                                 {frame, instance->m_x, instance->m_y, instance->m_imageXScale,
                                  instance->m_imageYScale, instance->m_imageAngle},
                                 px, py, list);
    return true;
}
