// Shared by the fuzz targets that read whole data files through the chunk pass: quiet
// consoles, no exit, optionally the Null graphics back end, and after each input the
// tables the pre-scan fills again emptied, so a run's memory does not grow per input,
// and the collector's thread that a file may have started stopped, so the process ends.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Runner/Runner.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace datafile_fuzz {

inline void Ignore(int32_t) {}
inline void IgnoreRaise(const char*) {}

inline void Setup(bool nullDevice)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    Runner_SetExitHook(Ignore);
    if (!nullDevice) return;
    Error_SetRaiseHook(IgnoreRaise);
    setenv("QUORVANE_HEADLESS", "1", 1);
    setenv("QUORVANE_GPU", "null", 1);
    GR_D3D_Init(nullptr, 16, 16, 0);
}

// The file as a game load reads it; an input the pre-scan refuses leaves it unread.
inline std::vector<uint8_t> Load(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    if (GameFile_PreScan(file.data(), uint32_t(size))) GameFile_ProcessChunks(file.data(), uint32_t(size));
    return file;
}

inline void FreeTables()
{
    Runner_StopThreads();
    // The next file's room table would replace this one's without freeing it.
    Room_FreeAll();
    Code_FreeEntries();
    // The pre-scan registers every builtin family and constant again on each input.
    Function_FreeAll();
    Code_Constant_FreeAll();
    Error_ResetState();
}

// The bytes as a debug-information file, and the first records of each kind asked for.
inline void ReadDebugInfo(const uint8_t* data, size_t size)
{
    // The reader keeps the block until DebugInfo_Free.
    auto* block = static_cast<uint8_t*>(std::malloc(size + 1));
    if (size) std::memcpy(block, data, size);
    if (DebugInfo_ReadFile(block, uint32_t(size))) {
        const uint8_t* words;
        uint32_t count;
        for (uint32_t i = 0; i < 16; i++) {
            DebugInfo_SourceText(i);
            DebugInfo_LineTable(i, &words, &count);
            DebugInfo_InstanceName(i);
        }
    }
    DebugInfo_Free();
}

} // namespace datafile_fuzz
