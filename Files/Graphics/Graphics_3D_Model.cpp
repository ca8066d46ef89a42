// 3D models: the command list, the table, drawing through recorded batches, and the
// text form.
#include "Files/Graphics/Graphics_3D_Model.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_3D.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/GraphicsRecorder.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Option/Options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::vector<std::unique_ptr<C3DModel>> g_models;

constexpr int32_t kVersion = 100;

// The bits of a vertex form: 1 colour, 2 u and v, 4 normal.
int32_t FormOf(int32_t kind) { return kind - MODEL_VERTEX; }
bool IsVertex(int32_t kind) { return kind >= MODEL_VERTEX && kind <= MODEL_VERTEX_LAST; }
// Where a vertex form keeps its colour.
int32_t ColourField(int32_t form) { return 3 + (form & 4 ? 3 : 0) + (form & 2 ? 2 : 0); }

// The kinds whose vertices take the draw colour.
bool UsesDrawColour(int32_t kind)
{
    return (IsVertex(kind) && !(FormOf(kind) & 1)) || (kind >= MODEL_BLOCK && kind <= MODEL_FLOOR);
}

CD3DTexture* NativeOf(intptr_t texture)
{
    const TextureRef ref = Texture_ResolveArgument(texture);
    return ref.id >= 0 ? Texture_GetNative(ref.id) : nullptr;
}

void RunVertex(const C3DModelCommand& c)
{
    const int32_t form = FormOf(c.kind);
    const auto f = [&](int32_t i) { return c.p[i].f; };
    float n[3] = {0, 0, 0}, uv[2] = {0, 0};
    int32_t at = 3;
    if (form & 4) n[0] = f(3), n[1] = f(4), n[2] = f(5), at = 6;
    if (form & 2) uv[0] = f(at), uv[1] = f(at + 1), at += 2;
    if (form & 1)
        Graphics3D_AddVertexColour(f(0), f(1), f(2), n[0], n[1], n[2], uv[0], uv[1], uint32_t(c.p[at].i), f(at + 1));
    else
        Graphics3D_AddVertex(f(0), f(1), f(2), n[0], n[1], n[2], uv[0], uv[1]);
}

// ---- the text form ----

// One number of a line, as the text form writes it.
double FieldValue(const C3DModelCommand& c, int32_t field)
{
    return Model3D_IsIntegerField(c.kind, field) ? double(c.p[field].i) : double(c.p[field].f);
}

// The lines of the text form; `fileForm` right-aligns each number in ten characters.
std::vector<std::string> Lines(const C3DModel& model, bool fileForm)
{
    // A file ends its lines with CR LF, as the format's other writers do; a buffer with LF.
    const char* end = fileForm ? "\r\n" : "\n";
    std::vector<std::string> lines;
    lines.push_back(std::to_string(kVersion) + end);
    lines.push_back(std::to_string(model.m_commands.size()) + end);
    char number[64];
    for (const C3DModelCommand& c : model.m_commands) {
        std::string line = std::to_string(c.kind);
        for (int32_t i = 0; i < 10; i++) {
            std::snprintf(number, sizeof number, fileForm ? " %10.4f" : " %.4f", FieldValue(c, i));
            line += number;
        }
        lines.push_back(line + end);
    }
    return lines;
}

// Lines end at CR, LF or a zero byte; empty ones are passed over.
struct LineReader {
    const uint8_t* at;
    const uint8_t* end;
    static bool Ends(uint8_t c) { return c == 0 || c == '\r' || c == '\n'; }
    bool Next(std::string_view* line)
    {
        while (at < end && Ends(*at)) at++;
        if (at == end) return false;
        const uint8_t* start = at;
        while (at < end && !Ends(*at)) at++;
        *line = std::string_view(reinterpret_cast<const char*>(start), size_t(at - start));
        return true;
    }
};

// The leading decimal integer of a text, 0 when it has none; saturated to 32 bits.
int64_t LeadingInteger(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
}

// The kind and then as many of the ten numbers as the line holds; the rest stay 0.
C3DModelCommand ParseCommand(const std::string& text)
{
    C3DModelCommand c;
    const char* p = text.c_str();
    char* end = nullptr;
    const long long kind = std::strtoll(p, &end, 10);
    if (end == p) return c;
    c.kind = int32_t(kind < INT32_MIN ? INT32_MIN : kind > INT32_MAX ? INT32_MAX : kind);
    for (int32_t i = 0; i < 10; i++) {
        p = end;
        const float value = std::strtof(p, &end);
        if (end == p) break;
        if (Model3D_IsIntegerField(c.kind, i)) c.p[i].i = Real_TruncInt32(double(value));
        else c.p[i].f = value;
    }
    return c;
}

} // namespace

// ---- commands ----

int32_t Model3D_FieldCount(int32_t kind)
{
    if (IsVertex(kind)) {
        const int32_t form = FormOf(kind);
        return 3 + (form & 4 ? 3 : 0) + (form & 2 ? 2 : 0) + (form & 1 ? 2 : 0);
    }
    switch (kind) {
    case MODEL_BEGIN: return 1;
    case MODEL_END: return 0;
    case MODEL_BLOCK:
    case MODEL_WALL:
    case MODEL_FLOOR: return 8;
    case MODEL_CYLINDER:
    case MODEL_CONE: return 10;
    case MODEL_ELLIPSOID: return 9;
    default: return 0;
    }
}

bool Model3D_IsIntegerField(int32_t kind, int32_t field)
{
    if (IsVertex(kind)) return (FormOf(kind) & 1) && field == ColourField(FormOf(kind));
    if (kind == MODEL_CYLINDER || kind == MODEL_CONE) return field == 8 || field == 9;
    return kind == MODEL_ELLIPSOID && field == 8;
}

void Model3D_RunCommand(const C3DModelCommand& c, intptr_t texture)
{
    if (IsVertex(c.kind)) {
        RunVertex(c);
        return;
    }
    const Shape3D shape = {c.p[0].f, c.p[1].f, c.p[2].f, c.p[3].f, c.p[4].f, c.p[5].f, texture, c.p[6].f, c.p[7].f};
    switch (c.kind) {
    case MODEL_BEGIN: Graphics3D_PrimitiveBegin(Real_TruncInt32(double(c.p[0].f)), texture); break;
    case MODEL_END: Graphics3D_PrimitiveEnd(); break;
    case MODEL_BLOCK: Graphics3D_DrawBlock(shape); break;
    case MODEL_CYLINDER: Graphics3D_DrawCylinder(shape, c.p[8].i != 0, c.p[9].i); break;
    case MODEL_CONE: Graphics3D_DrawCone(shape, c.p[8].i != 0, c.p[9].i); break;
    case MODEL_ELLIPSOID: Graphics3D_DrawEllipsoid(shape, c.p[8].i); break;
    case MODEL_WALL: Graphics3D_DrawWall(shape); break;
    case MODEL_FLOOR: Graphics3D_DrawFloor(shape); break;
    default: break;
    }
}

// ---- models ----

C3DModel::C3DModel() = default;
C3DModel::~C3DModel() = default;

void C3DModel::Clear()
{
    m_commands.clear();
    m_commands.shrink_to_fit();
    m_batches.clear();
}

void C3DModel::Draw(float x, float y, float z, intptr_t texture)
{
    const uint32_t colour = uint32_t(g_DrawColour) & ~BUILDER_EXPLICIT_COLOUR;
    // A texture freed or replaced since the batch was recorded takes a new recording,
    // so that no batch draws with a texture that is gone.
    CD3DTexture* native = NativeOf(texture);
    for (auto it = m_batches.begin(); it != m_batches.end(); ++it) {
        CRecordedBatch& batch = **it;
        if (batch.m_key != texture) continue;
        if (batch.m_native == native) {
            if (batch.m_colour != colour) batch.Recolour(colour);
            batch.Submit(x, y, z);
            return;
        }
        m_batches.erase(it);
        break;
    }

    auto recorded = std::make_unique<CRecordedBatch>();
    CRecordedBatch& batch = *recorded;
    batch.m_colour = colour;
    batch.m_key = texture;
    batch.m_native = native;
    m_batches.push_back(std::move(recorded));
    g_ActiveRecording = &batch;
    bool drawColour = false;
    for (const C3DModelCommand& command : m_commands) {
        Model3D_RunCommand(command, texture);
        drawColour = drawColour || UsesDrawColour(command.kind);
    }
    g_ActiveRecording = nullptr;
    if (!drawColour) batch.m_colour = 0;
    batch.Submit(x, y, z);
}

int32_t Model3D_Create()
{
    size_t slot = 0;
    while (slot < g_models.size() && g_models[slot]) slot++;
    if (slot == g_models.size()) g_models.emplace_back();
    g_models[slot] = std::make_unique<C3DModel>();
    return int32_t(slot);
}

C3DModel* Model3D_Get(int32_t index)
{
    return index >= 0 && size_t(index) < g_models.size() ? g_models[size_t(index)].get() : nullptr;
}

void Model3D_Destroy(int32_t index)
{
    if (Model3D_Get(index)) g_models[size_t(index)].reset();
}

void Model3D_FreeAll() { g_models.clear(); }

// ---- the text form ----

bool Model3D_SaveFile(const C3DModel& model, const char* name)
{
    char path[1024];
    File_ResolveSavePath(path, sizeof path, name);
    if (!*path) return false;
    File_CreateParentDirectory(path);
    std::string text;
    for (const std::string& line : Lines(model, true)) text += line;
    return File_WriteWhole(path, text.data(), text.size());
}

void Model3D_SaveBuffer(const C3DModel& model, IBuffer* buffer)
{
    for (const std::string& line : Lines(model, false)) buffer->WriteString(line.c_str());
    buffer->Seek(buffer_seek_start, 0);
}

bool Model3D_LoadFile(C3DModel* model, const char* name)
{
    std::string bytes;
    bool found = true;
    if (File_ExistsInSaveArea(name)) File_LoadFromSaveArea(name, bytes);
    else if (File_ExistsInBundle(name)) File_LoadFromBundle(name, bytes);
    else found = false;
    if (!found) {
        DebugConsole->Output("d3d_model_load - unable to find file %s\n", name);
        return false;
    }
    Model3D_ReadText(model, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

void Model3D_ReadText(C3DModel* model, const uint8_t* data, size_t size)
{
    model->Clear();
    LineReader reader{data, data + size};
    std::string_view line;
    if (!reader.Next(&line) || line != "100" || !reader.Next(&line)) return;
    // Commands are kept as their lines arrive: the count reserves nothing.
    const int64_t count = LeadingInteger(std::string(line));
    for (int64_t i = 0; i < count && reader.Next(&line); i++) model->m_commands.push_back(ParseCommand(std::string(line)));
}
