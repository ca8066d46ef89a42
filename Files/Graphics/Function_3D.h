// The 3D, matrix and GPU-state builtin family ("3D.." step).
#pragma once

// Registers the family in its three groups, chosen by the data file's version-2 flag.
void Function_Register3D();
// The GPU-state builtins, registered with the version-2 group.
void Function_RegisterGPUState();
