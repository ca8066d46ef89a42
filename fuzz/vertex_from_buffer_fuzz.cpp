// vertex_create_buffer_from_buffer and its _ext form over arbitrary bytes, formats,
// offsets and counts, on the Null graphics back end: each vertex buffer made is
// measured, submitted as every primitive kind and deleted, reading only what it holds.
// Input: one byte choosing the format's attributes, the offset and the vertex count as
// 32-bit little-endian numbers, then the source buffer's bytes.
#include "DataFileFuzz.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Graphics/Function_Vertex.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {
int32_t Index(const char* name)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) std::abort();
    return index;
}

// The builtin's real result, for arguments given as numbers.
double Call(const char* name, std::initializer_list<double> numbers)
{
    ScriptValue values[4] = {};
    ScriptValue* args[4] = {&values[0], &values[1], &values[2], &values[3]};
    int32_t count = 0;
    for (double n : numbers) ScriptValue_SetReal(&values[count++], n);
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    Function_CallByIndex(nullptr, nullptr, &result, count, Index(name), args);
    const double real = ScriptValue_Kind(&result) == VALUE_REAL ? result.real : -1;
    ScriptValue_Release(&result);
    return real;
}

int32_t Int32(const uint8_t* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), Function_RegisterVertexFormats(),
                         Function_RegisterVertexBuffers(), true);
    (void)ready;
    constexpr size_t kHeader = 9;
    if (size < kHeader || size > (1u << 20)) return 0;

    // A frame per input: the vertex ring takes back its buffers only from earlier frames.
    Graphics_StartFrame();
    const uint8_t choice = data[0];
    Call("vertex_format_begin", {});
    Call(choice & 1 ? "vertex_format_add_position_3d" : "vertex_format_add_position", {});
    if (choice & 2) Call("vertex_format_add_colour", {});
    if (choice & 4) Call("vertex_format_add_normal", {});
    if (choice & 8) Call("vertex_format_add_texcoord", {});
    if (choice & 16) Call("vertex_format_add_custom", {double(1 + (choice >> 5) % 6), double(choice >> 5)});
    const double format = Call("vertex_format_end", {});

    const int n = int(size - kHeader);
    auto* bytes = static_cast<uint8_t*>(Memory_Alloc(uint32_t(n > 0 ? n : 1), __FILE__, __LINE__, false));
    if (n) std::memcpy(bytes, data + kHeader, size_t(n));
    const int buffer = Buffer_CreateFromMemory(bytes, n, true);

    const double made[2] = {Call("vertex_create_buffer_from_buffer", {double(buffer), format}),
                            Call("vertex_create_buffer_from_buffer_ext",
                                 {double(buffer), format, double(Int32(data + 1)), double(Int32(data + 5))})};
    for (double vertices : made) {
        if (vertices < 0) continue;
        Call("vertex_get_number", {vertices});
        Call("vertex_get_buffer_size", {vertices});
        for (int primitive = 1; primitive <= 6; primitive++) Call("vertex_submit", {vertices, double(primitive), -1});
        Call("vertex_delete_buffer", {vertices});
    }
    Graphics_EndFrame(false);
    Buffer_Delete(buffer);
    Call("vertex_format_delete", {format});
    Error_ResetState();
    return 0;
}
