// The SDL window's display modes under SDL's dummy video driver, which lists the
// desktop's alone; and Num Lock on a window of its X11 driver, where a press made through
// the X server changes the server's state, which the window reads back at once (skipped
// without an X server: xvfb-run gives one).
#include "Host/Window/Sdl/SdlWindow.h"
#include "Host/Window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace sdl_window_test {

// The SDL window under the video driver named, which SDL_VIDEODRIVER gives only while it
// starts; null when it cannot start.
std::unique_ptr<Host::IWindow> StartWith(const char* driver, std::string* whyNot)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> before = asked ? std::optional<std::string>(asked) : std::nullopt;
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::unique_ptr<Host::IWindow> window(Host::SdlWindow_Start(whyNot));
    if (before) setenv("SDL_VIDEODRIVER", before->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    return window;
}

TEST(SdlWindow, DisplayModesAreTheDisplaysOwn)
{
    std::string whyNot;
    std::unique_ptr<Host::IWindow> window = StartWith("dummy", &whyNot);
    if (!window) GTEST_SKIP() << "SDL's dummy video driver cannot start: " << whyNot;
    ASSERT_TRUE(window->Create({"modes", 64, 64, 0}));
    const Host::DisplayInfo desktop = window->GetDisplay();
    const std::vector<Host::DisplayInfo> modes = window->GetDisplayModes();
    EXPECT_NE(std::find(modes.begin(), modes.end(), desktop), modes.end());
    EXPECT_FALSE(window->SetDisplayMode({desktop.width + 1, desktop.height, desktop.refreshRate, desktop.bitsPerPixel}));
    EXPECT_TRUE(window->SetDisplayMode(desktop));
    ASSERT_TRUE(window->SetFullscreen(true));
    EXPECT_EQ(window->GetDisplay(), desktop);
    window->Destroy();
}

TEST(SdlWindow, ANumLockPressChangesTheStateTheXServerKeeps)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server";
    std::string whyNot;
    std::unique_ptr<Host::IWindow> window = StartWith("x11", &whyNot);
    if (!window) GTEST_SKIP() << "the X server cannot be opened: " << whyNot;
    ASSERT_TRUE(window->Create({"Num Lock", 64, 64, 0}));

    // Twice, so that the user's state is as it was.
    const bool before = window->IsNumLockOn();
    ASSERT_TRUE(window->PressNumLock());
    EXPECT_EQ(window->IsNumLockOn(), !before);
    ASSERT_TRUE(window->PressNumLock());
    EXPECT_EQ(window->IsNumLockOn(), before);
    window->Destroy();
}

} // namespace sdl_window_test
