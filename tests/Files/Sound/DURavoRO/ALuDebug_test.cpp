// The audio debug overlay: the builtin's switch and the lines drawn for the sources.
#include "Files/Sound/DURavoRO/ALu.h"

#include "Files/Code/Value.h"
#include "Files/Option/Options.h"
#include "Files/Sound/Audio_Records.h"
#include "MixerFixture.h"

#include <string>
#include <vector>

namespace alu_debug_test {
struct Drawn {
    float x, y;
    uint32_t colour;
    std::string text; // empty for a rectangle
    float width = 0;
};
std::vector<Drawn> g_drawn;

class Overlay : public MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        g_drawn.clear();
        g_AudioDebugDraw.printOutlined = [](float x, float y, uint32_t outline, uint32_t colour, const char* text) {
            EXPECT_EQ(outline, 0x0FF00000u);
            g_drawn.push_back({x, y, colour, text});
        };
        g_AudioDebugDraw.addRect = [](float x, float y, float w, float, uint32_t colour) {
            g_drawn.push_back({x, y, colour, "", w});
        };
        g_AudioDebugDraw.textWidth = [](const char* text) { return 10.0f * float(std::strlen(text)); };
        // Source 1 is bound: slot 0 of the voice table holds a voice in use.
        Audio_Voices.push_back(std::make_unique<CAudioVoice>());
        Audio_Voices[0]->active = true;
    }
    void TearDown() override
    {
        Audio_Voices.clear();
        g_AudioDebugDraw = AudioDebugDraw();
        MixerTest::TearDown();
    }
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
    ASSERT_GE(g_drawn.size(), 2u);
    EXPECT_EQ(g_drawn[0].text, "Audio Debug!");
    EXPECT_EQ(g_drawn[1].text, "Active Sources");
    EXPECT_EQ(g_drawn[1].y, 114.0f);

    // The played source: name, bound buffer, processed, queued, gain, debug name, position.
    std::vector<std::string> line;
    for (const Drawn& d : g_drawn)
        if (d.y == 128.0f && !d.text.empty() && d.colour == 0xFFFFFFFFu) line.push_back(d.text);
    std::vector<std::string> expected = {"1", std::to_string(buffers[0]), "0", "2", "65536", "sndShot   ", "000000fa"};
    EXPECT_EQ(line, expected);
    // Two boxes 105 apart after the columns; a marker a quarter into the current one.
    float boxes = 10 + 4 * 30 + 50 + 2 * 80 + 80;
    int rects = 0;
    for (const Drawn& d : g_drawn) {
        if (!d.text.empty() || d.y != 128.0f) continue;
        rects++;
        if (d.width == 1.0f) EXPECT_EQ(d.x, boxes + 25.0f);
        else EXPECT_TRUE(d.x == boxes || d.x == boxes + 105) << d.x;
    }
    EXPECT_EQ(rects, 3);
    // The idle source has no line; the paused one is on the next line, in its colour,
    // not bound to a voice.
    bool pausedLine = false;
    for (const Drawn& d : g_drawn)
        if (d.y == 142.0f && d.text == "3") pausedLine = d.colour == 0xFF00FFFFu;
    EXPECT_TRUE(pausedLine);
    for (const Drawn& d : g_drawn) EXPECT_LT(d.y, 150.0f);
}

TEST_F(Overlay, DrawsNothingWithoutItsTools)
{
    g_AudioDebugDraw = AudioDebugDraw();
    ALu_DrawDebug();
    EXPECT_TRUE(g_drawn.empty());
}

}  // namespace alu_debug_test
