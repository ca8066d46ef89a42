// The legacy effects: twelve ready-made particle effects in three sizes, drawn by two
// particle systems of the runtime's own, one in front of everything and one behind.
#pragma once

#include <cstdint>

enum : int32_t {
    EFFECT_EXPLOSION = 0,
    EFFECT_RING,
    EFFECT_ELLIPSE,
    EFFECT_FIREWORK,
    EFFECT_SMOKE,
    EFFECT_SMOKEUP,
    EFFECT_STAR,
    EFFECT_SPARK,
    EFFECT_FLARE,
    EFFECT_CLOUD,
    EFFECT_RAIN,
    EFFECT_SNOW,
};

// Sizes 0 small and 2 large; anything else is medium. A kind outside 0-11 makes nothing.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Makes the two systems and the effects' particle types when they are missing.
void Effect_Init();
// Frees the particles of both systems; every room start and effect_clear.
void Effect_Clear();
// Speeds and sizes are scaled by it and lives divided, so effects keep their pace at any
// game speed.
double Effect_SpeedFactor();
// The systems' indices, -1 before the first effect.
int32_t Effect_GetSystem(bool below);
// Every particle system and type is gone: both are made again on the next effect.
void Effect_Forget();
