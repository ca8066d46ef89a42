// The phy_ variables of the instance group. Until the physics world exists no instance
// has a body: every getter gives undefined and every setter raises its precondition.
#include "Files/Variable/Variable.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Variable/VariableInternal.h"

namespace {
bool GetUndefined(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetUndefined(out);
    return true;
}

// Setters of position, linear velocity and speed need the room's world first.
template <bool NeedsWorld>
bool SetPhysics(CInstance* self, int32_t, const ScriptValue* value)
{
    Variable_Number(value);
    if (NeedsWorld && (!Run_Room || !Run_Room->m_physicsWorld)) {
        Error_Raise("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    if (!self || !self->m_physicsBody) {
        Error_Raise("Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
                    Object_GetName(self ? self->m_objectIndex : -1));
        return false;
    }
    return true;
}
} // namespace

void Variable_RegisterPhysics()
{
    const auto body = SetPhysics<false>;
    const auto world = SetPhysics<true>;
    Variable_BuiltIn_Add("phy_rotation", GetUndefined, body);
    Variable_BuiltIn_Add("phy_position_x", GetUndefined, world);
    Variable_BuiltIn_Add("phy_position_y", GetUndefined, world);
    Variable_BuiltIn_Add("phy_angular_velocity", GetUndefined, body);
    Variable_BuiltIn_Add("phy_linear_velocity_x", GetUndefined, world);
    Variable_BuiltIn_Add("phy_linear_velocity_y", GetUndefined, world);
    Variable_BuiltIn_Add("phy_speed_x", GetUndefined, world);
    Variable_BuiltIn_Add("phy_speed_y", GetUndefined, world);
    Variable_BuiltIn_Add("phy_angular_damping", GetUndefined, body);
    Variable_BuiltIn_Add("phy_linear_damping", GetUndefined, body);
    Variable_BuiltIn_Add("phy_bullet", GetUndefined, body);
    Variable_BuiltIn_Add("phy_fixed_rotation", GetUndefined, body);
    Variable_BuiltIn_Add("phy_active", GetUndefined, body);
    for (const char* name : {"phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_speed", "phy_dynamic",
                             "phy_kinematic", "phy_sleeping", "phy_position_xprevious", "phy_position_yprevious",
                             "phy_collision_points", "phy_collision_x", "phy_collision_y", "phy_col_normal_x",
                             "phy_col_normal_y"})
        Variable_BuiltIn_Add(name, GetUndefined, nullptr);
}
