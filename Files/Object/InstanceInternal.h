// Shared between the instance sources only.
#pragma once

#include "Platform/FetchAhead.h"

#include <cstdint>

bool Instance_IsVersion2();
// Asks the processor for the id map's entry of the id, ahead of a lookup.
QV_FETCH_AHEAD void Instance_PrefetchIdMapEntry(int32_t id);
