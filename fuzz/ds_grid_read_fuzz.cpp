// ds_grid_read: the grid text form read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_Grid>(data, size, [] { return new CDS_Grid(1, 1); });
}
