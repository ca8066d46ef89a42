// SDL audio back end: the default playback device, asked for float stereo at 48000 Hz;
// SDL converts to whatever the hardware takes, so the mixer always writes that. Capture
// devices deliver 16-bit mono at the asked rate, converted by SDL as well.
#include "Host/Audio/Sdl/SdlAudio.h"

#include <SDL.h>

namespace Host {

namespace {
constexpr int kFrequency = 48000;
constexpr int kChannels = 2;
constexpr Uint16 kFramesPerCallback = 1024;

class SdlAudio final : public IAudioOutput {
public:
    ~SdlAudio() override
    {
        if (!m_device) return;
        // Joins SDL's audio thread: no callback runs afterwards.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return "sdl"; }

    bool Open(AudioRender render, void* user, AudioFormat* format, std::string* whyNot) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (whyNot) *whyNot = SDL_GetError();
            return false;
        }
        m_render = render;
        m_user = user;
        SDL_AudioSpec want{};
        want.freq = kFrequency;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = kFramesPerCallback;
        want.callback = Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts, and the callback always gets the asked format.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_device) {
            if (whyNot) *whyNot = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        *format = {uint32_t(kFrequency), kChannels, 32, true};
        return true;
    }

    void Start() override { SDL_PauseAudioDevice(m_device, 0); }

    void Stop() override
    {
        // Locking waits for a running callback; once paused, none starts again.
        SDL_LockAudioDevice(m_device);
        SDL_PauseAudioDevice(m_device, 1);
        SDL_UnlockAudioDevice(m_device);
    }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<SdlAudio*>(user);
        self->m_render(self->m_user, stream, uint32_t(length) / (kChannels * sizeof(float)));
    }

    SDL_AudioDeviceID m_device = 0;
    AudioRender m_render = nullptr;
    void* m_user = nullptr;
};

// A capture device in SDL's queue mode: SDL keeps what it captures until it is read.
// SDL converts to 16-bit mono at the asked rate, which the runtime's device takes as is.
class SdlCapture final : public IAudioCapture {
public:
    ~SdlCapture() override
    {
        if (m_device) SDL_CloseAudioDevice(m_device);
        if (m_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(int32_t endpoint, uint32_t frequency, AudioFormat* format, std::string* whyNot)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (whyNot) *whyNot = SDL_GetError();
            return false;
        }
        m_started = true;
        const int count = SDL_GetNumAudioDevices(1);
        const char* name = endpoint >= 0 && endpoint < count ? SDL_GetAudioDeviceName(endpoint, 1) : nullptr;
        if (!name) {
            if (whyNot) *whyNot = "no such capture device";
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = int(frequency);
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioSpec have{};
        m_device = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
        if (!m_device) {
            if (whyNot) *whyNot = SDL_GetError();
            return false;
        }
        *format = {frequency, 1, 16, false};
        return true;
    }

    bool Start() override
    {
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    bool Stop() override
    {
        SDL_PauseAudioDevice(m_device, 1);
        return true;
    }

    uint32_t PendingFrames() override { return SDL_GetQueuedAudioSize(m_device) / 2; }

    uint32_t Read(void* out, uint32_t frames) override { return SDL_DequeueAudio(m_device, out, frames * 2) / 2; }

private:
    SDL_AudioDeviceID m_device = 0;
    bool m_started = false;
};

void ListCaptureDevices(std::vector<std::string>* names)
{
    names->clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; i++) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        names->emplace_back(name ? name : "");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

IAudioCapture* OpenCaptureDevice(int32_t endpoint, uint32_t frequency, AudioFormat* format, std::string* whyNot)
{
    auto* capture = new SdlCapture();
    if (capture->Open(endpoint, frequency, format, whyNot)) return capture;
    delete capture;
    return nullptr;
}
} // namespace

IAudioOutput* SdlAudio_Create() { return new SdlAudio(); }

const AudioCaptureBackEnd* SdlAudio_Capture()
{
    static const AudioCaptureBackEnd kCapture = {"sdl", ListCaptureDevices, OpenCaptureDevice};
    return &kCapture;
}

} // namespace Host
