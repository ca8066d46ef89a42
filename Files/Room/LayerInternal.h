// What the layer files share among themselves: map helpers, names in the data file,
// the pools and the id counters.
#pragma once

#include "Files/Room/Layer.h"
#include "Platform/Hash/HashMap.h"

void* MapGet(const CHashMapInt& map, int32_t key);
// Replaces the value when the key is there.
void MapPut(CHashMapInt& map, int32_t key, void* value);
// Only when the key still names that value.
void MapErase(CHashMapInt& map, int32_t key, const void* value);

// Texts in the loaded data file are used in place and never freed.
bool Layer_TextInData(const char* text);
char* Layer_CopyText(const char* text); // memory-manager copy

CLayer* Layer_TakeFromPool();
void Layer_ReturnToPool(CLayer* layer);
CLayerElement* Layer_NewElementOfKind(int32_t kind);
void Layer_ReturnElementToPool(CLayerElement* element);
int32_t Layer_TakeElementId();
void Layer_NoteDataLayerId(int32_t id);

// Into the room's list after layers of equal depth, and into the layer map.
void Layer_InsertByDepth(CRoom* room, CLayer* layer);
void Layer_AppendLayer(CRoom* room, CLayer* layer);
void Layer_MoveElementToTail(CLayerElement* element);
// Into a layer that belongs to no room yet.
void Layer_LinkElementAtTail(CLayer* layer, CLayerElement* element);
void Layer_UnbindElement(CLayerElement* element);
// Unbinds the element and returns it to its pool, leaving its layer's list and the
// room's maps as they are: for a room that drops them all.
void Layer_DropElement(CLayerElement* element);
