// The unit tests' device layer: it draws nothing and records what the renderer hands
// it (render and sampler states, buffer maps, draws with their vertices and matrices,
// clears, frames), so that tests can check the draw traces.
#pragma once

#include "Files/Graphics/Matrix.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CDynamicVertexBuffer;
struct CD3DTexture;
struct D3DBuffer;

struct RecordedDraw {
    int32_t kind;
    int32_t count;
    uint32_t offset;
    uint32_t format;
    const CDynamicVertexBuffer* buffer;
    const CD3DTexture* texture; // on the batch's stage when it was drawn
    std::vector<uint8_t> vertices; // count x stride bytes from the buffer
    Matrix44 worldViewProjection;
};

struct RecordedMap {
    const D3DBuffer* buffer;
    bool discard;
};

struct RecordedClear {
    bool colour;
    std::array<float, 4> rgba;
    bool depth;
};

// A rectangle of a texture's copy sent to the device.
struct RecordedRectUpdate {
    const CD3DTexture* texture;
    int32_t x, y, width, height;
};

struct RecordingDevice {
    bool ready = false;
    int32_t colourDepth = 32; // what the desktop reports
    int32_t backWidth = 0;
    int32_t backHeight = 0;
    bool uploadFails = false;
    bool buffersFail = false; // vertex buffers cannot be made (a lost device)
    int32_t maxTextureSize = 0x4000;
    const char* adapter = "recording adapter";

    std::vector<std::pair<int32_t, uint32_t>> renderStates;
    std::vector<std::array<uint32_t, 3>> samplerStates; // stage, state, value
    std::vector<RecordedDraw> draws;
    std::vector<RecordedMap> maps;
    std::vector<RecordedClear> clears;
    std::vector<std::array<int32_t, 4>> viewports;
    int32_t buffersCreated = 0;
    int32_t framesBegun = 0, framesEnded = 0, presents = 0, waits = 0;
    int32_t saves = 0, restores = 0;
    // The desktop mode (the only one a mode change accepts), and what the display
    // builtins set.
    int32_t desktopWidth = 1024, desktopHeight = 768, frequency = 60;
    int32_t cursorX = 0, cursorY = 0;
    uint32_t multisampleMask = 2 | 4 | 8; // the sample counts the device offers
    int32_t multisample = 0;
    bool vsync = false;
    bool sleepTiming = false;
    uint32_t dirtyMarks = 0;
    CD3DTexture* stages[8] = {};
    CD3DTexture* targets[4] = {};
    // The pixels of textures made from pixels, for read-back.
    std::map<const CD3DTexture*, std::vector<uint8_t>> rgba;
    std::vector<RecordedRectUpdate> rectUpdates;
};

RecordingDevice& Recording();
// Forgets what was recorded; the device's readiness and size stay.
void Recording_Clear();
