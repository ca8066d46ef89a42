// The generational collector of script objects: the write barrier, the context stack,
// the per-frame collection and its thread. Everything here does nothing while the data
// file leaves the collector off.
#pragma once

#include <cstdint>

class ZBObjectBase;
class CHashMapPtr;
struct ScriptValue;

constexpr int32_t GC_GENERATION_COUNT = 4;

// A growable array of objects (capacity doubling from 1, memory manager).
struct GCObjectArray {
    ZBObjectBase** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

struct GCGeneration {
    CHashMapPtr* remembered = nullptr; // roots when this generation is collected
    GCObjectArray roots;
    int32_t number = 0;
    int32_t indexLow = INT32_MAX; // generation 0 keeps its range in g_GCGen0IndexLow/High
    int32_t indexHigh = -1;
    int32_t referenceFrame = -1;
    int32_t referenceLive = 0;
    int32_t live = 0;
    int32_t freed = 0;
    float referenceFreeRatio = 4096.0f;
    int32_t referenceAge = 0;
    int32_t age = 0;
    int32_t escalation = 0;
    uint64_t duration = 0; // microseconds
};

// The collector's context stack: the objects values are being copied into, so that the
// write barrier records what they now hold. Push stores nothing while the collector is
// off; pop and top work on whatever was pushed.
void ContextStack_Push(ZBObjectBase* object);
// The count left.
int32_t ContextStack_Pop();
// The object on top of the collector's context stack, or null.
ZBObjectBase* ContextStack_Top();

// Tells the collector that `stored` is now referenced from `owner`.
void GC_WriteBarrier(ZBObjectBase* owner, ZBObjectBase* stored);
void GC_AddToObjectSet(GCGeneration* generation, ZBObjectBase* object);
// For objects freed outside the collector: out of every remembered set.
void GC_ForgetObject(ZBObjectBase* object);

// Start of the collector once the data file turned it on: the global object becomes a
// generation-3 root and "GC Thread" starts.
void GC_Init(ZBObjectBase* globalObject);
void GC_StartThread();
// Once per frame.
void GC_Tick();
void GC_CollectGeneration(int32_t generation, int32_t frame, bool fullRoots);
// Game end: with null, releases everything unreachable; with an object, whether it is.
bool GC_FinalCollect(ZBObjectBase* object);
// Takes over the thread's last batch and stops the thread; nothing when none runs.
// Collections after it run on the main thread alone.
void GC_StopThread();
// Shutdown: stops the thread and releases every object left.
void GC_Shutdown();
void GC_ResetGenerations();
// The thread's pending batch finished and its results taken over.
void GC_FinishThreadWork();

// debug_event "MultithreadGCOn" / "MultithreadGCOff".
void GC_SetMultithreaded(bool on);

void GC_MarkValue(const ScriptValue* value, uint32_t* bitmap, uint32_t bitCount);
void GC_GatherValueObject(const ScriptValue* value, GCObjectArray* roots);

// Read by tests and the debug overlay.
const GCGeneration* GC_GetGeneration(int32_t generation);
int32_t GC_CurrentGeneration();
int32_t GC_Frame();
// Batches handed to the thread, and batches it has released.
int32_t GC_Requested();
int32_t GC_Completed();

// The roots held for the room's layer scripts and for the cameras; their subsystems set them.
extern ZBObjectBase* g_GCLayerScriptObject;
extern ZBObjectBase* g_GCCameraObject;

// Calls an object's "dispose" method with no arguments, the object as self.
void GC_CallDispose(ZBObjectBase* object, const ScriptValue* method);
