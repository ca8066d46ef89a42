// The debug overlay: over the finished frame, a strip of coloured timing bars showing where
// the frame's time went, a frames-per-second line, and a panel with the runtime's version
// and the game's name and version, with switches for the FPS display and the audio page;
// the audio layer draws its two pages on it.
// The frame loop and the step open and close the bars; the graphics layer calls the draw
// once per frame before presenting. Its state is g_DebugOverlayFlags (Options.h).
#pragma once

#include <cstdint>

enum : uint32_t {
    OVERLAY_PANEL = 1u << 0,
    OVERLAY_FPS = 1u << 1,
    OVERLAY_SWITCHES = 1u << 3,
    OVERLAY_AUDIO = 1u << 4,
    OVERLAY_AUDIO_SECOND = 1u << 5,
};

constexpr int32_t DEBUG_OVERLAY_MAX_BARS = 1024;
// The line height of the overlay's text.
constexpr float DEBUG_OVERLAY_LINE_HEIGHT = 14.0f;

// Opens a bar (the frame's timing starts first when needed); ignored when the frame has
// DEBUG_OVERLAY_MAX_BARS already.
void DebugOverlay_BeginTiming(uint32_t colour, const char* name);
// Closes the most recent open bar; nothing when none is open.
void DebugOverlay_EndTiming();
void DebugOverlay_StartFrame();
// The per-frame draw: the frame's timing ends here, drawn or not.
void DebugOverlay_Draw();
void DebugOverlay_AddRect(float x, float y, float width, float height, uint32_t colour);
int32_t DebugOverlay_Print(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t DebugOverlay_PrintCentred(float y, float width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int32_t DebugOverlay_TextWidth(const char* text, int32_t n);
// Frees the glyph sheet, before the device goes.
void DebugOverlay_Shutdown();

// The bars of the frame being timed, and the last frame's rate (fps_real).
int32_t DebugOverlay_BarCount();
int32_t DebugOverlay_OpenBarCount();
float DebugOverlay_FramesPerSecond();

// A bar for a scope.
class OverlayBar {
public:
    OverlayBar(uint32_t colour, const char* name) { DebugOverlay_BeginTiming(colour, name); }
    ~OverlayBar() { DebugOverlay_EndTiming(); }
    OverlayBar(const OverlayBar&) = delete;
    OverlayBar& operator=(const OverlayBar&) = delete;
};
