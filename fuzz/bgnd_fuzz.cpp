// The BGND reader over arbitrary data files: the chunk pass reads the background entries;
// then every background's page entry and every word of its tile table are read.
#include "DataFileFuzz.h"

#include "Files/Background/Background.h"
#include "Files/Graphics/Texture.h"
#include "Files/Room/RoomTable.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < Background_Count(); i++) {
        const CBackground* background = Background_Get(i);
        if (!background) continue;
        if (background->pageEntry) sum = sum + uint32_t(background->pageEntry->cropWidth);
        for (int32_t tile = 0; tile < background->tileCount && tile < 4096; tile++)
            for (int32_t frame = 0; frame < background->framesPerTile && frame < 64; frame++)
                sum = sum + background->TileFrame(tile, frame);
    }
    Background_Init();
    Room_FreeAll();
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
