// The buffer builtins ("Buffers.."): each takes a buffer id, an index into the buffer
// table, and forwards to the buffer's operations. The asynchronous save and load
// builtins live in BufferAsync.cpp.
#include "Files/Buffer/Function_Buffer.h"

#include "Files/Base/Base64.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/BufferAsync.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/IO/Win32/SaveArea.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Unpacks script arguments, finds the buffer they name and hands the work to it or to the buffer
// table. BufferArg raises an error for a bad id, while QuietBufferArg just answers null. Many
// builtins put -1 or 0 in result before anything can fail, so an early return leaves that value
// for the script. The vertex-buffer builtins share VertexRange, which runs the checks and finds
// the bytes to copy into a new or an existing buffer. kBufferBuiltins ties names and argument
// counts to the functions, and Function_RegisterBuffers registers them from it.
#define BUFFER_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)

namespace {
// The buffer of argument i; an id that names none raises "Illegal Buffer Index %d".
IBuffer* BufferArg(const ScriptValue* args, int32_t i)
{
    int32_t id = Arg_GetInt32(args, i);
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) Error_Raise("Illegal Buffer Index %d", id);
    // Still null after the error, so callers have to test it before use.
    return buffer;
}

// The buffer of an id given as a number, a text, or a boolean, without any error.
IBuffer* QuietBufferArg(const ScriptValue* arg)
{
    int32_t id = -1;
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL: id = Real_TruncInt32(arg->real); break;
    case VALUE_INT32: id = arg->i32; break;
    case VALUE_INT64: id = int32_t(arg->i64); break;
    case VALUE_STRING:
        // Text that is not a number ends as no buffer, the same as a value of an unsupported kind.
        if (!Text_ParseInt32(ScriptValue_GetStringText(arg), &id)) return nullptr;
        break;
    default: return nullptr;
    }
    return Buffer_Get(id);
}

void SetReal(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }

// The bytes a Base64 text decodes to before its first character outside the alphabet.
int32_t DecodedCount(const char* text)
{
    int64_t valid = 0;
    for (const char* p = text; *p; p++) {
        char c = *p;
        bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/';
        // Padding, spaces and line breaks end the count as well.
        if (!inAlphabet) break;
        valid++;
    }
    // Four characters carry three bytes; two left over carry one more and three carry two, while a
    // single one has just six bits and adds nothing. QUJDRA== has 6 valid characters: 6 / 4 * 3 +
    // 1 = 4 bytes.
    int64_t bytes = valid / 4 * 3 + (valid % 4 > 1 ? valid % 4 - 1 : 0);
    return int32_t(std::min<int64_t>(bytes, BUFFER_MAX_SIZE));
}
} // namespace

BUFFER_BUILTIN(buffer_create)
{
    // Stays as the answer if a check below fails or Buffer_Create refuses the kind.
    SetReal(result, -1);
    int32_t size = Arg_GetInt32(args, 0);
    int32_t kind = Arg_GetInt32(args, 1);
    int32_t alignment = Arg_GetInt32(args, 2);
    // Buffer_Create tests the size too but returns -1 silently; testing here gives the script an
    // error.
    if (size < 0 || size > BUFFER_MAX_SIZE) {
        Error_Raise("buffer_create: Illegal size %d", size);
        return;
    }
    // Buffer_Create hands the alignment on unchecked, so the range 1 to 1024 has to be enforced
    // here.
    if (alignment < 1 || alignment > 1024) {
        Error_Raise("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    SetReal(result, Buffer_Create(size, kind, alignment));
}

BUFFER_BUILTIN(buffer_delete)
{
    int32_t id = Arg_GetInt32(args, 0);
    IBuffer* buffer = Buffer_Get(id);
    // Deleting an id that names no buffer is no error.
    if (!buffer) return;
    // Checked before the call because Buffer_Delete reports a refusal just by returning false, and
    // its answer is not looked at below.
    if (buffer->UseCount() > 0) {
        Error_Raise("Cannot delete buffer, it's in use by %d others", buffer->UseCount());
        return;
    }
    Buffer_Delete(id);
}

BUFFER_BUILTIN(buffer_write)
{
    SetReal(result, -1);
    IBuffer* buffer = BufferArg(args, 0);
    int32_t type = Arg_GetInt32(args, 1);
    // The value goes on undecoded, since how to convert it depends on the type. The script gets
    // the code Write returns.
    if (buffer) SetReal(result, buffer->Write(type, &args[2]));
}

BUFFER_BUILTIN(buffer_read)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t type = Arg_GetInt32(args, 1);
    if (!buffer) return;
    // Both signs are needed: a nonzero return and a real -3 in result mean the read fell outside.
    // A -3 that was really stored comes with a return of 0 and reaches the script unchanged.
    if (buffer->Read(type, result) != 0 && ScriptValue_Kind(result) == VALUE_REAL && result->real == -3.0) {
        Error_Raise("Attempting to read from outside the buffer, returning 0");
        SetReal(result, 0);
    }
}

BUFFER_BUILTIN(buffer_poke)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t type = Arg_GetInt32(args, 2);
    if (buffer) buffer->Poke(offset, type, &args[3]);
}

BUFFER_BUILTIN(buffer_peek)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t type = Arg_GetInt32(args, 2);
    if (buffer) buffer->Peek(offset, type, result);
}

BUFFER_BUILTIN(buffer_seek)
{
    SetReal(result, -1);
    IBuffer* buffer = BufferArg(args, 0);
    int32_t base = Arg_GetInt32(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    if (buffer) SetReal(result, buffer->Seek(base, offset));
}

BUFFER_BUILTIN(buffer_tell)
{
    SetReal(result, -1);
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->m_position);
}

BUFFER_BUILTIN(buffer_get_size)
{
    SetReal(result, -1);
    // This is the full size of the buffer, not the part in use, which m_usedSize tracks.
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->m_size);
}

BUFFER_BUILTIN(buffer_get_type)
{
    IBuffer* buffer = QuietBufferArg(&args[0]);
    // A bad id answers -1 without raising an error, unlike buffer_get_size.
    SetReal(result, buffer ? buffer->m_kind : -1);
}

BUFFER_BUILTIN(buffer_get_alignment)
{
    IBuffer* buffer = QuietBufferArg(&args[0]);
    SetReal(result, buffer ? buffer->m_alignment : -1);
}

// Uses the quiet lookup, so a stale id, or a value that is no id at all, gives false and no error.
BUFFER_BUILTIN(buffer_exists) { ScriptValue_SetBool(result, QuietBufferArg(&args[0]) != nullptr); }

BUFFER_BUILTIN(buffer_get_address)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    ScriptValue_SetReal(result, 0);
    // The script gets the address of the block itself, not a copy, so it should not be kept across
    // a resize or the deletion of the buffer.
    result->ptr = buffer->m_data;
    result->kind = VALUE_PTR;
}

BUFFER_BUILTIN(buffer_sizeof) { SetReal(result, Buffer_TypeSize(Arg_GetInt32(args, 0))); }

BUFFER_BUILTIN(buffer_fill)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t type = Arg_GetInt32(args, 2);
    int32_t size = Arg_GetInt32(args, 4);
    // Scripts pass offset, type, value, size, but Fill takes the size second, so the arguments
    // change places here.
    if (buffer) buffer->Fill(offset, size, type, &args[3], -1, true);
}

BUFFER_BUILTIN(buffer_resize)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t size = Arg_GetInt32(args, 1);
    if (!buffer) return;
    // Buffer sounds play from the block: it stays where it is.
    if (buffer->m_soundRefs > 0) Error_Raise("Cannot resize buffer, it's in use by %d others", buffer->m_soundRefs);
    else buffer->Resize(size);
}

BUFFER_BUILTIN(buffer_copy)
{
    // The result is 0 whether or not the copy takes place; failures show up as errors.
    SetReal(result, 0);
    int32_t sourceId = Arg_GetInt32(args, 0);
    int32_t sourceOffset = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 2);
    int32_t destinationId = Arg_GetInt32(args, 3);
    int32_t destinationOffset = Arg_GetInt32(args, 4);
    // Looked up directly instead of through BufferArg, so that the error can say which of the two
    // ids is bad.
    IBuffer* source = Buffer_Get(sourceId);
    if (!source) {
        Error_Raise("Illegal Source Buffer Index %d", sourceId);
        return;
    }
    IBuffer* destination = Buffer_Get(destinationId);
    if (!destination) {
        Error_Raise("Illegal Destination Buffer Index %d", destinationId);
        return;
    }
    // Two ids name the same buffer only if they are equal, so this catches a copy of a buffer onto
    // itself before CopyTo starts.
    if (source == destination) {
        Error_Raise("Source and Destination buffers can't be the same");
        return;
    }
    source->CopyTo(sourceOffset, size, destination, destinationOffset);
}

BUFFER_BUILTIN(buffer_md5)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 2);
    if (buffer) buffer->Md5String(result, offset, size);
}

BUFFER_BUILTIN(buffer_sha1)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 2);
    if (buffer) buffer->Sha1String(result, offset, size);
}

BUFFER_BUILTIN(buffer_base64_encode)
{
    IBuffer* buffer = BufferArg(args, 0);
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 2);
    if (buffer) buffer->Base64Encode(result, offset, size);
}

BUFFER_BUILTIN(buffer_base64_decode)
{
    SetReal(result, -1);
    const char* text = Arg_GetString(args, 0);
    // Sizes the new buffer by the text. If no byte can be decoded, no buffer is made and the
    // result stays -1.
    int32_t count = DecodedCount(text);
    if (count <= 0) return;
    int32_t id = Buffer_Create(count, buffer_grow, 1);
    if (id < 0) return;
    // Cannot be null: the id was stored by Buffer_Create just now.
    IBuffer* buffer = Buffer_Get(id);
    buffer->Base64Decode(text, 0, -1);
    SetReal(result, id);
}

BUFFER_BUILTIN(buffer_base64_decode_ext)
{
    IBuffer* buffer = BufferArg(args, 0);
    const char* text = Arg_GetString(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    // Decodes into an existing buffer at the given offset, where buffer_base64_decode makes a new
    // one.
    if (buffer) buffer->Base64Decode(text, offset, -1);
}

BUFFER_BUILTIN(buffer_save)
{
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_GetString(args, 1);
    if (!buffer) return;
    buffer->SaveToFile(name, 0, -1);
    // A 0 says that the buffer was found, not that the file was written. SaveToFile reports a
    // failed write itself.
    SetReal(result, 0);
}

BUFFER_BUILTIN(buffer_save_ext)
{
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_GetString(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    int32_t size = Arg_GetInt32(args, 3);
    // The range is cut to the used bytes by UsedRange, so an offset beyond them saves the last
    // used byte rather than nothing, unless the size is 0.
    if (buffer) buffer->SaveToFile(name, offset, size);
}

BUFFER_BUILTIN(buffer_load)
{
    SetReal(result, -1);
    const char* name = Arg_GetString(args, 0);
    // The file is read into a temporary block first because its length decides the size of the new
    // buffer.
    std::string block;
    bool read = false;
    // Web addresses skip both lookups and so end in the message for a file that could not be
    // opened.
    if (std::strncmp(name, "http://", 7) != 0 && std::strncmp(name, "https://", 8) != 0) {
        if (File_ExistsInSaveArea(name)) read = File_LoadFromSaveArea(name, block);
        else if (File_ExistsInBundle(name)) read = File_LoadFromBundle(name, block);
    }
    if (!read || block.size() > size_t(BUFFER_MAX_SIZE)) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
        return;
    }
    int32_t id = Buffer_Create(int(block.size()), buffer_grow, 1);
    // The size was checked above and the kind is a known one, so Buffer_Create has returned a
    // valid id. An empty file gives a buffer of size 0.
    IBuffer* buffer = Buffer_Get(id);
    buffer->WriteFromMemory(block.data(), int(block.size()), 0, -1, 0);
    SetReal(result, id);
}

BUFFER_BUILTIN(buffer_load_ext)
{
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_GetString(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    // Takes the whole file, from its byte 0 on; the script's offset is the place in the buffer.
    if (buffer) buffer->LoadFromFile(name, 0, -1, offset);
}

BUFFER_BUILTIN(buffer_load_partial)
{
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_GetString(args, 1);
    int32_t sourceOffset = Arg_GetInt32(args, 2);
    int32_t sourceLength = Arg_GetInt32(args, 3);
    int32_t destinationOffset = Arg_GetInt32(args, 4);
    // The first offset and the length select bytes of the file, the last offset the place in the
    // buffer. A file that cannot be found or read leaves the buffer as it was, without an error
    // from here.
    if (buffer) buffer->LoadFromFile(name, sourceOffset, sourceLength, destinationOffset);
}

namespace {
// The buffer and surface of the two surface builtins; false after the error.
bool SurfaceArgs(const ScriptValue* args, IBuffer** buffer, int32_t* surface)
{
    *buffer = BufferArg(args, 0);
    *surface = Arg_GetInt32(args, 1);
    // BufferArg has raised the error for this case already, so one bad call does not report the
    // surface as well.
    if (!*buffer) return false;
    if (!Surface_Exists(*surface)) {
        Error_Raise("surface does not exist %d", *surface);
        return false;
    }
    return true;
}
} // namespace

BUFFER_BUILTIN(buffer_get_surface)
{
    IBuffer* buffer = nullptr;
    int32_t surface = -1;
    if (!SurfaceArgs(args, &buffer, &surface)) return;
    // The offset into the buffer is argument 3 and the gap in bytes between rows argument 4.
    // GetSurface copies nothing if the rows do not fit.
    buffer->GetSurface(surface, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

BUFFER_BUILTIN(buffer_set_surface)
{
    IBuffer* buffer = nullptr;
    int32_t surface = -1;
    if (!SurfaceArgs(args, &buffer, &surface)) return;
    // The offset is argument 3 here too, so both surface builtins take it in the same place.
    buffer->SetSurface(surface, Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

BUFFER_BUILTIN(buffer_compress)
{
    SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    int32_t offset = Arg_GetInt32(args, 1);
    int32_t size = Arg_GetInt32(args, 2);
    if (!buffer) {
        Error_ReportWithCallStack("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    int compressedSize = 0;
    uint8_t* block = buffer->Compress(offset, size, &compressedSize);
    // Passing true gives the block to the new buffer, so it is not freed here. With an empty range
    // or a zlib failure there is no block and the result stays -1.
    if (block) SetReal(result, Buffer_CreateFromMemory(block, compressedSize, true));
}

BUFFER_BUILTIN(buffer_decompress)
{
    SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Error_ReportWithCallStack("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    int inflatedSize = 0;
    uint8_t* block = buffer->Decompress(&inflatedSize);
    // The new buffer takes over the block, as in buffer_compress. Data that inflates to nothing
    // still has a block and gives a buffer of size 0.
    if (block) SetReal(result, Buffer_CreateFromMemory(block, inflatedSize, true));
}

namespace {

// The vertex-buffer builtins' texts for each check, by builtin.
struct VertexCopyTexts {
    const char* missing;
    const char* frozen;
    const char* empty;
    // Null switches the alignment check off in VertexRange.
    const char* alignment;
    // This and the start text may be null when the whole vertex buffer is taken, because the
    // checks that use them cannot fail then.
    const char* count;
    const char* start;
    const char* format;
    // Serves both a new buffer that could not be made and a destination id that names none.
    const char* destination;
};
// Takes the whole vertex buffer, so first is 0 and count the full number of vertices, already
// known to be above 0. That is why the count and start texts can be null.
const VertexCopyTexts kFromVertexBuffer = {
    "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.",
    "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer.",
    "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer.",
    "buffer_create_from_vertex_buffer: Illegal alignment size",
    nullptr,
    nullptr,
    "buffer_create_from_vertex_buffer: vertex format is invalid.",
    "buffer_create_from_vertex_buffer: Error occurred created buffer",
};
const VertexCopyTexts kFromVertexBufferExt = {
    "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.",
    "buffer_create_from_vertex_buffer_ext: Can't create buffer from frozen vertex buffer.",
    "buffer_create_from_vertex_buffer_ext: Can't create buffer from empty vertex buffer.",
    "buffer_create_from_vertex_buffer_ext: Illegal alignment size",
    "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid.",
    "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range.",
    "buffer_create_from_vertex_buffer_ext: vertex format is invalid.",
    "buffer_create_from_vertex_buffer: Error occurred created buffer",
};
// Copies into a buffer that already has its alignment, so there is no text and no check for one.
const VertexCopyTexts kCopyFromVertexBuffer = {
    "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index",
    "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer.",
    "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer.",
    nullptr,
    "buffer_copy_from_vertex_buffer: Specified number of verts invalid.",
    "buffer_copy_from_vertex_buffer: Specified start vertex out of range.",
    "buffer_copy_from_vertex_buffer: vertex format is invalid.",
    "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index",
};

// A view into the vertex buffer's own memory. It owns nothing, so the bytes must be copied out
// before that vertex buffer changes or goes away.
struct VertexBytes {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Returns false so that a check can report and leave in a single statement.
bool Refuse(const char* message)
{
    Error_ReportWithCallStack(message, false);
    return false;
}

// The bytes of `count` vertices from `first` on (all of them without `ranged`), after
// the checks in their order; false once one has been reported. An alignment of 0 is
// not checked.
bool VertexRange(const VertexCopyTexts& texts, int32_t id, int32_t alignment, bool ranged, int32_t first, int32_t count,
                 VertexBytes* out)
{
    const CVertexBuffer* vertices = VertexBuffer_Get(id);
    if (!vertices) return Refuse(texts.missing);
    // A vertex buffer without data in memory is reported as frozen, before the test for emptiness.
    if (vertices->frozen || !vertices->data) return Refuse(texts.frozen);
    // A contents format of -1 is refused here as empty, before the cast to unsigned below could
    // turn it into a huge id.
    if (vertices->vertexCount <= 0 || vertices->contentsFormat == -1) return Refuse(texts.empty);
    if (texts.alignment && (alignment < 1 || alignment > 1024)) return Refuse(texts.alignment);
    // The comma makes both assignments depend on the condition; splitting them into two statements
    // without braces would overwrite every caller's count.
    if (!ranged) first = 0, count = vertices->vertexCount;
    if (count < 1) return Refuse(texts.count);
    if (first < 0 || first >= vertices->vertexCount) return Refuse(texts.start);
    const CVertexFormat* format = VertexFormat_Find(uint32_t(vertices->contentsFormat));
    if (!format || format->m_stride <= 0) return Refuse(texts.format);
    // A count that runs past the last vertex is shortened, not refused. With 10 vertices, first 8
    // and count 5 leave 2. It stays at least 1, since first is below the vertex count.
    count = std::min(count, vertices->vertexCount - first);
    // Never past the bytes the buffer holds.
    const uint64_t stride = uint64_t(format->m_stride);
    // The products are taken in 64 bits so that they cannot wrap before the cut. With a stride of
    // 12, first 8 and count 2 want bytes 96 to 119; a capacity of 100 gives start 96 and size 4.
    const uint64_t start = std::min<uint64_t>(uint64_t(first) * stride, vertices->capacity);
    out->data = vertices->data + start;
    out->size = uint32_t(std::min<uint64_t>(uint64_t(count) * stride, vertices->capacity - start));
    return true;
}

// A new buffer of the kind and alignment holding the bytes; its id, or -1 when it could
// not be made.
int32_t CreateFromVertices(const VertexCopyTexts& texts, const VertexBytes& bytes, int32_t kind, int32_t alignment)
{
    // A size over the limit becomes id -1 without calling Buffer_Create. Buffer_Get answers null
    // for that as for a refused kind, so one test below covers both.
    const int32_t id = bytes.size <= uint32_t(BUFFER_MAX_SIZE) ? Buffer_Create(int(bytes.size), kind, alignment) : -1;
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) {
        Refuse(texts.destination);
        return -1;
    }
    // The buffer was just made with this many bytes, so the copy starts at its beginning and fills
    // it.
    if (bytes.size) std::memcpy(buffer->m_data, bytes.data, bytes.size);
    return id;
}

} // namespace

BUFFER_BUILTIN(buffer_create_from_vertex_buffer)
{
    SetReal(result, -1);
    const int32_t kind = Arg_GetInt32(args, 1), alignment = Arg_GetInt32(args, 2);
    VertexBytes bytes;
    // The two zeros for first and count are placeholders: without ranged, VertexRange replaces
    // them with the whole vertex buffer.
    if (VertexRange(kFromVertexBuffer, Arg_GetInt32(args, 0), alignment, false, 0, 0, &bytes))
        SetReal(result, CreateFromVertices(kFromVertexBuffer, bytes, kind, alignment));
}

BUFFER_BUILTIN(buffer_create_from_vertex_buffer_ext)
{
    SetReal(result, -1);
    const int32_t kind = Arg_GetInt32(args, 1), alignment = Arg_GetInt32(args, 2);
    VertexBytes bytes;
    // Scripts give the start vertex as argument 3 and the count as argument 4, after the kind and
    // alignment.
    if (VertexRange(kFromVertexBufferExt, Arg_GetInt32(args, 0), alignment, true, Arg_GetInt32(args, 3),
                    Arg_GetInt32(args, 4), &bytes))
        SetReal(result, CreateFromVertices(kFromVertexBufferExt, bytes, kind, alignment));
}

BUFFER_BUILTIN(buffer_copy_from_vertex_buffer)
{
    VertexBytes bytes;
    // The vertex side is checked before the destination, so when both ids are bad the script hears
    // about the vertex buffer. The alignment of 0 is not looked at, as this set of texts has none
    // for it.
    if (!VertexRange(kCopyFromVertexBuffer, Arg_GetInt32(args, 0), 0, true, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                     &bytes))
        return;
    IBuffer* destination = Buffer_Get(Arg_GetInt32(args, 3));
    if (!destination) {
        Refuse(kCopyFromVertexBuffer.destination);
        return;
    }
    // The bytes come from index 0 of the view, which already starts at the first wanted vertex.
    // Argument 4 is the offset in the destination.
    Buffer_CopyMemory(destination, bytes.data, int(bytes.size), 0, int(bytes.size), Arg_GetInt32(args, 4), true,
                      destination->m_kind == buffer_wrap, false);
}

namespace {
// One row of the registration table.
struct BufferBuiltin {
    const char* name;
    BuiltinFunction implementation;
    // Must cover the highest argument index the function reads, because the functions index args
    // without looking at argc. buffer_fill reads args[4], so it registers 5.
    int32_t argumentCount;
};

// The names here are the ones scripts call. The five asynchronous builtins are declared in
// BufferAsync.h and registered along with the rest.
const BufferBuiltin kBufferBuiltins[] = {
    {"buffer_create", F_buffer_create, 3},
    {"buffer_delete", F_buffer_delete, 1},
    {"buffer_write", F_buffer_write, 3},
    {"buffer_read", F_buffer_read, 2},
    {"buffer_poke", F_buffer_poke, 4},
    {"buffer_peek", F_buffer_peek, 3},
    {"buffer_seek", F_buffer_seek, 3},
    {"buffer_tell", F_buffer_tell, 1},
    {"buffer_get_size", F_buffer_get_size, 1},
    {"buffer_get_type", F_buffer_get_type, 1},
    {"buffer_get_alignment", F_buffer_get_alignment, 1},
    {"buffer_exists", F_buffer_exists, 1},
    {"buffer_get_address", F_buffer_get_address, 1},
    {"buffer_sizeof", F_buffer_sizeof, 1},
    {"buffer_fill", F_buffer_fill, 5},
    {"buffer_resize", F_buffer_resize, 2},
    {"buffer_copy", F_buffer_copy, 5},
    {"buffer_md5", F_buffer_md5, 3},
    {"buffer_sha1", F_buffer_sha1, 3},
    {"buffer_base64_encode", F_buffer_base64_encode, 3},
    {"buffer_base64_decode", F_buffer_base64_decode, 1},
    {"buffer_base64_decode_ext", F_buffer_base64_decode_ext, 3},
    {"buffer_save", F_buffer_save, 2},
    {"buffer_save_ext", F_buffer_save_ext, 4},
    {"buffer_load", F_buffer_load, 1},
    {"buffer_load_ext", F_buffer_load_ext, 3},
    {"buffer_load_partial", F_buffer_load_partial, 5},
    {"buffer_save_async", F_buffer_save_async, 4},
    {"buffer_load_async", F_buffer_load_async, 4},
    {"buffer_async_group_begin", F_buffer_async_group_begin, 1},
    {"buffer_async_group_end", F_buffer_async_group_end, 0},
    {"buffer_async_group_option", F_buffer_async_group_option, 2},
    {"buffer_get_surface", F_buffer_get_surface, 5},
    {"buffer_set_surface", F_buffer_set_surface, 5},
    {"buffer_compress", F_buffer_compress, 3},
    {"buffer_decompress", F_buffer_decompress, 1},
    {"buffer_create_from_vertex_buffer", F_buffer_create_from_vertex_buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_buffer_create_from_vertex_buffer_ext, 5},
    {"buffer_copy_from_vertex_buffer", F_buffer_copy_from_vertex_buffer, 5},
};
} // namespace

void Function_RegisterBuffers()
{
    // Clears any open group and queued work before the builtins are registered, so a repeated
    // registration starts from the same state as the first.
    BufferAsync_Reset();
    for (const BufferBuiltin& builtin : kBufferBuiltins)
        Function_Add(builtin.name, builtin.implementation, builtin.argumentCount);
}
