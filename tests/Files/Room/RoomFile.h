// Test helper: writes a data file with rooms, makes it the loaded file and reads its
// ROOM chunk, with the header values the rooms depend on.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "tools/datafile/DataFile.h"

#include <vector>

class RoomFile {
public:
    explicit RoomFile(datafile::DataFile df) : m_df(std::move(df))
    {
        if (std::find(m_df.chunkOrder.begin(), m_df.chunkOrder.end(), "ROOM") == m_df.chunkOrder.end())
            m_df.chunkOrder.insert(m_df.chunkOrder.end() - 1, "ROOM");
        m_written = m_df.Write();
        GameFile_Base = m_written.bytes.data();
        GameFile_Size = uint32_t(m_written.bytes.size());
        g_GameHeader.formatVersion = m_df.header.formatVersion;
        g_Version2 = m_df.header.majorVersion >= 2;
        g_GameHeader.frameRate = m_df.header.frameRate;
    }
    ~RoomFile()
    {
        Room_FreeAll();
        Code_FreeEntryTable();
        GameFile_Base = nullptr;
        GameFile_Size = 0;
        g_GameHeader = GameHeader{};
        g_Version2 = false;
    }
    RoomFile(const RoomFile&) = delete;
    RoomFile& operator=(const RoomFile&) = delete;

    const datafile::ChunkPlace& Place(const char* tag) const { return *m_written.layout.Find(tag); }
    bool LoadRooms() const
    {
        const datafile::ChunkPlace& room = Place("ROOM");
        return Room_Load(GameFile_Base + room.bodyOffset, uint32_t(room.size));
    }
    bool LoadOrder() const
    {
        const datafile::ChunkPlace& gen = Place("GEN8");
        return Room_LoadRoomOrder(GameFile_Base + gen.bodyOffset, uint32_t(gen.size), m_df.header.formatVersion);
    }

private:
    datafile::DataFile m_df;
    datafile::Written m_written;
};

// A game with the given rooms (an empty optional is an empty slot).
inline datafile::DataFile GameWithRooms(std::vector<std::optional<datafile::Room>> rooms, uint8_t version = 17)
{
    datafile::DataFile df = datafile::DataFile::Minimal(version);
    df.rooms = std::move(rooms);
    return df;
}
