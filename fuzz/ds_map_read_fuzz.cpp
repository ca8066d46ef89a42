// ds_map_read: the map text form, hexadecimal and legacy textual, read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_Map>(data, size, [] { return new CDS_Map(16); }, false);
}
