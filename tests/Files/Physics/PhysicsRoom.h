// Physics on a writer-made room: objects with their collision events, one room with a
// physics world at a scale and speed, started as the current room; the physics builtins
// registered and called with an instance as self; reports taken one at a time.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsObject.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Variable/Variable.h"
#include "support/CaptureConsole.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Function_FreeAll();
        Function_RegisterPhysics();
        Variable_RegisterBuiltIns();
        Error_ResetState();
        Error_SetHeadless(true);
        savedOutput = OutputConsole;
        OutputConsole = &output;
    }
    void TearDown() override
    {
        Function_FreeAll();
        Variable_BuiltIn_FreeAll();
        Error_ResetState();
        OutputConsole = savedOutput;
    }

    // An object with collision events against the given objects (code 1 each).
    static datafile::Object Obj(const std::string& name, std::vector<int32_t> collidesWith = {}, int32_t parent = -1)
    {
        std::vector<datafile::Event> events;
        for (int32_t other : collidesWith) events.push_back(datafile::Event{4, other, 1});
        return ObjectWorld::Obj(name, parent, events);
    }

    // The objects and one room with a world of `scale` metres per pixel at `speed`, with
    // gravity (0, 10) unless given, started.
    bool Load(const std::vector<std::optional<datafile::Object>>& objects, float scale = 0.1f, int32_t speed = 60,
              std::vector<datafile::RoomInstance> instances = {}, float gravityY = 10)
    {
        datafile::Room room;
        room.physics = true;
        room.pixelsToMetres = scale;
        room.speed = speed;
        room.gravityY = gravityY;
        room.instances = std::move(instances);
        return world.Load(objects, 17, {room});
    }

    CPhysicsWorld* World() const { return Run_Room ? Run_Room->m_physicsWorld : nullptr; }

    TestValue Call(CInstance* self, const char* name, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, self, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    double CallReal(CInstance* self, const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(self, name, std::move(args));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << name;
        return result.real;
    }

    // A fixture made by the builtins: a box of half extents (pixels) and a density.
    int32_t Box(float halfWidth, float halfHeight, float density)
    {
        const int32_t id = int32_t(CallReal(nullptr, "physics_fixture_create"));
        Call(nullptr, "physics_fixture_set_box_shape", {Real(id), Real(halfWidth), Real(halfHeight)});
        Call(nullptr, "physics_fixture_set_density", {Real(id), Real(density)});
        return id;
    }
    int32_t Bind(CInstance* instance, int32_t fixture, float ox = 0, float oy = 0)
    {
        return int32_t(CallReal(instance, "physics_fixture_bind_ext", {Real(fixture), Real(-1), Real(ox), Real(oy)}));
    }

    // A variable read as a script reads it.
    TestValue Get(CInstance* instance, const char* name, int32_t index = ARRAY_NO_INDEX)
    {
        TestValue out;
        Variable_GetByIndex(instance, Variable_BuiltIn_Find(name), index, &out);
        return out;
    }
    bool Set(CInstance* instance, const char* name, double value)
    {
        TestValue v = ::Real(value);
        return Variable_SetByIndex(instance, Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, &v);
    }

    // Frames of the real motion pass.
    void Frames(int32_t n, bool anyPath = false)
    {
        for (int32_t i = 0; i < n; i++) Run_Motion(anyPath);
    }

    // True when the last report since the previous call carried the message; clears it.
    bool TakeReport(const std::string& message)
    {
        const CountedString* last = Error_GetLast();
        const bool found = Error_GetOccurred() && last && last->text &&
                           std::string(last->text).find(message) != std::string::npos;
        Error_ResetState();
        Error_SetHeadless(true);
        return found;
    }
    bool NoReport()
    {
        const bool none = !Error_GetOccurred();
        Error_ResetState();
        Error_SetHeadless(true);
        return none;
    }

    ObjectWorld world;
    CaptureConsole output;
    tagIConsole* savedOutput = nullptr;
};
