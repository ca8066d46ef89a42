// Shared by the device layer's files: the host device they drive, the result check that
// names the call and its line, and the vertex buffer record. The texture helpers are
// defined in D3DTexture.cpp, the rest in Display.cpp.
#pragma once

#include "Host/Gpu/Gpu.h"

struct CD3DTexture;

// The device of the running display; null before start-up.
extern Host::IGpu* GR_D3D_Device;

#define GR_D3D_CHECK(result, call) GR_D3D_CheckResult((result), (call), __FILE__, __LINE__)
// True when the call succeeded; a failure is reported with the line it came from.
#define GR_D3D_SUCCEEDED(result, call) GR_D3D_Succeeded((result), (call), __FILE__, __LINE__)
bool GR_D3D_Succeeded(int32_t result, const char* call, const char* file, int32_t line);

// The feature level the device reached.
int32_t GR_D3D_FeatureLevel();

struct D3DBuffer {
    Host::GpuBuffer buffer;
};

// The swap chain's render-target view, bound when a target level holds nothing.
Host::GpuView GR_D3D_BackBufferView();
// width x height pixels (red first, zero outside) read through a staging texture from a
// device texture of that format and size; null when nothing overlaps.
uint8_t* D3DTexture_ReadDevicePixels(Host::GpuTexture texture, Host::GpuFormat format, int32_t textureWidth,
                                     int32_t textureHeight, int32_t x, int32_t y, int32_t width, int32_t height);
// Copies the whole texture into a device texture of its size, texel for texel; false
// (nothing copied) when the sizes differ or the texture has no device objects.
bool D3DTexture_CopyToDevice(CD3DTexture* texture, Host::GpuTexture destination, int32_t width, int32_t height);

// Render targets keep the part of them that anything was drawn or written into since
// they were made or cleared to transparent black; outside it every texel is transparent
// black, so that the draws and clears that cannot change a pixel, or some of them, keep
// off them.
enum StageSource : int32_t { STAGE_SOURCE_BLANK, STAGE_SOURCE_BYTES, STAGE_SOURCE_OTHER };
struct StageContent {
    StageSource source = STAGE_SOURCE_BYTES;
    Host::GpuBox content; // in texels: a target's part, the whole of any other texture
    int32_t width = 0, height = 0; // none for the white texture
};
// What a stage samples: a blank target (all of it transparent black), 8-bit texels (the
// white texture too), or anything else.
StageContent D3DTexture_StageContent(int32_t stage);
// True when the current level has colour targets (not the back buffer) and each is a
// blank 8-bit one.
bool D3DTarget_AllBlank();
// Whether every bound colour target holds 8-bit texels (the back buffer when none is).
bool D3DTarget_AllEightBit();
// A draw into the current level's colour targets that reaches at most `area` of their
// pixels (null: any), and that may write its depth or stencil.
void D3DTarget_MarkDrawn(const Host::GpuBox* area, bool depthOrStencil);
// The viewport and the scissor rectangle as the device was last given them.
Host::GpuBox D3D_GetViewport();
Host::GpuBox D3D_GetScissor();
