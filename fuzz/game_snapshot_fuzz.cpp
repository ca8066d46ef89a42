// Reads a whole-game snapshot from arbitrary bytes into a running game of two objects and
// two globals. A refused snapshot must leave the game as it was; a read one is written
// again and every room, instance and camera it brought freed.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Files/IO/IO.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Files/Run/GameSave.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    g_InstanceVariableCount = 4;
    g_Version2 = size % 2 == 1;
    Instance_SetVersion2(g_Version2);
    Object_InitTable();
    Object_Add();
    Object_Add();
    CInstance global(2, 0, 0);
    g_pGlobal = &global;
    ScriptValue_SetReal(global.GetVariableSlot(0), 77.0);
    g_Score = 5;

    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);
    if (Game_ReadSnapshot(&in)) {
        IBuffer out(16, buffer_grow, 1);
        if (!Game_WriteSnapshot(&out)) std::abort();
    } else if (global.GetVariableSlot(0)->real != 77.0 || g_Score != 5 || Run_Room) {
        std::abort();
    }
    Run_FreeRooms();
    Instance_ClearIdMap(0);
    g_CameraManager.Clear();
    Run_ClearPendingLists();
    Object_FreeTable();
    g_pGlobal = nullptr;
    return 0;
}
