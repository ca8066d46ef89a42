// The CSV reader over arbitrary bytes, as load_csv reads a file.
#include "Files/IO/Csv.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSV_ReadText(std::string(reinterpret_cast<const char*>(data), size));
    DS_FreeAll();
    return 0;
}
