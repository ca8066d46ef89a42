// Layers of a running version-2 room from a writer-made file: 2,000 instances on 20
// layers. The step's layer update, a draw-event walk over the layers' instance elements
// and a 200-instance depth flush, each per instance; the walk beside a walk of the active
// list in turns within one run (SameRun.h): the layer walk should stay within twice the
// list walk.
#include "bench/BenchRoom.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "bench/SameRun.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int32_t kLayers = 20;
constexpr int32_t kInstances = 2000;
constexpr int32_t kMoved = 200;

class LayerWorld {
public:
    LayerWorld()
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
        datafile::DataFile df;
        df.header.majorVersion = 2;
        datafile::Object o;
        o.name = "obj";
        df.objects.push_back(o);
        datafile::Room room;
        for (int32_t l = 0; l < kLayers; l++) {
            datafile::RoomLayer layer;
            layer.name = "Layer" + std::to_string(l);
            layer.id = l + 1;
            layer.type = 2;
            layer.depth = l * 100;
            room.layers.push_back(layer);
        }
        for (int32_t i = 0; i < kInstances; i++) {
            datafile::RoomInstance instance;
            instance.x = i % 640;
            instance.id = 100001 + i;
            room.instances.push_back(instance);
            room.layers[size_t(i % kLayers)].instances.push_back(instance.id);
        }
        df.rooms.push_back(room);
        df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
        m_file = df.Write();
    }

    // Reads the file's objects and room over whatever ran before, and starts the room
    // afresh.
    void Enter()
    {
        BenchRoom_Reset();
        GameFile_Base = m_file.bytes.data();
        GameFile_Size = uint32_t(m_file.bytes.size());
        g_GameHeader.formatVersion = 17;
        g_Version2 = true;
        Instance_SetVersion2(true);
        Object_SetFormatVersion(17);
        const datafile::ChunkPlace* objt = m_file.layout.Find("OBJT");
        const datafile::ChunkPlace* room = m_file.layout.Find("ROOM");
        Object_Load(GameFile_Base + objt->bodyOffset, uint32_t(objt->size));
        Object_BuildEventLists();
        Room_Load(GameFile_Base + room->bodyOffset, uint32_t(room->size));
        Run_StartRoom(0, false);
    }
    void Leave()
    {
        Run_FreeRooms();
        Room_FreeAll();
        Instance_SetVersion2(false);
        g_Version2 = false;
    }

private:
    datafile::Written m_file;
};

LayerWorld& World()
{
    static LayerWorld world;
    return world;
}

void BM_LayersUpdate(benchmark::State& state)
{
    World().Enter();
    for (auto _ : state)
        Run_Room->UpdateLayers();
    state.SetItemsProcessed(state.iterations() * kInstances);
    World().Leave();
}

// What the draw pass visits (layers from the deepest, each layer's active instances)
// against a walk of the active list, in turns within one run (SameRun.h).
void BM_LayersDrawWalkAgainstActiveList(benchmark::State& state)
{
    constexpr int kRounds = 21, kWalks = 200;
    World().Enter();
    const auto layerWalk = [] {
        float sum = 0;
        for (CLayer* layer = Run_Room->m_layersTail; layer; layer = layer->m_prev)
            for (CLayerElement* e = layer->m_head; e && e->m_kind == LAYER_ELEMENT_INSTANCE; e = e->m_next) {
                CInstance* instance = e->m_instance;
                if (!instance || (instance->m_instanceFlags & INSTANCE_DEACTIVATED)) break;
                sum += instance->m_x;
            }
        benchmark::DoNotOptimize(sum);
    };
    const auto listWalk = [] {
        float sum = 0;
        for (CInstance* at = Run_Room->m_active.tail; at; at = at->m_roomPrev) sum += at->m_x;
        benchmark::DoNotOptimize(sum);
    };
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                for (int n = 0; n < kWalks; n++) layerWalk();
            },
            [&] {
                for (int n = 0; n < kWalks; n++) listWalk();
            });
        state.SetIterationTime(fastest.first * 1e-9 / kWalks);
    }
    SameRun_Count(state, fastest, "layers_ns_per_instance", "list_ns_per_instance", 1.0 / kWalks / kInstances);
    World().Leave();
}

// 200 instances of one layer change depth together: away to a managed layer and back.
void BM_LayersDepthFlush(benchmark::State& state)
{
    World().Enter();
    std::vector<CInstance*> moved;
    for (CInstance* at = Run_Room->m_active.head; at && int32_t(moved.size()) < kMoved; at = at->m_roomNext)
        moved.push_back(at);
    float depth = 1234;
    for (auto _ : state) {
        for (CInstance* instance : moved) {
            instance->m_depth = depth;
            Instance_QueueDepthChange(instance);
        }
        Instance_FlushDepthChanges();
        depth = depth == 1234 ? 4321 : 1234;
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
    World().Leave();
}
} // namespace

BENCHMARK(BM_LayersUpdate);
BENCHMARK(BM_LayersDrawWalkAgainstActiveList)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LayersDepthFlush);
