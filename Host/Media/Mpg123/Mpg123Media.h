// The media back end of this system: music files opened as the media control's
// "mpegvideo" device, decoded by libmpg123 and played through the mixer; every other
// device is the null back end's (no CD drive).
#pragma once

#include "Host/Media/Media.h"

namespace Host {
IMedia* Mpg123Media_Get();
}
