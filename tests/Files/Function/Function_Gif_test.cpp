// The GIF builtins without surfaces: their handles, the checks of their arguments, and
// GIFs handed over as buffers or saved to files and read back.
#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Runner/GameFile.h"
#include "support/BuiltinFixture.h"
#include "support/ImageEncoders.h"

#include <gtest/gtest.h>

namespace function_gif_test {

using test_images::ReadGifBack;

class GifBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        g_Version2 = true;
        Function_RegisterMisc();
    }
    void TearDown() override
    {
        Gif_CloseAll();
        g_Version2 = false;
        BuiltinFixture::TearDown();
    }
    double Open(std::vector<TestValue> args) { return CallReal("gif_open", std::move(args)); }
    // The bytes of a buffer that gif_save_buffer handed over, which is then deleted.
    static test_images::Bytes TakeBytes(int32_t buffer)
    {
        const IBuffer* b = Buffer_Get(buffer);
        test_images::Bytes bytes = b ? test_images::Bytes(b->m_data, b->m_data + b->m_usedSize) : test_images::Bytes{};
        Buffer_Delete(buffer);
        return bytes;
    }
};

TEST_F(GifBuiltins, HandlesTakeTheFirstFreeSlotAndEndWithTheGif)
{
    EXPECT_EQ(Open({Real(100.0)}), -1);
    EXPECT_TRUE(TakeReport("gif_open: must specify dimensions for gif"));
    EXPECT_EQ(Open({Real(100.0), Real(80.0)}), 0);
    EXPECT_EQ(Open({Real(10.0), Real(8.0)}), 1);
    EXPECT_EQ(Open({Real(10.0), Real(8.0)}), 2); // the table doubles to four slots

    const double buffer = CallReal("gif_save_buffer", {Real(1.0)});
    ASSERT_GE(buffer, 0);
    const test_images::ReadGif back = ReadGifBack(TakeBytes(int32_t(buffer)));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.version, "GIF87a"); // no frame, no extension
    EXPECT_EQ(back.width, 10);
    EXPECT_EQ(back.height, 8);
    EXPECT_EQ(CallReal("gif_save_buffer", {Real(1.0)}), -1);
    EXPECT_EQ(Open({Real(4.0), Real(4.0)}), 1);

    for (double bad : {-1.0, 4.0, 99.0}) {
        EXPECT_EQ(CallReal("gif_save_buffer", {Real(bad)}), -1) << bad;
        EXPECT_EQ(CallReal("gif_save", {Real(bad), Str("x.gif")}), -1) << bad;
        EXPECT_EQ(CallReal("gif_add_surface", {Real(bad), Real(0.0), Real(1.0)}), -1) << bad;
    }
    // A surface that does not exist adds nothing.
    EXPECT_EQ(CallReal("gif_add_surface", {Real(0.0), Real(12345.0), Real(1.0)}), -1);
    EXPECT_TRUE(NoReport());
}

TEST_F(GifBuiltins, SizesOutsideTheBoundsAreRefusedBeforeAnythingIsMade)
{
    const int32_t live = Buffer_CountLive();
    for (const auto& [w, h] : {std::pair{0.0, 5.0}, {5.0, -3.0}, {70000.0, 1.0}, {5000.0, 5000.0}, {1e5, 1e5}}) {
        EXPECT_EQ(Open({Real(w), Real(h)}), -1) << w << " x " << h;
        EXPECT_NE(console.text.find("gif_open: a gif of"), std::string::npos);
        console.text.clear();
    }
    EXPECT_EQ(Buffer_CountLive(), live);
    EXPECT_EQ(Open({Real(4096.0), Real(4096.0)}), 0);
}

TEST_F(GifBuiltins, SavingWritesTheFileAndDeletesTheBuffer)
{
    // The background colour's index: red (in the lowest byte) is 224 of the fixed palette.
    struct Case {
        double colour;
        int index;
    };
    for (const Case& c : {Case{255, 224}, Case{0, 0}, Case{16777215, 255}}) {
        SCOPED_TRACE(c.colour);
        const int32_t live = Buffer_CountLive();
        const double handle = Open({Real(6.0), Real(5.0), Real(c.colour)});
        EXPECT_EQ(Buffer_CountLive(), live + 1);
        EXPECT_EQ(CallReal("gif_save", {Real(handle), Str("clips/rec.gif")}), 0);
        EXPECT_EQ(Buffer_CountLive(), live);
        const std::string file = ReadFile(SaveFolder() / "clips" / "rec.gif");
        const test_images::ReadGif back = ReadGifBack(test_images::Bytes(file.begin(), file.end()));
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.background, c.index);
        EXPECT_EQ(CallReal("gif_save", {Real(handle), Str("clips/rec.gif")}), -1);
    }
    // A name outside the save area writes nothing: no success, and the GIF is gone.
    const int32_t live = Buffer_CountLive();
    const double handle = Open({Real(6.0), Real(5.0)});
    EXPECT_EQ(CallReal("gif_save", {Real(handle), Str("../rec.gif")}), -1);
    EXPECT_FALSE(std::filesystem::exists(SaveFolder().parent_path() / "rec.gif"));
    EXPECT_EQ(Buffer_CountLive(), live);
    EXPECT_EQ(CallReal("gif_save_buffer", {Real(handle)}), -1);
}

} // namespace
