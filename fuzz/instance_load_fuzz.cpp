// Loads one instance's saved-game record from arbitrary bytes. A refused record must
// leave the instance's variables as they were; both outcomes must release cleanly.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    g_InstanceVariableCount = 4;
    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);
    {
        CInstance target(0, 0, 1, 0, false);
        ScriptValue_SetReal(target.GetVariableSlot(2), 77.0);
        bool loaded = target.LoadState(&in, false);
        if (!loaded && target.GetVariableSlot(2)->real != 77.0) std::abort();
    }
    return 0;
}
