// ds_queue_read: the queue text form read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_Queue>(data, size, [] { return new CDS_Queue(); });
}
