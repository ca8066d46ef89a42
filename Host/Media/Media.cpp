// The media control back end: the MP3 player (with the null one's CD drive behind it),
// unless a test puts its own.
#include "Host/Media/Media.h"

#include "Host/Media/Mpg123/Mpg123Media.h"

namespace Host {

namespace {
IMedia* g_media = nullptr;
} // namespace

IMedia* Media_Get() { return g_media ? g_media : Mpg123Media_Get(); }

void Media_SetBackEnd(IMedia* media) { g_media = media; }

} // namespace Host
