// The eight lights and the ambient colour of the legacy 3D builtins, on two sides: the
// front table that scripts define and read back and that user shaders' light uniforms
// copy, and the device table that the lit built-in shader's lighting buffer is made of.
#pragma once

#include <cstdint>

constexpr int32_t LIGHT_COUNT = 8;

enum : int32_t { LIGHT_DIRECTIONAL = 0, LIGHT_POINT = 1 };

struct LightFront {
    float enabled = 0; // 1.0 or 0.0
    int32_t kind = LIGHT_DIRECTIONAL;
    // A directional light's negated unit direction and 1; zeros for a point light.
    float direction[4] = {};
    // A point light's position and range; zeros for a directional light.
    float posRange[4] = {};
    float colour[4] = {};
};

struct LightDevice {
    int32_t kind = LIGHT_DIRECTIONAL;
    bool enabled = false;
    // The unit direction the light travels, or a point light's position.
    float x = 0, y = 0, z = 0;
    float range = 0;
    float colour[4] = {};
};

struct LightTables {
    LightFront front[LIGHT_COUNT];
    uint32_t ambient = 0xFFFFFFFFu; // red in the low byte, alpha on top
    bool lighting = false;
    LightDevice device[LIGHT_COUNT];
    // Black until an ambient colour is defined, so lighting alone does not whiten all.
    float deviceAmbient[4] = {0, 0, 0, 1};
};
extern LightTables g_Lights;

// Both tables as a run starts (graphics start).
void Lights_Reset();

// Both sides of a light; the index must be 0-7. A direction of no length is stored as
// (0, 0, 0), since it points nowhere.
void Lights_DefineDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Lights_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Lights_Enable(int32_t index, bool on);
void Lights_DefineAmbient(uint32_t colour);
// The lighting flag and render state 21 with it.
void Lights_SetLighting(bool on);

// The device side alone; an index outside 0-7 is ignored. Each change marks the
// lighting buffer for rebuilding.
void Graphics_SetLightDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Graphics_SetLightPoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Graphics_EnableLight(int32_t index, bool on);
void Graphics_SetAmbient(uint32_t colour);

// What a user shader's light uniforms receive: colours times the enabled factor, the
// ambient colour's four bytes / 255, and the lighting flag.
struct ShaderLightTable {
    float direction[LIGHT_COUNT][4];
    float posRange[LIGHT_COUNT][4];
    float colour[LIGHT_COUNT][4];
    float ambient[4];
    int32_t lightingEnabled;
};
void Graphics_GetShaderLights(ShaderLightTable* out);
