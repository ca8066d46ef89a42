// Vertex formats: the three built-in layouts named by their stride, and the user formats
// that the vertex format builtins make, with the table the batch and the device look
// them up in.
#pragma once

#include <cstdint>

// Built-in formats (the id is the stride in bytes).
enum : uint32_t {
    VERTEX_FORMAT_COLOUR = 16,   // x, y, z, colour
    VERTEX_FORMAT_TEXTURED = 24, // u, v, colour, x, y, z
    VERTEX_FORMAT_NORMAL = 36,   // x, y, z, normal, colour, u, v
    // The textured layout whose u, v count tiles across a tiling of one frame, followed by
    // the frame's rectangle on its texture (left, top, width, height, in texels).
    VERTEX_FORMAT_TILED = 40,
    VERTEX_FORMAT_USER_BIT = 0x1000000,
};

// Element types and usages of user formats.
enum : int32_t {
    VERTEX_TYPE_FLOAT1 = 1,
    VERTEX_TYPE_FLOAT2 = 2,
    VERTEX_TYPE_FLOAT3 = 3,
    VERTEX_TYPE_FLOAT4 = 4,
    VERTEX_TYPE_COLOUR = 5,
    VERTEX_TYPE_UBYTE4 = 6,
};
enum : int32_t {
    VERTEX_USAGE_POSITION = 1,
    VERTEX_USAGE_COLOUR = 2,
    VERTEX_USAGE_NORMAL = 3,
    VERTEX_USAGE_TEXCOORD = 4,
};

// Device element formats.
enum VertexElementFormat : int32_t {
    ELEMENT_R32_FLOAT,
    ELEMENT_R32G32_FLOAT,
    ELEMENT_R32G32B32_FLOAT,
    ELEMENT_R32G32B32A32_FLOAT,
    ELEMENT_R8G8B8A8_UNORM,
    ELEMENT_R8G8B8A8_UINT,
};

struct VertexElement {
    int32_t offset;
    int32_t type;
    int32_t usage;
    uint32_t bit;
};

// One input element for the device; the semantic name is the usage code until an input
// layout is built against a shader.
struct VertexInputElement {
    int32_t usage;
    int32_t semanticIndex; // earlier elements with the same usage
    VertexElementFormat format;
    int32_t slot;
    int32_t offset;
    bool perVertex;
    int32_t stepRate;
};

class CVertexFormat {
public:
    CVertexFormat() = default;
    ~CVertexFormat();
    CVertexFormat(const CVertexFormat&) = delete;
    CVertexFormat& operator=(const CVertexFormat&) = delete;

    // Appends an element after the others; usages 5 and 6 are stored as 4.
    void AddElement(int32_t type, int32_t usage, uint32_t bit);

    uint32_t m_id = 0;
    int32_t m_count = 0;
    VertexElement* m_elements = nullptr;
    uint32_t m_bits = 0;       // the OR of the elements' usage bits
    int32_t m_stride = 0;
    uint32_t m_usageKinds = 0; // bit (1 << usage) per element
    VertexInputElement* m_inputElements = nullptr;
};

// Size in bytes of an element type (0 for an unknown type).
constexpr int32_t VertexFormat_TypeSize(int32_t type)
{
    switch (type) {
    case VERTEX_TYPE_FLOAT1: return 4;
    case VERTEX_TYPE_FLOAT2: return 8;
    case VERTEX_TYPE_FLOAT3: return 12;
    case VERTEX_TYPE_FLOAT4: return 16;
    case VERTEX_TYPE_COLOUR:
    case VERTEX_TYPE_UBYTE4: return 4;
    default: return 0;
    }
}
void VertexFormat_BuildInputElements(CVertexFormat* format);
void VertexFormat_FreeInputElements(CVertexFormat* format);

// Gives a finished format the next id (counter | 0x1000000), enters it in the table
// (which owns it from then on) and builds its input elements; returns the id.
uint32_t VertexFormat_AddToTable(CVertexFormat* format);
// The format with that id, or null.
CVertexFormat* VertexFormat_Find(uint32_t id);
// Flushes the batch and deletes the format; nothing for an unknown id.
void VertexFormat_Delete(uint32_t id);
// Flushes the batch and deletes every format (shutdown); ids start again from the first.
void VertexFormat_FreeAll();

// The stride of a format id: the id itself for a built-in format, the record's for a
// user format, or 1 (logged) for a user format that does not exist.
int32_t VertexFormat_Stride(uint32_t id);
// The least the built-in shaders can draw: a position and a colour.
inline bool VertexFormat_HasPositionAndColour(uint32_t usageKinds) { return (usageKinds & 6) == 6; }
