// The physics library's assertion path, the rate the world steps at, and the tables that
// live as long as the program.
#include "Files/Physics/Physics.h"

#include "Files/Debug/Error.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsJoint.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"

#include <cstdio>

namespace {
// The text the handler appends to every expression; empty once installed.
const char* g_assertSuffix = "";

void IgnoreAssertion(const wchar_t*) {}

void ReportAssertion(const wchar_t* expression)
{
    char message[1024];
    snprintf(message, sizeof message, "%ls %s", expression, g_assertSuffix);
    Error_ReportWithCallStack(message, false);
}

void (*g_assertHandler)(const wchar_t* expression) = IgnoreAssertion;
} // namespace

void Physics_SetAssertHandler()
{
    g_assertSuffix = "";
    g_assertHandler = ReportAssertion;
}

void Physics_ResetAssertHandler() { g_assertHandler = IgnoreAssertion; }

bool Physics_Check(bool condition, const wchar_t* expression)
{
    if (!condition) g_assertHandler(expression);
    return condition;
}

CPhysicsWorld* Physics_CurrentWorld() { return Run_Room ? Run_Room->m_physicsWorld : nullptr; }

int32_t Physics_FrameRate()
{
    if (g_Version2) return int32_t(g_FrameTimer.GetFPS());
    return Run_Room ? Run_Room->m_speed : 0;
}

void Physics_FreeAll()
{
    PhysicsFixture_FreeAll();
    PhysicsJoint_FreeAll();
}
