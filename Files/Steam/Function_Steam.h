// The Steam link's builtins.
#pragma once

// Starts the link, then registers the steam_* builtins (the "Shaders.." step).
void Function_RegisterSteam();
