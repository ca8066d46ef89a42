// The dialogs' window on SDL's dummy video driver: typing over the proposed text, the
// edit keys, Enter and Escape, Tab, clicks on buttons and list entries, and drawing.
#include "Host/Dialog/Sdl/DialogWindow.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Host;

namespace {
// Feeds hand-made SDL events to a DialogWindow and checks the action it answers with and the text
// or selection it then holds. SetUp lays out one edit field, two buttons and a list for each test,
// with the first button as Enter's default and the second as the cancel button. Key, Type and
// Click address their events to the window by its id and pass them straight to Handle, so SDL's
// event queue plays no part.
class DialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Video that is already running is reused, but only on the dummy driver; started then
        // stays false, so TearDown leaves alone what this fixture did not start.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::strcmp(driver, "dummy") != 0) GTEST_SKIP() << "video runs on " << driver;
        } else {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
            started = true;
        }
        ASSERT_TRUE(window.Open("Test", 300, 200));
        edit = window.AddEdit({10, 10, 200, 28}, "proposed", false);
        ok = window.AddButton({10, 60, 100, 28}, "OK", true);
        cancel = window.AddButton({120, 60, 100, 28}, "Cancel", false);
        list = window.AddList({10, 100, 280, 90});
        window.SetCancel(cancel);
    }
    void TearDown() override
    {
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    DialogAction Key(SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window.WindowId();
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return window.Handle(e);
    }
    void Type(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window.WindowId();
        // The event was zeroed, so the last byte left out of the copy ends the string even when
        // the text fills the field.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        window.Handle(e);
    }
    DialogAction Click(int x, int y, Uint8 clicks = 1)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window.WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        DialogAction down = window.Handle(e);
        e.type = SDL_MOUSEBUTTONUP;
        DialogAction up = window.Handle(e);
        // A widget may answer the press or the release; the release wins unless it has nothing to
        // say, so the caller sees one action per click.
        return up.kind != DialogAction::None ? up : down;
    }

    bool started = false;
    DialogWindow window;
    int edit = -1, ok = -1, cancel = -1, list = -1;
};

TEST_F(DialogWindowTest, TypingReplacesTheProposedTextAndEditKeysWork)
{
    Type("n");
    Type("\xC3\xA9w");
    EXPECT_EQ(window.Text(edit), "n\xC3\xA9w");
    // From the end, two steps left pass the w and the two-byte é as one character each, so
    // Backspace takes the n.
    Key(SDLK_LEFT);
    Key(SDLK_LEFT);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(window.Text(edit), "\xC3\xA9w");
    Key(SDLK_END);
    Type("!");
    Key(SDLK_HOME);
    Key(SDLK_DELETE);
    EXPECT_EQ(window.Text(edit), "w!");
    Key(SDLK_a, KMOD_CTRL);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(window.Text(edit), "");
    window.Draw();
}

TEST_F(DialogWindowTest, EnterEscapeTabAndClicks)
{
    DialogAction enter = Key(SDLK_RETURN);
    EXPECT_EQ(enter.kind, DialogAction::Pressed);
    EXPECT_EQ(enter.widget, ok) << "Enter presses the default button";
    EXPECT_EQ(Key(SDLK_ESCAPE).widget, cancel);
    // Tab follows the order in which the widgets were added: from the edit field to OK, then to
    // Cancel.
    Key(SDLK_TAB);
    Key(SDLK_TAB);
    EXPECT_EQ(Key(SDLK_SPACE).widget, cancel) << "Tab went to Cancel";
    EXPECT_EQ(Key(SDLK_RETURN).widget, cancel) << "Enter presses the focused button";

    DialogAction click = Click(150, 70);
    EXPECT_EQ(click.kind, DialogAction::Pressed);
    EXPECT_EQ(click.widget, cancel);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window.WindowId();
    EXPECT_EQ(window.Handle(close).widget, cancel) << "the close box cancels";
}

TEST_F(DialogWindowTest, ListEntriesAreChosenAndActivated)
{
    window.SetItems(list, {"folder/", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"});
    // The click is 26 below the list's top: 2 of margin, one row of 19 and 5 into the next row,
    // which is entry 1.
    DialogAction chosen = Click(50, 100 + 2 + 19 + 5);
    EXPECT_EQ(chosen.kind, DialogAction::Selected);
    EXPECT_EQ(window.Selected(list), 1);
    EXPECT_EQ(Click(50, 100 + 2 + 5, 2).kind, DialogAction::Activated);
    EXPECT_EQ(window.Selected(list), 0);
    EXPECT_EQ(Key(SDLK_END).kind, DialogAction::Selected);
    EXPECT_EQ(window.Selected(list), 6);
    EXPECT_EQ(Key(SDLK_RETURN).kind, DialogAction::Activated);
    window.Draw();
}
} // namespace
