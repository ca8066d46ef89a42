// The choice of graphics back end, made once when the graphics start.
#include "Host/Gpu/Gpu.h"

#include "Files/Debug/Console.h"
#include "Host/Gpu/Null/NullGpu.h"
#include "Host/System/System.h"

namespace Host {

namespace {
IGpu* g_started = nullptr;
}

IGpu* Gpu_StartFrom(const GpuBackEnd* list, int count, bool headless, IWindow* window, int width, int height,
                    uint32_t flags, int* result)
{
    int last = GPU_FAILED;
    for (int i = 0; i < count; i++) {
        if (headless && list[i].needsDisplay) continue;
        IGpu* gpu = list[i].create();
        last = gpu->Start(window, width, height, flags);
        if (last == GPU_OK) {
            if (result) *result = GPU_OK;
            return gpu;
        }
        DebugConsole->Output("Graphics back end %s cannot start (result %d)\n", list[i].name, last);
        delete gpu;
    }
    if (result) *result = last;
    return nullptr;
}

int Gpu_Start(IWindow* window, int width, int height, uint32_t flags)
{
    // The GL ES device goes first here once it exists.
    static const GpuBackEnd kBackEnds[] = {
        {"null", false, NullGpu_Create},
    };
    if (g_started) {
        g_started->Shutdown();
        delete g_started;
        g_started = nullptr;
    }
    int result = GPU_FAILED;
    g_started = Gpu_StartFrom(kBackEnds, 1, System_IsHeadless(), window, width, height, flags, &result);
    return result;
}

IGpu* Gpu_Host() { return g_started; }

} // namespace Host
