// The instance group of the built-in variables: position and motion, identity, flags,
// alarms, depth and layer, bounding box, sprite and image, path and time line, and the
// members that read no instance.
#include "Files/Variable/Variable.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Variable/VariableInternal.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {
bool Real(ScriptValue* out, double number)
{
    ScriptValue_SetReal(out, number);
    return true;
}

bool Undefined(ScriptValue* out)
{
    ScriptValue_SetUndefined(out);
    return true;
}

template <typename T, T CInstance::*Field>
bool GetField(CInstance* self, int32_t, ScriptValue* out)
{
    return self ? Real(out, double(self->*Field)) : Undefined(out);
}

template <float CInstance::*Field>
bool SetSingle(CInstance* self, int32_t, const ScriptValue* value)
{
    float number = Variable_Single(value);
    if (self) self->*Field = number;
    return true;
}

// Setters through an instance operation taking a single-precision value.
template <void (CInstance::*Operation)(float)>
bool SetThrough(CInstance* self, int32_t, const ScriptValue* value)
{
    float number = Variable_Single(value);
    if (self) (self->*Operation)(number);
    return true;
}

bool SetX(CInstance* self, int32_t, const ScriptValue* value)
{
    float x = Variable_Single(value);
    if (self) self->SetPosition(x, self->m_y);
    return true;
}

bool SetY(CInstance* self, int32_t, const ScriptValue* value)
{
    float y = Variable_Single(value);
    if (self) self->SetPosition(self->m_x, y);
    return true;
}

template <uint32_t Flag>
bool GetFlag(CInstance* self, int32_t, ScriptValue* out)
{
    return self ? Real(out, (self->m_instanceFlags & Flag) ? 1.0 : 0.0) : Undefined(out);
}

void SetInstanceFlag(CInstance* self, uint32_t flag, bool on)
{
    if (self) self->m_instanceFlags = on ? self->m_instanceFlags | flag : self->m_instanceFlags & ~flag;
}

template <uint32_t Flag>
bool SetNonzeroFlag(CInstance* self, int32_t, const ScriptValue* value)
{
    SetInstanceFlag(self, Flag, Variable_NonzeroFlag(value));
    return true;
}

template <uint32_t Flag>
bool SetFlag(CInstance* self, int32_t, const ScriptValue* value)
{
    SetInstanceFlag(self, Flag, Variable_Flag(value));
    return true;
}

// ---- identity, alarms, solid, depth, layer ----

bool GetAlarm(CInstance* self, int32_t index, ScriptValue* out)
{
    return self ? Real(out, self->m_alarm[Variable_Slot(index, INSTANCE_ALARM_COUNT)]) : Undefined(out);
}

bool SetAlarm(CInstance* self, int32_t index, const ScriptValue* value)
{
    float floored = std::floor(Variable_Single(value));
    // Out of range, the truncation gives the integer indefinite value, as the hardware does.
    int32_t alarm = floored >= -2147483648.0f && floored < 2147483648.0f ? int32_t(floored) : INT32_MIN;
    if (self) self->m_alarm[Variable_Slot(index, INSTANCE_ALARM_COUNT)] = alarm;
    return true;
}

bool SetSolid(CInstance* self, int32_t, const ScriptValue* value)
{
    bool solid = Variable_NonzeroFlag(value);
    if (!self) return true;
    if (solid) {
        self->m_instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        self->MarkCollisionDirty();
        return true;
    }
    self->m_instanceFlags &= ~INSTANCE_SOLID;
    bool objectInTree = self->m_object && (self->m_object->m_flags & (OBJECTLM_COLLISION_PAIRED | OBJECTLM_IN_COLLISION_TREE));
    if (!Collision_AllObjectsInTree() && !objectInTree) self->RemoveFromCollisionTree();
    return true;
}

bool SetDepth(CInstance* self, int32_t, const ScriptValue* value)
{
    float depth = Variable_Single(value);
    if (!self || depth == self->m_depth) return true;
    self->m_depth = depth;
    InstanceArray_AddUnique(&Instance_DepthChanges(), self);
    return true;
}

bool GetLayer(CInstance* self, int32_t, ScriptValue* out)
{
    if (!self) return Undefined(out);
    if (!(self->m_instanceFlags & INSTANCE_ON_LAYER) || !Run_Room) return Real(out, -1);
    CLayer* layer = Room_FindLayerById(Run_Room, self->m_layer);
    if (!layer || layer->m_managed) // a managed layer is hidden from scripts
        return Real(out, -1);
    return Real(out, layer->m_id);
}

bool SetLayer(CInstance* self, int32_t, const ScriptValue* value)
{
    auto id = int32_t(Variable_Number(value));
    if (!self) return true;
    if (Run_Room) Layer_DetachInstance(Run_Room, self);
    self->m_instanceFlags &= ~INSTANCE_ON_LAYER;
    self->m_layer = id;
    if (CLayer* layer = Run_Room ? Room_FindLayerById(Run_Room, id) : nullptr)
        Layer_AddInstanceToLayer(Run_Room, layer, self);
    return true;
}

// ---- bounding box ----

template <int32_t CInstance::*Edge>
bool GetBBox(CInstance* self, int32_t, ScriptValue* out)
{
    if (!self) return Undefined(out);
    if (self->m_instanceFlags & INSTANCE_BBOX_DIRTY) self->ComputeBoundingBox(true);
    return Real(out, self->*Edge);
}

// ---- sprite and image ----

bool SetSpriteIndex(CInstance* self, int32_t, const ScriptValue* value)
{
    int32_t sprite = Arg_GetInt32(value, 0);
    if (self) self->SetSpriteIndex(sprite);
    return true;
}

bool GetImageIndex(CInstance* self, int32_t, ScriptValue* out)
{
    return self ? Real(out, self->GetImageIndex()) : Undefined(out);
}

bool GetImageSingle(CInstance* self, int32_t, ScriptValue* out)
{
    if (!self) return Undefined(out);
    return Real(out, self->m_imageSpeed == 0 ? double(self->GetImageIndex()) : -1.0);
}

bool SetImageSingle(CInstance* self, int32_t, const ScriptValue* value)
{
    double number = Variable_Number(value);
    if (!self) return true;
    if (number < 0) {
        self->m_imageSpeed = 1;
    } else {
        self->m_imageSpeed = 0;
        self->m_imageIndex = float(number);
    }
    return true;
}

bool GetImageNumber(CInstance* self, int32_t, ScriptValue* out)
{
    return self ? Real(out, self->GetImageNumber()) : Undefined(out);
}

enum SpriteMeasure { SPRITE_WIDTH, SPRITE_HEIGHT, SPRITE_XOFFSET, SPRITE_YOFFSET };

template <SpriteMeasure Measure>
bool GetSpriteMeasure(CInstance* self, int32_t, ScriptValue* out)
{
    if (!self) return Undefined(out);
    const CSprite* s = Sprite_Get(self->m_spriteIndex);
    if (!s) return Real(out, 0);
    switch (Measure) {
    case SPRITE_WIDTH:
    case SPRITE_HEIGHT:
        return Real(out, Measure == SPRITE_WIDTH ? s->m_width * self->m_imageXScale : s->m_height * self->m_imageYScale);
    case SPRITE_XOFFSET:
    case SPRITE_YOFFSET:
        return Real(out, Measure == SPRITE_XOFFSET ? s->m_xOrigin * self->m_imageXScale
                                                   : s->m_yOrigin * self->m_imageYScale);
    }
    return Real(out, 0);
}

bool GetImageBlend(CInstance* self, int32_t, ScriptValue* out)
{
    return self ? Real(out, double(self->m_imageBlend)) : Undefined(out);
}

bool SetImageBlend(CInstance* self, int32_t, const ScriptValue* value)
{
    uint32_t colour = Arg_GetUInt32(value, 0);
    if (!self) return true;
    self->m_imageBlend = colour;
    self->UpdatePlainDrawing();
    return true;
}

bool SetImageAlpha(CInstance* self, int32_t, const ScriptValue* value)
{
    float alpha = Variable_Single(value);
    if (!self) return true;
    self->m_imageAlpha = alpha;
    self->UpdatePlainDrawing();
    return true;
}

bool SetMaskIndex(CInstance* self, int32_t, const ScriptValue* value)
{
    int32_t mask = Variable_SingleRounded(value);
    if (self) self->SetMaskIndex(mask);
    return true;
}

// ---- path and time line ----

// Reads as the table of defaults when the instance has no path and time line record
// (time line position and speed then read -1, unlike the record's own defaults).
template <typename T, T InstancePathTimeline::*Field, int Missing>
bool GetPathTimeline(CInstance* self, int32_t, ScriptValue* out)
{
    if (!self) return Undefined(out);
    return Real(out, self->HasPathTimeline() ? double(self->PathTimeline().*Field) : double(Missing));
}

template <float InstancePathTimeline::*Field>
bool SetPathTimelineSingle(CInstance* self, int32_t, const ScriptValue* value)
{
    float number = Variable_Single(value);
    if (self) self->PathTimelineForWrite()->*Field = number;
    return true;
}

bool SetPathPosition(CInstance* self, int32_t, const ScriptValue* value)
{
    float number = Variable_Single(value);
    if (self) self->SetPathPosition(number);
    return true;
}

bool SetPathPositionPrevious(CInstance* self, int32_t, const ScriptValue* value)
{
    float number = Variable_Single(value);
    if (self) self->SetPathPositionPrevious(number);
    return true;
}

bool SetPathEndAction(CInstance* self, int32_t, const ScriptValue* value)
{
    int32_t action = Variable_SingleRounded(value);
    if (self) self->PathTimelineForWrite()->pathEndAction = action;
    return true;
}

bool SetTimelineIndex(CInstance* self, int32_t, const ScriptValue* value)
{
    int32_t timeline = Variable_SingleRounded(value);
    if (self) self->PathTimelineForWrite()->timelineIndex = timeline;
    return true;
}

// ---- members that read no instance ----

bool GetAsyncLoad(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_AsyncLoadMapId); }
bool GetEventData(CInstance*, int32_t, ScriptValue* out) { return Real(out, g_EventDataMapId); }

bool GetDisplayAA(CInstance*, int32_t, ScriptValue* out) { return Real(out, GR_D3D_GetMultisampleMask()); }

bool GetDeltaTime(CInstance*, int32_t, ScriptValue* out) { return Real(out, double(g_FrameClock.stepDelta)); }
bool GetWebGL(CInstance*, int32_t, ScriptValue* out) { return Real(out, 1); }
} // namespace

void Variable_RegisterInstance()
{
    Variable_BuiltIn_Add("x", GetField<float, &CInstance::m_x>, SetX);
    Variable_BuiltIn_Add("y", GetField<float, &CInstance::m_y>, SetY);
    Variable_BuiltIn_Add("xprevious", GetField<float, &CInstance::m_xprevious>, SetSingle<&CInstance::m_xprevious>);
    Variable_BuiltIn_Add("yprevious", GetField<float, &CInstance::m_yprevious>, SetSingle<&CInstance::m_yprevious>);
    Variable_BuiltIn_Add("xstart", GetField<float, &CInstance::m_xstart>, SetSingle<&CInstance::m_xstart>);
    Variable_BuiltIn_Add("ystart", GetField<float, &CInstance::m_ystart>, SetSingle<&CInstance::m_ystart>);
    Variable_BuiltIn_Add("hspeed", GetField<float, &CInstance::m_hspeed>, SetThrough<&CInstance::SetHSpeed>);
    Variable_BuiltIn_Add("vspeed", GetField<float, &CInstance::m_vspeed>, SetThrough<&CInstance::SetVSpeed>);
    Variable_BuiltIn_Add("direction", GetField<float, &CInstance::m_direction>, SetThrough<&CInstance::SetDirection>);
    Variable_BuiltIn_Add("speed", GetField<float, &CInstance::m_speed>, SetThrough<&CInstance::SetSpeed>);
    Variable_BuiltIn_Add("friction", GetField<float, &CInstance::m_friction>, SetSingle<&CInstance::m_friction>);
    Variable_BuiltIn_Add("gravity", GetField<float, &CInstance::m_gravity>, SetSingle<&CInstance::m_gravity>);
    Variable_BuiltIn_Add("gravity_direction", GetField<float, &CInstance::m_gravityDirection>,
                         SetSingle<&CInstance::m_gravityDirection>);
    Variable_BuiltIn_Add("in_collision_tree", GetFlag<INSTANCE_IN_TREE>, nullptr);
    Variable_BuiltIn_Add("object_index", GetField<int32_t, &CInstance::m_objectIndex>, nullptr);
    Variable_BuiltIn_Add("id", GetField<int32_t, &CInstance::m_id>, nullptr);
    Variable_BuiltIn_Add("alarm", GetAlarm, SetAlarm);
    Variable_BuiltIn_Add("solid", GetFlag<INSTANCE_SOLID>, SetSolid);
    Variable_BuiltIn_Add("visible", GetFlag<INSTANCE_VISIBLE>, SetNonzeroFlag<INSTANCE_VISIBLE>);
    Variable_BuiltIn_Add("persistent", GetFlag<INSTANCE_PERSISTENT>, SetNonzeroFlag<INSTANCE_PERSISTENT>);
    Variable_BuiltIn_Add("depth", GetField<float, &CInstance::m_depth>, SetDepth);
    Variable_BuiltIn_Add("bbox_left", GetBBox<&CInstance::m_bboxLeft>, nullptr);
    Variable_BuiltIn_Add("bbox_right", GetBBox<&CInstance::m_bboxRight>, nullptr);
    Variable_BuiltIn_Add("bbox_top", GetBBox<&CInstance::m_bboxTop>, nullptr);
    Variable_BuiltIn_Add("bbox_bottom", GetBBox<&CInstance::m_bboxBottom>, nullptr);
    Variable_BuiltIn_Add("sprite_index", GetField<int32_t, &CInstance::m_spriteIndex>, SetSpriteIndex);
    Variable_BuiltIn_Add("image_index", GetImageIndex, SetSingle<&CInstance::m_imageIndex>);
    Variable_BuiltIn_Add("image_single", GetImageSingle, SetImageSingle);
    Variable_BuiltIn_Add("image_number", GetImageNumber, nullptr);
    Variable_BuiltIn_Add("sprite_width", GetSpriteMeasure<SPRITE_WIDTH>, nullptr);
    Variable_BuiltIn_Add("sprite_height", GetSpriteMeasure<SPRITE_HEIGHT>, nullptr);
    Variable_BuiltIn_Add("sprite_xoffset", GetSpriteMeasure<SPRITE_XOFFSET>, nullptr);
    Variable_BuiltIn_Add("sprite_yoffset", GetSpriteMeasure<SPRITE_YOFFSET>, nullptr);
    Variable_BuiltIn_Add("image_xscale", GetField<float, &CInstance::m_imageXScale>, SetThrough<&CInstance::SetImageXScale>);
    Variable_BuiltIn_Add("image_yscale", GetField<float, &CInstance::m_imageYScale>, SetThrough<&CInstance::SetImageYScale>);
    Variable_BuiltIn_Add("image_angle", GetField<float, &CInstance::m_imageAngle>, SetThrough<&CInstance::SetImageAngle>);
    Variable_BuiltIn_Add("image_alpha", GetField<float, &CInstance::m_imageAlpha>, SetImageAlpha);
    Variable_BuiltIn_Add("image_blend", GetImageBlend, SetImageBlend);
    Variable_BuiltIn_Add("image_speed", GetField<float, &CInstance::m_imageSpeed>, SetSingle<&CInstance::m_imageSpeed>);
    Variable_BuiltIn_Add("mask_index", GetField<int32_t, &CInstance::m_maskIndex>, SetMaskIndex);
    Variable_BuiltIn_Add("path_index", GetPathTimeline<int32_t, &InstancePathTimeline::pathIndex, -1>, nullptr);
    Variable_BuiltIn_Add("path_position", GetPathTimeline<float, &InstancePathTimeline::pathPosition, 0>,
                         SetPathPosition);
    Variable_BuiltIn_Add("path_positionprevious",
                         GetPathTimeline<float, &InstancePathTimeline::pathPositionPrevious, 0>, SetPathPositionPrevious);
    Variable_BuiltIn_Add("path_speed", GetPathTimeline<float, &InstancePathTimeline::pathSpeed, 0>,
                         SetPathTimelineSingle<&InstancePathTimeline::pathSpeed>);
    Variable_BuiltIn_Add("path_scale", GetPathTimeline<float, &InstancePathTimeline::pathScale, 0>,
                         SetPathTimelineSingle<&InstancePathTimeline::pathScale>);
    Variable_BuiltIn_Add("path_orientation", GetPathTimeline<float, &InstancePathTimeline::pathOrientation, 0>,
                         SetPathTimelineSingle<&InstancePathTimeline::pathOrientation>);
    Variable_BuiltIn_Add("path_endaction", GetPathTimeline<int32_t, &InstancePathTimeline::pathEndAction, 0>,
                         SetPathEndAction);
    Variable_BuiltIn_Add("timeline_index", GetPathTimeline<int32_t, &InstancePathTimeline::timelineIndex, -1>,
                         SetTimelineIndex);
    Variable_BuiltIn_Add("timeline_position", GetPathTimeline<float, &InstancePathTimeline::timelinePosition, -1>,
                         SetPathTimelineSingle<&InstancePathTimeline::timelinePosition>);
    Variable_BuiltIn_Add("timeline_speed", GetPathTimeline<float, &InstancePathTimeline::timelineSpeed, -1>,
                         SetPathTimelineSingle<&InstancePathTimeline::timelineSpeed>);
    Variable_BuiltIn_Add("timeline_running", GetFlag<INSTANCE_TIMELINE_RUNNING>, SetFlag<INSTANCE_TIMELINE_RUNNING>);
    Variable_BuiltIn_Add("timeline_loop", GetFlag<INSTANCE_TIMELINE_LOOP>, SetFlag<INSTANCE_TIMELINE_LOOP>);
    Variable_BuiltIn_Add("async_load", GetAsyncLoad, nullptr);
    Variable_BuiltIn_Add("event_data", GetEventData, nullptr);
    Variable_RegisterPhysics();
    Variable_BuiltIn_Add("display_aa", GetDisplayAA, nullptr);
    Variable_BuiltIn_Add("delta_time", GetDeltaTime, nullptr);
    Variable_BuiltIn_Add("webgl_enabled", GetWebGL, nullptr);
    Variable_BuiltIn_Add("layer", GetLayer, SetLayer);
}
