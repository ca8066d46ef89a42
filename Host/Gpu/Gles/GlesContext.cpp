// GL ES contexts: surfaceless EGL and SDL2 windows.
#include "Host/Gpu/Gles/GlesContext.h"

#include "Host/Window/Window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <cstring>

namespace Host {

namespace {

// Finds name as a whole word in a space-separated list. A hit counts only if it begins the list or
// follows a space, and ends at a space or the terminator. So "EGL_KHR_x" inside "EGL_KHR_x_y" is
// passed over, and the search goes on behind it.
bool HasExtension(const char* list, const char* name)
{
    // EGL answers with null when it has no client extension list to give, which counts here as
    // having none.
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

std::string EglError(const char* what)
{
    // eglGetError returns the last error and resets it, so this has to run before another EGL
    // call. Text beyond 95 characters is cut off.
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what, unsigned(eglGetError()));
    return text;
}

// Used in two steps: Open starts the display once, then Create can run repeatedly on it, each time
// replacing the context. The display lives until the destructor, the context only until Destroy.
class EglSurfacelessContext final : public GlesContext {
public:
    ~EglSurfacelessContext() override
    {
        Destroy();
        if (m_display != EGL_NO_DISPLAY) eglTerminate(m_display);
    }

    bool Open(std::string* whyNot)
    {
        if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
            *whyNot = "EGL has no surfaceless platform";
            return false;
        }
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getDisplay) m_display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A missing entry point leaves m_display unset, so that case ends here too.
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            *whyNot = EglError("eglInitialize");
            // Keeps the destructor from terminating a display that never started.
            m_display = EGL_NO_DISPLAY;
            return false;
        }
        const char* extensions = eglQueryString(m_display, EGL_EXTENSIONS);
        // Create passes neither a surface nor a config, so it needs both extensions. On this
        // failure the display is already running and the destructor ends it.
        if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") ||
            !HasExtension(extensions, "EGL_KHR_no_config_context")) {
            *whyNot = "EGL cannot make a context without a surface";
            return false;
        }
        m_robustAvailable = HasExtension(extensions, "EGL_EXT_create_context_robustness");
        return true;
    }

    bool Create(std::string* whyNot) override
    {
        Destroy();
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            *whyNot = EglError("eglBindAPI");
            return false;
        }
        // Robust first, then plain, because a driver can list the extension and still refuse the
        // attributes. Without the extension both passes ask for the plain context.
        for (bool robust : {m_robustAvailable, false}) {
            EGLint attributes[9] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
            if (robust) {
                // Overwrites the terminator at index 4; the list then ends at index 8, the last of
                // the nine entries.
                attributes[4] = EGL_CONTEXT_OPENGL_ROBUST_ACCESS_EXT;
                attributes[5] = EGL_TRUE;
                attributes[6] = EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT;
                attributes[7] = EGL_LOSE_CONTEXT_ON_RESET_EXT;
                attributes[8] = EGL_NONE;
            }
            m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
            if (m_context != EGL_NO_CONTEXT) {
                m_robust = robust;
                break;
            }
        }
        if (m_context == EGL_NO_CONTEXT) {
            *whyNot = EglError("eglCreateContext");
            return false;
        }
        if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            *whyNot = EglError("eglMakeCurrent");
            Destroy();
            return false;
        }
        return true;
    }

    void Destroy() override
    {
        if (m_context == EGL_NO_CONTEXT) return;
        // EGL puts off destroying a context that is still current, so it is let go first.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
    }

    bool HasWindow() const override { return false; }
    void GetDrawableSize(int* width, int* height) override { *width = *height = 0; }
    void Swap(int) override {}
    bool SetFullscreen(bool) override { return false; }
    void* GetProcAddress(const char* name) override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool m_robustAvailable = false;
};

// The window is borrowed, not owned. Its native handle is fetched again at each use and checked
// for null, since the window can go away while this context object lives on.
class SdlGlContext final : public GlesContext {
public:
    explicit SdlGlContext(IWindow* window) : m_window(window) {}
    ~SdlGlContext() override { Destroy(); }

    bool Create(std::string* whyNot) override
    {
        Destroy();
        auto* window = static_cast<SDL_Window*>(m_window->NativeHandle());
        if (!window) {
            *whyNot = "the window is gone";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (bool robust : {true, false}) {
            // SDL keeps attributes from one call to the next, so the plain pass must set the
            // robust ones back rather than leave them out.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, robust ? SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG : 0);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION,
                                robust ? SDL_GL_CONTEXT_RESET_LOSE_CONTEXT : SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
            m_context = SDL_GL_CreateContext(window);
            if (m_context) {
                m_robust = robust;
                break;
            }
        }
        // The error text is read before Destroy, whose own SDL calls could replace it.
        if (!m_context || SDL_GL_MakeCurrent(window, m_context) != 0) {
            *whyNot = std::string("SDL cannot make a GL ES 3 context: ") + SDL_GetError();
            Destroy();
            return false;
        }
        // No interval is set on the new context yet. GlesGpu::Present asks for 0 to 4, so -1
        // differs from each of those and the first Swap sets the interval.
        m_interval = -1;
        return true;
    }

    void Destroy() override
    {
        if (!m_context) return;
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }

    bool HasWindow() const override { return true; }

    void GetDrawableSize(int* width, int* height) override
    {
        *width = *height = 0;
        if (auto* window = static_cast<SDL_Window*>(m_window->NativeHandle()))
            SDL_GL_GetDrawableSize(window, width, height);
    }

    void Swap(int interval) override
    {
        auto* window = static_cast<SDL_Window*>(m_window->NativeHandle());
        if (!window) return;
        if (interval != m_interval) {
            SDL_GL_SetSwapInterval(interval);
            m_interval = interval;
        }
        SDL_GL_SwapWindow(window);
    }

    bool SetFullscreen(bool on) override { return m_window->SetFullscreen(on); }
    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }

private:
    IWindow* m_window;
    SDL_GLContext m_context = nullptr;
    int m_interval = -1;
};

} // namespace

// The caller owns the result and must delete it; the window has to outlive it. An SDL context is
// returned before its Create has run, so whyNot is written here only on the EGL path.
GlesContext* GlesContext_Open(IWindow* window, std::string* whyNot)
{
    if (window && window->NativeHandle()) return new SdlGlContext(window);
    auto* context = new EglSurfacelessContext();
    if (context->Open(whyNot)) return context;
    delete context;
    return nullptr;
}

} // namespace Host
