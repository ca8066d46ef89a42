// Shared by the fuzz targets of SPRT bodies: the bytes as the body of one extended entry
// of a writer-made data file of the kind, read through the chunk pass.
#pragma once

#include "DataFileFuzz.h"

#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <vector>

namespace sprite_body_fuzz {

inline std::vector<uint8_t> LoadBody(const uint8_t* data, size_t size, int32_t kind)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::Sprite s;
    s.name = "sprFuzz";
    s.width = s.height = 8;
    s.extended = true;
    s.kind = kind;
    s.body.assign(data, data + size);
    df.sprites = {s};
    df.chunkOrder.insert(df.chunkOrder.begin() + 1, "SPRT");
    const std::vector<uint8_t> file = df.WriteToBytes();
    return datafile_fuzz::Load(file.data(), file.size());
}

} // namespace sprite_body_fuzz
