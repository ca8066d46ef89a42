// The device identifier: a hash of the machine id keyed for this program, so that the
// id itself is never handed to a game (machine-id(5) asks for exactly this).
#include "Files/IO/PlatformDevice.h"

#include "Files/Base/Sha1.h"
#include "Files/IO/Win32/SaveArea.h"

#include <cstdio>
#include <cstring>

namespace {
const char kKey[] = "Quorvane";

std::string Trimmed(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

void Digest(SHA1Context* context, uint8_t out[20])
{
    SHA1_Result(context);
    for (int i = 0; i < 5; i++)
        for (int b = 0; b < 4; b++) out[i * 4 + b] = uint8_t(context->hash[i] >> (24 - 8 * b));
}

// HMAC (RFC 2104) over SHA-1; the key is shorter than a block.
std::string HmacSha1Hex(const std::string& message)
{
    uint8_t inner[64] = {}, outer[64] = {};
    std::memcpy(inner, kKey, sizeof kKey - 1);
    std::memcpy(outer, kKey, sizeof kKey - 1);
    for (int i = 0; i < 64; i++) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5c;
    }
    SHA1Context context;
    uint8_t innerDigest[20], digest[20];
    SHA1_Reset(&context);
    SHA1_Input(&context, inner, 64);
    SHA1_Input(&context, message.data(), uint32_t(message.size()));
    Digest(&context, innerDigest);
    SHA1_Reset(&context);
    SHA1_Input(&context, outer, 64);
    SHA1_Input(&context, innerDigest, 20);
    Digest(&context, digest);

    char hex[41];
    for (int i = 0; i < 20; i++) std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    return std::string(hex, 40);
}
} // namespace

std::string Platform_GetDeviceId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id;
        if (LoadSave_ReadWholeFile(path, id) && !(id = Trimmed(id)).empty()) return HmacSha1Hex(id);
    }
    return "NOT SUPPORTED";
}
