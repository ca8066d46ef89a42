// The game family's instance builtins: creating, finding, destroying, activating and
// testing instances, the geometry tests, the typed entries, and the family's registrar.
#include "Files/Function/Function_Game.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_GameInternal.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What a script gets as "no instance" from the queries here. instance_create and
// instance_create_depth answer -1 instead.
constexpr double kNoInstance = -4;

// Gives a plain number even when object references are switched on; the creators and instance_find
// go through SetReference.
void SetId(ScriptValue* result, const CInstance* instance)
{
    ScriptValue_SetReal(result, instance ? double(instance->m_id) : kNoInstance);
}

// With header bit 15 the creators and instance_find hand out references, not ids.
bool ObjectReferences() { return (g_GameHeader.infoFlags & GAME_INFO_OBJECT_RUNTIME) != 0; }

// `none` is the number for a null instance, with or without references. A caller that needs
// another kind of value for it, as instance_find does, has to handle that first.
void SetReference(ScriptValue* result, CInstance* instance, double none)
{
    if (instance && ObjectReferences()) {
        result->obj = instance;
        result->flags = 0;
        result->kind = VALUE_OBJECT;
    } else {
        ScriptValue_SetReal(result, instance ? double(instance->m_id) : none);
    }
}

// -1 and -2 as the instances the call runs for; the queries take ids, not keywords.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other)
{
    // The ids returned can go to functions that know nothing of self and other. A missing instance
    // becomes -4, which callers test before they run a query.
    if (target == -1) return self ? self->m_id : -4;
    if (target == -2) return other ? other->m_id : -4;
    return target;
}

// Calls visit on the active instances the target stands for. The visitor returns true to go on and
// false to stop, which lets a search end at its first hit.
template <typename Visit>
void ForEachActive(int32_t target, CInstance* self, CInstance* other, Visit visit)
{
    CInstanceIterator it;
    for (it.Begin(target, self, other, false); it.Current(); it.Advance())
        if (it.Current()->IsActive() && !visit(it.Current())) return;
}

// Both room lists: until the pass's sweep an instance's flag, not its list, says
// whether it is active.
template <typename Visit>
void ForEachInRoom(Visit visit)
{
    // Between rooms there is nothing to walk, so builtins using this do nothing then.
    if (!Run_Room) return;
    for (CInstanceList* list : {&Run_Room->m_active, &Run_Room->m_deactivated})
        for (CInstance* at = list->head; at;) {
            // The link is read before the visit, so the walk does not depend on what the visitor
            // does to the instance. Destroyed and deactivated instances are visited too; the
            // visitors have to check the flags themselves.
            CInstance* next = at->m_roomNext;
            visit(at);
            at = next;
        }
}

bool Destroyed(const CInstance* instance) { return (instance->m_instanceFlags & INSTANCE_DESTROYED) != 0; }
bool Deactivated(const CInstance* instance) { return (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0; }

// ---- list forms ----

// Runs the query into a temporary list, then appends the ids found to the script's list,
// nearest to (refX, refY) first when ordered. The list's earlier items stay.
template <typename Query>
void FillList(ScriptValue* result, ScriptValue* args, int32_t listArg, float refX, float refY, Query query)
{
    // The "ordered" flag is the argument right after the list. When the list does not exist, the
    // query is not run and the result is left untouched.
    CDS_List* list = DS_GetList(Arg_GetInt32(args, listArg));
    if (!list) return;
    const bool ordered = Arg_GetBool(args, listArg + 1);
    // A separate list is needed because the queries put instance pointers into it, while the
    // script's list has to receive ids.
    CDS_List found;
    query(&found);
    std::vector<CInstance*> instances;
    for (int32_t i = 0; i < found.GetCount(); i++)
        instances.push_back(static_cast<CInstance*>(found.GetItem(i)->ptr));
    if (ordered) {
        // Squared distances sort in the same order as real ones and need no square root. Distance
        // is taken from the instance's position, not from the edge of its box.
        auto distance = [&](const CInstance* i) {
            const float dx = i->m_x - refX, dy = i->m_y - refY;
            return dx * dx + dy * dy;
        };
        // Instances at equal distance come out in no particular order, as std::sort does not keep
        // it.
        std::sort(instances.begin(), instances.end(),
                  [&](const CInstance* a, const CInstance* b) { return distance(a) < distance(b); });
    }
    for (const CInstance* instance : instances) {
        ScriptValue id{};
        ScriptValue_SetReal(&id, instance->m_id);
        list->Add(&id);
    }
    // Counts what this call found, not the length of the list. A list of 3 items to which 2 are
    // added has 5, and the result is 2.
    ScriptValue_SetReal(result, double(instances.size()));
}

// ---- activation ----

struct Region {
    float x1, y1, x2, y2;
};

// Scripts pass left, top, width and height, while the tests want two corners: 10, 20, 100, 50
// becomes (10, 20) to (110, 70).
Region RegionArgs(ScriptValue* args)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    return {x, y, x + Arg_GetFloat(args, 2), y + Arg_GetFloat(args, 3)};
}

// True when no part of the instance touches the region. An instance that is partly in is not
// outside.
bool Outside(CInstance* instance, const Region& r, bool activating)
{
    // When activating, an instance with neither sprite nor mask is judged by its position instead
    // of a box. When deactivating, the box is used for such instances too.
    if (activating && !Game_HasSpriteOrMask(instance))
        return instance->m_y > r.y2 || instance->m_y < r.y1 || instance->m_x > r.x2 || instance->m_x < r.x1;
    // The box is worked out on demand, so it has to be refreshed here before it is compared.
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    // The comparisons are strict, so touching is not outside: a box starting at 110 meets a region
    // ending at 110.
    return r.y2 < float(instance->m_bboxTop) || r.y1 > float(instance->m_bboxBottom) ||
           r.x2 < float(instance->m_bboxLeft) || r.x1 > float(instance->m_bboxRight);
}

// The keep and force arrays: an element of the first row names the instance's object,
// an ancestor of it, or the instance itself.
bool ArrayMatches(ScriptValue* array, const CInstance* instance)
{
    // Another kind of value or an array without rows matches nothing, so a script can pass a plain
    // number for a list it does not need.
    if (ScriptValue_Kind(array) != VALUE_ARRAY || !array->arr || array->arr->rowCount < 1) return false;
    const ArrayRow& row = array->arr->rows[0];
    for (int32_t i = 0; i < row.length; i++) {
        const int32_t n = ScriptValue_ToInt32(&row.items[i]);
        if (n == instance->m_objectIndex || n == instance->m_id) return true;
        // The number may be an instance id or no object whatsoever, so it is checked before the
        // ancestors are asked.
        if (instance->m_object && Object_Exists(n) && instance->m_object->HasAncestor(n)) return true;
    }
    return false;
}

void ReactivateSelf(CInstance* self)
{
    // Undoes a deactivation that has just been queued, which works because the flag changes ahead
    // of the sweep. A destroyed instance is not brought back.
    if (self && Deactivated(self) && !Destroyed(self)) Instance_QueueActivation(self, true);
}

// Deactivates the active instances the region rule picks; keep and force may be null.
void DeactivateRegion(CInstance* self, ScriptValue* args, ScriptValue* keep, ScriptValue* force)
{
    const Region region = RegionArgs(args);
    const bool inside = Arg_GetBool(args, 4);
    const bool notme = Arg_GetBool(args, 5);
    ForEachInRoom([&](CInstance* at) {
        if (!at->IsActive()) return;
        // With `inside` true this picks instances that touch the region, with false those wholly
        // outside it.
        bool affected = Outside(at, region, false) != inside;
        // Force is looked at before keep, so an instance named in both arrays is deactivated.
        if (force && ArrayMatches(force, at)) affected = true;
        else if (keep && ArrayMatches(keep, at)) affected = false;
        if (affected) Instance_QueueActivation(at, false);
    });
    // Done after the walk, so that notme wins over the region and over the force array as well.
    if (notme) ReactivateSelf(self);
}

// ---- geometry ----

struct Interval {
    double low, high;
};

// Gives the stretch the points cover along the axis (ax, ay). The axis is not scaled to length 1,
// so two results can be compared just when they come from the same axis.
Interval Project(const double (*points)[2], int32_t count, double ax, double ay)
{
    // Starts inside out, so the first point sets both ends.
    Interval interval{INFINITY, -INFINITY};
    for (int32_t i = 0; i < count; i++) {
        const double p = points[i][0] * ax + points[i][1] * ay;
        interval.low = std::min(interval.low, p);
        interval.high = std::max(interval.high, p);
    }
    return interval;
}

} // namespace

// ---- cores shared with the typed entries ----

bool Game_HasSpriteOrMask(const CInstance* instance)
{
    return Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex);
}

// Destroys the active instances the target stands for, either through Instance_Destroy or, without
// the event, by the shorter path below.
void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target, bool executeEvent)
{
    ForEachActive(target, self, other, [&](CInstance* instance) {
        if (executeEvent) {
            Instance_Destroy(instance);
        } else {
            // The clean-up event runs even when the script asked for no destroy event. It comes
            // before the mark, so its code runs before this call flags the instance as destroyed.
            Instance_PerformOwnEvent(instance, instance, EVENT_CLEANUP, 0);
            Instance_MarkDestroyed(instance);
        }
        return true;
    });
}

bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // Everything is measured from corner 1: a and b are the edges leaving it and q is the point.
    // Widening to double before subtracting keeps precision that float would lose.
    const double ax = double(x2) - x1, ay = double(y2) - y1;
    const double bx = double(x3) - x1, by = double(y3) - y1;
    const double qx = double(px) - x1, qy = double(py) - y1;
    // Twice the signed area. Zero means that the corners lie on one line, and the early return
    // then avoids dividing by it.
    const double denominator = ax * by - ay * bx;
    if (denominator == 0) return false;
    // Solves q = u*a + v*b. For (0,0), (10,0), (0,10) the denominator is 100, and the point (2,3)
    // gives u = 0.2 and v = 0.3, which is inside.
    const double u = (qx * by - qy * bx) / denominator;
    const double v = (ax * qy - ay * qx) / denominator;
    // The two edges at corner 1 belong to the triangle, the edge opposite it does not. In that
    // same triangle (5,0) is inside, while (5,5) has u + v = 1 and is outside.
    return u >= 0 && v >= 0 && u + v < 1;
}

// ---- creating, changing and destroying ----

GAME_BUILTIN(instance_create)
{
    SetReference(result, Instance_CreateAt(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)), -1);
}

GAME_BUILTIN(instance_create_depth)
{
    // The depth passes through a 32-bit integer, so a fraction given by the script is lost.
    const float depth = float(Arg_GetInt32(args, 2));
    SetReference(result, Instance_Create(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), depth, Arg_GetInt32(args, 3)),
                 -1);
}

GAME_BUILTIN(instance_create_layer)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 3);
    // A string names the layer; other values are read as its id.
    CInstance* made = ScriptValue_Kind(&args[2]) == VALUE_STRING
                          ? Instance_CreateOnNamedLayer(x, y, ScriptValue_GetStringText(&args[2]), object)
                          : Instance_CreateOnLayer(x, y, Arg_GetInt32(args, 2), object);
    SetReference(result, made, kNoInstance);
}

GAME_BUILTIN(instance_copy)
{
    if (!self || !Run_Room) return;
    const bool performEvents = Arg_GetBool(args, 0);
    auto* copy = new CInstance(self->m_x, self->m_y, Instance_NextId(), self->m_objectIndex, true);
    // The new id is put aside because copying the state may overwrite it. Two instances with one
    // id could not be told apart by later lookups.
    const int32_t id = copy->m_id;
    copy->CopyState(self, true);
    copy->m_id = id;
    // This flag came over from self and says nothing about the copy, so it has to go before the
    // copy is added to the room.
    copy->m_instanceFlags &= ~INSTANCE_ON_LAYER;
    Run_Room->AddInstance(copy);
    // The events run after the copy has joined the room, so their code can find it there.
    // Pre-create goes before create, and the created mark is set once both are done.
    if (performEvents) {
        Instance_PerformEvent(copy, copy, copy->m_objectIndex, EVENT_PRECREATE, 0);
        Instance_PerformEvent(copy, copy, copy->m_objectIndex, EVENT_CREATE, 0);
        copy->m_instanceFlags |= INSTANCE_CREATED;
    }
    // The id is returned as a number, also when object references are on.
    ScriptValue_SetReal(result, id);
}

GAME_BUILTIN(instance_change)
{
    if (self) Instance_Change(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

GAME_BUILTIN(instance_destroy) { Direct_instance_destroy(self, other, argc, args); }

GAME_BUILTIN(position_destroy) { Instance_DestroyAtPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)); }

GAME_BUILTIN(position_change)
{
    Instance_ChangeAtPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3));
}

// ---- finding and counting ----

GAME_BUILTIN(instance_exists)
{
    bool found = false;
    // The visitor stops the walk at the first active instance, so large groups cost no more than
    // small ones with an early hit.
    ForEachActive(Arg_GetInt32(args, 0), self, other, [&](CInstance*) {
        found = true;
        return false;
    });
    ScriptValue_SetReal(result, found ? 1 : 0);
}

GAME_BUILTIN(instance_number)
{
    const int32_t target = Arg_GetInt32(args, 0);
    // Self and other are answered here because Instance_CountActive is not told who they are. The
    // answer for them is 0 or 1.
    if (target == -1 || target == -2) {
        const CInstance* one = target == -1 ? self : other;
        ScriptValue_SetReal(result, one && one->IsActive() ? 1 : 0);
        return;
    }
    ScriptValue_SetReal(result, Instance_CountActive(target));
}

GAME_BUILTIN(instance_find)
{
    const int32_t target = Arg_GetInt32(args, 0);
    int32_t n = Arg_GetInt32(args, 1);
    CInstance* found = nullptr;
    // n counts down as active instances pass: with n = 2 the first two are skipped and the third
    // is taken. A negative n finds nothing.
    if (n >= 0)
        ForEachActive(target, self, other, [&](CInstance* instance) {
            if (n-- > 0) return true;
            found = instance;
            return false;
        });
    // With references on, "not found" is a null value instead of -4, so it has to be dealt with
    // before SetReference, which would write the number.
    if (!found && ObjectReferences()) {
        result->ptr = nullptr;
        result->flags = 0;
        result->kind = VALUE_NULL;
        return;
    }
    SetReference(result, found, kNoInstance);
}

GAME_BUILTIN(instance_nearest)
{
    SetId(result, Instance_Nearest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

GAME_BUILTIN(instance_furthest)
{
    SetId(result, Instance_Furthest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

GAME_BUILTIN(instance_id_get)
{
    int32_t n = Arg_GetInt32(args, 0);
    // Position in the room's active list, with 0 as the head. Flags are not checked, so an
    // instance queued for deactivation still counts until the sweep. Past the end the result is
    // -4.
    CInstance* at = Run_Room && n >= 0 ? Run_Room->m_active.head : nullptr;
    while (at && n-- > 0) at = at->m_roomNext;
    SetId(result, at);
}

GAME_BUILTIN(instance_place)
{
    // The test places the calling instance, so without one the answer is -4.
    if (!self) return SetId(result, nullptr);
    SetId(result, Instance_Place(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr));
}

GAME_BUILTIN(instance_position)
{
    SetId(result, Instance_Position(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr));
}

GAME_BUILTIN(instance_place_list)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t target = Arg_GetInt32(args, 2);
    // Distances are measured from the tested place (x, y), not from where self stands.
    FillList(result, args, 3, x, y, [&](CDS_List* list) {
        // Without self nothing is found: the script's list is unchanged and the result is 0.
        if (self) Instance_Place(self, x, y, target, list);
    });
}

GAME_BUILTIN(instance_position_list)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t target = Arg_GetInt32(args, 2);
    FillList(result, args, 3, x, y, [&](CDS_List* list) { Instance_Position(x, y, target, list); });
}

// ---- collision queries ----

using ShapeQuery = CInstance* (*)(CInstance*, float, float, float, float, int32_t, bool, bool, CDS_List*);

// The query is a template argument, so the rectangle, ellipse and line builtins share this
// argument order. The null list asks for one instance as the return value instead of a full set.
template <ShapeQuery query>
void ShapeQueryBuiltin(ScriptValue* result, CInstance* self, ScriptValue* args)
{
    SetId(result, query(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                        Arg_GetFloat(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5), Arg_GetBool(args, 6),
                        nullptr));
}

// `centre`: the reference point is the middle of the shape, else its first end point.
template <ShapeQuery query, bool centre>
void ShapeListBuiltin(ScriptValue* result, CInstance* self, ScriptValue* args)
{
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2), y2 = Arg_GetFloat(args, 3);
    const int32_t target = Arg_GetInt32(args, 4);
    const bool precise = Arg_GetBool(args, 5), notme = Arg_GetBool(args, 6);
    // The point that "ordered" measures from. For a shape from x 10 to 30 it is 20 with `centre`;
    // for a line it is 10, so the hits are ordered from the line's start.
    const float refX = centre ? (x1 + x2) / 2 : x1, refY = centre ? (y1 + y2) / 2 : y1;
    // Arguments 7 and 8 are the list and the ordered flag. The query's return value is dropped,
    // since FillList reads the hits from the list.
    FillList(result, args, 7, refX, refY,
             [&](CDS_List* list) { query(self, x1, y1, x2, y2, target, precise, notme, list); });
}

GAME_BUILTIN(collision_rectangle) { ShapeQueryBuiltin<Instance_CollisionRectangle>(result, self, args); }
GAME_BUILTIN(collision_ellipse) { ShapeQueryBuiltin<Instance_CollisionEllipse>(result, self, args); }
GAME_BUILTIN(collision_line) { ShapeQueryBuiltin<Instance_CollisionLine>(result, self, args); }
GAME_BUILTIN(collision_rectangle_list) { ShapeListBuiltin<Instance_CollisionRectangle, true>(result, self, args); }
GAME_BUILTIN(collision_ellipse_list) { ShapeListBuiltin<Instance_CollisionEllipse, true>(result, self, args); }
GAME_BUILTIN(collision_line_list) { ShapeListBuiltin<Instance_CollisionLine, false>(result, self, args); }

GAME_BUILTIN(collision_point)
{
    SetId(result, Instance_CollisionPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                                          Arg_GetBool(args, 3), Arg_GetBool(args, 4), nullptr));
}

GAME_BUILTIN(collision_point_list)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t target = Arg_GetInt32(args, 2);
    const bool precise = Arg_GetBool(args, 3), notme = Arg_GetBool(args, 4);
    FillList(result, args, 5, x, y,
             [&](CDS_List* list) { Instance_CollisionPoint(self, x, y, target, precise, notme, list); });
}

GAME_BUILTIN(collision_circle)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
    // A circle is tested as the ellipse in its bounding square: centre 50 and radius 10 gives 40
    // to 60.
    SetId(result, Instance_CollisionEllipse(self, x - r, y - r, x + r, y + r, Arg_GetInt32(args, 3),
                                            Arg_GetBool(args, 4), Arg_GetBool(args, 5), nullptr));
}

GAME_BUILTIN(collision_circle_list)
{
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
    const int32_t target = Arg_GetInt32(args, 3);
    const bool precise = Arg_GetBool(args, 4), notme = Arg_GetBool(args, 5);
    FillList(result, args, 6, x, y, [&](CDS_List* list) {
        Instance_CollisionEllipse(self, x - r, y - r, x + r, y + r, target, precise, notme, list);
    });
}

// ---- place and position tests ----

GAME_BUILTIN(place_free)
{
    // Without a calling instance the place counts as not free, whereas place_empty answers 1 in
    // that case.
    ScriptValue_SetReal(result, self && Instance_PlaceFree(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)) ? 1 : 0);
}

GAME_BUILTIN(place_empty)
{
    // Without a third argument the target is -3, which stands for all instances, as in
    // instance_activate_object.
    const int32_t target = argc >= 3 ? Arg_GetInt32(args, 2) : -3;
    const bool empty = !self || Instance_PlaceEmpty(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), target);
    ScriptValue_SetReal(result, empty ? 1 : 0);
}

GAME_BUILTIN(place_meeting)
{
    const int32_t target = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    // The -4 test comes first, so a keyword that names no instance gives 0 without running a
    // query.
    const bool meets = target != -4 && self &&
                       Instance_PlaceMeeting(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), target);
    ScriptValue_SetReal(result, meets ? 1 : 0);
}

GAME_BUILTIN(position_empty)
{
    // Asks whether there is an instance of whatever object at the point, and turns the answer
    // round.
    ScriptValue_SetReal(result, Instance_PositionMeeting(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), -3) ? 0 : 1);
}

GAME_BUILTIN(position_meeting)
{
    // Gives a bool value, where place_meeting gives the number 0 or 1.
    ScriptValue_SetBool(result, Direct_position_meeting(self, other, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                                        Arg_GetInt32(args, 2)));
}

// ---- activation ----

GAME_BUILTIN(instance_deactivate_all)
{
    const bool notme = Arg_GetBool(args, 0);
    // The walk deactivates self along with the rest; notme brings it back afterwards instead of
    // excluding it from the walk.
    ForEachInRoom([](CInstance* at) {
        if (at->IsActive()) Instance_QueueActivation(at, false);
    });
    if (notme) ReactivateSelf(self);
}

GAME_BUILTIN(instance_deactivate_object)
{
    // There is no notme here: the caller is deactivated too when the target covers it.
    ForEachActive(Arg_GetInt32(args, 0), self, other, [](CInstance* instance) {
        Instance_QueueActivation(instance, false);
        return true;
    });
}

GAME_BUILTIN(instance_deactivate_region) { DeactivateRegion(self, args, nullptr, nullptr); }

// Argument 6 is the keep array and argument 7 the force array.
GAME_BUILTIN(instance_deactivate_region_special) { DeactivateRegion(self, args, &args[6], &args[7]); }

GAME_BUILTIN(instance_activate_all)
{
    ForEachInRoom([](CInstance* at) {
        // Destroyed instances can still be in the room's lists, so the flag is checked to keep
        // them from coming back.
        if (Deactivated(at) && !Destroyed(at)) Instance_QueueActivation(at, true);
    });
}

GAME_BUILTIN(instance_activate_object)
{
    const int32_t target = Arg_GetInt32(args, 0);
    // The order of these tests sorts out one number with several meanings: keywords first, then
    // ids from OBJECT_INDEX_LIMIT upwards, then object indices. Other negative numbers, -4 among
    // them, do nothing.
    if (target == -3) return F_instance_activate_all(result, self, other, argc, args);
    if (target == -1 || target == -2) return ReactivateSelf(target == -1 ? self : other);
    // An id that belongs to no instance comes back as null, which ReactivateSelf accepts.
    if (target >= OBJECT_INDEX_LIMIT) return ReactivateSelf(Instance_FindById(target));
    if (target < 0) return;
    ForEachInRoom([&](CInstance* at) {
        if (!Deactivated(at) || Destroyed(at)) return;
        // Descendants count, so naming a parent object brings back the instances of its children
        // as well.
        if (at->m_objectIndex == target || (at->m_object && at->m_object->HasAncestor(target)))
            Instance_QueueActivation(at, true);
    });
}

GAME_BUILTIN(instance_activate_region)
{
    const Region region = RegionArgs(args);
    const bool inside = Arg_GetBool(args, 4);
    ForEachInRoom([&](CInstance* at) {
        // The same choice by `inside` as in DeactivateRegion. Passing true makes instances with no
        // sprite or mask count by their position.
        if (Deactivated(at) && !Destroyed(at) && Outside(at, region, true) != inside)
            Instance_QueueActivation(at, true);
    });
}

// ---- geometry tests ----

GAME_BUILTIN(point_in_rectangle)
{
    const float px = Arg_GetFloat(args, 0), py = Arg_GetFloat(args, 1);
    // The borders belong to the rectangle. The corners are not put in order, so they have to come
    // as left, top, right, bottom; swapped ones give 0.
    const bool in = Arg_GetFloat(args, 2) <= px && px <= Arg_GetFloat(args, 4) && Arg_GetFloat(args, 3) <= py &&
                    py <= Arg_GetFloat(args, 5);
    ScriptValue_SetReal(result, in ? 1 : 0);
}

GAME_BUILTIN(point_in_triangle)
{
    float v[8];
    // The point comes first, then the three corners. Their order matters for points on an edge,
    // see Game_PointInTriangle.
    for (int32_t i = 0; i < 8; i++) v[i] = Arg_GetFloat(args, i);
    ScriptValue_SetReal(result, Game_PointInTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]) ? 1 : 0);
}

GAME_BUILTIN(point_in_circle)
{
    const float dx = Arg_GetFloat(args, 0) - Arg_GetFloat(args, 2);
    const float dy = Arg_GetFloat(args, 1) - Arg_GetFloat(args, 3);
    // The rim belongs to the circle: offsets 3 and 4 have the distance 5, which is within radius
    // 5.
    ScriptValue_SetReal(result, std::sqrt(dx * dx + dy * dy) <= Arg_GetFloat(args, 4) ? 1 : 0);
}

GAME_BUILTIN(rectangle_in_rectangle)
{
    float v[8];
    for (int32_t i = 0; i < 8; i++) v[i] = Arg_GetFloat(args, i);
    // Each of these indices is paired with the one two places on: x with x, y with y. A rectangle
    // given from 30 to 10 is turned into 10 to 30, so the tests below can rely on the order.
    for (int32_t i : {0, 1, 4, 5})
        if (v[i] > v[i + 2]) std::swap(v[i], v[i + 2]);
    const float sx1 = v[0], sy1 = v[1], sx2 = v[2], sy2 = v[3], dx1 = v[4], dy1 = v[5], dx2 = v[6], dy2 = v[7];
    double answer = 0;
    // Containment has to be tested first, since a contained rectangle also passes the overlap
    // test. 1 means that the first lies wholly in the second; the reverse case gives 2. Touching
    // is enough for 2: (0,0)-(10,10) and (10,10)-(20,20) share a corner.
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2) answer = 1;
    else if (sx1 <= dx2 && sx2 >= dx1 && sy1 <= dy2 && sy2 >= dy1) answer = 2;
    ScriptValue_SetReal(result, answer);
}

GAME_BUILTIN(rectangle_in_circle)
{
    const float sx1 = Arg_GetFloat(args, 0), sy1 = Arg_GetFloat(args, 1);
    const float sx2 = Arg_GetFloat(args, 2), sy2 = Arg_GetFloat(args, 3);
    const float cx = Arg_GetFloat(args, 4), cy = Arg_GetFloat(args, 5), r = Arg_GetFloat(args, 6);
    auto within = [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    // The rectangle's point nearest to the centre, found by clamping; with the centre inside, it
    // is the centre itself. This needs the left and top edges given first.
    const float nx = cx < sx1 ? sx1 : (cx > sx2 ? sx2 : cx);
    const float ny = cy < sy1 ? sy1 : (cy > sy2 ? sy2 : cy);
    double answer = 0;
    // If even the nearest point is out of reach, nothing overlaps. A rectangle from 0 to 10 and a
    // circle at (15,5) with radius 5 meet at (10,5), as 25 <= 25. The far corners are out of
    // reach, so the answer is 2. Four corners within the circle prove that the whole rectangle is.
    if (within(nx, ny))
        answer = within(sx1, sy1) && within(sx2, sy1) && within(sx1, sy2) && within(sx2, sy2) ? 1 : 2;
    ScriptValue_SetReal(result, answer);
}

GAME_BUILTIN(rectangle_in_triangle)
{
    float v[10];
    for (int32_t i = 0; i < 10; i++) v[i] = Arg_GetFloat(args, i);
    // The rectangle's two corner points are expanded to its four corners, going round.
    const double corners[4][2] = {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}};
    const double triangle[3][2] = {{v[4], v[5]}, {v[6], v[7]}, {v[8], v[9]}};
    int32_t in = 0;
    for (const auto& c : corners)
        in += Game_PointInTriangle(float(c[0]), float(c[1]), v[4], v[5], v[6], v[7], v[8], v[9]);
    // A triangle is convex, so four corners inside mean that the whole rectangle is.
    if (in == 4) return ScriptValue_SetReal(result, 1);
    if (in > 0) return ScriptValue_SetReal(result, 2);
    // No corner inside: apart when an axis separates them (touching counts as apart).
    double axes[5][2] = {{1, 0}, {0, 1}};
    // Adds a perpendicular for each triangle edge; the modulo joins the last corner back to the
    // first. An edge from (0,0) to (10,5) gives the axis (-5, 10). The rectangle needs just the
    // two axes already set, as its opposite sides are parallel.
    for (int32_t e = 0; e < 3; e++) {
        const double* a = triangle[e];
        const double* b = triangle[(e + 1) % 3];
        axes[2 + e][0] = -(b[1] - a[1]);
        axes[2 + e][1] = b[0] - a[0];
    }
    for (const auto& axis : axes) {
        const Interval r = Project(corners, 4, axis[0], axis[1]);
        const Interval t = Project(triangle, 3, axis[0], axis[1]);
        // One axis with a gap is proof that the shapes are apart, so the search can end there.
        if (r.high <= t.low || t.high <= r.low) return ScriptValue_SetReal(result, 0);
    }
    // No gap on these axes means that two convex shapes overlap. This catches cases the corner
    // count misses, such as a small triangle inside a large rectangle.
    ScriptValue_SetReal(result, 2);
}

// ---- typed entries ----

void Direct_instance_destroy(CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    // Called with no arguments, this destroys the calling instance with its events. The argument
    // count is checked before args is read, as the builtin is registered with a variable count.
    const int32_t target = argc >= 1 ? ScriptValue_ToInt32(&args[0]) : -1;
    const bool executeEvent = argc >= 2 ? ScriptValue_ToBool(&args[1]) : true;
    Instance_DestroyTarget(self, other, target, executeEvent);
}

double Direct_instance_exists(CInstance* self, CInstance* other, int32_t target)
{
    if (target == -1 || target == -2) {
        const CInstance* one = target == -1 ? self : other;
        return one && one->IsActive() ? 1 : 0;
    }
    // For an object this is the number of active instances, so three of them give 3. Callers have
    // to test for nonzero, not for 1.
    return Instance_CountActive(target);
}

// As place_meeting, its arguments converted.
bool Direct_place_meeting(CInstance* self, CInstance* other, float x, float y, int32_t target)
{
    target = ResolveSelfOther(target, self, other);
    return target != -4 && self && Instance_PlaceMeeting(self, x, y, target);
}

uint32_t Direct_place_meetings(CInstance* self, CInstance* other, const float x[], const float y[], int32_t count,
                               int32_t target)
{
    // The keyword is resolved once for the whole batch of points. With no instance to test, the
    // batch gives 0.
    target = ResolveSelfOther(target, self, other);
    return target != -4 && self ? Instance_PlaceMeetings(self, x, y, count, target) : 0;
}

bool Direct_position_meeting(CInstance* self, CInstance* other, float x, float y, int32_t target)
{
    target = ResolveSelfOther(target, self, other);
    // Self is needed here just to resolve the keyword -1; a test at a point moves no instance.
    if (target == -4) return false;
    return Instance_PositionMeetingInTree(x, y, target);
}

uint32_t Direct_position_meetings(CInstance* self, CInstance* other, const float x[], const float y[], int32_t count,
                                  int32_t target)
{
    target = ResolveSelfOther(target, self, other);
    return target != -4 ? Instance_PositionMeetingsInTree(x, y, count, target) : 0;
}

// ---- registration ----

namespace {

// A count of -1 marks a variable number of arguments; such a handler, like instance_destroy, has
// to look at argc.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// Builds the script name and the handler from one word, so the two cannot drift apart. The two
// rows written out in full are names that share another builtin's handler.
#define ROW(name, count) {#name, F_##name, count}

const Registration kGameBuiltins[] = {
    ROW(move_random, 2), ROW(place_free, 2), ROW(place_empty, 2), ROW(place_meeting, 3), ROW(place_snapped, 2),
    ROW(move_snap, 2), ROW(move_towards_point, 3), ROW(move_contact, 1), ROW(move_contact_solid, 2),
    ROW(move_contact_all, 2), ROW(move_outside_solid, 2), ROW(move_outside_all, 2), ROW(move_bounce, 1),
    {"move_bounce_solid", F_move_bounce, 1}, ROW(move_bounce_all, 1), ROW(move_wrap, 3), ROW(motion_set, 2),
    ROW(motion_add, 2), ROW(distance_to_point, 2), ROW(distance_to_object, 1), ROW(path_start, 4), ROW(path_end, 0),
    ROW(mp_linear_step, 4), ROW(mp_linear_path, 5), ROW(mp_linear_step_object, 4), ROW(mp_linear_path_object, 5),
    ROW(mp_potential_settings, 4), ROW(mp_potential_step, 4), ROW(mp_potential_path, 6),
    ROW(mp_potential_step_object, 4), ROW(mp_potential_path_object, 6), ROW(mp_grid_create, 6),
    ROW(mp_grid_destroy, 1), ROW(mp_grid_clear_all, 1), ROW(mp_grid_clear_cell, 3), ROW(mp_grid_clear_rectangle, 5),
    ROW(mp_grid_add_cell, 3), ROW(mp_grid_get_cell, 3), ROW(mp_grid_add_rectangle, 5), ROW(mp_grid_add_instances, 3),
    ROW(mp_grid_path, 7), ROW(mp_grid_draw, 1), ROW(mp_grid_to_ds_grid, 1), ROW(collision_point, 5),
    ROW(collision_point_list, 7), ROW(collision_rectangle, 7), ROW(collision_rectangle_list, 9),
    ROW(collision_circle, 6), ROW(collision_circle_list, 8), ROW(collision_ellipse, 7), ROW(collision_ellipse_list, 9),
    ROW(collision_line, 7), ROW(collision_line_list, 9), ROW(instance_find, 2), ROW(instance_exists, 1),
    ROW(instance_number, 1), ROW(instance_position, 3), ROW(instance_position_list, 5), ROW(instance_nearest, 3),
    ROW(instance_furthest, 3), ROW(instance_place, 3), ROW(instance_place_list, 5), ROW(instance_create, 3),
    ROW(instance_create_depth, 4), ROW(instance_create_layer, 4), ROW(instance_copy, 1), ROW(instance_change, 2),
    ROW(instance_destroy, -1), ROW(position_empty, 2), ROW(position_meeting, 3), ROW(position_destroy, 2),
    ROW(position_change, 4), ROW(instance_id_get, 1), ROW(instance_deactivate_all, 1),
    ROW(instance_deactivate_object, 1), ROW(instance_deactivate_region, 6), ROW(instance_activate_all, 0),
    ROW(instance_activate_object, 1), ROW(instance_activate_region, 5), ROW(instance_deactivate_region_special, 8),
    ROW(room_goto, 1), ROW(room_goto_previous, 0), ROW(room_goto_next, 0), ROW(room_previous, 1), ROW(room_next, 1),
    ROW(room_restart, 0), ROW(game_end, -1), ROW(game_restart, 0), ROW(game_load, 1), ROW(game_save, 1),
    ROW(game_save_buffer, 1), ROW(game_load_buffer, 1), ROW(transition_define, 2), {"transition_exists", F_transition_define, 1},
    ROW(sleep, 1), ROW(point_in_rectangle, 6), ROW(point_in_triangle, 8), ROW(point_in_circle, 5),
    ROW(rectangle_in_rectangle, 8), ROW(rectangle_in_triangle, 10), ROW(rectangle_in_circle, 7),
};

#undef ROW

} // namespace

void Function_RegisterGame()
{
    // The version test compares the handler, not the name, so a further name for F_instance_create
    // would be left out along with it.
    for (const Registration& r : kGameBuiltins) {
        // Version-2 games create instances only at a depth or on a layer.
        if (r.implementation == F_instance_create && g_Version2) continue;
        Function_Add(r.name, r.implementation, r.argumentCount, false);
    }
}
