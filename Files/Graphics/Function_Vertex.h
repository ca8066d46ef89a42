// The vertex format and vertex buffer builtin families.
#pragma once

// Registered at the end of the "Shaders.." step.
void Function_RegisterVertexFormats();
// Registered in the "Buffers.." step, after the binary-buffer builtins, with the checked
// writers.
void Function_RegisterVertexBuffers();
// Installs the checked writers (true) or the unchecked ones of release mode (false),
// with the matching vertex_submit and vertex_freeze.
void Function_SwapVertexWriters(bool checked);
