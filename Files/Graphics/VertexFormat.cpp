// Vertex format records, their device input elements and the table of user formats.
#include "Files/Graphics/VertexFormat.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Platform/Hash/ChainedHashMap.h"
#include "Platform/MemoryManager.h"

namespace {

// Holds the user vertex formats in a map by id and describes their elements to the device.
// AddElement packs a format's elements one after another, then AddToTable assigns the id and
// builds the input elements. Find remembers its last result, so removing formats must also reset
// that pointer. Ids without the user bit never reach the map: they are their own stride.
CChainedHashMap<CVertexFormat>& Formats()
{
    static CChainedHashMap<CVertexFormat> formats(16);
    return formats;
}
CVertexFormat* g_lastFound = nullptr;
uint32_t g_counter = 0;

// Types without a case of their own are read as four floats.
VertexElementFormat DeviceFormat(int32_t type)
{
    switch (type) {
    case VERTEX_TYPE_FLOAT1: return ELEMENT_R32_FLOAT;
    case VERTEX_TYPE_FLOAT2: return ELEMENT_R32G32_FLOAT;
    case VERTEX_TYPE_FLOAT3: return ELEMENT_R32G32B32_FLOAT;
    case VERTEX_TYPE_COLOUR: return ELEMENT_R8G8B8A8_UNORM;
    case VERTEX_TYPE_UBYTE4: return ELEMENT_R8G8B8A8_UINT;
    default: return ELEMENT_R32G32B32A32_FLOAT;
    }
}

} // namespace

CVertexFormat::~CVertexFormat()
{
    VertexFormat_FreeInputElements(this);
    Memory_Free(m_elements);
}

// Each element starts at the current stride: at stride 12, a 4-byte type gets offset 12 and the
// stride becomes 16.
void CVertexFormat::AddElement(int32_t type, int32_t usage, uint32_t bit)
{
    // Stored as texture coordinates, these share that usage's semantic numbering.
    if (usage == 5 || usage == 6) usage = VERTEX_USAGE_TEXCOORD;
    int32_t offset = m_stride;
    m_elements = static_cast<VertexElement*>(
        Memory_Realloc(m_elements, uint32_t(m_count + 1) * sizeof(VertexElement), __FILE__, __LINE__));
    m_elements[m_count++] = {offset, type, usage, bit};
    m_bits |= bit;
    m_stride = offset + VertexFormat_TypeSize(type);
    // The mask keeps the shift within 32 bits.
    m_usageKinds |= 1u << (usage & 31);
}

void VertexFormat_BuildInputElements(CVertexFormat* format)
{
    // Frees any earlier array first, so a rebuild does not leak it.
    VertexFormat_FreeInputElements(format);
    if (format->m_count == 0) return;
    format->m_inputElements = static_cast<VertexInputElement*>(
        Memory_Alloc(uint32_t(format->m_count) * sizeof(VertexInputElement), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < format->m_count; i++) {
        const VertexElement& e = format->m_elements[i];
        int32_t semanticIndex = 0;
        // Counts earlier elements of the same usage: texcoord, colour, texcoord get indices 0, 0
        // and 1.
        for (int32_t j = 0; j < i; j++) semanticIndex += format->m_elements[j].usage == e.usage;
        format->m_inputElements[i] = {e.usage, semanticIndex, DeviceFormat(e.type), 0, e.offset, true, 0};
    }
}

void VertexFormat_FreeInputElements(CVertexFormat* format)
{
    Memory_Free(format->m_inputElements);
    format->m_inputElements = nullptr;
}

uint32_t VertexFormat_AddToTable(CVertexFormat* format)
{
    // The user bit keeps these ids apart from built-in ones, which are plain strides.
    format->m_id = g_counter++ | VERTEX_FORMAT_USER_BIT;
    Formats().Insert(int32_t(format->m_id), format);
    VertexFormat_BuildInputElements(format);
    return format->m_id;
}

CVertexFormat* VertexFormat_Find(uint32_t id)
{
    if (g_lastFound && g_lastFound->m_id == id) return g_lastFound;
    // A miss stores null, so the next lookup asks the map again.
    g_lastFound = Formats().Find(int32_t(id));
    return g_lastFound;
}

void VertexFormat_Delete(uint32_t id)
{
    // Pending vertices may use this format, so they are drawn while it still exists.
    Graphics_FlushBatch();
    CVertexFormat* format = Formats().Find(int32_t(id));
    if (!format) return;
    // Otherwise the next Find would read the id of a deleted format.
    if (g_lastFound == format) g_lastFound = nullptr;
    Formats().Remove(int32_t(id));
    delete format;
}

void VertexFormat_FreeAll()
{
    Graphics_FlushBatch();
    Formats().Clear(1);
    g_lastFound = nullptr;
    // Ids start over, so one kept from before may name a new format.
    g_counter = 0;
}

int32_t VertexFormat_Stride(uint32_t id)
{
    if (!(id & VERTEX_FORMAT_USER_BIT)) return int32_t(id);
    if (CVertexFormat* format = VertexFormat_Find(id)) return format->m_stride;
    DebugConsole->Output("Invalid vertex format: 0x%x\n", id);
    return 1;
}
