// The device layer's display side: the device and swap chain on the game window, the
// frame's begin, end, present and pacing wait, device loss, the result checker, the
// display queries and mode changes, the viewport and the device vertex buffers. The
// renderer reaches the device only through these entries.
#pragma once

#include <cstdint>

namespace Host {
class IWindow;
}

// Start-up flags: the game header's info flags.
enum : uint32_t {
    DISPLAY_FULLSCREEN = 0x1,
    DISPLAY_VSYNC = 0x2,
    DISPLAY_INTERPOLATE = 0x8, // linear texture filtering at start
    DISPLAY_SHOW_ONCE = 0x4000,
};

// Makes the device, the swap chain and the built-in device objects; false when no
// device could be made.
bool GR_D3D_DisplayInit(Host::IWindow* window, int32_t width, int32_t height, uint32_t flags);
void GR_D3D_Shutdown();
// After a lost device: everything device-bound is released and made again.
void GR_D3D_RecoverDevice();
// True from a successful start-up to shutdown.
bool GR_D3D_DeviceReady();
// Readies `count` blocks of `bytes` each for the first frames' textures
// (Host::IGpu::WarmUpMemory).
void GR_D3D_WarmUpMemory(uint64_t bytes, int32_t count);
void GR_D3D_GetBackBufferSize(int32_t* width, int32_t* height);
// The largest drawing size (the screen's in full screen).
void GR_D3D_GetLargestSize(int32_t* width, int32_t* height);

// Reports a failed device call ("Win32 function failed: HRESULT: 0x%x ..."): nothing for
// success or once the device was reported lost.
void GR_D3D_CheckResult(int32_t result, const char* call, const char* file, int32_t line);

// A frame: begun once (a second call before the end does nothing), its drawing ended
// (the batch flushed and the vertex builder's next frame started), then presented, or
// only paced when it is not shown.
void GR_D3D_BeginFrame();
void GR_D3D_EndFrameDraw();
void GR_D3D_PresentFrame();
bool GR_D3D_WaitForFrame();
// How long the last present waited for its frame slot, in microseconds.
int64_t GR_D3D_LastWaitMicroseconds();
// Frames presented since start-up.
uint64_t GR_D3D_PresentedFrames();
// The timing switch: sleep-based timing (on) or counting vertical blanks (off, at start).
void GR_D3D_SetSleepTiming(bool on);
bool GR_D3D_GetSleepTiming();
// True once the pacing has fallen back to sleep-based timing.
bool GR_D3D_PacingFellBack();

// A rectangle of the last presented frame as red-first bytes with row 0 on top (zero
// outside the back buffer), from Memory_Alloc; null when nothing overlaps.
uint8_t* GR_D3D_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height);

// Applies a change of full screen or window size; false when it failed.
bool GR_D3D_ApplyDisplayMode();
// Sizes the window to a pending size while windowed.
void GR_D3D_ApplyPendingWindowSize();

// ---- display queries and modes ----

// The graphics adapter's description as the device gave it at start-up ("" before).
const char* GR_D3D_GetAdapterDescription();
// The device as the builtins hand it out (window_device, os_get_info); null before start-up.
void* GR_D3D_GetDeviceHandle();

// The desktop's colour depth in bits and frequency in Hz; -1 when they cannot be told.
int32_t GR_D3D_GetDisplayColourDepth();
int32_t GR_D3D_GetDisplayFrequency();
void GR_D3D_GetCursorPosition(int32_t* x, int32_t* y);
// Only while the window is active.
void GR_D3D_SetCursorPosition(int32_t x, int32_t y);
// The mode of the current one with each field above 0 replaced: the current mode itself
// succeeds at once; another only in full screen, where the display lists it (the test
// flag only asks). The display change that follows sizes the drawing to it.
bool GR_D3D_ChangeDisplaySettings(int32_t width, int32_t height, int32_t colourDepth, int32_t frequency, bool test);
// The first output's desktop right and bottom edges.
void GR_D3D_GetDesktopEdges(int32_t* right, int32_t* bottom);
// Sample counts 2, 4, 8, 16 as bits of a mask; a count outside the mask sets 0 (off).
uint32_t GR_D3D_GetMultisampleMask();
void GR_D3D_SetMultisample(int32_t samples);
int32_t GR_D3D_GetMultisample();
void GR_D3D_SetVsync(bool on);
bool GR_D3D_GetVsync();
inline bool GR_D3D_ShadersSupported() { return true; }

// Viewport (depth 0 to 1) and the scissor rectangle that matches it.
void D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

// ---- device vertex buffers ----

struct D3DBuffer;
// A vertex buffer of the size; dynamic ones are written by mapping, the others by
// Update. Null when the device refused it (reported by the device layer).
D3DBuffer* D3DBuffer_Create(uint32_t bytes, bool dynamic);
// Discard hands out fresh memory; otherwise the bytes already written stay in flight.
uint8_t* D3DBuffer_Map(D3DBuffer* buffer, bool discard);
void D3DBuffer_Unmap(D3DBuffer* buffer);
void D3DBuffer_Update(D3DBuffer* buffer, const void* data, uint32_t bytes);
void D3DBuffer_Release(D3DBuffer* buffer);
