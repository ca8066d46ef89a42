// The HTTP builtins and the request headers that http_request builds from a ds_map.
#pragma once

#include <cstdint>
#include <string>

// The headers of a ds_map as "name: value" lines, each ended by CR LF, in the map's walk
// order; empty for an id that names no map. With `contentLength`, a "Content-Length"
// entry lowers it (the smaller wins) and is written with it. An entry whose name or value
// holds a line break is left out, with a line on the debug console.
std::string HTTP_BuildHeaderText(int32_t mapId, int64_t* contentLength);

// Registers the six HTTP builtins (part of the "File.." family).
void Http_RegisterFunctions();
