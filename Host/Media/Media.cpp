// The media control back end: there is one, the null one, unless a test puts its own.
#include "Host/Media/Media.h"

#include "Host/Media/Null/NullMedia.h"

namespace Host {

namespace {
IMedia* g_media = nullptr;
} // namespace

IMedia* Media_Get() { return g_media ? g_media : NullMedia_Get(); }

void Media_SetBackEnd(IMedia* media) { g_media = media; }

} // namespace Host
