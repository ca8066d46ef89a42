// A writer-made game loaded from its bytes for one fuzz input and freed after it: its
// room started, so that code has instances to run on. Shared by the bytecode targets.
#pragma once

#include "DataFileFuzz.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/CodeLink.h"
#include "Files/Function/Function_File.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Motion/Motion.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <vector>

namespace game_run_fuzz {

// The game from its bytes (which the loader patches: pass a fresh copy each time), its
// first room started; false when the file does not load.
inline bool LoadGame(std::vector<uint8_t>& bytes)
{
    static CompiledCodeLink link;
    Code_LinkCompiled(&link);
    Code_SetLink(&link);
    uint8_t* data = bytes.data();
    if (!GameFile_PreScan(data, uint32_t(bytes.size())) || !GameFile_ProcessChunks(data, uint32_t(bytes.size())) ||
        !Script_Prepare())
        return false;
    Run_Init();
    return true;
}

// As LoadGame, with at least two instances in the room.
inline bool Load(std::vector<uint8_t>& bytes)
{
    return LoadGame(bytes) && Run_Room && Run_Room->m_active.head && Run_Room->m_active.head->m_roomNext;
}

inline void Unload()
{
    Run_FreeRooms();
    Run_ClearPendingLists();
    Instance_ClearIdMap(0);
    Room_FreeAll();
    Object_FreeEventLists();
    Object_FreeTable();
    DS_FreeAll();
    Grid_FreeAll();
    VertexBuffer_FreeAll();
    Buffer_FreeAll();
    File_CloseAllFiles();
    datafile_fuzz::FreeTables();
    GameFile_Reset();
}

} // namespace game_run_fuzz
