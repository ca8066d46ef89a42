// Reads the camera manager's saved-game record from arbitrary bytes over a manager that
// holds two cameras. A refused record must leave both as they were; a read one is
// written again and every camera freed.
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Room/Camera.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    g_CameraManager.Clear();
    g_CameraManager.AddCamera()->m_x = 7;
    g_CameraManager.AddCamera()->m_x = 9;
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);
    if (SaveStep commit = g_CameraManager.ReadFromBuffer(&in)) {
        commit();
        IBuffer out(16, buffer_grow, 1);
        g_CameraManager.WriteToBuffer(&out);
    } else {
        const CCamera* a = g_CameraManager.GetCamera(0);
        const CCamera* b = g_CameraManager.GetCamera(1);
        if (!a || !b || a->m_x != 7 || b->m_x != 9) std::abort();
    }
    g_CameraManager.Clear();
    return 0;
}
