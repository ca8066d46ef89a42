// Shared by the device layer's files: the host device they drive, the result check that
// names the call and its line, and the vertex buffer record.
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
