// The vertex buffer builtins: creating, filling, freezing and submitting buffers. The
// writers come in two sets: the registered one checks the buffer, the format and the
// element order; the unchecked one, for release mode, only appends.
#include "Files/Graphics/Function_Vertex.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Builds vertex data in memory and draws it. A buffer is created, opened with vertex_begin, filled
// an element at a time, closed with vertex_end and then submitted, or frozen first. A writer pairs
// a Writer description with a Store function: the place function finds or reserves the bytes and
// updates the counters, and Store converts the arguments into them. Checked writers place elements
// by their format offsets and track them in writtenMask, while unchecked ones append and count
// with elementCounter. Function_SwapVertexWriters exchanges the two sets, along with freeze and
// submit.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

void Report(const char* message) { Error_ReportWithCallStack(message, true); }

// ---- writers ----

// What a writer looks for: usage 0 matches any usage.
struct Writer {
    const char* name;
    // Counts the buffer handle too: vertex_position has 3, for the buffer and two coordinates.
    int32_t argc;
    int32_t usage;
    int32_t type;
    bool named; // warns about elements written out of order
};

// The descriptions have static storage, so they can be template arguments, and a writer's type and
// size are then known at compile time.
constexpr Writer kPosition = {"vertex_position", 3, VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT2, true};
constexpr Writer kPosition3d = {"vertex_position_3d", 4, VERTEX_USAGE_POSITION, VERTEX_TYPE_FLOAT3, true};
constexpr Writer kNormal = {"vertex_normal", 4, VERTEX_USAGE_NORMAL, VERTEX_TYPE_FLOAT3, true};
constexpr Writer kTexcoord = {"vertex_texcoord", 3, VERTEX_USAGE_TEXCOORD, VERTEX_TYPE_FLOAT2, true};
constexpr Writer kColour = {"vertex_colour", 3, VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, true};
// Differs from kColour in its name alone, so that the out-of-order warning shows the spelling the
// script used.
constexpr Writer kColor = {"vertex_color", 3, VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, true};
constexpr Writer kArgb = {"vertex_argb", 2, VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR, true};
// From here on the writers match by type alone, so vertex_float2 can fill a position or a texture
// coordinate of that type. They give no order warnings.
constexpr Writer kFloat1 = {"vertex_float1", 2, 0, VERTEX_TYPE_FLOAT1, false};
constexpr Writer kFloat2 = {"vertex_float2", 3, 0, VERTEX_TYPE_FLOAT2, false};
constexpr Writer kFloat3 = {"vertex_float3", 4, 0, VERTEX_TYPE_FLOAT3, false};
constexpr Writer kFloat4 = {"vertex_float4", 5, 0, VERTEX_TYPE_FLOAT4, false};
constexpr Writer kUbyte4 = {"vertex_ubyte4", 5, 0, VERTEX_TYPE_UBYTE4, false};

bool Matches(const Writer& w, const VertexElement& e) { return e.type == w.type && (w.usage == 0 || e.usage == w.usage); }

// The bytes of the element the writer fills in the vertex being written, or null after
// reporting. A vertex whose last element this is counts as complete.
uint8_t* CheckedPlace(const Writer& w, int32_t argc, const ScriptValue* args)
{
    // The count must match exactly here, whereas the unchecked writers let extra arguments pass.
    if (argc != w.argc) {
        Report("VERTEX BUILDER: Illegal argument count");
        return nullptr;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer || buffer->frozen) {
        Report("VERTEX BUILDER: Illegal vertex buffer specified.");
        return nullptr;
    }
    // -1 marks a buffer with no vertex being built, so there would be no layout to place the
    // element by.
    if (buffer->buildingFormat == -1) {
        Report("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return nullptr;
    }
    const CVertexFormat* format = VertexFormat_Find(uint32_t(buffer->buildingFormat));
    if (!format) {
        Report("VERTEX BUILDER: vertex format invalid\n\n");
        return nullptr;
    }
    const int32_t stride = format->m_stride;
    // Room for the whole vertex is made with its first element, when the mask is still 0; later
    // elements of that vertex then need no check. The sum is taken in 64 bits so that it cannot
    // wrap for a large buffer.
    if (buffer->writtenMask == 0 && !VertexBuffer_Reserve(buffer, uint64_t(buffer->writePosition) + uint64_t(stride), stride)) {
        Report("VERTEX BUILDER: vertex buffer is too large");
        return nullptr;
    }

    int32_t found = -1;
    bool written = false;
    // Takes the first matching element that is not yet written. With two texture coordinates of
    // the same type in a format, the first call fills the first and the second call the second; a
    // third call within the same vertex finds none and is refused.
    for (int32_t i = 0; i < format->m_count && found < 0; i++) {
        if (!Matches(w, format->m_elements[i])) continue;
        if (buffer->writtenMask & format->m_elements[i].bit) written = true;
        else found = i;
    }
    if (found < 0) {
        // The flag separates the two failures: the format has such an element but it is already
        // filled, or the format has none.
        Report(written ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                       : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
        return nullptr;
    }
    const VertexElement& element = format->m_elements[found];
    // Marked before the order check and the completeness test, since the latter compares the mask
    // with all the bits of the format.
    buffer->writtenMask |= element.bit;
    // Writing out of order still works, because the element goes to its own offset. One warning is
    // printed for each earlier element that is still missing.
    if (w.named)
        for (int32_t i = 0; i < found; i++)
            if (!(buffer->writtenMask & format->m_elements[i].bit))
                DebugConsole->Output("warning - %s - vertex buffer is being filled out of order, should be filled in "
                                     "same order as format declaration\n",
                                     w.name);

    // Taken after the reserve, which may change the data pointer, and before writePosition moves
    // on to the next vertex.
    uint8_t* at = buffer->data + buffer->writePosition + element.offset;
    // The position advances by a whole stride once every element is in, in whatever order they
    // came. With a stride of 20, it goes from 40 to 60 and the mask starts over at 0.
    if (buffer->writtenMask == format->m_bits) {
        buffer->writtenMask = 0;
        buffer->vertexCount++;
        buffer->writePosition += uint32_t(stride);
    }
    return at;
}

// Arguments are reals nearly always, and the writers convert those inline; anything else
// converts as every builtin's arguments do.
float RealArg(const ScriptValue* args, int32_t i)
{
    // Skips the general conversion for the common kind; the result is narrowed to float either
    // way.
    return ScriptValue_Kind(&args[i]) == VALUE_REAL ? float(args[i].real) : Arg_GetFloat(args, i);
}

int32_t IdArg(const ScriptValue* args)
{
    const double real = args[0].real;
    // The bounds are those within which truncation fits an int32_t: -2147483648.5 still becomes
    // -2147483648. Larger values and NaN fail the test and take the general conversion, because
    // casting them here would be undefined.
    if (ScriptValue_Kind(&args[0]) == VALUE_REAL && real > -2147483649.0 && real < 2147483648.0) return int32_t(real);
    return Arg_GetInt32(args, 0);
}

// The next bytes of the buffer, counted as one element; null (and nothing written) for a
// missing, frozen or unbegun buffer. The room for a whole vertex ahead is made only when
// it runs short.
template <const Writer& W>
uint8_t* UncheckedPlace(const ScriptValue* args)
{
    CVertexBuffer* buffer = VertexBuffer_Get(IdArg(args));
    // A refused write is silent; the caller then skips its Store.
    if (!buffer || buffer->frozen || buffer->buildingFormat == -1) return nullptr;
    constexpr uint32_t kBytes = uint32_t(VertexFormat_TypeSize(W.type));
    // Looks ahead by a stride or by this element, whichever is larger, so the element fits even if
    // it is bigger than the stride. At position 100 with stride 20, a 12-byte element asks for
    // room up to 120.
    const uint64_t end = uint64_t(buffer->writePosition) + std::max(uint32_t(buffer->buildingStride), kBytes);
    if (end > buffer->capacity && !VertexBuffer_Reserve(buffer, end, buffer->buildingStride)) return nullptr;
    uint8_t* at = buffer->data + buffer->writePosition;
    // Moves by the element's own size rather than by the stride, so a script must write the
    // elements in the order and types of the format for the vertices to line up.
    buffer->writePosition += kBytes;
    // A vertex is counted by the number of calls: with three elements per vertex, the third call
    // resets the counter and adds one.
    if (++buffer->elementCounter >= buffer->elementsPerVertex) {
        buffer->elementCounter = 0;
        buffer->vertexCount++;
    }
    return at;
}

void StoreFloats(uint8_t* at, const ScriptValue* args, int32_t n)
{
    // Holds four floats, so n must not exceed 4. The values are gathered first and then copied
    // with memcpy, which puts no alignment demand on the destination.
    float values[4];
    for (int32_t i = 0; i < n; i++) values[i] = RealArg(args, i + 1);
    std::memcpy(at, values, size_t(n) * sizeof(float));
}

void StoreWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, 4); }

// Serves every writer of two floats, texture coordinates and vertex_float2 included.
void StorePosition(uint8_t* at, const ScriptValue* args) { StoreFloats(at, args, 2); }
void StoreThree(uint8_t* at, const ScriptValue* args) { StoreFloats(at, args, 3); }
void StoreOne(uint8_t* at, const ScriptValue* args) { StoreFloats(at, args, 1); }
void StoreFour(uint8_t* at, const ScriptValue* args) { StoreFloats(at, args, 4); }

void StoreColour(uint8_t* at, const ScriptValue* args)
{
    const double alpha = Arg_GetReal(args, 2) * 255.0;
    // Clamped before the cast, because converting a double outside the unsigned range is
    // undefined. An alpha of 0.5 gives 127.5 and is cut to 127; an alpha of 2 gives 255 and one of
    // -1 gives 0.
    const uint32_t byte = alpha > 255.0 ? 255u : alpha < 0.0 ? 0u : uint32_t(alpha);
    // The mask clears anything above the 24 colour bits so that the alpha byte alone fills the
    // top: colour 0x0000FF with alpha 1 becomes 0xFF0000FF.
    StoreWord(at, (Arg_GetUInt32(args, 1) & 0xFFFFFF) | byte << 24);
}

// The word already carries its alpha in the top byte, so nothing is masked or combined.
void StoreArgb(uint8_t* at, const ScriptValue* args) { StoreWord(at, Arg_GetUInt32(args, 1)); }

void StoreUbyte4(uint8_t* at, const ScriptValue* args)
{
    // The cast keeps the low 8 bits without clamping: 256 becomes 0 and -1 becomes 255.
    for (int32_t i = 0; i < 4; i++) at[i] = uint8_t(Arg_GetInt32(args, i + 1));
}

template <const Writer& W, void (*Store)(uint8_t*, const ScriptValue*)>
void F_Checked(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, -1);
    // CheckedPlace has already reported the reason when it returns null. It has also advanced the
    // counters when it succeeds, so Store must fill the bytes it was given.
    if (uint8_t* at = CheckedPlace(W, argc, args)) Store(at, args);
}

template <const Writer& W, void (*Store)(uint8_t*, const ScriptValue*)>
void F_Unchecked(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, -1);
    // With too few arguments, Store would read past the end of args; extra ones are ignored.
    if (argc < W.argc) return;
    if (uint8_t* at = UncheckedPlace<W>(args)) Store(at, args);
}

// ---- submit and freeze ----

bool IsListKind(int32_t kind) { return kind == PR_POINTLIST || kind == PR_LINELIST || kind == PR_TRIANGLELIST; }

void CopyVertices(int32_t kind, CD3DTexture* texture, uint32_t formatId, const uint8_t* from, int32_t count,
                  int32_t stride)
{
    uint8_t* room = Graphics_AllocVertices(kind, texture, formatId, count);
    // When no room is given, the vertices are dropped without a report.
    if (room) std::memcpy(room, from, size_t(count) * size_t(stride));
}

void Submit(ScriptValue* result, int32_t argc, const ScriptValue* args, bool checked)
{
    // The answer is -1 whether or not anything is drawn.
    SetReal(result, -1);
    if (argc != 3) {
        if (checked) Report("vertex_submit: Illegal argument count");
        return;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    const int32_t kind = Arg_GetInt32(args, 1);
    // The first reason found is kept and reported in checked mode alone; in both modes the submit
    // stops. A contents format of -1 means there is no finished data. The last permitted kind is
    // PR_TRIANGLESTRIP for a frozen buffer and PR_TRIANGLEFAN for one still in memory.
    const char* refusal = nullptr;
    if (!buffer) refusal = "vertex_submit: Illegal vertex buffer specified.";
    else if (buffer->contentsFormat == -1) refusal = "vertex_submit: Must finish with vertex_end() before submitting.";
    else if (kind < PR_POINTLIST || kind > (buffer->frozen ? PR_TRIANGLESTRIP : PR_TRIANGLEFAN))
        refusal = "vertex_submit: Primitive type error.";
    if (refusal) {
        if (checked) Report(refusal);
        return;
    }
    const TextureRef ref = Texture_ResolveArgument(Arg_GetPtrOrInt(args, 2));
    // An argument that names no texture in use leaves this null, and the draw goes on without one.
    CD3DTexture* texture = ref.id >= 0 && Texture_Exists(ref.id) ? Texture_GetNative(ref.id) : nullptr;
    const uint32_t formatId = uint32_t(buffer->contentsFormat);
    // A frozen buffer is drawn from its device object, so the format checks and the copying below
    // do not apply to it.
    if (buffer->frozen) {
        Graphics_DrawVertexBuffer(kind, buffer->vertexCount, 0, formatId, texture, buffer->device);
        return;
    }

    const CVertexFormat* format = VertexFormat_Find(formatId);
    if (!format) {
        Report("vertex_submit: vertex format invalid");
        return;
    }
    // A shader that is applied or pending lifts the demand for position and colour. This report
    // and the one above it are made in unchecked mode too.
    if (!Shader_GetCurrent() && Shader_GetPending() < 0 && !VertexFormat_HasPositionAndColour(format->m_usageKinds)) {
        Report("vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need "
               "position and colour)");
        return;
    }
    const int32_t stride = format->m_stride;
    // The stride is a divisor below, so zero has to leave here.
    if (stride <= 0) return;
    // Never read past the bytes the buffer holds, whatever the writers counted.
    const int32_t count = int32_t(std::min<int64_t>(buffer->vertexCount, buffer->capacity / uint32_t(stride)));
    if (count <= 0) return;
    const uint64_t bytes = uint64_t(stride) * uint64_t(count);
    // Small data joins the shared batch and may be drawn along with its neighbours. Both limits
    // must hold, one on bytes and one on vertices.
    if (bytes < Graphics_GetMinVertexBufferBytes() && count < Graphics_GetMaxBatchVertices()) {
        CopyVertices(kind, texture, formatId, buffer->data, count, stride);
        return;
    }
    // Strips and fans share vertices between neighbouring primitives, so cutting them would lose
    // some; beyond the batch limits, nothing is drawn for them.
    if (!IsListKind(kind)) return;
    const int32_t unit = kind == PR_TRIANGLELIST ? 3 : kind == PR_LINELIST ? 2 : 1;
    int32_t chunk = std::min(int32_t(Graphics_GetMinVertexBufferBytes() / uint32_t(stride)), Graphics_GetMaxBatchVertices());
    // Rounds down to whole primitives so that no triangle or line is split between chunks: for
    // triangles, 1000 becomes 999.
    chunk -= chunk % unit;
    // A chunk of 0 would keep the loop below from ever advancing.
    if (chunk <= 0) return;
    // Each chunk is drawn on its own, as a batch filled to its limit would be.
    for (int32_t first = 0; first < count; first += chunk) {
        // The last chunk takes what is left: 2400 vertices in chunks of 999 go as 999, 999 and
        // 402.
        CopyVertices(kind, texture, formatId, buffer->data + size_t(first) * size_t(stride), std::min(chunk, count - first),
                     stride);
        Graphics_FlushBatch();
    }
}

BUILTIN(vertex_submit) { Submit(result, argc, args, true); }
BUILTIN(vertex_submit_unchecked) { Submit(result, argc, args, false); }

BUILTIN(vertex_freeze)
{
    SetReal(result, -1);
    if (argc != 1) {
        Report("vertex_freeze: Illegal argument count");
        return;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer || buffer->frozen) {
        Report("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    // Freezing is refused while a build is open, that is between vertex_begin and vertex_end.
    if (buffer->buildingFormat != -1) {
        Report("vertex_freeze: must end the vertex builder first");
        return;
    }
    VertexBuffer_Freeze(buffer);
}

BUILTIN(vertex_freeze_unchecked)
{
    SetReal(result, -1);
    // Applies the same conditions as the checked version but ignores a call that fails them. Extra
    // arguments are allowed.
    if (argc < 1) return;
    CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (buffer && !buffer->frozen && buffer->buildingFormat == -1) VertexBuffer_Freeze(buffer);
}

// ---- creating and deleting ----

BUILTIN(vertex_create_buffer)
{
    SetReal(result, -1);
    if (argc != 0) {
        Report("vertex_create_buffer: Illegal argument count");
        return;
    }
    SetReal(result, VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_BYTES));
}

BUILTIN(vertex_create_buffer_ext)
{
    SetReal(result, -1);
    if (!Graphics_CheckArgumentCount("vertex_create_buffer_ext", argc, 1)) return;
    // The size is where the buffer starts; it grows past it as vertices are written.
    const int32_t size = std::clamp(Arg_GetInt32(args, 0), int32_t(VERTEX_BUFFER_MIN_BYTES),
                                    int32_t(VERTEX_BUFFER_MAX_START_BYTES));
    // The clamp keeps the size positive, so the cast to unsigned cannot turn a negative request
    // into a huge one.
    SetReal(result, VertexBuffer_Create(uint32_t(size)));
}

// A new buffer holding `bytes` copied from the source, ended in the format.
int32_t CreateFromBuffer(const IBuffer* source, int32_t formatId, int32_t stride, int32_t offset, uint32_t bytes,
                         uint32_t capacity)
{
    // The capacity must be at least the byte count, since the copy goes straight into the new
    // buffer's data; both callers see to that.
    const int32_t id = VertexBuffer_Create(capacity);
    CVertexBuffer* buffer = VertexBuffer_Get(id);
    if (bytes > 0) Buffer_CopyToMemory(buffer->data, int32_t(bytes), 0, source, offset, int32_t(bytes));
    // Counts whole vertices: 100 bytes at a stride of 24 make 4. The stride is above zero because
    // SourceAndFormat refuses any other.
    buffer->vertexCount = int32_t(bytes / uint32_t(stride));
    buffer->writePosition = bytes;
    // A format here is what vertex_submit looks for, so the buffer can be drawn without
    // vertex_begin and vertex_end.
    buffer->contentsFormat = formatId;
    return id;
}

// The source buffer and the format of the two from-buffer builtins, or false after
// reporting with the builtin's name.
bool SourceAndFormat(const char* name, int32_t argc, int32_t expected, const ScriptValue* args, const IBuffer** source,
                     const CVertexFormat** format)
{
    char message[128];
    const char* refusal = nullptr;
    // The tests run in order and stop at the first failure, so the arguments are read only once
    // their count is known to be right. Both out pointers are set when this returns true, and the
    // stride is then above zero.
    if (argc != expected) refusal = "Illegal argument count";
    else if (!(*source = Buffer_Get(Arg_GetInt32(args, 0)))) refusal = "specified buffer doesn't exists";
    else if (!(*format = VertexFormat_Find(uint32_t(Arg_GetInt32(args, 1)))) || (*format)->m_stride <= 0)
        refusal = "specified vertex format doesn't exist";
    if (!refusal) return true;
    std::snprintf(message, sizeof message, "%s: %s", name, refusal);
    Report(message);
    return false;
}

BUILTIN(vertex_create_buffer_from_buffer)
{
    SetReal(result, -1);
    const IBuffer* source = nullptr;
    const CVertexFormat* format = nullptr;
    if (!SourceAndFormat("vertex_create_buffer_from_buffer", argc, 2, args, &source, &format)) return;
    // A negative used size counts as 0, which gives an empty buffer of the minimum capacity.
    const uint32_t used = uint32_t(std::max(source->m_usedSize, 0));
    SetReal(result, CreateFromBuffer(source, int32_t(format->m_id), format->m_stride, 0, used,
                                     std::max(used, VERTEX_BUFFER_MIN_BYTES)));
}

BUILTIN(vertex_create_buffer_from_buffer_ext)
{
    SetReal(result, -1);
    const IBuffer* source = nullptr;
    const CVertexFormat* format = nullptr;
    if (!SourceAndFormat("vertex_create_buffer_from_buffer_ext", argc, 4, args, &source, &format)) return;
    // Sized in 64 bits: a vertex count from the script can ask for more than the
    // source holds, and more than 32 bits can count.
    const int64_t stride = format->m_stride;
    // A negative vertex count is treated as 0.
    const int64_t asked = stride * std::max<int64_t>(Arg_GetInt32(args, 3), 0);
    // Limited to the source's size, then cut to whole vertices by dividing and multiplying back:
    // 10 vertices of 24 bytes ask for 240, a source of 100 bytes limits that to 100, and 96
    // remain.
    const uint32_t bytes = uint32_t(std::min<int64_t>(asked, std::max(source->m_size, 0)) / stride * stride);
    SetReal(result,
            CreateFromBuffer(source, int32_t(format->m_id), format->m_stride, Arg_GetInt32(args, 2), bytes, bytes));
}

BUILTIN(vertex_delete_buffer)
{
    SetReal(result, -1);
    if (argc != 1) {
        Report("vertex_delete_buffer: Illegal argument count");
        return;
    }
    const int32_t id = Arg_GetInt32(args, 0);
    // The id is looked up first so that VertexBuffer_Delete is called for an existing buffer.
    if (!VertexBuffer_Get(id)) {
        Report("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    VertexBuffer_Delete(id);
}

BUILTIN(vertex_begin)
{
    SetReal(result, -1);
    if (Graphics_CheckArgumentCount("vertex_begin", argc, 2)) VertexBuffer_Begin(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

BUILTIN(vertex_end)
{
    SetReal(result, -1);
    if (Graphics_CheckArgumentCount("vertex_end", argc, 1)) VertexBuffer_End(Arg_GetInt32(args, 0));
}

BUILTIN(vertex_get_number)
{
    // Failures answer 0 here, unlike the -1 of the other builtins, so a script reads them as an
    // empty buffer.
    SetReal(result, 0);
    if (argc != 1) {
        Report("vertex_get_number: Illegal argument count");
        return;
    }
    const CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Report("vertex_get_number: specified vertex buffer doesn't exists");
        return;
    }
    // Vertices still being written are not included, as the writers add to the count when the last
    // element arrives.
    SetReal(result, buffer->vertexCount);
}

BUILTIN(vertex_get_buffer_size)
{
    SetReal(result, -1);
    if (!Graphics_CheckArgumentCount("vertex_get_buffer_size", argc, 1)) return;
    const CVertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Error_Raise("Vertex Buffer index is out of range");
        return;
    }
    // This is the allocated capacity in bytes, which can be larger than what has been written.
    SetReal(result, buffer->capacity);
}

// ---- the two sets ----

struct Swappable {
    const char* name;
    BuiltinFunction checked;
    BuiltinFunction unchecked;
    // Shared by both versions, since swapping replaces the implementation and leaves the
    // registered count alone.
    int32_t argumentCount;
};

// Takes the argument count from the Writer itself, so that the registered count and the one
// CheckedPlace tests cannot drift apart. The store must write as many bytes as the spec's type
// holds.
#define WRITER(text, spec, store) {text, F_Checked<spec, store>, F_Unchecked<spec, store>, spec.argc}
const Swappable kWriters[] = {
    WRITER("vertex_position", kPosition, StorePosition),
    WRITER("vertex_position_3d", kPosition3d, StoreThree),
    WRITER("vertex_colour", kColour, StoreColour),
    WRITER("vertex_color", kColor, StoreColour),
    WRITER("vertex_argb", kArgb, StoreArgb),
    WRITER("vertex_texcoord", kTexcoord, StorePosition),
    WRITER("vertex_normal", kNormal, StoreThree),
    WRITER("vertex_float1", kFloat1, StoreOne),
    WRITER("vertex_float2", kFloat2, StorePosition),
    WRITER("vertex_float3", kFloat3, StoreThree),
    WRITER("vertex_float4", kFloat4, StoreFour),
    WRITER("vertex_ubyte4", kUbyte4, StoreUbyte4),
    {"vertex_freeze", F_vertex_freeze, F_vertex_freeze_unchecked, 1},
    {"vertex_submit", F_vertex_submit, F_vertex_submit_unchecked, 3},
};
#undef WRITER

// For builtins with a single implementation, which stay the same when the writers are swapped.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const Registration kCreation[] = {
    {"vertex_create_buffer", F_vertex_create_buffer, 0},
    {"vertex_create_buffer_ext", F_vertex_create_buffer_ext, 1},
    {"vertex_create_buffer_from_buffer", F_vertex_create_buffer_from_buffer, 2},
    {"vertex_create_buffer_from_buffer_ext", F_vertex_create_buffer_from_buffer_ext, 4},
    {"vertex_delete_buffer", F_vertex_delete_buffer, 1},
    {"vertex_begin", F_vertex_begin, 2},
    {"vertex_end", F_vertex_end, 1},
};
// Kept apart from kCreation so that the writers can be registered between the two tables.
const Registration kQueries[] = {
    {"vertex_get_number", F_vertex_get_number, 1},
    {"vertex_get_buffer_size", F_vertex_get_buffer_size, 1},
};

} // namespace

void Function_RegisterVertexBuffers()
{
    for (const Registration& r : kCreation) Function_Add(r.name, r.implementation, r.argumentCount, false);
    // The checked versions are what scripts get until Function_SwapVertexWriters is called with
    // false.
    for (const Swappable& s : kWriters) Function_Add(s.name, s.checked, s.argumentCount, false);
    for (const Registration& r : kQueries) Function_Add(r.name, r.implementation, r.argumentCount, false);
}

void Function_SwapVertexWriters(bool checked)
{
    // Replaces by name, so the names must be registered first. The sets track a partly written
    // vertex differently, in writtenMask or in elementCounter, so a vertex begun with one set has
    // to be finished with the same one.
    for (const Swappable& s : kWriters) Function_ReplaceImpl(s.name, checked ? s.checked : s.unchecked);
}
