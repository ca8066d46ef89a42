// Null audio back end: no output; opening it always fails.
#pragma once

#include "Host/Audio/Audio.h"

namespace Host {
IAudioOutput* NullAudio_Create();
}
