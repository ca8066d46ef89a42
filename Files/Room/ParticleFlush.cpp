// Particle systems whose destruction waits for the end of the pass.
#include "Files/Room/Room.h"

#include <vector>

namespace {
std::vector<int32_t> g_pendingSystems;
} // namespace

void Particle_QueueDestroy(int32_t index) { g_pendingSystems.push_back(index); }

void Particle_FlushDestroyed()
{
    // A destroyed system's own clean-up may queue another; those wait for the next flush.
    std::vector<int32_t> systems;
    systems.swap(g_pendingSystems);
    for (int32_t index : systems) {
        if (g_RoomHooks.destroyParticleSystem)
            g_RoomHooks.destroyParticleSystem(index);
    }
}
