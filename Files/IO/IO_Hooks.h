// What the window procedure and the frame loop ask of the input layer. The keyboard,
// mouse, gamepad and gesture code installs its entries here when it starts; an entry
// left null does nothing, so the loop runs before that code exists.
#pragma once

#include <cstdint>

struct IOHooks {
    // Window side, called while messages are pumped on the main thread.
    void (*onKeyDown)(int32_t key, bool repeat) = nullptr;
    void (*onKeyUp)(int32_t key) = nullptr;
    void (*onChar)(uint32_t code) = nullptr;
    void (*onMouseDown)(int32_t button, int32_t x, int32_t y) = nullptr;
    void (*onMouseUp)(int32_t button, int32_t x, int32_t y) = nullptr;
    void (*onMouseMove)(int32_t x, int32_t y) = nullptr; // client pixels
    void (*onWheelUp)() = nullptr;
    void (*onWheelDown)() = nullptr;
    void (*clearKeyboard)() = nullptr;
    void (*clearMouseDevice)(int32_t device) = nullptr;

    // Life cycle and the step.
    void (*init)() = nullptr;           // IO_Init
    void (*end)() = nullptr;            // IO_End
    void (*clear)() = nullptr;          // IO_Clear
    void (*takeEventBlock)() = nullptr; // copies the live input block into the frame's snapshot
    void (*startStep)() = nullptr;      // IO_StartStep
    void (*endStep)() = nullptr;        // the input end of step
    void (*drawVirtualKeys)() = nullptr;

    // The event passes of the step.
    void (*keyboardEvents)() = nullptr;
    void (*gamepadMouseEvents)() = nullptr;
    void (*gestureEvents)() = nullptr;
};

extern IOHooks g_IOHooks;

// Calls through a hook when it is set.
#define IO_CALL(hook, ...) \
    do { \
        if (g_IOHooks.hook) g_IOHooks.hook(__VA_ARGS__); \
    } while (0)
