// Secure map loading from a buffer: the first byte chooses whether this machine's key
// block goes in front of the rest, so the fuzzer reaches the Base64 and JSON readers.
#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/DataStructures.h"

#include <cstdint>
#include <string>

namespace {
std::string KeyBlock()
{
    int id = Buffer_Create(0, buffer_grow, 1);
    ScriptValue result{}, args[2]{};
    args[0].real = -1;
    args[1].real = id;
    F_DsMapSecureSaveBuffer(&result, nullptr, nullptr, 2, args);
    IBuffer* buffer = Buffer_Get(id);
    std::string block(reinterpret_cast<char*>(buffer->m_data), 80);
    Buffer_Delete(id);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string key = KeyBlock();
    if (size == 0) return 0;
    std::string bytes = (data[0] & 1) ? key : std::string();
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    int id = Buffer_Create(0, buffer_grow, 1);
    Buffer_Get(id)->WriteBlock(bytes.data(), 1, int(bytes.size()));
    Buffer_Get(id)->Seek(buffer_seek_start, 0);
    ScriptValue result{}, args[1]{};
    args[0].real = id;
    F_DsMapSecureLoadBuffer(&result, nullptr, nullptr, 1, args);
    Buffer_Delete(id);
    DS_FreeAll();
    return 0;
}
