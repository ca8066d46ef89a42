// Shared by the fuzz targets that run a writer-made game without a compiled table: the
// game loaded as start-up loads it, its first room started, and everything it made freed
// after each input, so that every input starts from the same state.
#pragma once

#include "DataFileFuzz.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Function/Function_File.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Motion/Motion.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Script/Script.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "tests/support/FakeClock.h"

#include <cstdint>
#include <set>
#include <vector>

namespace game_fuzz {

inline void NoCompiledTable(CompiledCodeLink* link) { link->functionCount = 0; }

// For targets that run the bytecode of writer-made games: no compiled table, a quiet null
// device, a stepped clock.
inline void SetupBytecodeRuns()
{
    datafile_fuzz::Setup(true);
    Error_SetHeadless(true);
    static FakeClock clock(1000);
    Host::System_SetClockBackEnd(&clock);
    Code_SetCompiledCodeProvider(NoCompiledTable);
    Variable_RegisterBuiltIns();
}

// False when the file does not load.
inline bool Load(std::vector<uint8_t>& bytes)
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

// As Load, and false unless the first room has at least two instances for code to run on.
inline bool LoadWithRoom(std::vector<uint8_t>& bytes)
{
    return Load(bytes) && Run_Room && Run_Room->m_active.head && Run_Room->m_active.head->m_roomNext;
}

// The script objects that exist now.
inline std::set<ZBObjectBase*> LiveObjects()
{
    std::set<ZBObjectBase*> live;
    for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
        if (ZBObjectBase* object = ObjectTable_Get(i)) live.insert(object);
    return live;
}

// The objects of a run of the object runtime go with it, as at a game's end: all but the
// instances and those that existed before.
inline void FreeObjects(const std::set<ZBObjectBase*>& before)
{
    if (JS_ExceptionPending()) {
        ScriptValue thrown;
        JS_TakeException(&thrown);
        ScriptValue_Release(&thrown);
    }
    if (g_GCEnabled) GC_Shutdown();
    std::vector<ZBObjectBase*> made;
    for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
        if (ZBObjectBase* object = ObjectTable_Get(i);
            object && !before.count(object) && object->m_kind != OBJECT_KIND_INSTANCE)
            made.push_back(object);
    for (ZBObjectBase* object : made) GC_DisposeObject(object, false);
    JS_ShutdownBuiltinClasses();
    g_VMCurrentFrame = nullptr;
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

} // namespace game_fuzz
