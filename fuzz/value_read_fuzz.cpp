// Reads serialised values from arbitrary bytes; whatever reads must write back and read
// again to the same bytes, and everything read must release cleanly.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);

    for (int n = 0; n < 16; n++) {
        ScriptValue value;
        value.i64 = 0;
        value.flags = 0;
        value.kind = VALUE_UNDEFINED;
        if (!ScriptValue_ReadFromBuffer(&value, &in)) {
            if (value.kind != VALUE_UNDEFINED) std::abort();
            break;
        }
        IBuffer once(16, buffer_grow, 1);
        if (!ScriptValue_WriteToBuffer(&value, &once)) std::abort();
        once.Seek(buffer_seek_start, 0);
        ScriptValue again;
        again.i64 = 0;
        again.flags = 0;
        again.kind = VALUE_UNDEFINED;
        if (!ScriptValue_ReadFromBuffer(&again, &once)) std::abort();
        IBuffer twice(16, buffer_grow, 1);
        if (!ScriptValue_WriteToBuffer(&again, &twice)) std::abort();
        if (once.m_usedSize != twice.m_usedSize || std::memcmp(once.m_data, twice.m_data, size_t(once.m_usedSize)) != 0)
            std::abort();
        ScriptValue_Release(&again);
        ScriptValue_Release(&value);
    }
    return 0;
}
