// Shared between the instance sources only.
#pragma once

#include <cstdint>

class CInstance;

void Instance_QueueObjectChange(CInstance* instance);
bool Instance_IsVersion2();

// The pending arrays, for the iterator and the world walks.
struct InstanceArray {
    CInstance** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
const InstanceArray& Instance_ObjectChangeArray();
const InstanceArray& Instance_ActivationArray();
const InstanceArray& Instance_DeactivationArray();
