// Loads the virtual-key block of a legacy saved game from arbitrary bytes. A refused
// block must leave the table as it was; an accepted one must stay inside its 128 slots.
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/IO/IO.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    IO_Init();
    VirtualKey* first = IO_GetVirtualKey(0);
    first->flags = VIRTUAL_KEY_IN_USE;
    first->key = 77;
    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);
    SaveStep commit = IO_LoadVirtualKeys(&in);
    if (commit) commit();
    bool loaded = bool(commit);
    if (!loaded && (IO_VirtualKeyCount() != IO_VIRTUAL_KEY_SLOTS || IO_GetVirtualKey(0)->key != 77)) std::abort();
    if (IO_VirtualKeyCount() > IO_VIRTUAL_KEY_SLOTS) std::abort();
    // Whatever was loaded is used as the step uses it.
    IO_TakeEventSnapshot();
    IO_UpdateVirtualKeys();
    IO_FindFreeVirtualKey();
    IO_End();
    return 0;
}
