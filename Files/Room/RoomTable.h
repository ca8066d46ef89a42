// The room table (one template room per index, with its name), the room order from
// the general header, and the id counter for new legacy tiles.
#pragma once

#include <cstdint>

class CRoom;

// Before the data file is read: empties the tables.
void Room_Init();
// The ROOM chunk reader; false (with the reason on the debug console) for a bad chunk,
// which leaves the table empty.
bool Room_Load(const uint8_t* body, uint32_t length);
// The room order from the header chunk's body, placed by the format version byte; false
// when it does not fit in the body.
bool Room_LoadRoomOrder(const uint8_t* headerBody, uint32_t length, uint8_t formatVersion);
bool Room_Prepare();
// Shutdown: every template, name and the room order freed; no current room.
void Room_FreeAll();

CRoom* Room_Get(int32_t index);
bool Room_Exists(int32_t index);
int32_t Room_GetCount();
int32_t Room_CountLoaded();
const char* Room_GetName(int32_t index); // "<undefined>" for a missing room
int32_t Room_FindByName(const char* name);

// The room order; first and last are -1 when the order is empty.
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Next(int32_t room);
int32_t Room_Previous(int32_t room);
int32_t Room_OrderCount();
int32_t Room_OrderAt(int32_t position);

int32_t Room_Add();
int32_t Room_Duplicate(int32_t index);
bool Room_Assign(int32_t index, int32_t source);

// The legacy tile id counter from the general header; a new id is one above the last,
// which it becomes. (The instance id counter is kept with the instances.)
void Tile_SetLastId(int32_t id);
int32_t Tile_GetLastId();
int32_t Tile_TakeNewId();
