// Window positions to room positions through the view ports drawn this frame (mouse
// coordinates, window_view_mouse_*) and back (draw_getpixel_ext), and where the
// application surface lies in the window.
#pragma once

#include <cstdint>

struct ViewPortRecord {
    bool inUse = false;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

constexpr int32_t VIEW_PORT_RECORDS = 32;

// Every record cleared; the application surface counts as enabled and in use.
void View_InitPortRecords();
void View_RecordPort(int32_t n, float portX, float portY, float portWidth, float portHeight, float viewX, float viewY,
                     float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId);
// Only the in-use mark goes; the values stay.
void View_ClearPortRecord(int32_t n);
const ViewPortRecord* View_GetPortRecord(int32_t n);

// Nothing is written for a record not in use this frame or with an empty port.
void View_WindowToRoom(int32_t n, int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY);
void View_RoomToWindow(int32_t n, double roomX, double roomY, int32_t* windowX, int32_t* windowY);
void Window_ToRoom(int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY);
// -1 when no eligible view holds the point.
int32_t Window_GetViewAtPoint(int32_t windowX, int32_t windowY);
// A mouse device's room position through the views; (0, 0) for a device above 9.
void Window_ViewsMouseGetXY(int32_t device, int32_t* x, int32_t* y);

// The back buffer's size; the window's client size before graphics start.
void Window_GetBackBufferSize(int32_t* width, int32_t* height);

// The application surface's rectangle in the window: kept to its aspect when that is
// asked and the surface is in use, else the whole window.
void Window_GetApplicationPosition(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
