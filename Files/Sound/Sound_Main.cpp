// The sound back end both audio systems share: the mixer's default context for the
// whole run and the per-frame tick; and the legacy layer's sound table, still empty.
#include "Files/Sound/Sound_Main.h"

#include "Files/Debug/Console.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/DURavoRO/AL.h"

namespace {
bool g_initialised = false;
float g_masterVolume = 1.0f;
} // namespace

void Sound_InitHardware()
{
    if (!g_AudioDisabled) {
        g_initialised = true;
        int argc = 0;
        char empty[] = "";
        char* argv[] = {empty};
        alOpenDefaultContext(&argc, argv);
        if (int32_t error = alGetError()) DebugConsole->Output("AL Error : %08x(%d)\n", uint32_t(error), error);
    }
    Audio_Init();
}

bool Sound_Prepare() { return true; }

void Sound_Tick()
{
    if (g_AudioDisabled) return;
    Audio_CheckError("SoundHardware::Tick");
    Audio_Tick();
}

bool Sound_End()
{
    if (g_AudioDisabled || !g_initialised) return true;
    Audio_Quit();
    alCloseDefaultContext();
    g_initialised = false;
    return true;
}

CSound* Sound_Get(int32_t) { return nullptr; }

int32_t Sound_Find(const char*) { return -1; }

void Sound_StopAll() {}

void Sound_SetMasterVolume(float volume) { g_masterVolume = volume; }
