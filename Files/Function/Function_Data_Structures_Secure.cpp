// The secure map files: a map's JSON text, Base64-encoded behind an 80-character key
// block built from the device identifier, so that only the machine that wrote the data
// reads it back. The key block is derived at run time and never stored.
#include "Files/Function/Function_Data_Structures.h"

#include "Files/Base/Base64.h"
#include "Files/Base/Sha1.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/IO/PlatformDevice.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Support/DS_Json.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr size_t kKeyBlockLength = 80;

void Sha1Words(const std::string& text, uint32_t words[5])
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, text.data(), uint32_t(text.size()));
    SHA1_Result(&context);
    std::memcpy(words, context.hash, sizeof context.hash);
}

// 80 lowercase hex digits: the five words of the digests of the device identifier's two
// halves, interleaved.
std::string DS_BuildSecureKeyBlock()
{
    std::string id = Platform_GetDeviceId();
    uint32_t first[5], second[5];
    Sha1Words(id.substr(0, id.size() / 2), first);
    Sha1Words(id.substr(id.size() / 2), second);
    char block[kKeyBlockLength + 1];
    for (int i = 0; i < 5; i++) {
        std::snprintf(block + 16 * i, 9, "%08x", first[i]);
        std::snprintf(block + 16 * i + 8, 9, "%08x", second[i]);
    }
    return std::string(block, kKeyBlockLength);
}

bool DS_SecureKeyBlockMatches(const char* block)
{
    return std::memcmp(block, DS_BuildSecureKeyBlock().data(), kKeyBlockLength) == 0;
}

std::string SecureData(int32_t mapId)
{
    std::string json;
    if (!DS_MapToJsonText(mapId, json)) json = "{ }";
    // The text's terminating zero is encoded with it.
    std::string encoded((json.size() + 1 + 2) / 3 * 4 + 1, '\0');
    Base64_Encode(json.c_str(), int32_t(json.size() + 1), encoded.data());
    return DS_BuildSecureKeyBlock() + encoded.c_str();
}

// The map behind the Base64 text that follows the key block, or -1.
int32_t MapFromEncoded(const std::string& encoded)
{
    std::vector<uint8_t> json(encoded.size() * 3 / 4 + 4, 0);
    Base64_Decode(encoded.c_str(), int32_t(json.size()), json.data(), true);
    json.back() = 0;
    return DS_MapFromJsonText(reinterpret_cast<const char*>(json.data()), -1);
}
} // namespace

void F_DsMapSecureSave(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    int32_t mapId = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    std::string data = SecureData(mapId);
    if (!File_WriteToSaveArea(name, data.data(), data.size())) File_ReportFailedSave(name);
    ScriptValue_SetReal(result, 0);
}

void F_DsMapSecureLoad(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, -1);
    // Secure data is read from the save area only, never from the program folder.
    char path[2048];
    File_ResolveSavePath(path, sizeof path, Arg_GetString(args, 0));
    std::string bytes;
    if (!*path || !LoadSave_ReadWholeFile(path, bytes) || bytes.size() < kKeyBlockLength) return;
    if (!DS_SecureKeyBlockMatches(bytes.c_str())) return;
    ScriptValue_SetReal(result, MapFromEncoded(bytes.c_str() + kKeyBlockLength));
}

void F_DsMapSecureSaveBuffer(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    int32_t mapId = Arg_GetInt32(args, 0);
    int32_t bufferId = Arg_GetInt32(args, 1);
    ScriptValue text{};
    ScriptValue_InitString(&text, SecureData(mapId).c_str());
    ScriptValue_SetReal(result, Buffer_WriteValueByIndex(bufferId, buffer_text, &text));
    ScriptValue_Release(&text);
}

void F_DsMapSecureLoadBuffer(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) return;
    char keyBlock[kKeyBlockLength] = {};
    buffer->ReadBlock(keyBlock, 1, int(kKeyBlockLength));
    if (!DS_SecureKeyBlockMatches(keyBlock)) return;
    std::string encoded(size_t(std::max(buffer->m_size - 79, 0)), '\0');
    encoded.resize(size_t(buffer->ReadBlock(encoded.data(), 1, int(encoded.size()))));
    ScriptValue_SetReal(result, MapFromEncoded(encoded.c_str()));
}
