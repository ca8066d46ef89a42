// Null skeletal-animation kit: reads no atlas, so no skeleton is ever made.
#pragma once

#include "Host/Skeleton/Skeleton.h"

namespace Host {
ISkeletonKit* NullSkeleton_Get();
}
