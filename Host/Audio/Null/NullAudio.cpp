// Null audio back end: there is no output to open, so the runtime mixes on its own
// silent device instead; and there is nothing to record from.
#include "Host/Audio/Null/NullAudio.h"

namespace Host {

namespace {
class NullAudio final : public IAudioOutput {
public:
    const char* Name() const override { return "null"; }
    bool Open(AudioRender, void*, AudioFormat*, std::string* whyNot) override
    {
        if (whyNot) *whyNot = "no audio output";
        return false;
    }
    void Start() override {}
    void Stop() override {}
};
} // namespace

IAudioOutput* NullAudio_Create() { return new NullAudio(); }

const AudioCaptureBackEnd* NullAudio_Capture()
{
    static const AudioCaptureBackEnd kCapture = {
        "null",
        [](std::vector<std::string>* names) { names->clear(); },
        [](int32_t, uint32_t, AudioFormat*, std::string* whyNot) -> IAudioCapture* {
            if (whyNot) *whyNot = "no capture endpoint";
            return nullptr;
        },
    };
    return &kCapture;
}

} // namespace Host
