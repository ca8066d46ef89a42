// Particle types, systems and emitters: the tables addressed by index, particle creation,
// the per-step update, drawing at a depth or on a layer, and the systems' life across
// rooms. Every operation ignores an index that names nothing.
#pragma once

#include <cstdint>

// ---- types ----

int32_t Particle_CreateType();
void Particle_DestroyType(int32_t type);
bool Particle_TypeExists(int32_t type);
void Particle_ResetType(int32_t type);
// The sprite becomes -1.
void Particle_TypeSetShape(int32_t type, int32_t shape);
void Particle_TypeSetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomFrame);
void Particle_TypeSetSize(int32_t type, float min, float max, float increase, float wiggle);
void Particle_TypeSetScale(int32_t type, float xScale, float yScale);
void Particle_TypeSetLife(int32_t type, int32_t min, int32_t max);
void Particle_TypeSetStep(int32_t type, int32_t number, int32_t stepType);
void Particle_TypeSetDeath(int32_t type, int32_t number, int32_t deathType);
void Particle_TypeSetSpeed(int32_t type, float min, float max, float increase, float wiggle);
void Particle_TypeSetDirection(int32_t type, float min, float max, float increase, float wiggle);
void Particle_TypeSetOrientation(int32_t type, float min, float max, float increase, float wiggle, bool relative);
void Particle_TypeSetGravity(int32_t type, float amount, float direction);
// Colour modes 0 to 5: one, two or three colours over the life, red-green-blue ranges,
// hue-saturation-value ranges (0-255 each), a random mix of two.
void Particle_TypeSetColor1(int32_t type, uint32_t colour);
void Particle_TypeSetColor2(int32_t type, uint32_t colour1, uint32_t colour2);
void Particle_TypeSetColor3(int32_t type, uint32_t colour1, uint32_t colour2, uint32_t colour3);
void Particle_TypeSetColorRgb(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                              int32_t blueMin, int32_t blueMax);
void Particle_TypeSetColorHsv(int32_t type, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                              int32_t saturationMax, int32_t valueMin, int32_t valueMax);
void Particle_TypeSetColorMix(int32_t type, uint32_t colour1, uint32_t colour2);
// Alpha at birth, half life and death: one for all three; a then (a + b) / 2 then b; three.
void Particle_TypeSetAlpha1(int32_t type, float alpha);
void Particle_TypeSetAlpha2(int32_t type, float alpha1, float alpha2);
void Particle_TypeSetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3);
void Particle_TypeSetBlend(int32_t type, bool additive);

// ---- systems ----

// With the version-2 flag the system is put on the layer of that id in the target room
// (-1: a managed layer at depth 0 of the current room); -1 when that layer is missing.
int32_t Particle_CreateSystem(int32_t layerId, bool persistent);
void Particle_DestroySystem(int32_t system);
// Frees its particles and emitters and restores its settings; with the version-2 flag it
// also leaves its layer until the next room starts.
void Particle_ClearSystem(int32_t system);
bool Particle_SystemExists(int32_t system);
void Particle_SetDrawOrder(int32_t system, bool oldestFirst);
void Particle_SetAutomaticUpdate(int32_t system, bool on);
void Particle_SetAutomaticDraw(int32_t system, bool on);
void Particle_SetPosition(int32_t system, float x, float y);
// Moves the system to the layer of its depth after the current event pass.
void Particle_SetDepth(int32_t system, float depth);
void Particle_SetLayer(int32_t system, int32_t layerId);
int32_t Particle_GetLayer(int32_t system);

// ---- particles ----

void Particle_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t number);
void Particle_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t number);
void Particle_ClearParticles(int32_t system);
int32_t Particle_CountParticles(int32_t system);
// One step: ageing with the death and step particles, motion, appearance, streams.
void Particle_UpdateSystem(int32_t system);
// Every system with automatic update, in index order; once per step.
void Particle_UpdateAll();

// ---- emitters ----

int32_t Particle_CreateEmitter(int32_t system);
void Particle_DestroyEmitter(int32_t system, int32_t emitter);
void Particle_DestroyAllEmitters(int32_t system);
bool Particle_EmitterExists(int32_t system, int32_t emitter);
void Particle_EmitterClear(int32_t system, int32_t emitter);
// Shapes: 0 rectangle, 1 ellipse, 2 diamond, 3 line; distributions: 0 linear, 1 Gaussian,
// 2 inverse Gaussian.
void Particle_EmitterRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                            int32_t shape, int32_t distribution);
void Particle_EmitterStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
// A negative number is a chance of one particle: one in -number.
void Particle_EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number);
// A value in [a, b] by the distribution.
double Particle_RandomByDistribution(double a, double b, int32_t distribution);

// ---- drawing ----

void Particle_DrawSystem(int32_t system);
// For a particle-system layer element.
void Particle_DrawSystemIfAuto(int32_t system);
// Without layers: the automatically drawn systems within 0.01 of the depth, the greatest
// depth among them and the greatest below a depth (-1e9 for none).
void Particle_DrawSystemsAtDepth(double depth);
double Particle_GetMaxSystemDepth();
double Particle_GetNextSystemDepthBelow(double depth);

// ---- life cycle ----

// Destroys every type and system; start of the game.
void Particle_Init();
// The built-in shape textures, once the graphics device is up.
void Particle_InitTextures();
// The data file's own shape images, looked up by name; nothing once the file is gone.
void Particle_InitShapeTextures();
// Systems leave the room's layers (those that die with it are destroyed) and come back
// on the next room's layers by the name remembered.
void Particle_RoomEnd();
void Particle_RoomStart();
void Particle_RelayerSystem(int32_t system);
// After every event pass: the systems whose depth changed move to their depth's layer,
// then the systems queued for destruction are destroyed.
void Particle_FlushDepthChanges();
void Particle_QueueDestroy(int32_t system);
void Particle_FlushDestroyed();
void Particle_Shutdown();

// ---- counts ----

int32_t ParticleSystem_CountLive();
int32_t ParticleType_CountLive();
int32_t Particle_CountEmitters();
