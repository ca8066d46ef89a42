// ds_list_read: the list text form read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_List>(data, size, [] { return new CDS_List(); });
}
