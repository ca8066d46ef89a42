// Host graphics device: the device and swap chain that the renderer drives, in the
// terms of its Direct3D 11 back end (result codes for start, present and resize; a
// frame begun, ended and presented with a sync interval; back-buffer read-back).
// Back ends: Gles (to come) and Null (no device: every call succeeds).
#pragma once

#include <cstdint>
#include <string>

namespace Host {

class IWindow;

// Results, kept apart where the renderer reacts differently.
enum GpuResult : int {
    GPU_OK = 0,
    GPU_OCCLUDED = 1,       // full screen refused for now; running windowed
    GPU_FAILED = -1,        // the call failed; the device is still usable
    GPU_DEVICE_LOST = -2,   // everything device-bound must be made again
    GPU_INVALID_CALL = -3,  // the swap chain must be made again
};

// Start-up flags.
enum : uint32_t {
    GPU_FULLSCREEN = 0x1,
    GPU_VSYNC = 0x2,
};

class IGpu {
public:
    virtual ~IGpu() = default;
    IGpu(const IGpu&) = delete;
    IGpu& operator=(const IGpu&) = delete;

    virtual const char* Name() const = 0;

    // Makes the device and the back buffer (width x height) for the window; the
    // window may be absent (headless). Anything but GPU_OK leaves no device.
    virtual int Start(IWindow* window, int width, int height, uint32_t flags) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsReady() const = 0;

    // A frame: begun once (a second call before the end does nothing and returns
    // false), ended, then presented with sync interval 0 (at once) or 1 (next vertical
    // blank).
    virtual bool BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual int Present(int syncInterval) = 0;

    // New back-buffer size and full-screen state (after a window or display change).
    virtual int Resize(int width, int height, bool fullscreen) = 0;
    virtual void GetBackBufferSize(int* width, int* height) const = 0;

    // Copies a rectangle of the last presented back buffer as RGBA bytes, row 0 the top
    // row, width * height * 4 bytes; pixels outside the buffer read as 0.
    virtual int ReadBackBuffer(int x, int y, int width, int height, uint8_t* rgba) = 0;

    // Frames presented since start.
    virtual uint64_t PresentedFrames() const = 0;

    // True when a present with a sync interval blocks until the display's vertical
    // blank, so that the display can pace the frames.
    virtual bool PresentWaitsForBlank() const = 0;

protected:
    IGpu() = default;
};

// Starts the first back end of the ordered list that can (the real device unless
// headless, then Null); one that cannot start logs one line and the next is tried.
// The result is GPU_OK or the last back end's failure.
int Gpu_Start(IWindow* window, int width, int height, uint32_t flags);
// The started back end; null before Gpu_Start.
IGpu* Gpu_Host();

// The list Gpu_Start walks; exposed for tests.
struct GpuBackEnd {
    const char* name;
    bool needsDisplay;
    IGpu* (*create)();
};
IGpu* Gpu_StartFrom(const GpuBackEnd* list, int count, bool headless, IWindow* window, int width, int height,
                    uint32_t flags, int* result);

} // namespace Host
