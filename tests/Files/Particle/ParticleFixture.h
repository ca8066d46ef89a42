// Particle tables emptied around each test, a fixed random seed, the debug console and
// the non-fatal error reports readable, and short ways to reach a system's particles.
#pragma once

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Random.h"
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"
#include "support/BuiltinCalls.h"
#include "support/CapturedConsole.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

// A builtin argument written as a number (flags too) or a text.
struct Arg {
    Arg(double real) : value(Real(real)) {}
    Arg(int32_t integer) : value(Real(integer)) {}
    template <size_t N> Arg(const char (&text)[N]) : value(Str(text)) {}
    TestValue value;
};

// A builtin called by name through the registry.
inline TestValue Call(const char* name, const std::vector<Arg>& args = {})
{
    std::vector<TestValue> values;
    for (const Arg& a : args) values.push_back(a.value);
    return CallBuiltin(name, std::move(values));
}
inline double Num(const char* name, const std::vector<Arg>& args = {}) { return Call(name, args).real; }

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Particle_Init();
        Random_SetSeed(1234);
        Error_ResetState();
        Error_SetHeadless(true);
        console = std::make_unique<CapturedConsole>(DebugConsole);
        output = std::make_unique<CapturedConsole>(OutputConsole);
    }
    void TearDown() override
    {
        output.reset();
        console.reset();
        Particle_Init();
        Error_ResetState();
        Random_SetSeed(0);
    }

    // A system and a type whose particles live long and keep still unless told otherwise.
    void MakeSystemAndType()
    {
        system = Particle_CreateSystem(-1, true);
        type = Particle_CreateType();
    }
    ParticleArrays& P() { return Particle_GetSystem(system)->particles; }
    CParticleType& T(int32_t index) { return *Particle_GetType(index); }
    void Update(int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; i++) Particle_UpdateSystem(system);
    }
    // True, once, when a non-fatal error with the message was reported since the last call.
    bool TakeReport(const char* message)
    {
        const CountedString* last = Error_GetLast();
        const bool found =
            Error_GetOccurred() && last && last->text && std::string(last->text).find(message) != std::string::npos;
        Error_ResetState();
        Error_SetHeadless(true);
        return found;
    }

    std::unique_ptr<CapturedConsole> console;
    std::unique_ptr<CapturedConsole> output; // error reports
    int32_t system = -1;
    int32_t type = -1;
};
