// Null audio back end: there is no output to open, so the runtime mixes on its own
// silent device instead.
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

} // namespace Host
