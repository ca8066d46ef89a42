// A room's physics world against the same world stepped directly on the library: 1,000
// dynamic 16 x 16 boxes dropped in a grid onto a floor, their objects colliding with each
// other and with the floor. Each repetition builds both worlds and steps them frame by
// frame in turn, so that both see the same load; the room's frames (the library's steps,
// the copy back into instances and the collision events) are timed, and the library's
// frames give the ratio beside them. The ratio is reported only when both worlds did the
// same work: as many touching contacts at the end, and every body where the other world's
// is. The target: within 1.2x.
#include "bench/BenchRoom.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Passes.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {
constexpr float kScale = 0.1f;
constexpr int32_t kColumns = 25, kRows = 40;

void OnCollision(CInstance*, CInstance*) {}
const CompiledFunction kCompiled[] = {{"lum_collision", OnCollision}};

// The layout both worlds share, in pixels: the floor, then the boxes row by row.
struct Placed {
    float x, y, halfWidth, halfHeight, density;
};
std::vector<Placed> Layout()
{
    std::vector<Placed> all = {{400, 1200, 400, 10, 0}};
    for (int32_t row = 0; row < kRows; row++)
        for (int32_t column = 0; column < kColumns; column++)
            all.push_back({100 + 24.0f * float(column) + float(row % 2) * 4, 1150 - 24.0f * float(row), 8, 8, 1});
    return all;
}

// The benchmark's own data file and room, over whatever ran before in the process.
class PhysicsRoom {
public:
    PhysicsRoom()
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
        Code_SetCompiledFunctions(kCompiled, 1);
        datafile::DataFile df;
        datafile::Object box;
        box.name = "objBox";
        box.events = {datafile::Event{4, 0, 0}, datafile::Event{4, 1, 0}};
        datafile::Object floor;
        floor.name = "objFloor";
        floor.events = {datafile::Event{4, 0, 0}};
        df.objects = {box, floor};
        datafile::Room room;
        room.physics = true;
        room.pixelsToMetres = kScale;
        room.speed = 60;
        BenchRoom_Load(df, m_file, room);
    }

    // The room started afresh with every box bound through a fixture definition.
    void Fill()
    {
        Run_FreeRooms();
        Physics_FreeAll();
        Run_StartRoom(0, false);
        for (const Placed& p : Layout()) {
            CInstance* instance = Run_Room->CreateInstance(p.x, p.y, p.density > 0 ? 0 : 1);
            CPhysicsFixture* fixture = PhysicsFixture_Create();
            fixture->SetBoxShape(p.halfWidth * kScale, p.halfHeight * kScale);
            fixture->m_definition.density = p.density;
            Run_Room->m_physicsWorld->CreateFixture(fixture, instance, 0, 0);
            PhysicsFixture_Delete(fixture->m_id);
        }
    }

private:
    datafile::Written m_file;
};

std::unique_ptr<b2World> LibraryWorld()
{
    auto world = std::make_unique<b2World>(b2Vec2(0, 10));
    for (const Placed& p : Layout()) {
        b2BodyDef def;
        def.type = p.density > 0 ? b2_dynamicBody : b2_staticBody;
        def.position.Set(p.x * kScale, p.y * kScale);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(p.halfWidth * kScale, p.halfHeight * kScale);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = p.density;
        body->CreateFixture(&fixture);
    }
    return world;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

int32_t TouchingContacts(b2World& world)
{
    int32_t touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    return touching;
}

// Both worlds made their bodies in the same order, so their lists hold them alike.
bool BodiesAlike(b2World& a, b2World& b)
{
    const b2Body* x = a.GetBodyList();
    const b2Body* y = b.GetBodyList();
    for (; x && y; x = x->GetNext(), y = y->GetNext())
        if (x->GetPosition().x != y->GetPosition().x || x->GetPosition().y != y->GetPosition().y ||
            x->GetAngle() != y->GetAngle())
            return false;
    return !x && !y;
}

void BM_PhysicsRoomAgainstLibrary(benchmark::State& state)
{
    PhysicsRoom room;
    const int32_t frames = int32_t(state.range(0));
    double roomSeconds = 0, librarySeconds = 0;
    int32_t roomContacts = 0, libraryContacts = 0;
    bool alike = true;
    for (auto _ : state) {
        room.Fill();
        std::unique_ptr<b2World> library = LibraryWorld();
        double roomTime = 0;
        for (int32_t i = 0; i < frames; i++) {
            auto start = std::chrono::steady_clock::now();
            Run_Motion(false);
            auto middle = std::chrono::steady_clock::now();
            library->Step(1.0f / 60, 10, 10);
            library->ClearForces();
            auto end = std::chrono::steady_clock::now();
            roomTime += Seconds(middle - start);
            librarySeconds += Seconds(end - middle);
        }
        roomSeconds += roomTime;
        state.SetIterationTime(roomTime);
        b2World& roomWorld = *Run_Room->m_physicsWorld->m_world;
        roomContacts = TouchingContacts(roomWorld);
        libraryContacts = TouchingContacts(*library);
        alike = alike && roomContacts == libraryContacts && BodiesAlike(roomWorld, *library);
    }
    state.counters["contacts"] = roomContacts;
    state.counters["library_contacts"] = libraryContacts;
    Run_FreeRooms();
    if (!alike) {
        state.SkipWithError("the room's world did other work than the library's");
        return;
    }
    state.counters["library_ms"] = librarySeconds * 1e3 / double(state.iterations());
    state.counters["room/library"] = roomSeconds / librarySeconds;
}
} // namespace

BENCHMARK(BM_PhysicsRoomAgainstLibrary)
    ->Arg(240)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
