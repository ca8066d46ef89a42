// The audio debug overlay: the builtin's switch and the lines drawn for the sources.
#include "Files/Sound/DURavoRO/ALu.h"

#include "Files/Code/Value.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Records.h"
#include "MixerFixture.h"
#include "support/OverlayText.h"
#include "support/RenderFixture.h"

#include <map>
#include <string>
#include <vector>

namespace alu_debug_test {
using overlay_text::Glyph;
using overlay_text::Lines;
using overlay_text::Rect;

class Overlay : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        ASSERT_TRUE(renderer.started);
        // Source 1 is bound: slot 0 of the voice table holds a voice in use.
        Audio_Voices.push_back(std::make_unique<CAudioVoice>());
        Audio_Voices[0]->active = true;
    }
    void TearDown() override
    {
        Audio_Voices.clear();
        MixerTest::TearDown();
    }
    // Texts at 8-pixel cells of a line.
    static std::string At(const std::vector<std::pair<size_t, std::string>>& texts)
    {
        std::string line;
        for (const auto& [cell, text] : texts) {
            line.resize(cell, ' ');
            line += text;
        }
        return line;
    }
    RenderScope renderer;
};

TEST(AudioDebug, BuiltinSwitchesTheOverlayWord)
{
    ScriptValue args[1];
    args[0].kind = VALUE_REAL;
    args[0].real = 3;
    ScriptValue result;
    result.kind = VALUE_UNDEFINED;
    g_DebugOverlayFlags = 2;
    F_AudioDebug(&result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(g_DebugOverlayFlags, 16);
    args[0].real = 0;
    F_AudioDebug(&result, nullptr, nullptr, 1, args);
    EXPECT_EQ(g_DebugOverlayFlags, 0);
}

TEST_F(Overlay, OneLinePerSourceThatHasBeenPlayed)
{
    uint32_t buffers[2] = {Constant16(48000, 0, 1000), Constant16(48000, 0, 1000)};
    uint32_t played = SourceWith(0);
    alSourceQueueBuffers(played, 2, buffers);
    alBufferName(buffers[0], "sndShot");
    uint32_t idle = SourceWith(0);
    uint32_t paused = SourceWith(Constant16(48000, 0, 10));
    alSourcePlay(played);
    alSourcePause(paused);
    Block(250);
    (void)idle;

    ALu_DrawDebug();
    std::map<float, std::string> white = Lines(0xFFFFFFFFu);
    EXPECT_EQ(white[100], "Audio Debug!");
    EXPECT_EQ(white[114], "Active Sources");
    // The played source: name, bound buffer, processed, queued, gain, debug name and
    // position, in columns of 3, 3, 3, 3, 5, 16 and 8 glyphs.
    EXPECT_EQ(white[128], At({{0, "1"}, {3, std::to_string(buffers[0])}, {6, "0"}, {9, "2"}, {12, "65536"},
                              {17, "sndShot"}, {33, "000000fa"}}));
    // Two boxes 105 apart after the columns; a marker a quarter into the current one.
    const float boxes = 10 + 4 * 24 + 40 + 2 * 64 + 64;
    int rects = 0;
    for (const Rect& r : overlay_text::Rects()) {
        if (r.y != 128.0f) continue;
        rects++;
        if (r.width == 1.0f) EXPECT_EQ(r.x, boxes + 25.0f);
        else EXPECT_TRUE(r.x == boxes || r.x == boxes + 105) << r.x;
    }
    EXPECT_EQ(rects, 3);
    // The idle source has no line; the paused one is on the next line, in its colour,
    // not bound to a voice.
    EXPECT_EQ(Lines(0xFF00FFFFu)[142].substr(0, 5), At({{0, "3"}, {3, "-1"}}));
    for (const Glyph& g : overlay_text::Glyphs()) EXPECT_LT(g.y, 150.0f);
}

TEST_F(Overlay, TheOverlaysDrawShowsThePageWhileItsBitIsSet)
{
    const int32_t saved = g_DebugOverlayFlags;
    for (int32_t flags : {0, 16}) {
        g_DebugOverlayFlags = flags;
        Recording_Clear();
        DebugOverlay_Draw();
        EXPECT_EQ(Lines(0xFFFFFFFFu)[100] == "Audio Debug!", flags == 16) << flags;
    }
    g_DebugOverlayFlags = saved;
}

}  // namespace alu_debug_test
