// Headless window: no window on any screen, only its state (title, size, position,
// cursor, clipboard in memory) and a queue that tests fill with injected input.
#pragma once

#include "Host/Window/Window.h"

namespace Host {

class HeadlessWindow final : public IWindow {
public:
    HeadlessWindow();

    const char* Name() const override { return "headless"; }
    bool Create(const WindowDesc& desc) override;
    bool IsCreated() const override { return m_created; }
    void* NativeHandle() const override { return nullptr; }
    void Show(bool visible) override;
    void BringToFront() override { Show(true); }
    void SetFocus() override;
    void SetTitle(const char* utf8) override { m_title = utf8 ? utf8 : ""; }
    std::string GetTitle() const override { return m_title; }
    void GetClientSize(int* width, int* height) const override;
    void SetClientSize(int width, int height) override;
    void GetClientPosition(int* x, int* y) const override;
    void SetClientPosition(int x, int y) override;
    void GetBorders(int* left, int* top, int* right, int* bottom) const override;
    bool SetFullscreen(bool on) override;
    bool IsFullscreen() const override { return m_fullscreen; }
    void SetCursor(Cursor kind) override { m_cursor = kind; }
    Cursor GetCursor() const override { return m_cursor; }
    void GetCursorScreenPos(int* x, int* y) const override;
    void SetCursorScreenPos(int x, int y) override;
    void SetMouseCapture(bool on) override { m_captured = on; }
    bool ClipboardHasText() override { return !m_clipboard.empty(); }
    std::string ClipboardGetText() override { return m_clipboard; }
    bool ClipboardSetText(const char* utf8) override;
    float GetDpiScale() const override { return 1.0f; }
    DisplayInfo GetDisplay() const override { return m_fullscreen && m_modeSet ? m_mode : m_display; }
    std::vector<DisplayInfo> GetDisplayModes() const override { return m_modes.empty() ? std::vector{m_display} : m_modes; }
    bool SetDisplayMode(const DisplayInfo& mode) override;
    // The one virtual desktop.
    std::vector<DisplayRect> GetDisplayRects() const override
    {
        return {DisplayRect{0, 0, m_display.width, m_display.height}};
    }

    bool IsVisible() const { return m_visible; }
    bool IsMouseCaptured() const { return m_captured; }
    // The virtual desktop (1920 x 1080, 60 Hz, 32 bits at start).
    void SetDisplay(const DisplayInfo& display) { m_display = display; }
    // The modes its display lists; none lists the desktop's alone.
    void SetDisplayModes(std::vector<DisplayInfo> modes) { m_modes = std::move(modes); }
    // Back to the state of a new object, for the next test.
    void Reset();

    // Input as a user would make it; the pump delivers it in this order. Keys come as a PC
    // keyboard reports them: Shift, Control and Alt by their generic keys, right Shift by
    // its scan code (0x36) and right Control and Alt by the extended bit. Mouse positions
    // are in client pixels; the wheel message carries them as desktop coordinates.
    void InjectKey(uint8_t vk, bool down, uint8_t scan = 0, bool extended = false, bool repeat = false);
    void InjectText(const char* utf8) { PostText(utf8); }
    void InjectChar(uint16_t unit) { PostChar(unit); }
    void InjectMouseMove(int x, int y);
    void InjectMouseButton(int button, bool down, int x, int y);
    void InjectWheel(int delta);
    // A finger on a touch screen, in client pixels.
    void InjectFinger(int64_t finger, FingerPhase phase, int x, int y) { PostFinger(finger, phase, x, y); }
    void InjectFocus(bool gained) { PostFocus(gained); }
    void InjectClose() { PostClose(); }
    // A controller plugged in or out.
    void InjectDeviceChange() { PostDeviceChange(); }
    // The user dragging the frame or maximising: the size changes and WM_SIZE follows.
    void InjectResize(int width, int height, uint32_t kind = SIZE_RESTORED);

protected:
    void PollEvents() override {}
    void DestroyWindow() override;

private:
    bool m_created = false;
    bool m_visible = false;
    bool m_fullscreen = false;
    bool m_captured = false;
    std::string m_title;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_windowedWidth = 0, m_windowedHeight = 0, m_windowedX = 0, m_windowedY = 0;
    int m_mouseX = 0, m_mouseY = 0; // client pixels
    Cursor m_cursor = Cursor::Arrow;
    std::string m_clipboard;
    DisplayInfo m_display;
    std::vector<DisplayInfo> m_modes;
    DisplayInfo m_mode{};
    bool m_modeSet = false;
};

IWindow* HeadlessWindow_Start(std::string* whyNot);

} // namespace Host
