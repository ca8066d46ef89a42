// Views before a frame is drawn: legacy views follow their objects and cameras update,
// the ports are recorded for the window conversions and scaled onto the application
// surface; the GUI space of the GUI passes; the drawing area fitted to a room.
#pragma once

#include <cstdint>

struct Matrix44;

// View ports are multiplied by them when set as viewports.
extern float g_PortScaleX;
extern float g_PortScaleY;
// True while the GUI passes run.
extern bool g_GUIPass;

void View_UpdateAll();
// The GUI settings and port scales of a fresh run (Room_Init).
void View_ResetGUI();

// GUI to window (the view matrix) and window to GUI (the inverse) for the current
// window and application rectangle.
void Graphics_GetGUIMatrices(Matrix44* view, Matrix44* inverse, float* xScale, float* yScale, float* xOffset,
                             float* yOffset);
void Graphics_SetupGUIView();
void Graphics_BeginGUI();
// display_set_gui_size and display_set_gui_maximise: rebuilt at once during the GUI passes.
void Graphics_GUIViewChanged();

void Room_ResizeWindowToRoom();
