// The legacy tile builtins of the graphics group.
#pragma once

// Registers the names in their order within the graphics group.
void Function_RegisterLegacyTiles();
