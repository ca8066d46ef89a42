// What input asks of the gestures, which are not built yet. A null entry answers as its
// line says.
#pragma once

struct IOHooks {
    // Gesture_Step, which opens the mouse pass (null: no gestures).
    void (*gestureStep)() = nullptr;
};

extern IOHooks g_IOHooks;
