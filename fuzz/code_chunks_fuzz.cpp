// The chunks that bind a game's code, one at a time, inside the rich game of tools/datafile:
// the header, OPTN, SCPT, FUNC, CODE, VARI and STRG through the pre-scan and the chunk pass,
// and the debug information as a file of its own. Input: one byte choosing the chunk (its
// low three bits, 7 for the debug information) and the game's version (the rest, modulo 3:
// 17, 16, 14), then the chunk's body, cut or filled out from the game's own to its length
// so that every other chunk keeps its place; for the debug information, the whole file.
#include "fuzz/DataFileFuzz.h"

#include "tools/datafile/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
void Builtin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

constexpr const char* kTags[] = {"GEN8", "OPTN", "SCPT", "FUNC", "CODE", "VARI", "STRG"};
constexpr uint8_t kDebugInfo = 7;

// The rich game in the versions of its seeds (tools/datafile rich-corpus), in the same order.
const std::vector<datafile::Written>& Games()
{
    static const std::vector<datafile::Written> games = [] {
        std::vector<datafile::Written> written;
        for (auto [format, major] : {std::pair<uint8_t, uint32_t>{17, 2}, {16, 2}, {14, 1}}) {
            datafile::DataFile game = datafile::DataFile::Rich(format);
            game.header.majorVersion = major;
            written.push_back(game.Write());
        }
        return written;
    }();
    return games;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(false), true);
    (void)ready;
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    const uint8_t chunk = data[0] & 7;
    if (chunk == kDebugInfo) {
        datafile_fuzz::ReadDebugInfo(body, length);
        return 0;
    }
    const datafile::Written& game = Games()[(data[0] >> 3) % 3];
    const datafile::ChunkPlace* place = game.layout.Find(kTags[chunk]);
    if (!place) return 0;
    std::vector<uint8_t> file = game.bytes;
    std::memcpy(file.data() + place->bodyOffset, body, std::min(length, place->size));

    Function_Add("show_debug_message", Builtin, 1);
    datafile_fuzz::Load(file.data(), file.size());
    datafile_fuzz::FreeTables();
    return 0;
}
