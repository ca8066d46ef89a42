// Where the GL ES device's context lives: Mesa's surfaceless EGL platform without a
// window (every target is offscreen), or an SDL2 window's context, whose default
// framebuffer only receives the present's copy.
#pragma once

#include <string>

namespace Host {

class IWindow;

class GlesContext {
public:
    virtual ~GlesContext() = default;
    // Makes an OpenGL ES 3 context current, robust against resets where the platform
    // offers it; false with the reason.
    virtual bool Create(std::string* whyNot) = 0;
    virtual void Destroy() = 0;
    virtual bool HasWindow() const = 0;
    // The window's drawable size; 0 x 0 without one.
    virtual void GetDrawableSize(int* width, int* height) = 0;
    // Shows the default framebuffer after interval blanks (a window only).
    virtual void Swap(int interval) = 0;
    virtual bool SetFullscreen(bool on) = 0;
    virtual void* GetProcAddress(const char* name) = 0;
    bool Robust() const { return m_robust; }

protected:
    bool m_robust = false;
};

// The platform for the window: SDL's when it has an SDL window, else surfaceless EGL.
// Null with the reason when EGL cannot start.
GlesContext* GlesContext_Open(IWindow* window, std::string* whyNot);

} // namespace Host
