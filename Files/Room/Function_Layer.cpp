// Layer builtins on whole layers and on the instances they hold, the rules every layer
// builtin shares, and the registrar of the whole family.
#include "Files/Room/Function_Layer.h"

#include "Files/Background/Function_Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Function_LayerShared.h"
#include "Files/Room/Layer.h"
#include "Files/Room/LayerInternal.h"
#include "Files/Room/Room.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// ---- the shared rules ----

bool LayerArgs_Begin(ScriptValue* result, double defaultResult, int32_t argc, int32_t wanted, const char* message)
{
    // The default goes in before the count test, so a builtin that returns early on a wrong count,
    // a missing room or a missing layer has already given its script a defined value. Callers
    // write result again only when they have something better.
    ScriptValue_SetReal(result, defaultResult);
    if (argc == wanted) return true;
    // The message is shown as given, so it must already carry the builtin's name;
    // LayerArgs_BeginNamed builds that text from the name alone.
    Error_Show(message, false);
    return false;
}

// The same contract as LayerArgs_Begin, with the text made only on a mismatch: the name
// "layer_exists" gives "layer_exists() - wrong number of arguments". Callers must return at once
// on false, because args may then hold fewer values than they read.
bool LayerArgs_BeginNamed(ScriptValue* result, double defaultResult, int32_t argc, int32_t wanted, const char* name)
{
    ScriptValue_SetReal(result, defaultResult);
    if (argc == wanted) return true;
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid for the whole call but not after it.
    Error_Show((std::string(name) + "() - wrong number of arguments").c_str(), false);
    return false;
}

// A null text means silence, which lets the setter and getter rows below leave their warning out.
// The text goes through "%s", so a percent sign in it is printed and not read as a format.
void LayerArgs_Warn(const char* text)
{
    if (text) DebugConsole->Output("%s", text);
}

// Finds the layer that argument i names, by name for a string and by id for any other kind. It
// prints nothing itself: null means either no room or no such layer, and callers test the room
// again to tell the two apart. The argument count must have been checked first, since args[i] is
// read without a test.
CLayer* LayerArgs_FindLayer(CRoom* room, const ScriptValue* args, int32_t i)
{
    if (!room) return nullptr;
    if (ScriptValue_Kind(&args[i]) == VALUE_STRING) return Room_FindLayerByName(room, ScriptValue_GetStringText(&args[i]));
    return Room_FindLayerById(room, Arg_GetInt32(args, i));
}

// Replaces the result with a new array of count reals. The old value is released first, so result
// must hold a valid value on entry; that also makes a second call on the same result possible, as
// layer_get_id_at_depth does. A count of 0 skips the loop and leaves an empty array.
void LayerArgs_ReturnReals(ScriptValue* result, const double* values, int32_t count)
{
    ScriptValue_Release(result);
    // Flags, kind and array are all rewritten after the release, because the element setter below
    // works on result as an array.
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
    ScriptValue item{};
    item.kind = VALUE_REAL;
    // The last element first, so the row is allocated once.
    for (int32_t i = count - 1; i >= 0; i--) {
        // One item is reused for the whole row; only its real changes, the kind was set once
        // above.
        item.real = values[i];
        ScriptValue_SetArrayElement(result, &item, i);
    }
}

// Hands the rows to the function table one by one. The names and function pointers come from
// static tables in this family, so they outlive the call.
void LayerArgs_Register(const LayerRegistration* rows, size_t count)
{
    for (size_t i = 0; i < count; i++) Function_Add(rows[i].name, rows[i].implementation, rows[i].argumentCount, false);
}

namespace {

// ---- layers ----

LAYER_BUILTIN(F_LayerCreate)
{
    // Stays -1 when the count is too low, there is no target room or the layer can't be made.
    ScriptValue_SetReal(result, -1);
    if (argc < 1) {
        Error_Show("layer_create() - must have at least 1 argument", false);
        return;
    }
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    const int32_t depth = Arg_GetInt32(args, 0);
    // The name is optional, so this builtin tests for a minimum count itself instead of using the
    // exact test of LayerArgs_Begin.
    const char* name = argc > 1 ? Arg_GetString(args, 1) : nullptr;
    CLayer* layer = Layer_Create(room, depth, name);
    if (!layer) {
        Error_Show("layer_create() - can't create layer", false);
        return;
    }
    // The generated name holds the layer's id, which is known only once the layer exists, so it is
    // set afterwards. An id of 26 gives "_layer_1a". At most 7 characters, 8 hex digits and the
    // end mark are written, which fits the 32 bytes.
    if (!name) {
        char text[32];
        std::snprintf(text, sizeof text, "%s_%x", "_layer", uint32_t(layer->m_id));
        Layer_SetName(layer, text);
    }
    ScriptValue_SetReal(result, layer->m_id);
}

// Takes a name or an id, but destroys by the id of the layer found. The else belongs to the failed
// lookup, and the room test keeps it silent when there is no target room.
LAYER_BUILTIN(F_LayerDestroy)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "layer_destroy")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (CLayer* layer = LayerArgs_FindLayer(room, args, 0)) Layer_Destroy(room, layer->m_id);
    else if (room) LayerArgs_Warn("layer_destroy() - layer not found in current room\n");
}

// A missing room and a missing layer both leave the default 0, without a warning.
LAYER_BUILTIN(F_LayerExists)
{
    if (!LayerArgs_BeginNamed(result, 0, argc, 1, "layer_exists")) return;
    if (LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0)) ScriptValue_SetReal(result, 1);
}

// Looks up by name only, unlike the builtins that go through LayerArgs_FindLayer, so a number is
// not taken as an id here. An unknown name leaves -1 without a warning.
LAYER_BUILTIN(F_LayerGetId)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "layer_get_id")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    if (CLayer* layer = Room_FindLayerByName(room, Arg_GetString(args, 0))) ScriptValue_SetReal(result, layer->m_id);
}

LAYER_BUILTIN(F_LayerGetIdAtDepth)
{
    // The result is an array in every case: a one-element array holding -1 is put in before the
    // tests, so a wrong count, no room and no match all return it. Scripts can index element 0
    // without checking the type.
    const double none = -1;
    LayerArgs_ReturnReals(result, &none, 1);
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    if (argc != 1) {
        Error_Show("layer_get_id_at_depth() - takes a single argument", false);
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 0);
    std::vector<double> ids;
    // Collects in list order and skips managed layers. Layers at depths 100, 50 and 100 asked for
    // 100 give an array with the ids of the first and the third.
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next)
        if (!layer->m_managed && layer->m_depth == depth) ids.push_back(layer->m_id);
    // The second call releases the array holding -1 before it builds the real one.
    if (!ids.empty()) LayerArgs_ReturnReals(result, ids.data(), int32_t(ids.size()));
}

// A wrong count or a missing room returns the real -1, while a room without unmanaged layers
// returns an empty array, so the two outcomes can be told apart by type.
LAYER_BUILTIN(F_LayerGetAll)
{
    if (!LayerArgs_Begin(result, -1, argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    std::vector<double> ids;
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next)
        if (!layer->m_managed) ids.push_back(layer->m_id);
    LayerArgs_ReturnReals(result, ids.data(), int32_t(ids.size()));
}

// A layer without a name returns an empty string, which differs from the -1 that a missing layer
// leaves.
LAYER_BUILTIN(F_LayerGetName)
{
    if (!LayerArgs_Begin(result, -1, argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    if (CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0))
        ScriptValue_AssignString(result, layer->m_name ? layer->m_name : "");
}

// Changes the depth of a layer and of the instances on it. The result stays -1 on success too.
LAYER_BUILTIN(F_LayerDepth)
{
    if (!LayerArgs_Begin(result, -1, argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn("layer_depth() - can't find specified layer\n");
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 1);
    // An unchanged depth ends here, so the instances are neither rewritten nor queued again.
    if (depth == layer->m_depth) return;
    Layer_SetDepth(room, layer, depth, false);
    // Instances carry their own copy of the depth, so it must follow the layer's, and each changed
    // instance is queued for the depth change. Elements of other kinds, and instance elements that
    // hold no instance pointer, are skipped.
    for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
        if (e->m_kind != LAYER_ELEMENT_INSTANCE || !e->m_instance) continue;
        e->m_instance->m_depth = float(depth);
        Instance_QueueDepthChange(e->m_instance);
    }
}

// The field builtins of a layer: rows that differ in field, default and warning.
struct LayerSetter {
    // Used for the count message only. The name that scripts call stands in the registration
    // table, so a rename has to be made in both places.
    const char* name;
    const char* missing; // the warning, or null for silence
    // Called only after two arguments were counted and the layer was found, so a writer may read
    // argument 1 and use the layer without tests.
    void (*write)(CLayer& layer, const ScriptValue* args);
};

// The reading counterpart of LayerSetter. It adds a default because a getter must answer something
// when the layer is missing.
struct LayerGetter {
    const char* name;
    // Returned for a wrong count, a missing room and a missing layer alike.
    double defaultResult;
    const char* missing;
    // The lambdas below capture nothing, which is what lets them convert to this plain function
    // pointer in a constant.
    double (*read)(const CLayer& layer);
};

// The row is a template argument, so each row gives a separate function with the ordinary builtin
// signature that the table can point to. This needs rows with static storage, as the constants
// below have. The result stays -1 even when the write succeeds.
template <const LayerSetter& row>
LAYER_BUILTIN(F_LayerSet)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, row.name)) return;
    CRoom* room = Layer_GetTargetRoom();
    if (CLayer* layer = LayerArgs_FindLayer(room, args, 0)) row.write(*layer, args);
    else if (room) LayerArgs_Warn(row.missing);
}

// Works like F_LayerSet, but overwrites the default with the field's value once the layer is
// found.
template <const LayerGetter& row>
LAYER_BUILTIN(F_LayerGet)
{
    if (!LayerArgs_BeginNamed(result, row.defaultResult, argc, 1, row.name)) return;
    CRoom* room = Layer_GetTargetRoom();
    if (CLayer* layer = LayerArgs_FindLayer(room, args, 0)) ScriptValue_SetReal(result, row.read(*layer));
    else if (room) LayerArgs_Warn(row.missing);
}

// Stores the script number for the begin or end field. The script instance is requested for any
// number except -1, so clearing a script does not ask for one.
void SetScript(int32_t& field, int32_t script)
{
    field = script;
    if (script != -1) Layer_MakeScriptInstance();
}

// Argument 0 names the layer and argument 1 is the new value, here and in the rows that follow. A
// null warning makes a missing layer silent.
constexpr LayerSetter kX{"layer_x", nullptr, [](CLayer& l, const ScriptValue* a) { l.m_xoffset = Arg_GetFloat(a, 1); }};
constexpr LayerSetter kY{"layer_y", nullptr, [](CLayer& l, const ScriptValue* a) { l.m_yoffset = Arg_GetFloat(a, 1); }};
constexpr LayerSetter kHSpeed{"layer_hspeed", nullptr,
                              [](CLayer& l, const ScriptValue* a) { l.m_hspeed = Arg_GetFloat(a, 1); }};
constexpr LayerSetter kVSpeed{"layer_vspeed", nullptr,
                              [](CLayer& l, const ScriptValue* a) { l.m_vspeed = Arg_GetFloat(a, 1); }};
// This setter warns about a missing layer, as its getter does; the offset, speed, script and
// shader rows do not.
constexpr LayerSetter kSetVisible{"layer_set_visible",
                                  "layer_set_visible() - could not find specified layer in current room\n",
                                  [](CLayer& l, const ScriptValue* a) { l.m_visible = Arg_GetBool(a, 1); }};
// Both script rows go through SetScript rather than writing the field, so that the script instance
// is asked for when a script is set.
constexpr LayerSetter kScriptBegin{"layer_script_begin", nullptr,
                                   [](CLayer& l, const ScriptValue* a) { SetScript(l.m_beginScript, Arg_GetInt32(a, 1)); }};
constexpr LayerSetter kScriptEnd{"layer_script_end", nullptr,
                                 [](CLayer& l, const ScriptValue* a) { SetScript(l.m_endScript, Arg_GetInt32(a, 1)); }};
constexpr LayerSetter kShader{"layer_shader", nullptr,
                              [](CLayer& l, const ScriptValue* a) { l.m_shader = Arg_GetInt32(a, 1); }};

constexpr LayerGetter kGetDepth{"layer_get_depth", -1, "layer_get_depth() - layer not found in current room\n",
                                [](const CLayer& l) { return double(l.m_depth); }};
// A missing layer reads as 0, the same as a layer with no offset; scripts that need the difference
// have to ask layer_exists.
constexpr LayerGetter kGetX{"layer_get_x", 0, nullptr, [](const CLayer& l) { return double(l.m_xoffset); }};
constexpr LayerGetter kGetY{"layer_get_y", 0, nullptr, [](const CLayer& l) { return double(l.m_yoffset); }};
constexpr LayerGetter kGetHSpeed{"layer_get_hspeed", 0, nullptr, [](const CLayer& l) { return double(l.m_hspeed); }};
constexpr LayerGetter kGetVSpeed{"layer_get_vspeed", 0, nullptr, [](const CLayer& l) { return double(l.m_vspeed); }};
// 0 stands for a hidden layer as well as a missing one, and only the warning separates them.
constexpr LayerGetter kGetVisible{"layer_get_visible", 0,
                                  "layer_get_visible() - could not find specified layer in current room\n",
                                  [](const CLayer& l) { return l.m_visible ? 1.0 : 0.0; }};
// The default -1 is the same number SetScript treats as no script, so a missing layer reads like
// one without a script.
constexpr LayerGetter kGetScriptBegin{"layer_get_script_begin", -1, nullptr,
                                      [](const CLayer& l) { return double(l.m_beginScript); }};
constexpr LayerGetter kGetScriptEnd{"layer_get_script_end", -1, nullptr,
                                    [](const CLayer& l) { return double(l.m_endScript); }};
constexpr LayerGetter kGetShader{"layer_get_shader", -1, nullptr, [](const CLayer& l) { return double(l.m_shader); }};

// ---- the target room and the forced draw depth: no count test unless given ----

LAYER_BUILTIN(F_LayerSetTargetRoom)
{
    // Without an argument the target stays as it was, and further arguments are ignored. Only the
    // room number is kept; the builtins fetch the room anew through Layer_GetTargetRoom on each
    // call.
    if (argc > 0) Layer_TargetRoom = Arg_GetInt32(args, 0);
}

LAYER_BUILTIN(F_LayerGetTargetRoom) { ScriptValue_SetReal(result, Layer_TargetRoom); }

// Puts back -1 in place of a room number. No result is written here.
LAYER_BUILTIN(F_LayerResetTargetRoom) { Layer_TargetRoom = -1; }

// Both arguments are needed even to switch the forcing off, and the depth is then stored as well.
LAYER_BUILTIN(F_LayerForceDrawDepth)
{
    if (argc != 2) {
        Error_Show("layer_force_draw_depth() - takes two parameters", false);
        return;
    }
    Layer_ForceDrawDepth = Arg_GetBool(args, 0);
    // The clamp works on the integer before the conversion: 20000 becomes 16000 and -20000 becomes
    // -16000. Whole numbers in this range are exact in a float.
    Layer_ForcedDrawDepth = float(std::clamp(Arg_GetInt32(args, 1), -16000, 16000));
}

LAYER_BUILTIN(F_LayerIsDrawDepthForced) { ScriptValue_SetReal(result, Layer_ForceDrawDepth ? 1 : 0); }

// Returns the last stored depth whether or not forcing is on; layer_is_draw_depth_forced tells
// which.
LAYER_BUILTIN(F_LayerGetForcedDepth) { ScriptValue_SetReal(result, Layer_ForcedDrawDepth); }

// ---- instances on layers ----

LAYER_BUILTIN(F_LayerAddInstance)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, "layer_add_instance")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    // A missing room also ends here, since the lookup returns null for it, and this builtin shows
    // an error where its neighbours only warn.
    if (!layer) {
        Error_Show("layer_add_instance() - could not find specified layer in current room", false);
        return;
    }
    const int32_t id = Arg_GetInt32(args, 1);
    // Only the running room has live instances to look up, so the two cases take different paths:
    // by instance pointer here, by id below.
    if (room == Run_Room) {
        CInstance* instance = Instance_FindById(id);
        if (!instance) {
            Error_Show("layer_add_instance() - could not find specified instance", false);
            return;
        }
        // The instance leaves its present layer before it is added, so it is not held by two
        // layers at once.
        Layer_DetachInstance(room, instance);
        Layer_AddInstanceToLayer(room, layer, instance);
        return;
    }
    // Another room: its instances are records until it runs, so the id is enough.
    const int32_t onLayer = Layer_GetInstanceLayerId(room, id);
    // The same rule for a room that is not running: an id already on a layer is taken off before a
    // new element is made for it. -1 means it is on none.
    if (onLayer != -1) Layer_RemoveInstanceById(room, Room_FindLayerById(room, onLayer), id);
    // The new element gets the instance id but no instance pointer here, which is why loops over
    // instance elements test m_instance before using it.
    CLayerElement* element = Layer_NewInstanceElement();
    element->m_instanceId = id;
    element->m_id = Layer_TakeElementId();
    Layer_InsertElement(room, layer, element, false);
}

LAYER_BUILTIN(F_LayerHasInstance)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, "layer_has_instance")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t value = Arg_GetInt32(args, 1);
    // One argument serves two meanings: below 100000 it is an object index, from 100000 up an
    // instance id.
    if (value < 100000) {
        for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
            if (e->m_kind != LAYER_ELEMENT_INSTANCE || !e->m_instance) continue;
            const int32_t object = e->m_instance->m_objectIndex;
            const CObjectLM* record = Object_Get(object);
            // Descendants count as well: asked for object 7, an instance of object 12 matches when
            // 7 is among the ancestors of 12. The record may be null, so it is tested before the
            // ancestor query.
            if (object == value || (record && record->HasAncestor(value))) {
                ScriptValue_SetReal(result, 1);
                return;
            }
        }
        return;
    }
    CInstance* instance = Instance_FindById(value);
    if (!instance) {
        LayerArgs_Warn("layer_has_instance() - could not find specified instance\n");
        return;
    }
    // The layer id stored in the instance counts only while the on-layer flag is set, so both are
    // tested.
    if ((instance->m_instanceFlags & INSTANCE_ON_LAYER) && instance->m_layer == layer->m_id)
        ScriptValue_SetReal(result, 1);
}

LAYER_BUILTIN(F_LayerDestroyInstances)
{
    if (!LayerArgs_Begin(result, -1, argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    // By id: a Destroy event may change the list while the elements are freed.
    std::vector<int32_t> ids;
    // Only instance elements are gathered; sprites, tiles and other kinds stay on the layer.
    for (CLayerElement* e = layer->m_head; e; e = e->m_next)
        if (e->m_kind == LAYER_ELEMENT_INSTANCE) ids.push_back(e->m_id);
    for (int32_t id : ids) {
        CLayer* on = nullptr;
        // Each id is looked up again, because an earlier Destroy event may have removed its
        // element or moved it. One that is gone, or now on another layer, is left alone.
        CLayerElement* e = Layer_GetElement(room, id, &on);
        if (e && on == layer) Layer_FreeElement(room, layer, e, true);
    }
}

// Walks from one end of the list while the instances are not yet in the asked state:
// active instance elements come first, deactivated ones last.
void SetLayerActivation(CLayer* layer, bool activate)
{
    // For a list with A and B active, then C and D deactivated, activating visits D and C and
    // stops at B; deactivating visits A and B and stops at C.
    for (CLayerElement* e = activate ? layer->m_tail : layer->m_head; e; e = activate ? e->m_prev : e->m_next) {
        // Other element kinds may lie between the instances, so they are passed over and do not
        // end the walk.
        if (e->m_kind != LAYER_ELEMENT_INSTANCE || !e->m_instance) continue;
        const bool deactivated = (e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0;
        // Ends at the first instance already in the asked state. This relies on the list order
        // described above; if that order is broken, instances beyond this point are missed.
        if (deactivated != activate) return;
        Instance_QueueActivation(e->m_instance, activate);
    }
}

LAYER_BUILTIN(F_InstanceActivateLayer)
{
    if (!LayerArgs_BeginNamed(result, 0, argc, 1, "instance_activate_layer")) return;
    // A missing layer does nothing and prints nothing, and the result stays 0 either way.
    if (CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0)) SetLayerActivation(layer, true);
}

LAYER_BUILTIN(F_InstanceDeactivateLayer)
{
    if (!LayerArgs_BeginNamed(result, 0, argc, 1, "instance_deactivate_layer")) return;
    if (CLayer* layer = LayerArgs_FindLayer(Layer_GetTargetRoom(), args, 0)) SetLayerActivation(layer, false);
}

LAYER_BUILTIN(F_LayerInstanceGetInstance)
{
    // The default is -4 here, not the -1 that the neighbouring builtins use.
    if (!LayerArgs_BeginNamed(result, -4, argc, 1, "layer_instance_get_instance")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayerElement* e = room ? Layer_GetElement(room, Arg_GetInt32(args, 0), nullptr) : nullptr;
    // Reads the id stored in the element and not the instance pointer, so it also answers for
    // elements that were made from an id alone.
    if (e && e->m_kind == LAYER_ELEMENT_INSTANCE) ScriptValue_SetReal(result, e->m_instanceId);
}

LAYER_BUILTIN(F_LayerGetAllElements)
{
    if (!LayerArgs_Begin(result, -1, argc, 1, "layer_get_all_elements() - takes one argument")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerArgs_FindLayer(room, args, 0);
    if (!layer) {
        if (room) LayerArgs_Warn("layer_get_all_elements() - can't find specified layer\n");
        return;
    }
    std::vector<double> ids;
    // The count is signed, so a negative one is raised to 0 before the cast; otherwise it would
    // become a huge reservation.
    ids.reserve(size_t(std::max(layer->m_count, 0)));
    // Stops at the end of the list or after m_count ids, whichever comes first.
    for (CLayerElement* e = layer->m_head; e && int32_t(ids.size()) < layer->m_count; e = e->m_next)
        ids.push_back(e->m_id);
    LayerArgs_ReturnReals(result, ids.data(), int32_t(ids.size()));
}

// The element named by argument 0 with the builtin's warnings; null when missing.
CLayerElement* FindElementOrWarn(CRoom* room, const ScriptValue* args, const char* name, CLayer** layer)
{
    // A missing room is reported here, whereas the builtins that name a layer stay silent about
    // it. A result that is not null therefore also proves that room is not null.
    if (!room) {
        DebugConsole->Output("%s() - room is invalid\n", name);
        return nullptr;
    }
    // layer may be null when the caller does not need the owner, as in layer_get_element_type.
    CLayerElement* e = Layer_GetElement(room, Arg_GetInt32(args, 0), layer);
    if (!e) DebugConsole->Output("%s() - can't find specified element\n", name);
    return e;
}

LAYER_BUILTIN(F_LayerGetElementLayer)
{
    if (!LayerArgs_Begin(result, -1, argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    // Starts as null so that an element found without an owning layer is recognised below.
    CLayer* layer = nullptr;
    if (!FindElementOrWarn(Layer_GetTargetRoom(), args, "layer_get_element_layer", &layer)) return;
    if (!layer) LayerArgs_Warn("layer_get_element_layer() - element is not on a valid layer\n");
    else ScriptValue_SetReal(result, layer->m_id);
}

LAYER_BUILTIN(F_LayerGetElementType)
{
    if (!LayerArgs_Begin(result, -1, argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    if (CLayerElement* e = FindElementOrWarn(Layer_GetTargetRoom(), args, "layer_get_element_type", nullptr))
        ScriptValue_SetReal(result, e->m_kind);
}

LAYER_BUILTIN(F_LayerElementMove)
{
    if (!LayerArgs_Begin(result, -1, argc, 2, "layer_element_move() - takes two parameters")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayerElement* e = FindElementOrWarn(room, args, "layer_element_move", nullptr);
    if (!e) return;
    // The target is taken by id only, not by name. The room needs no test, since an element was
    // found in it.
    CLayer* target = Room_FindLayerById(room, Arg_GetInt32(args, 1));
    if (!target) {
        LayerArgs_Warn("layer_element_move() - can't find target layer\n");
        return;
    }
    // A successful move also leaves the result at -1.
    Layer_MoveElement(room, e, target);
}

// Each row holds the script name, the function and the argument count passed to Function_Add. The
// functions test the count themselves, and layer_create also accepts 1 although its row says 2.
const LayerRegistration kLayerBuiltins[] = {
    {"layer_create", F_LayerCreate, 2},
    {"layer_destroy", F_LayerDestroy, 1},
    {"layer_exists", F_LayerExists, 1},
    {"layer_get_id", F_LayerGetId, 1},
    {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1},
    {"layer_get_all", F_LayerGetAll, 0},
    {"layer_get_name", F_LayerGetName, 1},
    {"layer_get_depth", F_LayerGet<kGetDepth>, 1},
    {"layer_depth", F_LayerDepth, 2},
    {"layer_x", F_LayerSet<kX>, 2},
    {"layer_y", F_LayerSet<kY>, 2},
    {"layer_hspeed", F_LayerSet<kHSpeed>, 2},
    {"layer_vspeed", F_LayerSet<kVSpeed>, 2},
    {"layer_get_x", F_LayerGet<kGetX>, 1},
    {"layer_get_y", F_LayerGet<kGetY>, 1},
    {"layer_get_hspeed", F_LayerGet<kGetHSpeed>, 1},
    {"layer_get_vspeed", F_LayerGet<kGetVSpeed>, 1},
    {"layer_set_visible", F_LayerSet<kSetVisible>, 2},
    {"layer_get_visible", F_LayerGet<kGetVisible>, 1},
    {"layer_script_begin", F_LayerSet<kScriptBegin>, 2},
    {"layer_script_end", F_LayerSet<kScriptEnd>, 2},
    {"layer_get_script_begin", F_LayerGet<kGetScriptBegin>, 1},
    {"layer_get_script_end", F_LayerGet<kGetScriptEnd>, 1},
    {"layer_shader", F_LayerSet<kShader>, 2},
    {"layer_get_shader", F_LayerGet<kGetShader>, 1},
    {"layer_set_target_room", F_LayerSetTargetRoom, 1},
    {"layer_get_target_room", F_LayerGetTargetRoom, 0},
    {"layer_reset_target_room", F_LayerResetTargetRoom, 0},
    {"layer_force_draw_depth", F_LayerForceDrawDepth, 2},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0},
    {"layer_get_forced_depth", F_LayerGetForcedDepth, 0},
};

// A new instance or element builtin of this file needs a row here to be callable from scripts.
const LayerRegistration kInstanceBuiltins[] = {
    {"layer_add_instance", F_LayerAddInstance, 2},
    {"layer_has_instance", F_LayerHasInstance, 2},
    {"layer_destroy_instances", F_LayerDestroyInstances, 1},
    {"instance_activate_layer", F_InstanceActivateLayer, 1},
    {"instance_deactivate_layer", F_InstanceDeactivateLayer, 1},
    {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1},
    {"layer_get_all_elements", F_LayerGetAllElements, 1},
    {"layer_get_element_layer", F_LayerGetElementLayer, 1},
    {"layer_get_element_type", F_LayerGetElementType, 1},
    {"layer_element_move", F_LayerElementMove, 2},
};

// The tileset names have no code of their own: they point at the background functions, so a change
// there changes both.
const LayerRegistration kTilesetBuiltins[] = {
    {"tileset_get_name", F_background_get_name, 1},
    {"tileset_get_texture", F_background_get_texture, 1},
    {"tileset_get_uvs", F_background_get_uvs, 1},
};

} // namespace

// This wrapper and the next stand outside the unnamed namespace, where the tables live, so that
// the registration can be called from elsewhere.
void LayerBuiltins_RegisterLayers() { LayerArgs_Register(kLayerBuiltins); }
void LayerBuiltins_RegisterInstances() { LayerArgs_Register(kInstanceBuiltins); }

// The one entry point for the whole family. It calls the registrars of the element and tilemap
// groups, whose tables are private to their own files, and registers the tileset rows directly.
void Function_RegisterLayers()
{
    LayerBuiltins_RegisterLayers();
    LayerBuiltins_RegisterInstances();
    LayerBuiltins_RegisterElements();
    LayerBuiltins_RegisterTilemapElements();
    LayerBuiltins_RegisterTilemaps();
    LayerArgs_Register(kTilesetBuiltins);
}
