// The built-in chunk writers, one per tag; the table that names them is in DataFileWriter.cpp.
#pragma once

#include "tools/datafile/DataFile.h"

#include <functional>
#include <string>
#include <vector>

namespace datafile {

class ChunkBuilder;
class FileContext;

struct PlannedChunk {
    std::string tag;
    std::function<void(ChunkBuilder&)> build;
    bool last = false; // lists the string pool, so it is built after the others
};

// Builds every planned chunk, applies the damage and lays out the FORM container.
Written AssembleForm(FileContext& file, const std::vector<PlannedChunk>& plan, const Damage& damage);

void WriteHeaderChunk(const DataFile& df, ChunkBuilder& b);
void WriteOptionsChunk(const DataFile& df, ChunkBuilder& b);
void WriteScriptChunk(const DataFile& df, ChunkBuilder& b);
void WriteGlobalInitChunk(const DataFile& df, ChunkBuilder& b);
void WriteGameEndChunk(const DataFile& df, ChunkBuilder& b);
void WriteObjectChunk(const DataFile& df, ChunkBuilder& b);
void WriteRoomChunk(const DataFile& df, ChunkBuilder& b);
void WriteCodeChunk(const DataFile& df, ChunkBuilder& b);
void WriteVariableChunk(const DataFile& df, ChunkBuilder& b);
void WriteFunctionChunk(const DataFile& df, ChunkBuilder& b);
void WriteStringChunk(const DataFile& df, ChunkBuilder& b);
void WriteTexturePageChunk(const DataFile& df, ChunkBuilder& b);
void WriteSpriteChunk(const DataFile& df, ChunkBuilder& b);
void WriteBackgroundChunk(const DataFile& df, ChunkBuilder& b);
void WriteFontChunk(const DataFile& df, ChunkBuilder& b);
void WriteTextureChunk(const DataFile& df, ChunkBuilder& b);
void WriteEmbeddedImageChunk(const DataFile& df, ChunkBuilder& b);
void WriteTextureGroupChunk(const DataFile& df, ChunkBuilder& b);
void WriteSoundChunk(const DataFile& df, ChunkBuilder& b);
void WriteAudioGroupChunk(const DataFile& df, ChunkBuilder& b);
void WriteAudioDataChunk(const DataFile& df, ChunkBuilder& b);
void WriteShaderChunk(const DataFile& df, ChunkBuilder& b);
void WritePathChunk(const DataFile& df, ChunkBuilder& b);
void WriteTimelineChunk(const DataFile& df, ChunkBuilder& b);
void WriteLanguageChunk(const DataFile& df, ChunkBuilder& b);
void WriteExtensionChunk(const DataFile& df, ChunkBuilder& b);

// An event entry as OBJT lays it out ({subtype, 1, offset of the action record}, then
// the 36-byte action record with the code index at byte 32), bound at `at`.
struct Label;
void WriteEventEntry(ChunkBuilder& b, Label at, int32_t subtype, int32_t codeIndex);

} // namespace datafile
