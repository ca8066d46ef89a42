// The audio builtin family: the legacy sound_, CD and MCI builtins and the audio_
// builtins, registered in their fixed order.
#pragma once

void Function_RegisterSound();
