// Buffer reads over arbitrary bytes in every kind and alignment: typed reads, peeks,
// relative seeks, block reads, fills and copies must stay inside the buffer; and the
// bytes inflated as a zlib stream, which must stop at the inflation limit.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Support/Stream.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void ReadEveryType(IBuffer& buffer)
{
    ScriptValue value{};
    value.kind = VALUE_UNDEFINED;
    for (int type = 0; type <= 14; type++) {
        buffer.Seek(buffer_seek_start, 0);
        // Wrap buffers never run out: a bounded number of reads is enough.
        for (int i = 0; i < 64 && buffer.Read(type, &value) == 0; i++)
            if (buffer.m_position < 0 || buffer.m_phase < 0 || buffer.m_phase >= buffer.m_alignment) std::abort();
    }
    ScriptValue_Release(&value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    if (size < 2) return 0;
    int kind = data[0] % 5;
    int alignment = 1 << ((data[0] >> 3) % 10);
    int stride = int(int8_t(data[1]));
    const uint8_t* bytes = data + 2;
    int n = int(size - 2);

    auto* copy = static_cast<uint8_t*>(Memory_Alloc(uint32_t(n > 0 ? n : 1), __FILE__, __LINE__, false));
    if (n) std::memcpy(copy, bytes, size_t(n));
    IBuffer* buffer = kind == buffer_fast ? static_cast<IBuffer*>(new Buffer_Fast(copy, n, kind, alignment, true))
                                          : new Buffer_Standard(copy, n, kind, alignment, true);
    buffer->m_usedSize = n;
    ReadEveryType(*buffer);

    ScriptValue value{};
    value.kind = VALUE_UNDEFINED;
    for (int i = 0; i + 4 <= n; i += 4) {
        int32_t offset;
        std::memcpy(&offset, bytes + i, 4);
        buffer->Peek(offset, bytes[i] % 14, &value);
        buffer->Seek(buffer_seek_relative, offset);
        uint8_t block[64];
        buffer->ReadBlock(block, 1, bytes[i + 1] % 64);
    }
    ScriptValue_SetReal(&value, double(data[0]));
    buffer->Fill(stride, n / 2, 1 + data[1] % 12, &value, stride, (data[0] & 4) != 0);
    ScriptValue_Release(&value);

    IBuffer target(n / 3, data[1] % 3, alignment);
    buffer->CopyTo(stride, n, &target, -stride);
    if (target.m_usedSize > target.m_size) std::abort();

    int inflated = 0;
    uint8_t* out = buffer->Decompress(&inflated);
    if (out && (inflated < 0 || inflated > STREAM_INFLATE_LIMIT)) std::abort();
    Memory_Free(out);
    delete buffer;
    // Texts of number arguments live in the frame's scratch area.
    Scratch_Reset();
    return 0;
}
