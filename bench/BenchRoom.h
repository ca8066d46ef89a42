// For the room benchmarks: objects and one room (empty unless given) written to a data
// file and read by the real OBJT and ROOM readers, with the event lists built, over nothing
// that an earlier benchmark or game run of the process left.
#pragma once

#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "tools/datafile/DataFile.h"

// The rooms, objects, physics records and game-file state of whatever ran before.
inline void BenchRoom_Reset()
{
    Run_FreeRooms();
    Room_FreeAll();
    Physics_FreeAll();
    Object_FreeEventLists();
    Object_FreeTable();
    GameFile_Reset();
    // As the options' default: a game of the second format generation leaves it on.
    Object_SetCollisionTreeOption(false);
}

// `file` keeps the bytes that the readers point into.
inline void BenchRoom_Load(datafile::DataFile df, datafile::Written& file, const datafile::Room& room = {})
{
    BenchRoom_Reset();
    df.header.majorVersion = 1;
    df.rooms.push_back(room);
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
    file = df.Write();
    GameFile_Base = file.bytes.data();
    GameFile_Size = uint32_t(file.bytes.size());
    g_GameHeader.formatVersion = 17;
    Object_SetFormatVersion(17);
    Instance_SetVersion2(false);
    const datafile::ChunkPlace* objt = file.layout.Find("OBJT");
    const datafile::ChunkPlace* rooms = file.layout.Find("ROOM");
    Object_Load(GameFile_Base + objt->bodyOffset, uint32_t(objt->size));
    Object_BuildEventLists();
    Room_Load(GameFile_Base + rooms->bodyOffset, uint32_t(rooms->size));
}
