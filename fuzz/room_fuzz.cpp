// The ROOM chunk reader over arbitrary data files: the input is the whole loaded file,
// its first GEN8 chunk gives the format version and its ROOM chunk is read; every room
// read is then copied, duplicated and freed.
#include "Files/Code/Code.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > 0x1000000 || std::memcmp(data, "FORM", 4) != 0)
        return 0;
    GameFile_Base = data;
    GameFile_Size = uint32_t(size);
    g_GameHeader.formatVersion = 17;
    g_Version2 = true;
    const uint8_t* room = nullptr;
    uint32_t roomLength = 0;
    for (uint32_t pos = 8; pos + 8 <= size;) {
        uint32_t length;
        std::memcpy(&length, data + pos + 4, 4);
        if (length > size - pos - 8)
            break;
        if (std::memcmp(data + pos, "GEN8", 4) == 0 && length >= 48) {
            g_GameHeader.formatVersion = data[pos + 9];
            uint32_t major;
            std::memcpy(&major, data + pos + 8 + 44, 4);
            g_Version2 = major >= 2;
        } else if (std::memcmp(data + pos, "ROOM", 4) == 0 && !room) {
            room = data + pos + 8;
            roomLength = length;
        }
        pos += 8 + length;
    }
    if (room && Room_Load(room, roomLength)) {
        const int32_t count = Room_GetCount();
        for (int32_t i = 0; i < count; ++i) {
            CRoom copy;
            copy.CopyFrom(Room_Get(i), false, true);
            copy.Clear();
            Room_Duplicate(i);
        }
    }
    Room_FreeAll();
    Code_FreeEntryTable();
    GameFile_Base = nullptr;
    GameFile_Size = 0;
    return 0;
}
