// What input and the platform family ask of subsystems that are not built yet:
// gestures, views and the GUI view, collision and the renderer. Each owner fills its
// entries; a null entry answers as its line says.
#pragma once

#include <cstdint>

class CInstance;

// A rectangle in window pixels.
struct IORect {
    float left, top, right, bottom;
};

// What the renderer recorded of the graphics adapter at start-up.
struct IOAdapterInfo {
    const char* description = ""; // UTF-8
    double vendorId = 0, deviceId = 0, subsystemId = 0, revision = 0;
    double dedicatedVideoMemory = 0, dedicatedSystemMemory = 0, sharedSystemMemory = 0;
    void* device = nullptr;
    void* context = nullptr;
};

struct IOHooks {
    // Gesture_Step, which opens the mouse pass.
    void (*gestureStep)() = nullptr;

    // Draws white quads at depth 0.5 in the debug overlay's window-space set-up (null:
    // nothing drawn).
    void (*drawVirtualKeys)(const IORect* rects, int32_t count) = nullptr;
    // The adapter and device objects (null: an empty description, null devices).
    void (*adapterInfo)(IOAdapterInfo* info) = nullptr;
};

extern IOHooks g_IOHooks;
