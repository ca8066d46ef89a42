// Writer-side vector artwork for tests: solid rectangles and the objects that place them.
#pragma once

#include "tools/datafile/DataFile.h"

#include <cstdint>

// A solid rectangle between two corners in twips, as two triangles.
inline datafile::VectorDefinition VectorRect(int32_t id, float x0, float y0, float x1, float y1, uint32_t colour)
{
    datafile::VectorDefinition def;
    def.id = id;
    datafile::VectorSubshape sub;
    sub.fills = {datafile::VectorFill{}};
    sub.fills[0].colour = colour;
    datafile::VectorMesh mesh;
    mesh.fillPoints = {x0, y0, x1, y0, x1, y1, x0, y1};
    mesh.fillTriangles = {0, 1, 2, 0, 2, 3};
    sub.meshes = {mesh};
    def.subshapes = {sub};
    return def;
}

// An object showing a definition at a depth, moved by (tx, ty) twips.
inline datafile::VectorObject VectorPlace(int32_t definition, int32_t depth, float tx = 0, float ty = 0,
                                          int32_t clipDepth = 0)
{
    datafile::VectorObject o;
    o.definition = definition;
    o.depth = depth;
    o.clipDepth = clipDepth;
    o.matrix = {1, 0, tx, 0, 1, ty, 0, 0, 1};
    return o;
}
