// Particle systems on room layers (version-2 games): the element each system keeps in the
// current room, moves between layers, the depth-change list, and the systems leaving one
// room and coming back on the next room's layers by the name of the layer they left.
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"

#include "Files/Code/Conversion.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"

#include <vector>

namespace {

// A system's element id is valid only for Run_Room, so it is looked up through ElementOf before
// use. A move takes the old element out with Particle_LeaveLayer, then adds one by PlaceOnLayer or
// PlaceAtDepth, which keeps a system to one element at a time. Depth changes and queued
// destructions collect in these two lists until their flush calls. Between rooms a system holds no
// element, only the name that Particle_RoomStart uses up.
std::vector<int32_t> g_depthChanged;
std::vector<int32_t> g_pendingDestroy;

// The system's element in the current room, when it is really that system's.
CLayerElement* ElementOf(int32_t index, const CParticleSystem& s, CLayer** layer)
{
    *layer = nullptr;
    if (s.element == -1 || !Run_Room) return nullptr;
    CLayerElement* e = Layer_GetElement(Run_Room, s.element, layer);
    // An id kept from an earlier room could match some other element here. Checking kind and owner
    // keeps a system from moving or deleting what is not its own.
    if (!e || e->m_kind != LAYER_ELEMENT_PARTICLE_SYSTEM || e->m_system != index) {
        *layer = nullptr;
        return nullptr;
    }
    return e;
}

CLayerElement* NewElement(int32_t index)
{
    CLayerElement* e = Layer_NewParticleSystemElement();
    e->m_system = index;
    return e;
}

// A new element on the current room's managed layer at the depth.
void PlaceAtDepth(int32_t index, CParticleSystem& s, float depth)
{
    // Only the layer's depth is made whole; s.depth keeps its fraction.
    s.element = Layer_AddElementAtDepth(Run_Room, NewElement(index), Real_TruncInt32(depth), true, true);
}

// False, with the element back in its pool, when the layer refuses it.
bool PlaceOnLayer(int32_t index, CParticleSystem& s, CLayer* layer)
{
    CLayerElement* e = NewElement(index);
    const int32_t id = Layer_AddElementToLayer(Run_Room, layer, e, true);
    if (id == -1) {
        // s.element is untouched on refusal, so the caller can still fall back to PlaceAtDepth.
        Layer_FreeElement(Run_Room, layer, e, false);
        return false;
    }
    s.element = id;
    return true;
}

} // namespace

void Particle_LeaveLayer(int32_t index, CParticleSystem& s)
{
    CLayer* layer = nullptr;
    if (CLayerElement* e = ElementOf(index, s, &layer)) Layer_DeleteElement(Run_Room, e->m_id, true);
    // Cleared even when no element was found, which also drops a stale id.
    s.element = -1;
}

int32_t Particle_CreateSystem(int32_t layerId, bool persistent)
{
    CLayer* layer = nullptr;
    bool onLayer = false;
    if (g_Version2 && layerId != -1) {
        CRoom* target = Layer_GetTargetRoom();
        layer = target ? Room_FindLayerById(target, layerId) : nullptr;
        // Tested before a slot is taken, so a bad layer id leaves no system behind.
        if (!layer) return -1;
        // When the target is another room, the layer only has to exist there; the system itself
        // goes to depth 0 of the current room.
        onLayer = target == Run_Room;
    }
    const int32_t index = Particle_TakeSystemSlot();
    CParticleSystem& s = *Particle_GetSystem(index);
    s.destroyAtRoomEnd = !persistent;
    // The element stays -1 here; in version-2 games Particle_RoomStart places the system later.
    if (!g_Version2 || !Run_Room) return index;
    if (onLayer) {
        if (!PlaceOnLayer(index, s, layer)) {
            // Empties the slot just taken, so a refused system does not linger in the table.
            g_ParticleSystems[size_t(index)].reset();
            return -1;
        }
    } else {
        PlaceAtDepth(index, s, 0);
    }
    if (layer) {
        CLayer* holder = nullptr;
        // The depth is read from the layer that really holds the system, which is not the one
        // asked for when the target is another room.
        ElementOf(index, s, &holder);
        s.depth = holder ? float(holder->m_depth) : 0.0f;
    }
    return index;
}

void Particle_SetDepth(int32_t system, float depth)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s) return;
    s->depth = depth;
    // The flag keeps an index in the list once: setting 5 and then 3 before the flush gives one
    // move, to 3.
    if (!s->depthChanged) {
        s->depthChanged = true;
        g_depthChanged.push_back(system);
    }
}

void Particle_SetLayer(int32_t system, int32_t layerId)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s || !g_Version2) return;
    Particle_LeaveLayer(system, *s);
    if (!Run_Room) return;
    // An id is looked up only while the target room is the current one. Otherwise, or if the layer
    // refuses, the system goes back to its own depth.
    CLayer* layer = Layer_GetTargetRoom() == Run_Room ? Room_FindLayerById(Run_Room, layerId) : nullptr;
    if (layer && PlaceOnLayer(system, *s, layer)) s->depth = float(layer->m_depth);
    else PlaceAtDepth(system, *s, s->depth);
}

int32_t Particle_GetLayer(int32_t system)
{
    const CParticleSystem* s = Particle_GetSystem(system);
    CLayer* layer = nullptr;
    if (s) ElementOf(system, *s, &layer);
    return layer ? layer->m_id : -1;
}

void Particle_RelayerSystem(int32_t system)
{
    CParticleSystem* s = Particle_GetSystem(system);
    if (!s || !g_Version2) return;
    Particle_LeaveLayer(system, *s);
    if (Run_Room) PlaceAtDepth(system, *s, s->depth);
}

void Particle_FlushDepthChanges()
{
    // Relayering never sets a depth, so the list cannot grow while it is walked.
    for (int32_t index : g_depthChanged) {
        // An index may have lost its system since it was listed; both this and the relayering pass
        // over it.
        if (CParticleSystem* s = Particle_GetSystem(index)) s->depthChanged = false;
        Particle_RelayerSystem(index);
    }
    g_depthChanged.clear();
}

void Particle_ForgetDepthChange(int32_t index)
{
    CParticleSystem* s = Particle_GetSystem(index);
    if (!s || !s->depthChanged) return;
    // Slots are reused, so an index left here would later move a different system. This has to run
    // while the system still exists, since an empty slot returns early above.
    std::erase(g_depthChanged, index);
    s->depthChanged = false;
}

void Particle_QueueDestroy(int32_t system) { g_pendingDestroy.push_back(system); }

void Particle_FlushDestroyed()
{
    std::vector<int32_t> systems;
    // The swap lets destruction queue further systems without disturbing this walk; they wait for
    // the next flush.
    systems.swap(g_pendingDestroy);
    for (int32_t index : systems) Particle_DestroySystem(index);
}

void Particle_RoomEnd()
{
    if (!g_Version2) return;
    for (size_t i = 0; i < g_ParticleSystems.size(); i++) {
        CParticleSystem* s = g_ParticleSystems[i].get();
        CLayer* layer = nullptr;
        // A system with no element in this room is passed over whole, its destroyAtRoomEnd flag
        // included.
        if (!s || !ElementOf(int32_t(i), *s, &layer)) continue;
        const bool named = layer && layer->m_name && !layer->m_managed;
        // Copied before the element leaves, so the name does not depend on the layer afterwards.
        // Managed and unnamed layers give an empty name, which means placing by depth in the next
        // room.
        const std::string name = named ? layer->m_name : "";
        Particle_LeaveLayer(int32_t(i), *s);
        if (s->destroyAtRoomEnd) Particle_DestroySystem(int32_t(i));
        else s->rememberedLayer = name;
    }
}

void Particle_RoomStart()
{
    if (!g_Version2) return;
    for (size_t i = 0; i < g_ParticleSystems.size(); i++) {
        CParticleSystem* s = g_ParticleSystems[i].get();
        if (!s) continue;
        CLayer* layer = nullptr;
        // An element of a room freed without its end is no element.
        if (!ElementOf(int32_t(i), *s, &layer)) s->element = -1;
        // A system already placed in this room, such as one created before its start, stays where
        // it is.
        if (s->element == -1 && Run_Room) {
            CLayer* named = nullptr;
            if (!s->rememberedLayer.empty()) {
                named = Room_FindLayerByName(Run_Room, s->rememberedLayer.c_str());
                // A room without a layer of that name gets one at the system's depth.
                if (!named) named = Layer_Create(Run_Room, Real_TruncInt32(s->depth), s->rememberedLayer.c_str());
            }
            if (!named || !PlaceOnLayer(int32_t(i), *s, named)) PlaceAtDepth(int32_t(i), *s, s->depth);
        }
        // The name serves one room start only, even if no room was there to use it.
        s->rememberedLayer.clear();
    }
}
