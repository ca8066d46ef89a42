// The debug overlay's timing bars, frame rate, text and panel.
#include "Files/Debug/DebugOverlay.h"

#include "Files/Base/Clock.h"
#include "Files/Font/BuiltinFont.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/DURavoRO/ALu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The glyph sheet is built-in image 15: the built-in font's sheet, 256 x 128.
constexpr int32_t kSheetImage = 15;
// Divisors from sheet pixels to texture coordinates: x = 64 becomes 0.25.
constexpr float kSheetWidth = 256.0f, kSheetHeight = 128.0f;
constexpr float kDepth = 0.7f;
// Four frames at 60 per second span the window.
constexpr float kBarSpan = 66666.664f;
// The lowest, highest and average rates begin with frame 101, which leaves the first frames out.
constexpr int32_t kStatsAfter = 100;

// An end of 0 means the bar is still open. The name is kept as a pointer, so its text must outlive
// the bar.
struct Bar {
    uint64_t start = 0, end = 0;
    uint32_t colour = 0;
    const char* name = "";
};

// A rectangle in sheet pixels; the width is also how far the pen moves on.
struct Glyph {
    uint8_t x, y, width, height;
};

struct OverlayState {
    bool started = false;
    uint64_t frameStart = 0;
    Bar bars[DEBUG_OVERLAY_MAX_BARS];
    int32_t barCount = 0;
    // A stack of indexes into bars, innermost last, so that DebugOverlay_EndTiming closes the bar
    // opened most recently.
    int32_t open[DEBUG_OVERLAY_MAX_BARS];
    int32_t openCount = 0;
    float fps = 0, minFps = 0, maxFps = 0, averageFps = 0;
    int64_t frames = 0;
    int32_t counters[2] = {};
    CD3DTexture* sheet = nullptr;
    // Set even if the creation gave null, so a failed sheet is not tried again for each character
    // string.
    bool sheetTried = false;
    Glyph glyphs[256] = {};
    bool glyphsMade = false;
    size_t sequenceAt[2] = {};
};
OverlayState g_overlay;

// The click sequences on a 10 x 10 grid over the window: {column, row}, one cell of
// tolerance. The first opens the panel's switches, the second shows the panel.
struct Cell {
    int32_t column, row;
};
constexpr Cell kSwitchesSequence[] = {{0, 9}, {9, 9}, {0, 9}, {9, 9}};
constexpr Cell kPanelSequence[] = {{0, 0}, {9, 0}, {0, 0}, {9, 0}};

uint64_t Now() { return uint64_t(Clock_GetMicroseconds()); }

void MakeGlyphs()
{
    if (g_overlay.glyphsMade) return;
    // The first row of the font table belongs to character 32. Characters outside 32 to 136 keep a
    // zero rectangle, so they draw nothing and take no room.
    for (int32_t c = 32; c <= 136; c++) {
        const uint8_t* r = g_LegacyFontRects[c - 32];
        g_overlay.glyphs[c] = {r[0], r[1], r[2], r[3]};
    }
    g_overlay.glyphsMade = true;
}

CD3DTexture* Sheet()
{
    if (!g_overlay.sheetTried) {
        g_overlay.sheet = D3DTexture_CreateFromBuiltinImage(kSheetImage);
        g_overlay.sheetTried = true;
    }
    return g_overlay.sheet;
}

// Draws (or only measures) the text; the width.
int32_t Text(float x, float y, uint32_t colour, const char* text, size_t n, bool draw)
{
    MakeGlyphs();
    // Measuring needs no texture, so it does not create the sheet.
    CD3DTexture* sheet = draw ? Sheet() : nullptr;
    const uint32_t colours[4] = {colour, colour, colour, colour};
    const float startX = x;
    for (size_t i = 0; i < n && text[i]; i++) {
        const auto byte = uint8_t(text[i]);
        if (byte == '\t') {
            // Moves to the next multiple of 64 pixels from the start of the text: an offset of 70
            // goes to 128, and one already at 64 also goes to 128.
            x = startX + (float(int32_t((x - startX) / 64.0f)) + 1.0f) * 64.0f;
            continue;
        }
        const Glyph& g = g_overlay.glyphs[byte];
        // A space, or a missing sheet, skips the drawing but still moves the pen, so the width is
        // the same whether or not anything is drawn.
        if (sheet && byte != ' ' && byte <= 136 && g.width) {
            const float corners[8] = {x, y, x + g.width, y, x + g.width, y + g.height, x, y + g.height};
            Texture_WriteNativeQuad(sheet, corners, g.x / kSheetWidth, g.y / kSheetHeight,
                                    (g.x + g.width) / kSheetWidth, (g.y + g.height) / kSheetHeight, colours);
        }
        x += g.width;
    }
    return int32_t(x - startX);
}

std::string Format(const char* format, va_list args)
{
    // Longer texts are cut to 2047 characters.
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

// A click on the grid cell of the next step, or a miss that restarts the sequence.
template <size_t N> bool Follow(const Cell (&sequence)[N], size_t* at, float gx, float gy)
{
    const Cell& cell = sequence[*at];
    // The tolerance covers a whole cell on each side: a step at column 9 accepts gx from 8 to 10.
    // A click that misses sends the sequence back to its start and is not itself tried as the
    // first step.
    const bool hit = std::abs(gx - float(cell.column)) <= 1.0f && std::abs(gy - float(cell.row)) <= 1.0f;
    *at = hit ? *at + 1 : 0;
    if (*at < N) return false;
    *at = 0;
    return true;
}

void HandleClicks(int32_t width, int32_t height)
{
    if (!IO_MouseButtonPressed(1, 0)) return;
    int32_t windowWidth = 0, windowHeight = 0;
    Platform_GetWindowSize(&windowWidth, &windowHeight);
    // The mouse is in window pixels, the overlay in back buffer pixels: with a window 800 wide and
    // a buffer 1600 wide, x = 100 becomes 200. The lower limit of 1 prevents a division by zero
    // when the window has no size.
    const float x = float(IO_GetMouseX(0)) * float(width) / float(std::max(windowWidth, 1));
    const float y = float(IO_GetMouseY(0)) * float(height) / float(std::max(windowHeight, 1));
    uint32_t& flags = reinterpret_cast<uint32_t&>(g_DebugOverlayFlags);
    // Covers the place where DrawPanel prints "CLOSE", so the two must move together. The return
    // keeps the closing click from counting towards a sequence.
    if ((flags & OVERLAY_PANEL) && x >= float(width - 80) && x <= float(width - 16) && y >= 81 && y <= 95) {
        flags &= ~(OVERLAY_PANEL | OVERLAY_SWITCHES);
        return;
    }
    if (flags & OVERLAY_SWITCHES) {
        // These two rectangles lie over the FPS and AUDIO labels of DrawPanel, and a click flips
        // the flag.
        if (x >= 11 && x <= 73 && y >= 11 && y <= 25) flags ^= OVERLAY_FPS;
        if (x >= 10 && x < 74 && y >= 30 && y < 46) flags ^= OVERLAY_AUDIO;
    }
    const float gx = x * 10.0f / float(std::max(width, 1)), gy = y * 10.0f / float(std::max(height, 1));
    // One sequence is followed at a time: the switches can be opened only while the panel is up,
    // and the panel's own sequence counts only while it is hidden.
    if (flags & OVERLAY_PANEL) {
        if (Follow(kSwitchesSequence, &g_overlay.sequenceAt[0], gx, gy)) flags |= OVERLAY_SWITCHES;
    } else if (Follow(kPanelSequence, &g_overlay.sequenceAt[1], gx, gy)) {
        flags |= OVERLAY_PANEL;
    }
}

float BarX(uint64_t at, float width)
{
    // At a width of 1280, a time 16,667 microseconds into the frame lands near x = 320, a quarter
    // of the way. The signed difference makes a time before the frame start a small negative x
    // instead of a huge one.
    return float(int64_t(at - g_overlay.frameStart)) * width / kBarSpan;
}

void DrawFpsDisplay(float width)
{
    const Bar& total = g_overlay.bars[0];
    DebugOverlay_AddRect(0, 10, BarX(total.end, width), 10, 0xFFFFFFFF);
    for (int32_t i = 0; i < g_overlay.barCount; i++) {
        const Bar& bar = g_overlay.bars[i];
        // A bar still open has end 0; using its start instead gives it no width.
        const float left = BarX(bar.start, width), right = BarX(bar.end ? bar.end : bar.start, width);
        DebugOverlay_AddRect(left, 10, right - left, 10, bar.colour);
    }
    // Five ticks mark the quarters, each the length of a frame at 60 per second. The last is moved
    // one pixel left so that it stays inside the window.
    for (int32_t tick = 0; tick <= 4; tick++)
        DebugOverlay_AddRect(width * float(tick) / 4.0f - (tick == 4 ? 1.0f : 0.0f), 8, 1, 12, 0x66FFFFFF);
    DebugOverlay_PrintOutlined(0, 0, 0xFF000000, 0xFFFFFFFF, "%dfps\t\t(%d)(%d)", int32_t(g_overlay.fps),
                               g_overlay.counters[0], g_overlay.counters[1]);
}

void DrawPanel(float width)
{
    DebugOverlay_AddRect(0, 0, width, 100, 0xC0000000);
    bool marked = (Object_SpriteMarker() & 0x80000000u) != 0;
    DebugOverlay_PrintCentred(40, width, 0xFFFFFFFF, "Zobo Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908",
                              marked ? '*' : ' ');
    std::string file = g_DataFilePath;
    // Only the name after the last slash of either kind is shown; a path without one is shown
    // whole.
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    DebugOverlay_PrintCentred(54, width, 0xFFFFFFFF, "Game : %s v%d.%d", file.c_str(), g_Options.versionMajor,
                              g_Options.versionMinor);
    DebugOverlay_Print(width - 80, 80, 0xFFFFFFFF, "CLOSE");
    if (g_DebugOverlayFlags & OVERLAY_SWITCHES) {
        DebugOverlay_Print(10, 10, 0xFFFFFFFF, (g_DebugOverlayFlags & OVERLAY_FPS) ? "FPS : ON" : "FPS : OFF");
        DebugOverlay_Print(10, 30, 0xFFFFFFFF, (g_DebugOverlayFlags & OVERLAY_AUDIO) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

} // namespace

void DebugOverlay_StartFrame()
{
    g_overlay.barCount = 0;
    g_overlay.openCount = 0;
    g_overlay.frameStart = Now();
    g_overlay.counters[0] = g_overlay.counters[1] = 0;
    // Must be set before the call below, since DebugOverlay_BeginTiming calls back here while it
    // is false and the two would recurse without end. The total is opened right after the count is
    // reset because the drawing code expects it in bars[0].
    g_overlay.started = true;
    DebugOverlay_BeginTiming(0xFF000080, "Total");
}

void DebugOverlay_BeginTiming(uint32_t colour, const char* name)
{
    // A timing that comes before the frame's explicit start opens the frame itself.
    if (!g_overlay.started) DebugOverlay_StartFrame();
    if (g_overlay.barCount >= DEBUG_OVERLAY_MAX_BARS) return;
    const int32_t index = g_overlay.barCount++;
    g_overlay.bars[index] = {Now(), 0, colour, name ? name : ""};
    g_overlay.open[g_overlay.openCount++] = index;
}

void DebugOverlay_EndTiming()
{
    // An end without an open bar is ignored.
    if (g_overlay.openCount == 0) return;
    g_overlay.bars[g_overlay.open[--g_overlay.openCount]].end = Now();
}

int32_t DebugOverlay_BarCount() { return g_overlay.barCount; }
int32_t DebugOverlay_OpenBarCount() { return g_overlay.openCount; }
float DebugOverlay_FramesPerSecond() { return g_overlay.fps; }

void DebugOverlay_Draw()
{
    if (!g_overlay.started) DebugOverlay_StartFrame();
    // With the other timings ended, the bar still open is the total; it needs its end time before
    // the frame time is read.
    DebugOverlay_EndTiming();
    const Bar& total = g_overlay.bars[0];
    // The total is closed before the overlay is drawn, so the present time is added separately:
    // 15,000 plus 1,000 microseconds give 62.5 frames per second.
    const int64_t frameTime = int64_t(total.end - total.start) + g_GraphicsState.presentMicroseconds;
    g_overlay.fps = frameTime > 0 ? 1000000.0f / float(frameTime) : 0.0f;
    if (++g_overlay.frames > kStatsAfter) {
        // Seeds all three from a real frame; starting from 0, the minimum would stay at 0.
        if (g_overlay.frames == kStatsAfter + 1) g_overlay.minFps = g_overlay.maxFps = g_overlay.averageFps = g_overlay.fps;
        g_overlay.minFps = std::min(g_overlay.minFps, g_overlay.fps);
        g_overlay.maxFps = std::max(g_overlay.maxFps, g_overlay.fps);
        // Not an even mean: the newest frame weighs half. From 60, two frames at 30 give 45 and
        // then 37.5.
        g_overlay.averageFps = (g_overlay.fps + g_overlay.averageFps) / 2.0f;
    }

    const uint32_t flags = uint32_t(g_DebugOverlayFlags);
    if (flags & (OVERLAY_PANEL | OVERLAY_FPS | OVERLAY_SWITCHES | OVERLAY_AUDIO | OVERLAY_AUDIO_SECOND)) {
        int32_t width = 0, height = 0;
        GR_D3D_GetBackBufferSize(&width, &height);
        HandleClicks(width, height);
        Graphics_BeginWindowSpace();
        // Reads the flags again instead of the copy above, so a switch clicked in this frame takes
        // effect at once.
        if (g_DebugOverlayFlags & OVERLAY_FPS) DrawFpsDisplay(float(width));
        if (g_DebugOverlayFlags & OVERLAY_PANEL) DrawPanel(float(width));
        if (g_DebugOverlayFlags & OVERLAY_AUDIO) ALu_DrawDebug();
        if (g_DebugOverlayFlags & OVERLAY_AUDIO_SECOND) Audio_DrawSyncDebug();
        // With nothing on show, clicks are still followed, as they are the way to open the panel.
        Graphics_EndWindowSpace();
    } else if (IO_MouseButtonPressed(1, 0)) {
        int32_t width = 0, height = 0;
        GR_D3D_GetBackBufferSize(&width, &height);
        HandleClicks(width, height);
    }
    // The next timing or draw then starts a new frame.
    g_overlay.started = false;
}

void DebugOverlay_AddRect(float x, float y, float width, float height, uint32_t colour)
{
    Graphics_DrawPlainQuad(x, y, x + width, y + height, kDepth, colour);
}

int32_t DebugOverlay_Print(float x, float y, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    return Text(x, y, colour, text.c_str(), text.size(), true);
}

int32_t DebugOverlay_PrintCentred(float y, float width, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // Measured first without drawing, then placed on a whole pixel so the glyphs stay aligned: a
    // text 100 wide in a width of 640 starts at 270.
    const float x = float(int32_t((width + 1.0f - float(Text(0, 0, 0, text.c_str(), text.size(), false))) / 2.0f));
    return Text(x, y, colour, text.c_str(), text.size(), true);
}

int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // Four copies shifted diagonally by one pixel form the outline; the text must come last to lie
    // on top of them.
    for (const float dy : {-1.0f, 1.0f})
        for (const float dx : {-1.0f, 1.0f}) Text(x + dx, y + dy, outline, text.c_str(), text.size(), true);
    // The outline adds a pixel on each side, hence the 2.
    return Text(x, y, colour, text.c_str(), text.size(), true) + 2;
}

int32_t DebugOverlay_TextWidth(const char* text, int32_t n)
{
    return text && n > 0 ? Text(0, 0, 0, text, size_t(n), false) : 0;
}

void DebugOverlay_Shutdown()
{
    // The sheet goes with the device; a new device makes it again.
    if (g_overlay.sheet) D3DTexture_Free(g_overlay.sheet);
    // A second shutdown then finds nothing to free.
    g_overlay.sheet = nullptr;
    g_overlay.sheetTried = false;
}
