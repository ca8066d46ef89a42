// SDL audio back end: the default playback device in float stereo at 48000 Hz.
#pragma once

#include "Host/Audio/Audio.h"

namespace Host {
IAudioOutput* SdlAudio_Create();
}
