// The layer builtins: layers, instances on layers, layer elements, tilemaps and tile words.
#pragma once

// Registers the family's 156 names; start-up calls it once with the other registrars.
void Function_RegisterLayers();
