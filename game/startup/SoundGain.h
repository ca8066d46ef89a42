// The gain of a voice or sound as the sound scripts compute with it.
#pragma once

#include "GameNames.h"

namespace game {

// With the runtime's audio off the gain builtin gives no result: such a sound is silent.
inline Value SoundGain(const Value& id)
{
    Value gain = audio_sound_get_gain(id);
    if (gain.Kind() == VALUE_UNDEFINED) return 0;
    return gain;
}

} // namespace game
