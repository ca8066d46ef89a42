// Linear and potential-field motion planning: one step of an instance towards a goal,
// straight or turning round obstacles, and whole paths built from such steps.
#include "Files/Motion/Motion.h"

#include "Files/Object/Instance.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Path/Path.h"

#include <algorithm>
#include <cmath>

// Moves an instance towards a goal by one step, or records a whole path of such steps. Both step
// functions test a spot through Motion_IsFree before taking it; the linear one tries the straight
// line alone, while the potential one fans out from the goal direction through
// Motion_TryDirection. The path functions run the steps on the real instance, add where it stands
// to the path, and let SavedPlace put it back on return. The turning limits are shared by all
// potential steps and come from Motion_PotentialSettings.
MotionPotentialSettings g_MotionSettings;

namespace {
constexpr double kPi = 3.14159265358979323846;

float DistanceTo(const CInstance* instance, float x, float y)
{
    return float(std::hypot(double(x) - instance->m_x, double(y) - instance->m_y));
}

void MoveTo(CInstance* instance, float x, float y)
{
    // The direction must be worked out before SetPosition, while the old place is still in m_x and
    // m_y.
    instance->SetDirection(Motion_PointDirection(instance->m_x, instance->m_y, x, y));
    instance->SetPosition(x, y);
}

// A direction in [0, 360).
float Normalise(float degrees)
{
    // fmod keeps the sign of its input, so -30 stays -30 and needs 360 added to become 330; 750
    // becomes 30.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Where the instance stood, put back when a planner is done with it.
struct SavedPlace {
    explicit SavedPlace(CInstance* i) : instance(i), x(i->m_x), y(i->m_y), direction(i->m_direction) {}
    // Restoring in the destructor covers every return of a planner, the failing ones included.
    ~SavedPlace()
    {
        instance->SetPosition(x, y);
        instance->SetDirection(direction);
    }
    CInstance* instance;
    float x, y, direction;
};
} // namespace

void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot)
{
    // The floor of 1 on each number matters most for rotationStep: Motion_PotentialStep advances
    // its loop by it, and a zero would keep that loop at the same angle.
    g_MotionSettings.maxRotation = std::max(maxRotation, 1.0f);
    g_MotionSettings.rotationStep = std::max(rotationStep, 1.0f);
    g_MotionSettings.lookAhead = std::max(lookAhead, 1.0f);
    g_MotionSettings.rotateOnSpot = rotateOnSpot;
}

float Motion_PointDirection(float x1, float y1, float x2, float y2)
{
    // Directions run anticlockwise with y growing downwards, hence the flipped sign of atan2. From
    // (0,0), (1,-1) gives -45 and so 45, while (1,1) gives 45 and so 315. Two equal points give 0.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    if (dx == 0) return dy > 0 ? 270.0f : dy < 0 ? 90.0f : 0.0f;
    const double a = std::atan2(dy, dx) * 180.0 / kPi;
    return float(a <= 0 ? -a : 360.0 - a);
}

bool Motion_IsFree(CInstance* instance, float x, float y, int32_t object, bool checkAll)
{
    // checkAll chooses between the two general tests and has no effect when a particular object is
    // given.
    if (object == -3)
        return checkAll ? Instance_PlaceEmpty(instance, x, y, -3) : Instance_PlaceFree(instance, x, y);
    return !Instance_PlaceMeeting(instance, x, y, object);
}

// True means the goal lay within this step, even if the spot was taken and the instance stayed
// put. A blocked step leaves both position and direction as they were.
bool Motion_LinearStep(CInstance* instance, float goalX, float goalY, float step, int32_t object, bool checkAll)
{
    if (instance->m_x == goalX && instance->m_y == goalY) return true;
    const float d = DistanceTo(instance, goalX, goalY);
    const bool reached = step >= d;
    float x = goalX, y = goalY;
    if (!reached) {
        // With step 4 from (0,0) to (6,8), d is 10 and the new place is (2.4, 3.2).
        x = instance->m_x + (goalX - instance->m_x) * step / d;
        y = instance->m_y + (goalY - instance->m_y) * step / d;
    }
    if (Motion_IsFree(instance, x, y, object, checkAll)) MoveTo(instance, x, y);
    return reached;
}

bool Motion_TryDirection(float direction, CInstance* instance, float step, int32_t object, bool checkAll)
{
    if (!std::isfinite(direction)) return false;
    // A remainder, not repeated additions: a huge direction must not take forever.
    const float d = Normalise(direction);
    // The shorter way round is what counts: 350 against 10 differs by 340, which becomes a turn of
    // 20.
    float turn = std::fabs(Normalise(instance->m_direction) - d);
    if (turn > 180) turn = 360 - turn;
    if (turn > g_MotionSettings.maxRotation) return false;
    const double r = double(d) * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // The spot lookAhead steps away is tested as well as the landing spot, so the instance turns
    // off before it touches an obstacle. Points between the two are not tested.
    const double ahead = double(g_MotionSettings.lookAhead) * step;
    if (!Motion_IsFree(instance, float(instance->m_x + c * ahead), float(instance->m_y - s * ahead), object, checkAll))
        return false;
    const float x = float(instance->m_x + c * step), y = float(instance->m_y - s * step);
    if (!Motion_IsFree(instance, x, y, object, checkAll)) return false;
    instance->SetDirection(d);
    instance->SetPosition(x, y);
    return true;
}

bool Motion_PotentialStep(CInstance* instance, float goalX, float goalY, float step, int32_t object, bool checkAll)
{
    if (instance->m_x == goalX && instance->m_y == goalY) return true;
    if (step >= DistanceTo(instance, goalX, goalY)) {
        if (Motion_IsFree(instance, goalX, goalY, object, checkAll)) MoveTo(instance, goalX, goalY);
        return true;
    }
    const float goal = Motion_PointDirection(instance->m_x, instance->m_y, goalX, goalY);
    // Tries the goal direction, then widens to both sides, the smaller angle first. With a
    // rotationStep of 30 the offsets are 0, 30, 60, 90, 120 and 150. False after a successful try
    // means moved but not yet there.
    for (float s = 0; s < 180; s += g_MotionSettings.rotationStep) {
        if (Motion_TryDirection(goal - s, instance, step, object, checkAll)) return false;
        if (Motion_TryDirection(goal + s, instance, step, object, checkAll)) return false;
    }
    // No direction was open. Turning on the spot brings other directions within maxRotation for
    // the next call.
    if (g_MotionSettings.rotateOnSpot) instance->SetDirection(instance->m_direction + g_MotionSettings.maxRotation);
    return false;
}

bool Motion_LinearPath(CInstance* instance, CPath* path, float goalX, float goalY, float step, int32_t object,
                       bool checkAll)
{
    // Written as !(step > 0) so that a NaN step is refused too.
    if (!path || !(step > 0)) return false;
    SavedPlace saved(instance);
    path->SetStraightOpen({});
    for (int32_t steps = 0; steps < kMotionMaxPathSteps; steps++) {
        const float x = instance->m_x, y = instance->m_y;
        path->AddPoint(x, y, 100);
        if (Motion_LinearStep(instance, goalX, goalY, step, object, checkAll)) {
            path->AddPoint(goalX, goalY, 100);
            return true;
        }
        // A linear step that did not move was blocked, and repeating it from the same place would
        // give the same answer.
        if (instance->m_x == x && instance->m_y == y) return false;
    }
    return false;
}

bool Motion_PotentialPath(CInstance* instance, CPath* path, float goalX, float goalY, float step, float factor,
                          int32_t object, bool checkAll)
{
    if (!path || factor < 1 || !(step > 0)) return false;
    const float straight = DistanceTo(instance, goalX, goalY);
    SavedPlace saved(instance);
    path->SetStraightOpen({});
    path->AddPoint(instance->m_x, instance->m_y, 100);
    float previous = path->GetLength();
    int32_t idle = 0;
    for (int32_t steps = 0; !Motion_PotentialStep(instance, goalX, goalY, step, object, checkAll); steps++) {
        if (steps == kMotionMaxPathSteps) return false;
        path->AddPoint(instance->m_x, instance->m_y, 100);
        const float length = path->GetLength();
        // The limit on detours: with a goal 100 away and a factor of 3, the search gives up once
        // the path is longer than 300.
        if (length > straight * factor) return false;
        // Steps that add no length, such as turns on the spot, are allowed for a while; the 101st
        // in a row ends the search.
        idle = length == previous ? idle + 1 : 0;
        if (idle > 100) return false;
        previous = length;
    }
    path->AddPoint(goalX, goalY, 100);
    return true;
}
