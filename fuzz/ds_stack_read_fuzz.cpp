// ds_stack_read: the stack text form read from arbitrary text.
#include "fuzz/DsReadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return DsFuzz_Run<CDS_Stack>(data, size, [] { return new CDS_Stack(); });
}
