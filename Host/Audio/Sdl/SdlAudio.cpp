// SDL audio back end: the default playback device, asked for float stereo at 48000 Hz;
// SDL converts to whatever the hardware takes, so the mixer always writes that.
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
} // namespace

IAudioOutput* SdlAudio_Create() { return new SdlAudio(); }

} // namespace Host
