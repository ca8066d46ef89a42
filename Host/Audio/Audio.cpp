// The choice of audio back end: for output each time the playback device opens, for
// capture each time the capture endpoints are listed or one is opened.
#include "Host/Audio/Audio.h"

#include "Files/Debug/Console.h"
#include "Host/Audio/Null/NullAudio.h"
#include "Host/Audio/Sdl/SdlAudio.h"
#include "Host/System/System.h"

namespace Host {

namespace {
const AudioBackEnd kBackEnds[] = {
    {"sdl", true, SdlAudio_Create},
    {"null", false, NullAudio_Create},
};
const AudioBackEnd* g_list = kBackEnds;
int g_count = 2;
const AudioCaptureBackEnd* g_capture = nullptr;
} // namespace

IAudioOutput* AudioOutput_OpenFrom(const AudioBackEnd* list, int count, bool headless, AudioRender render,
                                   void* user, AudioFormat* format)
{
    for (int i = 0; i < count; i++) {
        if (headless && list[i].needsDevice) continue;
        IAudioOutput* output = list[i].create();
        std::string whyNot;
        if (output->Open(render, user, format, &whyNot)) return output;
        delete output;
        DebugConsole->Output("Audio back end %s cannot start: %s\n", list[i].name, whyNot.c_str());
    }
    return nullptr;
}

IAudioOutput* AudioOutput_Open(AudioRender render, void* user, AudioFormat* format)
{
    // A headless run plays on SDL's audio only when SDL_AUDIODRIVER names a driver (the
    // disk driver keeps what it plays in a file).
    const char* driver = System_GetEnvironment("SDL_AUDIODRIVER");
    const bool silent = System_IsHeadless() && !(driver && *driver);
    return AudioOutput_OpenFrom(g_list, g_count, silent, render, user, format);
}

void AudioOutput_SetBackEnds(const AudioBackEnd* list, int count)
{
    g_list = list ? list : kBackEnds;
    g_count = list ? count : 2;
}

const AudioCaptureBackEnd* AudioCapture_BackEnd()
{
    if (g_capture) return g_capture;
    return System_IsHeadless() ? NullAudio_Capture() : SdlAudio_Capture();
}

void AudioCapture_SetBackEnd(const AudioCaptureBackEnd* backEnd) { g_capture = backEnd; }

} // namespace Host
