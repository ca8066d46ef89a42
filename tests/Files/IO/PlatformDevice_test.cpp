// The device id: a keyed hash of the machine id, never the id itself.
#include "Files/IO/PlatformDevice.h"

#include "Files/Base/Sha1.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

std::string MachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string id = text.str();
        size_t begin = id.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos) continue;
        return id.substr(begin, id.find_last_not_of(" \t\r\n") - begin + 1);
    }
    return std::string();
}

std::string Sha1(const std::string& bytes)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, bytes.data(), uint32_t(bytes.size()));
    SHA1_Result(&context);
    std::string digest;
    for (uint32_t word : context.hash)
        for (int shift = 24; shift >= 0; shift -= 8) digest += char(uint8_t(word >> shift));
    return digest;
}

TEST(PlatformDeviceId, IsTheMachineIdHashedWithTheProgramsKey)
{
    std::string id = MachineId();
    std::string device = Platform_GetDeviceId();
    if (id.empty()) {
        EXPECT_EQ(device, "NOT SUPPORTED");
        return;
    }
    // HMAC-SHA1 (RFC 2104) with the key "Quorvane", as the reference computes it.
    std::string key = "Quorvane";
    key.resize(64, '\0');
    std::string inner = key, outer = key;
    for (size_t i = 0; i < 64; i++) {
        inner[i] = char(inner[i] ^ 0x36);
        outer[i] = char(outer[i] ^ 0x5c);
    }
    std::string mac = Sha1(outer + Sha1(inner + id));
    std::string hex;
    char two[3];
    for (char c : mac) {
        std::snprintf(two, sizeof two, "%02x", uint8_t(c));
        hex += two;
    }
    EXPECT_EQ(device, hex);
    EXPECT_EQ(device.find(id), std::string::npos);
    EXPECT_EQ(Platform_GetDeviceId(), device); // stable across calls
}

} // namespace
