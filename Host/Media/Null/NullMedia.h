// Null media back end: no CD drive, no MP3 player.
#pragma once

#include "Host/Media/Media.h"

namespace Host {
IMedia* NullMedia_Get();
}
