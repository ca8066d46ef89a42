// The keyboard and mouse state shared by the input module's files: both sides, the
// input event blocks and the entries of the recording and virtual-key files.
#pragma once

#include "Files/IO/IO.h"

// The keyboard half that both sides keep.
struct IOKeyboard {
    int32_t lastChar;
    uint32_t string[IO_KEYBOARD_STRING_MAX + 1]; // character codes, zero-terminated
    int32_t lastKey;
    int32_t currentKey;
    uint8_t down[256];
    uint8_t released[256];
    uint8_t pressed[256];
};

// What builtins, variables and event passes read; stable for the whole step.
struct IOStepState {
    IOKeyboard keys;
    int32_t mouseLastButton[IO_MOUSE_DEVICES];
    int32_t mouseButton[IO_MOUSE_DEVICES];
    uint8_t mouseDown[IO_MOUSE_DEVICES * 3]; // device * 3 + button - 1
    uint8_t mouseReleased[IO_MOUSE_DEVICES * 3];
    uint8_t mousePressed[IO_MOUSE_DEVICES * 3];
    uint8_t wheelUp[IO_MOUSE_DEVICES];
    uint8_t wheelDown[IO_MOUSE_DEVICES];
    int32_t cursorScreen[2];
    int32_t lastMouse[2]; // device 0 in client pixels
    int32_t mouseX[IO_MOUSE_DEVICES];
    int32_t mouseY[IO_MOUSE_DEVICES];
};

// A finger on one of mouse devices 1-9 as the window procedure saw it.
struct IOTouch {
    uint8_t down, pressed, released;
    int32_t x, y;
};

// What the window procedure writes between steps: the mouse is device 0, and the
// further fingers of a touch screen devices 1-9 (touches[0] is not used).
struct IOWindowState {
    IOKeyboard keys;
    int32_t previousKey;
    int32_t lastButton;
    int32_t currentButton;
    uint8_t mouseDown[3];
    uint8_t mouseReleased[3];
    uint8_t mousePressed[3];
    uint8_t wheelUp;
    uint8_t wheelDown;
    int32_t mouseX, mouseY;
    IOTouch touches[IO_MOUSE_DEVICES];
};

// One record of the input event block; a negative state is an active point.
struct InputEventRecord {
    int32_t state, x, y, unused, zero;
};
constexpr int32_t IO_EVENT_RECORDS = 128;
// Record 0's state while the left button is held.
constexpr int32_t IO_EVENT_MOUSE_HELD = int32_t(0x80000003u);

extern IOStepState g_IOStep;
extern IOWindowState g_IOWindow;
extern int32_t g_IOStringLength; // characters of the window-side string, shared by both sides
extern InputEventRecord g_IOLiveEvents[IO_EVENT_RECORDS];
extern InputEventRecord g_IOEventSnapshot[IO_EVENT_RECORDS];

// The recording file of "-record" and "-playback".
void IO_OpenRecording();
void IO_CloseRecording();
bool IO_IsPlayingBack();
// Reads the next recorded step into the step side; nothing once the file has ended.
void IO_PlaybackStep();
void IO_RecordStep();

// The virtual-key table.
void IO_InitVirtualKeys();
void IO_FreeVirtualKeys();
