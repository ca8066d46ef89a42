// json_decode over arbitrary text: whatever decodes encodes again into a text that
// decodes too, and the map and its nested structures all go with the next sweep.
#include "Files/Support/DS_Json.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    int32_t map = Json_Decode(text.c_str());
    if (map >= 0) {
        std::string json;
        if (!DS_MapToJsonText(map, json)) std::abort();
        int32_t again = DS_MapFromJsonText(json.c_str(), -1);
        std::string second;
        if (again < 0 || !DS_MapToJsonText(again, second) || second.empty()) std::abort();
    }
    DS_FreeAll();
    return 0;
}
