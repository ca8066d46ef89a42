// The device identifier. The machine id is confidential: only an application-keyed
// hash of it leaves this file.
#include "Files/IO/PlatformDevice.h"

#include "Files/Base/Sha1.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace {
// While this is empty, Platform_GetDeviceId tries the two system paths in turn; once it holds a
// path, that file alone is read and nothing stands in for it if it fails.
std::optional<std::string> g_machineIdFile;

// Takes the first line only, with blanks cut from both ends. A missing file, an empty one and a
// blank first line all give nullopt, which is what sends the caller on to its second path.
std::optional<std::string> ReadMachineId(const char* path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    const char* blanks = " \t\r\n\v\f";
    size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return std::nullopt;
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// Hashes a followed by b as one message, so the two need no joined buffer. Each 32-bit hash word
// is written high byte first: out[5] is hash[1] shifted right by 16.
void Digest(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, uint8_t out[20])
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, a, uint32_t(aLength));
    SHA1_Input(&context, b, uint32_t(bLength));
    SHA1_Result(&context);
    for (int i = 0; i < 20; i++) out[i] = uint8_t(context.hash[i / 4] >> (24 - 8 * (i % 4)));
}

// HMAC-SHA1 (RFC 2104) as lowercase hex; the key fits one block.
std::string HmacSha1(const char* key, const std::string& message)
{
    uint8_t inner[64], outer[64];
    std::memset(inner, 0x36, sizeof inner);
    std::memset(outer, 0x5C, sizeof outer);
    // Bytes past the key's end keep the plain pad value, the same as XOR with a zero-padded key.
    for (size_t i = 0; key[i] && i < 64; i++) {
        inner[i] ^= uint8_t(key[i]);
        outer[i] ^= uint8_t(key[i]);
    }
    uint8_t innerDigest[20], digest[20];
    Digest(inner, sizeof inner, reinterpret_cast<const uint8_t*>(message.data()), message.size(), innerDigest);
    Digest(outer, sizeof outer, innerDigest, sizeof innerDigest, digest);
    // Forty digits and a terminator; each snprintf writes a null that the next pair overwrites.
    char hex[41];
    for (int i = 0; i < 20; i++) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}
} // namespace

std::string Platform_GetDeviceId()
{
    std::optional<std::string> id;
    if (g_machineIdFile) {
        id = ReadMachineId(g_machineIdFile->c_str());
    } else {
        id = ReadMachineId("/etc/machine-id");
        if (!id) id = ReadMachineId("/var/lib/dbus/machine-id");
    }
    return id ? HmacSha1("Quorvane", *id) : "NOT SUPPORTED";
}

void Platform_SetMachineIdFile(const char* path)
{
    if (path) g_machineIdFile = path;
    else g_machineIdFile.reset();
}
