// The device identifier: an application-keyed hash of the machine id, never the id.
#include "Files/IO/PlatformDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// Points the identifier at a temporary file and rewrites that file between calls, so each result
// has to come from the file's present contents and not from an earlier call.
TEST(PlatformDevice, IdentifierIsAKeyedHashOfTheTrimmedMachineId)
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / "qv_machine_id_test";
    std::ofstream(file) << "  0123456789abcdef0123456789abcdef \n";
    Platform_SetMachineIdFile(file.c_str());
    std::string id = Platform_GetDeviceId();
    // HMAC-SHA1 with the key "Quorvane" of "0123456789abcdef0123456789abcdef".
    EXPECT_EQ(id, "307756747d52886eaee1f419ac68bf652314259f");
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);
    std::ofstream(file) << "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(Platform_GetDeviceId(), id);
    // White space alone trims to nothing and counts as no id.
    std::ofstream(file) << " \n";
    EXPECT_EQ(Platform_GetDeviceId(), "NOT SUPPORTED");
    std::filesystem::remove(file);
    EXPECT_EQ(Platform_GetDeviceId(), "NOT SUPPORTED");
    // Null drops the test's file; the result now depends on the machine running the test, so both
    // outcomes pass.
    Platform_SetMachineIdFile(nullptr);
    std::string system = Platform_GetDeviceId();
    EXPECT_TRUE(system == "NOT SUPPORTED" || system.find_first_not_of("0123456789abcdef") == std::string::npos)
        << system;
}
