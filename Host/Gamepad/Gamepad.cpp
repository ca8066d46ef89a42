// The choice of gamepad back end, made once for the process.
#include "Host/Gamepad/Gamepad.h"

#include "Files/Debug/Console.h"
#include "Host/Gamepad/Null/NullGamepad.h"
#include "Host/Gamepad/Sdl/SdlGamepad.h"
#include "Host/System/System.h"

namespace Host {

namespace {
struct BackEnd {
    const char* name;
    bool needsDevice; // skipped when headless
    IGamepadHost* (*start)(std::string* whyNot);
};

IGamepadHost* Choose()
{
    static const BackEnd kBackEnds[] = {
        {"sdl", true, SdlGamepad_Start},
        {"null", false, NullGamepad_Start},
    };
    bool headless = System_IsHeadless();
    for (const BackEnd& backEnd : kBackEnds) {
        if (headless && backEnd.needsDevice) continue;
        std::string whyNot;
        if (IGamepadHost* host = backEnd.start(&whyNot)) return host;
        DebugConsole->Output("Gamepad back end %s cannot start: %s\n", backEnd.name, whyNot.c_str());
    }
    return nullptr;
}

IGamepadHost* g_installed = nullptr;
} // namespace

IGamepadHost* Gamepad_Host()
{
    if (g_installed) return g_installed;
    // Lives as long as the process.
    static IGamepadHost* chosen = Choose();
    return chosen;
}

void Gamepad_SetBackEnd(IGamepadHost* host) { g_installed = host; }

} // namespace Host
