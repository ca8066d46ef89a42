// The legacy 3D lights: the front table, the device table and the user shaders' copy.
#include "Files/Graphics/Lights.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <algorithm>
#include <cmath>

// Each light is held twice in g_Lights. The Lights_ functions write the front entry and then call
// the Graphics_ function of the same purpose, which fills the device entry and marks the lighting
// state dirty. Calling a Graphics_ setter directly therefore changes the device side while the
// front stays as it was. Graphics_GetShaderLights reads the front side only.
LightTables g_Lights;

namespace {

bool InRange(int32_t index) { return index >= 0 && index < LIGHT_COUNT; }

// Red, green and blue bytes / 255, and `alpha`.
void ColourToFloats(uint32_t colour, float alpha, float out[4])
{
    // Red is the low byte: 0x004080FF gives red 1.0, green 128 / 255 = 0.502 and blue 64 / 255 =
    // 0.251.
    out[0] = float(colour & 0xFF) / 255.0f;
    out[1] = float(colour >> 8 & 0xFF) / 255.0f;
    out[2] = float(colour >> 16 & 0xFF) / 255.0f;
    out[3] = alpha;
}

void DeviceChanged() { StateManagerM_MarkDirty(STATE_DIRTY_LIGHTING); }

void SetDeviceLight(int32_t index, int32_t kind, float x, float y, float z, float range, uint32_t colour)
{
    if (!InRange(index)) return;
    LightDevice& light = g_Lights.device[index];
    light.kind = kind;
    light.x = x;
    light.y = y;
    light.z = z;
    light.range = range;
    ColourToFloats(colour, 1, light.colour);
    DeviceChanged();
}

} // namespace

void Lights_Reset()
{
    g_Lights = LightTables();
    DeviceChanged();
}

// The enabled mark is left alone, so redefining a light neither switches it on nor off.
void Lights_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour)
{
    if (!InRange(index)) return;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float n[3] = {length != 0 ? dx / length : 0, length != 0 ? dy / length : 0, length != 0 ? dz / length : 0};
    LightFront& front = g_Lights.front[index];
    front.kind = LIGHT_DIRECTIONAL;
    // The two sides hold opposite signs: for (0, 0, -2) the front stores z = 1 and the device z =
    // -1.
    const float direction[4] = {-n[0], -n[1], -n[2], 1};
    std::copy(direction, direction + 4, front.direction);
    std::fill(front.posRange, front.posRange + 4, 0.0f);
    ColourToFloats(colour, 1, front.colour);
    Graphics_SetLightDirection(index, n[0], n[1], n[2], colour | 0xFF000000u);
}

void Lights_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    if (!InRange(index)) return;
    LightFront& front = g_Lights.front[index];
    front.kind = LIGHT_POINT;
    // Cleared so that a light that was directional before leaves no direction behind for the
    // shaders.
    std::fill(front.direction, front.direction + 4, 0.0f);
    const float posRange[4] = {x, y, z, range};
    std::copy(posRange, posRange + 4, front.posRange);
    ColourToFloats(colour, 1, front.colour);
    Graphics_SetLightPoint(index, x, y, z, range, colour | 0xFF000000u);
}

void Lights_Enable(int32_t index, bool on)
{
    if (!InRange(index)) return;
    g_Lights.front[index].enabled = on ? 1.0f : 0.0f;
    Graphics_EnableLight(index, on);
}

void Lights_DefineAmbient(uint32_t colour)
{
    g_Lights.ambient = colour;
    Graphics_SetAmbient(colour);
}

void Lights_SetLighting(bool on)
{
    g_Lights.lighting = on;
    Graphics_SetLighting(on);
}

void Graphics_SetLightDirection(int32_t index, float dx, float dy, float dz, uint32_t colour)
{
    // The direction is stored as given; Lights_DefineDirection has already brought it to unit
    // length.
    SetDeviceLight(index, LIGHT_DIRECTIONAL, dx, dy, dz, 0, colour);
}

void Graphics_SetLightPoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    SetDeviceLight(index, LIGHT_POINT, x, y, z, range, colour);
}

void Graphics_EnableLight(int32_t index, bool on)
{
    if (!InRange(index)) return;
    g_Lights.device[index].enabled = on;
    DeviceChanged();
}

void Graphics_SetAmbient(uint32_t colour)
{
    // The device ambient always gets alpha 1, whatever the top byte of the colour holds.
    ColourToFloats(colour, 1, g_Lights.deviceAmbient);
    DeviceChanged();
}

void Graphics_GetShaderLights(ShaderLightTable* out)
{
    for (int32_t i = 0; i < LIGHT_COUNT; i++) {
        const LightFront& light = g_Lights.front[i];
        std::copy(light.direction, light.direction + 4, out->direction[i]);
        std::copy(light.posRange, light.posRange + 4, out->posRange[i]);
        // A disabled light keeps its place and position but adds nothing: its factor of 0 clears
        // all four components, alpha included.
        for (int32_t c = 0; c < 4; c++) out->colour[i][c] = light.colour[c] * light.enabled;
    }
    // Here the top byte does count: 0x80FFFFFF gives an alpha of 128 / 255 = 0.502.
    ColourToFloats(g_Lights.ambient, float(g_Lights.ambient >> 24) / 255.0f, out->ambient);
    out->lightingEnabled = g_Lights.lighting ? 1 : 0;
}
