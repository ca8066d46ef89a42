// The game window's script-visible state over the host window: size, position, full
// screen, caption, cursor, colour and size limits. Mapping window positions into rooms
// through the views is in Graphics_WindowMapping.
#pragma once

#include <cstdint>

// 0 without a window.
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
// The client area's top-left corner on the desktop.
int32_t Window_GetX();
int32_t Window_GetY();
// Neither moves a full-screen window.
void Window_Center();
void Window_SetPosition(int32_t x, int32_t y);
// Recorded (both sides above 0) and applied by the display reset a few frames later.
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
bool Window_GetRectangleSet();
// Applied by the display reset on the next frame.
void Window_SetFullscreen(bool on);
bool Window_GetFullscreen();
int32_t Window_GetWindowedWidth();
int32_t Window_GetWindowedHeight();

// The cursor constants: 0 default, -1 none, -2 arrow .. -22 size-all. Other values are
// stored and change nothing else.
void Window_SetCursor(int32_t value);
int32_t Window_GetCursor();
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour(); // without the alpha byte
// The window colour as a clear colour: opaque.
inline uint32_t Window_GetClearColour() { return Window_GetColour() | 0xFF000000; }
// Reaches the window only in the header's window modes 2 and 3, or when forced.
void Window_SetCaption(const char* text, bool force);
const char* Window_GetCaption();
void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);

// Mouse device 0 in window pixels; setting moves the system cursor while the window is
// active.
int32_t Window_MouseGetX();
int32_t Window_MouseGetY();
void Window_MouseSet(int32_t x, int32_t y);
// Mouse device 0 in the room through one view, or through the views.
int32_t Window_ViewMouseGetX(int32_t view);
int32_t Window_ViewMouseGetY(int32_t view);
int32_t Window_ViewsMouseGetX(int32_t device);
int32_t Window_ViewsMouseGetY(int32_t device);

// Eight doubles per display output (the rectangle's part on it, zero when it misses,
// then the output's desktop rectangle, each left, top, right, bottom) in a new
// memory-manager block that the caller frees; the count of outputs.
int32_t Window_GetVisibleRects(double x1, double y1, double x2, double y2, double** out);

// Back to the start-of-run state (tests).
void Window_ResetScriptState();
