// The resource builtins: sprites, backgrounds, fonts, legacy sounds, scripts, paths,
// timelines, objects, rooms, the texture controls and the asset lookups.
#pragma once

// Registers the family in its fixed order; the version-2 flag must be known.
void Function_RegisterResource();
