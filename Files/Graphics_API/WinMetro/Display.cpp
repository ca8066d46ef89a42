// The display side of the device layer: device and swap chain, frames and their
// present with the pacing wait, device loss, the result checker, display queries and
// mode changes, the viewport and the device vertex buffers. What the device layer's files
// share of it is declared in D3DDevice.h.
#include "Files/Graphics_API/WinMetro/Display.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Profiler.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Runner.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Owns the graphics device with its swap chain and back buffer, and turns the screen texture into
// presented frames. A frame runs from GR_D3D_BeginFrame, which makes the screen texture the
// target, through GR_D3D_EndFrameDraw, which flushes the batch, to GR_D3D_PresentFrame, which
// copies that texture to the back buffer and presents it with a pacing wait. Size, pacing and
// device state sit in g_display, which GR_D3D_DisplayInit resets. A lost device is rebuilt by
// GR_D3D_RecoverDevice through the same CreateDevice, CreateSwapChain and MakeDeviceObjects steps
// as at start-up.
Host::IGpu* GR_D3D_Device = nullptr;

namespace {

// One slot stays empty so that a full ring differs from an empty one, so the ring judges the last
// 59 waits.
constexpr int32_t kRingSize = 60;

struct DisplayState {
    Host::IWindow* window = nullptr;
    uint32_t flags = 0;
    int32_t backWidth = 0, backHeight = 0; // the drawing size
    int32_t largestWidth = 0, largestHeight = 0;
    // Overwritten by CreateSwapChain for full screen sizes too, so the size to return to is kept
    // apart in fullscreenReturnWidth and fullscreenReturnHeight; -1 there means none is known.
    int32_t windowedWidth = 0, windowedHeight = 0;
    int32_t fullscreenReturnWidth = -1, fullscreenReturnHeight = -1;
    bool fullscreenRequested = false;
    bool fullscreenReached = false;
    bool vsync = false;
    // The supported sample counts or-ed together as their own bits: 2, 4 and 8 give 14.
    uint32_t sampleMask = 0;
    int32_t samples = 0;
    int32_t desktopRight = 0, desktopBottom = 0;

    // Frame pacing, in microseconds.
    float refreshRate = 60.0f;
    // False until the first wait has ended; without an earlier frame end there is no frame length
    // to measure, so the error is left alone.
    bool hasFrameEnd = false;
    int64_t lastFrameEnd = 0;
    // Running pacing debt, kept within one frame period either way. Positive means frames have
    // been too short and the next wait grows; negative means too long and it shrinks.
    int64_t error = 0;
    // The latest vertical blank waits. slowWaits counts the slow ones among them, so it has to
    // change together with the ring.
    int64_t ring[kRingSize] = {};
    int32_t ringRead = 0, ringWrite = 0;
    int32_t slowWaits = 0;
    // Set when vertical blank waits prove unusable. It lasts until the monitor's data changes or
    // GR_D3D_ApplyDisplayMode runs, and Present does not wait while it is set.
    bool fallback = false;
    bool sleepTiming = false;
    bool monitorKnown = false;
    Host::DisplayInfo monitor = {};
    int64_t lastWait = 0;

    int32_t featureLevel = 0;
    std::string adapterDescription;
    bool swapChain = false;
    Host::GpuTexture backBuffer;
    Host::GpuView backBufferView;
    bool lostReported = false;
    bool ready = false;
    bool inFrame = false;
    bool parity = false;
    uint64_t presented = 0;
    Host::GpuBox viewport, scissor; // as last given to the device
};

DisplayState g_display;

// Falls back to the host's window, so the display and cursor queries also work before start-up and
// after shutdown, when g_display holds no window.
Host::IWindow* DisplayWindow() { return g_display.window ? g_display.window : Host::Window_Host(); }

// All zero without a window, which is why callers test the sizes and rates for being above 0.
Host::DisplayInfo Desktop()
{
    Host::IWindow* window = DisplayWindow();
    return window ? window->GetDisplay() : Host::DisplayInfo{};
}

// The old wait times may stay in the array: equal read and write positions make the ring empty,
// and the slow count restarts with it.
void ResetRing()
{
    g_display.ringRead = g_display.ringWrite = 0;
    g_display.slowWaits = 0;
}

void FallBack(const char* line)
{
    DebugConsole->Output("%s", line);
    g_display.fallback = true;
    ResetRing();
}

// The first of the driver types that makes a device; the feature levels from the
// newest down, without 11_1 where the driver does not know it.
bool CreateDevice()
{
    // 11_1 has to stay first, since the second attempt skips exactly one entry; the counts 7 and 6
    // passed below follow the length of this list.
    static const int32_t kLevels[] = {Host::GPU_LEVEL_11_1, Host::GPU_LEVEL_11_0, Host::GPU_LEVEL_10_1,
                                      Host::GPU_LEVEL_10_0, Host::GPU_LEVEL_9_3,  Host::GPU_LEVEL_9_2,
                                      Host::GPU_LEVEL_9_1};
    int32_t result = Host::GPU_E_FAIL;
    // The hardware driver is tried before WARP, the software renderer, so WARP is used when no
    // hardware device can be made.
    for (Host::GpuDriver driver : {Host::GPU_DRIVER_HARDWARE, Host::GPU_DRIVER_WARP}) {
        result = GR_D3D_Device->CreateDevice(driver, kLevels, 7, &g_display.featureLevel);
        if (result == Host::GPU_E_INVALIDARG)
            result = GR_D3D_Device->CreateDevice(driver, kLevels + 1, 6, &g_display.featureLevel);
        if (result >= 0) {
            DebugConsole->Output(driver == Host::GPU_DRIVER_HARDWARE ? "DirectX11: Using hardware device\n"
                                                                     : "DirectX11: Using warp device\n");
            g_display.adapterDescription = GR_D3D_Device->AdapterDescription();
            return true;
        }
    }
    // Reports the last driver's result; a hardware failure that WARP makes up for raises no
    // message.
    GR_D3D_CHECK(result, "D3D11CreateDevice");
    return false;
}

const char kOccluded[] = "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n";

// Resizes the swap chain when there is one and creates it otherwise, then remakes the back buffer
// view, which belongs to the old buffers. The screen texture is not touched, so callers that
// change the size must recreate it afterwards.
void CreateSwapChain(int32_t width, int32_t height)
{
    DisplayState& d = g_display;
    // Stored before any device call, because GR_D3D_RecoverDevice rebuilds at backWidth x
    // backHeight if the device is lost during the resize.
    d.backWidth = d.windowedWidth = width;
    d.backHeight = d.windowedHeight = height;
    if (d.swapChain) {
        DebugConsole->Output("Resizing swap chain...");
        // DXGI refuses to resize while anything still refers to the back buffer, so the target
        // binding, the view and the texture handle are all let go first.
        GR_D3D_Device->OMSetRenderTargets(0, nullptr, {});
        GR_D3D_Device->Release(d.backBufferView);
        d.backBuffer = {};
        int32_t result = GR_D3D_Device->ResizeBuffers(width, height);
        if (result >= 0) {
            result = GR_D3D_Device->SetFullscreenState(d.fullscreenRequested);
            // Full screen that cannot be had at the moment is not treated as an error: the message
            // is logged and the resize goes on.
            if (result == Host::GPU_ERROR_NOT_CURRENTLY_AVAILABLE) {
                DebugConsole->Output(kOccluded);
                result = Host::GPU_OK;
            }
            d.fullscreenReached = d.fullscreenRequested && result == Host::GPU_OK;
        }
        // Resized a second time because a full screen switch can change the window's size and
        // mode, and the buffers must match what results.
        if (result >= 0) result = GR_D3D_Device->ResizeBuffers(width, height);
        if (result == Host::GPU_ERROR_DEVICE_REMOVED) {
            // Recovery calls this function again, but has released the swap chain by then, so that
            // call takes the creating branch and cannot loop. It also remakes the view, so nothing
            // is left to do here.
            GR_D3D_RecoverDevice();
            return;
        }
        GR_D3D_CHECK(result, "GR_D3D_SwapChain->ResizeBuffers");
    } else {
        GR_D3D_Device->OMSetRenderTargets(0, nullptr, {});
        // Direct3D destroys objects lazily; the flush completes the release of an earlier swap
        // chain, which could otherwise still hold the window.
        GR_D3D_Device->Flush();
        const Host::DisplayInfo desktop = Desktop();
        // Taken when a swap chain is created anew and not on a resize, so GR_D3D_GetDesktopEdges
        // reports the desktop as it was then.
        d.desktopRight = desktop.width;
        d.desktopBottom = desktop.height;
        int32_t result = GR_D3D_Device->CreateSwapChain(width, height, d.fullscreenRequested);
        if (result == Host::GPU_STATUS_OCCLUDED) {
            DebugConsole->Output(kOccluded);
            d.fullscreenReached = false;
        } else {
            d.fullscreenReached = d.fullscreenRequested && result >= 0;
        }
        GR_D3D_CHECK(result, "GR_D3D_DXGIFactory->CreateSwapChain");
        d.swapChain = result >= 0;
    }
    d.backBuffer = GR_D3D_Device->GetBackBuffer();
    GR_D3D_CHECK(GR_D3D_Device->CreateRenderTargetView(d.backBuffer, &d.backBufferView),
                 "GR_D3D_Device->CreateRenderTargetView");
    // Given to the device directly, since D3D_SetViewport does nothing while the display is not
    // ready, as during start-up and recovery.
    GR_D3D_Device->RSSetViewport(0, 0, float(width), float(height), 0, 1);
    d.viewport = {0, 0, width, height};
    GR_D3D_Device->OMSetRenderTargets(1, &d.backBufferView, {});
    const float black[4] = {0, 0, 0, 1};
    GR_D3D_Device->ClearRenderTargetView(d.backBufferView, black);
    // The size request is used up; GR_D3D_ApplyDisplayMode takes only values above 0 as a request.
    g_DisplayRequestWidth = g_DisplayRequestHeight = -1;
}

// The binding and the view go before the swap chain because they hold on to its back buffer.
// Clearing swapChain sends the next CreateSwapChain down its creating branch.
void ReleaseSwapChain()
{
    GR_D3D_Device->OMSetRenderTargets(0, nullptr, {});
    GR_D3D_Device->Release(g_display.backBufferView);
    g_display.backBuffer = {};
    GR_D3D_Device->ReleaseSwapChain();
    g_display.swapChain = false;
}

// Multisample counts that colour and depth targets both take.
void ProbeMultisampling()
{
    g_display.sampleMask = 0;
    for (int32_t samples : {2, 4, 8, 16})
        if (GR_D3D_Device->CheckMultisampleQualityLevels(Host::GPU_FORMAT_R8G8B8A8_UNORM, samples) > 0 &&
            GR_D3D_Device->CheckMultisampleQualityLevels(Host::GPU_FORMAT_D24_UNORM_S8_UINT, samples) > 0)
            g_display.sampleMask |= uint32_t(samples);
}

// Needs the swap chain to exist, because the screen texture takes the back buffer's size. The
// largest texture size comes first, as creating textures depends on it, and all state is marked
// dirty because a new device starts from defaults rather than from what the state manager last
// sent.
void MakeDeviceObjects()
{
    D3DTexture_SetMaxSizeForFeatureLevel();
    D3DTexture_RecreateBuiltins();
    VertexBuilder_CreateBuiltinShaders();
    ShaderM_RecreateAll();
    StateManagerM_MarkDirty(STATE_DIRTY_ALL);
}

// What drawing the screen over the back buffer leaves behind: blending on, the viewport
// over the drawing size.
void LeaveScreenCopy()
{
    StateManagerM_SetRenderState(RS_ALPHABLENDENABLE, 1);
    int32_t width = 0, height = 0;
    Graphics_GetDrawingSize(&width, &height);
    D3D_SetViewport(0, 0, width, height);
}

// The screen texture into the whole back buffer: copied where the two are of one size
// (the same pixels as the draw, without a pass over each of them), else drawn stretched
// over it.
void CopyScreenToBackBuffer()
{
    CD3DTexture* screen = D3DTexture_GetScreenTarget();
    if (D3DTexture_CopyToDevice(screen, g_display.backBuffer, g_display.backWidth, g_display.backHeight)) {
        LeaveScreenCopy();
        return;
    }
    if (!screen || !D3DTarget_Push()) return;
    // A level without colour targets binds the back buffer, so clearing all four copied slots
    // redirects the draw there; the pop at the end brings the former targets back.
    for (int32_t i = 0; i < 4; i++) D3DTarget_Set(i, nullptr);
    const int32_t shader = Shader_Suspend();

    Matrix44 view, projection, world, identity;
    Graphics_GetMatrix(MATRIX_VIEW, &view);
    Graphics_GetMatrix(MATRIX_PROJECTION, &projection);
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    Matrix_SetIdentity(&identity);
    // With identity matrices the quad's corners are clip space positions, so -1 to 1 covers the
    // whole viewport whatever camera is set.
    Graphics_SetMatrices(&identity, &identity, &identity);
    StateManagerM_SaveState();
    StateManagerM_SetRenderState(RS_ALPHABLENDENABLE, 0);
    StateManagerM_SetRenderState(RS_COLORWRITEENABLE, 15);
    StateManagerM_SetRenderState(RS_ALPHATESTENABLE, 0);
    StateManagerM_SetRenderState(RS_CULLMODE, 0);
    StateManagerM_SetRenderState(RS_ZTESTENABLE, 0);

    D3D_SetViewport(0, 0, g_display.backWidth, g_display.backHeight);
    struct Vertex {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    // The batch takes raw bytes, so the struct must match the format's size: 8 for u and v, 4 for
    // the colour and 12 for the position, 24 in all.
    static_assert(sizeof(Vertex) == VERTEX_FORMAT_TEXTURED);
    // v runs down the texture while y runs up the screen, so v 0 is paired with y 1.
    const Vertex quad[4] = {{0, 1, 0xFFFFFFFF, -1, -1, 0},
                            {0, 0, 0xFFFFFFFF, -1, 1, 0},
                            {1, 1, 0xFFFFFFFF, 1, -1, 0},
                            {1, 0, 0xFFFFFFFF, 1, 1, 0}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLESTRIP, screen, VERTEX_FORMAT_TEXTURED, 4), quad, sizeof quad);
    // Drawn now, while the copy's states, matrices and target are in force; left in the batch, the
    // quad would be drawn with the restored ones.
    Graphics_FlushBatch();

    Graphics_SetMatrices(&world, &view, &projection);
    StateManagerM_RestoreState();
    // Has to follow the restore, which would otherwise undo the blending it turns on. The plain
    // copy above ends with the same call, so both ways leave the same state.
    LeaveScreenCopy();
    Shader_Resume(shader);
    D3DTarget_Pop();
}

// Waits for the frame's moment, presents, and deals with a lost device or an unusable swap chain.
void Present()
{
    DisplayState& d = g_display;
    int32_t interval;
    // With sleep timing or after a fallback no wait happens here, and the vsync setting alone
    // picks the interval. Otherwise the wait is timed for GR_D3D_LastWaitMicroseconds and the
    // frame clock's sync interval decides.
    if (d.sleepTiming || d.fallback) {
        interval = d.vsync ? 1 : 0;
    } else {
        const int64_t start = Clock_GetMicroseconds();
        GR_D3D_WaitForFrame();
        d.lastWait = Clock_GetMicroseconds() - start;
        interval = g_FrameClock.syncInterval > 0 ? 1 : 0;
    }
    const int32_t result = GR_D3D_Device->Present(interval);
    if (result == Host::GPU_ERROR_DEVICE_REMOVED || result == Host::GPU_ERROR_DEVICE_RESET) {
        GR_D3D_RecoverDevice();
    } else if (result == Host::GPU_ERROR_INVALID_CALL) {
        // An invalid call is answered by rebuilding the swap chain at its present size, and the
        // screen texture with it. The one-second sleep keeps a repeating failure from rebuilding
        // on every frame, and without focus nothing is tried.
        if (g_WindowHasFocus) {
            CreateSwapChain(d.backWidth, d.backHeight);
            D3DTexture_RecreateScreenTarget();
            Clock_SleepMicroseconds(1000000);
        }
    } else {
        GR_D3D_CHECK(result, "GR_D3D_SwapChain->Present");
        // Failed presents are not counted, so GR_D3D_PresentFrame goes on showing the window until
        // one has succeeded.
        if (result >= 0) d.presented++;
    }
}

// The refresh rate follows the monitor the window is on; a move to another monitor
// gives the blank wait another chance. Without a compositor the monitor's rate is kept.
void RefreshRate()
{
    DisplayState& d = g_display;
    const Host::DisplayInfo monitor = Desktop();
    // Judged by size and rate, so a mode change on the same monitor counts as a move too. The
    // first call has nothing to compare with and is never a move.
    const bool moved = d.monitorKnown && (monitor.width != d.monitor.width || monitor.height != d.monitor.height ||
                                          monitor.refreshRate != d.monitor.refreshRate);
    if (moved) {
        d.fallback = false;
        ResetRing();
    }
    d.monitor = monitor;
    d.monitorKnown = true;
    const float rate = float(monitor.refreshRate);
    // Differences within about one per cent are ignored: from 60, a rate of 61 is above 60.6 and
    // is taken, while from 144, a rate of 145 is below 145.44 and is not. A rate of 0 keeps the
    // old one.
    if (rate > 0 && (rate > d.refreshRate * 1.01f || rate * 1.01f < d.refreshRate)) d.refreshRate = rate;
}

} // namespace

// ---- start-up and shutdown ----

bool GR_D3D_DisplayInit(Host::IWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    // Everything starts afresh, pacing history and sleep timing included, so settings made before
    // this call are lost.
    g_display = DisplayState();
    DisplayState& d = g_display;
    d.window = window;
    GR_D3D_Device = Host::Gpu_Open(window);
    if (!GR_D3D_Device) return false;
    if (flags & DISPLAY_FULLSCREEN) {
        const Host::DisplayInfo desktop = Desktop();
        // The size asked for becomes the window size to return to, as the desktop's size replaces
        // it below.
        d.fullscreenReturnWidth = width;
        d.fullscreenReturnHeight = height;
        if (desktop.width > 0 && desktop.height > 0) {
            width = desktop.width;
            height = desktop.height;
        }
        d.largestWidth = width;
        d.largestHeight = height;
    }
    d.vsync = flags & DISPLAY_VSYNC;
    d.samples = 0;
    if (!CreateDevice()) return false;
    // CreateSwapChain reads this, so it must be set before the call.
    d.fullscreenRequested = flags & DISPLAY_FULLSCREEN;
    CreateSwapChain(std::max(width, 1), std::max(height, 1));
    if (!d.swapChain) {
        GR_D3D_Device->ReleaseDevice();
        return false;
    }
    MakeDeviceObjects();
    // Asked for after MakeDeviceObjects, which sets the texture size limit from the feature level.
    if (!(flags & DISPLAY_FULLSCREEN)) d.largestWidth = d.largestHeight = D3DTexture_GetMaxSize();
    d.ready = true;
    d.flags = flags;
    ProbeMultisampling();
    return true;
}

// Frees what lives on the device before the device itself. A second call returns at once, because
// the device pointer is null by then.
void GR_D3D_Shutdown()
{
    DisplayState& d = g_display;
    if (!GR_D3D_Device) return;
    D3DTexture_FreeBuiltins();
    VertexBuilder_Shutdown();
    ShaderM_ReleaseAll();
    StateManagerM_ReleaseObjects();
    if (d.swapChain) ReleaseSwapChain();
    GR_D3D_Device->Flush();
    Surface_FreeAll();
    GR_D3D_Device->ReleaseDevice();
    GR_D3D_Device = nullptr;
    d.ready = false;
    d.inFrame = false;
    d.window = nullptr;
}

// Throws away the device and all that was made on it, then builds both again at the same back
// buffer size. Surfaces are freed for good, while textures are merely flushed and make their
// device objects again on their next use. If no device can be made the display stays not ready,
// and frames are skipped.
void GR_D3D_RecoverDevice()
{
    DisplayState& d = g_display;
    ReleaseSwapChain();
    GR_D3D_Device->ReleaseDevice();
    D3DTexture_FreeBuiltins();
    VertexBuilder_Shutdown();
    ShaderM_ReleaseAll();
    Surface_FreeAll();
    Texture_FlushAll(true);
    StateManagerM_ReleaseObjects();
    d.ready = false;
    if (!CreateDevice()) return;
    CreateSwapChain(d.backWidth, d.backHeight);
    MakeDeviceObjects();
    // If the loss was reported, GR_D3D_CheckResult has been silent since then, so failures during
    // the rebuild raise no further messages.
    d.lostReported = false;
    d.ready = d.swapChain;
    // The new device holds no viewport and no targets yet.
    const GraphicsState& g = g_GraphicsState;
    // Must come after ready is set, since D3D_SetViewport ignores calls before that.
    D3D_SetViewport(g.viewportX, g.viewportY, g.viewportWidth, g.viewportHeight);
    D3DTarget_Bind();
}

bool GR_D3D_DeviceReady() { return g_display.ready; }
Host::GpuView GR_D3D_BackBufferView() { return g_display.backBufferView; }

void GR_D3D_GetBackBufferSize(int32_t* width, int32_t* height)
{
    *width = g_display.backWidth;
    *height = g_display.backHeight;
}

void GR_D3D_GetLargestSize(int32_t* width, int32_t* height)
{
    *width = g_display.largestWidth;
    *height = g_display.largestHeight;
}

// Logs a failed result and shows it in a message box. After a reported device loss it stays silent
// until recovery, since later calls would fail for the same reason.
void GR_D3D_CheckResult(int32_t result, const char* call, const char* file, int32_t line)
{
    if (result >= 0 || g_display.lostReported) return;
    const char* slash = std::strrchr(file, '/');
    char message[1024];
    int length = std::snprintf(message, sizeof message, "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                               unsigned(result), call, int(line), slash ? slash + 1 : file);
    // snprintf returns the length the full text would have had, so a cut-off message would put the
    // next write past the buffer: 1500 becomes 1023, leaving one byte for the terminator.
    length = std::clamp(length, 0, int(sizeof message) - 1);
    bool quiet = false;
    if (result == Host::GPU_ERROR_DEVICE_REMOVED) {
        g_display.lostReported = true;
        const int32_t reason = GR_D3D_Device ? GR_D3D_Device->GetDeviceRemovedReason() : result;
        std::snprintf(message + length, sizeof message - size_t(length), "\nDevice lost - reason: 0x%x\n", unsigned(reason));
        // When the reason is no more than that the device was removed, the message is logged but
        // no box is shown, as the loss can be recovered from.
        quiet = reason == Host::GPU_ERROR_DEVICE_REMOVED;
    }
    DebugConsole->Output("%s\n", message);
    if (!quiet) Platform_MessageBox(message);
}

bool GR_D3D_Succeeded(int32_t result, const char* call, const char* file, int32_t line)
{
    GR_D3D_CheckResult(result, call, file, line);
    return result >= 0;
}

int32_t GR_D3D_FeatureLevel() { return g_display.featureLevel; }

// ---- frames ----

void GR_D3D_BeginFrame()
{
    DisplayState& d = g_display;
    // inFrame pairs this with GR_D3D_EndFrameDraw: a second begin, or an end without a begin, does
    // nothing.
    if (!d.ready || d.inFrame) return;
    ProfileScope marker(PROFILE_PASS, PROFILE_START_FRAME);
    d.inFrame = true;
    // Stages are emptied before the target is set, because Direct3D does not let a texture be
    // sampled and drawn into at once, and the last frame may have left the screen texture on a
    // stage.
    D3DTexture_ResetStages();
    d.parity = !d.parity;
    D3DTarget_Set(0, D3DTexture_GetScreenTarget());
}

void GR_D3D_EndFrameDraw()
{
    if (!g_display.inFrame) return;
    ProfileScope marker(PROFILE_PASS, PROFILE_END_FRAME);
    // Flushed before the vertex builder starts its next frame, so that vertices still waiting are
    // drawn into this one.
    Graphics_FlushBatch();
    VertexBuilder_StartFrame();
    g_display.inFrame = false;
}

void GR_D3D_PresentFrame()
{
    DisplayState& d = g_display;
    if (!d.ready || g_Headless) return;
    // The window is shown on the first present, when there is a picture for it, and messages are
    // pumped so that it can react to being shown before the copy.
    if (d.presented == 0 && d.window) {
        d.window->Show(true);
        for (int32_t round = (d.flags & DISPLAY_SHOW_ONCE) ? 1 : 10; round > 0; round--) Runner_PumpMessages();
    }
    CopyScreenToBackBuffer();
    Present();
    RefreshRate();
}

// Sleeps through most of the time left in the frame, then waits for the vertical blank to end on a
// refresh. Whichever way it goes, the frame's end is recorded and the pacing error updated.
bool GR_D3D_WaitForFrame()
{
    DisplayState& d = g_display;
    const int64_t now = Clock_GetMicroseconds();
    const bool hadFrameEnd = d.hasFrameEnd;
    const int64_t previous = hadFrameEnd ? d.lastFrameEnd : now;
    const int64_t framePeriod = 1000000 / std::max(g_FrameClock.frameRate, 1);
    const double refreshPeriod = 1000000.0 / double(d.refreshRate > 0 ? d.refreshRate : 60.0f);
    bool result = false;

    if (g_Headless) {
        result = false;
    } else if (g_FrameClock.syncInterval <= 0) {
        result = true;
    } else if (now - previous - d.error >= framePeriod) {
        result = true; // late: presented at once
    } else {
        // Stops 0.9 of a refresh short of the target, leaving the rest to the blank wait. For 30
        // frames a second on a 60 Hz monitor with 3000 microseconds used and no error, that is
        // 33333 - 15000 - 3000 = 15333. Negative results become 0, and a second is the most it
        // sleeps.
        const double sleep = double(framePeriod) - 0.9 * refreshPeriod - double(now - previous) + double(d.error);
        Clock_SleepMicrosecondsWrap(int64_t(std::clamp(sleep, 0.0, 1000000.0)));
        if (!GR_D3D_Device || !GR_D3D_Device->HasOutput()) {
            FallBack("Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
        } else {
            const int64_t start = Clock_GetMicroseconds();
            GR_D3D_Device->WaitForVBlank();
            const int64_t wait = Clock_GetMicroseconds() - start;
            // A blank should come within one refresh, so at 60 Hz a wait above about 18333
            // microseconds is slow.
            const double slow = 1.1 * refreshPeriod;
            const int32_t next = (d.ringWrite + 1) % kRingSize;
            // Full: the oldest wait makes room, and leaves the slow count if it was slow by the
            // present limit.
            if (next == d.ringRead) {
                if (double(d.ring[d.ringRead]) > slow) d.slowWaits--;
                d.ringRead = (d.ringRead + 1) % kRingSize;
            }
            d.ring[d.ringWrite] = wait;
            d.ringWrite = next;
            if (double(wait) > slow) d.slowWaits++;
            // Ten slow waits among those held, not necessarily in a row, end the use of blank
            // waits.
            if (d.slowWaits >= 10) FallBack("Vsync wait times out of bounds - reverting to sleep based timing\n");
        }
    }

    const int64_t end = Clock_GetMicroseconds();
    d.lastFrameEnd = end;
    d.hasFrameEnd = true;
    // Carries the difference into the next frame: one of 17000 microseconds against a period of
    // 16666 adds -334, so the next wait is shorter. The clamp keeps one long stall from being made
    // up for by a run of hurried frames.
    if (hadFrameEnd) d.error = std::clamp(d.error + framePeriod - (end - previous), -framePeriod, framePeriod);
    return result;
}

int64_t GR_D3D_LastWaitMicroseconds() { return g_display.lastWait; }
uint64_t GR_D3D_PresentedFrames() { return g_display.presented; }
void GR_D3D_SetSleepTiming(bool on) { g_display.sleepTiming = on; }
bool GR_D3D_GetSleepTiming() { return g_display.sleepTiming; }
bool GR_D3D_PacingFellBack() { return g_display.fallback; }

uint8_t* GR_D3D_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!g_display.ready || !g_display.swapChain) return nullptr;
    return D3DTexture_ReadDevicePixels(g_display.backBuffer, Host::GPU_FORMAT_B8G8R8A8_UNORM, g_display.backWidth,
                                       g_display.backHeight, x, y, width, height);
}

// ---- display mode ----

bool GR_D3D_ApplyDisplayMode()
{
    DisplayState& d = g_display;
    if (!d.ready || !d.window) return false;
    const Host::DisplayInfo desktop = Desktop();
    const bool fullscreen = d.window->IsFullscreen();
    int32_t width = d.windowedWidth, height = d.windowedHeight;
    if (fullscreen) {
        if (!d.fullscreenRequested && d.fullscreenReturnWidth < 0) {
            d.fullscreenReturnWidth = d.backWidth;
            d.fullscreenReturnHeight = d.backHeight;
        }
        width = desktop.width > 0 ? desktop.width : d.backWidth;
        height = desktop.height > 0 ? desktop.height : d.backHeight;
        d.largestWidth = width;
        d.largestHeight = height;
    } else {
        if (g_DisplayRequestWidth > 0 && g_DisplayRequestHeight > 0) {
            width = g_DisplayRequestWidth;
            height = g_DisplayRequestHeight;
        } else if (d.fullscreenRequested && d.fullscreenReturnWidth > 0) {
            width = d.fullscreenReturnWidth;
            height = d.fullscreenReturnHeight;
        }
        d.largestWidth = d.largestHeight = D3DTexture_GetMaxSize();
    }
    // Replaced only now, as the choices above compare the window's new state with the former one.
    d.fullscreenRequested = fullscreen;
    d.fallback = false;
    ResetRing();
    if (width == d.backWidth && height == d.backHeight) return true;

    DebugConsole->Output(fullscreen ? "Resizing fullscreen window..." : "Resizing window...");
    g_SwapChainResizing = true;
    if (!fullscreen) {
        d.window->SetClientSize(width, height);
        // Centred on the desktop: an 800 x 600 window on 1920 x 1080 goes to 560, 240.
        if (desktop.width > 0 && desktop.height > 0)
            d.window->SetClientPosition((desktop.width - width) / 2, (desktop.height - height) / 2);
    }
    CreateSwapChain(width, height);
    g_SwapChainResizing = false;
    // Follows the swap chain because the screen texture copies the back buffer's size.
    D3DTexture_RecreateScreenTarget();
    Graphics_SetDrawingSize(width, height);
    // The resize may have met a lost device whose recovery failed, so success is read from ready.
    return d.ready;
}

// Resizes the window and the drawing size but not the swap chain, and leaves the request pending
// for GR_D3D_ApplyDisplayMode to act on.
void GR_D3D_ApplyPendingWindowSize()
{
    DisplayState& d = g_display;
    if (!d.window || d.window->IsFullscreen() || g_DisplayRequestWidth <= 0 || g_DisplayRequestHeight <= 0) return;
    int32_t width = 0, height = 0;
    d.window->GetClientSize(&width, &height);
    if (width != g_DisplayRequestWidth || height != g_DisplayRequestHeight)
        d.window->SetClientSize(g_DisplayRequestWidth, g_DisplayRequestHeight);
    Graphics_SetDrawingSize(g_DisplayRequestWidth, g_DisplayRequestHeight);
}

// ---- display queries ----

const char* GR_D3D_GetAdapterDescription() { return g_display.adapterDescription.c_str(); }

void* GR_D3D_GetDeviceHandle() { return GR_D3D_Device; }

void GR_D3D_WarmUpMemory(uint64_t bytes, int32_t count)
{
    if (GR_D3D_Device) GR_D3D_Device->WarmUpMemory(bytes, count);
}

int32_t GR_D3D_GetDisplayColourDepth()
{
    const int32_t bits = Desktop().bitsPerPixel;
    return bits > 0 ? bits : -1;
}

int32_t GR_D3D_GetDisplayFrequency()
{
    const int32_t rate = Desktop().refreshRate;
    return rate > 0 ? rate : -1;
}

void GR_D3D_GetCursorPosition(int32_t* x, int32_t* y)
{
    int px = 0, py = 0;
    if (Host::IWindow* window = DisplayWindow()) window->GetCursorScreenPos(&px, &py);
    *x = px;
    *y = py;
}

// Ignored without focus, so the pointer is not pulled away while the user works in another
// program.
void GR_D3D_SetCursorPosition(int32_t x, int32_t y)
{
    Host::IWindow* window = DisplayWindow();
    if (window && g_WindowHasFocus) window->SetCursorScreenPos(x, y);
}

// Values of 0 or less keep the current setting, so asking for just 1280 x 720 keeps depth and
// rate. The result must equal one of the listed modes exactly; with test the answer is given
// without switching.
bool GR_D3D_ChangeDisplaySettings(int32_t width, int32_t height, int32_t colourDepth, int32_t frequency, bool test)
{
    const Host::DisplayInfo current = Desktop();
    Host::DisplayInfo wanted = current;
    if (width > 0) wanted.width = width;
    if (height > 0) wanted.height = height;
    if (colourDepth > 0) wanted.bitsPerPixel = colourDepth;
    if (frequency > 0) wanted.refreshRate = frequency;
    if (wanted == current) return true;
    // A window shares the desktop's mode: only full screen has one of its own.
    Host::IWindow* window = DisplayWindow();
    if (!window || !window->IsFullscreen()) return false;
    const std::vector<Host::DisplayInfo> modes = window->GetDisplayModes();
    if (std::find(modes.begin(), modes.end(), wanted) == modes.end()) return false;
    return test || window->SetDisplayMode(wanted);
}

void GR_D3D_GetDesktopEdges(int32_t* right, int32_t* bottom)
{
    *right = g_display.desktopRight;
    *bottom = g_display.desktopBottom;
}

uint32_t GR_D3D_GetMultisampleMask() { return g_display.sampleMask; }

void GR_D3D_SetMultisample(int32_t samples)
{
    // A count that shares no bit with the mask turns multisampling off: 16 against a mask of 14
    // gives 0.
    g_display.samples = samples > 0 && (g_display.sampleMask & uint32_t(samples)) ? samples : 0;
}

int32_t GR_D3D_GetMultisample() { return g_display.samples; }
void GR_D3D_SetVsync(bool on) { g_display.vsync = on; }
bool GR_D3D_GetVsync() { return g_display.vsync; }

void D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!GR_D3D_Device || !g_display.ready) return;
    GR_D3D_Device->RSSetViewport(float(x), float(y), float(width), float(height), 0, 1);
    // A script's view port may reach past the 32-bit range: the far edges saturate.
    const int32_t right = int32_t(std::clamp<int64_t>(int64_t(x) + width, INT32_MIN, INT32_MAX));
    const int32_t bottom = int32_t(std::clamp<int64_t>(int64_t(y) + height, INT32_MIN, INT32_MAX));
    GR_D3D_Device->RSSetScissorRect(x, y, right, bottom);
    // Stored as edges, not sizes: x 10 with width 100 gives a right edge of 110.
    g_display.viewport = g_display.scissor = {x, y, right, bottom};
}

Host::GpuBox D3D_GetViewport() { return g_display.viewport; }
Host::GpuBox D3D_GetScissor() { return g_display.scissor; }

// ---- vertex buffers ----

D3DBuffer* D3DBuffer_Create(uint32_t bytes, bool dynamic)
{
    if (!GR_D3D_Device) return nullptr;
    Host::GpuBufferDesc desc;
    desc.byteWidth = bytes;
    desc.usage = dynamic ? Host::GPU_USAGE_DYNAMIC : Host::GPU_USAGE_DEFAULT;
    desc.bindFlags = Host::GPU_BIND_VERTEX_BUFFER;
    desc.cpuAccess = dynamic ? uint32_t(Host::GPU_CPU_ACCESS_WRITE) : 0u;
    Host::GpuBuffer buffer;
    const int32_t result = GR_D3D_Device->CreateBuffer(desc, nullptr, &buffer);
    GR_D3D_CHECK(result, "GR_D3D_Device->CreateBuffer");
    return result >= 0 ? new D3DBuffer{buffer} : nullptr;
}

// Discard hands out fresh memory with undefined contents. Without it the contents stay, and the
// caller must not write to parts that the GPU may still be reading. Unmap before drawing from the
// buffer.
uint8_t* D3DBuffer_Map(D3DBuffer* buffer, bool discard)
{
    return static_cast<uint8_t*>(
        GR_D3D_Device->MapBuffer(buffer->buffer, discard ? Host::GPU_MAP_WRITE_DISCARD : Host::GPU_MAP_WRITE_NO_OVERWRITE));
}

void D3DBuffer_Unmap(D3DBuffer* buffer) { GR_D3D_Device->UnmapBuffer(buffer->buffer); }

void D3DBuffer_Update(D3DBuffer* buffer, const void* data, uint32_t bytes)
{
    GR_D3D_Device->UpdateBuffer(buffer->buffer, data, bytes);
}

void D3DBuffer_Release(D3DBuffer* buffer)
{
    // After shutdown there is no device left to release on, so just the wrapper is deleted.
    if (GR_D3D_Device) GR_D3D_Device->Release(buffer->buffer);
    delete buffer;
}
