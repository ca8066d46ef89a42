// Null audio back end: no output, and no capture endpoint; opening either always fails.
#pragma once

#include "Host/Audio/Audio.h"

namespace Host {
IAudioOutput* NullAudio_Create();
const AudioCaptureBackEnd* NullAudio_Capture();
}
