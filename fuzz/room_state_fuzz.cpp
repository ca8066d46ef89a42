// Reads a room's saved-game record from arbitrary bytes into a room that already holds
// a caption and a tile. A refused record must leave the room as it was; a read one is
// written again and the room freed with everything it holds.
#include "Files/Buffer/Buffer.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    g_InstanceVariableCount = 4;
    g_Version2 = true;
    Instance_SetVersion2(true);
    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);
    {
        CRoom room;
        room.m_caption = "seed";
        room.m_tiles.push_back(RoomTile{});
        const bool registered = size % 2 == 1;
        if (room.ReadState(&in, registered)) {
            IBuffer out(16, buffer_grow, 1);
            room.WriteState(&out);
        } else if (room.m_caption != "seed" || room.m_tiles.size() != 1 || room.m_layerCount != 0 ||
                   room.m_active.count != 0) {
            std::abort();
        }
        room.Clear();
    }
    Run_ClearPendingLists();
    return 0;
}
