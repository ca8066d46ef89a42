// A writer-made data file made the loaded file for as long as it lives, so that a chunk
// reader can be handed one of its chunks; the previous loaded file comes back after.
#pragma once

#include "Files/Runner/GameFile.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <string>

class ChunkFile {
public:
    explicit ChunkFile(const datafile::DataFile& df) : written(df.Write()), base(GameFile_Base), size(GameFile_Size)
    {
        GameFile_Base = written.bytes.data();
        GameFile_Size = uint32_t(written.bytes.size());
    }
    ~ChunkFile()
    {
        GameFile_Base = base;
        GameFile_Size = size;
    }
    ChunkFile(const ChunkFile&) = delete;
    ChunkFile& operator=(const ChunkFile&) = delete;

    // Hands the chunk's body and length to a reader; false when the file has no such chunk.
    template <typename Reader>
    bool Read(const std::string& tag, Reader reader) const
    {
        const datafile::ChunkPlace* place = written.layout.Find(tag);
        EXPECT_NE(place, nullptr) << tag;
        return place && reader(written.bytes.data() + place->bodyOffset, uint32_t(place->size));
    }

    datafile::Written written;

private:
    const uint8_t* base;
    uint32_t size;
};
