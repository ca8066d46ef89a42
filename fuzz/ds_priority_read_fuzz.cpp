// ds_priority_read: the priority text form read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_Priority>(data, size, [] { return new CDS_Priority(); });
}
