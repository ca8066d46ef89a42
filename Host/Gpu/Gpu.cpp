// The choice of graphics back end, made once for the process.
#include "Host/Gpu/Gpu.h"

#include "Files/Debug/Console.h"
#include "Host/Gpu/Gles/GlesGpu.h"
#include "Host/Gpu/Null/NullGpu.h"
#include "Host/System/System.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Mesa's drivers and LLVM, loaded by EGL, take dynamic TLS blocks whose bounds the
// sanitizer guesses from the bytes before them; a wrong guess crashes the leak check.
// Those blocks stay reachable through the thread's own TLS, so nothing goes unscanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace Host {

namespace {
IGpu* g_opened = nullptr;
IGpu* g_override = nullptr;
} // namespace

IGpu* Gpu_OpenFrom(const GpuBackEnd* list, int32_t count, IWindow* window)
{
    for (int32_t i = 0; i < count; i++) {
        std::string whyNot;
        if (IGpu* gpu = list[i].open(window, &whyNot)) return gpu;
        DebugConsole->Output("Graphics back end %s cannot start: %s\n", list[i].name, whyNot.c_str());
    }
    return nullptr;
}

IGpu* Gpu_Open(IWindow* window)
{
    if (g_override) return g_override;
    if (g_opened) return g_opened;
    static const GpuBackEnd kBackEnds[] = {
        {"gles", GlesGpu_Open},
        {"null", NullGpu_Open},
    };
    const char* asked = System_GetEnvironment("QUORVANE_GPU");
    bool nullOnly = asked && std::strcmp(asked, "null") == 0;
    g_opened = nullOnly ? Gpu_OpenFrom(kBackEnds + 1, 1, window) : Gpu_OpenFrom(kBackEnds, 2, window);
    return g_opened;
}

IGpu* Gpu_Host() { return g_override ? g_override : g_opened; }

void Gpu_SetBackEnd(IGpu* gpu) { g_override = gpu; }

} // namespace Host
