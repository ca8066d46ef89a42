// The skeletal-animation kit: there is one, the null one, unless a test puts its own.
#include "Host/Skeleton/Skeleton.h"

#include "Host/Skeleton/Null/NullSkeleton.h"

namespace Host {

namespace {
ISkeletonKit* g_kit = nullptr;
} // namespace

ISkeletonKit* Skeleton_Kit() { return g_kit ? g_kit : NullSkeleton_Get(); }

void Skeleton_SetBackEnd(ISkeletonKit* kit) { g_kit = kit; }

} // namespace Host
