// The device layer's display side: the device and swap chain on the game window, the
// frame's begin, end, present and pacing wait, the viewport, display-mode changes and
// the device vertex buffers. The renderer reaches the device only through these
// entries; the plain build's implementation beside this file draws nothing.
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
// True from a successful start-up to shutdown.
bool GR_D3D_DeviceReady();
// The desktop's colour depth in bits, -1 when it cannot be told.
int32_t GR_D3D_GetDisplayColourDepth();
void GR_D3D_GetBackBufferSize(int32_t* width, int32_t* height);
// The largest drawing size (the screen's in full screen).
void GR_D3D_GetLargestSize(int32_t* width, int32_t* height);

// A frame: begun once (a second call before the end does nothing), its drawing ended
// (the batch flushed and the vertex builder's next frame started), then presented, or
// only paced when it is not shown.
void GR_D3D_BeginFrame();
void GR_D3D_EndFrameDraw();
void GR_D3D_PresentFrame();
bool GR_D3D_WaitForFrame();
// How long the last present waited for its frame slot, in microseconds.
int64_t GR_D3D_LastWaitMicroseconds();

// Applies a change of full screen or window size; false when it failed.
bool GR_D3D_ApplyDisplayMode();
// Sizes the window to a pending size while windowed.
void GR_D3D_ApplyPendingWindowSize();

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
