// A current mixer context on a silent device whose thread never starts, made once per
// fuzz process, so that buffers can be made and mixed without any output.
#pragma once

#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"

inline void SilentMixer_MakeCurrent()
{
    static ALCdevice_null device;
    static CALContext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
}
