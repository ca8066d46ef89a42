// Fixture shapes from script values: arbitrary bytes become a run of physics builtin calls
// (definitions, shapes, points, materials, binding to instances, fixture removal, mass
// settings and frames of the world) with the numbers scripts could pass, NaN and the
// infinities among them. Nothing may reach an assertion of the physics library.
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Object/Instance.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A cursor over the input that cannot run past its end: once the bytes are used up, Byte keeps
// giving 0, so a call begun near the end still gets all its arguments. It borrows the data and
// must not outlive it.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Mostly small whole numbers, sometimes any float at all.
    double Number()
    {
        // Tags 0 to 239 give whole numbers from -120 to 119, so 120 gives 0 and 130 gives 10. Tags
        // from 240 up take four more bytes as the raw bits of a float, which is how NaN and the
        // infinities arise. An exhausted input reads tag 0 and so gives -120, not 0.
        const uint8_t tag = Byte();
        if (tag < 240) return double(int32_t(tag) - 120);
        float raw = 0;
        for (size_t i = 0; i < sizeof raw; i++) reinterpret_cast<uint8_t*>(&raw)[i] = Byte();
        return raw;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

ScriptValue Real(double value)
{
    ScriptValue v{};
    ScriptValue_SetReal(&v, value);
    return v;
}

// Takes the arguments by value, so the pointers handed to the builtin refer to this call's own
// copies; args must not grow once they are taken. A name that is not registered is passed over
// silently.
void CallBuiltin(const char* name, CInstance* self, std::vector<ScriptValue> args)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) return;
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& arg : args) pointers.push_back(&arg);
    // Undefined beforehand, so the release below has a valid value even when the builtin writes no
    // result.
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Function_CallByIndex(self, self, &result, int32_t(args.size()), index, pointers.data());
    ScriptValue_Release(&result);
}

void IgnoreRaise(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    // Registration outlives a single input, so it is done once per process; the settings below are
    // made again for each input.
    static bool registered = false;
    if (!registered) {
        Function_RegisterPhysics();
        Error_SetHeadless(true);
        registered = true;
    }
    g_InstanceVariableCount = 4;
    Error_SetRaiseHook(IgnoreRaise);
    Physics_SetAssertHandler();

    Input in(data, size);
    {
        CRoom room;
        room.m_speed = 60;
        // The first byte gives a scale from 0.1 (byte 0) to about 4.08 (byte 255), so it is never
        // zero or negative.
        room.m_physicsWorld = new CPhysicsWorld(float(0.1 + in.Byte() / 64.0), 60);
        Run_Room = &room;
        std::vector<CInstance*> instances;
        // The ids are 100001 to 100003, the same range the fixture removal in case 11 draws from;
        // change both together.
        for (int32_t i = 0; i < 3; i++) {
            CInstance* instance = new CInstance(float(in.Number()), float(in.Number()), 100001 + i, 0, false);
            instance->m_imageAngle = float(in.Number());
            instances.push_back(instance);
        }
        std::vector<int32_t> fixtures;
        // With no fixture made yet this gives id 1 and reads no byte, so calls on a missing
        // definition are tried too.
        auto fixture = [&]() { return Real(fixtures.empty() ? 1 : fixtures[in.Byte() % fixtures.size()]); };
        auto instance = [&]() { return instances[in.Byte() % instances.size()]; };
        // Each round takes at least two bytes, and the cap of 200 bounds the work for one input.
        for (int32_t ops = 0; in.More() && ops < 200; ops++) {
            const uint8_t op = in.Byte();
            // Read before the call: the order of a call's arguments is not fixed.
            CInstance* self = instance();
            switch (op % 16) {
            case 0:
                CallBuiltin("physics_fixture_create", nullptr, {});
                // The builtin's result is not read; ids are counted 1, 2, 3, which relies on
                // numbering that starts afresh for each input.
                fixtures.push_back(int32_t(fixtures.size()) + 1);
                break;
            // Braced lists are evaluated left to right, so the fixture byte is read before the
            // number here and in the cases below.
            case 1: CallBuiltin("physics_fixture_set_circle_shape", nullptr, {fixture(), Real(in.Number())}); break;
            case 2: CallBuiltin("physics_fixture_set_box_shape", nullptr, {fixture(), Real(in.Number()), Real(in.Number())}); break;
            case 3:
                CallBuiltin("physics_fixture_set_edge_shape", nullptr,
                            {fixture(), Real(in.Number()), Real(in.Number()), Real(in.Number()), Real(in.Number())});
                break;
            case 4: CallBuiltin("physics_fixture_set_polygon_shape", nullptr, {fixture()}); break;
            case 5: CallBuiltin("physics_fixture_set_chain_shape", nullptr, {fixture(), Real(in.Byte() & 1)}); break;
            case 6: CallBuiltin("physics_fixture_add_point", nullptr, {fixture(), Real(in.Number()), Real(in.Number())}); break;
            case 7: CallBuiltin("physics_fixture_set_density", nullptr, {fixture(), Real(in.Number())}); break;
            case 8: CallBuiltin("physics_fixture_set_kinematic", nullptr, {fixture()}); break;
            case 9:
                CallBuiltin("physics_fixture_bind_ext", self,
                            {fixture(), Real(-1), Real(in.Number()), Real(in.Number())});
                break;
            case 10: room.m_physicsWorld->Update(60, false); break;
            case 11: CallBuiltin("physics_remove_fixture", nullptr, {Real(100001 + in.Byte() % 3), Real(in.Byte() % 4)}); break;
            case 12: CallBuiltin("physics_set_density", self, {Real(in.Byte() % 4), Real(in.Number())}); break;
            case 13:
                CallBuiltin("physics_mass_properties", self,
                            {Real(in.Number()), Real(in.Number()), Real(in.Number()), Real(in.Number())});
                break;
            case 14: CallBuiltin("physics_fixture_set_linear_damping", nullptr, {fixture(), Real(in.Number())}); break;
            case 15: CallBuiltin("physics_fixture_set_friction", nullptr, {fixture(), Real(in.Number())}); break;
            }
            // A fatal report ends the game: the next call starts from a clean state.
            Error_ResetState();
            Error_SetHeadless(true);
        }
        // The instances are never handed to the room here, so this loop frees them, while the room
        // and its world still exist.
        for (CInstance* i : instances) delete i;
        room.Clear();
        // The room is a local of this block, so the global must not keep pointing at it.
        Run_Room = nullptr;
    }
    Physics_FreeAll();
    Run_ClearPendingLists();
    Error_SetRaiseHook(nullptr);
    return 0;
}
