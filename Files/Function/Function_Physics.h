// The physics builtin family ("Physics..").
#pragma once

// The 98 physics builtins in their order: world, fixtures, bodies, debug drawing, joints,
// then the particle builtins.
void Function_RegisterPhysics();
// The particle builtins that end the family (Function_PhysicsParticles.cpp).
void Function_RegisterPhysicsParticles();
