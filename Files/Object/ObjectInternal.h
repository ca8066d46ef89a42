// Shared between the object sources only.
#pragma once

#include <cstdint>

class CEvent;
class CObjectLM;

void Object_KeepEvent(CEvent* event);
void Object_Insert(CObjectLM* record);
void Object_SetCount(int32_t count);
