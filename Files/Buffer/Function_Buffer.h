// The buffer builtins.
#pragma once

// Registers the buffer builtins, then the three that copy from vertex buffers (the
// "Buffers.." step of the start-up list); open async groups and queued files are dropped.
void Function_RegisterBuffers();
