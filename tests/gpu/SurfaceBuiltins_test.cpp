// The surface, pixel and screen-save builtins through the registry on the GL ES device:
// their checks and texts, pixels worked out by hand, and PNG files decoded again.
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Surface.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "gpu/GpuBuiltinFixture.h"
#include "gpu/GpuFixture.h"
#include "support/ImageEncoders.h"

#include <string>

namespace surface_builtins_test {

using test_images::Bytes;
using test_images::DecodedPng;
using test_images::ReadPngBack;

// Side in pixels of the square screen the fixture opens. The clipping numbers in the
// screen_save_part checks follow from it: a rectangle starting at row 30 keeps 2 rows, and one
// starting at column 32 keeps nothing.
constexpr int32_t kScreen = 32;

// A colour argument: red in the low byte.
TestValue ColourArg(uint32_t r, uint32_t g, uint32_t b) { return Real(double(r | g << 8 | b << 16)); }

// Fixture for calling the builtins by name, as a script would, on a small device. Helpers create,
// fill and read surfaces through the registry too, so a check on one builtin also relies on
// surface_create, surface_set_target and surface_reset_target working.
class SurfaceBuiltins : public GpuBuiltinFixture {
protected:
    SurfaceBuiltins() : GpuBuiltinFixture(kScreen) {}
    void SetUp() override
    {
        GpuBuiltinFixture::SetUp();
        if (IsSkipped()) return;
        Function_RegisterGraphic();
        Function_RegisterBuffers();
    }
    void TearDown() override
    {
        // Pops whatever a test left on the surface stack, also after a failed ASSERT cut it short,
        // before the base class takes its own state down. The second condition ends the loop when
        // a pop fails, which would otherwise spin for ever.
        while (Surface_StackDepth() > 0 && Direct_surface_reset_target()) {
        }
        GpuBuiltinFixture::TearDown();
        // These globals outlive the test object. Without putting them back, an id stored as the
        // application surface here would still be treated as such by the next test.
        g_ApplicationSurface = APPLICATION_SURFACE_NONE;
        g_ApplicationSurfaceResizePending = false;
        g_SurfaceDepthBuffers = true;
        Debug_TakeMessages();
    }

    int32_t Create(int32_t width, int32_t height) { return int32_t(CallReal("surface_create", {Real(width), Real(height)})); }

    // A new surface cleared to the colour (alpha in the top byte).
    int32_t Filled(int32_t width, int32_t height, uint32_t colour)
    {
        // The clear acts on the current target, so the surface has to be set before it and reset
        // after it, which leaves the stack as deep as it was. The checks are EXPECT and not ASSERT
        // because ASSERT cannot be used in a function that returns a value.
        const int32_t id = Create(width, height);
        EXPECT_EQ(CallReal("surface_set_target", {Real(id)}), 1);
        GR_D3D_Clear(colour, 1.0f, CLEAR_COLOUR);
        EXPECT_EQ(CallReal("surface_reset_target"), 1);
        return id;
    }

    double PixelExt(int32_t id, int32_t x, int32_t y)
    {
        // The result stays a double because a colour with full alpha does not fit a signed 32-bit
        // integer: 0xFF0000FF is 4278190335. Expected values are therefore cast to double as well.
        return CallReal("surface_getpixel_ext", {Real(id), Real(x), Real(y)});
    }

    DecodedPng Saved(const char* name) const
    {
        const std::string bytes = ReadFile(SaveFolder() / name);
        return ReadPngBack(Bytes(bytes.begin(), bytes.end()));
    }

    // The last shown error held the text.
    static bool Shown(const std::string& text)
    {
        // The text is searched before the error state is reset, since the pointer refers to that
        // state. With no error recorded the answer is false. Headless mode is set again after the
        // reset so that later errors in the same test are still handled that way.
        const CountedString* last = Error_GetLast();
        const bool found = last && last->text && std::string(last->text).find(text) != std::string::npos;
        Error_ResetState();
        Error_SetHeadless(true);
        return found;
    }
};

TEST_F(SurfaceBuiltins, CreateAndResizeCheckTheirSizes)
{
    EXPECT_EQ(Create(0, 4), -1); // under capture the creation is still tried
    EXPECT_EQ(raised.Take(), "Can't create a surface with either a width or height of 0");

    const int32_t id = Create(4, 4);
    // 8192 is the largest side accepted; the first pair in the loop below, 8193, is one too many.
    // The other two pairs try a zero height and a negative width.
    EXPECT_EQ(CallReal("surface_resize", {Real(id), Real(8192), Real(2)}), 1);
    EXPECT_EQ(CallReal("surface_get_width", {Real(id)}), 8192);
    EXPECT_TRUE(NoReport());
    for (auto [w, h] : {std::pair{8193, 2}, {2, 0}, {-1, 2}}) {
        Call("surface_resize", {Real(id), Real(w), Real(h)});
        EXPECT_TRUE(TakeReport("Invalid surface dimensions")) << w << " x " << h;
    }
    // Ids count upwards and this one was the last handed out, so id + 1 names no surface. The
    // tests below use the same trick.
    Call("surface_resize", {Real(id + 1), Real(4), Real(4)});
    EXPECT_TRUE(TakeReport("Surface does not exist"));

    // The application surface only records the request for the next frame.
    g_ApplicationSurface = id;
    // The cached width is set to 4 while the surface itself is 8192 wide, so the two can be told
    // apart afterwards: surface_get_width answers 4 from the cache, and the record still says 8192
    // because the resize has only been noted.
    g_ApplicationSurfaceWidth = 4;
    EXPECT_EQ(CallReal("surface_resize", {Real(id), Real(100), Real(50)}), 1);
    EXPECT_TRUE(g_ApplicationSurfaceResizePending);
    EXPECT_EQ(g_ApplicationSurfaceRequestWidth, 100);
    EXPECT_EQ(g_ApplicationSurfaceRequestHeight, 50);
    EXPECT_EQ(CallReal("surface_get_width", {Real(id)}), 4);
    EXPECT_EQ(Surface_Get(id)->width, 8192);

    Call("surface_create_ext", {Str("name"), Real(4), Real(4)});
    EXPECT_TRUE(TakeReport("surface_create_ext() not supported"));
}

TEST_F(SurfaceBuiltins, FreeLeavesWhatItMustNotFree)
{
    // A negative id is ignored without a report.
    Call("surface_free", {Real(-1)});
    EXPECT_TRUE(NoReport());

    const int32_t application = Create(4, 4), saved = Create(4, 4), current = Create(4, 4);
    // Freeing the application surface through the builtin does nothing and raises nothing; the
    // surface must still exist.
    g_ApplicationSurface = application;
    Call("surface_free", {Real(application)});
    EXPECT_EQ(CallReal("surface_exists", {Real(application)}), 1);

    Call("surface_set_target", {Real(saved)});
    Call("surface_set_target", {Real(current)});
    // At this point saved lies on the stack beneath current, so it is due to become the target
    // again at the next reset. Freeing it has to be refused, or that reset would return to a
    // surface that is gone.
    Call("surface_free", {Real(saved)});
    EXPECT_TRUE(Shown("Surface in use via surface_set_target(). It can not be freed until it has been removed from "
                      "the surface stack."));
    EXPECT_EQ(CallReal("surface_exists", {Real(saved)}), 1);
    // One reset for each of the two sets. Only then is saved off the stack, and the same call that
    // was refused now succeeds.
    Call("surface_reset_target");
    Call("surface_reset_target");
    Call("surface_free", {Real(saved)});
    EXPECT_EQ(CallReal("surface_exists", {Real(saved)}), 0);
    EXPECT_TRUE(NoReport());
}

TEST_F(SurfaceBuiltins, QueriesAndSwitches)
{
    EXPECT_EQ(CallReal("surface_get_depth_disable"), 0);
    Call("surface_depth_disable", {Real(1)});
    EXPECT_EQ(CallReal("surface_get_depth_disable"), 1);

    const int32_t id = Create(6, 3);
    EXPECT_EQ(CallReal("surface_get_height", {Real(id)}), 3);
    EXPECT_EQ(CallReal("surface_get_width", {Real(id + 1)}), -1);
    // The texture is handed to scripts as a pointer value, but what the pointer holds is the
    // integer from Surface_GetTexture, hence the comparison as intptr_t.
    TestValue texture = Call("surface_get_texture", {Real(id)});
    EXPECT_EQ(ScriptValue_Kind(&texture), VALUE_PTR);
    EXPECT_EQ(intptr_t(texture.ptr), Surface_GetTexture(id));
    EXPECT_EQ(CallReal("surface_get_target"), -1);
    // Slot 2 can be set while slot 0 still has no surface. Slot 7 is asked for below and gives -1,
    // the same answer as for a slot without a surface.
    EXPECT_EQ(CallReal("surface_set_target_ext", {Real(2), Real(id)}), 1);
    EXPECT_EQ(CallReal("surface_get_target_ext", {Real(2)}), id);
    EXPECT_EQ(CallReal("surface_get_target_ext", {Real(7)}), -1);

    // The surface is 6 wide, so column 6 is the first one past its right edge. Reading outside an
    // existing surface gives 0 with no error.
    EXPECT_EQ(CallReal("surface_getpixel", {Real(id), Real(6), Real(0)}), 0); // outside
    EXPECT_EQ(CallReal("surface_getpixel", {Real(id), Real(-1), Real(-1)}), 0);

    Call("draw_surface_part", {Real(id + 1), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("Trying to use non-existing surface."));
    Call("draw_surface", {Real(id + 1), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("Trying to use non-existing surface."));
    // A missing surface gives undefined and a report, unlike a position outside an existing one,
    // which gives 0.
    TestValue none = Call("surface_getpixel", {Real(id + 1), Real(0), Real(0)});
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNDEFINED);
    EXPECT_TRUE(TakeReport("Trying to use non-existing surface."));
}

TEST_F(SurfaceBuiltins, DebuggerMessagesWithVersion2Data)
{
    // Made before g_Version2 is switched on, so its creation leaves no message. It is freed later
    // under Debug_Quiet, which silences that message as well, and so it must not appear in the
    // list at all.
    const int32_t quiet = Create(2, 2); // not version 2: no message
    g_Version2 = true;
    const int32_t id = Create(4, 3);
    CallReal("surface_resize", {Real(id), Real(5), Real(6)});
    Call("surface_free", {Real(id)});
    Debug_Quiet = true;
    Call("surface_free", {Real(quiet)});
    Debug_Quiet = false;
    const std::vector<DebugMessage> messages = Debug_TakeMessages();
    // Three messages: create, resize and free of the second surface. ASSERT stops the test here if
    // there are fewer, before the indexing below would run past the end.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Create 4x3 surface (id " + std::to_string(id) + ")");
    EXPECT_EQ(messages[1].text, "Resize surface to 5x6 (id " + std::to_string(id) + ")");
    EXPECT_EQ(messages[2].text, "Free surface (id " + std::to_string(id) + ")");
    for (const DebugMessage& m : messages) EXPECT_EQ(m.category, 4);
}

TEST_F(SurfaceBuiltins, ASurfaceDrawnIntoAnother)
{
    const int32_t a = Filled(4, 4, Colour(200, 100, 40));
    const int32_t b = Filled(8, 8, Colour(0, 0, 0));
    Call("surface_set_target", {Real(b)});
    // Tinted (255, 128, 255), twice as wide, at (2, 2): it covers x 2..7 and y 2..5.
    Call("draw_surface_ext", {Real(a), Real(2), Real(2), Real(2), Real(1), Real(0), ColourArg(255, 128, 255), Real(1)});
    Call("surface_reset_target");

    // surface_getpixel leaves the alpha out: 200 + 100 * 256 + 40 * 65536 = 2647240. The _ext form
    // keeps it in the top byte.
    EXPECT_EQ(CallReal("surface_getpixel", {Real(a), Real(1), Real(1)}), 200 | 100 << 8 | 40 << 16);
    EXPECT_EQ(PixelExt(a, 1, 1), double(Colour(200, 100, 40)));
    // Taken apart from the low byte up: red, green, blue, alpha. The tint scales green to 100 *
    // 128 / 255, about 50.2, so the comparison allows for rounding; red and blue are multiplied by
    // one.
    const uint32_t tinted = uint32_t(PixelExt(b, 3, 3));
    EXPECT_TRUE(Near({int(tinted & 0xFF), int(tinted >> 8 & 0xFF), int(tinted >> 16 & 0xFF), int(tinted >> 24)},
                     {200, 50, 40, 255}));
    // The last covered pixel. The drawn width is 8 from x = 2, which would reach x = 9, but the
    // surface ends at 7.
    EXPECT_EQ(PixelExt(b, 7, 5), tinted);
    // Three pixels just outside the drawn area: up and left of it, in the first row below it, and
    // left of it. They must keep the black background.
    for (auto [x, y] : {std::pair{1, 1}, {3, 6}, {1, 4}}) EXPECT_EQ(PixelExt(b, x, y), double(Colour(0, 0, 0))) << x;
}

TEST_F(SurfaceBuiltins, CopiesReplaceTheDestination)
{
    // Half-transparent on purpose. Ordinary blending over the white destination would give a green
    // of about 227; finding exactly 200 with alpha 128 shows that the copy overwrites all four
    // channels.
    const int32_t source = Filled(4, 4, Colour(10, 200, 30, 128));
    const int32_t dest = Filled(4, 4, Colour(255, 255, 255));
    // Copies 2 x 2 pixels to (1, 1), so x and y 1..2 change. The checks take both ends of that
    // square and the pixels diagonally next to it.
    Call("surface_copy_part", {Real(dest), Real(1), Real(1), Real(source), Real(0), Real(0), Real(2), Real(2)});
    EXPECT_EQ(PixelExt(dest, 1, 1), double(Colour(10, 200, 30, 128)));
    EXPECT_EQ(PixelExt(dest, 2, 2), double(Colour(10, 200, 30, 128)));
    EXPECT_EQ(PixelExt(dest, 0, 0), double(Colour(255, 255, 255)));
    EXPECT_EQ(PixelExt(dest, 3, 3), double(Colour(255, 255, 255)));

    const int32_t whole = Filled(4, 4, Colour(0, 0, 0, 0));
    // Placed at x = 2, only the source's first two columns fit in the 4-wide destination. Column 1
    // stays clear.
    Call("surface_copy", {Real(whole), Real(2), Real(0), Real(source)});
    EXPECT_EQ(PixelExt(whole, 3, 3), double(Colour(10, 200, 30, 128)));
    EXPECT_EQ(PixelExt(whole, 1, 0), 0);
    // A copy that needs a target of its own must have put the old one back.
    EXPECT_EQ(Surface_StackDepth(), 0);

    Call("surface_copy", {Real(whole + 1), Real(0), Real(0), Real(source)});
    EXPECT_TRUE(TakeReport("Trying to use non-existing surface."));
}

TEST_F(SurfaceBuiltins, SavedPngsHoldTheReadBackPixels)
{
    const int32_t id = Filled(3, 2, Colour(1, 2, 3, 77));
    Call("surface_save", {Real(id), Str("whole.png")});
    DecodedPng png = Saved("whole.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(Bytes(png.rgba.begin(), png.rgba.begin() + 4), (Bytes{1, 2, 3, 77}));

    // Half outside: zeros there.
    Call("surface_save_part", {Real(id), Str("part.png"), Real(2), Real(0), Real(2), Real(1)});
    png = Saved("part.png");
    ASSERT_TRUE(png.ok);
    // The size asked for is kept: column 2 is the surface's last, and column 3 is filled with
    // zeros. The screen version further down cuts the rectangle instead.
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.rgba, (Bytes{1, 2, 3, 77, 0, 0, 0, 0}));
    // A rectangle this large, 4 TiB at four bytes a pixel, is refused before a file is made.
    Call("surface_save_part", {Real(id), Str("huge.png"), Real(0), Real(0), Real(1 << 20), Real(1 << 20)});
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "huge.png"));

    // The screen's are opaque.
    GR_D3D_Clear(Colour(9, 8, 7, 100), 1.0f, CLEAR_COLOUR);
    // The screen is cleared with alpha 100, yet the file must hold 255, while surface_save above
    // keeps the stored alpha of 77.
    Call("screen_save", {Str("screen.png")});
    png = Saved("screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, kScreen);
    EXPECT_EQ(png.height, kScreen);
    EXPECT_EQ(Bytes(png.rgba.end() - 4, png.rgba.end()), (Bytes{9, 8, 7, 255}));

    Call("screen_save_part", {Str("left.png"), Real(-10), Real(30), Real(30), Real(5)});
    png = Saved("left.png");
    ASSERT_TRUE(png.ok);
    // Columns -10..19 lose the ten left of the screen, which leaves 20.
    EXPECT_EQ(png.width, 20);
    EXPECT_EQ(png.height, 2); // clipped at the bottom
    // Starts at the first column past the right edge, so nothing remains after clipping and no
    // file is written.
    Call("screen_save_part", {Str("none.png"), Real(kScreen), Real(0), Real(4), Real(4)});
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "none.png"));
}

TEST_F(SurfaceBuiltins, TheLegacyScreenSaveKeepsTheChannelOrder)
{
    // Red, green and blue all differ, so a swap of red and blue in the saved file would show.
    GR_D3D_Clear(Colour(90, 60, 30), 1.0f, CLEAR_COLOUR);
    Instance_ScreenSave("legacy.png");
    const DecodedPng png = Saved("legacy.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, kScreen);
    EXPECT_EQ(Bytes(png.rgba.begin(), png.rgba.begin() + 4), (Bytes{90, 60, 30, 255}));
}

TEST_F(SurfaceBuiltins, ScreenPixels)
{
    GR_D3D_Clear(Colour(50, 60, 70, 80), 1.0f, CLEAR_COLOUR);
    // A fractional coordinate is accepted. The whole screen has one colour, so this does not tell
    // how 3.7 is rounded.
    EXPECT_EQ(CallReal("draw_getpixel", {Real(3.7), Real(4)}), 50 | 60 << 8 | 70 << 16);
    EXPECT_EQ(CallReal("draw_getpixel_ext", {Real(3), Real(4)}), double(Colour(50, 60, 70, 80)));
    EXPECT_EQ(CallReal("draw_getpixel_ext", {Real(-5), Real(4)}), 0);
}

TEST_F(SurfaceBuiltins, ADisplayChangeFreesEverySurface)
{
    // Nothing frees this surface by name; the display change alone has to make its id invalid.
    const int32_t id = Create(4, 4);
    Graphics_EndFrame(false);
    Graphics_ApplyDisplayChange();
    EXPECT_EQ(CallReal("surface_exists", {Real(id)}), 0);
}

TEST_F(SurfaceBuiltins, BuffersTakeAndGiveTheSurfacesPixels)
{
    const int32_t id = Filled(2, 2, Colour(200, 100, 40));
    // Two rows of two pixels, each row followed by a gap of 3 bytes.
    const int32_t buffer = int32_t(CallReal("buffer_create", {Real(19), Real(buffer_fixed), Real(1)}));
    Call("buffer_get_surface", {Real(buffer), Real(id), Real(0), Real(0), Real(3)});
    // The buffer is 8 + 3 + 8 = 19 bytes, with no gap needed after the last row. Row 0 has its
    // pixels at 0 and 4, row 1 at 8 + 3 = 11 and at 15.
    const uint8_t* data = Buffer_Get(buffer)->m_data;
    const std::vector<uint8_t> pixel = {200, 100, 40, 255};
    for (int at : {0, 4, 11, 15}) EXPECT_EQ(std::vector<uint8_t>(data + at, data + at + 4), pixel) << at;
    EXPECT_EQ(std::vector<uint8_t>(data + 8, data + 11), std::vector<uint8_t>(3, 0)) << "the gap is skipped";

    // From offset 1: red-first pixels, each its own colour.
    const uint8_t written[17] = {9, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255};
    // One leading byte and four pixels of four bytes. The offset of 1 in the call skips the 9, and
    // the gap of 0 means the rows follow one another directly.
    std::memcpy(Buffer_Get(buffer)->m_data, written, sizeof written);
    Call("buffer_set_surface", {Real(buffer), Real(id), Real(0), Real(1), Real(0)});
    EXPECT_EQ(PixelExt(id, 0, 0), double(0xFF0000FFu));
    EXPECT_EQ(PixelExt(id, 1, 0), double(0xFF00FF00u));
    EXPECT_EQ(PixelExt(id, 0, 1), double(0xFFFF0000u));
    // The bytes 1, 2, 3, 255 read as a little-endian number, which puts red lowest and alpha on
    // top.
    EXPECT_EQ(PixelExt(id, 1, 1), double(0xFF030201u));

    // A float surface takes no 4-byte pixels; a missing surface is an error.
    const int32_t wide = Surface_CreateSpecial(2, 2, -1, 2);
    EXPECT_FALSE(Surface_WritePixels(wide, written));
    // Uses id + 7 because id + 1 now belongs to the float surface made above.
    Call("buffer_set_surface", {Real(buffer), Real(id + 7), Real(0), Real(0), Real(0)});
    EXPECT_EQ(raised.Take(), "surface does not exist " + std::to_string(id + 7));
    Buffer_Delete(buffer);
}

}  // namespace surface_builtins_test
