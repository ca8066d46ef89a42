// Mapping between window pixels and room positions through the recorded view ports.
#include "Files/Graphics/Graphics_WindowMapping.h"

#include "Files/Code/Conversion.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Files/Room/View.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"

#include <cmath>

namespace {

// Converts positions both ways between the window and the room, using one record per view of where
// its port lies and which room area it shows. View_RecordPort fills the records, and the
// conversions read them, so a view must be recorded before positions are mapped through it. From
// window to room, CurrentFrame first takes off the borders around the application rectangle and
// scales to surface pixels, then the record's port, view area and angle, or its camera for
// version-2 data, give the room position. Window_ToRoom picks the view itself through FindView and
// falls back to scaling the whole room.
ViewPortRecord g_records[VIEW_PORT_RECORDS];
int32_t g_recordsInUse = 0;
constexpr double kPi = 3.1415927;

struct Frame {
    double ax, ay;          // the application rectangle's top-left
    double kx, ky;          // window pixels to application surface pixels, per port scale
};

Frame CurrentFrame()
{
    int32_t x1, y1, x2, y2;
    Window_GetApplicationPosition(&x1, &y1, &x2, &y2);
    int32_t width, height;
    Window_GetBackBufferSize(&width, &height);
    const double bw = width, bh = height;
    const double sw = g_ApplicationSurfaceWidth, sh = g_ApplicationSurfaceHeight;
    Frame f{double(x1), double(y1), 0, 0};
    // The borders on both sides are equal, hence twice ax. A back buffer 1600 wide with ax 160
    // leaves 1280; a surface of 640 and port scale 1 then give kx = 0.5.
    f.kx = sw / (bw - 2 * f.ax) / g_PortScaleX;
    f.ky = sh / (bh - 2 * f.ay) / g_PortScaleY;
    return f;
}

int32_t Trunc(double v) { return Real_TruncInt32(v); }
// lrint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
// Trunc drops the fraction instead, so the two are not interchangeable.
int32_t Round(double v) { return int32_t(std::lrint(v)); }

bool Eligible(int32_t n)
{
    // The n >= 8 test must come before m_views is indexed: there can be a record without a room
    // view to match.
    if (!g_records[n].inUse || !Run_Room || n >= 8) return false;
    const RoomView& view = Run_Room->m_views[n];
    return view.visible && view.surfaceId == -1;
}

// Whether the view holds the point: its port (with cameras) or its room area.
bool Contains(const ViewPortRecord& r, int32_t windowX, int32_t windowY, int32_t roomX, int32_t roomY)
{
    if (g_Version2) {
        const Frame f = CurrentFrame();
        const double px = windowX * f.kx, py = windowY * f.ky;
        return px >= r.portX && px < r.portX + r.portWidth && py >= r.portY && py < r.portY + r.portHeight;
    }
    // Left and top edges belong to the area, right and bottom do not, so two areas side by side
    // never both hold a point. The view's angle plays no part in this test.
    return roomX >= r.viewX && roomX < r.viewX + r.viewWidth && roomY >= r.viewY && roomY < r.viewY + r.viewHeight;
}

// The views tried from the last to the first; -1 when none holds the point (the mapping
// of the last one tried stays).
int32_t FindView(int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY, bool* anyEligible)
{
    *anyEligible = false;
    for (int32_t n = VIEW_PORT_RECORDS - 1; n >= 0; n--) {
        if (!Eligible(n)) continue;
        *anyEligible = true;
        // Has to run before Contains, which without version-2 data tests the room position just
        // computed.
        View_WindowToRoom(n, windowX, windowY, roomX, roomY);
        if (Contains(g_records[n], windowX, windowY, *roomX, *roomY)) return n;
    }
    return -1;
}

} // namespace

void View_InitPortRecords()
{
    for (ViewPortRecord& r : g_records) r = ViewPortRecord();
    g_recordsInUse = 0;
    g_PlatformDisplay.appSurfaceEnabled = true;
    g_ApplicationSurfaceInUse = true;
}

void View_RecordPort(int32_t n, float portX, float portY, float portWidth, float portHeight, float viewX, float viewY,
                     float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId)
{
    if (n < 0 || n >= VIEW_PORT_RECORDS) return;
    ViewPortRecord& r = g_records[n];
    // Counts a record only when it goes from free to used, so recording the same view again leaves
    // the count right.
    if (!r.inUse) g_recordsInUse++;
    // Positional initialisation: the record holds the view area before the port, the reverse of
    // the parameter order.
    r = ViewPortRecord{true, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight, angle,
                       surfaceId, cameraId};
}

void View_ClearPortRecord(int32_t n)
{
    if (n < 0 || n >= VIEW_PORT_RECORDS || !g_records[n].inUse) return;
    // Only the flag is cleared. The rectangles keep their last values, and View_GetPortRecord
    // still returns the record, so its users must look at inUse.
    g_records[n].inUse = false;
    g_recordsInUse--;
}

const ViewPortRecord* View_GetPortRecord(int32_t n)
{
    return n >= 0 && n < VIEW_PORT_RECORDS ? &g_records[n] : nullptr;
}

// Leaves the outputs untouched for a bad index, an unused record or an empty port, so callers set
// them first. Example with ax 160 and kx 0.5: window x 960 is surface x 400, and in a port at 320
// that is 80. With port width 320 and view width 160 this becomes 40, and a view at 100 gives room
// x 140.
void View_WindowToRoom(int32_t n, int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY)
{
    if (n < 0 || n >= VIEW_PORT_RECORDS) return;
    const ViewPortRecord& r = g_records[n];
    if (!r.inUse || r.portWidth == 0 || r.portHeight == 0) return;
    const Frame f = CurrentFrame();
    // A port may lie anywhere: an offset out of reach converts as every other number does.
    const int32_t px = Trunc(double(Trunc(f.kx * (windowX - f.ax))) - Trunc(r.portX));
    const int32_t py = Trunc(double(Trunc((windowY - f.ay) * f.ky)) - Trunc(r.portY));
    *roomX = px;
    *roomY = py;
    if (g_Version2) {
        CCamera* camera = g_CameraManager.GetCamera(r.cameraId);
        // Without a camera the outputs keep the offset within the port, written just above.
        if (!camera) return;
        // The inverse matrix is read directly below, so pending camera changes have to be built in
        // first.
        if (camera->IsViewDirty()) camera->BuildMatrices();
        // Maps the port to -1..1, the range the inverse matrix expects: 160 in a port 640 wide
        // gives -0.5.
        const float nx = float(px) / r.portWidth * 2 - 1, ny = float(py) / r.portHeight * 2 - 1;
        const Matrix44& m = camera->m_invViewProj;
        *roomX = Trunc(nx * m.at(0, 0) + ny * m.at(1, 0) + m.at(3, 0) + 0.5f);
        *roomY = Trunc(nx * m.at(0, 1) + ny * m.at(1, 1) + m.at(3, 1) + 0.5f);
        return;
    }
    const double a = px * r.viewWidth / r.portWidth, b = py * r.viewHeight / r.portHeight;
    if (std::fabs(r.angle) < 0.0001) {
        *roomX = Round(r.viewX + a);
        *roomY = Round(r.viewY + b);
        return;
    }
    // Turns about the view's centre with the sign opposite to View_RoomToWindow. At 90 degrees
    // that function takes an offset of 10, 0 to 0, -10, and this one takes it back.
    const double t = -r.angle * kPi / 180;
    const double a2 = a - r.viewWidth / 2.0, b2 = b - r.viewHeight / 2.0;
    *roomX = Round(std::cos(t) * a2 + (r.viewX + r.viewWidth / 2.0) + std::sin(t) * b2);
    *roomY = Round((r.viewHeight / 2.0 + r.viewY) - std::sin(t) * a2 + std::cos(t) * b2);
}

// The outputs start as the rounded room position, which is what the caller gets for a bad index,
// an empty view or a missing camera.
void View_RoomToWindow(int32_t n, double roomX, double roomY, int32_t* windowX, int32_t* windowY)
{
    *windowX = Round(roomX);
    *windowY = Round(roomY);
    if (n < 0 || n >= VIEW_PORT_RECORDS) return;
    // The record in use this frame: the view being drawn maps through its own port.
    const ViewPortRecord& r = g_records[n];
    if (r.viewWidth == 0 || r.viewHeight == 0) return;
    if (g_Version2) {
        CCamera* camera = g_CameraManager.GetCamera(r.cameraId);
        if (!camera) return;
        const Matrix44& m = camera->m_viewProj;
        const double cx = roomX * m.at(0, 0) + roomY * m.at(1, 0) + m.at(3, 0);
        const double cy = roomX * m.at(0, 1) + roomY * m.at(1, 1) + m.at(3, 1);
        // Dividing by this w brings the position into -1..1 under a perspective projection too;
        // the next lines stretch that range over the port.
        const double cw = roomX * m.at(0, 3) + roomY * m.at(1, 3) + m.at(3, 3);
        *windowX = Trunc((cx / cw * 0.5 + 0.5) * r.portWidth + r.portX);
        *windowY = Trunc((cy / cw * 0.5 + 0.5) * r.portHeight + r.portY);
        return;
    }
    // The offset is scaled first and turned afterwards, about the port's centre. A view at 100 of
    // width 160 in a port at 320 of width 320 takes room x 140 to 80, so 400.
    const double a = (roomX - r.viewX) * r.portWidth / r.viewWidth;
    const double b = (roomY - r.viewY) * r.portHeight / r.viewHeight;
    if (std::fabs(r.angle) < 0.01) {
        *windowX = Round(r.portX + a);
        *windowY = Round(r.portY + b);
        return;
    }
    const double t = r.angle * kPi / 180;
    const double a2 = a - r.portWidth / 2.0, b2 = b - r.portHeight / 2.0;
    *windowX = Round(std::cos(t) * a2 + (r.portX + r.portWidth / 2.0) + std::sin(t) * b2);
    *windowY = Round((r.portHeight / 2.0 + r.portY) - std::sin(t) * a2 + std::cos(t) * b2);
}

void Window_ToRoom(int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY)
{
    bool anyEligible = false;
    if (Run_Room) FindView(windowX, windowY, roomX, roomY, &anyEligible);
    // Once a view was eligible its mapping stands, even when no view holds the point. The
    // room-wide scaling below is for rooms without an eligible view, or for no room at all, when
    // the factors stay 1.
    if (anyEligible) return;
    int32_t x1, y1, x2, y2;
    Window_GetApplicationPosition(&x1, &y1, &x2, &y2);
    double kx = 1, ky = 1;
    if (Run_Room) {
        int32_t width, height;
        Window_GetBackBufferSize(&width, &height);
        // Spreads the room over the application rectangle: a room 640 wide in a 1600 back buffer
        // with x1 160 gives 0.5, so window x 960 becomes 400.
        kx = Run_Room->m_width / (width - 2.0 * x1);
        ky = Run_Room->m_height / (height - 2.0 * y1);
    }
    *roomX = Trunc((windowX - x1) * kx);
    *roomY = Trunc((windowY - y1) * ky);
}

int32_t Window_GetViewAtPoint(int32_t windowX, int32_t windowY)
{
    if (!Run_Room) return -1;
    int32_t x = 0, y = 0;
    bool anyEligible = false;
    // Only the view index matters here; the mapped position is dropped.
    return FindView(windowX, windowY, &x, &y, &anyEligible);
}

void Window_ViewsMouseGetXY(int32_t device, int32_t* x, int32_t* y)
{
    *x = *y = 0;
    if (device < 0 || device > 9) return;
    const int32_t wx = IO_GetMouseX(device), wy = IO_GetMouseY(device);
    // Without a room the raw window position is returned, with no border taken off.
    if (!Run_Room) {
        *x = wx;
        *y = wy;
        return;
    }
    Window_ToRoom(wx, wy, x, y);
}

void Window_GetBackBufferSize(int32_t* width, int32_t* height)
{
    // The swap chain's size, not the drawing size: a room's narrower ports shrink only the
    // latter, and the frame still fills the window.
    GR_D3D_GetBackBufferSize(width, height);
    // Falls back to the platform window's size while the back buffer reports none.
    if (*width <= 0 || *height <= 0) Platform_GetWindowSize(width, height);
}

void Window_GetApplicationPosition(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2)
{
    int32_t width, height;
    Window_GetBackBufferSize(&width, &height);
    *x1 = *y1 = 0;
    *x2 = width;
    *y2 = height;
    const double sw = g_ApplicationSurfaceWidth, sh = g_ApplicationSurfaceHeight;
    // The outputs already hold the whole back buffer, which is the answer when the aspect is not
    // kept. The size tests also protect the divisions below.
    if (!(g_GameHeader.infoFlags & GAME_INFO_KEEP_ASPECT) || !g_ApplicationSurfaceInUse || sw <= 0 || sh <= 0) return;
    const double aspect = sw / sh;
    // Too tall for the aspect means bars above and below, otherwise left and right. For a 640x512
    // surface, aspect 1.25, a 500x800 buffer gives y 200 to 600, and a 1600x800 buffer gives x 300
    // to 1300.
    if (height > width / aspect) {
        const double scaled = sh / sw * width;
        *y1 = Trunc((height - scaled) * 0.5);
        *y2 = Trunc(*y1 + scaled);
    } else {
        const double scaled = height * aspect;
        *x1 = Trunc((width - scaled) * 0.5);
        *x2 = Trunc(*x1 + scaled);
    }
}
