// Shared between the instance sources only.
#pragma once

bool Instance_IsVersion2();
// Asks the processor for the id map's entry of the id, ahead of a lookup.
void Instance_PrefetchIdMapEntry(int32_t id);
