// One step of motion and collision events on a real room from a writer-made file: 1,000 to
// 100,000 moving 16 x 16 instances of two objects that collide with each other, spread at
// one instance per 64 x 64 pixels, with the collision tree (1,000, 3,000, 10,000, 30,000
// and 100,000) and with the object-pair walk (1,000 and 10,000). The tree step of 10,000
// should stay well inside a 16.7 ms frame, and an instance's share of the step at 100,000
// within 1.5x its share at 1,000 ("ratio", the median of the rounds' ratios).
#include "bench/BenchRoom.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
int64_t g_events = 0;
void OnCollision(CInstance*, CInstance*) { g_events++; }
const CompiledFunction kCompiled[] = {{"lum_collision", OnCollision}};

class CollisionWorld {
public:
    CollisionWorld()
    {
        BenchRoom_Reset();
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
        Code_SetCompiledFunctions(kCompiled, 1);
        datafile::DataFile df;
        df.header.majorVersion = 1;
        datafile::Object a;
        a.name = "objA";
        a.sprite = 0;
        a.events = {datafile::Event{4, 1, 0}};
        datafile::Object b;
        b.name = "objB";
        b.sprite = 0;
        df.objects = {a, b};
        df.rooms.push_back(datafile::Room{});
        datafile::Sprite sprite;
        sprite.name = "sprBox";
        sprite.width = sprite.height = 16;
        sprite.right = sprite.bottom = 15;
        sprite.xOrigin = sprite.yOrigin = 8;
        sprite.frames = {-1};
        df.sprites = {sprite};
        df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
        df.chunkOrder.insert(df.chunkOrder.end() - 1, "SPRT");
        m_file = df.Write();
        GameFile_Base = m_file.bytes.data();
        GameFile_Size = uint32_t(m_file.bytes.size());
        g_GameHeader.formatVersion = 17;
        Object_SetFormatVersion(17);
        const datafile::ChunkPlace* objt = m_file.layout.Find("OBJT");
        const datafile::ChunkPlace* room = m_file.layout.Find("ROOM");
        Object_Load(GameFile_Base + objt->bodyOffset, uint32_t(objt->size));
        Room_Load(GameFile_Base + room->bodyOffset, uint32_t(room->size));
        const datafile::ChunkPlace* sprt = m_file.layout.Find("SPRT");
        Sprite_Load(GameFile_Base + sprt->bodyOffset, uint32_t(sprt->size));
    }

    // A fresh room of `count` instances moving in random directions at speed 2.
    void Fill(int64_t count, bool tree)
    {
        Run_FreeRooms();
        Object_SetCollisionTreeOption(tree);
        Object_BuildEventLists();
        Run_StartRoom(0, false);
        m_side = float(64 * std::sqrt(double(count)));
        Run_Room->m_width = Run_Room->m_height = int32_t(m_side);
        std::mt19937 random(77);
        std::uniform_real_distribution<float> at(0, m_side), angle(0, 360);
        for (int64_t i = 0; i < count; i++) {
            CInstance* instance = Run_Room->CreateInstance(at(random), at(random), int32_t(i % 2));
            instance->SetSpeed(2);
            instance->SetDirection(angle(random));
        }
    }

    // Instances that left the room turn back, so the density stays.
    void TurnBack()
    {
        for (CInstance* i = Run_Room->m_active.head; i; i = i->m_roomNext) {
            if ((i->m_x < 0 && i->m_hspeed < 0) || (i->m_x > m_side && i->m_hspeed > 0)) i->SetHSpeed(-i->m_hspeed);
            if ((i->m_y < 0 && i->m_vspeed < 0) || (i->m_y > m_side && i->m_vspeed > 0)) i->SetVSpeed(-i->m_vspeed);
        }
    }

private:
    datafile::Written m_file;
    float m_side = 0;
};

constexpr int32_t kRounds = 5;
constexpr int32_t kSteps = 20;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Every round fills a fresh room of each size, in an order that turns with the round, and
// times each of its steps; a size's figure in a round is its fastest step, the one least
// disturbed by a loaded machine, and over the rounds the fastest of those. The counters
// show how the step grows with the room; the ratio compares the largest room's share of an
// instance with the smallest's, round by round.
void StepSizes(benchmark::State& state, bool tree, std::vector<int64_t> sizes)
{
    CollisionWorld world;
    std::vector<double> fastest(sizes.size(), std::numeric_limits<double>::infinity());
    std::vector<double> events(sizes.size(), 0);
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int32_t round = 0; round < kRounds; round++) {
            std::vector<double> inRound(sizes.size(), std::numeric_limits<double>::infinity());
            for (size_t k = 0; k < sizes.size(); k++) {
                const size_t size = (size_t(round) + k) % sizes.size();
                world.Fill(sizes[size], tree);
                g_events = 0;
                for (int32_t step = 0; step < kSteps; step++) {
                    const auto start = std::chrono::steady_clock::now();
                    Run_Motion();
                    Collision_EventPass();
                    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
                    inRound[size] = std::min(inRound[size], spent.count());
                    world.TurnBack();
                }
                events[size] = double(g_events) / kSteps;
                fastest[size] = std::min(fastest[size], inRound[size]);
            }
            ratios.push_back(inRound.back() / double(sizes.back()) / (inRound.front() / double(sizes.front())));
        }
        state.SetIterationTime(fastest[std::min<size_t>(2, sizes.size() - 1)] * 1e-3);
    }
    for (size_t size = 0; size < sizes.size(); size++) {
        const std::string name = std::to_string(sizes[size] / 1000) + "k";
        state.counters[name + "_ms"] = fastest[size];
        state.counters[name + "_us_each"] = fastest[size] * 1e3 / double(sizes[size]);
        state.counters[name + "_events"] = events[size];
    }
    state.counters["ratio"] = Median(ratios);
    state.SetLabel(tree ? "tree" : "pairs");
    Run_FreeRooms();
}

void BM_MotionAndCollisionTree(benchmark::State& state)
{
    StepSizes(state, true, {1000, 3000, 10000, 30000, 100000});
}
void BM_MotionAndCollisionPairs(benchmark::State& state) { StepSizes(state, false, {1000, 10000}); }
} // namespace

// The time shown is the fastest step at 10,000; one iteration holds every round.
BENCHMARK(BM_MotionAndCollisionTree)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionAndCollisionPairs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
