// The audio debug overlay: one line per source with its buffers, gain and position, and
// a box per queued buffer; and the builtin that switches it.
#include "Files/Sound/DURavoRO/ALu.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Main.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t kOutline = 0x0FF00000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0xFFFF0000; // red in the low byte
constexpr int32_t kOverlayAudio = 16;

uint32_t LineColour(int32_t state)
{
    switch (state) {
    case AL_PLAYING: return kWhite;
    case AL_PAUSED: return 0xFF00FFFF;
    default: return 0xFF0000FF;
    }
}

__attribute__((format(printf, 4, 5))) void Print(float x, float y, uint32_t colour, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugOverlay_PrintOutlined(x, y, kOutline, colour, "%s", text);
}

float TextWidth(const char* text) { return float(DebugOverlay_TextWidth(text, int32_t(std::strlen(text)))); }
} // namespace

void ALu_DrawDebug()
{
    ALContextLock lock;
    if (!lock.context) return;

    const float w3 = TextWidth("MMM");
    const float w5 = TextWidth("MMMMM");
    const float w8 = TextWidth("MMMMMMMM");
    const float h = DEBUG_OVERLAY_LINE_HEIGHT;
    Print(10, 100, kWhite, "Audio Debug!");
    Print(10, 100 + h, kWhite, "Active Sources");

    float y = 100 + 2 * h;
    for (const CALSource* source = lock.context->sourceHead; source; source = source->next) {
        if (source->state == AL_INITIAL) continue;
        const uint32_t colour = LineColour(source->state);
        const CALBuffer* current = source->buffer;
        bool bound = Audio_VoiceSlotInUse(int32_t(source->name) - 1);
        float x = 10;
        Print(x, y, colour, "%d", int32_t(source->name));
        Print(x += w3, y, colour, "%d", bound && current ? int32_t(current->name) : -1);
        Print(x += w3, y, colour, "%d", source->buffersProcessed);
        Print(x += w3, y, colour, "%d", source->buffersQueued);
        Print(x += w3, y, colour, "%d", AL_TruncateToInt32(source->appliedGain * 65536.0f));
        Print(x += w5, y, colour, "%-10s", current ? (current->debugName ? current->debugName : "test") : "none");
        Print(x += 2 * w8, y, colour, "%08x", source->bufferPosition);
        x += w8;
        for (const CALBuffer* queued = source->queueHead; queued; queued = queued->queueNext, x += 105) {
            DebugOverlay_AddRect(x, y, 100, h, colour);
            Print(x + 40, y, kBlue, "%d", int32_t(queued->name));
            if (queued == current && queued->frameCount)
                DebugOverlay_AddRect(x + float(source->bufferPosition) * 100.0f / float(queued->frameCount), y, 1, h,
                                     kBlue);
        }
        y += h;
    }
}

void AudioDebug_SetOverlay(bool on) { g_DebugOverlayFlags = on ? kOverlayAudio : 0; }

void F_AudioDebug(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (g_AudioDisabled) return;
    result->kind = VALUE_REAL;
    result->real = 0;
    AudioDebug_SetOverlay(Arg_GetInt32(args, 0) > 0);
}
