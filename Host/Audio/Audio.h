// Host audio: the default playback endpoint in the terms the mixer's playback device
// expects (open in a mix format, start, stop, and a callback that asks for n frames on
// the back end's own thread), and the capture endpoints in the terms of its capture
// device (listed by name, opened by index, polled for the frames they have captured).
// Back ends: Sdl (SDL2 audio) and Null (no output: the runtime then falls back to its
// own silent device; no capture endpoint).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

// Interleaved samples: floats, or signed 16-bit, or unsigned 8-bit.
struct AudioFormat {
    uint32_t frequency = 0;
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    bool isFloat = false;
};

// Writes `frames` frames of the opened format at `out`. Runs on the back end's thread.
using AudioRender = void (*)(void* user, void* out, uint32_t frames);

class IAudioOutput {
public:
    // Closes the output; no render call runs after it returns.
    virtual ~IAudioOutput() = default;
    IAudioOutput(const IAudioOutput&) = delete;
    IAudioOutput& operator=(const IAudioOutput&) = delete;

    virtual const char* Name() const = 0;
    // Opens the default output, stopped; `format` is what the render call must write.
    virtual bool Open(AudioRender render, void* user, AudioFormat* format, std::string* whyNot) = 0;
    // Render calls begin.
    virtual void Start() = 0;
    // Returns once no render call is running; the output plays silence until Start.
    // Never call it (nor delete the output) while holding a lock the render call takes.
    virtual void Stop() = 0;

protected:
    IAudioOutput() = default;
};

// Opens the first back end of the ordered list that can (SDL, unless the run is headless
// and SDL_AUDIODRIVER names no driver; then Null); one that cannot logs one line and the
// next is tried. Null when none opens.
IAudioOutput* AudioOutput_Open(AudioRender render, void* user, AudioFormat* format);

struct AudioBackEnd {
    const char* name;
    bool needsDevice; // skipped when headless
    IAudioOutput* (*create)();
};
IAudioOutput* AudioOutput_OpenFrom(const AudioBackEnd* list, int count, bool headless, AudioRender render,
                                   void* user, AudioFormat* format);
// Test seam: AudioOutput_Open walks this list instead (null restores the real one).
void AudioOutput_SetBackEnds(const AudioBackEnd* list, int count);

// ---- capture ----

// One opened capture endpoint, stopped until Start. Captured frames wait in the back end
// until they are read.
class IAudioCapture {
public:
    // Closes the endpoint.
    virtual ~IAudioCapture() = default;
    IAudioCapture(const IAudioCapture&) = delete;
    IAudioCapture& operator=(const IAudioCapture&) = delete;

    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // Frames captured and not yet read.
    virtual uint32_t PendingFrames() = 0;
    // Reads up to `frames` frames of the opened format into `out`; the frames read.
    virtual uint32_t Read(void* out, uint32_t frames) = 0;

protected:
    IAudioCapture() = default;
};

struct AudioCaptureBackEnd {
    const char* name;
    // One name per endpoint in the back end's order; an empty name for one that cannot be
    // read, so every endpoint keeps its own index.
    void (*list)(std::vector<std::string>* names);
    // The endpoint of that index, capturing mono at `frequency` in a format the back end
    // chooses, reported in `format`; null with the reason when it cannot open.
    IAudioCapture* (*open)(int32_t endpoint, uint32_t frequency, AudioFormat* format, std::string* whyNot);
};

// The capture back end: SDL unless headless, else Null (no endpoints).
const AudioCaptureBackEnd* AudioCapture_BackEnd();
// Test seam: the back end to use instead (null restores the real one).
void AudioCapture_SetBackEnd(const AudioCaptureBackEnd* backEnd);

} // namespace Host
