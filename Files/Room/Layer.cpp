// Layers and their elements: the pools, ids, the depth-ordered layer list, the element
// order rule, and instances on layers with their managed layers.
#include "Files/Room/Layer.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Room/LayerInternal.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "Files/Run/Run.h"
#include "Platform/FreeCells.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <vector>

// Keeps a room's layers in a doubly linked list by ascending depth and each layer's elements in a
// second list, with maps by id beside them for direct lookup. Records come from pools and are
// wiped on return, so removal must first clear maps, cache, bindings and links. An instance on a
// layer is recorded in its element, its flag and its m_layer, and these change together. Managed
// layers are created on demand for a depth and can vanish when their last element leaves. A target
// room of -1 selects the running room.
int32_t Layer_TargetRoom = -1;
// ANDed with a tile word where the index is checked; the default lets through all bits but 31.
uint32_t Layer_TileMask = 0x7FFFFFFF;
bool Layer_ForceDrawDepth = false;
float Layer_ForcedDrawDepth = 0;
// Owned here: Layer_MakeScriptInstance creates it and Layer_InitPools deletes it.
CInstance* Layer_ScriptInstance = nullptr;

namespace {

// A pool that allocates its refill count of records when empty and doubles the refill
// count each time. Records live for the whole run.
template <class T>
class Pool {
public:
    explicit Pool(int32_t refill) : m_refill(refill) {}

    // Reuses a free record before it allocates. A pool started at 32 adds blocks of 32, 64 and
    // 128, so after the second block it holds 96 records.
    T* Take()
    {
        if (void* record = m_free.Take()) return static_cast<T*>(record);
        m_blocks.push_back(std::make_unique<T[]>(size_t(m_refill)));
        m_free.AddPage(m_blocks.back().get(), m_refill, sizeof(T));
        m_total += m_refill;
        m_refill *= 2;
        return static_cast<T*>(m_free.Take());
    }
    // The record is overwritten with defaults, not cleaned up, so its owned memory has to be freed
    // beforehand. ReleaseElement and ReleaseLayer do that.
    void Give(T* record)
    {
        *record = T{};
        m_free.Give(record);
    }
    // The total made and the number now free; the difference is in use.
    LayerPoolStats Stats() const { return {m_total, m_free.Count()}; }

private:
    int32_t m_refill;
    int32_t m_total = 0;
    CFreeCells m_free;
    // Blocks are never removed, so record pointers stay valid. Growing this vector moves only the
    // owning pointers, not the records.
    std::vector<std::unique_ptr<T[]>> m_blocks;
};

Pool<CLayer> g_layerPool(32);
// By element kind; kind 3 and 0 are never used.
Pool<CLayerElement> g_elementPools[8] = {Pool<CLayerElement>(1),  Pool<CLayerElement>(32),   Pool<CLayerElement>(256),
                                         Pool<CLayerElement>(1),  Pool<CLayerElement>(64),   Pool<CLayerElement>(32),
                                         Pool<CLayerElement>(32), Pool<CLayerElement>(1024)};

// Only ever counts up, and Layer_ForgetLayerIds leaves it alone, so ids of removed elements do not
// come back until the counter wraps.
int32_t g_nextElementId = 0;
// Layer_Create numbers from the higher of these two counters, which keeps new layers clear of ids
// noted from data.
int32_t g_lastRuntimeLayerId = 0;
int32_t g_highestDataLayerId = 0;

// `kind` indexes the pool array unchecked and must be 0 to 7. It must not change later, since
// ReleaseElement uses it to pick the pool the record returns to.
CLayerElement* NewElement(int32_t kind)
{
    CLayerElement* element = g_elementPools[kind].Take();
    element->m_kind = kind;
    return element;
}

// An instance element that is not yet bound does not count as active, so the walk in
// LinkAndMapElement stops at it.
bool ActiveInstanceElement(const CLayerElement* e)
{
    return e->m_kind == LAYER_ELEMENT_INSTANCE && e->m_bound && e->m_instance &&
           !(e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED);
}

// A null instance counts as not deactivated.
bool Deactivated(const CInstance* instance) { return instance && (instance->m_instanceFlags & INSTANCE_DEACTIVATED); }

// ---- the layer list ----

void LinkLayerAfter(CRoom* room, CLayer* layer, CLayer* after)
{
    // A null `after` means the head of the list. The new layer's links are taken first, because
    // the old neighbours' links are overwritten below.
    layer->m_prev = after;
    layer->m_next = after ? after->m_next : room->m_layersHead;
    if (layer->m_next)
        layer->m_next->m_prev = layer;
    else
        room->m_layersTail = layer;
    if (after)
        after->m_next = layer;
    else
        room->m_layersHead = layer;
    room->m_layerCount++;
}

void UnlinkLayer(CRoom* room, CLayer* layer)
{
    if (layer->m_prev)
        layer->m_prev->m_next = layer->m_next;
    else
        room->m_layersHead = layer->m_next;
    if (layer->m_next)
        layer->m_next->m_prev = layer->m_prev;
    else
        room->m_layersTail = layer->m_prev;
    // Only the list forgets the layer; its map entry and fields remain, which lets Layer_SetDepth
    // link the same record again elsewhere.
    layer->m_next = layer->m_prev = nullptr;
    room->m_layerCount--;
}

// ---- a layer's element list ----

void LinkElementAfter(CLayer* layer, CLayerElement* element, CLayerElement* after)
{
    element->m_prev = after;
    element->m_next = after ? after->m_next : layer->m_head;
    if (element->m_next)
        element->m_next->m_prev = element;
    else
        layer->m_tail = element;
    if (after)
        after->m_next = element;
    else
        layer->m_head = element;
    element->m_layer = layer;
    layer->m_count++;
    // The comparison adds 1 for an instance element and 0 for others; UnlinkElement subtracts by
    // the same rule.
    layer->m_instanceElements += element->m_kind == LAYER_ELEMENT_INSTANCE;
}

void UnlinkElement(CLayerElement* element)
{
    CLayer* layer = element->m_layer;
    // An element that was never linked has no list to leave.
    if (!layer)
        return;
    if (element->m_prev)
        element->m_prev->m_next = element->m_next;
    else
        layer->m_head = element->m_next;
    if (element->m_next)
        element->m_next->m_prev = element->m_prev;
    else
        layer->m_tail = element->m_prev;
    // m_layer keeps pointing at the old layer until LinkElementAfter sets it again, so unlinking
    // twice in a row would lower the counts twice.
    element->m_next = element->m_prev = nullptr;
    layer->m_count--;
    layer->m_instanceElements -= element->m_kind == LAYER_ELEMENT_INSTANCE;
}

void MoveToTail(CLayerElement* element)
{
    CLayer* layer = element->m_layer;
    if (!layer || layer->m_tail == element)
        return;
    UnlinkElement(element);
    LinkElementAfter(layer, element, layer->m_tail);
}

// Frees what the element owns, then recycles it. It does not touch lists, maps or the bound
// instance; callers must have dealt with those.
void ReleaseElement(CLayerElement* element)
{
    // A name that is not owned belongs to someone else and must not be freed; the same goes for
    // cells.
    if (element->m_nameOwned)
        Memory_Free(const_cast<char*>(element->m_name));
    if (element->m_cellsOwned)
        delete[] element->m_cells;
    delete element->m_background;
    g_elementPools[element->m_kind].Give(element);
}

void ReleaseLayer(CLayer* layer)
{
    if (layer->m_nameOwned)
        Memory_Free(const_cast<char*>(layer->m_name));
    g_layerPool.Give(layer);
}

// Breaks the tie from both ends, so the instance no longer claims a layer. The element stays in
// its list and in the maps.
void UnbindElement(CLayerElement* element)
{
    if (element->m_kind == LAYER_ELEMENT_INSTANCE && element->m_instance) {
        element->m_instance->m_instanceFlags &= ~uint32_t(INSTANCE_ON_LAYER);
        element->m_instance->m_layer = -1;
        element->m_instance = nullptr;
    }
    element->m_bound = false;
}

void ForgetElement(CRoom* room, CLayerElement* element)
{
    // MapErase gets the element as well as the key, so an entry that has since been taken over by
    // another element survives.
    MapErase(room->m_elementMap, element->m_id, element);
    // Otherwise Layer_GetElement could hand out a record that is back in the pool.
    if (room->m_elementCache == element)
        room->m_elementCache = nullptr;
    if (element->m_kind == LAYER_ELEMENT_INSTANCE)
        MapErase(room->m_instanceElementMap, element->m_instanceId, element);
}

// Moves every element of `from` into `to`, keeping the order rule: active instances,
// others, deactivated instances, each part with `to`'s elements first.
void MergeLayerInto(CLayer* from, CLayer* to)
{
    // Elements are collected before any relinking, because linking rewrites the m_next pointers
    // the walk depends on. If `to` holds active A1 and tile T1, and `from` holds active A2 and
    // deactivated D2, the result is A1, A2, T1, D2.
    std::vector<CLayerElement*> parts[3];
    for (CLayer* layer : {to, from}) {
        for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
            if (e->m_kind == LAYER_ELEMENT_INSTANCE && e->m_instance && Deactivated(e->m_instance))
                parts[2].push_back(e);
            else if (e->m_kind == LAYER_ELEMENT_INSTANCE)
                parts[0].push_back(e);
            else
                parts[1].push_back(e);
        }
    }
    // Both lists are emptied outright instead of unlinking one by one; the linking below builds
    // the counts of `to` up again from zero.
    to->m_head = to->m_tail = nullptr;
    to->m_count = to->m_instanceElements = 0;
    from->m_head = from->m_tail = nullptr;
    from->m_count = from->m_instanceElements = 0;
    for (auto& part : parts) {
        for (CLayerElement* e : part) {
            LinkElementAfter(to, e, to->m_tail);
            // Only the layer id needs changing: the instance stays on a layer, and the room's maps
            // still point at the same element records.
            if (e->m_kind == LAYER_ELEMENT_INSTANCE && e->m_instance)
                e->m_instance->m_layer = to->m_id;
        }
    }
}

} // namespace

// ---- helpers shared with the rest of the room code ----

void* MapGet(const CHashMapInt& map, int32_t key)
{
    int at = map.Find(key);
    // A missing key and a stored null look the same to the caller.
    return at >= 0 ? map.At(at).value : nullptr;
}

// The last put wins: a new key takes the value through the lambda, an existing entry is
// overwritten.
void MapPut(CHashMapInt& map, int32_t key, void* value)
{
    if (CHashMapInt::Entry* at = map.FindOrInsert(key, [value] { return value; }))
        at->value = value;
}

// Removes the key only while it still leads to `value`. If element B has replaced A under one
// instance id, releasing A leaves B's entry alone.
void MapErase(CHashMapInt& map, int32_t key, const void* value)
{
    int at = map.Find(key);
    if (at >= 0 && map.At(at).value == value)
        map.EraseAt(at);
}

// Tests the address, not the text: true when the pointer lies inside the loaded game file. With no
// file loaded it is false.
bool Layer_TextInData(const char* text)
{
    auto p = reinterpret_cast<const uint8_t*>(text);
    return GameFile_Base && p >= GameFile_Base && p < GameFile_Base + GameFile_Size;
}

// `text` must not be null. The copy includes the terminator and belongs to the caller, who frees
// it with Memory_Free.
char* Layer_CopyText(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(Memory_Alloc(uint32_t(n), __FILE__, __LINE__, false));
    std::memcpy(copy, text, n);
    return copy;
}

CLayer* Layer_TakeFromPool() { return g_layerPool.Take(); }
// The layer must already be out of its room's list and map, since neither is updated here.
void Layer_ReturnToPool(CLayer* layer) { ReleaseLayer(layer); }
void Layer_ReturnElementToPool(CLayerElement* element) { ReleaseElement(element); }
CLayerElement* Layer_NewElementOfKind(int32_t kind) { return NewElement(kind); }
int32_t Layer_TakeElementId() { return g_nextElementId++; }
// Raises the floor for ids given out by Layer_Create; a lower id changes nothing.
void Layer_NoteDataLayerId(int32_t id)
{
    if (id > g_highestDataLayerId)
        g_highestDataLayerId = id;
}

void Layer_InsertByDepth(CRoom* room, CLayer* layer)
{
    // Stops at the first deeper layer, so a layer goes behind those of equal depth. Adding 100 to
    // 0, 100, 200 puts it between the old 100 and 200; with nothing deeper it becomes the tail.
    CLayer* before = room->m_layersHead;
    while (before && !(before->m_depth > layer->m_depth))
        before = before->m_next;
    LinkLayerAfter(room, layer, before ? before->m_prev : room->m_layersTail);
    MapPut(room->m_layerMap, layer->m_id, layer);
}

// Does not look at the depth, so callers must append in ascending order; Room_FindLayerAtDepth
// stops at the first deeper layer and would miss one out of place.
void Layer_AppendLayer(CRoom* room, CLayer* layer)
{
    LinkLayerAfter(room, layer, room->m_layersTail);
    MapPut(room->m_layerMap, layer->m_id, layer);
}

void Layer_MoveElementToTail(CLayerElement* element) { MoveToTail(element); }
// Changes the list only; the room's element maps are left to the caller.
void Layer_LinkElementAtTail(CLayer* layer, CLayerElement* element) { LinkElementAfter(layer, element, layer->m_tail); }
void Layer_UnbindElement(CLayerElement* element) { UnbindElement(element); }

// For an element in no list or map: the instance is let go and the record recycled, with no
// unlinking.
void Layer_DropElement(CLayerElement* element)
{
    UnbindElement(element);
    ReleaseElement(element);
}

// ---- pools and global state ----

LayerPoolStats Layer_PoolStats(int32_t kind)
{
    // Kind 0 stands for the layer pool here, as no element uses it.
    if (kind == 0)
        return g_layerPool.Stats();
    return kind > 0 && kind < 8 ? g_elementPools[kind].Stats() : LayerPoolStats{0, 0};
}

// Resets the script instance and the tile mask; the pools keep their blocks and records in use.
void Layer_InitPools()
{
    delete Layer_ScriptInstance;
    Layer_ScriptInstance = nullptr;
    Layer_TileMask = 0x7FFFFFFF;
}

// Numbering starts again at 1. A layer that kept its old id in a room's map would lose its entry
// to a new layer with that id.
void Layer_ForgetLayerIds()
{
    g_lastRuntimeLayerId = 0;
    g_highestDataLayerId = 0;
}

// Does nothing when the instance already exists, so repeated calls are harmless.
void Layer_MakeScriptInstance()
{
    if (!Layer_ScriptInstance)
        Layer_ScriptInstance = new CInstance(0, 0, 0, -1, false);
}

// ---- layers ----

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name)
{
    CLayer* layer = g_layerPool.Take();
    // If data went up to 40 and the last runtime id is 37, the new layer gets 41. Storing that
    // below makes the next one 42.
    int32_t id = (g_lastRuntimeLayerId > g_highestDataLayerId ? g_lastRuntimeLayerId : g_highestDataLayerId) + 1;
    g_lastRuntimeLayerId = id;
    layer->m_id = id;
    layer->m_depth = depth;
    if (name) {
        layer->m_name = Layer_CopyText(name);
        layer->m_nameOwned = true;
    }
    // Comes after id and depth are set, since one is the map key and the other decides the place
    // in the list.
    Layer_InsertByDepth(room, layer);
    return layer;
}

CLayer* Layer_CreateManaged(CRoom* room, int32_t depth)
{
    CLayer* layer = Layer_Create(room, depth, nullptr);
    layer->m_managed = true;
    return layer;
}

void Layer_SetName(CLayer* layer, const char* text)
{
    // The old name is freed before the copy is made, so `text` must not point into it.
    if (layer->m_nameOwned)
        Memory_Free(const_cast<char*>(layer->m_name));
    layer->m_name = text ? Layer_CopyText(text) : nullptr;
    layer->m_nameOwned = text != nullptr;
}

// Changes the depth and moves the layer to keep the list sorted. With `mergeManaged` the layer may
// be merged into another and recycled, so the caller must not use the pointer afterwards.
int32_t Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool mergeManaged)
{
    if (layer->m_depth == depth)
        return depth;
    const bool lower = depth < layer->m_depth;
    layer->m_depth = depth;
    if (lower) {
        // Going down, the walk passes layers of equal depth, so the layer lands in front of them:
        // in 10, 20, 30, changing 30 to 20 puts it before the old 20.
        CLayer* after = layer->m_prev;
        while (after && !(after->m_depth < depth))
            after = after->m_prev;
        // Relinks only if the place changes.
        if (layer->m_prev != after || (!after && room->m_layersHead != layer)) {
            UnlinkLayer(room, layer);
            LinkLayerAfter(room, layer, after);
        }
        return depth;
    }
    // Going up, the layer lands behind those of equal depth: in 10, 20, 30, changing 10 to 20 puts
    // it after the old 20.
    for (CLayer* at = layer->m_next; at; at = at->m_next) {
        if (at->m_depth > depth) {
            if (layer->m_next != at) {
                UnlinkLayer(room, layer);
                // `at->m_prev` is read after the unlinking, when it can no longer be affected by
                // this layer's removal.
                LinkLayerAfter(room, layer, at->m_prev);
            }
            return depth;
        }
        if (at->m_depth == depth && mergeManaged && at->m_managed && layer->m_managed) {
            // The elements have to move out first: releasing the layer wipes its list head, and
            // their m_layer would point at a recycled record.
            MergeLayerInto(layer, at);
            UnlinkLayer(room, layer);
            MapErase(room->m_layerMap, layer->m_id, layer);
            ReleaseLayer(layer);
            return depth;
        }
    }
    if (room->m_layersTail != layer) {
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, layer, room->m_layersTail);
    }
    return depth;
}

void Layer_Destroy(CRoom* room, int32_t layerId)
{
    CLayer* layer = Room_FindLayerById(room, layerId);
    if (!layer || layer->m_beingDestroyed)
        return;
    // Freeing elements can destroy instances, and RemoveInstanceElement destroys a managed layer
    // it finds empty. The mark stops such a nested call from releasing this layer twice.
    layer->m_beingDestroyed = true;
    // The head is read afresh each time, because each call takes that element off the list.
    while (layer->m_head)
        Layer_FreeElement(room, layer, layer->m_head, true);
    UnlinkLayer(room, layer);
    MapErase(room->m_layerMap, layer->m_id, layer);
    ReleaseLayer(layer);
}

CLayer* Room_FindLayerById(CRoom* room, int32_t id)
{
    return room ? static_cast<CLayer*>(MapGet(room->m_layerMap, id)) : nullptr;
}

// Ignores case and skips unnamed layers. Of several with the same name, the one nearest the list's
// head wins.
CLayer* Room_FindLayerByName(CRoom* room, const char* name)
{
    if (!room || !name)
        return nullptr;
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next)
        if (layer->m_name && strcasecmp(layer->m_name, name) == 0)
            return layer;
    return nullptr;
}

CLayer* Room_FindLayerAtDepth(CRoom* room, int32_t depth, bool managedOnly)
{
    // The list ascends, so the search can end at the first deeper layer. `room` must not be null
    // here, unlike in the other two finders.
    for (CLayer* layer = room->m_layersHead; layer && layer->m_depth <= depth; layer = layer->m_next)
        if (layer->m_depth == depth && (!managedOnly || layer->m_managed))
            return layer;
    return nullptr;
}

CRoom* Layer_GetTargetRoom()
{
    // A target id that no longer yields a room falls through to the running room, just as -1 does.
    if (Layer_TargetRoom != -1)
        if (CRoom* room = Room_Get(Layer_TargetRoom))
            return room;
    return Run_Room;
}

// ---- elements ----

namespace {
// All of Layer_InsertElement but the put by instance id.
void LinkAndMapElement(CRoom* room, CLayer* layer, CLayerElement* element, bool append)
{
    // Null means the head, which is where an instance element goes unless it is appended.
    CLayerElement* after = nullptr;
    if (append) {
        after = layer->m_tail;
    } else if (element->m_kind != LAYER_ELEMENT_INSTANCE) {
        // Behind the active instances, before the other elements: the newest comes first.
        for (CLayerElement* at = layer->m_head; at && ActiveInstanceElement(at); at = at->m_next)
            after = at;
    }
    LinkElementAfter(layer, element, after);
    MapPut(room->m_elementMap, element->m_id, element);
}
} // namespace

void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool append)
{
    LinkAndMapElement(room, layer, element, append);
    // m_instanceId must be set before the insert, as it is the key here; a previous entry for that
    // instance is replaced.
    if (element->m_kind == LAYER_ELEMENT_INSTANCE)
        MapPut(room->m_instanceElementMap, element->m_instanceId, element);
}

void Layer_BindElement(CRoom* room, CLayerElement* element)
{
    if (element->m_bound)
        return;
    // Marked even if the instance cannot be found below, so later calls do not search for it
    // again.
    element->m_bound = true;
    if (element->m_kind != LAYER_ELEMENT_INSTANCE)
        return;
    CInstance* instance = Instance_FindById(element->m_instanceId);
    if (!instance)
        return;
    auto* other = static_cast<CLayerElement*>(MapGet(room->m_instanceElementMap, instance->m_id));
    // An instance may have an element on only one layer. If the map leads to one elsewhere, that
    // one is removed and `element` takes over its map entry.
    if (other && other != element && other->m_layer && other->m_layer != element->m_layer) {
        ForgetElement(room, other);
        UnlinkElement(other);
        ReleaseElement(other);
        MapPut(room->m_instanceElementMap, element->m_instanceId, element);
    }
    element->m_instance = instance;
    instance->m_instanceFlags |= INSTANCE_ON_LAYER;
    instance->m_layer = element->m_layer ? element->m_layer->m_id : -1;
}

int32_t Layer_AddElementToLayer(CRoom* room, CLayer* layer, CLayerElement* element, bool bind)
{
    if (!room || !layer || !element)
        return -1;
    // The id is the map key, so it must be given before the element is inserted.
    element->m_id = g_nextElementId++;
    Layer_InsertElement(room, layer, element, false);
    if (bind)
        Layer_BindElement(room, element);
    return element->m_id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, CLayerElement* element, int32_t depth, bool bind, bool useManaged)
{
    if (!room || !element)
        return -1;
    CLayer* layer = Room_FindLayerAtDepth(room, depth, useManaged);
    if (!layer) {
        // Without `useManaged` any layer at the depth will do, but none is created, so the call
        // fails with -1. With it, only managed layers are searched and a missing one is made.
        if (!useManaged)
            return -1;
        layer = Layer_CreateManaged(room, depth);
    }
    return Layer_AddElementToLayer(room, layer, element, bind);
}

CLayerElement* Layer_GetElement(CRoom* room, int32_t elementId, CLayer** layerOut)
{
    // Remembers the last element found, so repeated calls with one id skip the map. A miss leaves
    // the remembered element in place.
    CLayerElement* element = room->m_elementCache;
    if (!element || element->m_id != elementId) {
        element = static_cast<CLayerElement*>(MapGet(room->m_elementMap, elementId));
        if (element)
            room->m_elementCache = element;
    }
    if (layerOut)
        *layerOut = element ? element->m_layer : nullptr;
    return element;
}

// Walks the list, so an id that exists only on another layer gives null. A null layer does too.
CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId)
{
    for (CLayerElement* e = layer ? layer->m_head : nullptr; e; e = e->m_next)
        if (e->m_id == elementId)
            return e;
    return nullptr;
}

CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name)
{
    if (!name)
        return nullptr;
    for (CLayerElement* e = layer ? layer->m_head : nullptr; e; e = e->m_next)
        if (e->m_name && strcasecmp(e->m_name, name) == 0)
            return e;
    return nullptr;
}

int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId)
{
    auto* element = static_cast<CLayerElement*>(MapGet(room->m_instanceElementMap, instanceId));
    return element && element->m_layer ? element->m_layer->m_id : -1;
}

void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer)
{
    if (!element || !layer || element->m_layer == layer)
        return;
    UnlinkElement(element);
    CInstance* instance = element->m_kind == LAYER_ELEMENT_INSTANCE ? element->m_instance : nullptr;
    if (instance) {
        // Has to be set before the reposition call below, which finds the layer through this id.
        instance->m_layer = layer->m_id;
        instance->m_instanceFlags |= INSTANCE_ON_LAYER;
    }
    Layer_InsertElement(room, layer, element, false);
    // The insert put the element at the head; this sends a deactivated instance's element to the
    // tail instead.
    if (instance)
        Layer_RepositionInstanceElement(room, instance);
}

void Layer_FreeElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstances)
{
    if (!element || !layer)
        return;
    ForgetElement(room, element);
    // Id and instance are saved now because unbinding and releasing clear them from the record.
    const int32_t instanceId = element->m_kind == LAYER_ELEMENT_INSTANCE ? element->m_instanceId : -1;
    CInstance* instance = element->m_instance;
    UnbindElement(element);
    UnlinkElement(element);
    ReleaseElement(element);
    // The instance is destroyed last, when no list or map leads to its element any more.
    if (destroyInstances && instanceId != LAYER_NO_DESTROY_ID && instanceId >= 0) {
        // An element that was never bound has no instance pointer, so the instance is looked up by
        // id.
        if (!instance)
            instance = Instance_FindById(instanceId);
        if (instance)
            Instance_Destroy(instance);
    }
}

void Layer_DeleteElement(CRoom* room, int32_t elementId, bool destroyEmptyManaged)
{
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, elementId, &layer);
    if (!element || !layer)
        return;
    // The same flag also decides whether the element's instance is destroyed.
    Layer_FreeElement(room, layer, element, destroyEmptyManaged);
    if (destroyEmptyManaged && layer->m_managed && layer->m_count == 0)
        Layer_Destroy(room, layer->m_id);
}

// These six return a record with its kind set but outside any list or map; Layer_AddElementToLayer
// gives it an id and a place.
CLayerElement* Layer_NewBackgroundElement() { return NewElement(LAYER_ELEMENT_BACKGROUND); }
CLayerElement* Layer_NewInstanceElement() { return NewElement(LAYER_ELEMENT_INSTANCE); }
CLayerElement* Layer_NewSpriteElement() { return NewElement(LAYER_ELEMENT_SPRITE); }
CLayerElement* Layer_NewTilemapElement() { return NewElement(LAYER_ELEMENT_TILEMAP); }
CLayerElement* Layer_NewParticleSystemElement() { return NewElement(LAYER_ELEMENT_PARTICLE_SYSTEM); }
CLayerElement* Layer_NewTileElement() { return NewElement(LAYER_ELEMENT_TILE); }

bool Tilemap_Resize(CLayerElement* element, int32_t width, int32_t height)
{
    if (!element)
        return false;
    // An equal size keeps the cell array, so pointers to it stay valid.
    if (element->m_cells && element->m_width == width && element->m_height == height)
        return true;
    // At least one cell is allocated, so m_cells is never null after success, while m_width and
    // m_height record the size asked for, even 0.
    const int32_t w = width > 1 ? width : 1, h = height > 1 ? height : 1;
    // Cell offsets and byte sizes are 32-bit wherever the cells are read, saved or drawn.
    constexpr int64_t kMaxCells = INT32_MAX / 4;
    // The limit is 536870911 cells: 23170 by 23170 passes, 23171 by 23171 does not. The product is
    // 64-bit so that it cannot overflow before the test.
    if (int64_t(w) * int64_t(h) > kMaxCells)
        return false;
    // The trailing parentheses zero the array, so cells outside the old map start at 0.
    auto* cells = new (std::nothrow) uint32_t[size_t(w) * size_t(h)]();
    if (!cells)
        return false;
    // Only the overlap survives: going from 10 by 5 to 12 by 3 keeps 10 by 3 cells. Rows are
    // copied one at a time because the stride differs.
    const int32_t keepW = std::min(w, element->m_width), keepH = std::min(h, element->m_height);
    if (element->m_cells)
        for (int32_t y = 0; y < keepH; ++y)
            std::memcpy(cells + size_t(y) * size_t(w), element->m_cells + size_t(y) * size_t(element->m_width),
                        size_t(keepW > 0 ? keepW : 0) * 4);
    if (element->m_cellsOwned)
        delete[] element->m_cells;
    element->m_cells = cells;
    element->m_cellsOwned = true;
    element->m_width = width;
    element->m_height = height;
    return true;
}

// ---- instances ----

void Layer_AddInstance(CRoom* room, CInstance* instance)
{
    if (!g_Version2 || !room || !instance || (instance->m_instanceFlags & INSTANCE_ON_LAYER))
        return;
    // The layer the instance names comes first; only if the room lacks it does the depth choose a
    // managed layer, made if needed.
    CLayer* layer = Room_FindLayerById(room, instance->m_layer);
    if (!layer) {
        const int32_t depth = Real_TruncInt32(instance->m_depth);
        layer = Room_FindLayerAtDepth(room, depth, true);
        if (!layer)
            layer = Layer_CreateManaged(room, depth);
    }
    Layer_AddInstanceToLayer(room, layer, instance);
}

void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance)
{
    if (!room || !layer || !instance || (instance->m_instanceFlags & INSTANCE_ON_LAYER))
        return;
    // The instance's element is found, or made and put by the instance's id, in one probe
    // of that map; each map still sees the same puts in the same order.
    CLayerElement* made = nullptr;
    CHashMapInt::Entry* found = room->m_instanceElementMap.FindOrInsert(instance->m_id, [&] {
        made = NewElement(LAYER_ELEMENT_INSTANCE);
        made->m_id = g_nextElementId++;
        made->m_instanceId = instance->m_id;
        return static_cast<void*>(made);
    });
    CLayerElement* element = made ? made : static_cast<CLayerElement*>(found->value);
    // An element without an instance is waiting for one and is filled here; one that already has
    // an instance is refused.
    if (!made && element->m_instance) {
        DebugConsole->Output("Attempting to add instance %d multiple times to a layer\n", instance->m_id);
        return;
    }
    element->m_instance = instance;
    instance->m_instanceFlags |= INSTANCE_ON_LAYER;
    instance->m_layer = layer->m_id;
    // The layer's depth replaces whatever depth the instance had.
    instance->m_depth = float(layer->m_depth);
    element->m_bound = true;
    // A new element still needs its place in the list and its entry by element id; the entry by
    // instance id was made in the probe above. A deactivated instance goes to the tail.
    if (made)
        LinkAndMapElement(room, layer, element, Deactivated(instance));
    else if (Deactivated(instance))
        MoveToTail(element);
}

void Layer_DetachInstance(CRoom* room, CInstance* instance)
{
    CLayer* layer = (instance->m_instanceFlags & INSTANCE_ON_LAYER) ? Room_FindLayerById(room, instance->m_layer) : nullptr;
    // An element that holds the instance goes with it from the layer it really is on,
    // whatever the instance's flag and layer id say: it must not outlive the instance.
    auto* element = static_cast<CLayerElement*>(MapGet(room->m_instanceElementMap, instance->m_id));
    if (element && element->m_instance == instance && element->m_layer)
        layer = element->m_layer;
    if (layer) {
        Layer_RemoveInstanceElement(room, layer, instance);
        return;
    }
    // Reached when no layer was found; the instance is still left in a clean off-layer state.
    instance->m_layer = -1;
    instance->m_instanceFlags &= ~uint32_t(INSTANCE_ON_LAYER);
}

namespace {
// False, with the integrity message, when the element lies on another layer.
bool RemoveInstanceElement(CRoom* room, CLayer* layer, int32_t instanceId, CInstance* instance)
{
    auto* element = static_cast<CLayerElement*>(MapGet(room->m_instanceElementMap, instanceId));
    // Nothing to remove counts as success, but the instance's own layer fields are still reset.
    if (!element) {
        if (instance) {
            instance->m_layer = -1;
            instance->m_instanceFlags &= ~uint32_t(INSTANCE_ON_LAYER);
        }
        return true;
    }
    if (element->m_layer != layer) {
        DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId,
                             layer->m_id);
        return false;
    }
    ForgetElement(room, element);
    UnlinkElement(element);
    // Null when called by id only; then no instance's flag or layer id is changed.
    if (instance) {
        instance->m_layer = -1;
        instance->m_instanceFlags &= ~uint32_t(INSTANCE_ON_LAYER);
    }
    element->m_instance = nullptr;
    ReleaseElement(element);
    // A managed layer does not outlast its last element here, so callers must not use `layer`
    // after this call.
    if (layer->m_managed && layer->m_count == 0)
        Layer_Destroy(room, layer->m_id);
    return true;
}
} // namespace

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance)
{
    if (room && layer && instance)
        RemoveInstanceElement(room, layer, instance->m_id, instance);
}

void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId)
{
    if (room && layer)
        RemoveInstanceElement(room, layer, instanceId, nullptr);
}

void Layer_RepositionInstanceElement(CRoom* room, CInstance* instance)
{
    // An instance that is not on a layer has no element to move.
    if (!g_Version2 || !(instance->m_instanceFlags & INSTANCE_ON_LAYER))
        return;
    CLayer* layer = Room_FindLayerById(room, instance->m_layer);
    auto* element = layer ? static_cast<CLayerElement*>(MapGet(room->m_instanceElementMap, instance->m_id)) : nullptr;
    if (!element || element->m_layer != layer)
        return;
    UnlinkElement(element);
    // Deactivated goes to the tail, active to the head, in keeping with the order MergeLayerInto
    // builds.
    LinkElementAfter(layer, element, Deactivated(instance) ? layer->m_tail : nullptr);
}

void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance)
{
    if (!(instance->m_instanceFlags & INSTANCE_ON_LAYER))
        return;
    CLayer* layer = Room_FindLayerById(room, instance->m_layer);
    if (!layer)
        return;
    const int32_t depth = Real_TruncInt32(instance->m_depth);
    if (depth == layer->m_depth)
        return;
    // Widened to 64 bits because the difference of two 32-bit depths can overflow.
    const int64_t apart = std::llabs(int64_t(depth) - int64_t(layer->m_depth));
    // An instance alone on a managed layer takes the layer along for a small step: from 100 to 110
    // the layer itself moves, while at 120, exactly 20 apart, the instance leaves it for another.
    if (apart < 20 && layer->m_managed && layer->m_count == 1 && layer->m_head->m_kind == LAYER_ELEMENT_INSTANCE &&
        layer->m_head->m_instance == instance) {
        // The merge may recycle `layer`; the instance then already carries the id of the layer
        // that took it in.
        Layer_SetDepth(room, layer, depth, true);
        return;
    }
    // Detaching comes first, since Layer_AddInstance ignores an instance still flagged as on a
    // layer. With the layer id at -1, that call goes by depth.
    Layer_DetachInstance(room, instance);
    instance->m_layer = -1;
    Layer_AddInstance(room, instance);
}
