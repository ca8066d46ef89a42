// CRC-32 without the final inversion.
#include "Files/Base/Crc32.h"

#include <gtest/gtest.h>

TEST(Crc32Test, RegisterIsLeftUninverted)
{
    CRC32_InitTable();
    // A second call must leave the table as it was.
    CRC32_InitTable();
    // The usual CRC-32 of "abc" is 0x352441C2; the function returns its complement, the register
    // before the final XOR.
    EXPECT_EQ(CRC32_Compute("abc", 3), ~0x352441C2u);
    EXPECT_EQ(CRC32_Compute("123456789", 9), ~0xCBF43926u);
    EXPECT_EQ(CRC32_String("abc"), ~0x352441C2u);
    EXPECT_EQ(CRC32_String("ab\0c"), CRC32_Compute("ab", 2));
}

TEST(Crc32Test, NothingToHashGivesTheStartValue)
{
    EXPECT_EQ(CRC32_Compute("abc", 0), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_Compute("abc", -4), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String(""), 0xFFFFFFFFu);
    EXPECT_EQ(CRC32_String(nullptr), 0xFFFFFFFFu);
}
