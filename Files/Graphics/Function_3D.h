// The 3D, matrix and GPU-state builtin family ("3D.." step).
#pragma once

#include "Files/Code/Function.h"

#include <cstddef>

// Registers the family in its three groups, chosen by the data file's version-2 flag.
void Function_Register3D();
// The parts of the family that live beside their subsystems, in registration order.
void Function_Register3DState();
void Function_Register3DPrimitives();
void Function_Register3DModels();
// The d3d_ light names and the alpha-blend switch, or with version-2 data the draw_ ones.
void Function_Register3DLights(bool version2);
// The GPU-state builtins, registered with the version-2 group.
void Function_RegisterGPUState();

// One name of a registrar's table, in registration order.
struct Function3DRow {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};
template <size_t N> void Function3D_AddRows(const Function3DRow (&rows)[N])
{
    for (const Function3DRow& row : rows) Function_Add(row.name, row.implementation, row.argumentCount, false);
}
