// SDL audio back end: the default playback device in float stereo at 48000 Hz, and
// SDL's capture devices in 16-bit mono.
#pragma once

#include "Host/Audio/Audio.h"

namespace Host {
IAudioOutput* SdlAudio_Create();
const AudioCaptureBackEnd* SdlAudio_Capture();
}
