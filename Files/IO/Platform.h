// The maker's platform family: the GUI size and application-surface flags that the
// screen drawing reads, the pause event, the operating-system answers (as the Windows
// desktop build gives them), device positions, the family's named constants and the
// operating-system built-in variables.
#pragma once

#include <cstdint>
#include <string>

// A GUI offset that has not been set.
constexpr float PLATFORM_GUI_OFFSET_UNSET = 2147483648.0f;

struct PlatformDisplayState {
    int32_t guiWidth = -1; // -1: the window's client size
    int32_t guiHeight = -1;
    bool guiMaximise = false;
    float guiXScale = 1.0f;
    float guiYScale = 1.0f;
    float guiXOffset = PLATFORM_GUI_OFFSET_UNSET;
    float guiYOffset = PLATFORM_GUI_OFFSET_UNSET;
    bool appSurfaceEnabled = true;
    bool appSurfaceDrawn = true; // drawn to the window automatically
    // The application surface's size that application_surface_enable remembers while the
    // surface was enabled.
    int32_t appSurfaceRestoreWidth = 0;
    int32_t appSurfaceRestoreHeight = 0;
};
extern PlatformDisplayState g_PlatformDisplay;

// 0: Windows.
double Platform_GetOSType();
// The system and device type that os_type and os_device report: the Windows desktop's 0
// and -1 unless a test runs game code written for another system.
void Platform_SetReportedSystem(double osType, double osDevice);
// The kernel's file version as Windows 10 reports it: major << 16 | minor.
int32_t Platform_GetOSVersion();
// The two-or-three-letter language code of LC_ALL, LC_MESSAGES or LANG as the Windows
// language table names it; "--" for a language the table lacks.
const char* Platform_GetLanguage();
// The two-letter country of the same locale; empty when it names none.
std::string Platform_GetRegion();
int32_t Platform_GetOrientation();

// Once per step: the pause event is registered for exactly one step after a request.
void Platform_FrameUpdate();
// The window lost the focus to another program.
void Platform_RequestPauseEvent();
bool Platform_IsPaused();

// The main window's client size (640 x 480 before the window exists).
void Platform_GetWindowSize(int32_t* width, int32_t* height);
// The application surface's rectangle in the window.
void Platform_GetApplicationPosition(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// The window-to-GUI matrix, m[row * 4 + column].
void Platform_WindowToGuiMatrix(float m[16]);
void Window_ToGuiCoords(float x, float y, float* guiX, float* guiY);
// A mouse device's position in the room, through the views.
void Input_GetRoomMouse(int32_t device, int32_t* x, int32_t* y);
// The screen's pixels per inch across and down (96 without a window).
double Platform_GetDpiX();
double Platform_GetDpiY();
// A device's window position; 0 outside devices 0-9.
int32_t Input_GetDeviceRawX(int32_t device);
int32_t Input_GetDeviceRawY(int32_t device);

// Opens an address in the browser: 0 when it was started, 1 (with the reason on the debug
// console and the error "Could not launch openUrl") when not. Backslashes become slashes
// and runs of slashes one, but "://" keeps its two.
int32_t Platform_OpenURL(const char* url);
std::string Platform_TidyUrlSlashes(const char* url);
// url_open's text: an address, or the name of a file in the save area or the program
// folder (opened as a file address); the result as url_open gives it.
int32_t Platform_OpenUrlText(const char* text);

// The family's named constants (some only with or without the version-2 flag).
void Platform_DefineConstants();
// os_type, os_device, os_version, os_browser, browser_width, browser_height.
void Variable_RegisterOS();

// Back to the start-of-process state (tests).
void Platform_ResetState();
