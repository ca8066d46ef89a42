// The physics world of a room: the library world in metres with the room's scale, the
// frame step with its sub-steps and the copy back into instances, the 32 collision
// categories, the contacts of the frame and their collision events.
#pragma once

#include <cstdint>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;
class CInstance;
class CPhysicsDebugRender;
class CPhysicsFixture;
class CPhysicsObject;
class CPhysicsParticles;
class CRunnerContactFilter;
class CRunnerContactListener;
struct PhysicsContactRecord;

constexpr int32_t PHYSICS_CATEGORY_COUNT = 32;

struct PhysicsCategory {
    int32_t owner = -1; // object index, -1 free
    uint32_t bit = 0;
    uint32_t mask = 0;
};

// The contacts recorded during the frame's library steps, one record per fixture pair.
struct PhysicsContactStack {
    PhysicsContactStack();
    ~PhysicsContactStack();
    PhysicsContactStack(const PhysicsContactStack&) = delete;
    PhysicsContactStack& operator=(const PhysicsContactStack&) = delete;

    // The contact's manifold joins the record of its fixture pair, or starts one.
    void Push(b2Contact* contact);
    // The last record in use, or null when none is left.
    PhysicsContactRecord* Pop();
    // Records in use forget the fixture (it is about to be destroyed).
    void ClearFixture(const b2Fixture* fixture);

    PhysicsContactRecord* records = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    // Which record holds a fixture pair, for the frame's pushes: entries of older frames
    // carry an older stamp and count as empty.
    struct PairSlot {
        const b2Fixture* a;
        const b2Fixture* b;
        int32_t record;
        uint32_t stamp;
    };
    std::vector<PairSlot> pairs;
    uint32_t stamp = 1;

private:
    PairSlot* FindPair(const b2Fixture* a, const b2Fixture* b);
    void GrowPairs();
};

// A frame makes at most this many library steps, whatever the update speed, and a step
// solves its constraints at most this many times: bounds of a frame's work.
constexpr int32_t kPhysicsMaxStepsPerFrame = 1000;
constexpr int32_t kPhysicsMaxIterations = 1000;

class CPhysicsWorld {
public:
    // Gravity (0, 10); `scale` metres per pixel, `updateSpeed` library steps per second.
    CPhysicsWorld(float scale, int32_t updateSpeed);
    // The live room's world from its template's: speed, iterations, scale and current
    // gravity; nothing else.
    explicit CPhysicsWorld(const CPhysicsWorld* source);
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Unscaled; any gravity but (0, 0) wakes every sleeping dynamic body.
    void SetGravity(float x, float y);
    // One frame at `fps` frames per second; `anyPath` when an instance of the room has a
    // path. The room then skips its ordinary collision events.
    void Update(int32_t fps, bool anyPath);

    // Binds a definition to an instance (offset in pixels): the body on the first
    // binding, then more fixtures. The fixture index, or -1.
    int32_t CreateFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY);
    // The category entry of an object's bodies, linked along its collision events; -1.
    int32_t GetCollisionCategory(int32_t objectIndex);
    // Every body with a category takes its entry's bits and mask.
    void RefreshFilters();
    // The body's joints, its contacts of the frame and then the body go.
    void DestroyBody(CPhysicsObject* object);
    // Self's shapes placed at (x, y, angle), metres and radians, against the other's.
    bool TestOverlap(CInstance* self, CInstance* other, float x, float y, float angle);

    // The collision events of the frame's contacts (Files/Physics/PhysicsContact.cpp).
    void DispatchCollisions();
    // The current contact as the instance sees it: index as given to the variable (no
    // index counts as 0); points in pixels.
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t index, float* x, float* y) const;

    // The library's debug drawing with the builtin's flags (Files/Physics/PhysicsDebugRender.cpp).
    void DrawDebug(uint32_t flags);

    PhysicsContactStack m_contacts;
    PhysicsContactRecord* m_currentContact = nullptr;
    b2World* m_world = nullptr;
    CPhysicsParticles* m_particles = nullptr;
    CPhysicsDebugRender* m_debugRender = nullptr;
    CRunnerContactListener* m_contactListener = nullptr;
    CRunnerContactFilter* m_contactFilter = nullptr;
    int32_t m_updateSpeed;
    int32_t m_iterations = 10; // 0 to kPhysicsMaxIterations
    float m_scale;
    bool m_paused = false;
    PhysicsCategory m_categories[PHYSICS_CATEGORY_COUNT];
    // Set when a mask changed since the filters were last refreshed.
    bool m_filtersStale = false;

private:
    void Initialise();
    void AdvancePaths();
    void ReleaseDestroyedBodies();
    void CopyBack();
    b2Body* MakeBody(CPhysicsFixture* fixture, CInstance* instance, int type, float offsetX, float offsetY);
};
