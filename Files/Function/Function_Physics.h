// The physics builtin family ("Physics..").
#pragma once

#include "Files/Code/Function.h"

#include <cstddef>
#include <cstdint>

// The 98 physics builtins in their order: world, fixtures, bodies, debug drawing, joints,
// then the particle builtins.
void Function_RegisterPhysics();
// The particle builtins that end the family (Function_PhysicsParticles.cpp).
void Function_RegisterPhysicsParticles();

// ---- what the family's two files share ----

// False, after "<name>() - wrong number of arguments" as a non-fatal error, when a call
// brings fewer arguments than the builtin reads.
bool PhysicsArgs_Enough(int32_t argc, int32_t count);

// A builtin that runs only with its arguments all there.
template <BuiltinFunction Implementation, int32_t Count>
void PhysicsArgs_Checked(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    if (PhysicsArgs_Enough(argc, Count)) Implementation(result, self, other, argc, args);
}

struct PhysicsRegistration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};
#define PHYSICS_ROW(name, count) {#name, PhysicsArgs_Checked<F_##name, count>, count}
// A few are registered with a count other than the arguments they read.
#define PHYSICS_ROW_READING(name, count, reads) {#name, PhysicsArgs_Checked<F_##name, reads>, count}

void PhysicsArgs_Register(const PhysicsRegistration* rows, size_t count);
template <size_t N>
void PhysicsArgs_Register(const PhysicsRegistration (&rows)[N])
{
    PhysicsArgs_Register(rows, N);
}
